// A camera ban of one user of the RTC room.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct RtcVideoMute : public Context
{
    QString user_id;
    QString nickname;
    bool is_forbid = false;      // false: the camera is allowed again
    quint32 channel_user_id = 0; // the user's id in the RTC channel
};
