// The dispatch of answers and broadcasts: processor order, unregistering, error codes, unknown types, web pages, laser.
#include "clientfixture.h"
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include "msg_type.pb.h"

#include <QSignalSpy>

namespace {

// Reduces a list of deliveries to the processor names in the order of the calls, so that a test
// can compare order, repeats and absences in one check.
QStringList callers(const QList<Delivery> &list)
{
    QStringList out;
    for (const Delivery &d : list)
        out << d.processor;
    return out;
}

// The body of a live status broadcast. The status given here comes out as the record's code:
// liveStatus(4) is read back as copy->code == 4 below.
QJsonObject liveStatus(int status)
{
    return {{QStringLiteral("live_status_change"), QJsonObject{{QStringLiteral("status"), status}}}};
}

// Two little-endian 32-bit numbers, as hex.
QString laserHex(qint32 x, qint32 y)
{
    QByteArray d(8, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, x in bytes 0 to 3 and y in bytes 4 to 7. The cast to quint32 makes
        // the shifts work on the bit pattern of a negative number: -5 gives fb ff ff ff and 300
        // gives 2c 01 00 00, together "fbffffff2c010000".
        d[i] = char((quint32(x) >> (8 * i)) & 0xFF);
        d[4 + i] = char((quint32(y) >> (8 * i)) & 0xFF);
    }
    return QString::fromLatin1(d.toHex());
}

} // namespace

using ClientDispatch = ClientTest;

TEST_F(ClientDispatch, TheMostRecentlyRegisteredProcessorIsCalledFirstWithTheSameRecord)
{
    joinRoom();
    RecordingProcessor *a = processor(QStringLiteral("A"), {kodec::LIVE_STATUS_CHANGE_BROADCAST});
    // B names the same type twice and is called once per entry. With A registered before it, the
    // calls run from the newest entry back: B, B, A, hence the wait for three.
    processor(QStringLiteral("B"), {kodec::LIVE_STATUS_CHANGE_BROADCAST, kodec::LIVE_STATUS_CHANGE_BROADCAST});
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(4));
    ASSERT_TRUE(waitForDeliveries(kodec::LIVE_STATUS_CHANGE_BROADCAST, 3));
    QList<Delivery> calls = deliveriesOf(kodec::LIVE_STATUS_CHANGE_BROADCAST);
    EXPECT_EQ(callers(calls), (QStringList{QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("A")}));
    // Equal addresses for the first and the last call show that one record is handed from
    // processor to processor, not built anew for each.
    EXPECT_EQ(calls.at(0).address, calls.at(2).address);
    EXPECT_EQ(calls.at(0).copy->code, 4);

    // A processor that removes another during the dispatch: the removed one is not called.
    RecordingProcessor *c = processor(QStringLiteral("C"), {kodec::LIVE_STATUS_CHANGE_BROADCAST});
    // C is the newest, so its call comes before A's turn in the same dispatch. The hook runs in
    // the second round too, when A is already gone, so unregistering a processor that is not
    // registered has to be harmless.
    c->onCall = [&](kodec::MsgType, Context *) { link->unregisterMsgResponseCall(a); };
    // Starts the count afresh; the two waits below add up, three calls for the first round and six
    // for both.
    deliveries.clear();
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(1));
    ASSERT_TRUE(waitForDeliveries(kodec::LIVE_STATUS_CHANGE_BROADCAST, 3));
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(2)); // a second round finds A gone
    ASSERT_TRUE(waitForDeliveries(kodec::LIVE_STATUS_CHANGE_BROADCAST, 6));
    // Compares both rounds at once. A call of A late in the first round would not disturb the wait
    // for three, but it would show here as an extra name.
    EXPECT_EQ(callers(deliveriesOf(kodec::LIVE_STATUS_CHANGE_BROADCAST)),
              (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("B"), QStringLiteral("B")}));
}

TEST_F(ClientDispatch, UnregisteringRemovesAProcessorFromEveryType)
{
    joinRoom();
    // Three entries under two types, one of them doubled; the single unregister call below has to
    // remove them all.
    RecordingProcessor *a = processor(QStringLiteral("A"), {kodec::LIVE_STATUS_CHANGE_BROADCAST, kodec::GET_LIVE_CONFIG_RES,
                                                            kodec::LIVE_STATUS_CHANGE_BROADCAST});
    // B is the witness: its delivery shows that the configuration answer was dispatched, which A's
    // silence alone could not.
    processor(QStringLiteral("B"), {kodec::GET_LIVE_CONFIG_RES});
    link->unregisterMsgResponseCall(a);
    // Pushed ahead of the request, so that an entry of A left under this type would already have
    // been called when the answer reaches B.
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(1));
    link->getLiveConfigInfo();
    ASSERT_TRUE(waitForDeliveries(kodec::GET_LIVE_CONFIG_RES));
    // Looks at the unfiltered list, so a call of A for either type would fail the check.
    EXPECT_EQ(callers(deliveries), QStringList{QStringLiteral("B")});
}

TEST_F(ClientDispatch, ErrorAnswersReachProcessorsOnlyForTheTypesThatReadTheirCode)
{
    // The room is joined before P registers for JOIN_ROOM_RES, which keeps the real join answer
    // out of the three deliveries counted below.
    joinRoom();
    const QVector<kodec::MsgType> types{kodec::JOIN_ROOM_RES, kodec::RE_JOIN_RES, kodec::GET_LIVE_INFO_RES,
                                        kodec::GET_LIVE_CONFIG_RES, kodec::LIVE_STATUS_CHANGE_BROADCAST,
                                        kodec::READY_TO_START_CLASS_RES};
    processor(QStringLiteral("P"), types);
    // These fields go into the package around the body, as the third argument of push; the body
    // itself stays empty.
    const QJsonObject refused{{QStringLiteral("code"), 7}, {QStringLiteral("msg"), QStringLiteral("room is full")}};
    for (const kodec::MsgType type : types)
        push(type, {}, refused);
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(1)); // the end mark, code 0
    // Waits for the type, not for a number of calls. The refused broadcast of the same type is
    // dropped, so the first one to arrive is the end mark; were it let through, the size check
    // below would catch it.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const Delivery &d : deliveries) {
            if (d.type == kodec::LIVE_STATUS_CHANGE_BROADCAST)
                return true;
        }
        return false;
    }));

    // Of the six refused packages the two join answers come through, and the end mark makes three.
    ASSERT_EQ(deliveries.size(), 3);
    EXPECT_EQ(deliveries.at(0).type, kodec::JOIN_ROOM_RES);
    EXPECT_EQ(deliveries.at(1).type, kodec::RE_JOIN_RES);
    for (int i = 0; i < 2; ++i) {
        // Both join types carry a JoinRoomInfo even when refused, so a processor can cast the
        // record before it looks at the code.
        ASSERT_NE(deliveries.at(i).as<JoinRoomInfo>(), nullptr);
        EXPECT_EQ(deliveries.at(i).copy->code, 7);
        EXPECT_EQ(deliveries.at(i).copy->msg, QStringLiteral("room is full"));
    }
    // This 1 is the live status from the body, not the package's error code, which was 0.
    EXPECT_EQ(deliveries.at(2).copy->code, 1);

    const QList<QJsonObject> flags = reportlog::withFunction(reports(QStringLiteral("FLAG")), QStringLiteral("WireLink::getMessage"));
    // One flag for each refused package, delivered or dropped; the end mark with its code 0 adds
    // none.
    ASSERT_EQ(flags.size(), types.size());
    EXPECT_EQ(content(flags.first()),
              (QJsonObject{{QStringLiteral("function"), QStringLiteral("WireLink::getMessage")},
                           {QStringLiteral("error_code"), 7},
                           {QStringLiteral("error_msg"), QStringLiteral("room is full")}}));
    // The dropped answers never reached the handlers: no dispatch report names them.
    EXPECT_TRUE(dispatchReports(kodec::GET_LIVE_INFO_RES).isEmpty());
    EXPECT_EQ(dispatchReports(kodec::JOIN_ROOM_RES).size(), 2);
}

TEST_F(ClientDispatch, TypesThatNoHandlerBuildsReachNobody)
{
    joinRoom();
    // No family of the chain builds a record for these, whoever registered for them; 1999
    // is no type of the schema at all.
    const QVector<kodec::MsgType> types{kodec::MsgType(1999),          kodec::STAGE_UP_BROADCAST,
                                        kodec::WINDOW_MOVE_BROADCAST,  kodec::MEDIA_LOCATION_CHANGE_RES,
                                        kodec::SET_MEDIA_STATUS_RES,   kodec::GRANT_PRIVILEGE_RES,
                                        kodec::REVOKE_PRIVILEGE_RES,   kodec::STAGE_NOTIFICATION_RES,
                                        kodec::LIVE_STATUS_CHANGE_BROADCAST};
    // P registers for every type in the list, so a missing call cannot be put down to a missing
    // registration.
    processor(QStringLiteral("P"), types);
    for (const kodec::MsgType type : types) {
        // The broadcast is held back to be pushed last with a proper body, as the end mark.
        if (type != kodec::LIVE_STATUS_CHANGE_BROADCAST)
            push(type);
    }
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(1));
    ASSERT_TRUE(waitForDeliveries(kodec::LIVE_STATUS_CHANGE_BROADCAST));
    EXPECT_EQ(deliveries.size(), 1);

    // The privilege answers are logged by their handler, which leaves the chain going on: the
    // interactions, asked next, report what the lists hold as well, and then the dispatch.
    const QList<QJsonObject> grant = dispatchReports(kodec::GRANT_PRIVILEGE_RES);
    ASSERT_EQ(grant.size(), 2);
    for (const QJsonObject &r : grant) {
        EXPECT_EQ(content(r), (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("GRANT_PRIVILEGE_RES")},
                                           {QStringLiteral("msgType"), 361}}));
    }
    EXPECT_TRUE(dispatchReports(1999).isEmpty()) << "the keys alone make no record";
}

TEST_F(ClientDispatch, PackagesForAWebPageGoToItAsTheFrameThatCarriedThem)
{
    joinRoom();
    processor(QStringLiteral("P"), {kodec::LIVE_STATUS_CHANGE_BROADCAST});
    // The spy has to exist before the pushes, since it records only what is emitted after its
    // creation.
    QSignalSpy spy(link, &WireLink::sigSocketProxyResOrBoardcast);
    const QJsonObject page{{QStringLiteral("extended_fields"), QJsonObject{{QStringLiteral("window_id"), QStringLiteral("4711")}}}};
    QJsonObject compressed = page;
    compressed.insert(QStringLiteral("compress"), true);
    // The reply to push lists the frames the service sent, as hex; they are kept to compare with
    // what the signal carries.
    const QJsonArray plain = push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(2), page).value(QStringLiteral("frames")).toArray();
    const QJsonArray gzip = push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(3), compressed).value(QStringLiteral("frames")).toArray();
    // An empty window id is no page's.
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(4),
         {{QStringLiteral("extended_fields"), QJsonObject{{QStringLiteral("window_id"), QString()}}}});
    // The third push doubles as the end mark: once it reaches P, both packages for the page have
    // gone through the client.
    ASSERT_TRUE(waitForDeliveries(kodec::LIVE_STATUS_CHANGE_BROADCAST));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(deliveries.size(), 1);
    // Status 4 identifies the package with the empty window id; 2 and 3 went to the page instead
    // of P.
    EXPECT_EQ(deliveries.first().copy->code, 4);
    EXPECT_EQ(dispatchReports(kodec::LIVE_STATUS_CHANGE_BROADCAST).size(), 1) << "a page's package is not logged";

    const QStringList sentFrames{plain.first().toString(), gzip.first().toString()};
    for (int i = 0; i < 2; ++i) {
        const QList<QVariant> args = spy.at(i);
        EXPECT_EQ(args.at(0).toString(), QStringLiteral("4711"));
        EXPECT_EQ(int(args.at(1).value<kodec::MsgType>()), int(kodec::LIVE_STATUS_CHANGE_BROADCAST));
        // The signal carries the frame as base64 text. Eight hex digits are cut from the sent
        // frame because the length field is four bytes long.
        const QByteArray frame = QByteArray::fromBase64(args.at(2).toString().toLatin1());
        // Without its length field, exactly as it travelled.
        EXPECT_EQ(QString::fromLatin1(frame.toHex()), sentFrames.at(i).mid(8));
    }
    // The first byte after the length field of the compressed frame. The cast is needed because
    // at() returns a char, which may be signed, and would then not equal a plain 0x80.
    EXPECT_EQ(QByteArray::fromBase64(spy.at(1).at(2).toString().toLatin1()).at(0), char(0x80));
}

TEST_F(ClientDispatch, LaserFramesReachTheOneLaserProcessor)
{
    joinRoom();
    RecordingLaser laser;
    link->registerLaserResponseCall(&laser);
    const auto sendFree = [&](int tp, const QString &hex) {
        service.call(QStringLiteral("send_free"), {{QStringLiteral("tp"), tp}, {QStringLiteral("d"), hex}});
    };
    sendFree(1, laserHex(-5, 300));
    sendFree(1, QStringLiteral("01020304"));   // too short for a position
    sendFree(0, laserHex(1, 1));               // no laser frame
    // The ends of the 32-bit range, to show that no bit is lost on the way. The minimum is written
    // as a subtraction because 2147483648 does not fit an int.
    sendFree(1, laserHex(2147483647, -2147483647 - 1));
    // The last frame sent is a valid one, so when the second point arrives the two frames to be
    // ignored have been passed over; the exact comparison shows they left no point.
    ASSERT_TRUE(testsupport::waitUntil([&] { return laser.points.size() >= 2; }));
    EXPECT_EQ(laser.points, (QList<QPoint>{QPoint(-5, 300), QPoint(2147483647, -2147483647 - 1)}));

    // A null pointer ends the registration, and it has to happen while the local laser object
    // still exists.
    link->registerLaserResponseCall(nullptr);
    sendFree(1, laserHex(9, 9));
    processor(QStringLiteral("P"), {kodec::LIVE_STATUS_CHANGE_BROADCAST});
    // The end mark for the laser frame sent just before; without it the unchanged count could
    // merely mean that the frame had not arrived yet.
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, liveStatus(1));
    ASSERT_TRUE(waitForDeliveries(kodec::LIVE_STATUS_CHANGE_BROADCAST));
    EXPECT_EQ(laser.points.size(), 2);
}

TEST_F(ClientDispatch, TheWorkersAnnouncementsAreTheClientsSignals)
{
    joinRoom();
    // Both spies are set up before the service is told to send anything, so neither signal can be
    // missed.
    QSignalSpy pong(link, &WireLink::pongCmd);
    QSignalSpy kick(link, &WireLink::kickByServer);
    // A Cmd.Pong of 7 users.
    service.call(QStringLiteral("send_cmd"), {{QStringLiteral("tp"), 3}, {QStringLiteral("d"), QStringLiteral("0807")}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !pong.isEmpty(); }, 5000));
    EXPECT_EQ(pong.first().at(0).toUInt(), 7u);
    service.call(QStringLiteral("kick"), {{QStringLiteral("user_id"), QStringLiteral("1001")},
                                          {QStringLiteral("reason"), QStringLiteral("signed in elsewhere")}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !kick.isEmpty(); }, 5000));
    // The user id comes first and the reason second; both are strings, so a swap would compile
    // unnoticed.
    EXPECT_EQ(kick.first().at(0).toString(), QStringLiteral("1001"));
    EXPECT_EQ(kick.first().at(1).toString(), QStringLiteral("signed in elsewhere"));
}
