// What the socket worker does with the frames the service sends: packages, commands, free frames and broken streams.
#include "framecodec.h"
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include "workerfixture.h"

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <QSignalSpy>

namespace {

// The outer key names the oneof member of the response body, and the inner object holds that
// member's fields.
QJsonObject chatBroadcast(const QString &textValue)
{
    return {{QStringLiteral("chat_broadcast"), QJsonObject{{QStringLiteral("content"), textValue}}}};
}

// Unspaced lower-case hex, the form in which the service takes payloads. The std::string is
// converted with its length, so zero bytes inside a serialised message are kept.
QString hexOf(const std::string &bytes)
{
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex());
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// A compressed package frame whose gzip trailer announces `announced` bytes.
QByteArray gzipFrameAnnouncing(const std::string &body, qint64 delta, quint32 *bodySize)
{
    // The member is compressed correctly and only its size field is then changed, so the deflate
    // data stays intact and the announced size is the one thing wrong. bodySize returns the
    // compressed length, which the test compares with the reported msgLength.
    FrameCodec codec;
    QByteArray member;
    EXPECT_TRUE(codec.compress(body.data(), body.size(), &member));
    const quint32 announced = quint32(qint64(body.size()) + delta);
    // A gzip member ends with the uncompressed size as four little-endian bytes. For a body of 300
    // bytes and a delta of -1 the value is 299 (0x12B), stored as 2B 01 00 00.
    for (int i = 0; i < 4; ++i)
        member[member.size() - 4 + i] = char((announced >> (8 * i)) & 0xFF);
    *bodySize = quint32(member.size());
    return FrameCodec::frame(0x80, member);
}

// Records without the key are skipped, so positions in the result need not match positions in
// records. A key that is present with an empty value is kept as an empty string, and numbers are
// turned into text.
QStringList values(const QList<QJsonObject> &records, const char *key)
{
    QStringList out;
    for (const QJsonObject &r : records) {
        const QJsonValue v = content(r).value(QLatin1String(key));
        if (!v.isUndefined())
            out << v.toVariant().toString();
    }
    return out;
}

} // namespace

using WorkerFrames = WorkerTest;

TEST_F(WorkerFrames, PackagesArriveWithTheFrameThatCarriedThem)
{
    // The answer to the join becomes received[0], so the three pushes below are expected at 1, 2
    // and 3.
    joinRoom();
    const QJsonArray small = service.call(QStringLiteral("push"), {{QStringLiteral("msg_type"), kodec::CHAT_BROADCAST},
                                                                  {QStringLiteral("message"), chatBroadcast("hi")}})
                                 .value(QStringLiteral("frames")).toArray();
    const QJsonArray big = service.call(QStringLiteral("push"),
                                        {{QStringLiteral("msg_type"), kodec::CHAT_BROADCAST},
                                         {QStringLiteral("message"), chatBroadcast(QString(2000, QLatin1Char('x')))},
                                         {QStringLiteral("extended_fields"), QJsonObject{{QStringLiteral("window_id"), QStringLiteral("w1")}}},
                                         {QStringLiteral("compress"), true}})
                               .value(QStringLiteral("frames")).toArray();
    // A type the reports do not name.
    const QJsonArray unnamed = service.call(QStringLiteral("push"), {{QStringLiteral("msg_type"), kodec::JOIN_ROOM_BROADCAST}})
                                   .value(QStringLiteral("frames")).toArray();
    ASSERT_EQ(small.size(), 1);
    ASSERT_EQ(big.size(), 1);
    ASSERT_EQ(unnamed.size(), 1);
    // The last push is the one awaited. Packages arrive in the order of the connection, so the two
    // chats are in the list by then, and the size check that follows protects the at() calls.
    ASSERT_TRUE(waitForPackage(kodec::JOIN_ROOM_BROADCAST));
    ASSERT_EQ(owner->received.size(), 4);

    EXPECT_EQ(hexOf(owner->received.at(1).frame), small.first().toString());
    EXPECT_EQ(hexOf(owner->received.at(2).frame), big.first().toString());
    EXPECT_EQ(hexOf(owner->received.at(3).frame), unnamed.first().toString());
    // The first four bytes of a frame are its length, which puts the kind byte at index 4.
    EXPECT_EQ(owner->received.at(2).frame.at(4), char(0x80)); // kept compressed, length field included
    EXPECT_EQ(owner->worker()->lastFrame(), owner->received.at(3).frame);

    kodec::ResponsePackage parsed;
    // serialized holds the package after inflation, while frame keeps the compressed bytes as
    // received. That is why this parse works directly on the second push.
    ASSERT_TRUE(parsed.ParseFromString(owner->received.at(2).serialized));
    EXPECT_EQ(parsed.logical_frame().chat_broadcast().content(), std::string(2000, 'x'));
    EXPECT_EQ(parsed.head_frame().extended_fields().at("window_id"), "w1");

    // The last entry is empty but present: the report for JOIN_ROOM_BROADCAST carries receiveType
    // without a name, and values() would have dropped the entry had the key been missing.
    EXPECT_EQ(values(reports(QStringLiteral("SocketWorker::procData")), "receiveType"),
              (QStringList{QStringLiteral("JOIN_ROOM_RES"), QStringLiteral("CHAT_BROADCAST"),
                           QStringLiteral("CHAT_BROADCAST"), QString()}));
}

TEST_F(WorkerFrames, CommandsAndFreeFramesFromTheServer)
{
    joinRoom();
    QSignalSpy pongs(owner.get(), &TestOwner::pongCmd);
    kodec::Cmd_Pong pong;
    // The signal carries a uint, so the upper half of the 64-bit size is lost and 2^32 + 5 is
    // expected to arrive as 5.
    pong.set_usersize((qint64(1) << 32) + 5);
    service.call(QStringLiteral("send_cmd"), {{QStringLiteral("tp"), kodec::Cmd_Type_PONG},
                                              {QStringLiteral("d"), hexOf(pong.SerializeAsString())}});
    pong.set_usersize(7);
    service.call(QStringLiteral("send_cmd"), {{QStringLiteral("tp"), kodec::Cmd_Type_PONG},
                                              {QStringLiteral("d"), hexOf(pong.SerializeAsString())},
                                              {QStringLiteral("compress"), true}});
    // Ignored: the client answers no command of the server's but KICK and PONG.
    for (int tp : {0, 1, 2, 5, 6, 99})
        service.call(QStringLiteral("send_cmd"), {{QStringLiteral("tp"), tp}});
    service.call(QStringLiteral("send_free"), {{QStringLiteral("tp"), 1},
                                               {QStringLiteral("d"), QStringLiteral("0300000004000000")},
                                               {QStringLiteral("compress"), true}});

    // The free frame is sent after the ignored commands, so once it has arrived the worker has
    // already passed them. The checks below for no kick and no further reports depend on that
    // order.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pongs.count() >= 2 && !owner->frees.isEmpty(); }));
    EXPECT_EQ(pongs.at(0).at(0).toUInt(), 5u);
    EXPECT_EQ(pongs.at(1).at(0).toUInt(), 7u);
    EXPECT_EQ(owner->frees.first().toHex(), QByteArray("0300000004000000"));
    EXPECT_FALSE(owner->worker()->isKicked());
    // The server's PING is not answered (the worker sends PONG never).
    EXPECT_TRUE(service.events({{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 3}}).isEmpty());
    EXPECT_EQ(values(reports(QStringLiteral("SocketWorker::procData")), "cmd_type"),
              (QStringList{QStringLiteral("Cmd_Type_PONG"), QStringLiteral("Cmd_Type_PONG")}));
}

TEST_F(WorkerFrames, UnknownKindsAndBrokenBodiesAreConsumed)
{
    joinRoom();
    // Tag 0a announces a length-delimited field 1, and the varint ff ff ff ff 0f gives it
    // 4294967295 bytes that do not follow, so a protobuf parse of it fails.
    const QByteArray junk = QByteArray::fromHex("0affffffff0f");
    const QByteArray stream = FrameCodec::frame(0x20, QByteArray("kind two")) + FrameCodec::frame(0x00, junk)
                              + FrameCodec::frame(0x30, junk) + FrameCodec::frame(0x70, QByteArray());
    // The four frames go out back to back in one write. The push after them can be recognised only
    // if each was consumed to its exact end, the one with an empty body included; a single wrong
    // byte count would shift all later frames.
    service.call(QStringLiteral("raw"), {{QStringLiteral("hex"), hexOf(stream)}});
    service.call(QStringLiteral("push"), {{QStringLiteral("msg_type"), kodec::CHAT_BROADCAST}});
    ASSERT_TRUE(waitForPackage(kodec::CHAT_BROADCAST));
    EXPECT_EQ(owner->received.size(), 2);
    EXPECT_TRUE(owner->frees.isEmpty());
    EXPECT_TRUE(owner->worker()->isConnected());
}

TEST_F(WorkerFrames, FailedInflationIsReportedAndTheStreamGoesOn)
{
    joinRoom();
    kodec::ResponsePackage package;
    package.mutable_head_frame()->set_msg_type(kodec::CHAT_BROADCAST);
    package.mutable_logical_frame()->mutable_chat_broadcast()->set_content(std::string(300, 'c'));
    const std::string body = package.SerializeAsString();

    quint32 longSize = 0, shortSize = 0, hugeSize = 0;
    // The three sizes are one too many, one too few and exactly kMaxInflatedSize + 1. In the last
    // call body.size() is subtracted because the helper adds it back, so the limit is exceeded by
    // one whatever the body's length.
    const QByteArray stream = gzipFrameAnnouncing(body, +1, &longSize) + gzipFrameAnnouncing(body, -1, &shortSize)
                              + gzipFrameAnnouncing(body, FrameCodec::kMaxInflatedSize + 1 - qint64(body.size()), &hugeSize);
    service.call(QStringLiteral("raw"), {{QStringLiteral("hex"), hexOf(stream)}});
    // The broken frames contain CHAT_BROADCAST packages, so the push uses another type. Waiting
    // for CHAT_BROADCAST could be satisfied by one of them if it slipped through.
    service.call(QStringLiteral("push"), {{QStringLiteral("msg_type"), kodec::JOIN_ROOM_BROADCAST}});
    ASSERT_TRUE(waitForPackage(kodec::JOIN_ROOM_BROADCAST));
    EXPECT_EQ(owner->received.size(), 2); // the join answer and the push, none of the three

    const QList<QJsonObject> inflate = reports(QStringLiteral("SocketWorker::do_decompress"));
    ASSERT_EQ(inflate.size(), 3);
    // The data inflates without an error but yields one byte less than announced, so the result
    // code alone does not show this failure. With one byte too few announced, the output space
    // runs out instead.
    EXPECT_EQ(text(content(inflate.at(0)), "result"), QStringLiteral("LIBDEFLATE_SUCCESS"));
    EXPECT_EQ(content(inflate.at(0)).value(QStringLiteral("msg")).toInt(), 2);
    EXPECT_EQ(text(content(inflate.at(1)), "result"), QStringLiteral("LIBDEFLATE_INSUFFICIENT_SPACE"));
    EXPECT_EQ(content(inflate.at(1)).value(QStringLiteral("msg")).toInt(), 3);
    EXPECT_EQ(text(content(inflate.at(2)), "error"), QStringLiteral("uncompress_size too large to be processed"));

    const QList<QJsonObject> proc = reports(QStringLiteral("SocketWorker::procData"));
    EXPECT_EQ(values(proc, "msgLength"),
              (QStringList{QString::number(longSize), QString::number(shortSize), QString::number(hugeSize)}));
    EXPECT_EQ(values(proc, "result"), (QStringList{QStringLiteral("message not ready"), QStringLiteral("message not ready"), QStringLiteral("message not ready")}));
}

TEST_F(WorkerFrames, ABadLengthDropsTheConnectionWhichIsThenRetried)
{
    // Both spies exist before the first connection is lost. Their counts run on through all the
    // rounds and are therefore compared with round, not with 1.
    QSignalSpy lost(owner.get(), &TestOwner::connectionLostInRoom);
    QSignalSpy reconnected(owner.get(), &TestOwner::reConnectedSuccess);
    joinRoom();
    const struct
    {
        // The first four bytes are the length, most significant first: 01000001 is 16777217, one
        // above kMaxFrameLength. Two of the cases end right after the length, so the worker has to
        // refuse it without waiting for a kind byte or a body.
        const char *hex;
        qint64 length;
    } cases[] = {
        {"0000000100", 1},
        {"00000000", 0},
        {"01000001", qint64(FrameCodec::kMaxFrameLength) + 1},
        {"ffffffff0000", 0xFFFFFFFFll},
    };
    int round = 0;
    for (const auto &c : cases) {
        ++round;
        // Taken before the bytes are sent, so that a disconnect from an earlier round cannot
        // satisfy the wait below.
        const int since = service.nextSeq();
        service.call(QStringLiteral("raw"), {{QStringLiteral("hex"), QString::fromLatin1(c.hex)}});
        ASSERT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("disconnect")}}, 1, since).size(), 1)
            << c.hex;
        ASSERT_TRUE(testsupport::waitUntil([&] { return reconnected.count() == round; })) << c.hex;
        EXPECT_EQ(lost.count(), round) << c.hex;
        // received keeps growing over the rounds, so the search for RE_JOIN_RES starts at its
        // present end; otherwise the answer from the previous round would be found at once.
        // Waiting for the new answer puts the client back in the room before the next bad length.
        const int from = owner->received.size();
        owner->rejoin(QStringLiteral("rejoin-%1").arg(round));
        ASSERT_TRUE(waitForPackage(kodec::RE_JOIN_RES, 10000, from)) << c.hex;
    }
    const QList<QJsonObject> broken = reports(QStringLiteral("SocketWorker::procData"));
    QStringList lengths;
    for (const QJsonObject &r : broken) {
        // procData also reports ordinary packages, such as the join answers, so the records are
        // picked by their error text. The last length is expected as 4294967295, which a signed
        // 32-bit value would have shown as -1.
        if (text(content(r), "error") == QStringLiteral("frame length out of range, connection dropped"))
            lengths << content(r).value(QStringLiteral("msgLength")).toVariant().toString();
    }
    EXPECT_EQ(lengths, (QStringList{QStringLiteral("1"), QStringLiteral("0"),
                                    QString::number(FrameCodec::kMaxFrameLength + 1), QStringLiteral("4294967295")}));
}

TEST_F(WorkerFrames, TheServiceLogsBrokenClientFramesAndKeepsTheConnection)
{
    joinRoom();
    // Taken after the join, so the events counted below are those caused by the four frames sent
    // from here on.
    const int since = service.nextSeq();
    const QByteArray junk = QByteArray::fromHex("0affffffff0f");
    kodec::Cmd ping;
    ping.set_tp(kodec::Cmd_Type_PING);
    // The outer Cmd is valid and parses; it is its d, read as a Ping, that fails.
    ping.set_d(junk.toStdString());
    kodec::RequestPackage package;
    package.mutable_head_frame()->set_msg_type(kodec::CHAT_REQ);
    package.mutable_head_frame()->set_msg_no(std::string(80, 'n'));
    const std::string serialized = package.SerializeAsString();
    FrameCodec codec;
    QByteArray twoMembers(FrameCodec::kHeaderSize, '\0');
    twoMembers[0] = char(0x80);
    // The last argument is the offset at which the output starts. The first call writes behind the
    // header and the second behind the first member, so the body becomes two complete gzip members
    // in a row, each of which would inflate on its own.
    ASSERT_TRUE(codec.compress(serialized.data(), serialized.size(), &twoMembers, twoMembers.size()));
    ASSERT_TRUE(codec.compress(serialized.data(), serialized.size(), &twoMembers, twoMembers.size()));

    owner->proxyFrame(QByteArray::fromHex("3000") + junk);                                 // a Free that does not parse
    owner->proxyFrame(QByteArray::fromHex("1000") + QByteArray::fromStdString(ping.SerializeAsString())); // its Ping neither
    owner->proxyFrame(twoMembers);                                                         // not one gzip member
    // A valid chat sent last on the same connection. Once the service has logged it, the three
    // frames before it have been dealt with, so their events can be counted without a further
    // wait.
    owner->chat(QStringLiteral("after-the-broken-ones"));

    const QJsonArray chats = service.waitEvents({{QStringLiteral("event"), QStringLiteral("request")},
                                                 {QStringLiteral("msg_no"), QStringLiteral("after-the-broken-ones")}},
                                                1, since);
    EXPECT_EQ(chats.size(), 1);
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("bad_frame")}}, since).size(), 3);
    EXPECT_TRUE(service.events({{QStringLiteral("event"), QStringLiteral("service_error")}}, since).isEmpty());
    // The two-member frame also holds a CHAT_REQ, so a count of 2 would mean that the service had
    // accepted it beside the valid chat.
    EXPECT_TRUE(service.events({{QStringLiteral("event"), QStringLiteral("request")},
                                {QStringLiteral("msg_type"), kodec::CHAT_REQ}}, since).size() == 1)
        << "the two-member frame reached the room";
    EXPECT_TRUE(owner->worker()->isConnected());
}
