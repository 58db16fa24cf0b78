// The socket worker after a lost connection: at once, then every 5000 ms, address by address; then the re-join.
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include "workerfixture.h"

#include "msg_type.pb.h"

#include <QSignalSpy>

namespace {

constexpr double kReconnectEarly = 300;
constexpr double kReconnectLate = 800;

} // namespace

using WorkerReconnect = WorkerTest;

TEST_F(WorkerReconnect, AtOnceThenEveryFiveSecondsToTheNextAddressAfterAnError)
{
    QSignalSpy lost(owner.get(), &TestOwner::connectionLostInRoom);
    QSignalSpy reconnected(owner.get(), &TestOwner::reConnectedSuccess);
    owner->worker()->setIps({loopback(), refusing()});
    joinRoom();

    // The service closes the connection and takes no new one for a while.
    service.call(QStringLiteral("listen"), {{QStringLiteral("on"), false}});
    service.call(QStringLiteral("drop"));
    // Closed by the server: the same address again, at once (refused: the next address)...
    // then 5000 ms later the second address (refused: back to the first).
    ASSERT_TRUE(waitForReports(QStringLiteral("SocketWorker::startSocket"), 3, 9000));
    service.call(QStringLiteral("listen"), {{QStringLiteral("on"), true}});
    // ...and 5000 ms after that the first one, which takes it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !reconnected.isEmpty(); }, 9000));
    EXPECT_EQ(lost.count(), 1);
    EXPECT_TRUE(owner->worker()->isConnected());
    EXPECT_FALSE(owner->worker()->isJoined());

    const QList<QJsonObject> attempts = reports(QStringLiteral("SocketWorker::startSocket"));
    ASSERT_EQ(attempts.size(), 4);
    QStringList addresses;
    for (const QJsonObject &a : attempts)
        addresses << text(content(a), "msn_server");
    EXPECT_EQ(addresses, (QStringList{loopback(), loopback(), refusing(), loopback()}));

    const QList<QJsonObject> disconnected = reports(QStringLiteral("SocketWorker::on_disconnected"));
    ASSERT_EQ(disconnected.size(), 1);
    const double t0 = logTime(disconnected.first());
    EXPECT_LE(logTime(attempts.at(1)) - t0, 500);
    EXPECT_GE(logTime(attempts.at(2)) - t0, 5000 - kReconnectEarly);
    EXPECT_LE(logTime(attempts.at(2)) - t0, 5000 + kReconnectLate);
    EXPECT_GE(logTime(attempts.at(3)) - logTime(attempts.at(2)), 5000 - kReconnectEarly);
    EXPECT_LE(logTime(attempts.at(3)) - logTime(attempts.at(2)), 5000 + kReconnectLate);

    QList<int> codes;
    for (const QJsonObject &e : reports(QStringLiteral("SocketWorker::on_error")))
        codes << content(e).value(QStringLiteral("error_code")).toInt();
    EXPECT_EQ(codes, (QList<int>{int(QAbstractSocket::RemoteHostClosedError), int(QAbstractSocket::ConnectionRefusedError),
                                 int(QAbstractSocket::ConnectionRefusedError)}));
}

TEST_F(WorkerReconnect, AfterTheReconnectionNothingButAReJoinGoesOutUntilItIsAnswered)
{
    QSignalSpy lost(owner.get(), &TestOwner::connectionLostInRoom);
    QSignalSpy reconnected(owner.get(), &TestOwner::reConnectedSuccess);
    joinRoom();
    const int since = service.nextSeq();
    service.call(QStringLiteral("drop"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !reconnected.isEmpty(); }, 5000));
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("connect")}}, 1, since).size(), 1);

    // Connected, not joined: the chat is dropped and the ping timer, restarted by the
    // connection, fires without sending.
    owner->chat(QStringLiteral("chat-lost"));
    ASSERT_TRUE(waitForReports(QStringLiteral("SocketWorker::on_connected"), 2));
    const int connectedAt = service.nextSeq();
    ASSERT_FALSE(testsupport::waitUntil([&] { return !reports(QStringLiteral("SocketWorker::sendPing")).isEmpty(); }, 3600));

    owner->rejoin(QStringLiteral("rejoin-1"));
    ASSERT_TRUE(waitForPackage(kodec::RE_JOIN_RES));
    owner->chat(QStringLiteral("chat-back"));
    const QJsonArray chats = service.waitEvents(
        {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), kodec::CHAT_REQ}}, 1, since);
    ASSERT_EQ(chats.size(), 1);
    EXPECT_EQ(text(chats.first().toObject(), "msg_no"), QStringLiteral("chat-back"));

    // Pings resume on the running timer once joined again.
    const QJsonArray pings =
        service.waitEvents({{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 2}}, 1, connectedAt, 4000);
    EXPECT_EQ(pings.size(), 1);
    // The server closed: the same (only) address, and no error moved the index.
    EXPECT_EQ(owner->worker()->currentIpIndex(), 0);
}
