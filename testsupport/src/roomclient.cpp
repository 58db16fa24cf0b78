/*
 * Connects the process's one WireLink client to a local classroom service and drives both ends for
 * a test. startJoined starts the service, points the link at it and joins, leaving the answer in
 * the shared join record. After that, control and push make the service act, requestBodies reads
 * what the client sent, and drain waits until the client has caught up. takeOff ends the session
 * and resets the shared state for the next test.
 */
#include <testsupport/roomclient.h>

#include <testsupport/classroomservice.h>
#include <testsupport/waituntil.h>

#include <mirrow/mirrow.h>
#include <wirelink/imessageprocesser.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/wirelink.h>

#include <gtest/gtest.h>

#include <msg_type.pb.h>

namespace roomclient {

namespace {

// The join-room answer as the login keeps it.
class JoinAnswer : public IMessageProcesser
{
public:
    void procMessage(kodec::MsgType, Context *record) override
    {
        // A record of another type is ignored, so the join then counts as unanswered. The fields
        // are copied, so nothing of the record is needed after the call.
        if (auto *answer = dynamic_cast<JoinRoomInfo *>(record)) {
            token = answer->token;
            groups = answer->groups;
            answered = true;
        }
    }
    bool answered = false;
    QString token;
    QStringList groups;
};

// Notes that the client has taken a package of the type it was registered for.
class Marker : public IMessageProcesser
{
public:
    void procMessage(kodec::MsgType, Context *) override { ++seen; }
    int seen = 0;
};

} // namespace

WireLink *pointAt(const ClassroomService &service)
{
    WireLink *link = WireLink::getInstance();
    link->setIps({QStringLiteral("127.0.0.1")});
    link->setPort(service.messagePort());
    // The list holds a single address, so an index left from an earlier list must go back to 0.
    link->setCurrentIpIndex(0);
    return link;
}

void fillTeacherRecord(JoinRoomInfo *info)
{
    info->nickname = QStringLiteral("Lin Wei");
    info->user_id = QStringLiteral("1001");
    info->avatar_url = QStringLiteral("https://cdn.classroom.local/avatar/1001.png");
    info->user_type = 3;
    info->room_index = 2;
    info->timestamp = 1765000000123;
    info->app_id = QStringLiteral("app-tavora");
    info->sign = QStringLiteral("sig-5f2a");
    info->live_id = QStringLiteral("live-20481");
}

// Starts from the teacher's record and replaces what differs by member: "2001" gets user_type 1
// and the picture 2001.png, while the room, the live id and the sign stay the same. An unknown id
// adds a test failure and leaves the teacher's data.
void fillMemberRecord(JoinRoomInfo *info, const QString &userId)
{
    struct Member
    {
        const char *userId;
        const char *nickname;
        int userType;
    };
    static const Member members[] = {{"1001", "Lin Wei", 3},   {"1002", "Zhao Min", 2}, {"2001", "Chen Yu", 1},
                                     {"2002", "Wang Fang", 1}, {"2003", "Li Hao", 1},   {"2004", "Zhou Jie", 1}};
    fillTeacherRecord(info);
    for (const Member &m : members) {
        if (userId == QLatin1String(m.userId)) {
            info->user_id = userId;
            info->nickname = QString::fromLatin1(m.nickname);
            info->user_type = m.userType;
            info->avatar_url = QStringLiteral("https://cdn.classroom.local/avatar/%1.png").arg(userId);
            return;
        }
    }
    ADD_FAILURE() << "the service's room has no member " << userId.toStdString();
}

// Fills the shared join record, sends it and waits for the answer. The processer is registered
// before the request so the answer cannot be missed, and unregistered before returning because it
// lives on this stack. After a timeout the token and groups in the record are empty.
bool joinAs(WireLink *link, const QString &userId, int timeoutMs)
{
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    fillMemberRecord(room, userId);
    JoinAnswer answer;
    link->registerMsgResponseCall({kodec::JOIN_ROOM_RES}, &answer);
    link->joinRoom(room);
    const bool answered = testsupport::waitUntil([&] { return answer.answered; }, timeoutMs);
    link->unregisterMsgResponseCall(&answer);
    room->token = answer.token;
    room->groups = answer.groups;
    return answered;
}

// Returns null and fills error when the start or the join fails; error must not be null. After a
// failed join the service is still running and is the caller's to stop.
WireLink *startJoined(ClassroomService &service, const QStringList &arguments, const QString &userId, QString *error)
{
    if (!service.start(error, arguments))
        return nullptr;
    WireLink *link = pointAt(service);
    if (!joinAs(link, userId)) {
        *error = QStringLiteral("no join-room answer");
        return nullptr;
    }
    WireLink::client_serverIp = service.httpsUrl();
    return link;
}

// A refused command is noted as a test failure, but the test goes on and gets the answer.
QJsonObject control(ClassroomService &service, const QString &cmd, const QJsonObject &args)
{
    const QJsonObject answer = service.call(cmd, args);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

void push(ClassroomService &service, int type, const QJsonObject &message)
{
    QJsonObject args{{QStringLiteral("msg_type"), type}};
    // An empty message is left out, so the service gets the type alone.
    if (!message.isEmpty())
        args.insert(QStringLiteral("message"), message);
    control(service, QStringLiteral("push"), args);
}

// Picks the service's request events by message type and returns just their bodies, in the order
// of the events.
QJsonArray requestBodies(ClassroomService &service, int type, int count, int since)
{
    QJsonArray bodies;
    const QJsonArray events = service.waitEvents(
        {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), type}}, count, since);
    for (const QJsonValue &event : events)
        bodies.append(event.toObject().value(QStringLiteral("body")));
    return bodies;
}

// Has the service push one more package and waits until the client has taken it. As packages are
// handled in the order they were sent, those pushed earlier have been taken by then too. Other
// processers registered for HANDS_UP_RES see this package as well.
bool drain(WireLink *link, ClassroomService &service, int timeoutMs)
{
    Marker marker;
    link->registerMsgResponseCall({kodec::HANDS_UP_RES}, &marker);
    // Uses call and not control, so a refusal makes the result false and the caller decides what
    // it means.
    const QJsonObject pushed = service.call(
        QStringLiteral("push"),
        {{QStringLiteral("msg_type"), int(kodec::HANDS_UP_RES)},
         {QStringLiteral("message"), QJsonObject{{QStringLiteral("hands_up_res"), QJsonObject{{QStringLiteral("operation"), 1}}}}}});
    const bool taken = pushed.value(QStringLiteral("ok")).toBool()
                       && testsupport::waitUntil([&] { return marker.seen > 0; }, timeoutMs);
    link->unregisterMsgResponseCall(&marker);
    return taken;
}

void takeOff(WireLink *link, ClassroomService &service)
{
    if (!link) { // the set-up failed before it pointed the link at the service
        service.stop();
        return;
    }
    // The link is told of the leaving before the service stops, so the connection does not break
    // in the middle of a joined session.
    link->setLeaveRoom(true);
    service.stop();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !link->isConnectWithLiveServer(); }, 5000));
    // What the old connection still had queued for this thread arrives now, to nobody.
    testsupport::waitUntil([] { return false; }, 50);
    // The link and the join record outlive the test, so both are reset. This comes after the wait,
    // as a late package could otherwise change them again.
    link->setKickedByServer(false);
    *Mirrow::getInstance()->m_pJoinRoomInfo = JoinRoomInfo();
}

} // namespace roomclient
