// One member of the RTC room: who, their channel id and their switches.
#pragma once

#include <wirelink/context.h>

#include <QString>

#include <utility>

// Context is a virtual base (see RtcRoomStageOutWindowInfo): handed out and deleted through
// its Context part.
struct RtcUserInfo : public virtual Context
{
    RtcUserInfo() = default;
    RtcUserInfo(const RtcUserInfo &) = default;
    RtcUserInfo(RtcUserInfo &&) = default;
    RtcUserInfo &operator=(const RtcUserInfo &) = default;
    // Spelled out: the language leaves open whether an implicit move assigns a virtual base
    // more than once (a record combining two of these would then copy an emptied Context), and
    // compilers warn of it. The Context part is copied, the rest moved.
    RtcUserInfo &operator=(RtcUserInfo &&other) noexcept
    {
        Context::operator=(static_cast<const Context &>(other));
        user_id = std::move(other.user_id);
        nickname = std::move(other.nickname);
        avatar_url = std::move(other.avatar_url);
        channel_user_id = other.channel_user_id;
        device_type = other.device_type;
        user_type = other.user_type;
        seq = other.seq;
        is_hands_up = other.is_hands_up;
        is_mic_disabled = other.is_mic_disabled;
        is_video_disabled = other.is_video_disabled;
        is_authorized = other.is_authorized;
        is_offline = other.is_offline;
        is_seated = other.is_seated;
        is_stood_out = other.is_stood_out;
        return *this;
    }
    ~RtcUserInfo() override = default;

    QString user_id;
    QString nickname;
    QString avatar_url;
    quint32 channel_user_id = 0; // the member's id in the RTC channel
    quint32 device_type = 0;     // as the server reports it
    quint32 user_type = 0;       // 1 student, 2 assistant, 3 teacher
    quint32 seq = 0;             // the server's sequence number of the member
    bool is_hands_up = false;
    bool is_mic_disabled = false;
    bool is_video_disabled = false;
    // The program's video feature sets these from the room's lists; no answer carries them.
    bool is_authorized = false; // the member holds the room's grant
    bool is_offline = false;   // the member left the RTC room
    bool is_seated = false;    // the member sits in a seat window
    bool is_stood_out = false; // the member's window stands over the courseware
};
