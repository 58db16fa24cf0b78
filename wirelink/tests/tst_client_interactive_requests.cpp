// The requests of the count-down, praise list, lucky draw, spoken questions, questionnaire, notice and question
// screenshot against the classroom service: their bytes, their report records, their message numbers and tokens.
#include "clientfixture.h"
#include "fieldbytes.h"
#include "recordfields.h"
#include <testsupport/reportlog.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/count_down.h>

#include <mirrow/mirrow.h>

#include <QUuid>

using namespace fieldbytes;

namespace {

// Sends the client's interaction requests to the classroom service and compares what arrived there
// with what each call should have produced. Each test joins the room first and takes the service's
// next sequence number afterwards, so traffic of the join stays out of the comparison. The first
// test runs a block of calls against one table of expected bytes and report records, then searches
// the log for texts that must stay out of it. The other two tests look at the envelope around
// those bytes: the message number and the token.
const QString kNoticeText = QStringLiteral("Homework: page 12");
const QString kNoticeLink = QStringLiteral("https://www.classroom.local/hw/12");
const QString kRequestSentence = QStringLiteral("The sun rises in the east.");
const QString kShot = QStringLiteral("https://upload.classroom.local/shot/q-7.png");
// Beyond 32 bits, so that a time cut to 32 bits shows.
constexpr qint64 kLongRecordTime = 5000000123LL;
// Used as an argument, as expected field 2 and as a text the log must not contain. Thirteen
// distinct digits make a chance match in an unrelated log row very unlikely.
constexpr qint64 kStartTime = 1765000000123LL;

} // namespace

using ClientInteractionRequests = ClientTest;

// The cases follow the calls one for one, 24 of each, so a call added here needs its row in the
// table at the same place. The table serves twice: for the bytes and records, and for the number
// of records each type must leave.
TEST_F(ClientInteractionRequests, EachRequestCarriesItsMemberBytesAndItsReport)
{
    joinRoom();
    // Both bookmarks are taken after the join. Taken earlier, the join's own request and records
    // would fall inside the range compared below.
    const int since = service.nextSeq();
    const qint64 mark = reportlog::mark();

    count_down countDown;
    countDown.wait_time = 90;
    // The expected bytes hold only the wait time. As a protobuf field 22 with varint field 1 = 90
    // inside, they are B2 01 02 08 5A, so a time id that slipped in would change them.
    countDown.time_id = QStringLiteral("never-sent");
    link->broadCountDown(&countDown);
    link->boradStopCountDown(QStringLiteral("cd-7"));
    // An empty id still selects the member: field 22's neighbour 23 goes out with length zero,
    // while the record keeps countdownID as an empty text.
    link->boradStopCountDown(QString());
    link->sendPraiselistReq(1, 20);
    link->sendGetRemainLotteyCountReq();
    link->sendLotteryReq(3, QStringLiteral("Star prize"), 2, 10);
    // Two edge values in one call. The count -1 must travel as 4294967295, five varint bytes,
    // where a sign extension to 64 bits would take ten. The star count 0 is left off the wire as a
    // default value, so field 4 is missing from the expected bytes, yet the record still shows
    // iStarCount 0.
    link->sendLotteryReq(-1, QStringLiteral("Everyone"), 1, 0);
    link->broadPhoneticQuestion(QStringLiteral("apple tree"));
    // The last argument is no part of the member: neither the expected bytes nor the record
    // mention it. Where it goes instead is checked in the next test.
    link->broadPhoneticQuery(QStringLiteral("voice-1"), 3, QStringLiteral("{phonetic-3}"));
    link->broadStopPhoneticQuestion(QStringLiteral("voice-1"));
    link->sendStartOpenPhoneticQuesReq();
    // A start time of 0 is the default and leaves no field 2 behind. The call after it gives a
    // real time, so the pair covers the field both absent and present.
    link->sendStopOpenPhoneticQuesReq(QStringLiteral("sp-1"), 0);
    link->sendStopOpenPhoneticQuesReq(QStringLiteral("sp-2"), kStartTime);
    link->queryHasNoEndPhoneticQuestions();
    // Cut to 32 bits, 5000000123 would become 705032827, which differs from both the expected
    // field 2 and the expected max_time.
    link->releaseReadingQuestion(kRequestSentence, kLongRecordTime);
    link->queryReadingQuestionAnswers(QStringLiteral("read-1"));
    link->sendEndAnswerReadingQuestion(QStringLiteral("read-1"));
    link->startQuestionnaire();
    link->queryQuestionnaire();
    link->publishNotification(kNoticeText, kNoticeLink);
    // With no link, field 2 is absent from the bytes instead of being sent empty.
    link->publishNotification(QStringLiteral("Bring a ruler"), QString());
    link->deleteNotification();
    link->requireNotification();
    link->sendQuestionScreenshotSaveReq(QStringLiteral("q-7"), kShot);

    // Each row holds the message type, the name of the member selected in the request, the bytes
    // of that member with its field number, and the expected record. An empty name with empty
    // bytes stands for a request that selects no member, which differs from a selected member of
    // length zero such as bytesField(157, {}).
    const QList<RequestCase> cases{
        // The record's time id stays home.
        {kodec::COUNT_DOWN_START_REQ, "count_down_start", bytesField(22, numberField(1, 90)), msgReport("COUNT_DOWN_START_REQ", 210)},
        {kodec::COUNT_DOWN_END_REQ, "count_down_end", bytesField(23, textField(1, QStringLiteral("cd-7"))),
         msgReport("COUNT_DOWN_END_REQ", 220, jsonFields({{"countdownID", QStringLiteral("cd-7")}}))},
        // The member is there, its empty id is not.
        {kodec::COUNT_DOWN_END_REQ, "count_down_end", bytesField(23, {}),
         msgReport("COUNT_DOWN_END_REQ", 220, jsonFields({{"countdownID", QString()}}))},
        {kodec::QUERY_PRAISE_STUDENT_LIST_REQ, "query_praise_student_list_req", bytesField(144, numberField(1, 1) + numberField(2, 20)),
         msgReport("QUERY_PRAISE_STUDENT_LIST_REQ", 1440, jsonFields({{"page_num", 1}, {"page_size", 20}}))},
        // The token alone: the schema's empty get_remain_lottery_count is not selected.
        {kodec::GET_REMAIN_LOTTERY_COUNT_REQ, "", {}, msgReport("GET_REMAIN_LOTTERY_COUNT_REQ", 970)},
        {kodec::LOTTERY_REQ, "lottery_req",
         bytesField(98, numberField(1, 3) + textField(2, QStringLiteral("Star prize")) + numberField(3, 2) + numberField(4, 10)),
         msgReport("LOTTERY_REQ", 980,
                   jsonFields({{"count", 3}, {"name", QStringLiteral("Star prize")}, {"itype", 2}, {"iStarCount", 10}}))},
        // -1 goes out as its 32 bits.
        {kodec::LOTTERY_REQ, "lottery_req",
         bytesField(98, numberField(1, 0xFFFFFFFFu) + textField(2, QStringLiteral("Everyone")) + numberField(3, 1)),
         msgReport("LOTTERY_REQ", 980,
                   jsonFields({{"count", -1}, {"name", QStringLiteral("Everyone")}, {"itype", 1}, {"iStarCount", 0}}))},
        // The sample text alone: no id, no flags, no picture.
        {kodec::VOICE_READ_START_REQ, "voice_read_start", bytesField(71, textField(2, QStringLiteral("apple tree"))),
         msgReport("VOICE_READ_START_REQ", 710)},
        {kodec::VOICE_READ_QUERY_REQ, "voice_read_query", bytesField(73, textField(1, QStringLiteral("voice-1")) + numberField(5, 3)),
         msgReport("VOICE_READ_QUERY_REQ", 730, jsonFields({{"phoneticID", QStringLiteral("voice-1")}, {"level", 3}}))},
        {kodec::VOICE_READ_STOP_REQ, "voice_read_stop", bytesField(74, textField(1, QStringLiteral("voice-1"))),
         msgReport("VOICE_READ_STOP_REQ", 740, jsonFields({{"msgArgv", QStringLiteral("voice-1")}}))},
        // Empty but present: the member with length zero.
        {kodec::SUBJECTIVE_PHONETIC_START_REQ, "subjective_phonetic_start_req", bytesField(157, {}),
         msgReport("SUBJECTIVE_PHONETIC_START_REQ", 1570)},
        // The start time goes out and is never logged.
        {kodec::SUBJECTIVE_PHONETIC_STOP_REQ, "subjective_phonetic_stop_req", bytesField(158, textField(1, QStringLiteral("sp-1"))),
         msgReport("SUBJECTIVE_PHONETIC_STOP_REQ", 1580, jsonFields({{"questionid", QStringLiteral("sp-1")}}))},
        {kodec::SUBJECTIVE_PHONETIC_STOP_REQ, "subjective_phonetic_stop_req",
         bytesField(158, textField(1, QStringLiteral("sp-2")) + numberField(2, quint64(kStartTime))),
         msgReport("SUBJECTIVE_PHONETIC_STOP_REQ", 1580, jsonFields({{"questionid", QStringLiteral("sp-2")}}))},
        {kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_REQ, "teacher_query_subjective_phonetic_req", bytesField(161, {}),
         msgReport("TEACHER_QUERY_SUBJECTIVE_PHONETIC_REQ", 1610)},
        // 64 bits on the wire and in the record.
        {kodec::READ_SENTENCE_START_REQ, "read_sentence_start",
         bytesField(87, textField(1, kRequestSentence) + numberField(2, quint64(kLongRecordTime))),
         msgReport("READ_SENTENCE_START_REQ", 870, jsonFields({{"qustion_text", kRequestSentence}, {"max_time", kLongRecordTime}}))},
        {kodec::READ_SENTENCE_QUERY_REQ, "read_sentence_query", bytesField(89, textField(1, QStringLiteral("read-1"))),
         msgReport("READ_SENTENCE_QUERY_REQ", 890, jsonFields({{"qustionID", QStringLiteral("read-1")}}))},
        {kodec::READ_SENTENCE_STOP_REQ, "read_sentence_stop", bytesField(90, textField(1, QStringLiteral("read-1"))),
         msgReport("READ_SENTENCE_STOP_REQ", 900, jsonFields({{"qustionID", QStringLiteral("read-1")}}))},
        // Token only, although the schema has empty members for both.
        {kodec::QUESTIONNAIRE_REQ, "", {}, msgReport("QUESTIONNAIRE_REQ", 1010)},
        {kodec::QUESTIONNAIRE_QUERY_REQ, "", {}, msgReport("QUESTIONNAIRE_QUERY_REQ", 1000)},
        // The notice's text and link go out, neither is logged.
        {kodec::NOTICE_PUBLISH_REQ, "notice_publish", bytesField(66, textField(1, kNoticeText) + textField(2, kNoticeLink)),
         msgReport("NOTICE_PUBLISH_REQ", 660)},
        {kodec::NOTICE_PUBLISH_REQ, "notice_publish", bytesField(66, textField(1, QStringLiteral("Bring a ruler"))),
         msgReport("NOTICE_PUBLISH_REQ", 660)},
        {kodec::NOTICE_DELETE_REQ, "", {}, msgReport("NOTICE_DELETE_REQ", 670)},
        {kodec::NOTICE_QUERY_REQ, "notice_query", bytesField(68, {}), msgReport("NOTICE_QUERY_REQ", 680)},
        {kodec::QUESTION_SCREENSHOT_SAVE_REQ, "question_screenshot_save",
         bytesField(92, textField(1, QStringLiteral("q-7")) + textField(2, kShot)),
         msgReport("QUESTION_SCREENSHOT_SAVE_REQ", 920, jsonFields({{"qustionID", QStringLiteral("q-7")}, {"url", kShot}}))},
    };

    // The comparison must not start on a half-arrived list, so the test first waits for the
    // request of the last call and stops here if it never comes.
    ASSERT_EQ(waitRequests(kodec::QUESTION_SCREENSHOT_SAVE_REQ, 1, since).size(), 1) << "the last request";
    expectRequests(cases, since, mark);

    // One record a call.
    const QList<QJsonObject> logged = reportlog::since(mark, QStringLiteral("MSG"));
    // The expected number of records comes from the table, not from a fixed one: a missing key
    // starts at 0 in operator[], so COUNT_DOWN_END_REQ, with two rows, ends at 2.
    QHash<int, int> calls;
    for (const RequestCase &c : cases)
        ++calls[c.type];
    // Guards the table itself. Its 24 rows make 20 types because four types come twice: the
    // count-down's end, the draw, the subjective stop and the notice.
    EXPECT_EQ(calls.size(), 20) << "the 20 methods, one type each";
    for (auto it = calls.begin(); it != calls.end(); ++it) {
        // The log knows a request by its name, so the enum value is turned back into the schema's
        // name for the lookup.
        const QString name = QString::fromStdString(kodec::MsgType_Name(kodec::MsgType(it.key())));
        // An exact count, so a call that logs the right record twice fails too.
        EXPECT_EQ(builderReports(logged, name).size(), it.value()) << "one record a call: " << name.toStdString();
    }

    // What must not be logged is nowhere in the log.
    const QStringList secret{kNoticeText, kNoticeLink, QStringLiteral("Bring a ruler"), QString::number(kStartTime)};
    // The rows are read without the MSG filter used above, so one of these texts in another kind
    // of record fails the test as well.
    for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db"), mark)) {
        // A substring search finds the text inside a longer record too, for example the start
        // time's digits within a JSON value.
        for (const QString &text : secret)
            EXPECT_FALSE(row.content.contains(text)) << row.content.toStdString();
    }
}

// Sends the same query three times, varying only the last argument, and reads the message numbers
// back from the service in the order of the calls.
TEST_F(ClientInteractionRequests, ThePhoneticQueryGoesUnderTheCallersMessageNumber)
{
    joinRoom();
    const int since = service.nextSeq();
    // Deliberately not a UUID, so a client that replaced or normalised the caller's text would
    // fail the comparison.
    link->broadPhoneticQuery(QStringLiteral("voice-1"), 5, QStringLiteral("{phonetic-query-7}"));
    link->broadPhoneticQuery(QStringLiteral("voice-1"), 5, QString());
    // The second call without a number is what exposes a generated value that is made once and
    // then reused.
    link->broadPhoneticQuery(QStringLiteral("voice-1"), 5, QString());
    const QJsonArray sent = waitRequests(kodec::VOICE_READ_QUERY_REQ, 3, since);
    // Stops the test before the indexes 0 to 2 are used on a shorter array.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(text(sent.at(0).toObject(), "msg_no"), QStringLiteral("{phonetic-query-7}"));
    // Without one: a new UUID text each time.
    const QString first = text(sent.at(1).toObject(), "msg_no");
    const QString second = text(sent.at(2).toObject(), "msg_no");
    // QUuid::fromString gives a null UUID for text it cannot parse, so a result that is not null
    // shows the number has UUID form.
    EXPECT_FALSE(QUuid::fromString(first).isNull()) << first.toStdString();
    EXPECT_FALSE(QUuid::fromString(second).isNull()) << second.toStdString();
    EXPECT_NE(first, second);
    // Every other request of these families takes a new one.
    link->sendEndAnswerReadingQuestion(QStringLiteral("read-1"));
    // The earlier bookmark can be reused because the wait picks by type, which leaves the three
    // phonetic queries out.
    const QJsonArray stop = waitRequests(kodec::READ_SENTENCE_STOP_REQ, 1, since);
    ASSERT_EQ(stop.size(), 1);
    EXPECT_FALSE(QUuid::fromString(text(stop.first().toObject(), "msg_no")).isNull());
}

// Changes the room's token before each call and expects the request to carry the value that was
// set at that moment.
TEST_F(ClientInteractionRequests, EveryRequestCarriesTheTokenCurrentAtItsCall)
{
    joinRoom();
    // The token is changed in the shared room object the client works with, not through a call on
    // the link.
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    const QString joined = room->token;
    // Makes sure the join stored a token, since this value is put back after the calls.
    ASSERT_FALSE(joined.isEmpty());
    const int since = service.nextSeq();

    // The first lambda captures this object by reference, so it has to live until the calls have
    // run.
    count_down countDown;
    countDown.wait_time = 30;
    // One request of each road: a member filled, an empty member, the token alone.
    const std::vector<std::pair<kodec::MsgType, std::function<void()>>> calls{
        {kodec::COUNT_DOWN_START_REQ, [&] { link->broadCountDown(&countDown); }},
        {kodec::SUBJECTIVE_PHONETIC_START_REQ, [&] { link->sendStartOpenPhoneticQuesReq(); }},
        {kodec::QUESTIONNAIRE_QUERY_REQ, [&] { link->queryQuestionnaire(); }},
        {kodec::VOICE_READ_QUERY_REQ, [&] { link->broadPhoneticQuery(QStringLiteral("voice-1"), 1, QStringLiteral("{q}")); }},
    };
    QStringList tokens;
    for (const auto &call : calls) {
        // The list's size doubles as the call's index: the calls go out under tok-call-0 to
        // tok-call-3, and tokens.at(i) belongs to calls[i].
        room->token = QStringLiteral("tok-call-%1").arg(tokens.size());
        tokens << room->token;
        call.second();
    }
    // Restored before any request is examined. A client that kept the token from the join would
    // show the joined one in all four requests, and one that read it late could show a later
    // call's token or the joined one.
    room->token = joined;
    for (size_t i = 0; i < calls.size(); ++i) {
        // Each type is sent once after the bookmark, so exactly one request must match and it can
        // be paired with its token by index.
        const QJsonArray sent = waitRequests(calls[i].first, 1, since);
        ASSERT_EQ(sent.size(), 1) << i;
        EXPECT_EQ(text(sent.first().toObject(), "token"), tokens.at(int(i))) << i;
    }
}
