// The request envelope: message numbers, the header's fields, the client information and the builders' reports.
#include "clientfixture.h"
#include <testsupport/reportlog.h>

#include "clientinfo.h"
#include "msg_type.pb.h"

#include <mirrow/mirrow.h>

#include <QRegularExpression>
#include <QSysInfo>

namespace {

// A UUID in braces takes 38 characters: 32 hexadecimal digits, four hyphens and two braces. The
// pattern is anchored at both ends and takes lower-case letters only, so upper-case digits or a
// bare UUID fail.
const QRegularExpression kUuid(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));

} // namespace

using ClientEnvelope = ClientTest;

TEST(ClientInfo, OsNameIsWindowsOrTheLowerCasePrettyName)
{
    // Passing the pretty name in makes the table independent of the machine that runs the test.
    // The rows show the rule: a Windows name collapses to "Windows" with its capital, another is
    // lower-cased whole, version and code name included, and an empty name stays empty.
    const struct {
        const char *pretty;
        const char *expected;
    } cases[] = {
        {"Windows 10 Version 2009", "Windows"},
        {"Debian GNU/Linux 12 (bookworm)", "debian gnu/linux 12 (bookworm)"},
        {"Ubuntu 22.04.3 LTS", "ubuntu 22.04.3 lts"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clientinfo::osName(QString::fromUtf8(c.pretty)), QString::fromUtf8(c.expected)) << c.pretty;
    // The call without an argument has to agree with the one that gets this machine's pretty name,
    // whatever system the test runs on.
    EXPECT_EQ(clientinfo::osName(), clientinfo::osName(QSysInfo::prettyProductName()));
    // The project's version 1.0.0.1.
    EXPECT_EQ(clientinfo::clientVersion(), QStringLiteral("100000001"));
}

TEST_F(ClientEnvelope, TheJoinCarriesTheRoomRecordTheClientInformationAndNoToken)
{
    WireLink::client_IP = (192u << 24) | (168u << 16) | (1u << 8) | 20u;
    joinRoom();
    const QJsonArray joins = requests(kodec::JOIN_ROOM_REQ);
    ASSERT_EQ(joins.size(), 1);
    const QJsonObject join = joins.first().toObject();

    EXPECT_TRUE(kUuid.match(text(join, "msg_no")).hasMatch()) << text(join, "msg_no").toStdString();
    EXPECT_EQ(text(join, "from_user"), QStringLiteral("1001"));
    EXPECT_EQ(text(join, "to_user"), QString());
    EXPECT_EQ(join.value(QStringLiteral("device_type")).toInt(), 0);
    EXPECT_EQ(join.value(QStringLiteral("version")).toInt(), 1);
    // Read as a double because 3232235796 is above the largest int, 2147483647, for which toInt()
    // would fall back to 0; a double holds the number exactly.
    EXPECT_EQ(join.value(QStringLiteral("ip")).toDouble(), 3232235796.0);
    EXPECT_TRUE(object(join, "extended_fields").isEmpty());
    EXPECT_EQ(text(join, "token"), QString());

    const QJsonObject info = object(join, "client_info");
    EXPECT_EQ(text(info, "os_name"), clientinfo::osName());
    EXPECT_EQ(text(info, "os_version"), QSysInfo::productVersion());
    EXPECT_EQ(text(info, "client_version"), QStringLiteral("100000001"));
    EXPECT_EQ(info.size(), 3) << "only the system and the version are sent";

    const QJsonObject body = member(join, "join_room");
    EXPECT_EQ(text(body, "nickname"), QStringLiteral("Lin Wei"));
    EXPECT_EQ(text(body, "user_id"), QStringLiteral("1001"));
    EXPECT_EQ(text(body, "avatar_url"), QStringLiteral("https://cdn.classroom.local/avatar/1001.png"));
    EXPECT_EQ(text(body, "live_id"), QStringLiteral("live-20481"));
    EXPECT_EQ(body.value(QStringLiteral("user_type")).toInt(), 3);
    EXPECT_EQ(body.value(QStringLiteral("room_index")).toInt(), 2);
    EXPECT_EQ(text(body, "timestamp"), QStringLiteral("1765000000123"));
    EXPECT_EQ(text(body, "app_id"), QStringLiteral("app-tavora"));
    EXPECT_EQ(text(body, "sign"), QStringLiteral("sig-5f2a"));
    // Asks for the key itself, since reading a missing number would give 0 and look like a field
    // sent as 0.
    EXPECT_FALSE(body.contains(QStringLiteral("live_type")));

    // The join's own report, then the envelope's, which names the sender as it was passed.
    QList<QJsonObject> joinReports;
    QList<QJsonObject> envelopeReports;
    // Both reports lie under the same tag: the join's is known by its msgname, the envelope's by a
    // msgID equal to the number the service received.
    for (const QJsonObject &r : reports(QStringLiteral("MSG"))) {
        if (text(content(r), "msgname") == QStringLiteral("JOIN_ROOM_REQ"))
            joinReports << r;
        if (text(content(r), "msgID") == text(join, "msg_no"))
            envelopeReports << r;
    }
    ASSERT_EQ(joinReports.size(), 1);
    // Compares the whole object, so a further key in the report fails the test as well as a wrong
    // value.
    EXPECT_EQ(content(joinReports.first()),
              (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("JOIN_ROOM_REQ")},
                           {QStringLiteral("msgType"), 10},
                           {QStringLiteral("userID"), QStringLiteral("1001")},
                           {QStringLiteral("nickname"), QStringLiteral("Lin Wei")},
                           {QStringLiteral("liveID"), QStringLiteral("live-20481")}}));
    ASSERT_EQ(envelopeReports.size(), 1);
    EXPECT_EQ(content(envelopeReports.first()).value(QStringLiteral("msgType")).toInt(), 10);
    EXPECT_EQ(text(content(envelopeReports.first()), "from_user_id"), QString());
    EXPECT_EQ(text(content(envelopeReports.first()), "to_user_id"), QString());
}

TEST_F(ClientEnvelope, LaterRequestsCarryTheTokenAndOnlyTheReJoinTheClientInformation)
{
    joinRoom();
    link->getCourseInfo();
    link->getLiveConfigInfo();
    link->reJoinRoom();
    const QJsonArray course = waitRequests(kodec::GET_LIVE_INFO_REQ);
    const QJsonArray config = waitRequests(kodec::GET_LIVE_CONFIG_REQ);
    const QJsonArray rejoin = waitRequests(kodec::RE_JOIN_REQ);
    ASSERT_EQ(course.size(), 1);
    ASSERT_EQ(config.size(), 1);
    ASSERT_EQ(rejoin.size(), 1);

    const QString token = Mirrow::getInstance()->m_pJoinRoomInfo->token;
    // Without this check an empty token would equal empty ones in the requests, and the comparison
    // below would pass for nothing.
    ASSERT_FALSE(token.isEmpty());
    // The join's number opens the list and the loop adds three. If two were alike,
    // removeDuplicates() would leave 3 instead of 4.
    QStringList numbers{text(requests(kodec::JOIN_ROOM_REQ).first().toObject(), "msg_no")};
    for (const QJsonArray &list : {course, config, rejoin}) {
        const QJsonObject request = list.first().toObject();
        EXPECT_EQ(text(request, "token"), token);
        EXPECT_EQ(text(request, "from_user"), QStringLiteral("1001")) << "the join's user is the sender";
        EXPECT_TRUE(kUuid.match(text(request, "msg_no")).hasMatch());
        numbers << text(request, "msg_no");
    }
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 4) << "a fresh number for every request";

    // isNull() is false for a missing key, which QJsonObject gives as undefined, so client_info
    // has to be there and hold null.
    EXPECT_TRUE(course.first().toObject().value(QStringLiteral("client_info")).isNull());
    EXPECT_TRUE(config.first().toObject().value(QStringLiteral("client_info")).isNull());
    EXPECT_EQ(text(object(rejoin.first().toObject(), "client_info"), "os_name"), clientinfo::osName());
    EXPECT_EQ(text(course.first().toObject(), "member"), QStringLiteral("get_live_info"));
    EXPECT_EQ(text(rejoin.first().toObject(), "member"), QStringLiteral("re_join"));

    QStringList msgReports;
    for (const QJsonObject &r : reports(QStringLiteral("MSG"))) {
        const QJsonObject c = content(r);
        // Two keys mean a report of just a name and a type. The join's report, with five keys, and
        // the envelopes', which have no msgname, are passed over. A match reads like
        // "GET_LIVE_INFO_REQ:50".
        if (c.contains(QStringLiteral("msgname")) && c.size() == 2)
            msgReports << QStringLiteral("%1:%2").arg(text(c, "msgname"), text(c, "msgType"));
    }
    EXPECT_TRUE(msgReports.contains(QStringLiteral("GET_LIVE_INFO_REQ:50")));
    EXPECT_TRUE(msgReports.contains(QStringLiteral("GET_LIVE_CONFIG_REQ:630")));
    EXPECT_TRUE(msgReports.contains(QStringLiteral("RE_JOIN_REQ:20")));
}

TEST_F(ClientEnvelope, AGivenMessageNumberAndSenderAreSentAsGiven)
{
    joinRoom();
    // After the type come the message number, the sender and the receiver, and the number used is
    // returned. "abc" comes back as it was; the empty one in the next call is replaced by a braced
    // UUID of 38 characters.
    EXPECT_EQ(WireLinkTestAccess::send(link, kodec::GET_LIVE_INFO_REQ, "abc", "", ""), QStringLiteral("abc"));
    EXPECT_EQ(WireLinkTestAccess::send(link, kodec::GET_LIVE_INFO_REQ, "", "1002", "1001").size(), 38);
    const QJsonArray sent = waitRequests(kodec::GET_LIVE_INFO_REQ, 2);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(text(sent.at(0).toObject(), "msg_no"), QStringLiteral("abc"));
    // The first call gave no sender, so the join's user stands in. Its report further down still
    // has an empty from_user_id.
    EXPECT_EQ(text(sent.at(0).toObject(), "from_user"), QStringLiteral("1001"));
    EXPECT_EQ(text(sent.at(1).toObject(), "from_user"), QStringLiteral("1002"));
    EXPECT_EQ(text(sent.at(1).toObject(), "to_user"), QStringLiteral("1001"));

    QList<QJsonObject> envelope;
    for (const QJsonObject &r : reports(QStringLiteral("MSG"))) {
        // msgID keeps out the builders' own reports, and type 50 keeps out the join's envelope.
        if (content(r).contains(QStringLiteral("msgID")) && content(r).value(QStringLiteral("msgType")).toInt() == 50)
            envelope << content(r);
    }
    ASSERT_EQ(envelope.size(), 2);
    EXPECT_EQ(envelope.at(0),
              (QJsonObject{{QStringLiteral("msgID"), QStringLiteral("abc")},
                           {QStringLiteral("msgType"), 50},
                           {QStringLiteral("from_user_id"), QString()},
                           {QStringLiteral("to_user_id"), QString()}}));
    EXPECT_EQ(text(envelope.at(1), "from_user_id"), QStringLiteral("1002"));
    EXPECT_EQ(text(envelope.at(1), "to_user_id"), QStringLiteral("1001"));
}

TEST_F(ClientEnvelope, RequestsBeforeTheJoinGoNowhereAndANullRecordJoinsNothing)
{
    link->getCourseInfo();
    link->joinRoom(nullptr);
    link->changeLiveStatus(1, 1);
    // The worker takes requests in order: these were judged before the join arrived.
    joinRoom();
    EXPECT_EQ(requests(kodec::JOIN_ROOM_REQ).size(), 1);
    EXPECT_TRUE(requests(kodec::GET_LIVE_INFO_REQ).isEmpty());
    EXPECT_TRUE(requests(kodec::LIVE_STATUS_CHANGE_REQ).isEmpty());
    // A second connect event would show that the null record or an early request had opened a
    // connection of its own.
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("connect")}}).size(), 1);
    int joinReports = 0;
    for (const QJsonObject &r : reports(QStringLiteral("MSG")))
        joinReports += text(content(r), "msgname") == QStringLiteral("JOIN_ROOM_REQ") ? 1 : 0;
    EXPECT_EQ(joinReports, 1) << "the null record is not reported";
}

TEST_F(ClientEnvelope, TheClassStateBuildersFillTheirMembers)
{
    // The join comes first because requests made before it are dropped, as the test above shows.
    joinRoom();
    link->changeLiveStatus(1, 3);
    link->readyToStartClassReq(30);
    link->broadBoardImage(7);
    const QJsonArray status = waitRequests(kodec::LIVE_STATUS_CHANGE_REQ);
    const QJsonArray ready = waitRequests(kodec::READY_TO_START_CLASS_REQ);
    const QJsonArray board = waitRequests(kodec::GET_BOARD_PENCIL_LIST_REQ);
    ASSERT_EQ(status.size(), 1);
    ASSERT_EQ(ready.size(), 1);
    ASSERT_EQ(board.size(), 1);
    // Comparing the whole member pins both arguments to their fields: the distinct values 1 and 3
    // would show a swap.
    EXPECT_EQ(member(status.first().toObject(), "live_status_change"),
              (QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("video_source_type"), 3}}));
    EXPECT_EQ(member(ready.first().toObject(), "ready_to_start_class_req"),
              (QJsonObject{{QStringLiteral("preparation_time"), 30}}));
    EXPECT_EQ(member(board.first().toObject(), "get_board_pencil_list"), (QJsonObject{{QStringLiteral("board_id"), 7}}));

    // Stays false if no report of that name is found; a found one must also name board 7.
    bool boardReport = false;
    for (const QJsonObject &r : reports(QStringLiteral("MSG"))) {
        if (text(content(r), "msgname") == QStringLiteral("GET_BOARD_PENCIL_LIST_REQ"))
            boardReport = content(r).value(QStringLiteral("boardID")).toInt() == 7;
    }
    EXPECT_TRUE(boardReport);
}
