// The shared media player's state.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct change_media_status : public Context
{
    quint32 status = 0; // 0 not started, 1 start, 2 pause, 3 continue, 4 seek, 5 stop
    quint32 type = 0;   // 0 other, 1 video, 2 audio
    QString src_url;
    QString media_name;
    QString media_id;
    qint32 play_time = 0; // seconds: the wire's float truncated toward zero
};
