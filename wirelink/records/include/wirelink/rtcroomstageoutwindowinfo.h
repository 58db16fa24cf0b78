// A window taken out of the video strip and shown over the courseware.
#pragma once

#include <wirelink/context.h>

#include <QPoint>
#include <QString>

#include <utility>

// Context is a virtual base so that a record combining this one with another of the family
// (a member's info and where its window stands) holds one Context; such a record is handed
// out, and deleted, through its Context part. The units are those of the program's video
// tiles, which fill these records; the library passes them through unchanged.
struct RtcRoomStageOutWindowInfo : public virtual Context
{
    RtcRoomStageOutWindowInfo() = default;
    RtcRoomStageOutWindowInfo(const RtcRoomStageOutWindowInfo &) = default;
    RtcRoomStageOutWindowInfo(RtcRoomStageOutWindowInfo &&) = default;
    RtcRoomStageOutWindowInfo &operator=(const RtcRoomStageOutWindowInfo &) = default;
    // The Context part is copied, the rest moved (see RtcUserInfo).
    RtcRoomStageOutWindowInfo &operator=(RtcRoomStageOutWindowInfo &&other) noexcept
    {
        Context::operator=(static_cast<const Context &>(other));
        user_id = std::move(other.user_id);
        window_id = std::move(other.window_id);
        position = other.position;
        width = other.width;
        height = other.height;
        return *this;
    }
    ~RtcRoomStageOutWindowInfo() override = default;

    // The same window of the same user, wherever it stands and whatever its size: lists of
    // stood-out windows drop entries by it.
    bool operator==(const RtcRoomStageOutWindowInfo &other) const
    {
        return user_id == other.user_id && window_id == other.window_id;
    }
    bool operator!=(const RtcRoomStageOutWindowInfo &other) const { return !(*this == other); }

    QString user_id;
    QString window_id;
    QPoint position;     // the top-left corner, in ten-thousandths of the courseware area's width and height
    quint32 width = 0;   // pixels
    quint32 height = 0;
};
