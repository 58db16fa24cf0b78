// The six-seat class's record of one RTC user: the member as the room reports it, and the seat it
// holds ("0" the teacher's, "1" to "6" the students'; empty while it holds none).
#pragma once

#include <wirelink/rtcroomstageoutwindowinfo.h>
#include <wirelink/rtcuserinfo.h>

// Both bases share one Context. Of the window part only window_id is used; user_id is the
// member's (the window part's own stays empty).
struct stage_user_info : public RtcUserInfo, public RtcRoomStageOutWindowInfo
{
    stage_user_info() = default;
    explicit stage_user_info(const RtcUserInfo &user) : Context(user), RtcUserInfo(user) {}

    using RtcUserInfo::user_id;
};
