// WireLink's requests of the RTC room and its windows, the six-seat stage, microphone and camera bans, raised hands,
// and the public class's stage and media switches.
#include <wirelink/wirelink.h>

#include "logical.pb.h"
#include "msg_type.pb.h"
#include "videopoint.h"

// -- the video list and the six-seat stage ---------------------------------------------------

void WireLink::addVideoList(unsigned int channel_user_id)
{
    // The id is unsigned from the start, so it reaches the field without the quint32 cast that the
    // int parameters need.
    sendRequest(kodec::ADD_VIDEO_LIST_REQ, [&](kodec::RequestMessage &body) {
        body.mutable_add_video_list()->set_channel_user_id(channel_user_id);
    });
}

// Sends the complete list, not a difference: a caller adding one window must pass the others
// again, or they are missing from what the server receives.
void WireLink::changeVideoList(QStringList window_list)
{
    sendRequest(kodec::CHANGE_VIDEO_LIST_REQ, [&](kodec::RequestMessage &body) {
        // Present even when the list is empty: an empty list clears the server's.
        kodec::ChangeVideoList *list = body.mutable_change_video_list();
        // Appending keeps the caller's order, and a window named twice goes out twice.
        for (const QString &window : window_list)
            list->add_window_list(window.toStdString());
    });
}

namespace {

// Stage up and move carry the whole place; width and height go into the unsigned fields as
// they are (a negative one as its bit pattern).
void fillStage(kodec::StageSimple *stage, const QString &windowId, QPoint position, int width, int height)
{
    // Fills the submessage in place; it belongs to the request body, so the pointer is not kept or
    // freed. Because both stage up and move go through here, a change to the place fields reaches
    // the two requests at once.
    stage->set_window_id(windowId.toStdString());
    videopoint::fill(stage->mutable_point(), position);
    stage->set_width(quint32(width));
    stage->set_height(quint32(height));
}

} // namespace

// The place is passed twice: in the body and, as readable values, in the details. The two can
// differ for a negative size: a width of -1 stays -1 in the details but becomes 4294967295 in the
// body.
void WireLink::sendStageUpSimple(QString window_id, QPoint position, int width, int height)
{
    sendRequest(
        kodec::STAGE_UP_1V6_REQ,
        [&](kodec::RequestMessage &body) { fillStage(body.mutable_stage_up_simple(), window_id, position, width, height); },
        {{QStringLiteral("window_id"), window_id},
         {QStringLiteral("position"), videopoint::text(position)},
         {QStringLiteral("width"), width},
         {QStringLiteral("height"), height}});
}

// Going down needs no place, so the window id is enough and fillStage is not used.
void WireLink::sendStageDownSimple(QString window_id)
{
    sendRequest(
        kodec::STAGE_DOWN_1V6_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_stage_down_simple()->set_window_id(window_id.toStdString()); },
        {{QStringLiteral("window_id"), window_id}});
}

// Width and height go out with every move, even if just the position changed, so the caller has to
// supply the current size too. This differs from rtcRoomWindowMove, which sends none.
void WireLink::sendStageMoveSimple(QString window_id, QPoint position, int width, int height)
{
    sendRequest(
        kodec::STAGE_MOVE_1V6_REQ,
        [&](kodec::RequestMessage &body) {
            fillStage(body.mutable_stage_move_simple(), window_id, position, width, height);
        },
        {{QStringLiteral("window_id"), window_id},
         {QStringLiteral("position"), videopoint::text(position)},
         {QStringLiteral("width"), width},
         {QStringLiteral("height"), height}});
}

void WireLink::get1v6StageUserList()
{
    // The schema has no member for this request: the token alone.
    sendRequest(kodec::GET_STAGE_USER_LIST_1V6_REQ, nullptr);
}

// -- microphones, cameras and hands ----------------------------------------------------------

void WireLink::forbidAllMic(bool forbid)
{
    sendRequest(
        kodec::FORBID_MIC_ALL_REQ,
        [&](kodec::RequestMessage &body) {
            // True forbids and false enables again; there is no toggle, so repeating a call sends
            // the same operation. No user is named, which sets this apart from forbidMic.
            body.mutable_forbid_mic_all()->set_operation(forbid ? kodec::MIC_FORBID : kodec::MIC_ENABLE);
        },
        {{QStringLiteral("isForbid"), forbid}});
}

void WireLink::forbidMic(QString user_id, QString nickname, unsigned int channel_user_id, bool forbid)
{
    // The RTC room's ban (840), not the older microphone ban of the video list (530).
    sendRequest(
        kodec::FORBID_RTC_MIC_REQ,
        [&](kodec::RequestMessage &body) {
            // The generated accessor says rct where the message type says Rtc; the name comes from
            // the schema and has to be used as it stands.
            kodec::ForbidRtcMic *ban = body.mutable_forbid_rct_mic();
            ban->set_operation(forbid ? kodec::MIC_FORBID : kodec::MIC_ENABLE);
            ban->set_user_id(user_id.toStdString());
            // The nickname travels next to the ids in the body, while the details list it under
            // user_name. Renaming one does not rename the other.
            ban->set_nickname(nickname.toStdString());
            ban->set_channel_user_id(channel_user_id);
        },
        {{QStringLiteral("user_id"), user_id},
         {QStringLiteral("user_name"), nickname},
         {QStringLiteral("agoraid"), channel_user_id},
         {QStringLiteral("isForbid"), forbid}});
}

// The camera's counterpart of forbidMic, with the same meaning of the flag: true forbids, false
// enables. It has its own operation enum, so the microphone's values cannot be used here, and it
// passes no details to sendRequest.
void WireLink::videoMute(QString user_id, QString nickname, unsigned int channel_user_id, bool forbid)
{
    sendRequest(kodec::FORBID_RTC_VIDEO_REQ, [&](kodec::RequestMessage &body) {
        kodec::ForbidRtcVideo *ban = body.mutable_forbid_rct_video();
        ban->set_operation(forbid ? kodec::VIDEO_FORBID : kodec::VIDEO_ENABLE);
        ban->set_user_id(user_id.toStdString());
        ban->set_nickname(nickname.toStdString());
        ban->set_channel_user_id(channel_user_id);
    });
}

void WireLink::broadRaiseHands(bool raise)
{
    sendRequest(
        kodec::RTC_HANDS_UP_REQ,
        [&](kodec::RequestMessage &body) {
            // The body holds the direction alone and no user id, so a caller cannot raise or lower
            // another person's hand by passing an id here.
            body.mutable_rtc_hands_up()->set_operation(raise ? kodec::HANDS_UP : kodec::HANDS_DOWN);
        },
        {{QStringLiteral("isRaise"), raise}});
}

// -- the RTC room and its windows ------------------------------------------------------------

void WireLink::joinRtcRoom(unsigned int channel_user_id)
{
    // The filler captures the parameter by reference, so it must run before this method returns;
    // the details hold their own copy of the id.
    sendRequest(
        kodec::JOIN_RTC_ROOM_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_join_rtc_room()->set_channel_user_id(channel_user_id); },
        {{QStringLiteral("channel_user_id"), channel_user_id}});
}

// Describes the whole arrangement in one request. Two seats and one stood-out window give two
// entries in window_list and one in stage_list. The lists are not compared, so a window present in
// both goes out in both.
void WireLink::changeRtcRoomWindowList(const QVector<RtcRoomWindowInfo> &window_ids,
                                       const QVector<RtcRoomStageOutWindowInfo> &stageOutWindowInfos)
{
    sendRequest(kodec::CHANGE_RTC_ROOM_WINDOW_LIST_REQ, [&](kodec::RequestMessage &body) {
        // Present even when both lists are empty; the seats first, then the stood-out windows,
        // each in the caller's order.
        kodec::ChangeRtcRoomWindowList *list = body.mutable_change_rtc_room_window_list();
        for (const RtcRoomWindowInfo &seat : window_ids) {
            // The add_ call appends an empty entry and returns a pointer to it, still owned by the
            // list; the setters then fill that entry in place. A seat carries its two ids and no
            // geometry.
            kodec::StageWindowInfo *window = list->add_window_list();
            window->set_user_id(seat.user_id.toStdString());
            window->set_window_id(seat.window_id.toStdString());
        }
        // A stood-out window has left its seat, so its entry also needs a size and a position,
        // which the seats above do without.
        for (const RtcRoomStageOutWindowInfo &out : stageOutWindowInfos) {
            kodec::StageOutWindow *window = list->add_stage_list();
            window->set_user_id(out.user_id.toStdString());
            window->set_window_id(out.window_id.toStdString());
            window->set_width(out.width);
            window->set_height(out.height);
            videopoint::fill(window->mutable_point(), out.position);
        }
    });
}

// Sends the full place, since a window leaving its seat has neither position nor size yet in the
// request's terms. The casts keep the bits of a negative size, while the details keep its sign, as
// in sendStageUpSimple.
void WireLink::rtcRoomWindowStandOut(QString user_id, QString window_id, QPoint position, int width, int height)
{
    sendRequest(
        kodec::RTC_ROOM_WINDOW_STAND_OUT_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RtcRoomWindowLocation *location = body.mutable_rtc_room_window_stand_out();
            location->set_user_id(user_id.toStdString());
            location->set_window_id(window_id.toStdString());
            videopoint::fill(location->mutable_point(), position);
            location->set_width(quint32(width));
            location->set_height(quint32(height));
        },
        {{QStringLiteral("user_id"), user_id},
         {QStringLiteral("window_id"), window_id},
         {QStringLiteral("position"), videopoint::text(position)},
         {QStringLiteral("width"), width},
         {QStringLiteral("height"), height}});
}

// The reverse of rtcRoomWindowStandOut: it names the user and the window but no place, so the
// caller has no seat position to work out.
void WireLink::rtcRoomWindowRecover(QString user_id, QString window_id)
{
    sendRequest(
        kodec::RTC_ROOM_WINDOW_RECOVER_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RtcRoomWindowRecover *recover = body.mutable_rtc_room_window_recover();
            recover->set_user_id(user_id.toStdString());
            recover->set_window_id(window_id.toStdString());
        },
        {{QStringLiteral("user_id"), user_id}, {QStringLiteral("window_id"), window_id}});
}

// Uses the same location message as rtcRoomWindowStandOut, with its size fields left unset. A
// change of size therefore cannot be sent through this method.
void WireLink::rtcRoomWindowMove(QString user_id, QString window_id, QPoint position)
{
    sendRequest(
        kodec::STAND_OUT_WINDOW_MOVE_REQ,
        [&](kodec::RequestMessage &body) {
            // A move keeps the window's size: no width or height.
            kodec::RtcRoomWindowLocation *location = body.mutable_stand_out_window_move();
            location->set_user_id(user_id.toStdString());
            location->set_window_id(window_id.toStdString());
            videopoint::fill(location->mutable_point(), position);
        },
        {{QStringLiteral("user_id"), user_id},
         {QStringLiteral("window_id"), window_id},
         {QStringLiteral("position"), videopoint::text(position)}});
}

// Takes no parameters and sets no field; the mutable_ call is there to make the empty member
// present in the body.
void WireLink::getTencentConfig()
{
    sendRequest(kodec::GET_TENCENT_CONFIG_REQ,
                [](kodec::RequestMessage &body) { body.mutable_get_tenctent_config(); });
}

// -- the public class's stage and media switches ---------------------------------------------

void WireLink::publicClassStartStageUpReq()
{
    // The token alone: the server opens a stage and names it in its answer.
    sendRequest(kodec::PUBLIC_CLASS_START_STAGE_UP_REQ, nullptr);
}

// The stage id is the one the server names when answering publicClassStartStageUpReq, so that
// answer has to arrive first. Page number and size go out unchanged, without a check for zero or
// negative values.
void WireLink::publicClassQueryHandsUpUserList(QString stageId, int pageNum, int pageSize)
{
    sendRequest(kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_PublicClassQueryHandsUpUserList *query =
            body.mutable_public_class_query_hands_up_user_list_req();
        query->set_stage_id(stageId.toStdString());
        query->set_page_num(quint32(pageNum));
        query->set_page_size(quint32(pageSize));
    });
}

void WireLink::publicClassPickHandsUpUserToStage(QString stageId, QString userId, int teacherChannelId)
{
    sendRequest(kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_PublicClassPickHandsUpUserToStage *pick =
            body.mutable_public_class_pick_hands_up_user_to_stage_req();
        pick->set_user_id(userId.toStdString());
        // The id arrives as a signed int, though channel ids are unsigned elsewhere in this file.
        // The cast restores the bits: 3000000000 held in an int reads as -1294967296 and goes out
        // as 3000000000 again.
        pick->set_channel_teacher_id(quint32(teacherChannelId));
        pick->set_stage_id(stageId.toStdString());
    });
}

// Takes one user off and needs both ids; publicClassStopStageUp sends the stage id alone.
void WireLink::publicClassLetUserStageDown(QString stageId, QString userId)
{
    sendRequest(kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ, [&](kodec::RequestMessage &body) {
        kodec::PublicClassLetUserStageDown *down = body.mutable_public_class_let_user_stage_down_req();
        down->set_stage_id(stageId.toStdString());
        down->set_user_id(userId.toStdString());
    });
}

// Has to be given the id of the stage being stopped: no current stage is remembered here, so the
// caller keeps it from the start's answer.
void WireLink::publicClassStopStageUp(QString stageId)
{
    sendRequest(kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, [&](kodec::RequestMessage &body) {
        body.mutable_public_class_stop_stage_up_req()->set_stage_id(stageId.toStdString());
    });
}

// Both switches travel in every request, so a caller changing one must pass the other's present
// state as well. True means disabled: microphone off with the camera left on is (true, false).
void WireLink::openClassSetMicCameraStatus(bool micDisabled, bool cameraDisabled)
{
    sendRequest(kodec::MEDIA_DEVICE_SET_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_MediaDeviceSetReq *set = body.mutable_media_device_set_req();
        set->set_is_mic_disabled(micDisabled);
        set->set_is_camera_disabled(cameraDisabled);
    });
}

void WireLink::openClassGetMicCameraStatus()
{
    // The member has no fields; selecting it names the query.
    sendRequest(kodec::QUERY_MEDIA_DEVICE_STATUS_REQ,
                [](kodec::RequestMessage &body) { body.mutable_query_media_device_status_req(); });
}
