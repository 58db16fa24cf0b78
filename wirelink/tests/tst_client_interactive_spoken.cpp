// The spoken questions against the classroom service, through the interactions' answer handler: phonetic
// questions read by the service's students, subjective phonetic questions, reading questions with recordings.
#include "clientfixture.h"
#include "recordfields.h"
#include <testsupport/waituntil.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/phoneticstatics.h>
#include <wirelink/readingquestionanswerinfo.h>
#include <wirelink/subjectivephoneticres.h>

namespace {

// Plays spoken questions from both ends: the client link asks, stops and queries as the teacher,
// while the service is told to let its students read or record. The answers reach a registered
// processor, whose deliveries are compared with expected records, and the service's room state
// shows what the service itself kept. Ids and start times link the steps, since a stop or query
// must name the question an earlier answer announced. The first test scripts each student's
// reading, the second follows one open question until it is closed, and the third lets the
// students answer by themselves.
const QString kSentence = QStringLiteral("The sun rises in the east.");

// Asks for the room state at each call instead of holding a copy, which is what lets the waits
// below poll it. An unknown kind gives an empty array, so callers check for that before they take
// first() or last().
QJsonArray questions(ClassroomService &service, const char *kind)
{
    return roomState(service).value(QLatin1String(kind)).toArray();
}

// A reader as the statistics list them.
QJsonObject reader(const char *id, const char *nickname, int time, int duration)
{
    // The user id also forms both addresses: the voice file for 2001 ends in 2001.mp3. That
    // pattern has to stay the same as in the test's read lambda, which hands the address to the
    // service.
    const QString user = QString::fromLatin1(id);
    return jsonFields({{"user_id", user}, {"nickname", QString::fromLatin1(nickname)}, {"avatar_url", kAvatar.arg(user)},
                       {"voice_url", QStringLiteral("https://media.classroom.local/voice/%1.mp3").arg(user)},
                       {"time", time}, {"voice_duration", duration}});
}

// Counterpart of reader() for reading questions, with its file address built like the one in the
// record lambda. The two times differ: record_time is passed on separately from used_time, and
// swapping them would fail because each test value is distinct.
QJsonObject recording(const char *id, const char *nickname, int recordTime, int usedTime)
{
    const QString user = QString::fromLatin1(id);
    return jsonFields({{"nickname", QString::fromLatin1(nickname)}, {"record_time", recordTime},
                       {"audio_url", QStringLiteral("https://media.classroom.local/read/%1.mp3").arg(user)},
                       {"used_time", usedTime}, {"user_id", user}});
}

} // namespace

using ClientSpokenQuestions = ClientTest;

// Each step builds on the state left by the one before, so their order is fixed: the readings need
// an open phonetic question, and the recordings need the reading question released after it.
TEST_F(ClientSpokenQuestions, APhoneticQuestionReadAtTwoLevelsAndAReadingQuestionWithTwoRecordings)
{
    joinRoom();
    const QVector<kodec::MsgType> types{kodec::VOICE_READ_START_RES, kodec::VOICE_READ_QUERY_RES,
                                        kodec::READ_SENTENCE_START_RES, kodec::READ_SENTENCE_QUERY_RES};
    // Answers to the two stop requests are not in this list, so the steps do not expect them. The
    // stops are checked in the service's state at the end.
    processor(QStringLiteral("P"), types);
    // Makes one student of the service read the open question. A refusal is reported with the
    // service's error text, and the steps go on.
    const auto read = [&](const char *userId, int level, int time, int duration) {
        const QString user = QString::fromLatin1(userId);
        const QJsonObject done = service.call(
            QStringLiteral("phonetic_read"),
            {{QStringLiteral("user_id"), user}, {QStringLiteral("level"), level}, {QStringLiteral("time"), time},
             {QStringLiteral("duration"), duration},
             {QStringLiteral("url"), QStringLiteral("https://media.classroom.local/voice/%1.mp3").arg(user)}});
        EXPECT_TRUE(done.value(QStringLiteral("ok")).toBool()) << text(done, "error").toStdString();
    };
    // Hands in one student's recording for the reading question, with the same error reporting as
    // read.
    const auto record = [&](const char *userId, int recordTime, int usedTime) {
        const QString user = QString::fromLatin1(userId);
        const QJsonObject done = service.call(
            QStringLiteral("reading_record"),
            {{QStringLiteral("user_id"), user}, {QStringLiteral("record_time"), recordTime},
             {QStringLiteral("used_time"), usedTime},
             {QStringLiteral("url"), QStringLiteral("https://media.classroom.local/read/%1.mp3").arg(user)}});
        EXPECT_TRUE(done.value(QStringLiteral("ok")).toBool()) << text(done, "error").toStdString();
    };

    // A step gives a label, an action, the type of the answer to wait for, and the record and
    // report that answer must produce.
    runSteps(
        {
            {"a phonetic question", [&] { link->broadPhoneticQuestion(QStringLiteral("apple tree")); },
             kodec::VOICE_READ_START_RES, expectedRecord("phoneticStatics", jsonFields({{"question_id", QStringLiteral("voice-1")}})),
             msgReport("VOICE_READ_START_RES", 711)},
            {"three students read it at two levels; the best asked for",
             [&] {
                 // Levels 5, 3 and 5 make the expected analysis {"3": 1, "5": 2} with a total of
                 // 3. The query for level 5 then lists 2001 and 2003 as good users, while the
                 // total and the analysis still cover all three readers.
                 read("2001", 5, 3200, 2100);
                 read("2002", 3, 3900, 1800);
                 read("2003", 5, 4100, 2600);
                 // The caller's message number returns as the answer's extra, which lets a caller
                 // tell answers for different levels apart: {phonetic-5} here and {phonetic-3} in
                 // the next step.
                 link->broadPhoneticQuery(QStringLiteral("voice-1"), 5, QStringLiteral("{phonetic-5}"));
             },
             kodec::VOICE_READ_QUERY_RES,
             expectedRecord("phoneticStatics",
                            jsonFields({{"question_id", QStringLiteral("voice-1")}, {"user_total", 3},
                                        {"analysis_list", jsonFields({{"3", 1}, {"5", 2}})},
                                        {"good_user_list", QJsonArray{reader("2001", "Chen Yu", 3200, 2100),
                                                                      reader("2003", "Li Hao", 4100, 2600)}},
                                        {"extra", QStringLiteral("{phonetic-5}")}})),
             msgReport("VOICE_READ_QUERY_RES", 731)},
            {"the other level", [&] { link->broadPhoneticQuery(QStringLiteral("voice-1"), 3, QStringLiteral("{phonetic-3}")); },
             kodec::VOICE_READ_QUERY_RES,
             expectedRecord("phoneticStatics",
                            jsonFields({{"question_id", QStringLiteral("voice-1")}, {"user_total", 3},
                                        {"analysis_list", jsonFields({{"3", 1}, {"5", 2}})},
                                        {"good_user_list", QJsonArray{reader("2002", "Wang Fang", 3900, 1800)}},
                                        {"extra", QStringLiteral("{phonetic-3}")}})),
             msgReport("VOICE_READ_QUERY_RES", 731)},
            {"stopped; a reading question",
             [&] {
                 // Stopped before the next question goes out. The reading question is expected as
                 // read-2, following voice-1, although it is the first entry among the room's
                 // reading questions.
                 link->broadStopPhoneticQuestion(QStringLiteral("voice-1"));
                 link->releaseReadingQuestion(kSentence, 10000);
             },
             kodec::READ_SENTENCE_START_RES, expectedRecord("Context", jsonFields({{"msg", QStringLiteral("read-2")}})),
             msgReport("READ_SENTENCE_START_RES", 871)},
            {"two recordings, the answers",
             [&] {
                 // Both record times lie below the 10000 given at the release. The expected list
                 // keeps the order in which the recordings were handed in.
                 record("2001", 6000, 7500);
                 record("2004", 4000, 9200);
                 link->queryReadingQuestionAnswers(QStringLiteral("read-2"));
             },
             kodec::READ_SENTENCE_QUERY_RES,
             expectedRecord("readingQuestionAnswerInfo",
                            jsonFields({{"submit_number", 2},
                                        {"result_analysis", QJsonArray{recording("2001", "Chen Yu", 6000, 7500),
                                                                       recording("2004", "Zhou Jie", 4000, 9200)}}})),
             msgReport("READ_SENTENCE_QUERY_RES", 891)},
        },
        types, true);

    // Both stopped in the service.
    link->sendEndAnswerReadingQuestion(QStringLiteral("read-2"));
    // No delivery is awaited for this stop, so the room state is polled until the question no
    // longer runs. The test for an empty array comes first because first() needs an element.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            const QJsonArray reading = questions(service, "reading_questions");
            return !reading.isEmpty() && !reading.first().toObject().value(QStringLiteral("running")).toBool();
        },
        10000));
    // The phonetic question was stopped several steps earlier, before the reading question was
    // even released, so its state needs no wait of its own.
    const QJsonArray phonetic = questions(service, "phonetic_questions");
    ASSERT_EQ(phonetic.size(), 1);
    EXPECT_FALSE(phonetic.first().toObject().value(QStringLiteral("running")).toBool());
    EXPECT_EQ(text(phonetic.first().toObject(), "sample_text"), QStringLiteral("apple tree"));
    EXPECT_EQ(text(questions(service, "reading_questions").first().toObject(), "text"), kSentence);
}

// A subjective question is identified by its id and start time together. The test tries a wrong
// pair, then the right one, and uses the teacher's query each time to see whether the question is
// still open.
TEST_F(ClientSpokenQuestions, TheTeachersQueryFindsTheOpenSubjectiveQuestionAndItsStopClosesIt)
{
    joinRoom();
    // The stop's answer is registered as well, so that its absence after the wrong stop and its
    // single arrival after the right one can both be counted.
    processor(QStringLiteral("P"), {kodec::SUBJECTIVE_PHONETIC_START_RES, kodec::SUBJECTIVE_PHONETIC_STOP_RES,
                                    kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES, kodec::RE_JOIN_RES});
    link->sendStartOpenPhoneticQuesReq();
    ASSERT_TRUE(waitForDeliveries(kodec::SUBJECTIVE_PHONETIC_START_RES));
    const auto *opened = deliveriesOf(kodec::SUBJECTIVE_PHONETIC_START_RES).first().as<SubjectivePhoneticRes>();
    // Checks that the delivery really holds this record type before its fields are read.
    ASSERT_NE(opened, nullptr);
    // Taken from the answer because the stops below have to name exactly these two values.
    const QString id = opened->question_id;
    const quint64 startTime = opened->start_time;
    EXPECT_EQ(id, QStringLiteral("sp-1"));
    const QJsonArray open = questions(service, "subjective_questions");
    ASSERT_EQ(open.size(), 1);
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, so a time in
    // milliseconds survives the comparison unchanged.
    EXPECT_EQ(startTime, quint64(open.first().toObject().value(QStringLiteral("start_time")).toDouble()));
    // The bound is 4294967296. A present-day time in seconds, about 1.7 billion, stays below it,
    // and one in milliseconds, about 1.7 trillion, lies well above.
    EXPECT_GT(startTime, quint64(1) << 32) << "milliseconds since the epoch";

    // Back in the room, the teacher asks for a question still open.
    link->reJoinRoom();
    // The query must come after the room is joined again, so the answer to the re-join is awaited
    // first.
    ASSERT_TRUE(waitForDeliveries(kodec::RE_JOIN_RES));
    link->queryHasNoEndPhoneticQuestions();
    ASSERT_TRUE(waitForDeliveries(kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES));
    // The cast is needed because QJsonValue has no constructor for quint64. The same record serves
    // again after the refused stop, to show that nothing changed.
    const QJsonObject found = expectedRecord("SubjectivePhoneticRes", jsonFields({{"question_id", id}, {"start_time", qint64(startTime)}}));
    EXPECT_EQ(deliveriesOf(kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES).first().fields, found);

    // Another start time names no open question: it stays open.
    link->sendStopOpenPhoneticQuesReq(id, qint64(startTime) + 1);
    // This query also marks a point in time: once it is answered, the stop sent before it has had
    // its turn, so the missing stop answer below is not just a late one.
    link->queryHasNoEndPhoneticQuestions();
    // Deliveries add up over the test, so 2 means the second answer in all, found at index 1.
    ASSERT_TRUE(waitForDeliveries(kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES, 2));
    EXPECT_EQ(deliveriesOf(kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES).at(1).fields, found);
    EXPECT_TRUE(deliveriesOf(kodec::SUBJECTIVE_PHONETIC_STOP_RES).isEmpty());

    // The answer's id and start time close it.
    link->sendStopOpenPhoneticQuesReq(id, qint64(startTime));
    link->queryHasNoEndPhoneticQuestions();
    ASSERT_TRUE(waitForDeliveries(kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES, 3));
    // Checked without a wait of its own, because the query sent after the stop has already been
    // answered. The exact count also shows that the wrong stop got no late answer.
    ASSERT_EQ(deliveriesOf(kodec::SUBJECTIVE_PHONETIC_STOP_RES).size(), 1);
    // The stop's answer names the question only; a start time in it would make the records differ.
    EXPECT_EQ(deliveriesOf(kodec::SUBJECTIVE_PHONETIC_STOP_RES).first().fields,
              expectedRecord("SubjectivePhoneticRes", jsonFields({{"question_id", id}})));
    // With no question open, the query is still answered, with a record whose fields all have
    // their defaults.
    EXPECT_EQ(deliveriesOf(kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES).at(2).fields, expectedRecord("SubjectivePhoneticRes"));
    EXPECT_FALSE(questions(service, "subjective_questions").first().toObject().value(QStringLiteral("running")).toBool());
}

// Nobody scripts the students here, so the exact levels and times are unknown, and the test checks
// totals and ranges instead of whole records.
TEST_F(ClientSpokenQuestions, TheServicesStudentsReadRecordAndAnswerByThemselvesWhenToldTo)
{
    // Set before the join and before any question is asked, so that all four questions below are
    // answered under this setting.
    const QJsonObject set = service.call(QStringLiteral("set_room"), {{QStringLiteral("students_answer_after_ms"), 100}});
    ASSERT_TRUE(set.value(QStringLiteral("ok")).toBool()) << text(set, "error").toStdString();
    joinRoom();
    processor(QStringLiteral("P"), {kodec::VOICE_READ_QUERY_RES, kodec::READ_SENTENCE_QUERY_RES});

    link->broadPhoneticQuestion(QStringLiteral("banana"));
    link->releaseReadingQuestion(kSentence, 8000);
    link->sendStartOpenPhoneticQuesReq();
    link->startQuestionnaire();
    // True once the newest item of a kind has an entry from each of the four students. A missing
    // list counts as empty, so the check is simply false until the answers are there.
    const auto answered = [&](const char *kind, const char *answers) {
        const QJsonArray items = questions(service, kind);
        return !items.isEmpty() && items.last().toObject().value(QLatin1String(answers)).toArray().size() == 4;
    };
    // All four kinds are awaited together before the queries go out; a query sent earlier could
    // count fewer than four students.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            return answered("phonetic_questions", "readings") && answered("reading_questions", "recordings")
                   && answered("subjective_questions", "answers") && answered("questionnaires", "answers");
        },
        30000));

    // The ids are read from the service because several questions are opened here and their
    // numbers are not what this test is about.
    const QString phoneticId = text(questions(service, "phonetic_questions").first().toObject(), "question_id");
    const QString readingId = text(questions(service, "reading_questions").first().toObject(), "question_id");
    link->broadPhoneticQuery(phoneticId, 1, QString());
    link->queryReadingQuestionAnswers(readingId);
    // The two waits may stand in either order, since each looks for its own type and a delivery
    // that came earlier still counts.
    ASSERT_TRUE(waitForDeliveries(kodec::READ_SENTENCE_QUERY_RES));
    ASSERT_TRUE(waitForDeliveries(kodec::VOICE_READ_QUERY_RES));
    const auto *statistics = deliveriesOf(kodec::VOICE_READ_QUERY_RES).first().as<phoneticStatics>();
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->user_total, 4);
    // The analysis maps a level to its number of readers. Four students at levels 3, 5, 5 and 5
    // would give {3: 1, 5: 3}, which adds up to 4, so a student counted twice or left out changes
    // the sum.
    int readings = 0;
    for (auto it = statistics->analysis_list.begin(); it != statistics->analysis_list.end(); ++it) {
        EXPECT_GE(it.key(), 1);
        EXPECT_LE(it.key(), 5);
        readings += it.value();
    }
    EXPECT_EQ(readings, 4) << "one reading each";
    const auto *answers = deliveriesOf(kodec::READ_SENTENCE_QUERY_RES).first().as<readingQuestionAnswerInfo>();
    ASSERT_NE(answers, nullptr);
    ASSERT_EQ(answers->result_analysis.size(), 4);
    for (const readingAnswerItem &item : answers->result_analysis) {
        // The limit is the 8000 given when the question was released, and has to change together
        // with it.
        EXPECT_LE(item.record_time, 8000u) << "within the question's longest time";
        EXPECT_FALSE(item.audio_url.isEmpty());
    }
}
