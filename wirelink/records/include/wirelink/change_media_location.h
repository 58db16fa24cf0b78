// Where the shared media player's window is.
#pragma once

#include <wirelink/context.h>

#include <QPoint>
#include <QString>

struct change_media_location : public Context
{
    // 0 unknown, 1 move, 2 minimum, 3 resume, 4 close, 5 enter full screen, 6 exit full screen, 7 resize
    quint32 location_type = 0;
    quint32 media_type = 0; // 0 other, 1 video, 2 audio
    QPoint point;
    QString media_id;
    quint32 width = 0;
    quint32 height = 0;
};
