// WireLink's requests for entering and leaving the room, the course information and the live configuration.
#include <wirelink/wirelink.h>

#include "socketworker.h"

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <QDate>

void WireLink::joinRoom(JoinRoomInfo *info)
{
    if (!info)
        return;
    m_ownUserId = info->user_id;
    sendRequest(
        kodec::JOIN_ROOM_REQ,
        [info](kodec::RequestMessage &body) {
            // The join is the one request without a token: the server hands it out in its answer.
            body.clear_token();
            kodec::RequestMessage_JoinRoom *join = body.mutable_join_room();
            join->set_nickname(info->nickname.toStdString());
            join->set_user_id(info->user_id.toStdString());
            join->set_avatar_url(info->avatar_url.toStdString());
            join->set_live_id(info->live_id.toStdString());
            join->set_user_type(quint32(info->user_type));
            join->set_room_index(quint32(info->room_index));
            join->set_timestamp(quint64(info->timestamp));
            join->set_app_id(info->app_id.toStdString());
            join->set_sign(info->sign.toStdString());
        },
        {{QStringLiteral("userID"), info->user_id},
         {QStringLiteral("nickname"), info->nickname},
         {QStringLiteral("liveID"), info->live_id}});
}

void WireLink::reJoinRoom()
{
    // The token alone names the user and the room.
    sendRequest(kodec::RE_JOIN_REQ, [](kodec::RequestMessage &body) { body.mutable_re_join(); });
}

void WireLink::getCourseInfo()
{
    sendRequest(kodec::GET_LIVE_INFO_REQ, [](kodec::RequestMessage &body) { body.mutable_get_live_info(); });
}

void WireLink::getLiveConfigInfo()
{
    sendRequest(kodec::GET_LIVE_CONFIG_REQ, [](kodec::RequestMessage &body) { body.mutable_get_live_config(); });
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

void WireLink::applyRoomAnswer(kodec::MsgType type, const JoinRoomInfo &answer)
{
    // Accepted: requests pass the worker's gate and pings go out.
    if (answer.code == 0)
        m_pSocketWorker->setJoined(true);
    // The worker restarts its own ping timer on a reconnection, and the user is still in the
    // room: a re-join touches neither the ping nor the leaving flag.
    if (type != kodec::JOIN_ROOM_RES)
        return;
    // The groups the login step keeps in the room record; queued ahead of the ping's start, and
    // the worker's own copy from then on, so its thread never reads the record.
    SocketWorker *worker = m_pSocketWorker;
    const QStringList groups = answer.groups;
    QMetaObject::invokeMethod(worker, [worker, groups] { worker->setPingGroups(groups); }, Qt::QueuedConnection);
    // Whatever the code: the worker pings only while joined.
    emit startPing();
    setLeaveRoom(false);
}
