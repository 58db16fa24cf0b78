// Entering and leaving the room: the join and re-join answers, course information, live configuration, class state.
#include "clientfixture.h"
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include "msg_type.pb.h"

#include <wirelink/course_info.h>
#include <wirelink/liveconfiginfo.h>

#include <mirrow/mirrow.h>

#include <QDate>
#include <QDateTime>
#include <QSignalSpy>

namespace {

// Goes through QVariant because the millisecond times read here are too large for
// QJsonValue::toInt. A key that is missing yields an invalid variant and so 0, which means a
// misspelt key would compare equal to a record field left at zero.
qint64 number64(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toVariant().toLongLong();
}

} // namespace

using ClientRoom = ClientTest;

TEST_F(ClientRoom, TheJoinAnswerFillsItsRecordFromTheRoom)
{
    // Twenty seconds back with a wait of 300 puts the countdown in mid-run. The exact value is
    // kept because the answer has to return the start itself, not the time remaining.
    const qint64 countDownStart = QDateTime::currentMSecsSinceEpoch() - 20000;
    // The room must be changed before the join, since the answer reports the room as it stands at
    // that moment.
    service.call(QStringLiteral("set_room"),
                 {{QStringLiteral("count_down"),
                   QJsonObject{{QStringLiteral("start_time"), double(countDownStart)}, {QStringLiteral("wait_time"), 300}}},
                  {QStringLiteral("ppt_board_status"), 2}});
    // The expected texts and times come from the service's own room, read after the change above,
    // so the checks below hold whatever lesson the service is set up with.
    const QJsonObject room = object(service.call(QStringLiteral("room")), "room");
    // Opens the window for the answer's date, which must lie between this time less 1000 ms and
    // the time of the check plus 1000 ms.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // Taken before the join because the answer itself starts the ping. A mark taken afterwards
    // could already lie past the first ping, and the search at the end would miss it.
    const int pingsFrom = service.nextSeq();
    const JoinRoomInfo answer = joinRoom();

    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.msg, QString());
    EXPECT_TRUE(answer.token.startsWith(QStringLiteral("tok-1001-"))) << answer.token.toStdString();
    EXPECT_EQ(answer.course_name, text(room, "course_name"));
    EXPECT_EQ(answer.begin_time, number64(room, "begin_time"));
    EXPECT_EQ(answer.end_time, number64(room, "end_time"));
    EXPECT_EQ(answer.count_down_wait_time, 300u);
    EXPECT_EQ(answer.count_down_start_time, countDownStart);
    EXPECT_GE(answer.date, before - 1000);
    EXPECT_LE(answer.date, QDateTime::currentMSecsSinceEpoch() + 1000);
    EXPECT_EQ(answer.live_seq, 3u);
    EXPECT_EQ(answer.class_type, 1u);
    EXPECT_EQ(answer.subject_type, 4u);
    EXPECT_EQ(answer.live_status, 0);
    EXPECT_EQ(answer.ppt_board_status, 2);
    EXPECT_EQ(answer.video_source_type, 1);
    EXPECT_EQ(answer.provider, 1u);
    EXPECT_EQ(answer.third_id, text(room, "third_id"));
    EXPECT_EQ(answer.teacher_pass, text(room, "teacher_pass"));
    EXPECT_EQ(answer.student_pass, text(room, "student_pass"));
    EXPECT_EQ(answer.live_page_not_start, text(room, "live_page_not_start"));
    EXPECT_EQ(answer.live_page_stoped, text(room, "live_page_stoped"));
    EXPECT_EQ(answer.groups, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_FALSE(answer.is_forbidden);
    EXPECT_FALSE(answer.chat_disabled);
    // Written by the login step only: the answer leaves them empty.
    EXPECT_EQ(answer.user_id, QString());
    EXPECT_EQ(answer.live_id, QString());

    EXPECT_TRUE(isJoined());
    EXPECT_FALSE(link->isLeaveRoom());
    const QList<QJsonObject> logged = dispatchReports(kodec::JOIN_ROOM_RES);
    ASSERT_EQ(logged.size(), 1);
    // The whole object is compared, so the report holds the name and the number only. A token or
    // course field added to it would fail here.
    EXPECT_EQ(content(logged.first()), (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("JOIN_ROOM_RES")},
                                                    {QStringLiteral("msgType"), 11}}));
    // The answer started the ping, carrying the user's own group.
    const QJsonArray pings = service.waitEvents({{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 2}},
                                                1, pingsFrom, 5000);
    ASSERT_EQ(pings.size(), 1);
    // The room answered with groups 1 and 2, but the ping carries a single one.
    EXPECT_EQ(text(pings.first().toObject(), "group_id"), QStringLiteral("2"));
}

TEST_F(ClientRoom, LiveConfigurationAndCourseInformationArriveAsTheirRecords)
{
    // Both requests below need a joined room; before that they are not sent.
    joinRoom();
    // The processor has to be in place before the requests go out, as the deliveries examined
    // below are the ones it receives.
    processor(QStringLiteral("P"), {kodec::GET_LIVE_CONFIG_RES, kodec::GET_LIVE_INFO_RES});
    link->getLiveConfigInfo();
    link->getCourseInfo();
    // Each type has its own wait, so the two answers may arrive in either order.
    ASSERT_TRUE(waitForDeliveries(kodec::GET_LIVE_INFO_RES));
    ASSERT_TRUE(waitForDeliveries(kodec::GET_LIVE_CONFIG_RES));
    const QJsonObject room = object(service.call(QStringLiteral("room")), "room");

    const LiveConfigInfo *config = deliveriesOf(kodec::GET_LIVE_CONFIG_RES).first().as<LiveConfigInfo>();
    ASSERT_NE(config, nullptr);
    const QJsonArray items = room.value(QStringLiteral("stream_items")).toArray();
    // Stops the test on a wrong count, because the loop below indexes both items without checking
    // again.
    ASSERT_EQ(config->stream_items.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(config->stream_items.at(i).name, text(items.at(i).toObject(), "name"));
        EXPECT_EQ(config->stream_items.at(i).hls_play_url, text(items.at(i).toObject(), "hls_play_url"));
        EXPECT_EQ(config->stream_items.at(i).rtmp_play_url, text(items.at(i).toObject(), "rtmp_play_url"));
    }
    EXPECT_EQ(config->cdn_upload_file_host, text(room, "cdn_upload_file_host"));
    EXPECT_TRUE(config->is_assistant_stage_enabled);
    EXPECT_EQ(config->reactive_frames_url, text(room, "reactive_frames_url"));
    EXPECT_EQ(config->reactive_host, text(room, "reactive_host"));
    EXPECT_EQ(config->code, 0);

    const course_info *course = deliveriesOf(kodec::GET_LIVE_INFO_RES).first().as<course_info>();
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->name, text(room, "course_name"));
    // The service's texts, unparsed.
    const QString begin = QDateTime::fromMSecsSinceEpoch(number64(room, "begin_time")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(course->begin_time, begin);
    // fromMSecsSinceEpoch gives local time, so both expected texts rely on the service formatting
    // in the same time zone as the test.
    EXPECT_EQ(course->end_time,
              QDateTime::fromMSecsSinceEpoch(number64(room, "end_time")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(course->status, 0);
    const QList<QJsonObject> logged = dispatchReports(kodec::GET_LIVE_INFO_RES);
    ASSERT_EQ(logged.size(), 1);
    // Unlike the join report, this one repeats the record's fields, with the times as the
    // service's texts.
    EXPECT_EQ(content(logged.first()), (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("GET_LIVE_INFO_RES")},
                                                    {QStringLiteral("msgType"), 51},
                                                    {QStringLiteral("name"), course->name},
                                                    {QStringLiteral("begin_time"), begin},
                                                    {QStringLiteral("end_time"), course->end_time},
                                                    {QStringLiteral("status"), 0}}));

    // A configuration without stream lines.
    service.call(QStringLiteral("set_room"), {{QStringLiteral("stream_items"), QJsonArray()}});
    link->getLiveConfigInfo();
    // The count includes the first answer. Waiting for one delivery would return at once, and
    // last() would then still be the configuration with two stream lines.
    ASSERT_TRUE(waitForDeliveries(kodec::GET_LIVE_CONFIG_RES, 2));
    EXPECT_TRUE(deliveriesOf(kodec::GET_LIVE_CONFIG_RES).last().as<LiveConfigInfo>()->stream_items.isEmpty());
}

TEST_F(ClientRoom, AnswersWithoutTheirPartsReadAsDefaults)
{
    joinRoom();
    // Registered after joinRoom has returned its answer, so the first JOIN_ROOM_RES recorded is
    // the one pushed below and not the answer to the real join.
    processor(QStringLiteral("P"), {kodec::JOIN_ROOM_RES, kodec::RE_JOIN_RES});
    // No lesson, no video source type, the groups at the edge of the range.
    push(kodec::JOIN_ROOM_RES, {{QStringLiteral("join_room"),
                                 QJsonObject{{QStringLiteral("token"), QStringLiteral("tok-2")},
                                             {QStringLiteral("groups"), QJsonArray{3, 65535}}}}});
    push(kodec::RE_JOIN_RES, {{QStringLiteral("re_join"), QJsonObject{{QStringLiteral("token"), QStringLiteral("tok-3")}}}});
    push(kodec::RE_JOIN_RES);
    // Only the last push is waited for. The test counts on delivery in the order of pushing, so
    // the join answer pushed first has arrived by then.
    ASSERT_TRUE(waitForDeliveries(kodec::RE_JOIN_RES, 2));

    const JoinRoomInfo *join = deliveriesOf(kodec::JOIN_ROOM_RES).first().as<JoinRoomInfo>();
    ASSERT_NE(join, nullptr);
    // Groups come as numbers and are kept as texts. 65535 is the largest unsigned 16-bit value and
    // must come out neither negative nor cut short.
    EXPECT_EQ(join->groups, (QStringList{QStringLiteral("3"), QStringLiteral("65535")}));
    EXPECT_EQ(join->begin_time, 0);
    EXPECT_EQ(join->end_time, 0);
    EXPECT_EQ(join->provider, 0u);
    EXPECT_EQ(join->live_seq, 0u);
    EXPECT_EQ(join->class_type, 0u);
    EXPECT_EQ(join->subject_type, 0u);
    EXPECT_EQ(join->course_name, QString());
    EXPECT_EQ(join->third_id, QString());
    EXPECT_EQ(join->teacher_pass, QString());
    EXPECT_EQ(join->student_pass, QString());
    // The join answer writes this field even when the message lacks it, replacing the 1 of a newly
    // constructed record with 0. The re-join below does not touch it, hence the different
    // expectation.
    EXPECT_EQ(join->video_source_type, 0);

    const QList<Delivery> rejoins = deliveriesOf(kodec::RE_JOIN_RES);
    EXPECT_EQ(rejoins.at(0).as<JoinRoomInfo>()->token, QStringLiteral("tok-3"));
    EXPECT_EQ(rejoins.at(0).as<JoinRoomInfo>()->video_source_type, 1) << "a re-join leaves it as constructed";
    EXPECT_EQ(rejoins.at(1).as<JoinRoomInfo>()->token, QString()) << "an answer without a body";
}

TEST_F(ClientRoom, ARefusedJoinCarriesTheRefusalAndLetsNothingElseOut)
{
    // The refusal must be set before joinRoom, which waits for the answer.
    service.call(QStringLiteral("set"), {{QStringLiteral("join_code"), 1}, {QStringLiteral("join_msg"), QStringLiteral("the lesson has ended")}});
    const int since = service.nextSeq();
    // Created before the join, since the signal comes while the answer is handled and a later spy
    // would not see it.
    QSignalSpy pingStarts(link, &WireLink::startPing);
    const JoinRoomInfo answer = joinRoom();
    EXPECT_EQ(answer.code, 1);
    EXPECT_EQ(answer.msg, QStringLiteral("the lesson has ended"));
    EXPECT_FALSE(isJoined());
    // The ping is started whatever the code; the worker sends none while not joined.
    EXPECT_EQ(pingStarts.count(), 1);
    EXPECT_FALSE(link->isLeaveRoom()) << "cleared by the refused answer too";
    // A refusal leaves the connection up, which is what lets the re-join further down go out
    // without connecting again.
    EXPECT_TRUE(link->isConnectWithLiveServer());

    // Must not reach the service. The request count at the end shows it: getCourseInfo is called
    // twice, here and after the re-join, but only one request may be recorded.
    link->getCourseInfo();
    // The flag is set even though no command is sent; the last check of the test looks for the
    // command and must find none.
    link->leaveRoom(); // only while joined
    EXPECT_TRUE(link->isLeaveRoom());
    // Reset by hand because the answer to a re-join does not clear the flag.
    link->setLeaveRoom(false);
    // A re-join may always go out; once it is answered, the rest follows.
    service.call(QStringLiteral("set"), {{QStringLiteral("join_code"), 0}});
    processor(QStringLiteral("P"), {kodec::RE_JOIN_RES, kodec::GET_LIVE_INFO_RES});
    link->reJoinRoom();
    ASSERT_TRUE(waitForDeliveries(kodec::RE_JOIN_RES));
    link->getCourseInfo();
    ASSERT_TRUE(waitForDeliveries(kodec::GET_LIVE_INFO_RES));
    EXPECT_EQ(deliveriesOf(kodec::RE_JOIN_RES).first().copy->code, 0);
    EXPECT_EQ(requests(kodec::GET_LIVE_INFO_REQ, since).size(), 1);
    // Looked up only after later answers have come back, so a leave command sent before them would
    // have been recorded by now.
    EXPECT_TRUE(service.events({{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 5}}, since).isEmpty());
}

TEST_F(ClientRoom, TheReJoinAnswerFillsOnlyItsPartAndKeepsTheSessionsToken)
{
    const JoinRoomInfo joined = joinRoom();
    // Changed after the join, so the values expected below can only come from the re-join answer
    // and not from what the first join brought.
    service.call(QStringLiteral("set_room"),
                 {{QStringLiteral("live_status"), 1},
                  {QStringLiteral("ppt_board_status"), 2},
                  {QStringLiteral("chat_disabled"), true},
                  {QStringLiteral("count_down"), QJsonObject{{QStringLiteral("start_time"), 1765000000000.0},
                                                             {QStringLiteral("wait_time"), 60}}}});
    processor(QStringLiteral("P"), {kodec::RE_JOIN_RES});
    // Created after the join, so the start belonging to that first answer is not counted.
    QSignalSpy pingStarts(link, &WireLink::startPing);
    link->setLeaveRoom(true); // the re-join answer leaves the flag alone
    link->reJoinRoom();
    ASSERT_TRUE(waitForDeliveries(kodec::RE_JOIN_RES));
    EXPECT_TRUE(link->isLeaveRoom());
    EXPECT_EQ(pingStarts.count(), 0) << "the worker's running ping timer carries on";
    link->setLeaveRoom(false);

    // The processor takes RE_JOIN_RES alone, so the first delivery can be no other type.
    const JoinRoomInfo *answer = deliveries.first().as<JoinRoomInfo>();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->code, 0);
    EXPECT_EQ(answer->token, joined.token);
    EXPECT_EQ(answer->live_status, 1);
    EXPECT_EQ(answer->ppt_board_status, 2);
    EXPECT_TRUE(answer->chat_disabled);
    EXPECT_FALSE(answer->is_forbidden);
    // The value is far beyond 32 bits, yet it passes through a JSON double unchanged, as doubles
    // hold whole numbers exactly up to 2^53.
    EXPECT_EQ(answer->count_down_start_time, 1765000000000);
    EXPECT_EQ(answer->count_down_wait_time, 60u);
    EXPECT_GT(answer->date, 0);
    // Nothing of the lesson.
    EXPECT_EQ(answer->course_name, QString());
    EXPECT_EQ(answer->begin_time, 0);
    EXPECT_EQ(answer->class_type, 0u);
    EXPECT_TRUE(answer->groups.isEmpty());
    EXPECT_EQ(answer->live_page_not_start, QString());
    EXPECT_EQ(answer->video_source_type, 1);
}

TEST_F(ClientRoom, LeavingSendsTheCommandAndTheEndOfTheConnectionIsNoLoss)
{
    joinRoom();
    QSignalSpy lost(link, &WireLink::connectionLostInRoom);
    QSignalSpy reconnected(link, &WireLink::reConnectedSuccess);
    const int since = service.nextSeq();
    link->leaveRoom();
    // Set by the call itself, before the service has answered anything. The end of the connection
    // that follows can thus be told from a loss.
    EXPECT_TRUE(link->isLeaveRoom());
    const QJsonArray commands =
        service.waitEvents({{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 5}}, 1, since);
    ASSERT_EQ(commands.size(), 1);
    // The command carries a day number, not a time in milliseconds: 1 January 2000, for example,
    // is 2451545.
    EXPECT_EQ(number64(commands.first().toObject(), "ct"), QDate::currentDate().toJulianDay());
    EXPECT_EQ(text(commands.first().toObject(), "d"), QString());
    EXPECT_TRUE(requests(kodec::LEAVE_ROOM_REQ).isEmpty()) << "the room is left by the command alone";

    ASSERT_TRUE(testsupport::waitUntil([&] { return !link->isConnectWithLiveServer(); }));
    // A loss would have been followed by a connection attempt at once.
    EXPECT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("connect")}}, 1, since, 1000).size(), 0);
    // Read after the one-second wait above. Straight after leaveRoom the counts would be zero even
    // if a loss were reported a moment later.
    EXPECT_EQ(lost.count(), 0);
    EXPECT_EQ(reconnected.count(), 0);
}

TEST_F(ClientRoom, AJoinRightAfterLeavingGoesOutOnANewConnection)
{
    joinRoom();
    // Registered after the first join, so the first delivery is the answer to the second one.
    processor(QStringLiteral("P"), {kodec::JOIN_ROOM_RES});
    const int since = service.nextSeq();
    // A server slow to read, as on a loaded machine: the leave command is still in its buffer
    // when the next join is written, and the server ends the connection once it reads it.
    service.call(QStringLiteral("stall"), {{QStringLiteral("on"), true}});
    link->leaveRoom();
    // Follows with no wait in between, so the old connection is still open when the join is asked
    // for. The join reuses the information held by the Mirrow instance.
    link->joinRoom(Mirrow::getInstance()->m_pJoinRoomInfo);
    // Waited for while the server is stalled and cannot yet end the old connection. A new
    // connection seen now shows that the client did not wait for that end.
    const QJsonArray connects = service.waitEvents({{QStringLiteral("event"), QStringLiteral("connect")}}, 1, since);
    // Released before the assertion, because a failing ASSERT leaves the test at once and the
    // service would stay stalled.
    service.call(QStringLiteral("stall"), {{QStringLiteral("on"), false}});
    ASSERT_EQ(connects.size(), 1) << "the join waited on the connection the leave ends";
    ASSERT_TRUE(waitForDeliveries(kodec::JOIN_ROOM_RES));
    EXPECT_EQ(deliveries.first().copy->code, 0);
    EXPECT_TRUE(isJoined());
    EXPECT_FALSE(link->isLeaveRoom());
    // The session number tells the connections apart: the join must carry the new one, the leave
    // command another.
    const int second = connects.first().toObject().value(QStringLiteral("session")).toInt();
    const QJsonArray joins = requests(kodec::JOIN_ROOM_REQ, since);
    // Exactly one, so the join was not also written to the connection being left.
    ASSERT_EQ(joins.size(), 1);
    EXPECT_EQ(joins.first().toObject().value(QStringLiteral("session")).toInt(), second);
    const QJsonArray leaves =
        service.waitEvents({{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 5}}, 1, since);
    ASSERT_EQ(leaves.size(), 1) << "the leave command reached the server before the end of its connection";
    EXPECT_NE(leaves.first().toObject().value(QStringLiteral("session")).toInt(), second);
}

TEST_F(ClientRoom, ClassStateAnswersAndBroadcastsAreBareRecords)
{
    joinRoom();
    processor(QStringLiteral("P"), {kodec::LIVE_STATUS_CHANGE_RES, kodec::LIVE_STATUS_CHANGE_BROADCAST,
                                    kodec::READY_TO_START_CLASS_RES, kodec::RTMP_PUSHER_OPERATION_BROADCAST});
    link->changeLiveStatus(1, 1);
    // The status change brings both an answer, 111, and a broadcast, 112. Only the broadcast is
    // waited for, as the list below expects it second.
    ASSERT_TRUE(waitForDeliveries(kodec::LIVE_STATUS_CHANGE_BROADCAST));
    // Sent only after the broadcast has come, which keeps the order of the deliveries fixed for
    // the comparison below.
    link->readyToStartClassReq(30);
    ASSERT_TRUE(waitForDeliveries(kodec::READY_TO_START_CLASS_RES));
    push(kodec::RTMP_PUSHER_OPERATION_BROADCAST,
         {{QStringLiteral("rtmp_pusher_operation_broadcast"), QJsonObject{{QStringLiteral("pusher_operate"), 3}}}});
    ASSERT_TRUE(waitForDeliveries(kodec::RTMP_PUSHER_OPERATION_BROADCAST));

    QStringList seen;
    for (const Delivery &d : deliveries)
        seen << QStringLiteral("%1:%2").arg(d.type).arg(d.copy->code);
    // The broadcasts have no field of their own for their value and carry it in code: 992:3 is the
    // pusher_operate of 3 pushed above, and 112:1 agrees with the room's new live_status. For 111
    // and 1151 the 0 is the plain result.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("111:0"), QStringLiteral("112:1"), QStringLiteral("1151:0"),
                                 QStringLiteral("992:3")}));
    // Asks the service itself, so the change is known to have reached the room and not just the
    // client's records.
    EXPECT_EQ(object(service.call(QStringLiteral("room")), "room").value(QStringLiteral("live_status")).toInt(), 1);
    // The report leaves out the value that the broadcast's record carries in code.
    EXPECT_EQ(content(dispatchReports(kodec::LIVE_STATUS_CHANGE_BROADCAST).first()),
              (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("LIVE_STATUS_CHANGE_BROADCAST")},
                           {QStringLiteral("msgType"), 112}}));
    EXPECT_TRUE(dispatchReports(kodec::RTMP_PUSHER_OPERATION_BROADCAST).isEmpty()) << "it logs nothing";
}
