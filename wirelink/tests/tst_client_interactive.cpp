// The interactions against the classroom service: the race and vote requests' bytes and reports, the records of all
// the family's answers and broadcasts, and races and votes that the service's students answer.
#include "clientfixture.h"
#include "fieldbytes.h"
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/answer_struct.h>
#include <wirelink/vote_query.h>
#include <wirelink/vote_query_1v6.h>
#include <wirelink/vote_struct.h>
#include <wirelink/vote_submit.h>

#include <mirrow/mirrow.h>

#include <QJsonDocument>
#include <QSignalSpy>

#include <functional>

using namespace fieldbytes;

namespace {

// Every type the family turns into a record or logs.
const QVector<kodec::MsgType> kInteractiveTypes{
    kodec::OPEN_CONTEST_RES,          kodec::OPEN_CONTEST_BROADCAST,
    kodec::SUBMIT_CONTEST_RES,        kodec::SUBMIT_CONTEST_BROADCAST,
    kodec::CLOSE_CONTEST_BROADCAST,   kodec::QUERY_CONTEST_RES,
    kodec::COUNT_DOWN_START_RES,      kodec::COUNT_DOWN_START_BROADCAST,
    kodec::COUNT_DOWN_END_RES,        kodec::COUNT_DOWN_END_BROADCAST,
    kodec::VOTE_START_RES,            kodec::VOTE_START_BROADCAST,
    kodec::SUBMIT_VOTE_RES,           kodec::VOTE_STOP_RES,
    kodec::VOTE_STOP_BROADCAST,       kodec::VOTE_QUERY_RES,
    kodec::VOTE_QUERY_1V6_RES,        kodec::VOICE_READ_START_RES,
    kodec::VOICE_READ_QUERY_RES,      kodec::VOTE_START_NEW_BROADCAST,
    kodec::VOTE_GROUP_COMPETE_QUERY_RES, kodec::VOTE_NO_FINISH_P2P,
    kodec::READ_SENTENCE_START_RES,   kodec::READ_SENTENCE_QUERY_RES,
    kodec::QUESTION_SCREENSHOT_SAVE_RES, kodec::GET_REMAIN_LOTTERY_COUNT_RES,
    kodec::LOTTERY_RES,               kodec::QUESTIONNAIRE_QUERY_RES,
    kodec::QUESTIONNAIRE_RES,         kodec::QUERY_PRAISE_STUDENT_LIST_RES,
    kodec::SUBJECTIVE_PHONETIC_START_RES, kodec::SUBJECTIVE_PHONETIC_STOP_RES,
    kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES};

// Builds the expected form of a delivered record: the given fields plus the record's type name.
// Fields that hold their default are left out of deliveries, so a row names only what is set:
// record("answer_query_struct") alone stands for a count of 0.
QJsonObject record(const char *type, QJsonObject own = {})
{
    own.insert(QStringLiteral("record"), QString::fromLatin1(type));
    return own;
}

// The times the service measures at each answer: the tables leave them out, the road tests
// compare them with the service's own.
QJsonValue withoutTimes(const QJsonValue &value)
{
    // Goes down through arrays and objects, so that a time inside a list of seats or ranks is
    // dropped as well. Order and length of arrays are kept.
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(withoutTimes(v));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject in = value.toObject();
    // The three names are matched exactly. Keys such as "start_time", "record_time" and
    // "used_time" therefore stay in and are compared; the tables give their values themselves.
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (it.key() != QLatin1String("time") && it.key() != QLatin1String("time_used")
            && it.key() != QLatin1String("timestamp"))
            out.insert(it.key(), withoutTimes(it.value()));
    }
    return out;
}

QJsonObject user(const char *id, const char *nickname)
{
    return {{QStringLiteral("user_id"), QString::fromLatin1(id)},
            {QStringLiteral("nickname"), QString::fromLatin1(nickname)},
            {QStringLiteral("avatar_url"), kAvatar.arg(QString::fromLatin1(id))}};
}

// T is deduced from the list, so the items must share one type: json({0, 2}) works with ints, and
// texts have to be QString objects already. An empty list gives nothing to deduce.
template <typename T>
QJsonArray json(std::initializer_list<T> items)
{
    QJsonArray out;
    for (const T &item : items)
        out.append(item);
    return out;
}

// The waiting time is the one field an open request carries; the race's id comes back in the
// answer, so it is left unset here.
answer_struct raceOf(int waitTime)
{
    answer_struct race;
    race.wait_time = waitTime;
    return race;
}

// Right options are positions counted from 0: voteOf(4, {2}) is a vote on A to D with C right. The
// question id is left unset, because the service gives it out in its answer.
vote_struct voteOf(int optionCount, QSet<int> right, const QString &description = {})
{
    vote_struct vote;
    vote.option_count = optionCount;
    vote.right_options = std::move(right);
    vote.description = description;
    vote.type = 4; // the request sends its own argument, never this
    return vote;
}

// The options are positions from 0, like those of a vote: {3, 0} selects D and A. A set has no
// fixed order, which the byte comparison has to allow for.
vote_submit submissionOf(const char *questionId, QSet<int> options)
{
    vote_submit vote;
    vote.question_id = QString::fromLatin1(questionId);
    vote.selected_options = std::move(options);
    return vote;
}

// One VoteOption of a start request as it goes out.
QByteArray option(const char *name, bool right = false)
{
    // Field 2 of the vote holds one nested option: its name in field 1 and the right mark in field
    // 3. A false mark is left off the wire, so option("B") has field 1 alone.
    return bytesField(2, textField(1, QString::fromUtf8(name)) + (right ? numberField(3, 1) : QByteArray()));
}

// The state the service keeps of its races and votes.
QJsonArray roomList(ClassroomService &service, const char *key)
{
    // Asks the service anew at each call, so the list is a snapshot. An answer without the key
    // ends as an empty array, not an error, which is why the tests check a list's size before they
    // read its entries.
    return service.call(QStringLiteral("room")).value(QStringLiteral("room")).toObject().value(QLatin1String(key)).toArray();
}

} // namespace

using ClientInteractiveRequests = ClientTest;
using ClientInteractiveAnswers = ClientTest;
using ClientInteractiveRoom = ClientTest;

// Makes the calls one after another, then compares what the service received and what was logged
// with a table in the same order. A new call needs its row at the same place, and
// broadStartAnswer() has to stay last.
TEST_F(ClientInteractiveRequests, EachRequestCarriesItsMemberBytesAndItsReport)
{
    joinRoom();
    // Both bounds are taken after the join, so its request and reports fall outside the
    // comparison: since is for the service's side, mark for the log.
    const int since = service.nextSeq();
    const qint64 mark = reportlog::mark();

    // The submissions' debug lines are caught here; they must not reach a report.
    static QStringList debugLines;
    // Static because the handler is a plain function pointer, whose lambda cannot capture a local.
    // A static outlives the test, so it is emptied here in case the test runs again in the same
    // process.
    debugLines.clear();
    // Messages of other kinds are dropped while this handler is in place, as it passes nothing on.
    // The former handler is kept to be put back.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtDebugMsg)
            debugLines << msg;
    });

    answer_struct race = raceOf(60);
    vote_struct survey = voteOf(2, {}, QStringLiteral("Ready to go on?"));
    // Marks option 1 right, yet the expected bytes carry no mark: with type 6 the options become
    // "yes" and "no" and the set of right ones is not sent.
    vote_struct longSurvey = voteOf(3, {1}, QStringLiteral("Is it clear?"));
    vote_struct fourChoices = voteOf(4, {2}, QStringLiteral("never sent"));
    // Positions 0 and 26 are right. Position 26 gives the character 65 + 26 = 91, "[", the first
    // after "Z", so this vote has a mark on both sides of that border.
    vote_struct pastZ = voteOf(28, {0, 26});
    // Right option 0 does not exist in a vote without options, and so leaves nothing in the
    // request. With type 0 in the last call the zero is omitted too and the member is sent empty.
    vote_struct noOptions = voteOf(0, {0});
    vote_submit chosen = submissionOf("vote-3", {3, 0});
    vote_submit none = submissionOf("vote-3", {});
    link->broadApplyAnswer(QStringLiteral("race-9"));
    link->broadAnswerStop(QStringLiteral("race-9"));
    link->broadAnswerQuery(QStringLiteral("race-9"));
    link->broadVote(&survey, 6);
    link->broadVote(&longSurvey, 6);
    link->broadVote(&fourChoices, 1);
    link->broadVote(&pastZ, 3);
    link->broadVote(&noOptions, 1);
    link->broadVote(&noOptions, 0);
    // The arguments are the user's id, the submission, whether it was right, and a last flag. The
    // same submission goes out twice with that flag changed to show that the bytes stay the same.
    link->broadVoteSubmit(QStringLiteral("1001"), &chosen, true, false);
    link->broadVoteSubmit(QStringLiteral("1001"), &chosen, true, true);
    // No option and not right: the body is down to the vote's id and the user's id.
    link->broadVoteSubmit(QStringLiteral("1001"), &none, false, true);
    link->broadVoteStop(3, QStringLiteral("vote-3"));
    link->broadVoteQuery(QStringLiteral("vote-3"));
    link->broadVoteQuery1V6(QStringLiteral("vote-3"));
    link->queryGroupCompeteRank(QStringLiteral("vote-3"));
    // Last: its answer brings the race query, which is no builder's.
    link->broadStartAnswer(&race);
    // Put back before the first ASSERT, since a failing one returns from the test at once and
    // would leave the handler installed for the tests after it.
    qInstallMessageHandler(previous);

    QByteArray letters;
    // Builds the 28 options of pastZ by the rule the request follows: code 65 plus the position,
    // so 0 is "A", 25 is "Z" and 26 is "[".
    for (int i = 0; i < 28; ++i)
        letters += option(QString(QChar(ushort(65 + i))).toUtf8().constData(), i == 0 || i == 26);
    // The set's own order, whatever it is.
    QByteArray chosenNames;
    QStringList chosenLines;
    // Walks the very set that was passed to the calls: an equal set built separately might give
    // another order, and both the bytes and the debug lines depend on it. For position 3 the lines
    // are the fixed text, then "D".
    for (const int n : chosen.selected_options) {
        chosenNames += textField(2, QString(QChar(ushort(65 + n))));
        chosenLines << QStringLiteral("this is int to char test") << QString(QChar(ushort(65 + n)));
    }
    const QByteArray chosenBody = textField(1, QStringLiteral("vote-3")) + chosenNames + numberField(3, 1)
                                  + textField(4, QStringLiteral("1001"));
    const QJsonObject shortVote = msgReport("VOTE_START_REQ", 230);
    const QJsonObject shortSubmit = msgReport("SUBMIT_VOTE_REQ", 240);
    // A row gives the message type, the name of the envelope's member, the member's bytes under
    // its field number, and the builder's report. The bytes are put together by hand from field
    // numbers, so that a changed number in the schema shows here.
    const QList<RequestCase> cases{
        {kodec::SUBMIT_CONTEST_REQ, "submit_contest", bytesField(19, textField(1, QStringLiteral("race-9"))),
         msgReport("SUBMIT_CONTEST_REQ", 180, {{QStringLiteral("questionID"), QStringLiteral("race-9")}})},
        {kodec::CLOSE_CONTEST_REQ, "close_contest", bytesField(20, textField(1, QStringLiteral("race-9"))),
         msgReport("CLOSE_CONTEST_REQ", 190, {{QStringLiteral("answerID"), QStringLiteral("race-9")}})},
        {kodec::QUERY_CONTEST_REQ, "query_contest", bytesField(21, textField(1, QStringLiteral("race-9"))),
         msgReport("QUERY_CONTEST_REQ", 200, {{QStringLiteral("answerID"), QStringLiteral("race-9")}})},
        // The quick survey: "yes", then "no" for every later option, and its question.
        {kodec::VOTE_START_REQ, "vote_start",
         bytesField(24, numberField(1, 6) + option("yes") + option("no") + textField(3, QStringLiteral("Ready to go on?"))),
         shortVote},
        {kodec::VOTE_START_REQ, "vote_start",
         bytesField(24, numberField(1, 6) + option("yes") + option("no") + option("no") + textField(3, QStringLiteral("Is it clear?"))),
         shortVote},
        // Letters with their right marks; the description stays home.
        {kodec::VOTE_START_REQ, "vote_start",
         bytesField(24, numberField(1, 1) + option("A") + option("B") + option("C", true) + option("D")), shortVote},
        // Past "Z" the letters go on in code order: "[", "\".
        {kodec::VOTE_START_REQ, "vote_start", bytesField(24, numberField(1, 3) + letters), shortVote},
        {kodec::VOTE_START_REQ, "vote_start", bytesField(24, numberField(1, 1)), shortVote},
        {kodec::VOTE_START_REQ, "vote_start", bytesField(24, {}), shortVote},
        // The type stays 0, absent; the last flag changes nothing.
        {kodec::SUBMIT_VOTE_REQ, "submit_vote", bytesField(25, chosenBody), shortSubmit},
        {kodec::SUBMIT_VOTE_REQ, "submit_vote", bytesField(25, chosenBody), shortSubmit},
        {kodec::SUBMIT_VOTE_REQ, "submit_vote",
         bytesField(25, textField(1, QStringLiteral("vote-3")) + textField(4, QStringLiteral("1001"))), shortSubmit},
        // The type goes out, the report names the vote only.
        {kodec::VOTE_STOP_REQ, "vote_stop", bytesField(26, textField(1, QStringLiteral("vote-3")) + numberField(2, 3)),
         msgReport("VOTE_STOP_REQ", 250, {{QStringLiteral("msgArgv"), QStringLiteral("vote-3")}})},
        {kodec::VOTE_QUERY_REQ, "vote_query", bytesField(27, textField(1, QStringLiteral("vote-3"))),
         msgReport("VOTE_QUERY_REQ", 260, {{QStringLiteral("msgArgv"), QStringLiteral("vote-3")}})},
        {kodec::VOTE_QUERY_1V6_REQ, "vote_query_1v6", bytesField(55, textField(1, QStringLiteral("vote-3"))),
         msgReport("VOTE_QUERY_1V6_REQ", 550, {{QStringLiteral("msgArgv"), QStringLiteral("vote-3")}})},
        // "qustionID", so spelled.
        {kodec::VOTE_GROUP_COMPETE_QUERY_REQ, "group_compete_query", bytesField(76, textField(1, QStringLiteral("vote-3"))),
         msgReport("VOTE_GROUP_COMPETE_QUERY_REQ", 760, {{QStringLiteral("qustionID"), QStringLiteral("vote-3")}})},
        {kodec::OPEN_CONTEST_REQ, "open_contest", bytesField(18, numberField(1, 60)), msgReport("OPEN_CONTEST_REQ", 170)},
    };

    // Since the calls are sent in order, the arrival of the last one means that the earlier ones
    // have arrived as well; one wait is enough.
    ASSERT_EQ(waitRequests(kodec::OPEN_CONTEST_REQ, 1, since).size(), 1) << "the last request";
    expectRequests(cases, since, mark);
    const QList<QJsonObject> logged = reportlog::since(mark, QStringLiteral("MSG"));
    // Counts the rows of a type: 6 for VOTE_START_REQ, 3 for SUBMIT_VOTE_REQ and 1 for the others.
    // The number of builder reports has to match, so a call that reported twice would be found.
    QHash<int, int> seen;
    for (const RequestCase &c : cases)
        ++seen[c.type];
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        const QString name = QString::fromStdString(kodec::MsgType_Name(kodec::MsgType(it.key())));
        // QUERY_CONTEST_REQ stays at 1 even though the opened race may have sent its own query by
        // now, because that query leaves no builder report.
        EXPECT_EQ(builderReports(logged, name).size(), it.value()) << "one record a call: " << name.toStdString();
    }

    // Two debug lines an option, the option's letter the second; no record holds them.
    EXPECT_EQ(debugLines.filter(QStringLiteral("this is int to char test")).size(), 4);
    // Finds the first submission's lines. Two submissions of two options each give the four fixed
    // texts counted above; the third chose nothing. The four entries from here on must be exactly
    // the expected pairs, with no other debug line between them.
    const int first = debugLines.indexOf(QStringLiteral("this is int to char test"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(debugLines.mid(first, 4), chosenLines);
    // Reads the rows from the mark on straight from the database, without choosing a tag, so a
    // line that had slipped in under another tag would be found too.
    for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db"), mark))
        EXPECT_FALSE(row.content.contains(QStringLiteral("int to char"))) << row.content.toStdString();
}

// Plays one long story against the service, in which later steps rest on earlier ones: ids such as
// race-1 and vote-4 follow from the order of the calls, and the statistics from who has voted
// before. Adding a race or a vote shifts the ids after it.
TEST_F(ClientInteractiveAnswers, EveryTypeOfTheFamilyBecomesItsRecordAndIsReportedTwice)
{
    joinRoom();
    // The processor is registered before the first step, and for the whole family, so that a
    // record nobody expects is caught by the totals at the end.
    processor(QStringLiteral("P"), kInteractiveTypes);

    answer_struct race = raceOf(60);
    vote_struct fourChoices = voteOf(4, {2});
    vote_submit teacherVote = submissionOf("vote-4", {0, 2});
    // The assistant's request as the service's JSON. B has no is_right, which counts as false, so
    // the record must list positions 0 and 2 as right.
    const auto playedStart = QJsonObject{
        {QStringLiteral("vote_start"),
         QJsonObject{{QStringLiteral("type"), 3},
                     {QStringLiteral("options_array"),
                      QJsonArray{QJsonObject{{QStringLiteral("option_name"), QStringLiteral("A")}, {QStringLiteral("is_right"), true}},
                                 QJsonObject{{QStringLiteral("option_name"), QStringLiteral("B")}},
                                 QJsonObject{{QStringLiteral("option_name"), QStringLiteral("C")}, {QStringLiteral("is_right"), true}}}}}}};
    // A student's vote inside the service, given in letters and not in positions. The call returns
    // with the service's answer, so the vote is counted before the next line runs.
    const auto vote = [&](const char *userId, QJsonArray options) {
        const QJsonObject answer =
            service.call(QStringLiteral("vote"), {{QStringLiteral("user_id"), QString::fromLatin1(userId)}, {QStringLiteral("options"), options}});
        EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << text(answer, "error").toStdString();
    };
    // Names no race: the service takes the answer for the race that is running.
    const auto answerRace = [&](const char *userId) {
        const QJsonObject answer = service.call(QStringLiteral("answer_race"), {{QStringLiteral("user_id"), QString::fromLatin1(userId)}});
        EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << text(answer, "error").toStdString();
    };
    // Expected twice: as the broadcast when the vote starts, and again when the teacher re-joins
    // without having voted. The option count and the right positions are worked out by the client
    // from the list of options.
    const QJsonObject assistantsVote =
        record("vote_struct", {{QStringLiteral("option_count"), 3}, {QStringLiteral("right_options"), json({0, 2})},
                               {QStringLiteral("type"), 3}, {QStringLiteral("teacher_id"), QStringLiteral("1002")},
                               {QStringLiteral("question_id"), QStringLiteral("vote-4")}});
    // A seat's record has no avatar, and a false is_right is left out, so both are taken care of
    // here. The argument is a copy, so the caller's user is not changed.
    const auto seatVote = [](QJsonObject who, QJsonArray options, bool right) {
        who.remove(QStringLiteral("avatar_url"));
        who.insert(QStringLiteral("option_selected"), options);
        if (right)
            who.insert(QStringLiteral("is_right"), true);
        return who;
    };
    const auto ranked = [](QJsonObject who, int rank) {
        who.insert(QStringLiteral("rank"), rank);
        return who;
    };

    // In order: each step does what its row names (or nothing, when the row before did it); its
    // type's next delivery must be the record (times left out), and its type must be reported.
    const struct
    {
        // An empty text marks a further result of the step before it; the failure message then
        // says so.
        const char *what;
        std::function<void()> act;
        kodec::MsgType type;
        QJsonObject record; // empty: none is delivered
        QJsonObject report; // what both reports of the type hold
    } steps[] = {
        {"the teacher opens a race", [&] { link->broadStartAnswer(&race); }, kodec::OPEN_CONTEST_RES,
         record("answer_struct", {{QStringLiteral("question_id"), QStringLiteral("race-1")}}),
         msgReport("OPEN_CONTEST_RES --QUERY_CONTEST_REQ ", 171, {{QStringLiteral("question_id"), QStringLiteral("race-1")}})},
        {"", nullptr, kodec::QUERY_CONTEST_RES, record("answer_query_struct"),
         msgReport("QUERY_CONTEST_RES", 201, {{QStringLiteral("count"), 0}})},
        {"a student answers", [&] { answerRace("2001"); }, kodec::SUBMIT_CONTEST_BROADCAST,
         record("answer_broad", [&] { QJsonObject r = ranked(user("2001", "Chen Yu"), 1); r.insert(QStringLiteral("question_id"), QStringLiteral("race-1")); return r; }()),
         msgReport("SUBMIT_CONTEST_BROADCAST", 182)},
        {"the teacher answers too", [&] { link->broadApplyAnswer(QStringLiteral("race-1")); }, kodec::SUBMIT_CONTEST_RES, {},
         msgReport("SUBMIT_CONTEST_RES", 181)},
        {"", nullptr, kodec::SUBMIT_CONTEST_BROADCAST,
         record("answer_broad", [&] { QJsonObject r = ranked(user("1001", "Lin Wei"), 2); r.insert(QStringLiteral("question_id"), QStringLiteral("race-1")); return r; }()),
         msgReport("SUBMIT_CONTEST_BROADCAST", 182)},
        {"the count", [&] { link->broadAnswerQuery(QStringLiteral("race-1")); }, kodec::QUERY_CONTEST_RES,
         record("answer_query_struct", {{QStringLiteral("count"), 2}}), msgReport("QUERY_CONTEST_RES", 201, {{QStringLiteral("count"), 2}})},
        {"the assistant opens the next race",
         [&] { play(QStringLiteral("1002"), kodec::OPEN_CONTEST_REQ, {{QStringLiteral("open_contest"), QJsonObject{{QStringLiteral("wait_time"), 30}}}}); },
         kodec::OPEN_CONTEST_BROADCAST, record("answer_struct", {{QStringLiteral("question_id"), QStringLiteral("race-2")}}),
         msgReport("OPEN_CONTEST_BROADCAST", 172, {{QStringLiteral("question_id"), QStringLiteral("race-2")}})},
        {"the teacher closes it", [&] { link->broadAnswerStop(QStringLiteral("race-2")); }, kodec::CLOSE_CONTEST_BROADCAST,
         record("answer_struct", {{QStringLiteral("question_id"), QStringLiteral("race-2")}}), msgReport("CLOSE_CONTEST_BROADCAST", 192)},
        {"the teacher starts a vote", [&] { link->broadVote(&fourChoices, 1); }, kodec::VOTE_START_RES,
         record("vote_struct", {{QStringLiteral("question_id"), QStringLiteral("vote-3")}}), msgReport("VOTE_START_RES", 231)},
        {"the assistant starts the next", [&] { play(QStringLiteral("1002"), kodec::VOTE_START_REQ, playedStart); },
         kodec::VOTE_START_BROADCAST, assistantsVote, msgReport("VOTE_START_BROADCAST", 232)},
        {"the teacher comes back before voting", [&] { link->reJoinRoom(); }, kodec::VOTE_NO_FINISH_P2P, assistantsVote,
         msgReport("VOTE_NO_FINISH_P2P", 770)},
        {"the teacher votes right", [&] { link->broadVoteSubmit(QStringLiteral("1002"), &teacherVote, true, false); },
         kodec::SUBMIT_VOTE_RES, record("Context", {{QStringLiteral("code"), 1}}),
         msgReport("SUBMIT_VOTE_RES", 241, {{QStringLiteral("result"), QStringLiteral("vote_submit_success")}})},
        {"two students vote, the statistics",
         [&] {
             // With the teacher's A and C already in, these two bring the counts to A 2, B 1, C 2
             // from three voters, two of them right. The counts add up to 5, as a voter may choose
             // more than one option. Both votes are in before the query leaves.
             vote("2001", json({QStringLiteral("C"), QStringLiteral("A")}));
             vote("2002", json({QStringLiteral("B")}));
             link->broadVoteQuery(QStringLiteral("vote-4"));
         },
         kodec::VOTE_QUERY_RES,
         record("vote_query", {{QStringLiteral("question_id"), QStringLiteral("vote-4")},
                               {QStringLiteral("result_analysis"), QJsonObject{{QStringLiteral("A"), 2}, {QStringLiteral("B"), 1}, {QStringLiteral("C"), 2}}},
                               {QStringLiteral("right_users"), json({QStringLiteral("1001"), QStringLiteral("2001")})},
                               {QStringLiteral("right_number"), 2}, {QStringLiteral("total_number"), 3}}),
         msgReport("VOTE_QUERY_RES", 261,
                   {{QStringLiteral("result"), QStringLiteral("question_id{vote-4}|result_analysis{A-2,B-1,C-2}|right_number{2}|total_number{3}")}})},
        {"the six seats", [&] { link->broadVoteQuery1V6(QStringLiteral("vote-4")); }, kodec::VOTE_QUERY_1V6_RES,
         record("vote_query_1v6",
                {{QStringLiteral("question_id"), QStringLiteral("vote-4")},
                 {QStringLiteral("vote_results"),
                  QJsonArray{seatVote(user("1001", "Lin Wei"), json({QStringLiteral("A"), QStringLiteral("C")}), true),
                             seatVote(user("2001", "Chen Yu"), json({QStringLiteral("A"), QStringLiteral("C")}), true),
                             seatVote(user("2002", "Wang Fang"), json({QStringLiteral("B")}), false)}}}),
         msgReport("VOTE_QUERY_1V6_RES", 551)},
        // Group 101 holds Chen Yu and Wang Fang, group 102 nobody who voted; the teacher is in neither.
        {"the groups", [&] { link->queryGroupCompeteRank(QStringLiteral("vote-4")); }, kodec::VOTE_GROUP_COMPETE_QUERY_RES,
         record("groupCompeteInfo",
                {{QStringLiteral("group_accuracy_rank"),
                  QJsonArray{QJsonObject{{QStringLiteral("group_id"), QStringLiteral("101")}, {QStringLiteral("rank"), 1},
                                         {QStringLiteral("accuracy"), 0.5}, {QStringLiteral("right_count"), 1}, {QStringLiteral("wrong_count"), 1},
                                         {QStringLiteral("asistant_nickname"), QStringLiteral("Zhao Min")},
                                         {QStringLiteral("right_nicknames"), json({QStringLiteral("Chen Yu")})},
                                         {QStringLiteral("wrong_nicknames"), json({QStringLiteral("Wang Fang")})}},
                             QJsonObject{{QStringLiteral("group_id"), QStringLiteral("102")}, {QStringLiteral("rank"), 2},
                                         {QStringLiteral("asistant_nickname"), QStringLiteral("Zhao Min")}}}}}),
         msgReport("VOTE_GROUP_COMPETE_QUERY_RES", 761)},
        {"the teacher stops it", [&] { link->broadVoteStop(3, QStringLiteral("vote-4")); }, kodec::VOTE_STOP_RES, {},
         msgReport("VOTE_STOP_RES", 251)},
        {"", nullptr, kodec::VOTE_STOP_BROADCAST,
         record("vote_rank_broadcast", {{QStringLiteral("question_id"), QStringLiteral("vote-4")}, {QStringLiteral("type"), 3},
                                        {QStringLiteral("rank_list"), QJsonArray{ranked(user("1001", "Lin Wei"), 1), ranked(user("2001", "Chen Yu"), 2)}}}),
         msgReport("VOTE_STOP_BROADCAST", 252)},
        // The further types arrive as frames the service is told to send, so that every field is the table's
        // (their road through the service: tst_client_interactive_tools.cpp, tst_client_interactive_spoken.cpp).
        {"the new vote broadcast",
         [&] {
             // The frame gives the type by its name, NO_RIGHT_CHOICE, and the record has it as the
             // number 4. No option is marked right, so the record has no right_options.
             push(kodec::VOTE_START_NEW_BROADCAST,
                  {{QStringLiteral("vote_start_new_broadcast"),
                    QJsonObject{{QStringLiteral("type"), QStringLiteral("NO_RIGHT_CHOICE")},
                                {QStringLiteral("options_array"), QJsonArray{QJsonObject{{QStringLiteral("option_name"), QStringLiteral("A")}},
                                                                             QJsonObject{{QStringLiteral("option_name"), QStringLiteral("B")}}}},
                                {QStringLiteral("question_id"), QStringLiteral("vote-77")},
                                {QStringLiteral("teacher_id"), QStringLiteral("1002")}}}});
         },
         kodec::VOTE_START_NEW_BROADCAST,
         record("vote_struct", {{QStringLiteral("option_count"), 2}, {QStringLiteral("type"), 4},
                                {QStringLiteral("teacher_id"), QStringLiteral("1002")}, {QStringLiteral("question_id"), QStringLiteral("vote-77")}}),
         msgReport("VOTE_START_NEW_BROADCAST", 751)},
        {"a count-down starts",
         [&] { push(kodec::COUNT_DOWN_START_RES, {{QStringLiteral("count_down_start_res"), QJsonObject{{QStringLiteral("wait_time"), 30}, {QStringLiteral("time_id"), QStringLiteral("cd-1")}}}}); },
         kodec::COUNT_DOWN_START_RES, record("count_down", {{QStringLiteral("time_id"), QStringLiteral("cd-1")}, {QStringLiteral("wait_time"), 30}}),
         msgReport("COUNT_DOWN_START_RES", 211)},
        {"and is announced",
         [&] { push(kodec::COUNT_DOWN_START_BROADCAST, {{QStringLiteral("count_down_start_broadcast"), QJsonObject{{QStringLiteral("wait_time"), 30}, {QStringLiteral("time_id"), QStringLiteral("cd-1")}}}}); },
         kodec::COUNT_DOWN_START_BROADCAST, record("count_down", {{QStringLiteral("time_id"), QStringLiteral("cd-1")}, {QStringLiteral("wait_time"), 30}}),
         msgReport("COUNT_DOWN_START_BROADCAST", 212)},
        {"it ends", [&] { push(kodec::COUNT_DOWN_END_RES); }, kodec::COUNT_DOWN_END_RES, {}, msgReport("COUNT_DOWN_END_RES", 221)},
        {"and its end is announced",
         [&] { push(kodec::COUNT_DOWN_END_BROADCAST, {{QStringLiteral("count_down_end_broadcast"), QJsonObject{{QStringLiteral("wait_time"), 30}, {QStringLiteral("time_id"), QStringLiteral("cd-1")}}}}); },
         kodec::COUNT_DOWN_END_BROADCAST, record("count_down", {{QStringLiteral("time_id"), QStringLiteral("cd-1")}}),
         msgReport("COUNT_DOWN_END_BROADCAST", 222)},
        {"a phonetic question",
         [&] { push(kodec::VOICE_READ_START_RES, {{QStringLiteral("voice_read_start_res"), QJsonObject{{QStringLiteral("question_id"), QStringLiteral("voice-1")}, {QStringLiteral("sample_text"), QStringLiteral("apple")}}}}); },
         kodec::VOICE_READ_START_RES, record("phoneticStatics", {{QStringLiteral("question_id"), QStringLiteral("voice-1")}}),
         msgReport("VOICE_READ_START_RES", 711)},
        {"its statistics",
         [&] {
             // The duration is 4294967296 + 1500, beyond 32 bits, and the record holds 1500: the
             // lower 32 bits remain. It is written as a string because protobuf's JSON form does
             // so for 64-bit numbers. The frame's msg_no is set here because it comes back as the
             // record's "extra", and the list of levels becomes a map from level 2 to 3 users.
             push(kodec::VOICE_READ_QUERY_RES,
                  {{QStringLiteral("voice_read_query_res"),
                    QJsonObject{{QStringLiteral("question_id"), QStringLiteral("voice-1")}, {QStringLiteral("user_total"), 3},
                                {QStringLiteral("analysis_list"), QJsonArray{QJsonObject{{QStringLiteral("level"), 2}, {QStringLiteral("user_count"), 3}}}},
                                {QStringLiteral("good_user_list"),
                                 QJsonArray{QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2003")}, {QStringLiteral("nickname"), QStringLiteral("Li Hao")},
                                                        {QStringLiteral("voice_url"), QStringLiteral("https://media.classroom.local/voice/3.mp3")},
                                                        {QStringLiteral("voice_duration"), QStringLiteral("4294968796")}}}}}}},
                  {{QStringLiteral("msg_no"), QStringLiteral("{read-731}")}});
         },
         kodec::VOICE_READ_QUERY_RES,
         record("phoneticStatics",
                {{QStringLiteral("question_id"), QStringLiteral("voice-1")}, {QStringLiteral("user_total"), 3},
                 {QStringLiteral("analysis_list"), QJsonObject{{QStringLiteral("2"), 3}}},
                 {QStringLiteral("good_user_list"),
                  QJsonArray{QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2003")}, {QStringLiteral("nickname"), QStringLiteral("Li Hao")},
                                         {QStringLiteral("voice_url"), QStringLiteral("https://media.classroom.local/voice/3.mp3")},
                                         {QStringLiteral("voice_duration"), 1500}}}},
                 {QStringLiteral("extra"), QStringLiteral("{read-731}")}}),
         msgReport("VOICE_READ_QUERY_RES", 731)},
        {"a reading question",
         [&] { push(kodec::READ_SENTENCE_START_RES, {{QStringLiteral("read_sentence_start_res"), QJsonObject{{QStringLiteral("question_id"), QStringLiteral("read-1")}}}}); },
         kodec::READ_SENTENCE_START_RES, record("Context", {{QStringLiteral("msg"), QStringLiteral("read-1")}}),
         msgReport("READ_SENTENCE_START_RES", 871)},
        {"its answers",
         [&] {
             // Both times are strings in the frame, as 64-bit numbers are in protobuf's JSON, and
             // numbers in the record. Their names are not among those withoutTimes() drops, so
             // 6000 and 7500 are compared.
             push(kodec::READ_SENTENCE_QUERY_RES,
                  {{QStringLiteral("read_sentence_query_res"),
                    QJsonObject{{QStringLiteral("submit_number"), 1},
                                {QStringLiteral("result_analysis"),
                                 QJsonArray{QJsonObject{{QStringLiteral("nickname"), QStringLiteral("Zhou Jie")}, {QStringLiteral("record_time"), QStringLiteral("6000")},
                                                        {QStringLiteral("audio_url"), QStringLiteral("https://media.classroom.local/read/4.mp3")},
                                                        {QStringLiteral("used_time"), QStringLiteral("7500")}, {QStringLiteral("user_id"), QStringLiteral("2004")}}}}}}});
         },
         kodec::READ_SENTENCE_QUERY_RES,
         record("readingQuestionAnswerInfo",
                {{QStringLiteral("submit_number"), 1},
                 {QStringLiteral("result_analysis"),
                  QJsonArray{QJsonObject{{QStringLiteral("nickname"), QStringLiteral("Zhou Jie")}, {QStringLiteral("record_time"), 6000},
                                         {QStringLiteral("audio_url"), QStringLiteral("https://media.classroom.local/read/4.mp3")},
                                         {QStringLiteral("used_time"), 7500}, {QStringLiteral("user_id"), QStringLiteral("2004")}}}}}),
         msgReport("READ_SENTENCE_QUERY_RES", 891)},
        {"a question screenshot saved", [&] { push(kodec::QUESTION_SCREENSHOT_SAVE_RES); }, kodec::QUESTION_SCREENSHOT_SAVE_RES, {},
         msgReport("QUESTION_SCREENSHOT_SAVE_RES", 921)},
        {"the draws left",
         [&] { push(kodec::GET_REMAIN_LOTTERY_COUNT_RES, {{QStringLiteral("get_remain_lottery_count_res"), QJsonObject{{QStringLiteral("count"), 3}}}}); },
         kodec::GET_REMAIN_LOTTERY_COUNT_RES, record("GetRemainLotteryCountRes", {{QStringLiteral("count"), 3}}),
         msgReport("GET_REMAIN_LOTTERY_COUNT_RES", 971)},
        {"a draw",
         [&] {
             // The winners are not in the order of their ids, so a sorted list would show. The
             // report's size of 2 is the number of winners, not the remaining count, which happens
             // to be 2 as well; the lucky draw test below has 1 left and still reports 2.
             push(kodec::LOTTERY_RES,
                  {{QStringLiteral("lottery_res"),
                    QJsonObject{{QStringLiteral("remain_count"), 2},
                                {QStringLiteral("lottery_user"), QJsonArray{user("2004", "Zhou Jie"), user("2002", "Wang Fang")}}}}});
         },
         kodec::LOTTERY_RES, record("LotteryRes", {{QStringLiteral("remain_count"), 2}, {QStringLiteral("lottery_user"), QJsonArray{user("2004", "Zhou Jie"), user("2002", "Wang Fang")}}}),
         msgReport("LOTTERY_RES", 981, {{QStringLiteral("size"), 2}})},
        {"the questionnaires",
         [&] { push(kodec::QUESTIONNAIRE_QUERY_RES, {{QStringLiteral("questionnaire_query_res"), QJsonObject{{QStringLiteral("questionnaire_num"), 2}}}}); },
         kodec::QUESTIONNAIRE_QUERY_RES, record("QuestionnaireQueryResult", {{QStringLiteral("questionnaire_num"), 2}}),
         msgReport("QUESTIONNAIRE_QUERY_RES", 1001)},
        {"a questionnaire sent", [&] { push(kodec::QUESTIONNAIRE_RES, {}, {{QStringLiteral("msg"), QStringLiteral("sent to 4")}}); },
         kodec::QUESTIONNAIRE_RES, record("Context", {{QStringLiteral("msg"), QStringLiteral("sent to 4")}}),
         msgReport("QUESTIONNAIRE_RES", 1011)},
        {"the praise list's second page",
         [&] {
             // One name comes twice and has to stay twice, in order: the size reported is 3. The
             // four numbers 3, 12, 5 and 2 differ, so a mix-up of the fields would be seen.
             push(kodec::QUERY_PRAISE_STUDENT_LIST_RES,
                  {{QStringLiteral("query_praise_student_list_res"),
                    QJsonObject{{QStringLiteral("user_list"), json({QStringLiteral("Chen Yu"), QStringLiteral("Li Hao"), QStringLiteral("Chen Yu")})},
                                {QStringLiteral("total_num"), 12}, {QStringLiteral("total_page"), 5}, {QStringLiteral("current_page"), 2}}}});
         },
         kodec::QUERY_PRAISE_STUDENT_LIST_RES,
         record("PraiseListInfo", {{QStringLiteral("user_list"), json({QStringLiteral("Chen Yu"), QStringLiteral("Li Hao"), QStringLiteral("Chen Yu")})},
                                   {QStringLiteral("total_num"), 12}, {QStringLiteral("total_page"), 5}, {QStringLiteral("current_page"), 2}}),
         msgReport("QUERY_PRAISE_STUDENT_LIST_RES", 1441,
                   {{QStringLiteral("size"), 3}, {QStringLiteral("totalnum"), 12}, {QStringLiteral("totalpage"), 5}, {QStringLiteral("currentpage"), 2}})},
        {"a subjective phonetic question",
         [&] { push(kodec::SUBJECTIVE_PHONETIC_START_RES, {{QStringLiteral("subjective_phonetic_start_res"), QJsonObject{{QStringLiteral("question_id"), QStringLiteral("sp-1")}, {QStringLiteral("start_time"), QStringLiteral("1765000000123")}}}}); },
         kodec::SUBJECTIVE_PHONETIC_START_RES,
         record("SubjectivePhoneticRes", {{QStringLiteral("question_id"), QStringLiteral("sp-1")}, {QStringLiteral("start_time"), 1765000000123.0}}),
         msgReport("SUBJECTIVE_PHONETIC_START_RES", 1571)},
        {"its stop: no start time",
         [&] { push(kodec::SUBJECTIVE_PHONETIC_STOP_RES, {{QStringLiteral("subjective_phonetic_stop_res"), QJsonObject{{QStringLiteral("question_id"), QStringLiteral("sp-1")}}}}); },
         kodec::SUBJECTIVE_PHONETIC_STOP_RES, record("SubjectivePhoneticRes", {{QStringLiteral("question_id"), QStringLiteral("sp-1")}}),
         msgReport("SUBJECTIVE_PHONETIC_STOP_RES", 1581)},
        {"the teacher's query",
         [&] { push(kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES, {{QStringLiteral("teacher_query_subjective_phonetic_res"), QJsonObject{{QStringLiteral("question_id"), QStringLiteral("sp-1")}, {QStringLiteral("start_time"), QStringLiteral("1765000000123")}}}}); },
         kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES,
         record("SubjectivePhoneticRes", {{QStringLiteral("question_id"), QStringLiteral("sp-1")}, {QStringLiteral("start_time"), 1765000000123.0}}),
         msgReport("TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES", 1611)},
    };

    // Counts the deliveries expected so far of each type. SUBMIT_CONTEST_BROADCAST and
    // QUERY_CONTEST_RES come up in two rows, and the second row must look at delivery 1, not again
    // at delivery 0.
    QHash<int, int> records;
    QSet<int> stepTypes;
    for (const auto &step : steps) {
        const std::string what = step.what[0] ? step.what : "(the step before)";
        stepTypes << step.type;
        if (step.act)
            step.act();
        // Rows without a record have nothing to wait for; that they deliver nothing is checked by
        // the totals at the end, when a late delivery would have come in.
        if (!step.record.isEmpty()) {
            const int index = records[step.type]++;
            ASSERT_TRUE(waitForDeliveries(step.type, index + 1)) << what;
            EXPECT_EQ(withoutTimes(deliveriesOf(step.type).at(index).fields), step.record) << what;
        }
    }
    // Some types have two rows, so the set is counted, not the rows: 35 rows, 33 types. A type
    // added to kInteractiveTypes needs a row and a higher number here.
    EXPECT_EQ(stepTypes.size(), 33) << "every type of the family";

    // The service's last frames are in once the last record is; the reports are read then.
    QHash<int, QList<QJsonObject>> reported;
    for (const kodec::MsgType type : kInteractiveTypes) {
        for (const QJsonObject &r : dispatchReports(type))
            reported[type] << content(r);
    }
    QHash<int, int> logged;
    for (const auto &step : steps) {
        // Row number n of a type owns the reports 2n and 2n + 1. The second QUERY_CONTEST_RES row,
        // with n = 1, reads positions 2 and 3 and so needs more than three reports.
        const int index = logged[step.type]++;
        // The family's own report and the dispatch's, one after the other.
        ASSERT_GT(reported.value(step.type).size(), 2 * index + 1) << step.what;
        EXPECT_EQ(reported.value(step.type).at(2 * index), step.report) << step.what;
        EXPECT_EQ(reported.value(step.type).at(2 * index + 1), step.report) << step.what;
    }
    // Looks for what nobody expected: no more deliveries than rows with a record, and exactly two
    // reports a row. A type whose rows have no record, such as VOTE_STOP_RES, is missing from
    // records and its value is 0.
    for (const kodec::MsgType type : kInteractiveTypes) {
        EXPECT_EQ(deliveriesOf(type).size(), records.value(type)) << int(type);
        EXPECT_EQ(reported.value(type).size(), 2 * logged.value(type)) << int(type);
    }

    // The times are the service's.
    const QJsonArray votes = roomList(service, "votes");
    // The teacher's vote-3 comes first and the assistant's vote-4 second. Ids run on from the two
    // races, but the lists are kept apart.
    ASSERT_EQ(votes.size(), 2);
    // The number passes through a double in JSON, which is exact for whole numbers up to 2^53.
    // Equality shows that the record has the service's time and not one taken on arrival.
    EXPECT_EQ(deliveriesOf(kodec::VOTE_START_RES).first().as<vote_struct>()->timestamp,
              quint64(votes.at(0).toObject().value(QStringLiteral("timestamp")).toDouble()));
}

// Opening a race leads to a second request that the client sends by itself once the answer is in.
// The test follows that query from its member and envelope to its missing builder report.
TEST_F(ClientInteractiveAnswers, AnOpenedRaceAsksForItsCountOnceAndABroadcastDoesNot)
{
    joinRoom();
    processor(QStringLiteral("P"), {kodec::OPEN_CONTEST_RES, kodec::OPEN_CONTEST_BROADCAST, kodec::QUERY_CONTEST_RES});
    const int since = service.nextSeq();
    const qint64 mark = reportlog::mark();
    answer_struct race = raceOf(60);
    link->broadStartAnswer(&race);
    // This answer exists only because the client asked, so its arrival also proves that the query
    // has been sent.
    ASSERT_TRUE(waitForDeliveries(kodec::QUERY_CONTEST_RES));

    const QJsonArray queries = waitRequests(kodec::QUERY_CONTEST_REQ, 1, since);
    ASSERT_EQ(queries.size(), 1);
    const QJsonObject query = queries.first().toObject();
    EXPECT_EQ(member(query, "query_contest"), (QJsonObject{{QStringLiteral("question_id"), QStringLiteral("race-1")}}));
    EXPECT_EQ(text(query, "token"), Mirrow::getInstance()->m_pJoinRoomInfo->token);
    EXPECT_FALSE(text(query, "token").isEmpty());
    EXPECT_EQ(text(query, "from_user"), QStringLiteral("1001"));

    // The assistant's race reaches the teacher as a broadcast, which asks nothing: the query that
    // follows it is the teacher's own, and the only other.
    play(QStringLiteral("1002"), kodec::OPEN_CONTEST_REQ, {{QStringLiteral("open_contest"), QJsonObject{{QStringLiteral("wait_time"), 30}}}});
    ASSERT_TRUE(waitForDeliveries(kodec::OPEN_CONTEST_BROADCAST));
    // The broadcast is handled before the teacher's own query is sent, so a query it had caused
    // would be a third entry in the list read below.
    link->broadAnswerQuery(QStringLiteral("race-2"));
    ASSERT_TRUE(waitForDeliveries(kodec::QUERY_CONTEST_RES, 2));
    const QJsonArray all = requests(kodec::QUERY_CONTEST_REQ, since);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(member(all.at(1).toObject(), "query_contest").value(QStringLiteral("question_id")).toString(), QStringLiteral("race-2"));

    // The query after the open has no record of its own, only its envelope's.
    const QList<QJsonObject> logged = reportlog::since(mark, QStringLiteral("MSG"));
    EXPECT_EQ(builderReports(logged, QStringLiteral("QUERY_CONTEST_REQ")),
              (QList<QJsonObject>{msgReport("QUERY_CONTEST_REQ", 200, {{QStringLiteral("answerID"), QStringLiteral("race-2")}})}));
    int envelopes = 0;
    for (const QJsonObject &r : logged) {
        if (text(content(r), "msgID") == text(query, "msg_no")) {
            ++envelopes;
            EXPECT_EQ(content(r).value(QStringLiteral("msgType")).toInt(), 200);
        }
    }
    EXPECT_EQ(envelopes, 1);
    const QJsonObject opened = msgReport("OPEN_CONTEST_RES --QUERY_CONTEST_REQ ", 171, {{QStringLiteral("question_id"), QStringLiteral("race-1")}});
    // One open, two equal reports: the family's own and the dispatch's. The text ends in a space,
    // which belongs to the name that is searched for.
    EXPECT_EQ(builderReports(logged, QStringLiteral("OPEN_CONTEST_RES --QUERY_CONTEST_REQ ")), (QList<QJsonObject>{opened, opened}));
}

TEST_F(ClientInteractiveAnswers, AFailedLuckyDrawIsSignalledAndBuildsNothing)
{
    joinRoom();
    processor(QStringLiteral("P"), {kodec::LOTTERY_RES});
    QSignalSpy failed(link, &WireLink::onSendLuckyDrawFail);
    // The same winners go into both frames, so the code alone makes the difference: the failed
    // frame builds no record although it has users in it.
    const QJsonObject winners{{QStringLiteral("lottery_res"),
                               QJsonObject{{QStringLiteral("remain_count"), 1},
                                           {QStringLiteral("lottery_user"), QJsonArray{user("2003", "Li Hao"), user("2001", "Chen Yu")}}}}};
    // The failure goes first. Once the record of the second frame is delivered, the first has been
    // handled, and no waiting time is needed to show that it brought nothing.
    push(kodec::LOTTERY_RES, winners, {{QStringLiteral("code"), 7}, {QStringLiteral("msg"), QStringLiteral("no draws left")}});
    push(kodec::LOTTERY_RES, winners);
    ASSERT_TRUE(waitForDeliveries(kodec::LOTTERY_RES));

    // The failure before it: no record, the signal once with its code.
    ASSERT_EQ(deliveries.size(), 1);
    EXPECT_EQ(deliveries.first().fields,
              record("LotteryRes", {{QStringLiteral("remain_count"), 1}, {QStringLiteral("lottery_user"), QJsonArray{user("2003", "Li Hao"), user("2001", "Chen Yu")}}}));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().first().toInt(), 7);
    const QList<QJsonObject> reported = dispatchReports(kodec::LOTTERY_RES);
    const QJsonObject failure = msgReport("LOTTERY_RES", 981, {{QStringLiteral("error_code"), 7}});
    const QJsonObject success = msgReport("LOTTERY_RES", 981, {{QStringLiteral("size"), 2}});
    ASSERT_EQ(reported.size(), 4);
    // The first two reports are the failure's with error_code 7, the other two the success's with
    // the number of winners; a failed frame reports no size.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(content(reported.at(i)), i < 2 ? failure : success) << i;
}

TEST_F(ClientInteractiveRoom, ARaceThatTwoStudentsAnswer)
{
    joinRoom();
    processor(QStringLiteral("P"), kInteractiveTypes);
    const int since = service.nextSeq();
    answer_struct race = raceOf(60);
    // Nothing is awaited here: had the events run, the client could have sent its query before the
    // students answered, and a count of 0 or 1 would be possible too.
    link->broadStartAnswer(&race);
    // While this thread is held, the open's answer waits here, unread, and two students answer:
    // the query it brings counts them.
    const QJsonObject opened = service.callHoldingEvents(
        QStringLiteral("wait"), {{QStringLiteral("where"), QJsonObject{{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), 170}}},
                                 {QStringLiteral("since"), since}, {QStringLiteral("timeout_ms"), 20000}},
        30000);
    // The open has reached the service, so there is a race to answer. Without that certainty the
    // students' calls could come too early and be refused.
    ASSERT_TRUE(opened.value(QStringLiteral("found")).toBool());
    // The higher id answers first, so the ranks cannot come from the order of the ids. These calls
    // hold the events as well, since the answer to the open may be waiting already.
    for (const char *student : {"2003", "2001"}) {
        const QJsonObject answered = service.callHoldingEvents(QStringLiteral("answer_race"), {{QStringLiteral("user_id"), QString::fromLatin1(student)}});
        ASSERT_TRUE(answered.value(QStringLiteral("ok")).toBool()) << text(answered, "error").toStdString();
    }
    ASSERT_TRUE(waitForDeliveries(kodec::QUERY_CONTEST_RES));
    EXPECT_EQ(deliveriesOf(kodec::QUERY_CONTEST_RES).first().fields, record("answer_query_struct", {{QStringLiteral("count"), 2}}));
    ASSERT_EQ(requests(kodec::QUERY_CONTEST_REQ, since).size(), 1);

    // Their ranks and times, as the service measured them.
    ASSERT_TRUE(waitForDeliveries(kodec::SUBMIT_CONTEST_BROADCAST, 2));
    const QJsonArray races = roomList(service, "races");
    ASSERT_EQ(races.size(), 1);
    const QJsonArray answers = races.first().toObject().value(QStringLiteral("answers")).toArray();
    ASSERT_EQ(answers.size(), 2);
    const QList<Delivery> broadcasts = deliveriesOf(kodec::SUBMIT_CONTEST_BROADCAST);
    const QStringList nicknames{QStringLiteral("Li Hao"), QStringLiteral("Chen Yu")};
    // Position i ties three lists together: the broadcasts, the service's answers and the
    // nicknames. Li Hao answered first and so has rank 1 at position 0.
    for (int i = 0; i < 2; ++i) {
        const QJsonObject fields = broadcasts.at(i).fields;
        EXPECT_EQ(fields.value(QStringLiteral("rank")).toInt(), i + 1);
        EXPECT_EQ(fields.value(QStringLiteral("nickname")).toString(), nicknames.at(i));
        EXPECT_EQ(fields.value(QStringLiteral("question_id")).toString(), QStringLiteral("race-1"));
        EXPECT_EQ(fields.value(QStringLiteral("time_used")).toInt(), answers.at(i).toObject().value(QStringLiteral("time_used")).toInt());
    }
    // Not strictly less, as two quick answers may be measured with the same time.
    EXPECT_LE(broadcasts.at(0).fields.value(QStringLiteral("time_used")).toInt(),
              broadcasts.at(1).fields.value(QStringLiteral("time_used")).toInt());

    // A student's second answer is refused (an error answer to the student); the count stays.
    service.call(QStringLiteral("answer_race"), {{QStringLiteral("user_id"), QStringLiteral("2003")}});
    EXPECT_EQ(roomList(service, "races").first().toObject().value(QStringLiteral("answers")).toArray().size(), 2);
    link->broadAnswerQuery(QStringLiteral("race-1"));
    ASSERT_TRUE(waitForDeliveries(kodec::QUERY_CONTEST_RES, 2));
    EXPECT_EQ(deliveriesOf(kodec::QUERY_CONTEST_RES).at(1).fields, record("answer_query_struct", {{QStringLiteral("count"), 2}}));

    link->broadAnswerStop(QStringLiteral("race-1"));
    ASSERT_TRUE(waitForDeliveries(kodec::CLOSE_CONTEST_BROADCAST));
    EXPECT_FALSE(roomList(service, "races").first().toObject().value(QStringLiteral("running")).toBool());
    // Student 2004 has not answered in this race, so the refusal is due to the closed race and not
    // to a second answer.
    EXPECT_FALSE(service.call(QStringLiteral("answer_race"), {{QStringLiteral("user_id"), QStringLiteral("2004")}}).value(QStringLiteral("ok")).toBool())
        << "no race runs";
}

// Goes through one vote from start to stop with votes whose outcome is easy to count: 2001 and
// 2004 choose C, which is right, and 2003 chooses A. The teacher does not vote, which the re-join
// step needs.
TEST_F(ClientInteractiveRoom, AVoteThatStudentsAnswer)
{
    joinRoom();
    processor(QStringLiteral("P"), kInteractiveTypes);
    vote_struct vote = voteOf(4, {2});
    link->broadVote(&vote, 1);
    ASSERT_TRUE(waitForDeliveries(kodec::VOTE_START_RES));
    // The later calls use the id from the answer, as the request had none. The check for vote-1
    // shows that the service's numbers begin at 1 in this test.
    const QString id = deliveriesOf(kodec::VOTE_START_RES).first().as<vote_struct>()->question_id;
    ASSERT_EQ(id, QStringLiteral("vote-1"));
    for (const auto &choice : {std::make_pair("2001", "C"), std::make_pair("2003", "A"), std::make_pair("2004", "C")}) {
        const QJsonObject voted = service.call(QStringLiteral("vote"), {{QStringLiteral("user_id"), QString::fromLatin1(choice.first)},
                                                                      {QStringLiteral("options"), json({QString::fromLatin1(choice.second)})}});
        ASSERT_TRUE(voted.value(QStringLiteral("ok")).toBool()) << text(voted, "error").toStdString();
    }

    // Back in the room before voting: the vote once more, to the teacher alone.
    link->reJoinRoom();
    ASSERT_TRUE(waitForDeliveries(kodec::VOTE_NO_FINISH_P2P));
    // Unlike the answer to the start, which has the id and the time alone, this record holds the
    // whole vote: four options, position 2 right, the type and the teacher who started it.
    EXPECT_EQ(deliveriesOf(kodec::VOTE_NO_FINISH_P2P).first().fields,
              record("vote_struct", {{QStringLiteral("option_count"), 4}, {QStringLiteral("right_options"), json({2})},
                                     {QStringLiteral("type"), 1}, {QStringLiteral("teacher_id"), QStringLiteral("1001")},
                                     {QStringLiteral("question_id"), id}}));

    link->broadVoteQuery(id);
    link->broadVoteQuery1V6(id);
    link->queryGroupCompeteRank(id);
    // The three queries are answered in the order they were sent, so when the last answer is in,
    // the other two can be read without a wait.
    ASSERT_TRUE(waitForDeliveries(kodec::VOTE_GROUP_COMPETE_QUERY_RES));
    // Options without a vote are listed with 0, here B and D. Default values are left out for
    // fields, not for entries of this map.
    EXPECT_EQ(deliveriesOf(kodec::VOTE_QUERY_RES).first().fields,
              record("vote_query", {{QStringLiteral("question_id"), id},
                                    {QStringLiteral("result_analysis"),
                                     QJsonObject{{QStringLiteral("A"), 1}, {QStringLiteral("B"), 0}, {QStringLiteral("C"), 2}, {QStringLiteral("D"), 0}}},
                                    {QStringLiteral("right_users"), json({QStringLiteral("2001"), QStringLiteral("2004")})},
                                    {QStringLiteral("right_number"), 2}, {QStringLiteral("total_number"), 3}}));
    // The six seats with the times the service measured.
    const QJsonArray answers = roomList(service, "votes").first().toObject().value(QStringLiteral("answers")).toArray();
    ASSERT_EQ(answers.size(), 3);
    const auto *seats = deliveriesOf(kodec::VOTE_QUERY_1V6_RES).first().as<vote_query_1v6>();
    ASSERT_NE(seats, nullptr);
    ASSERT_EQ(seats->vote_results.size(), 3);
    const QStringList voters{QStringLiteral("2001"), QStringLiteral("2003"), QStringLiteral("2004")};
    // The seats come in the order of voting. Position 1 is 2003, who chose A and is wrong; the
    // other two chose C.
    for (int i = 0; i < 3; ++i) {
        const vote_query_item &seat = seats->vote_results.at(i);
        EXPECT_EQ(seat.user_id, voters.at(i));
        EXPECT_EQ(seat.is_right, i != 1);
        EXPECT_EQ(seat.option_selected, (QSet<QString>{i == 1 ? QStringLiteral("A") : QStringLiteral("C")}));
        EXPECT_EQ(seat.time, quint64(answers.at(i).toObject().value(QStringLiteral("time")).toDouble()));
    }
    // Group 101: Chen Yu right (Wang Fang did not vote); group 102: Zhou Jie right, Li Hao wrong.
    EXPECT_EQ(deliveriesOf(kodec::VOTE_GROUP_COMPETE_QUERY_RES).first().fields,
              record("groupCompeteInfo",
                     {{QStringLiteral("group_accuracy_rank"),
                       QJsonArray{QJsonObject{{QStringLiteral("group_id"), QStringLiteral("101")}, {QStringLiteral("rank"), 1},
                                              {QStringLiteral("accuracy"), 1.0}, {QStringLiteral("right_count"), 1},
                                              {QStringLiteral("asistant_nickname"), QStringLiteral("Zhao Min")},
                                              {QStringLiteral("right_nicknames"), json({QStringLiteral("Chen Yu")})}},
                                  QJsonObject{{QStringLiteral("group_id"), QStringLiteral("102")}, {QStringLiteral("rank"), 2},
                                              {QStringLiteral("accuracy"), 0.5}, {QStringLiteral("right_count"), 1}, {QStringLiteral("wrong_count"), 1},
                                              {QStringLiteral("asistant_nickname"), QStringLiteral("Zhao Min")},
                                              {QStringLiteral("right_nicknames"), json({QStringLiteral("Zhou Jie")})},
                                              {QStringLiteral("wrong_nicknames"), json({QStringLiteral("Li Hao")})}}}}}));

    // The stop ranks the right voters by their time.
    link->broadVoteStop(1, id);
    ASSERT_TRUE(waitForDeliveries(kodec::VOTE_STOP_BROADCAST));
    const QJsonObject first = [] { QJsonObject u = user("2001", "Chen Yu"); u.insert(QStringLiteral("rank"), 1); return u; }();
    const QJsonObject second = [] { QJsonObject u = user("2004", "Zhou Jie"); u.insert(QStringLiteral("rank"), 2); return u; }();
    // 2003 was wrong and has no entry, so the list holds two of the three voters.
    EXPECT_EQ(deliveriesOf(kodec::VOTE_STOP_BROADCAST).first().fields,
              record("vote_rank_broadcast", {{QStringLiteral("question_id"), id}, {QStringLiteral("type"), 1},
                                             {QStringLiteral("rank_list"), QJsonArray{first, second}}}));

    // A re-join after the stop brings no notice.
    link->reJoinRoom();
    // This query marks the end of the wait: a notice caused by the re-join would arrive before its
    // answer. The count of notices still being 1 then means that none came.
    link->broadVoteQuery(id);
    ASSERT_TRUE(waitForDeliveries(kodec::VOTE_QUERY_RES, 2));
    EXPECT_EQ(deliveriesOf(kodec::VOTE_NO_FINISH_P2P).size(), 1);
}

TEST_F(ClientInteractiveRoom, TheServicesStudentsAnswerByThemselvesWhenToldTo)
{
    // Set before the join and before a race or vote exists, so that it applies to both. From then
    // on the test makes no call on behalf of a student.
    const QJsonObject set = service.call(QStringLiteral("set_room"), {{QStringLiteral("students_answer_after_ms"), 100}});
    ASSERT_TRUE(set.value(QStringLiteral("ok")).toBool()) << text(set, "error").toStdString();
    joinRoom();
    processor(QStringLiteral("P"), kInteractiveTypes);

    // The four students in the room, one after the other.
    answer_struct race = raceOf(60);
    link->broadStartAnswer(&race);
    ASSERT_TRUE(waitForDeliveries(kodec::SUBMIT_CONTEST_BROADCAST, 4, 30000));
    QStringList answered;
    for (const Delivery &d : deliveriesOf(kodec::SUBMIT_CONTEST_BROADCAST))
        answered << text(d.fields, "user_id");
    // Comparing lists checks the order too: the students answer by rising id, none twice.
    EXPECT_EQ(answered, (QStringList{QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2004")}));

    vote_struct vote = voteOf(4, {1});
    link->broadVote(&vote, 1);
    // The query counts the votes that are in when it reaches the service, so the test first
    // watches the service's own list until four are there. Asked earlier, it could give a smaller
    // total.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            // Before the vote has reached the service the list is empty, and last() must not be
            // called on it; the first half of the condition sees to that.
            const QJsonArray votes = roomList(service, "votes");
            return !votes.isEmpty() && votes.last().toObject().value(QStringLiteral("answers")).toArray().size() == 4;
        },
        30000));
    // The race above took the number 1, and races and votes share one count, so this vote is
    // vote-2.
    link->broadVoteQuery(QStringLiteral("vote-2"));
    ASSERT_TRUE(waitForDeliveries(kodec::VOTE_QUERY_RES));
    const auto *statistics = deliveriesOf(kodec::VOTE_QUERY_RES).first().as<vote_query>();
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->total_number, 4);
    // total_number counts voters, the map counts choices. The two agree at 4 when the students
    // choose a single option each.
    int votes = 0;
    for (const int count : statistics->result_analysis)
        votes += count;
    EXPECT_EQ(votes, 4) << "one option each";
}
