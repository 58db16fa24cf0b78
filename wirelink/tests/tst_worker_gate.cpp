// The socket worker's gate: nothing before a join, the join opens the connection, the rest waits for the joined flag.
#include <testsupport/reportlog.h>
#include "workerfixture.h"

#include "msg_type.pb.h"

#include <QSignalSpy>

namespace {

// Drives the socket worker through its test owner and checks from both ends what it let through:
// the events the classroom service recorded and the reports the worker logged. The tests hand over
// joins, chats and frames in a chosen order, wait for the answer or event they lead to, then
// compare whole lists, so that a surplus message fails as surely as a missing one. Connected and
// joined are checked apart, because a refused join leaves the connection open.
QStringList msgNos(const QJsonArray &requests)
{
    QStringList out;
    for (const QJsonValue &r : requests)
        out << text(r.toObject(), "msg_no");
    return out;
}

// Gives one entry per record: a record without the key adds an empty string, so comparing with an
// expected list also checks the number of records. Going through QVariant turns numbers into text,
// where toString() on the JSON value itself would give an empty string.
QStringList contentValues(const QList<QJsonObject> &records, const char *key)
{
    QStringList out;
    for (const QJsonObject &r : records)
        out << content(r).value(QLatin1String(key)).toVariant().toString();
    return out;
}

} // namespace

using WorkerGate = WorkerTest;

TEST_F(WorkerGate, RequestBeforeJoinIsDroppedAndOnlyTheJoinOpensTheConnection)
{
    QSignalSpy reconnected(owner.get(), &TestOwner::reConnectedSuccess);
    owner->chat(QStringLiteral("chat-early"));
    // Returns after the answer has arrived, so the checks below can read the recorded events
    // without waiting.
    joinRoom(QStringLiteral("join-1"));

    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("connect")}}).size(), 1);
    EXPECT_EQ(msgNos(requests(kodec::JOIN_ROOM_REQ)), QStringList{QStringLiteral("join-1")});
    EXPECT_TRUE(requests(kodec::CHAT_REQ).isEmpty());
    EXPECT_TRUE(owner->worker()->isConnected());
    // The first connection is not a reconnection: it would have been announced before the answer.
    EXPECT_EQ(reconnected.count(), 0);

    const QJsonObject join = requests(kodec::JOIN_ROOM_REQ).first().toObject();
    EXPECT_EQ(join.value(QStringLiteral("version")).toInt(), 1);
    EXPECT_FALSE(join.value(QStringLiteral("compressed")).toBool());
    EXPECT_EQ(join.value(QStringLiteral("body")).toObject().value(QStringLiteral("join_room")).toObject()
                  .value(QStringLiteral("user_id")).toString(),
              QStringLiteral("1001"));

    // The answer as the worker handed it on is byte for byte the frame the service sent.
    const QJsonArray sent = service.events({{QStringLiteral("event"), QStringLiteral("sent")},
                                            {QStringLiteral("msg_type"), kodec::JOIN_ROOM_RES}});
    ASSERT_EQ(sent.size(), 1);
    ASSERT_EQ(owner->received.size(), 1);
    EXPECT_EQ(owner->received.first().frame.toHex(), text(sent.first().toObject(), "hex").toLatin1());
    EXPECT_EQ(owner->worker()->lastFrame(), owner->received.first().frame);

    const QList<QJsonObject> attempts = reports(QStringLiteral("SocketWorker::startSocket"));
    ASSERT_EQ(attempts.size(), 1);
    EXPECT_EQ(text(content(attempts.first()), "msn_server"), loopback());
    EXPECT_EQ(content(attempts.first()).value(QStringLiteral("port")).toInt(), service.messagePort());
    // The early chat must leave no trace here either: it is dropped before the point where a sent
    // message is reported.
    EXPECT_EQ(contentValues(reports(QStringLiteral("SocketWorker::_sendMessage")), "msgType"),
              QStringList{QStringLiteral("JOIN_ROOM_REQ")});
    EXPECT_EQ(contentValues(reports(QStringLiteral("SocketWorker::procData")), "receiveType"),
              QStringList{QStringLiteral("JOIN_ROOM_RES")});
    const QStringList states = contentValues(reports(QStringLiteral("SocketWorker::on_stateChanged")), "state");
    // Only the last state and the passing through ConnectingState are fixed; other states before
    // them, such as a host lookup, are allowed.
    EXPECT_TRUE(states.endsWith(QStringLiteral("ConnectedState"))) << states.join(' ').toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("ConnectingState"))) << states.join(' ').toStdString();
    EXPECT_EQ(reports(QStringLiteral("SocketWorker::on_connected")).size(), 1);
}

TEST_F(WorkerGate, OtherRequestsWaitForAJoinAnswerWithCodeZero)
{
    service.call(QStringLiteral("set"), {{QStringLiteral("join_code"), 7}});
    // joinRoom() can't be used here: it asserts isJoined(), which stays false after an answer with
    // code 7.
    owner->join(QStringLiteral("join-refused"));
    ASSERT_TRUE(waitForPackage(kodec::JOIN_ROOM_RES));
    EXPECT_EQ(owner->received.last().code, 7u);
    EXPECT_TRUE(owner->worker()->isConnected());
    EXPECT_FALSE(owner->worker()->isJoined());

    owner->chat(QStringLiteral("chat-refused")); // connected, not joined: dropped
    service.call(QStringLiteral("set"), {{QStringLiteral("join_code"), 0}});
    owner->rejoin(QStringLiteral("rejoin-1")); // a re-join may always go out
    ASSERT_TRUE(waitForPackage(kodec::RE_JOIN_RES));
    EXPECT_TRUE(owner->worker()->isJoined());
    owner->chat(QStringLiteral("chat-joined"));

    const int since = 0;
    // Counts from the service's first event, so a refused chat that had slipped out would be found
    // as well.
    const QJsonArray chats =
        service.waitEvents({{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), kodec::CHAT_REQ}},
                           1, since);
    ASSERT_EQ(chats.size(), 1);
    // Queued in order: had the refused chat gone out, it would have arrived first.
    EXPECT_EQ(msgNos(requests(kodec::CHAT_REQ)), QStringList{QStringLiteral("chat-joined")});
    EXPECT_EQ(msgNos(requests(kodec::RE_JOIN_REQ)), QStringList{QStringLiteral("rejoin-1")});
}

TEST_F(WorkerGate, AfterAFailedFirstConnectionOnlyTheNewestJoinGoesOut)
{
    owner->worker()->setIps({refusing(), loopback()});
    // Both joins are handed over without waiting between them. The first one's attempt fails, and
    // it must not be kept and written once the second has connected.
    owner->join(QStringLiteral("join-stale"));  // refused at the first address
    owner->join(QStringLiteral("join-fresh"));  // the next address, carrying only itself
    ASSERT_TRUE(waitForPackage(kodec::JOIN_ROOM_RES));

    EXPECT_EQ(msgNos(requests(kodec::JOIN_ROOM_REQ)), QStringList{QStringLiteral("join-fresh")});
    EXPECT_EQ(owner->received.size(), 1);
    EXPECT_EQ(owner->worker()->getIp(), loopback());
    // The outer parentheses are needed: without them the preprocessor would split the braced list
    // at its comma into two macro arguments.
    EXPECT_EQ(contentValues(reports(QStringLiteral("SocketWorker::startSocket")), "msn_server"),
              (QStringList{refusing(), loopback()}));
    const QList<QJsonObject> errors = reports(QStringLiteral("SocketWorker::on_error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(content(errors.first()).value(QStringLiteral("error_code")).toInt(),
              int(QAbstractSocket::ConnectionRefusedError));
    EXPECT_FALSE(text(content(errors.first()), "socket_error").isEmpty());
}

TEST_F(WorkerGate, AJoinQueuedBehindASuccessfulAttemptIsWrittenAfterIt)
{
    owner->join(QStringLiteral("join-opens")); // the attempt blocks the worker's thread...
    owner->join(QStringLiteral("join-waits")); // ...this one is judged once it is connected
    const QJsonArray joins = service.waitEvents(
        {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), kodec::JOIN_ROOM_REQ}}, 2, 0);
    EXPECT_EQ(msgNos(joins), (QStringList{QStringLiteral("join-opens"), QStringLiteral("join-waits")}));
    // A single connection shows that the second join used the one the first had opened.
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("connect")}}).size(), 1);
}

TEST_F(WorkerGate, AnIndexBeyondTheListStartsAgainAtTheFirstAddress)
{
    owner->worker()->setIps({loopback(), refusing(), refusing()});
    // Valid indexes are 0 to 2. Wrapping by remainder would give 5 % 3 = 2, a refusing address, so
    // the join only succeeds if the worker goes back to 0.
    owner->worker()->setCurrentIpIndex(5);
    joinRoom();
    EXPECT_EQ(owner->worker()->getIp(), loopback());
    EXPECT_EQ(owner->worker()->currentIpIndex(), 0);
}

TEST_F(WorkerGate, WithoutAddressesAJoinWaitsAndIsReplacedByTheNextOne)
{
    owner->worker()->setIps({});
    owner->join(QStringLiteral("join-nowhere"));
    // The first join has to meet the empty list. If the list were filled earlier, that join could
    // connect and go out itself.
    owner->sync();
    owner->worker()->setIps({loopback()}); // as the owner does once it has resolved the server
    owner->join(QStringLiteral("join-somewhere"));
    ASSERT_TRUE(waitForPackage(kodec::JOIN_ROOM_RES));
    EXPECT_EQ(msgNos(requests(kodec::JOIN_ROOM_REQ)), QStringList{QStringLiteral("join-somewhere")});
    // The join without addresses reports no attempt, so the one report belongs to the second join.
    EXPECT_EQ(reports(QStringLiteral("SocketWorker::startSocket")).size(), 1);
}

TEST_F(WorkerGate, CommandsLaserAndProxiedFramesNeedTheJoinedRoom)
{
    owner->leaveRoom(); // before any join: not written
    owner->laserPen(1, 2);
    // fromHex() skips the blank, which only sets the two header bytes apart from the package.
    owner->proxyFrame(QByteArray::fromHex("0000 0a08085a120461626364"));
    joinRoom(); // the join answer clears the leaving flag again
    const int since = service.nextSeq();

    owner->laserPen(5, -6);
    // A proxied frame: the header bytes 00 00 and a 10-byte package, sent behind the length 12.
    owner->proxyFrame(QByteArray::fromHex("0000 0a08085a120461626364"));

    // Searches from the first event on, not from `since`: a laser frame written before the join
    // would come first and fail the payload and sequence checks below.
    const QJsonArray frees = service.waitEvents({{QStringLiteral("event"), QStringLiteral("free")}}, 1, 0);
    ASSERT_EQ(frees.size(), 1);
    // The two coordinates as 32-bit little-endian integers: 5 is 05000000, and -6 is 0xfffffffa in
    // two's complement, so its bytes run fa ff ff ff.
    EXPECT_EQ(text(frees.first().toObject(), "d"), QStringLiteral("05000000faffffff"));
    EXPECT_GE(number(frees.first().toObject(), "seq"), since);
    // Two hex digits make a byte: the first 8 digits are the four length bytes, the next 4 the two
    // header bytes.
    EXPECT_EQ(text(frees.first().toObject(), "hex").mid(8, 4), QStringLiteral("3000")); // never compressed

    const QJsonArray proxied = service.waitEvents(
        {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_no"), QStringLiteral("abcd")}}, 1, 0);
    ASSERT_EQ(proxied.size(), 1);
    // The length counts the header but not itself: 2 header bytes + 10 package bytes = 12 = 0x0c,
    // written as four bytes with the highest first.
    EXPECT_EQ(text(proxied.first().toObject(), "hex"), QStringLiteral("0000000c00000a08085a120461626364"));
    // No wait is needed: the leave command was handed over before the frames that have already
    // arrived.
    EXPECT_TRUE(service.events({{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 5}}).isEmpty());

    const QList<QJsonObject> dropped = reports(QStringLiteral("SocketWorker::onSocketProxyRequest"));
    ASSERT_EQ(dropped.size(), 1); // the one sent before any connection
    EXPECT_EQ(text(content(dropped.first()), "error"), QStringLiteral("no connection, dropped"));
}

TEST_F(WorkerGate, LargeRequestsTravelCompressedAndTheServiceReadsThem)
{
    joinRoom();
    const QString longText(500, QLatin1Char('w'));
    // The long chat goes first, so it is chats.at(0) below. Its content must come back whole,
    // which shows that compression lost nothing; the two-letter chat must stay uncompressed.
    owner->chat(QStringLiteral("chat-long"), longText);
    owner->chat(QStringLiteral("chat-short"), QStringLiteral("hi"));
    const QJsonArray chats = service.waitEvents(
        {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), kodec::CHAT_REQ}}, 2, 0);
    ASSERT_EQ(chats.size(), 2);
    const QJsonObject longChat = chats.at(0).toObject();
    EXPECT_TRUE(longChat.value(QStringLiteral("compressed")).toBool());
    EXPECT_LT(number(longChat, "length"), 200); // 500 equal letters shrink
    EXPECT_EQ(longChat.value(QStringLiteral("body")).toObject().value(QStringLiteral("chat")).toObject()
                  .value(QStringLiteral("content")).toString(),
              longText);
    EXPECT_FALSE(chats.at(1).toObject().value(QStringLiteral("compressed")).toBool());
}

TEST_F(WorkerGate, ShuttingTheWorkerDownIsNoLoss)
{
    joinRoom();
    // Taken before the owner goes, so that the disconnection it causes can't fall before the mark.
    const int since = service.nextSeq();
    owner.reset(); // the thread ends, the worker and its connected socket are deleted
    EXPECT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("disconnect")}}, 1, since).size(), 1);
    // Any new attempt would have been made, and reported, while the worker was deleted.
    EXPECT_EQ(reports(QStringLiteral("SocketWorker::startSocket")).size(), 1);
    EXPECT_EQ(reports(QStringLiteral("SocketWorker::on_disconnected")).size(), 0);
}
