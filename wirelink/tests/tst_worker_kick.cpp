// The socket worker when the server kicks the client, when the client leaves, and before the first join answer.
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include "workerfixture.h"

#include "msg_type.pb.h"

#include <QSignalSpy>

namespace {

// Checks the ways a room visit ends for good: a kick, leaving, and a drop before the join was
// answered. To prove that no reconnection follows, a test notes the service's next sequence
// number, ends the connection, waits for the disconnect event and then watches a quiet period for
// a connect event that must not come. Noting the number first keeps the opening connection out of
// the search and the disconnection in it. The two filters here serve these waits.
const QJsonObject kConnects{{QStringLiteral("event"), QStringLiteral("connect")}};
const QJsonObject kDisconnects{{QStringLiteral("event"), QStringLiteral("disconnect")}};

// Longer than one reconnection period: had a reconnection been started, it would show.
constexpr int kQuietMs = SocketWorker::kReconnectIntervalMs + 700;

} // namespace

using WorkerKick = WorkerTest;

TEST_F(WorkerKick, AKickEndsRequestsAndReconnection)
{
    QSignalSpy kicked(owner.get(), &TestOwner::kickByServer);
    QSignalSpy lost(owner.get(), &TestOwner::connectionLostInRoom);
    joinRoom();
    service.call(QStringLiteral("kick"), {{QStringLiteral("user_id"), QStringLiteral("1001")},
                                          {QStringLiteral("reason"), QStringLiteral("signed in elsewhere")}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !kicked.isEmpty(); }, 5000));
    EXPECT_EQ(kicked.first().at(0).toString(), QStringLiteral("1001"));
    EXPECT_EQ(kicked.first().at(1).toString(), QStringLiteral("signed in elsewhere"));
    EXPECT_TRUE(owner->worker()->isKicked());

    owner->rejoin(QStringLiteral("rejoin-after-kick"));
    owner->chat(QStringLiteral("chat-after-kick"));
    // Handed over last, the laser frame also serves as a marker: once it has arrived, the re-join
    // and the chat before it would have arrived too, so the empty lists below are not merely read
    // too early.
    owner->laserPen(1, 1); // still joined: frames other than requests still go out
    ASSERT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("free")}}, 1, 0).size(), 1);
    EXPECT_TRUE(requests(kodec::RE_JOIN_REQ).isEmpty());
    EXPECT_TRUE(requests(kodec::CHAT_REQ).isEmpty());

    const int since = service.nextSeq();
    service.call(QStringLiteral("drop"));
    ASSERT_EQ(service.waitEvents(kDisconnects, 1, since).size(), 1);
    // Expected to run its full time and find nothing; kQuietMs outlasts the reconnect interval by
    // 700 ms.
    EXPECT_EQ(service.waitEvents(kConnects, 1, since, kQuietMs).size(), 0);
    EXPECT_EQ(lost.count(), 0);
    EXPECT_EQ(reports(QStringLiteral("SocketWorker::startSocket")).size(), 1);
    // The loss is still noticed and reported once; it is the retry and the owner's signal that a
    // kick suppresses.
    EXPECT_EQ(reports(QStringLiteral("SocketWorker::on_disconnected")).size(), 1);
}

TEST_F(WorkerKick, AKickWithAnUnreadablePayloadStillKicks)
{
    QSignalSpy kicked(owner.get(), &TestOwner::kickByServer);
    joinRoom();
    service.call(QStringLiteral("kick"), {{QStringLiteral("d"), QStringLiteral("0affff")}});
    // Waits for the flag and not for the signal, which is not emitted when the payload can't be
    // read.
    ASSERT_TRUE(testsupport::waitUntil([&] { return owner->worker()->isKicked(); }));
    owner->chat(QStringLiteral("chat-after-kick"));
    owner->laserPen(2, 2);
    ASSERT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("free")}}, 1, 0).size(), 1);
    EXPECT_TRUE(requests(kodec::CHAT_REQ).isEmpty());
    EXPECT_EQ(kicked.count(), 0);
    // The join answer is reported under the same function, so the records are searched for the
    // kick; one without a cmd_type gives an empty text and doesn't match.
    const QList<QJsonObject> cmds = reports(QStringLiteral("SocketWorker::procData"));
    bool reported = false;
    for (const QJsonObject &r : cmds)
        reported = reported || text(content(r), "cmd_type") == QStringLiteral("Cmd_Type_KICK");
    EXPECT_TRUE(reported);
}

TEST_F(WorkerKick, LeavingTheRoomClosesWithoutLossOrRetry)
{
    QSignalSpy lost(owner.get(), &TestOwner::connectionLostInRoom);
    joinRoom();
    // Must be taken before leaving, as the command and the disconnection may be recorded at once.
    const int since = service.nextSeq();
    owner->leaveRoom();
    const QJsonArray leave =
        service.waitEvents({{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 5}}, 1, since);
    ASSERT_EQ(leave.size(), 1);
    EXPECT_EQ(text(leave.first().toObject(), "d"), QString()); // tp and ct only
    ASSERT_EQ(service.waitEvents(kDisconnects, 1, since).size(), 1);
    EXPECT_EQ(service.waitEvents(kConnects, 1, since, kQuietMs).size(), 0);
    EXPECT_EQ(lost.count(), 0);
    EXPECT_FALSE(owner->worker()->isConnected());

    const QList<QJsonObject> sent = reports(QStringLiteral("SocketWorker::sendCmd"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(text(content(sent.first()), "cmd"), QStringLiteral("Cmd_Type_LEAVEROOM"));
}

TEST_F(WorkerKick, ADropBeforeTheFirstJoinAnswerIsNeitherReportedNorRetried)
{
    QSignalSpy lost(owner.get(), &TestOwner::connectionLostInRoom);
    // Stalled before the join, so that the connection is accepted but the join stays unanswered
    // and the worker never counts as joined.
    service.call(QStringLiteral("stall"), {{QStringLiteral("on"), true}});
    owner->join(QStringLiteral("join-unanswered"));
    ASSERT_EQ(service.waitEvents(kConnects, 1, 0).size(), 1);
    // The service may record the connection before the worker has noticed it; dropping earlier
    // could test a failed attempt instead of a lost connection.
    ASSERT_TRUE(testsupport::waitUntil([&] { return owner->worker()->isConnected(); }));
    const int since = service.nextSeq();
    service.call(QStringLiteral("drop"));
    ASSERT_EQ(service.waitEvents(kDisconnects, 1, since).size(), 1);
    EXPECT_EQ(service.waitEvents(kConnects, 1, since, kQuietMs).size(), 0);
    EXPECT_EQ(lost.count(), 0);
    EXPECT_TRUE(owner->received.isEmpty());
}
