// A new window list of the RTC room: the seats and the windows stood out.
#pragma once

#include <wirelink/context.h>
#include <wirelink/rtcroomstageoutwindowinfo.h>
#include <wirelink/rtcroomwindowinfo.h>

#include <QVector>

struct RtcRoomWindowListChangeInfo : public Context
{
    QVector<RtcRoomWindowInfo> window_list;        // in the server's order
    QVector<RtcRoomStageOutWindowInfo> stage_list;
};
