// The interaction proxy against the classroom service: its registration, every registered type
// turned into its notification or its stored id, the first vote query by class type, stale results
// dropped, records missing, the chat lock's flag and the lucky draw's refusal.
#include "interactivetestsupport.h"

#include <corekit/datasingleton.h>

#include <testsupport/waituntil.h>

#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QSet>
#include <QSignalSpy>

#include <functional>

using interactivetest::InteractiveRoomTest;
using interactivetest::Seen;

namespace {

// The service's id of the room's latest vote, race or question of the kind ("votes", "races",
// "phonetic_questions", ...).
QString latestId(const QJsonObject &room, const char *kind)
{
    // A kind the room does not list reads as an empty array, so the caller gets an empty id and
    // its comparison fails instead of the helper.
    const QJsonArray items = room.value(QLatin1String(kind)).toArray();
    // The newest entry is taken to be the last one, so a caller asks after the act whose id it
    // wants. Votes, races and questions all name their id "question_id".
    return items.isEmpty() ? QString() : items.last().toObject().value("question_id").toString();
}

// Builds the body another participant sends through playAs(). voteStart(4, kThreeOptions) gives
// {"vote_start": {"type": 4, "options_array": [A, B, C]}}.
QJsonObject voteStart(int type, const QJsonArray &options)
{
    return {{"vote_start", QJsonObject{{"type", type}, {"options_array", options}}}};
}

// Three entries, which is where the "options" count of 3 in the assistant's vote and in its repeat
// at the rejoin comes from.
const QJsonArray kThreeOptions{QJsonObject{{"option_name", "A"}, {"is_right", true}}, QJsonObject{{"option_name", "B"}},
                               QJsonObject{{"option_name", "C"}}};

} // namespace

// Adds a view of the service's own state to the room fixture, so ids held by the proxy can be
// compared with a second source instead of with themselves.
class InteractiveProxyResults : public InteractiveRoomTest
{
protected:
    // Asks the service anew at each call. A result held across an act is stale, so the
    // expectations call it again.
    QJsonObject room() { return control("room").value("room").toObject(); }
};

// Compares the whole list, so a type registered twice, left out or moved fails here, as does a
// changed number.
TEST_F(InteractiveProxyResults, TheTypesAreRegisteredOnceInTheirOrder)
{
    // A vector keeps repeats and order, both of which a set would hide.
    QVector<int> registered;
    for (const kodec::MsgType type : InteractiveProxy::messageTypes())
        registered << int(type);
    // The numbers are written out rather than taken from the enum, so that a renumbered message
    // type fails too. There are 28, the count the coverage check of the next test relies on.
    EXPECT_EQ(registered, (QVector<int>{232, 770, 751, 231, 261, 551, 211, 171, 172, 192, 201, 212, 222, 182, 121, 122,
                                        252, 711, 731, 761, 871, 891, 971, 981, 1441, 1571, 1581, 1611}));
}

// In order, through the service's own roads where it has one: each row's act brings the result
// types it names; the notifications it gives are its expectation's, nothing else; what a row
// only stores is seen by the row after it.
TEST_F(InteractiveProxyResults, EveryTypeGivesItsNotificationOrItsStoredId)
{
    // These structs and the ids below are captured by reference in the rows' lambdas, so they must
    // be declared before the table and outlive the loop.
    vote_struct teachersVote;
    teachersVote.option_count = 3;
    teachersVote.right_options = {0};
    answer_struct race;
    race.wait_time = 60;
    count_down countDown;
    countDown.wait_time = 30;
    // Filled by one row's expectation and read by later rows. For example assistantsVote is set
    // when the assistant starts a vote, then used by the rejoin row and by the stop row. Moving or
    // removing a row therefore breaks those that follow it.
    QString voteId, assistantsVote, raceId, assistantsRace, spokenId;

    const struct
    {
        const char *what;
        // Serves twice: as the types to wait for after the act and as the row's share of the
        // coverage count.
        QVector<kodec::MsgType> types; // what the service answers and announces, to this client
        std::function<void()> act;
        // A function, not a list, because the ids in it exist only once the act has been answered.
        // It also checks the stored ids, so it must run exactly once and after the wait.
        std::function<QList<Seen>()> expected;
    } rows[] = {
        {"the teacher's vote: its id and time kept, its first statistics asked for and passed on",
         {kodec::VOTE_START_RES, kodec::VOTE_QUERY_RES}, [&] { proxy->broadVote(&teachersVote, 1); },
         [&] {
             // The service's id is read first and the proxy's is compared with it. The total is 0
             // because no student has voted yet.
             voteId = latestId(room(), "votes");
             EXPECT_EQ(proxy->voteId(), voteId);
             return QList<Seen>{{"votequeryres", {{"question_id", voteId}, {"total", 0}}}};
         }},
        {"a student votes; the six seats' statistics", {kodec::VOTE_QUERY_1V6_RES},
         [&] {
             // The student's vote goes in before the query is sent, which is why the statistics
             // hold one result.
             control("vote", {{"user_id", "2001"}, {"options", QJsonArray{"A"}}});
             proxy->queryVote1V6();
         },
         [&] { return QList<Seen>{{"votequeryresovs", {{"question_id", voteId}, {"results", 1}}}}; }},
        {"the groups' ranking", {kodec::VOTE_GROUP_COMPETE_QUERY_RES}, [&] { proxy->queryGroupCompeteRank(proxy->voteId()); },
         [&] { return QList<Seen>{{"vote_group_compete_query_res", {{"groups", 2}}}}; }},
        {"the assistant starts a vote", {kodec::VOTE_START_BROADCAST},
         [&] { playAs("1002", kodec::VOTE_START_REQ, voteStart(4, kThreeOptions)); },
         [&] {
             // Type 4 and three options come back as playAs() sent them; only the id is the
             // service's choice.
             assistantsVote = latestId(room(), "votes");
             return QList<Seen>{{"vote_start_braodcast", {{"question_id", assistantsVote}, {"type", 4}, {"options", 3}}}};
         }},
        {"the teacher comes back while it runs", {kodec::VOTE_NO_FINISH_P2P}, [&] { link->reJoinRoom(); },
         [&] { return QList<Seen>{{"vote_start_braodcast", {{"question_id", assistantsVote}, {"type", 4}, {"options", 3}}}}; }},
        {"the newer start broadcast", {kodec::VOTE_START_NEW_BROADCAST},
         [&] {
             // Pushed by hand with two empty option objects: the notification's count of 2 follows
             // the array's length, not the options' content.
             push(kodec::VOTE_START_NEW_BROADCAST,
                  {{"vote_start_new_broadcast", QJsonObject{{"type", 6}, {"question_id", "vote-new"},
                                                            {"options_array", QJsonArray{QJsonObject{}, QJsonObject{}}}}}});
         },
         [&] { return QList<Seen>{{"vote_start_new_braodcast", {{"question_id", "vote-new"}, {"type", 6}, {"options", 2}}}}; }},
        {"the assistant's vote stopped by its id", {kodec::VOTE_STOP_BROADCAST}, [&] { proxy->stopVote(4, assistantsVote); },
         [&] { return QList<Seen>{{"vote_clearvotedlg", {}, false}}; }},
        {"the teacher's race: its id kept, the count asked for at once", {kodec::OPEN_CONTEST_RES, kodec::QUERY_CONTEST_RES},
         [&] { proxy->broadStartAnswer(&race); },
         [&] {
             // The id must be the one the service gave this race. The count is 0 since the first
             // query goes out before any student answers.
             raceId = latestId(room(), "races");
             EXPECT_EQ(proxy->contestId(), raceId);
             return QList<Seen>{{"querycontestres", {{"count", 0}}}};
         }},
        {"a student answers it", {kodec::SUBMIT_CONTEST_BROADCAST}, [&] { control("answer_race", {{"user_id", "2002"}}); },
         [&] { return QList<Seen>{{"submitcontestbroadcast", {{"question_id", raceId}, {"user_id", "2002"}, {"rank", 1}}}}; }},
        {"the assistant opens a race: its id kept", {kodec::OPEN_CONTEST_BROADCAST},
         [&] { playAs("1002", kodec::OPEN_CONTEST_REQ, {{"open_contest", QJsonObject{{"wait_time", 30}}}}); },
         [&] {
             // From here the stored id is the assistant's race and no longer the teacher's, so the
             // next row's stopAnswer(), which takes no id, closes this one.
             assistantsRace = latestId(room(), "races");
             EXPECT_EQ(proxy->contestId(), assistantsRace);
             return QList<Seen>{{"open_contest_broadcast", {{"question_id", assistantsRace}}}};
         }},
        {"closed by the stored id", {kodec::CLOSE_CONTEST_BROADCAST}, [&] { proxy->stopAnswer(); },
         [&] { return QList<Seen>{{"close_contest_braodcast", {}, false}}; }},
        // The start's broadcast goes to the others only.
        {"the teacher's countdown: its time id kept", {kodec::COUNT_DOWN_START_RES}, [&] { proxy->broadCountDown(&countDown); },
         [&] { return QList<Seen>{}; }},
        {"ended by the stored time id", {kodec::COUNT_DOWN_END_BROADCAST}, [&] { proxy->stopCountDown(); },
         [&] { return QList<Seen>{{"count_down_end", {}, false}}; }},
        {"the assistant's countdown", {kodec::COUNT_DOWN_START_BROADCAST},
         [&] { playAs("1002", kodec::COUNT_DOWN_START_REQ, {{"count_down_start", QJsonObject{{"wait_time", 45}}}}); },
         [&] {
             // The room holds one countdown as an object, not a list, and its id is "time_id", so
             // latestId() cannot be used.
             const QString timeId = room().value("count_down").toObject().value("time_id").toString();
             return QList<Seen>{{"count_down_start", {{"time_id", timeId}, {"wait_time", 45}}}};
         }},
        {"the teacher locks the chat", {kodec::CHAT_CONTROL_RES, kodec::CHAT_CONTROL_BROADCAST},
         [&] {
             // Set before the request because forbid_room repeats this state when the answer
             // comes. The broadcast's flag means open, so one lock gives true in the first
             // notification and false in the second.
             DataSingleton::Instance()->setForbidRoomChat(true);
             link->broadChatControl(true);
         },
         [&] { return QList<Seen>{{"forbid_room", {{"flag", true}}}, {"forbid_room_broacast", {{"flag", false}}}}; }},
        {"a phonetic question: its id kept", {kodec::VOICE_READ_START_RES},
         [&] { proxy->publishPhoneticQuestion(QStringLiteral("apple tree")); }, [&] { return QList<Seen>{}; }},
        {"its statistics at a level, by the stored id", {kodec::VOICE_READ_QUERY_RES}, [&] { proxy->queryPhonetic(3); },
         [&] {
             // The level, 3, also travels as the request's message number and comes back as the
             // text "3" beside the question's id.
             return QList<Seen>{{"voice_read_query_res", {{"question_id", latestId(room(), "phonetic_questions")},
                                                          {"msg_no", "3"}}}};
         }},
        {"a reading question: its id kept", {kodec::READ_SENTENCE_START_RES},
         [&] { proxy->releaseReadingQuestion(QStringLiteral("The sun rises in the east."), 60000); },
         [&] {
             // The start's answer notifies nobody, so the stored id is the only trace of it, and
             // the next row queries with that id.
             EXPECT_EQ(proxy->readingQuestionId(), latestId(room(), "reading_questions"));
             return QList<Seen>{};
         }},
        {"its answers", {kodec::READ_SENTENCE_QUERY_RES},
         [&] { proxy->queryReadingQuestionAnswers(proxy->readingQuestionId()); },
         [&] { return QList<Seen>{{"vote_read_sentence_query_res", {{"submitted", 0}}}}; }},
        {"the draws left", {kodec::GET_REMAIN_LOTTERY_COUNT_RES}, [&] { proxy->getRemainLotteryCount(); },
         [&] { return QList<Seen>{{"get_remain_lottery_count", {{"count", 5}}}}; }},
        {"a draw", {kodec::LOTTERY_RES}, [&] { proxy->sendLotteryReq(2, QStringLiteral("Star prize"), 1, 5); },
         [&] { return QList<Seen>{{"lottery_result", {{"winners", 2}, {"remaining", 4}}}}; }},
        {"the praise list", {kodec::QUERY_PRAISE_STUDENT_LIST_RES},
         [&] {
             // The praise is given before the list is asked for, hence a total of 1.
             control("praise", {{"user_id", "2003"}});
             proxy->sendPraiselistReq(1, 20);
         },
         [&] { return QList<Seen>{{"praiselist_result", {{"total", 1}}}}; }},
        {"an open phonetic question", {kodec::SUBJECTIVE_PHONETIC_START_RES}, [&] { proxy->startOpenPhonetic(); },
         [&] {
             // Kept for the next two rows, which find this question still open and then stop it.
             spokenId = latestId(room(), "subjective_questions");
             return QList<Seen>{{"subjective_phonetic_start", {{"question_id", spokenId}}}};
         }},
        {"the one left open", {kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES}, [&] { proxy->queryHasNoEndPhoneticQuestions(); },
         [&] { return QList<Seen>{{"subjective_phonetic_query", {{"question_id", spokenId}}}}; }},
        {"its stop", {kodec::SUBJECTIVE_PHONETIC_STOP_RES},
         [&] {
             // The stop needs the start time as well as the id, so it is read from the service's
             // last entry. JSON numbers are doubles, which hold whole numbers exactly up to 2^53,
             // before the cast to 64 bits.
             const QJsonArray open = room().value("subjective_questions").toArray();
             proxy->stopOpenPhonetic(spokenId, qint64(open.last().toObject().value("start_time").toDouble()));
         },
         [&] { return QList<Seen>{{"subjective_phonetic_stop", {{"question_id", spokenId}}}}; }},
    };

    // Collects the types as numbers; a type named by two rows would count once.
    QSet<int> covered;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Both marks are taken before the act: the first bounds the service's events, the second
        // the recorder's list. Taken later, they could miss what the act brings at once.
        const int since = service().nextSeq();
        const int from = recorder->seen.size();
        row.act();
        const QList<Seen> seen = seenOnceSent(row.types, since, from);
        // expected() is called only after the wait, when the answers have been handled and the ids
        // are stored. Comparing the whole list makes an extra notification fail as well.
        EXPECT_EQ(seen, row.expected());
        for (const kodec::MsgType type : row.types)
            covered << int(type);
    }
    // The singleton outlives this test, so the lock set by the chat row is taken back.
    DataSingleton::Instance()->setForbidRoomChat(false);
    // The count and the loop below work together: 28 covered types that include each of the 28
    // registered ones leave no room for an unregistered type in the rows.
    EXPECT_EQ(covered.size(), 28) << "every registered type";
    for (const kodec::MsgType type : InteractiveProxy::messageTypes())
        EXPECT_TRUE(covered.contains(int(type))) << int(type);
}

// Starting a vote makes the proxy ask for its statistics by itself. The OVS class uses the 1V6
// query, the other two the ordinary one.
TEST_F(InteractiveProxyResults, TheFirstVoteQueryFollowsTheClassType)
{
    const struct
    {
        GlobalEnum::ClassType type;
        kodec::MsgType query;
        // The query that must stay away for this class type.
        kodec::MsgType other;
    } rows[] = {{GlobalEnum::ClassTypeOVN, kodec::VOTE_QUERY_REQ, kodec::VOTE_QUERY_1V6_REQ},
                {GlobalEnum::ClassTypeOVS, kodec::VOTE_QUERY_1V6_REQ, kodec::VOTE_QUERY_REQ},
                {GlobalEnum::ClassTypeOpen, kodec::VOTE_QUERY_REQ, kodec::VOTE_QUERY_1V6_REQ}};
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.type));
        // Set before the vote starts, since the choice of query is made when the start's answer
        // arrives.
        DataSingleton::Instance()->setClassType(row.type);
        // A recognisable value that the answer must overwrite; without it, a time left from the
        // row before could not be told from a fresh one.
        proxy->setVoteTime(1234);
        vote_struct vote;
        vote.option_count = 2;
        const int since = service().nextSeq();
        proxy->broadVote(&vote, 4);
        const QJsonArray queries = waitRequests(row.query, 1, since);
        ASSERT_EQ(queries.size(), 1);
        // Lets late traffic arrive before anything is counted; a second query or one of the wrong
        // kind would otherwise slip past the checks below.
        drain();
        const QJsonObject started = room().value("votes").toArray().last().toObject();
        const QString id = started.value("question_id").toString();
        EXPECT_EQ(proxy->voteId(), id);
        EXPECT_EQ(proxy->voteTime(), qint64(started.value("timestamp").toDouble())) << "the server's time replaces the teacher's";
        // The body's member has to match the message type, so the id is looked up under the name
        // that belongs to the row's query.
        const QString member = row.query == kodec::VOTE_QUERY_REQ ? "vote_query" : "vote_query_1v6";
        EXPECT_EQ(queries.first().toObject().value(member).toObject().value("question_id").toString(), id);
        EXPECT_EQ(service().events({{"event", "request"}, {"msg_type", int(row.query)}}, since).size(), 1) << "exactly one";
        EXPECT_TRUE(service().events({{"event", "request"}, {"msg_type", int(row.other)}}, since).isEmpty());
    }
}

// Sets the three ids directly, with no question running, and then pushes results for these and for
// other ids.
TEST_F(InteractiveProxyResults, ResultsOfAnotherQuestionGiveNothing)
{
    proxy->setVoteId(QStringLiteral("vote-kept"));
    proxy->setPhoneticId(QStringLiteral("voice-kept"));
    proxy->setContestId(QStringLiteral("race-kept"));
    const auto voteQuery = [](const char *id) {
        return QJsonObject{{"vote_query_res", QJsonObject{{"question_id", id}, {"total_number", 2}}}};
    };
    // Carries no seat results, so the kept vote's notification reports 0.
    const auto seatQuery = [](const char *id) {
        return QJsonObject{{"vote_query_1v6_res", QJsonObject{{"question_id", id}}}};
    };
    // Leaves the message number out, so the notification shows it as empty text.
    const auto phoneticQuery = [](const char *id) {
        return QJsonObject{{"voice_read_query_res", QJsonObject{{"question_id", id}}}};
    };
    const auto raceAnswer = [](const char *id) {
        return QJsonObject{{"contest_submit_broadcast", QJsonObject{{"question_id", id}, {"user_id", "2001"}, {"rank", 1}}}};
    };
    const struct
    {
        const char *what;
        kodec::MsgType type;
        QJsonObject message;
        QList<Seen> expected;
    } rows[] = {
        {"another vote's statistics", kodec::VOTE_QUERY_RES, voteQuery("vote-earlier"), {}},
        {"no vote's statistics", kodec::VOTE_QUERY_RES, voteQuery(""), {}},
        {"the kept vote's", kodec::VOTE_QUERY_RES, voteQuery("vote-kept"), {{"votequeryres", {{"question_id", "vote-kept"}, {"total", 2}}}}},
        {"another vote's seats", kodec::VOTE_QUERY_1V6_RES, seatQuery("vote-earlier"), {}},
        {"the kept vote's seats", kodec::VOTE_QUERY_1V6_RES, seatQuery("vote-kept"),
         {{"votequeryresovs", {{"question_id", "vote-kept"}, {"results", 0}}}}},
        {"another phonetic question's", kodec::VOICE_READ_QUERY_RES, phoneticQuery("voice-earlier"), {}},
        {"the kept phonetic question's", kodec::VOICE_READ_QUERY_RES, phoneticQuery("voice-kept"),
         {{"voice_read_query_res", {{"question_id", "voice-kept"}, {"msg_no", ""}}}}},
        // The race's answers all pass: the race family's row compares them with contestId().
        {"another race's answer", kodec::SUBMIT_CONTEST_BROADCAST, raceAnswer("race-earlier"),
         {{"submitcontestbroadcast", {{"question_id", "race-earlier"}, {"user_id", "2001"}, {"rank", 1}}}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const int since = service().nextSeq();
        const int from = recorder->seen.size();
        push(row.type, row.message);
        // The wait is on the pushed type itself, so an empty list means that the result came and
        // was dropped, not that it was still on its way.
        EXPECT_EQ(seenOnceSent({row.type}, since, from), row.expected);
    }
}

TEST_F(InteractiveProxyResults, AMissingRecordChangesNothingAndTellsOnlyWhatNeedsNoBody)
{
    // A value for the null records to damage: a handler that stored an id without checking its
    // record would lose it.
    proxy->setCountDownId(QStringLiteral("cd-kept"));
    // procMessage() is called directly, so the notifications are complete when the loop ends. They
    // are compared in order, and that order is the registration's.
    for (const kodec::MsgType type : InteractiveProxy::messageTypes())
        proxy->procMessage(type, nullptr);
    // The three notifications without a body.
    EXPECT_EQ(recorder->seen, (QList<Seen>{{"close_contest_braodcast", {}, false},
                                           {"count_down_end", {}, false},
                                           {"vote_clearvotedlg", {}, false}}));
    // The kept time id is checked through the request that uses it: stopCountDown() without an
    // argument must still send "cd-kept".
    const int since = service().nextSeq();
    proxy->stopCountDown();
    const QJsonArray ends = waitRequests(kodec::COUNT_DOWN_END_REQ, 1, since);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends.first().toObject().value("count_down_end").toObject().value("time_id").toString(), QStringLiteral("cd-kept"));
}

TEST_F(InteractiveProxyResults, AVoteRunningAtTheJoinShowsLikeANewOne)
{
    // One body for both messages, so a difference between the two notifications can only come from
    // how each type is handled.
    const QJsonObject start{{"type", 1},
                            {"question_id", "vote-running"},
                            {"teacher_id", "1002"},
                            {"options_array", QJsonArray{QJsonObject{{"option_name", "A"}, {"is_right", true}},
                                                         QJsonObject{{"option_name", "B"}}}}};
    const int since = service().nextSeq();
    push(kodec::VOTE_START_BROADCAST, {{"vote_start_broadcast", start}});
    push(kodec::VOTE_NO_FINISH_P2P, {{"vote_no_finish_p2p", start}});
    // Reads the recorder from its start, as nothing was recorded before the first push.
    const QList<Seen> seen = seenOnceSent({kodec::VOTE_START_BROADCAST, kodec::VOTE_NO_FINISH_P2P}, since, 0);
    const Seen shown{"vote_start_braodcast", {{"question_id", "vote-running"}, {"type", 1}, {"options", 2}}};
    EXPECT_EQ(seen, (QList<Seen>{shown, shown}));
}

// The third row tells the two sources apart: with lock true and state false, forbid_room gives
// false from the state and the broadcast gives false as the reverse of the lock.
TEST_F(InteractiveProxyResults, TheChatLocksAnswerCarriesTheStateAskedFor)
{
    // The answer says nothing of the lock; the broadcast's flag is the open state.
    const struct
    {
        bool lock;
        bool stateBeforeTheAnswer; // what the live-class state holds when the answer comes
    } rows[] = {{true, true}, {false, false}, {true, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "lock " << row.lock << ", state " << row.stateBeforeTheAnswer);
        // Must come before the request; the answer is turned into a notification with whatever the
        // state holds at that moment.
        DataSingleton::Instance()->setForbidRoomChat(row.stateBeforeTheAnswer);
        const int since = service().nextSeq();
        const int from = recorder->seen.size();
        link->broadChatControl(row.lock);
        EXPECT_EQ(seenOnceSent({kodec::CHAT_CONTROL_RES, kodec::CHAT_CONTROL_BROADCAST}, since, from),
                  (QList<Seen>{{"forbid_room", {{"flag", row.stateBeforeTheAnswer}}},
                               {"forbid_room_broacast", {{"flag", !row.lock}}}}));
    }
    DataSingleton::Instance()->setForbidRoomChat(false);
}

TEST_F(InteractiveProxyResults, ARefusedDrawIsASignalAndNoResult)
{
    // Created before the request, since a spy records only what is emitted after it is attached.
    QSignalSpy failed(proxy.get(), &InteractiveProxy::sig_luckyDrawFail);
    // Makes the service refuse the draw with this code, which the signal must hand on unchanged.
    control("set_room", {{"lottery_code", 4044}});
    const int since = service().nextSeq();
    proxy->sendLotteryReq(1, QStringLiteral("Star prize"), 1, 5);
    const QList<Seen> seen = seenOnceSent({kodec::LOTTERY_RES}, since, 0);
    // Put back before the assertions, because a failing ASSERT leaves the test at once and would
    // skip it.
    control("set_room", {{"lottery_code", 0}});
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_EQ(failed.size(), 1);
    // The signal's first argument is the service's code. The size check above keeps first() from
    // being called on an empty spy.
    EXPECT_EQ(failed.first().first().toInt(), 4044);
}
