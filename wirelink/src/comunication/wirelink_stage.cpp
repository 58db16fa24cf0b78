// WireLink's requests of the stage, the privileges and the video windows.
#include <wirelink/wirelink.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

namespace {

void setPoint(kodec::Point *to, QPoint from)
{
    to->set_x(from.x());
    to->set_y(from.y());
}

} // namespace

void WireLink::sendWindowMove(QString windowId, QPoint point)
{
    CoreKit::Instance()->logReport_MSG({QStringLiteral("WINDOW_MOVE_REQ"), int(kodec::WINDOW_MOVE_REQ), windowId});
    kodec::RequestMessage *body = newRequest();
    kodec::WindowMove *move = body->mutable_window_move();
    move->set_window_id(windowId.toStdString());
    setPoint(move->add_points(), point);
    _sendMessage(body, kodec::WINDOW_MOVE_REQ);
}

void WireLink::sendStageUpDownP2P(bool up, QString windowId, QString userId, QPoint point, Mirrow::ClientType)
{
    kodec::RequestMessage *body = newRequest();
    if (up) {
        CoreKit::Instance()->logReport_MSG({QStringLiteral("STAGE_UP_REQ"), int(kodec::STAGE_UP_REQ)});
        kodec::RequestMessage_StageUp *stage = body->mutable_stage_up();
        stage->set_window_id(windowId.toStdString());
        stage->set_user_id(userId.toStdString());
        setPoint(stage->mutable_point(), point);
        _sendMessage(body, kodec::STAGE_UP_REQ);
    } else {
        CoreKit::Instance()->logReport_MSG({QStringLiteral("STAGE_DOWN_REQ"), int(kodec::STAGE_DOWN_REQ)});
        kodec::StageDown *stage = body->mutable_stage_down();
        stage->set_window_id(windowId.toStdString());
        stage->set_user_id(userId.toStdString());
        _sendMessage(body, kodec::STAGE_DOWN_REQ);
    }
}

void WireLink::setStudentGrant(grant_user_info user)
{
    kodec::RequestMessage *body = newRequest();
    kodec::Privilege *privilege = nullptr;
    kodec::MsgType type;
    if (user.granted) {
        CoreKit::Instance()->logReport_MSG({QStringLiteral("GRANT_PRIVILEGE_REQ"), int(kodec::GRANT_PRIVILEGE_REQ)});
        privilege = body->mutable_grant_privilege();
        type = kodec::GRANT_PRIVILEGE_REQ;
    } else {
        CoreKit::Instance()->logReport_MSG({QStringLiteral("REVOKE_PRIVILEGE_REQ"), int(kodec::REVOKE_PRIVILEGE_REQ)});
        privilege = body->mutable_revoke_privilege();
        type = kodec::REVOKE_PRIVILEGE_REQ;
    }
    privilege->set_user_id(user.user_id.toStdString());
    privilege->set_type(user.type);
    _sendMessage(body, type);
}

void WireLink::sendRefuseStageUp(QString teacherId)
{
    CoreKit::Instance()->logReport({ReportKey::MsgName, ReportKey::MsgType, QStringLiteral("teacher_id")},
                                   {QStringLiteral("REFUSE_STAGE_UP_REQ"), int(kodec::REFUSE_STAGE_UP_REQ), teacherId},
                                   ReportCategory::Msg);
    kodec::RequestMessage *body = newRequest();
    body->mutable_refuse_stage_up()->set_teacher_id(teacherId.toStdString());
    _sendMessage(body, kodec::REFUSE_STAGE_UP_REQ);
}

void WireLink::sendStageNotification(QString userId, bool operateType, QString windowId, unsigned channelUserId,
                                     QPoint point)
{
    CoreKit::Instance()->logReport_MSG({QStringLiteral("STAGE_NOTIFICATION_REQ"), int(kodec::STAGE_NOTIFICATION_REQ)});
    kodec::RequestMessage *body = newRequest();
    kodec::RequestMessage_StageNotification *notice = body->mutable_stage_notification();
    notice->set_operate_type(operateType);
    notice->set_window_id(windowId.toStdString());
    notice->set_channel_user_id(channelUserId);
    setPoint(notice->mutable_point(), point);
    notice->set_user_id(userId.toStdString());
    _sendMessage(body, kodec::STAGE_NOTIFICATION_REQ);
}

void WireLink::getStageUserList()
{
    CoreKit::Instance()->logReport_MSG({QStringLiteral("GET_STAGE_USER_LIST_REQ"), int(kodec::GET_STAGE_USER_LIST_REQ)});
    kodec::RequestMessage *body = newRequest();
    body->mutable_get_stage_user_list();
    _sendMessage(body, kodec::GET_STAGE_USER_LIST_REQ);
}
