/*
 * Copies one room user into a fresh table row, with no state kept between calls and only
 * canAuthorize worked out here.
 */
#include "stustatusinfo.h"

#include <wirelink/rtcuserinfo.h>

StuStatusInfo makeStuStatusInfo(const RtcUserInfo &user)
{
    StuStatusInfo info;
    info.userId = user.user_id;
    info.nickname = user.nickname;
    // The wire's unsigned sequence number, bit for bit.
    info.seq = int(user.seq);
    info.handsUp = user.is_hands_up;
    info.micMute = user.is_mic_disabled;
    info.videoMute = user.is_video_disabled;
    info.authorized = user.is_authorized;
    info.onStage = user.is_seated;
    // Types up to and including 2 qualify; 3 does not.
    info.canAuthorize = user.device_type <= 2;
    return info;
}
