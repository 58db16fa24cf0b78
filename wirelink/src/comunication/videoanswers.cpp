// The answer handler of the video family: microphone and camera bans, the RTC room and its windows, raised hands,
// the second SDK's configuration, the public class's stage and its media switches.
#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"
#include "videopoint.h"

#include <wirelink/forbid_mic.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/publicclassuserstageupinfo.h>
#include <wirelink/querymediastatusinfo.h>
#include <wirelink/rtchandsup.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/rtcroomwindowlistchangeinfo.h>
#include <wirelink/rtcvideomute.h>
#include <wirelink/tencentconfig.h>

namespace {

using answerchain::text;

// The ban of one user's microphone: the older ban and the RTC room's carry the same fields.
template <typename Ban>
forbid_mic *micBan(const Ban &ban)
{
    // The record is made on the heap and returned as a raw pointer. Nothing here deletes it, so
    // whoever takes it from processMsgVideo has it to release.
    auto *record = new forbid_mic;
    record->user_id = text(ban.user_id());
    record->nickname = text(ban.nickname());
    // The ban is a test for equality: MIC_FORBID gives true, and every other operation, one the
    // schema does not name included, reads as lifted. Raised hands below go the other way, where
    // the unknown value counts as up.
    record->is_forbid = ban.operation() == kodec::MIC_FORBID;
    record->channel_user_id = ban.channel_user_id();
    return record;
}

RtcRoomWindowInfo seat(const kodec::StageWindowInfo &wire)
{
    // Returned by value because it goes straight into a list. The recover broadcast has the same
    // two fields but another wire type, so it fills its own record instead of calling this.
    RtcRoomWindowInfo window;
    window.window_id = text(wire.window_id());
    window.user_id = text(wire.user_id());
    return window;
}

// A stood-out window of a list, or of a stand-out or move broadcast: the same fields.
template <typename Window>
void standingOut(RtcRoomStageOutWindowInfo &into, const Window &wire)
{
    // Fills a record the caller already has, so the same lines serve a list entry on the stack in
    // fillWindows and a heap record in stoodOut.
    into.user_id = text(wire.user_id());
    into.window_id = text(wire.window_id());
    into.position = videopoint::of(wire.point());
    into.width = wire.width();
    into.height = wire.height();
}

// The seats and the stood-out windows of a window list or of the join answer, in wire order.
template <typename Record, typename Wire>
void fillWindows(Record &record, const Wire &wire)
{
    // Both loops append and neither clears, so the record must come in fresh; one filled twice
    // would hold both sets. Empty wire lists leave the record's lists as they were.
    for (const kodec::StageWindowInfo &window : wire.window_list())
        record.window_list.append(seat(window));
    for (const kodec::StageOutWindow &window : wire.stage_list()) {
        // Made anew for each window, so no field of the one before can carry over.
        RtcRoomStageOutWindowInfo out;
        standingOut(out, window);
        record.stage_list.append(out);
    }
}

// Who a member of the RTC room is; the join answer's list and the join broadcast share these.
template <typename Wire>
void fillMember(RtcUserInfo &member, const Wire &wire)
{
    // The hand, microphone and camera flags are left out on purpose of the shared part: the join
    // broadcast has them per member and joined() sets them, while the room answer brings them as
    // separate lists.
    member.user_id = text(wire.user_id());
    member.nickname = text(wire.nickname());
    member.avatar_url = text(wire.avatar_url());
    member.channel_user_id = wire.channel_user_id();
    member.device_type = wire.device_type();
    member.user_type = wire.user_type();
    member.seq = wire.seq();
}

QStringList texts(const google::protobuf::RepeatedPtrField<std::string> &wire)
{
    // Order and duplicates are kept as the wire has them; an empty field gives an empty list.
    QStringList out;
    for (const std::string &s : wire)
        out.append(text(s));
    return out;
}

RtcRoomUserInfos *roomState(const kodec::ResponseMessage_JoinRtcRoomRes &wire)
{
    auto *record = new RtcRoomUserInfos;
    fillWindows(*record, wire);
    for (const kodec::ResponseMessage_JoinRtcRoomRes_RtcUserInfo &user : wire.user_list()) {
        RtcUserInfo member;
        fillMember(member, user);
        // These members keep the start values of is_hands_up, is_mic_disabled and
        // is_video_disabled. To learn them for a user of the room answer, look in the record's
        // hands_up_list, mic_disabled_list and video_disabled_list.
        record->user_list.append(member);
    }
    record->mic_disabled_list = texts(wire.mic_disabled_list());
    record->hands_up_list = texts(wire.hands_up_list());
    record->video_disabled_list = texts(wire.video_disabled_list());
    record->offline_user_list = texts(wire.offline_user_list());
    record->is_mic_disabled_all = wire.is_mic_disabled_all();
    // The record has no field for the wire's is_video_disabled_all.
    return record;
}

// A new member of the RTC room; the caller hands it out through its Context part, a virtual base.
RtcUserInfo *joined(const kodec::ResponseMessage_JoinRtcRoomBroadcast &wire)
{
    auto *member = new RtcUserInfo;
    fillMember(*member, wire);
    // The three flags that fillMember does not set; without these lines a new member would show
    // the start values whatever the server sent.
    member->is_hands_up = wire.is_hands_up();
    member->is_mic_disabled = wire.is_mic_disabled();
    member->is_video_disabled = wire.is_video_disabled();
    return member;
}

RtcRoomStageOutWindowInfo *stoodOut(const kodec::RtcRoomWindowLocation &wire)
{
    // Serves the stand-out and the move broadcast alike, which share one wire type.
    auto *window = new RtcRoomStageOutWindowInfo;
    standingOut(*window, wire);
    return window;
}

PublicClassQueryHandsUpUserList *handsUpPage(const kodec::ResponseMessage_PublicClassQueryHandsUpUserListRes &wire)
{
    auto *page = new PublicClassQueryHandsUpUserList;
    // The server's own figure, not a count of the entries below, so it need not equal
    // user_list.size().
    page->total_num = wire.total_num();
    page->stage_id = text(wire.stage_id());
    for (const kodec::ResponseMessage_PublicClassQueryHandsUpUserListRes_HandsUpUserInfo &user : wire.user_list()) {
        HandsUpUserInfo student;
        student.user_id = text(user.user_id());
        student.nickname = text(user.nickname());
        student.avatar_url = text(user.avatar_url());
        student.user_type = user.user_type();
        student.on_stage_times = user.on_stage_times();
        student.is_marked = user.is_marked();
        page->user_list.append(student);
    }
    return page;
}

bool processMsgVideo(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                     Context *&record)
{
    // Cleared first, so that a return of false never leaves a pointer from elsewhere in the
    // caller's hands. Each case that returns true sets a record.
    record = nullptr;
    const kodec::ResponseMessage &message = package.logical_frame();
    // The type in the head alone picks the case. If the matching sub-message is absent, its
    // accessor yields defaults, and a record with empty texts and zeros is still built.
    const kodec::MsgType type = package.head_frame().msg_type();
    // Adds two values and no keys. A case that calls own() afterwards therefore leaves more values
    // than keys: the microphone ban adds 4 keys but 6 values. Name and number must come first, so
    // report before own.
    const auto report = [&](const QString &name) { values << name << int(type); };
    // Takes the name as the schema spells it, so a RECOVER_BROADCASET goes into the report in just
    // that form.
    const auto reportOwnName = [&] { report(QString::fromStdString(kodec::MsgType_Name(type))); };
    // Each case's own keys, with their values in the same order.
    const auto own = [&](std::initializer_list<std::pair<const char *, QVariant>> fields) {
        // Key and value are added in one step, which keeps the two lists in the same order.
        for (const auto &field : fields) {
            keys << QString::fromLatin1(field.first);
            values << field.second;
        }
    };

    switch (type) {
    case kodec::FORBID_MIC_BROADCAST: {
        reportOwnName();
        // Held by its own type until the report is made, since the fields are out of reach through
        // the Context pointer.
        forbid_mic *ban = micBan(message.forbid_mic_broadcast());
        own({{"userID", ban->user_id}, {"name", ban->nickname}, {"isForbid", ban->is_forbid},
             {"channeluid", ban->channel_user_id}});
        record = ban;
        return true;
    }
    case kodec::FORBID_MIC_ALL_BROADCAST: {
        // Everybody's: nobody named.
        reportOwnName();
        auto *ban = new forbid_mic;
        ban->is_forbid = message.forbid_mic_all_broadcast().operation() == kodec::MIC_FORBID;
        own({{"isForbid", ban->is_forbid}});
        record = ban;
        return true;
    }
    case kodec::JOIN_RTC_ROOM_RES:
        reportOwnName();
        record = roomState(message.join_rtc_room_res());
        return true;
    case kodec::JOIN_RTC_ROOM_BROADCAST:
        reportOwnName();
        // The conversion to a virtual base cannot be undone with static_cast, so a reader who
        // wants the RtcUserInfo back needs another way, such as dynamic_cast.
        record = joined(message.join_rtc_room_broadcast());
        return true;
    case kodec::CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST: {
        reportOwnName();
        auto *windows = new RtcRoomWindowListChangeInfo;
        // The record holds what this broadcast lists and nothing from earlier ones; no state is
        // kept between calls.
        fillWindows(*windows, message.change_rtc_room_window_list_broadcast());
        record = windows;
        return true;
    }
    case kodec::RTC_ROOM_WINDOW_STAND_OUT_BROADCAST:
        reportOwnName();
        record = stoodOut(message.rtc_room_window_stand_out_broadcast());
        return true;
    case kodec::RTC_ROOM_WINDOW_RECOVER_BROADCASET: {
        reportOwnName();
        const kodec::RtcRoomWindowRecover &wire = message.rtc_room_window_recover_broadcast();
        auto *window = new RtcRoomWindowInfo;
        window->window_id = text(wire.window_id());
        window->user_id = text(wire.user_id());
        own({{"user_id", window->user_id}, {"window_id", window->window_id}});
        record = window;
        return true;
    }
    case kodec::STAND_OUT_WINDOW_MOVE_BROADCASET: {
        reportOwnName();
        // Same record type as the stand-out case above, so the type of the record does not tell
        // the two apart; the message type does. Unlike that case, this one reports the window's
        // fields.
        RtcRoomStageOutWindowInfo *window = stoodOut(message.stand_out_window_move_broadcast());
        own({{"userId", window->user_id}, {"windowId", window->window_id},
             {"position", videopoint::text(window->position)}, {"width", window->width},
             {"height", window->height}});
        record = window;
        return true;
    }
    case kodec::FORBID_RTC_MIC_BROADCAST: {
        reportOwnName();
        forbid_mic *ban = micBan(message.forbid_rtc_mic_broadcast());
        // The same record as the older ban, but other keys: user_id in place of userID, and no
        // channel id.
        own({{"user_id", ban->user_id}, {"isForbid", ban->is_forbid}, {"name", ban->nickname}});
        record = ban;
        return true;
    }
    case kodec::RTC_HANDS_UP_BROADCAST: {
        reportOwnName();
        const kodec::ResponseMessage_RtcHandsUpBroadcast &wire = message.rtc_hands_up_broadcast();
        auto *hand = new RtcHandsUp;
        hand->user_id = text(wire.user_id());
        // Anything but down is up, an operation the schema does not name too.
        hand->is_hands_up = wire.operation() != kodec::HANDS_DOWN;
        // The value under operation is the bool worked out above, not the wire's number:
        // HANDS_DOWN is reported as false.
        own({{"user_id", hand->user_id}, {"operation", hand->is_hands_up}});
        record = hand;
        return true;
    }
    case kodec::FORBID_RTC_VIDEO_BROADCAST: {
        reportOwnName();
        const kodec::ForbidRtcVideo &wire = message.forbid_rct_video_broadcast();
        auto *ban = new RtcVideoMute;
        ban->user_id = text(wire.user_id());
        ban->nickname = text(wire.nickname());
        // As with the microphone, any operation but VIDEO_FORBID reads as lifted.
        ban->is_forbid = wire.operation() == kodec::VIDEO_FORBID;
        ban->channel_user_id = wire.channel_user_id();
        own({{"user_id", ban->user_id}, {"isForbid", ban->is_forbid}, {"name", ban->nickname}});
        record = ban;
        return true;
    }
    case kodec::GET_TENCENT_CONFIG_RES: {
        reportOwnName();
        const kodec::ResponseMessage_GetTencentConfigRes &wire = message.get_tenctent_config_res();
        auto *config = new TencentConfig;
        config->sdk_appid = wire.sdk_appid();
        config->account_type = wire.account_type();
        config->user_sig = text(wire.user_sig());
        // The signature is a credential: it stays out of the report.
        own({{"sdk_appid", config->sdk_appid}, {"account_type", config->account_type}});
        record = config;
        return true;
    }
    case kodec::PUBLIC_CLASS_START_STAGE_UP_RES: {
        // The stage's id in the base's first text.
        reportOwnName();
        auto *stage = new Context;
        stage->msg = text(message.public_class_start_stage_up_res().stage_id());
        record = stage;
        return true;
    }
    case kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES:
        reportOwnName();
        record = handsUpPage(message.public_class_query_hands_up_user_list_res());
        return true;
    case kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES:
        // Nothing to read: the processors hear that the pick was taken.
        reportOwnName();
        record = new Context;
        return true;
    case kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P: {
        // This report's name ends in one blank.
        report(QStringLiteral("PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P "));
        const kodec::ResponseMessage_PublicClassStageUserOffLine &wire = message.public_class_stage_user_off_line_p2p();
        // Borrows the stage-up record but fills just the stage's and the user's id; nickname,
        // picture and the rest keep their start values.
        auto *offline = new PublicClassUserStageUpInfo;
        offline->stage_id = text(wire.stage_id());
        offline->user.user_id = text(wire.user_id());
        record = offline;
        return true;
    }
    case kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_RES:
    case kodec::PUBLIC_CLASS_STOP_STAGE_UP_RES:
        // Logged only: nothing is built, and the chain goes on.
        reportOwnName();
        // The name and number stay in values though the answer is passed on, and record is still
        // null from the top.
        return false;
    case kodec::QUERY_MEDIA_DEVICE_STATUS_RES: {
        reportOwnName();
        const kodec::ResponseMessage_QueryMediaDeviceStatusRes &wire = message.query_media_device_status_res();
        auto *status = new QueryMediaStatusInfo;
        status->is_mic_disabled = wire.is_mic_disabled();
        status->is_camera_disabled = wire.is_camera_disabled();
        record = status;
        return true;
    }
    default:
        // Neither list has been touched for a foreign type, so the next handler in the chain finds
        // them as this one did.
        return false;
    }
}

} // namespace

// The handler has internal linkage, so this line is its one way out of the file; without it no
// video answer would reach it.
WIRELINK_ANSWER_FAMILY(Video, processMsgVideo)
