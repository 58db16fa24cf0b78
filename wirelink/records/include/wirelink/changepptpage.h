// A page change of the courseware, answered or broadcast; the program builds one when it opens a courseware.
#pragma once

#include <wirelink/context.h>

#include <QString>

// The answer carries the message number of the request it answers in extra.
struct changePptPage : public Context
{
    QString ppt_id;
    QString ppt_name; // left empty by the answers
    int page_num = 0;
    int page_count = 0;
    int page_step = 0;
    int width = 0;        // native page size (the broadcast only)
    int height = 0;
    QString dom_selector; // the element of a web courseware page to show (the broadcast only)
};
