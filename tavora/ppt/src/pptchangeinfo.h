// What a courseware page change asks the message server for.
#pragma once

#include <QString>

struct PptChangeInfo
{
    QString pptID;
    int goPage = 0;
    int goStep = 0;
    int width = 0;
    int height = 0;
    int pageCount = 0;
    QString pptName;
    QString msgNo;     // empty: the protocol client picks one
    int innerIndex = 0;
    int pptType = 0;   // 0 classical courseware, 1 web courseware
    QString domSelector;
};
