// The room's courseware: the current courseware and page, and the room's list of courseware.
#pragma once

#include <wirelink/context.h>

#include <QString>
#include <QVector>

// One courseware of the room, or the animation state of one page.
struct ppt : public Context
{
    QString ppt_id;
    QString ppt_name;
    int page_num = 0;   // a page (the animation-step answer only)
    int step = 0;       // that page's animation step (the animation-step answer only)
    int page_count = 0; // its number of pages (the courseware list only)
    int height = 0;     // native page size
    int width = 0;
};

struct getPptInfo : public Context
{
    int current_step = 0;
    int current_page = 0;
    int page_count = 0; // of the current courseware
    int width = 0;      // native page size of the current courseware
    int height = 0;
    QString current_id;
    QString base_url;   // of the courseware pages
    QString current_name;
    QVector<ppt> ppts;  // in the server's order
    int inner_index = 0;
    int ppt_type = 0;   // 0 classical, 1 web courseware
};
