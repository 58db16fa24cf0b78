// WireLink's requests for entering and leaving the room, the course information and the live configuration.
#include <wirelink/wirelink.h>

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

#include <QDate>

void WireLink::joinRoom(JoinRoomInfo *info)
{
    if (!info)
        return;
    CoreKit::Instance()->logReport({ReportKey::MsgName, ReportKey::MsgType, QStringLiteral("userID"),
                                    QStringLiteral("nickname"), QStringLiteral("liveID")},
                                   {QStringLiteral("JOIN_ROOM_REQ"), int(kodec::JOIN_ROOM_REQ), info->user_id,
                                    info->nickname, info->live_id},
                                   ReportCategory::Msg);
    m_ownUserId = info->user_id;

    // The join is the one request without a token: the server hands it out in its answer.
    auto *body = new kodec::RequestMessage;
    kodec::RequestMessage_JoinRoom *join = body->mutable_join_room();
    join->set_nickname(info->nickname.toStdString());
    join->set_user_id(info->user_id.toStdString());
    join->set_avatar_url(info->avatar_url.toStdString());
    join->set_live_id(info->live_id.toStdString());
    join->set_user_type(quint32(info->user_type));
    join->set_room_index(quint32(info->room_index));
    join->set_timestamp(quint64(info->timestamp));
    join->set_app_id(info->app_id.toStdString());
    join->set_sign(info->sign.toStdString());
    _sendMessage(body, kodec::JOIN_ROOM_REQ);
}

void WireLink::reJoinRoom()
{
    CoreKit::Instance()->logReport_MSG({QStringLiteral("RE_JOIN_REQ"), int(kodec::RE_JOIN_REQ)});
    kodec::RequestMessage *body = newRequest();
    body->mutable_re_join();
    _sendMessage(body, kodec::RE_JOIN_REQ);
}

void WireLink::getCourseInfo()
{
    CoreKit::Instance()->logReport_MSG({QStringLiteral("GET_LIVE_INFO_REQ"), int(kodec::GET_LIVE_INFO_REQ)});
    kodec::RequestMessage *body = newRequest();
    body->mutable_get_live_info();
    _sendMessage(body, kodec::GET_LIVE_INFO_REQ);
}

void WireLink::getLiveConfigInfo()
{
    CoreKit::Instance()->logReport_MSG({QStringLiteral("GET_LIVE_CONFIG_REQ"), int(kodec::GET_LIVE_CONFIG_REQ)});
    kodec::RequestMessage *body = newRequest();
    body->mutable_get_live_config();
    _sendMessage(body, kodec::GET_LIVE_CONFIG_REQ);
}

void WireLink::leaveRoom()
{
    // Set first: the server ends the connection on this command, and that end is no loss.
    setLeaveRoom(true);
    auto *cmd = new kodec::Cmd;
    cmd->set_tp(kodec::Cmd_Type_LEAVEROOM);
    cmd->set_ct(QDate::currentDate().toJulianDay());
    emit sendCmd(cmd);
}
