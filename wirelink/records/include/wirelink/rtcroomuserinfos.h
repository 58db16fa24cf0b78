// The state of the RTC room as the answer to joining it reports it.
#pragma once

#include <wirelink/context.h>
#include <wirelink/rtcroomstageoutwindowinfo.h>
#include <wirelink/rtcroomwindowinfo.h>
#include <wirelink/rtcuserinfo.h>

#include <QStringList>
#include <QVector>

// Every list in the server's order.
struct RtcRoomUserInfos : public Context
{
    QVector<RtcRoomWindowInfo> window_list;         // the seat windows and who sits in each
    QVector<RtcRoomStageOutWindowInfo> stage_list;  // the windows stood out over the courseware
    QVector<RtcUserInfo> user_list;                 // the members
    QStringList mic_disabled_list;                  // user ids whose microphone is banned
    QStringList hands_up_list;                      // user ids with a raised hand
    bool is_mic_disabled_all = false;               // the ban of everybody's microphone is on
    QStringList video_disabled_list;                // user ids whose camera is banned
    QStringList offline_user_list;                  // user ids of members who are offline
};
