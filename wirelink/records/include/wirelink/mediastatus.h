// The state and place of the media being played.
#pragma once

#include <wirelink/context.h>

#include <QPoint>
#include <QString>
#include <QtGlobal>

struct mediaStatus : public Context
{
    int media_type = 0;    // 0 other, 1 video, 2 audio
    int status = 0;        // 0 not started, 1 start, 2 pause, 3 continue, 4 seek, 5 stop
    int location_type = 0; // the player window's state (the schema's MediaLocationType)
    int play_time = 0;     // the play position, truncated toward zero
    quint64 created_time = 0;
    quint64 date = 0;      // the answer's time stamp
    QString media_id;
    QString src_url;
    QString media_name;
    QPoint top_left;       // of the player
    QPoint bottom_right;   // top_left plus the player's size: the exclusive corner
    int width = 0;
    int height = 0;
};
