// The service's lesson of one live id, with the manager's own upload state of it.
#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

namespace ClipFerry {

struct LessonInfo
{
    QString liveId;            // identifies the lesson everywhere in the program
    QString courseName;
    QString beginTime;         // ISO date-time text (UTC)
    bool permitUpload = false; // the service accepts recordings of this live
    int uploadPercent = 0;     // starting value of the lesson's bar
    int status = 0;            // 0 idle, 1 uploading, 2 uploaded, 3 failed (set by the manager)
    bool uploaded = false;     // the service lists every local file as held (set by the manager)
    // The files the service knows for this live with their status in the notices' values
    // (2: the service has the file).
    QList<QPair<QString, int>> fileList;
};

} // namespace ClipFerry

Q_DECLARE_METATYPE(ClipFerry::LessonInfo)
