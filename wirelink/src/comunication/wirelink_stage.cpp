// WireLink's requests of the stage, the privileges and the video windows.
#include <wirelink/wirelink.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <corekit/reportconstants.h>

namespace {

// Writes into a submessage that the enclosing request owns, so nothing is allocated or freed here.
// The pointer must not be null; it comes from a mutable_ or add_ call, which never returns null.
void setPoint(kodec::Point *to, QPoint from)
{
    to->set_x(from.x());
    to->set_y(from.y());
}

} // namespace

void WireLink::sendWindowMove(QString windowId, QPoint point)
{
    sendRequest(
        kodec::WINDOW_MOVE_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::WindowMove *move = body.mutable_window_move();
            move->set_window_id(windowId.toStdString());
            // The message holds a list of points, and each call adds a single one: a move is sent
            // as a path of length one.
            setPoint(move->add_points(), point);
        },
        {{ReportKey::MsgArgv, windowId}});
}

// The client type is unnamed and has no effect on either request. The point matters just when
// going up; on the way down it is dropped.
void WireLink::sendStageUpDownP2P(bool up, QString windowId, QString userId, QPoint point, Mirrow::ClientType)
{
    if (up) {
        sendRequest(kodec::STAGE_UP_REQ, [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_StageUp *stage = body.mutable_stage_up();
            stage->set_window_id(windowId.toStdString());
            stage->set_user_id(userId.toStdString());
            setPoint(stage->mutable_point(), point);
        });
    } else {
        sendRequest(kodec::STAGE_DOWN_REQ, [&](kodec::RequestMessage &body) {
            kodec::StageDown *stage = body.mutable_stage_down();
            stage->set_window_id(windowId.toStdString());
            stage->set_user_id(userId.toStdString());
        });
    }
}

// The granted flag picks the request type and the matching body member; both must change together,
// or the type would announce one action and the body hold the other.
void WireLink::setStudentGrant(grant_user_info user)
{
    // Granting and revoking use the same Privilege message, so one helper fills both. It refers to
    // the by-value parameter, which lives until this method returns.
    const auto fill = [&user](kodec::Privilege *privilege) {
        privilege->set_user_id(user.user_id.toStdString());
        privilege->set_type(user.type);
    };
    if (user.granted) {
        sendRequest(kodec::GRANT_PRIVILEGE_REQ,
                    [&](kodec::RequestMessage &body) { fill(body.mutable_grant_privilege()); });
    } else {
        sendRequest(kodec::REVOKE_PRIVILEGE_REQ,
                    [&](kodec::RequestMessage &body) { fill(body.mutable_revoke_privilege()); });
    }
}

void WireLink::sendRefuseStageUp(QString teacherId)
{
    sendRequest(
        kodec::REFUSE_STAGE_UP_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_refuse_stage_up()->set_teacher_id(teacherId.toStdString()); },
        {{QStringLiteral("teacher_id"), teacherId}});
}

// The channel id is already unsigned and needs no cast. The operation flag is forwarded without
// being interpreted, so unlike sendStageUpDownP2P there is one request type for both of its
// values.
void WireLink::sendStageNotification(QString userId, bool operateType, QString windowId, unsigned channelUserId,
                                     QPoint point)
{
    sendRequest(kodec::STAGE_NOTIFICATION_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_StageNotification *notice = body.mutable_stage_notification();
        notice->set_operate_type(operateType);
        notice->set_window_id(windowId.toStdString());
        notice->set_channel_user_id(channelUserId);
        setPoint(notice->mutable_point(), point);
        notice->set_user_id(userId.toStdString());
    });
}

// Selects an empty member, whereas get1v6StageUserList passes no filler at all.
void WireLink::getStageUserList()
{
    sendRequest(kodec::GET_STAGE_USER_LIST_REQ,
                [](kodec::RequestMessage &body) { body.mutable_get_stage_user_list(); });
}
