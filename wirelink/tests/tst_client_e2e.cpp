// A lesson end to end against the classroom service: join, a pushed broadcast, a lost connection, re-join, leave.
#include "clientfixture.h"

#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include "msg_type.pb.h"

#include <wirelink/course_info.h>
#include <wirelink/liveconfiginfo.h>

#include <mirrow/mirrow.h>

#include <QSignalSpy>

namespace {

// What the login step does with the room's answers: keep the token, the groups and the
// live configuration, ask for the configuration and the course after the join, and join
// again after a reconnection.
class LoginStep : public QObject, public IMessageProcesser
{
public:
    // The link is kept as a plain pointer and used again in the destructor, so it has to outlive
    // this object.
    explicit LoginStep(WireLink *link)
        : m_link(link)
    {
        link->registerMsgResponseCall({kodec::JOIN_ROOM_RES, kodec::RE_JOIN_RES, kodec::GET_LIVE_CONFIG_RES,
                                       kodec::GET_LIVE_INFO_RES, kodec::LIVE_STATUS_CHANGE_BROADCAST},
                                      this);
        // The re-join request is sent from here, once per reconnection. Passing this as the
        // context ends the connection together with the object.
        connect(link, &WireLink::reConnectedSuccess, this, [this] { m_link->reJoinRoom(); });
    }
    // The link was given this object's address, so the entry has to go before the object does.
    ~LoginStep() override { m_link->unregisterMsgResponseCall(this); }

    // The type decides which class the record is cast to. The casts are unchecked, so each case
    // must name the class that is delivered for its type.
    void procMessage(kodec::MsgType type, Context *record) override
    {
        Mirrow *user = Mirrow::getInstance();
        // Noted as "type:code" before anything else, so refused answers are listed too. For the
        // status broadcast the code is the live status: status 1 gives "112:1".
        seen << QStringLiteral("%1:%2").arg(int(type)).arg(record->code);
        switch (type) {
        case kodec::JOIN_ROOM_RES:
            if (record->code == 0) {
                const auto *answer = static_cast<JoinRoomInfo *>(record);
                user->m_pJoinRoomInfo->token = answer->token;
                user->m_pJoinRoomInfo->course_name = answer->course_name;
                user->m_pJoinRoomInfo->groups = answer->groups;
                // Configuration first, then course; the test relies on this order both in the
                // answers seen and in the requests the service logged.
                m_link->getLiveConfigInfo();
                m_link->getCourseInfo();
            }
            break;
        case kodec::RE_JOIN_RES:
            // A refused re-join leaves the old token in place.
            if (record->code == 0)
                user->m_pJoinRoomInfo->token = static_cast<JoinRoomInfo *>(record)->token;
            break;
        case kodec::GET_LIVE_CONFIG_RES:
            // Copies the whole record over the previous configuration, so nothing of the old one
            // remains.
            user->m_liveConfigInfo = *static_cast<LiveConfigInfo *>(record);
            break;
        case kodec::GET_LIVE_INFO_RES:
            courseName = static_cast<course_info *>(record)->name;
            break;
        default:
            break;
        }
    }

    QStringList seen;
    QString courseName;

private:
    WireLink *m_link;
};

} // namespace

using ClientEndToEnd = ClientTest;

TEST_F(ClientEndToEnd, JoinBroadcastLossReconnectionReJoinAndLeave)
{
    LoginStep login(link);
    QSignalSpy lost(link, &WireLink::connectionLostInRoom);
    QSignalSpy reconnected(link, &WireLink::reConnectedSuccess);
    const auto seen = [&](const QString &entry) { return testsupport::waitUntil([&] { return login.seen.contains(entry); }); };

    // The same object that LoginStep writes to, so the token of each successful answer shows up in
    // room.
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    roomclient::fillTeacherRecord(room);
    link->joinRoom(room);
    // The course answer is the last of the chain that the join sets off, so this one wait covers
    // join (11), configuration (631) and course (51).
    ASSERT_TRUE(seen(QStringLiteral("51:0")));
    EXPECT_EQ(login.seen.mid(0, 3), (QStringList{QStringLiteral("11:0"), QStringLiteral("631:0"), QStringLiteral("51:0")}));
    // A copy, because the re-join answer overwrites room->token and the two are compared later.
    const QString token = room->token;
    EXPECT_FALSE(token.isEmpty());
    EXPECT_EQ(Mirrow::getInstance()->m_liveConfigInfo.stream_items.size(), 2);
    EXPECT_EQ(login.courseName, QStringLiteral("Physics, grade 8: Forces and motion"));

    // The service announces the class began.
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, {{QStringLiteral("live_status_change"), QJsonObject{{QStringLiteral("status"), 1}}}});
    ASSERT_TRUE(seen(QStringLiteral("112:1")));

    // The connection breaks: the client says so, connects again at once and joins again.
    const int lossAt = service.nextSeq();
    service.call(QStringLiteral("drop"), {{QStringLiteral("mode"), QStringLiteral("reset")}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return lost.count() == 1; }));
    ASSERT_TRUE(seen(QStringLiteral("21:0")));
    EXPECT_EQ(reconnected.count(), 1);
    // Counts from lossAt, the event number taken before the drop, so that only requests made after
    // the loss are looked at.
    const QJsonArray rejoins = requests(kodec::RE_JOIN_REQ, lossAt);
    ASSERT_EQ(rejoins.size(), 1);
    EXPECT_EQ(text(rejoins.first().toObject(), "token"), token);
    EXPECT_EQ(room->token, token) << "the service knew the session by its token";
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("connect")}}).size(), 2);

    // In the room again: requests go out and broadcasts come in.
    login.courseName.clear();
    link->getCourseInfo();
    // Status 4 instead of 1, since "112:1" is already in the list and would satisfy the wait at
    // once.
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, {{QStringLiteral("live_status_change"), QJsonObject{{QStringLiteral("status"), 4}}}});
    ASSERT_TRUE(seen(QStringLiteral("112:4")));
    // "51:0" has been in the list since the first join, so a fresh course answer can only be told
    // by the cleared name being filled again.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !login.courseName.isEmpty(); }));

    // Leaving ends the stay; its closing is no loss.
    const int leaveAt = service.nextSeq();
    link->leaveRoom();
    ASSERT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("disconnect")}}, 1, leaveAt).size(), 1);
    // The leave command comes before the disconnect already waited for, so it can be looked up
    // without another wait.
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 5}}, leaveAt).size(), 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !link->isConnectWithLiveServer(); }));
    // Allows a limited time for an unwanted new connection and expects none; counting from leaveAt
    // leaves out the two earlier ones.
    EXPECT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("connect")}}, 1, leaveAt, 1000).size(), 0);
    // Both counts still stand at the one loss and the one reconnection caused by the drop.
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(reconnected.count(), 1);

    // What the service saw of the client, in order.
    QStringList story;
    // Goes through the whole log from the first connection. Events of other kinds, and commands
    // other than the leave command, are left out of the story.
    for (const QJsonValue &v : service.events({})) {
        const QJsonObject e = v.toObject();
        const QString name = text(e, "event");
        if (name == QStringLiteral("connect") || name == QStringLiteral("disconnect"))
            story << name;
        else if (name == QStringLiteral("request"))
            story << text(e, "msg_type_name");
        else if (name == QStringLiteral("cmd") && e.value(QStringLiteral("tp")).toInt() == 5)
            story << QStringLiteral("LEAVEROOM");
    }
    // Two connections, each from connect to disconnect. The configuration is requested in the
    // first one only, because LoginStep asks for it after a join and not after a re-join.
    EXPECT_EQ(story, (QStringList{QStringLiteral("connect"), QStringLiteral("JOIN_ROOM_REQ"),
                                  QStringLiteral("GET_LIVE_CONFIG_REQ"), QStringLiteral("GET_LIVE_INFO_REQ"),
                                  QStringLiteral("disconnect"), QStringLiteral("connect"), QStringLiteral("RE_JOIN_REQ"),
                                  QStringLiteral("GET_LIVE_INFO_REQ"), QStringLiteral("LEAVEROOM"),
                                  QStringLiteral("disconnect")}));
}
