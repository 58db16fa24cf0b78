// One seat window of the RTC room's window list: a window and who sits in it.
#pragma once

#include <wirelink/context.h>

#include <QString>

#include <utility>

// Also a request's input (WireLink::changeRtcRoomWindowList). Window id first, unlike the
// stood-out window's record. Two are equal when both ids are: window lists drop entries by it.
struct RtcRoomWindowInfo : public Context
{
    RtcRoomWindowInfo() = default;
    RtcRoomWindowInfo(QString windowId, QString userId) : window_id(std::move(windowId)), user_id(std::move(userId)) {}

    bool operator==(const RtcRoomWindowInfo &other) const
    {
        return window_id == other.window_id && user_id == other.user_id;
    }
    bool operator!=(const RtcRoomWindowInfo &other) const { return !(*this == other); }

    QString window_id;
    QString user_id;
};
