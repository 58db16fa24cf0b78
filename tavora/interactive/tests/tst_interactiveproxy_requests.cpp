// The interaction proxy's requests against the classroom service: each wrapper's request arrives
// with its fields, with the stored id or with the one given.
#include "interactivetestsupport.h"

#include <wirelink/answer_struct.h>
#include <wirelink/count_down.h>
#include <wirelink/vote_struct.h>
#include <wirelink/vote_submit.h>

#include <msg_type.pb.h>

#include <functional>

using interactivetest::InteractiveRoomTest;

namespace {

// Builds an option as the service reports it. A false is_right is the field's default and is not
// shown, so it is left out here; writing it as false would make the object comparison fail.
QJsonObject option(const char *name, bool right = false)
{
    QJsonObject o{{"option_name", name}};
    if (right)
        o.insert("is_right", true);
    return o;
}

} // namespace

class InteractiveProxyRequests : public InteractiveRoomTest
{
};

// The no-argument forms must send the id held by the proxy and the others the id they are given,
// so the two use values that cannot be confused, such as "vote-stored" and "vote-given".
TEST_F(InteractiveProxyRequests, EachWrapperSendsItsRequestWithTheStoredOrTheGivenId)
{
    // Holds a count and the indexes of the right options, no names. The wrapper supplies those: 3
    // options with index 1 right become A, B (right) and C.
    vote_struct vote;
    vote.option_count = 3;
    vote.right_options = {1};
    // With type 6 the two options are named yes and no instead of A and B, and the description is
    // sent along.
    vote_struct survey;
    survey.option_count = 2;
    survey.description = QStringLiteral("Did you finish page 12?");
    // Selected index 0 is sent as the option name "A". The teacher's id and is_right come from the
    // call's arguments, not from this struct.
    vote_submit submission;
    submission.question_id = QStringLiteral("vote-7");
    submission.selected_options = {0};
    count_down countDown;
    countDown.wait_time = 90;
    answer_struct race;
    race.wait_time = 60;

    // Row order matters for the stored ids. queryVote sets "vote-stored", and queryVote1V6 and
    // stopVote rely on it; stopAnswer relies on queryAnswer's row, and queryPhonetic on
    // stopPhoneticQuestion's. The calls with a given id in between must leave the stored one
    // alone, which the later rows prove.
    const struct
    {
        const char *what;
        // Sets the stored id first where the row needs its own, then makes the one call under
        // test.
        std::function<void()> call;
        kodec::MsgType type;
        // The body's member the service found filled. It is empty for getRemainLotteryCount, whose
        // request has none.
        const char *member;
        // 64-bit fields appear as text, as protobuf's JSON form writes them. The record time
        // 5000000123 is above 2^32, so a cut to 32 bits would show as 705032827.
        QJsonObject fields; // the member as the service decoded it (fields at their default are not shown)
        // Null means the number is not checked. Only queryPhonetic's row gives one: level 4 is
        // sent both as a field and as the message number "4".
        const char *msgNo = nullptr; // the request's message number, where the wrapper chooses it
    } rows[] = {
        {"broadVote", [&] { proxy->broadVote(&vote, 1); }, kodec::VOTE_START_REQ, "vote_start",
         {{"type", 1}, {"options_array", QJsonArray{option("A"), option("B", true), option("C")}}}},
        {"broadVote, a quick survey", [&] { proxy->broadVote(&survey, 6); }, kodec::VOTE_START_REQ, "vote_start",
         {{"type", 6}, {"vote_description", "Did you finish page 12?"}, {"options_array", QJsonArray{option("yes"), option("no")}}}},
        {"broadVoteSubmit", [&] { proxy->broadVoteSubmit(QStringLiteral("1001"), &submission, true, false); },
         kodec::SUBMIT_VOTE_REQ, "submit_vote",
         {{"question_id", "vote-7"}, {"option_names", QJsonArray{"A"}}, {"is_right", true}, {"teacher_id", "1001"}}},
        {"broadCountDown", [&] { proxy->broadCountDown(&countDown); }, kodec::COUNT_DOWN_START_REQ, "count_down_start",
         {{"wait_time", 90}}},
        {"broadStartAnswer", [&] { proxy->broadStartAnswer(&race); }, kodec::OPEN_CONTEST_REQ, "open_contest",
         {{"wait_time", 60}}},
        {"stopCountDown", [&] { proxy->setCountDownId(QStringLiteral("cd-stored")); proxy->stopCountDown(); }, kodec::COUNT_DOWN_END_REQ, "count_down_end", {{"time_id", "cd-stored"}}},
        {"stopCountDown(id)", [&] { proxy->stopCountDown(QStringLiteral("cd-given")); }, kodec::COUNT_DOWN_END_REQ,
         "count_down_end", {{"time_id", "cd-given"}}},
        {"queryVote", [&] { proxy->setVoteId(QStringLiteral("vote-stored")); proxy->queryVote(); }, kodec::VOTE_QUERY_REQ, "vote_query", {{"question_id", "vote-stored"}}},
        {"queryVote(id)", [&] { proxy->queryVote(QStringLiteral("vote-given")); }, kodec::VOTE_QUERY_REQ, "vote_query",
         {{"question_id", "vote-given"}}},
        {"queryVote1V6", [&] { proxy->queryVote1V6(); }, kodec::VOTE_QUERY_1V6_REQ, "vote_query_1v6",
         {{"question_id", "vote-stored"}}},
        {"queryVote1V6(id)", [&] { proxy->queryVote1V6(QStringLiteral("vote-given")); }, kodec::VOTE_QUERY_1V6_REQ,
         "vote_query_1v6", {{"question_id", "vote-given"}}},
        {"stopVote", [&] { proxy->stopVote(3); }, kodec::VOTE_STOP_REQ, "vote_stop", {{"question_id", "vote-stored"}, {"type", 3}}},
        {"stopVote(type, id)", [&] { proxy->stopVote(5, QStringLiteral("vote-given")); }, kodec::VOTE_STOP_REQ, "vote_stop",
         {{"question_id", "vote-given"}, {"type", 5}}},
        {"queryAnswer", [&] { proxy->setContestId(QStringLiteral("race-stored")); proxy->queryAnswer(); }, kodec::QUERY_CONTEST_REQ, "query_contest", {{"question_id", "race-stored"}}},
        {"queryAnswer(id)", [&] { proxy->queryAnswer(QStringLiteral("race-given")); }, kodec::QUERY_CONTEST_REQ,
         "query_contest", {{"question_id", "race-given"}}},
        {"stopAnswer", [&] { proxy->stopAnswer(); }, kodec::CLOSE_CONTEST_REQ, "close_contest", {{"question_id", "race-stored"}}},
        {"stopAnswer(id)", [&] { proxy->stopAnswer(QStringLiteral("race-given")); }, kodec::CLOSE_CONTEST_REQ,
         "close_contest", {{"question_id", "race-given"}}},
        {"broadRaiseHands", [&] { proxy->broadRaiseHands(true); }, kodec::RTC_HANDS_UP_REQ, "rtc_hands_up", {{"operation", 1}}},
        {"applyAnswer", [&] { proxy->applyAnswer(QStringLiteral("race-given")); }, kodec::SUBMIT_CONTEST_REQ,
         "submit_contest", {{"question_id", "race-given"}}},
        {"publishPhoneticQuestion", [&] { proxy->publishPhoneticQuestion(QStringLiteral("apple tree")); },
         kodec::VOICE_READ_START_REQ, "voice_read_start", {{"sample_text", "apple tree"}}},
        {"stopPhoneticQuestion", [&] { proxy->setPhoneticId(QStringLiteral("voice-stored")); proxy->stopPhoneticQuestion(); }, kodec::VOICE_READ_STOP_REQ, "voice_read_stop",
         {{"question_id", "voice-stored"}}},
        {"stopPhoneticQuestion(id)", [&] { proxy->stopPhoneticQuestion(QStringLiteral("voice-given")); },
         kodec::VOICE_READ_STOP_REQ, "voice_read_stop", {{"question_id", "voice-given"}}},
        {"queryPhonetic", [&] { proxy->queryPhonetic(4); }, kodec::VOICE_READ_QUERY_REQ, "voice_read_query",
         {{"question_id", "voice-stored"}, {"level", 4}}, "4"},
        {"queryGroupCompeteRank", [&] { proxy->queryGroupCompeteRank(QStringLiteral("vote-given")); },
         kodec::VOTE_GROUP_COMPETE_QUERY_REQ, "group_compete_query", {{"question_id", "vote-given"}}},
        {"releaseReadingQuestion", [&] { proxy->releaseReadingQuestion(QStringLiteral("The sun rises."), 5000000123LL); },
         kodec::READ_SENTENCE_START_REQ, "read_sentence_start", {{"text", "The sun rises."}, {"max_record_time", "5000000123"}}},
        {"queryReadingQuestionAnswers", [&] { proxy->queryReadingQuestionAnswers(QStringLiteral("read-given")); },
         kodec::READ_SENTENCE_QUERY_REQ, "read_sentence_query", {{"question_id", "read-given"}}},
        {"endReadingQuestion", [&] { proxy->endReadingQuestion(QStringLiteral("read-given")); }, kodec::READ_SENTENCE_STOP_REQ,
         "read_sentence_stop", {{"question_id", "read-given"}}},
        // The token alone.
        {"getRemainLotteryCount", [&] { proxy->getRemainLotteryCount(); }, kodec::GET_REMAIN_LOTTERY_COUNT_REQ, "", {}},
        {"sendLotteryReq", [&] { proxy->sendLotteryReq(3, QStringLiteral("Star prize"), 2, 10); }, kodec::LOTTERY_REQ,
         "lottery_req", {{"count", 3}, {"name", "Star prize"}, {"lottery_type", 2}, {"reward_count", 10}}},
        {"sendPraiselistReq", [&] { proxy->sendPraiselistReq(2, 20); }, kodec::QUERY_PRAISE_STUDENT_LIST_REQ,
         "query_praise_student_list_req", {{"page_num", 2}, {"page_size", 20}}},
        {"startOpenPhonetic", [&] { proxy->startOpenPhonetic(); }, kodec::SUBJECTIVE_PHONETIC_START_REQ,
         "subjective_phonetic_start_req", {}},
        {"queryHasNoEndPhoneticQuestions", [&] { proxy->queryHasNoEndPhoneticQuestions(); },
         kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_REQ, "teacher_query_subjective_phonetic_req", {}},
        {"stopOpenPhonetic", [&] { proxy->stopOpenPhonetic(QStringLiteral("sp-given"), 1765000000123LL); },
         kodec::SUBJECTIVE_PHONETIC_STOP_REQ, "subjective_phonetic_stop_req",
         {{"question_id", "sp-given"}, {"start_time", "1765000000123"}}},
        {"saveQuestionScreenshot", [&] { proxy->saveQuestionScreenshot(QStringLiteral("vote-given"), QStringLiteral("https://x/1.png")); },
         kodec::QUESTION_SCREENSHOT_SAVE_REQ, "question_screenshot_save",
         {{"question_id", "vote-given"}, {"question_url", "https://x/1.png"}}},
    };

    // The starts' answers replace the stored ids: the rows of the stored forms set theirs first.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Taken before the call, so a request of the same type from an earlier row, such as the
        // first broadVote, is not mistaken for this one.
        const int since = service().nextSeq();
        row.call();
        // Waits by message type alone; the member and the fields are compared afterwards, so a
        // wrong body is reported as such and not as a timeout.
        const QJsonArray requests =
            service().waitEvents({{"event", "request"}, {"msg_type", int(row.type)}}, 1, since);
        // Stops the test here when nothing came, as first() on an empty array is not allowed.
        ASSERT_EQ(requests.size(), 1);
        const QJsonObject request = requests.first().toObject();
        // Checked apart from the fields: for startOpenPhonetic the expected fields are empty, and
        // a body under another member would also read as an empty object.
        EXPECT_EQ(request.value("member").toString(), QString::fromLatin1(row.member));
        const QJsonObject body = request.value("body").toObject();
        // Compares the whole object, so a field too many fails like a missing one. For a row
        // without a member the lookup gives an empty object, equal to its empty fields.
        EXPECT_EQ(body.value(QString::fromLatin1(row.member)).toObject(), row.fields);
        // The token lies beside the member in the body, outside the comparison above, so it is
        // checked separately for each row.
        EXPECT_FALSE(body.value("token").toString().isEmpty()) << "the request carries the token";
        if (row.msgNo) {
            EXPECT_EQ(request.value("msg_no").toString(), QString::fromLatin1(row.msgNo));
        }
        // Its answer (or refusal) has been handled before the next row.
        drain();
    }
}
