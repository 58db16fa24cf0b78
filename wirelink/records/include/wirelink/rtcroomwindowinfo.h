// One seat window of the RTC room's window list: a window and who sits in it.
#pragma once

#include <wirelink/context.h>

#include <QString>

// Also a request's input (WireLink::changeRtcRoomWindowList). Window id first, unlike the
// stood-out window's record.
struct RtcRoomWindowInfo : public Context
{
    QString window_id;
    QString user_id;
};
