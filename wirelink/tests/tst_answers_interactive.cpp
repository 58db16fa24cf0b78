// The interactions' answers from bytes: edge values, what is not read, the types without records, and their place in the chain.
#include "answerbytes.h"
#include "recordfields.h"

#include <wirelink/lotteryres.h>
#include <wirelink/phoneticstatics.h>
#include <wirelink/vote_query.h>
#include <wirelink/vote_query_1v6.h>
#include <wirelink/vote_struct.h>

#include <QJsonArray>

#include <functional>

using namespace answerbytes;

namespace {

// Builds the object a case expects from recordFields(): the given fields plus the type name under
// "record". The result is never empty, even without own fields, and the first test relies on this:
// there an empty object means that no record is built, while record("answer_query_struct") still
// asks for one.
QJsonObject record(const char *type, QJsonObject own = {})
{
    // The type name goes in last, and insert() replaces an existing key, so a field of the same
    // name could not hide it. The argument is taken by value, so the caller's object stays as it
    // was.
    own.insert(QStringLiteral("record"), QString::fromLatin1(type));
    return own;
}

// A vote start with four options, the second and the fourth right; what is not read is set too.
template <typename Start>
void fourOptions(Start *start, bool withRight = true)
{
    // The names run from "A" to "D". With withRight set, i == 1 and i == 3 are marked, so the
    // right options are "B" and "D", which startedVote() expects as the zero-based positions 1 and
    // 3.
    for (int i = 0; i < 4; ++i) {
        kodec::VoteOption *option = start->add_options_array();
        option->set_option_name(std::string(1, char('A' + i)));
        option->set_description("option text");
        option->set_is_right(withRight && (i == 1 || i == 3));
    }
    // The question and teacher ids come back in startedVote(). The description and the continue
    // flag below have no counterpart there, and since the objects are compared whole, a record
    // that began to show them would fail the vote cases.
    start->set_question_id("vote-12");
    start->set_teacher_id("1001");
    start->set_vote_description("Which are forces?");
    start->set_belong_continue_right(true);
}

// The body of the plain start broadcast. Its type is set as the bare number 3, whereas the new
// broadcast further down takes an enum value; the template fills both because it touches only the
// fields they share.
kodec::ResponseMessage voteStart(bool withRight)
{
    kodec::ResponseMessage body;
    auto *start = body.mutable_vote_start_broadcast();
    start->set_type(3);
    fourOptions(start, withRight);
    return body;
}

// The counterpart of fourOptions(): what a vote_struct must show after reading it. The type is 3
// by default, and a case with another type overwrites that one field, as the new broadcast does
// with 5.
QJsonObject startedVote(QJsonArray right)
{
    QJsonObject fields{{QStringLiteral("option_count"), 4}, {QStringLiteral("type"), 3},
                       {QStringLiteral("teacher_id"), QStringLiteral("1001")},
                       {QStringLiteral("question_id"), QStringLiteral("vote-12")}};
    // With no right option the key is left out rather than set to an empty array. The comparison
    // is exact, so an empty "right_options" on one side only would count as a difference.
    if (!right.isEmpty())
        fields.insert(QStringLiteral("right_options"), right);
    return record("vote_struct", fields);
}

} // namespace

// One case a row: the package, what the record holds and what the report lists got.
TEST(InteractiveAnswers, RecordsAndReportsFromTheirBytes)
{
    // Used by several rows. Two read the question id from it, one asks for QUERY_CONTEST_RES,
    // whose own member is not set here and so gives a record without fields and a count of 0, and
    // two send it under types that the family leaves alone.
    kodec::ResponseMessage opened;
    opened.mutable_contest_open_res()->set_question_id("r1");
    opened.mutable_contest_open_res()->set_wait_time(60); // not read

    kodec::ResponseMessage newStart;
    // The enum value must arrive in the record as the number 5, the only field in which this row
    // differs from startedVote({1, 3}).
    newStart.mutable_vote_start_new_broadcast()->set_type(kodec::NO_RIGHT_CHOICE_MULTI);
    // The right marks are set here too, by the default argument, and positions 1 and 3 are
    // expected back: the type does not keep the marks from being read.
    fourOptions(newStart.mutable_vote_start_new_broadcast());
    kodec::ResponseMessage unfinished;
    // Type 3 and the same options as in the start broadcast, so the expected record is the same
    // one; only the reported name and number, 770, differ.
    unfinished.mutable_vote_no_finish_p2p()->set_type(3);
    fourOptions(unfinished.mutable_vote_no_finish_p2p());

    kodec::ResponseMessage statistics;
    {
        auto *query = statistics.mutable_vote_query_res();
        query->set_question_id("vote-12");
        // "B" comes twice with "A" between, which separates the two results. The record maps names
        // to counts, so B goes from 2 to 3 and the map ends as A 5, B 3; the summary lists every
        // entry as it came: B-2, A-5, B-3.
        for (const auto &option : {std::make_pair("B", 2u), std::make_pair("A", 5u), std::make_pair("B", 3u)}) {
            auto *analysis = query->add_result_analysis();
            analysis->set_name(option.first);
            analysis->set_count(option.second);
        }
        // The higher id comes first, so a record that sorted its right users would fail against
        // the expected 2002, 2001.
        query->add_right_users("2002");
        query->add_right_users("2001");
        query->set_right_number(2);
        query->set_total_number(4);
    }
    kodec::ResponseMessage seats;
    {
        auto *query = seats.mutable_vote_query_1v6_res();
        query->set_question_id("vote-12");
        auto *vote = query->add_vote_results();
        vote->set_user_id("2001");
        vote->set_nickname("Chen Yu");
        // "A" is chosen twice and must appear once: A, C, A becomes A, C. The nicknames of the
        // group case below, in contrast, keep their repeats.
        for (const char *name : {"A", "C", "A"})
            vote->add_option_selected(name);
        vote->set_is_right(true);
        // Larger than 32 bits can hold. Cut to its low 32 bits it would be 705032704, so the
        // expected 5000000000 shows that this time is kept whole, unlike the reading's duration
        // below.
        vote->set_time(Q_UINT64_C(5000000000));
    }
    kodec::ResponseMessage readings;
    {
        auto *query = readings.mutable_voice_read_query_res();
        query->set_question_id("voice-3");
        query->set_user_total(5);
        query->set_level(2); // not read
        // Level 1 comes twice, with the counts 2 and 4, and the later one stays: the expected map
        // is 1 to 4 and 3 to 1. The levels are written as texts there because JSON object keys are
        // strings.
        for (const auto &level : {std::make_pair(1u, 2u), std::make_pair(3u, 1u), std::make_pair(1u, 4u)}) {
            auto *item = query->add_analysis_list();
            item->set_level(level.first);
            item->set_user_count(level.second);
        }
        auto *good = query->add_good_user_list();
        good->set_user_id("2003");
        good->set_nickname("Li Hao");
        good->set_avatar_url("https://a/3.png");
        // With all 32 bits set this is the largest unsigned value; kept in a signed 32-bit field
        // it reads as -1, which is what the record must show.
        good->set_time(0xFFFFFFFFu);
        good->set_voice_url("https://media.classroom.local/voice/3.mp3");
        good->set_voice_duration(Q_UINT64_C(4294967296) + 1500); // above 32 bits: 1500 is kept
    }
    kodec::ResponseMessage groups;
    {
        auto *group = groups.mutable_group_compete_query_res()->add_group_accuracy_rank();
        group->set_group_id("101");
        group->set_rank(1);
        // 0.75 has an exact binary form, so the float widened to double equals the literal 0.75 in
        // the expected object. A value such as 0.7f would differ after widening and fail the
        // comparison.
        group->set_accuracy(0.75f);
        group->set_right_count(3);
        group->set_wrong_count(1);
        group->set_asistant_nickname("Zhao Min");
        // "Chen Yu" stands first and last, so removing repeats or sorting would change the list;
        // all three entries are expected in this order.
        for (const char *name : {"Chen Yu", "Wang Fang", "Chen Yu"})
            group->add_right_nicknames(name);
        group->add_wrong_nicknames("Li Hao");
    }
    // Sent twice: once as a success, which builds the record, and once with result code 7. The
    // second must build nothing although the same winners are in the body, and it reports the code
    // under "error_code" in place of the size.
    kodec::ResponseMessage winners;
    {
        auto *lottery = winners.mutable_lottery_res();
        lottery->set_remain_count(2);
        // The higher id comes first, so the expected order 2004, 2001 can only be the order of
        // arrival. The reported size is the number of these entries, 2.
        for (const char *id : {"2004", "2001"}) {
            auto *user = lottery->add_lottery_user();
            user->set_user_id(id);
            user->set_nickname(std::string("student ") + id);
        }
    }
    kodec::ResponseMessage praise;
    {
        auto *page = praise.mutable_query_praise_student_list_res();
        // Three entries on the page, one of them a repeat that must stay. The reported size is
        // this 3, not the total of 12 set below, so the two numbers cannot be mixed up unnoticed.
        for (const char *name : {"Chen Yu", "Li Hao", "Chen Yu"})
            page->add_user_list(name);
        page->set_total_num(12);
        page->set_total_page(5);
        page->set_current_page(2);
    }
    kodec::ResponseMessage ranking;
    {
        auto *stop = ranking.mutable_vote_stop_broadcast();
        stop->set_question_id("vote-12");
        // The enum value is expected as the number 3 in the record's type.
        stop->set_type(kodec::MULTIPLE_CHOICE);
        auto *first = stop->add_rank_list();
        first->set_user_id("2002");
        first->set_nickname("Wang Fang");
        first->set_avatar_url("https://a/2.png");
        // As in the reading's time, the unsigned maximum becomes -1 in the signed field.
        first->set_rank(0xFFFFFFFFu); // bit for bit
        first->add_option_names("B");  // not read
    }
    kodec::ResponseMessage stopped;
    stopped.mutable_subjective_phonetic_stop_res()->set_question_id("sp-4");
    kodec::ResponseMessage countDown;
    // Sent under two types: the broadcast turns the id into a count_down record, while
    // COUNT_DOWN_END_RES with the same body only reports its name and number.
    countDown.mutable_count_down_end_broadcast()->set_time_id("cd-9");
    countDown.mutable_count_down_end_broadcast()->set_wait_time(30); // not read

    // The single text reported under "result" for the vote query: each part is a name with its
    // value in braces, and the parts are joined by bars. The right users are in the record but not
    // in this text.
    const QString summary = QStringLiteral("question_id{vote-12}|result_analysis{B-2,A-5,B-3}|right_number{2}|total_number{4}");
    // The rows are independent of each other; each goes through a separate answer() call. Fields
    // that stay at 0 or empty are left out of the expected objects, as the wait times are.
    const struct
    {
        const char *what;
        std::string bytes;
        QJsonObject record; // empty: none built
        QStringList keys;   // after "msgname" and "msgType"
        // The whole list, with the message name and number in front, unlike the keys above, which
        // leave their first two out. It is empty for the types the family leaves alone.
        QList<QVariant> values;
    } cases[] = {
        {"the opened race's name tells of its query, the wait time stays 0", package(kodec::OPEN_CONTEST_RES, opened),
         record("answer_struct", {{QStringLiteral("question_id"), QStringLiteral("r1")}}), {QStringLiteral("question_id")},
         {QStringLiteral("OPEN_CONTEST_RES --QUERY_CONTEST_REQ "), 171, QStringLiteral("r1")}},
        {"the broadcast reads the same member", package(kodec::OPEN_CONTEST_BROADCAST, opened),
         record("answer_struct", {{QStringLiteral("question_id"), QStringLiteral("r1")}}), {QStringLiteral("question_id")},
         {QStringLiteral("OPEN_CONTEST_BROADCAST"), 172, QStringLiteral("r1")}},
        {"right marks at the second and fourth option", package(kodec::VOTE_START_BROADCAST, voteStart(true)),
         startedVote({1, 3}), {}, {QStringLiteral("VOTE_START_BROADCAST"), 232}},
        {"no right option", package(kodec::VOTE_START_BROADCAST, voteStart(false)), startedVote({}), {},
         {QStringLiteral("VOTE_START_BROADCAST"), 232}},
        {"the new broadcast's type is an enum", package(kodec::VOTE_START_NEW_BROADCAST, newStart),
         [&] { QJsonObject r = startedVote({1, 3}); r.insert(QStringLiteral("type"), 5); return r; }(), {},
         {QStringLiteral("VOTE_START_NEW_BROADCAST"), 751}},
        {"the unfinished vote", package(kodec::VOTE_NO_FINISH_P2P, unfinished), startedVote({1, 3}), {},
         {QStringLiteral("VOTE_NO_FINISH_P2P"), 770}},
        {"a name that comes again overwrites its count, the summary keeps the arrival order",
         package(kodec::VOTE_QUERY_RES, statistics),
         record("vote_query", {{QStringLiteral("question_id"), QStringLiteral("vote-12")},
                               {QStringLiteral("result_analysis"), QJsonObject{{QStringLiteral("A"), 5}, {QStringLiteral("B"), 3}}},
                               {QStringLiteral("right_users"), QJsonArray{QStringLiteral("2002"), QStringLiteral("2001")}},
                               {QStringLiteral("right_number"), 2}, {QStringLiteral("total_number"), 4}}),
         {QStringLiteral("result")}, {QStringLiteral("VOTE_QUERY_RES"), 261, summary}},
        {"the six-seat options are a set", package(kodec::VOTE_QUERY_1V6_RES, seats),
         record("vote_query_1v6",
                {{QStringLiteral("question_id"), QStringLiteral("vote-12")},
                 {QStringLiteral("vote_results"),
                  QJsonArray{QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2001")}, {QStringLiteral("nickname"), QStringLiteral("Chen Yu")},
                                         {QStringLiteral("option_selected"), QJsonArray{QStringLiteral("A"), QStringLiteral("C")}},
                                         {QStringLiteral("time"), 5000000000.0}, {QStringLiteral("is_right"), true}}}}}),
         {}, {QStringLiteral("VOTE_QUERY_1V6_RES"), 551}},
        {"the low 32 bits of a long reading, a level that comes again overwrites, the message number in the base",
         [&] {
             // The message number belongs to the head frame, not to the body, so the finished
             // package is parsed, given the number and serialized again. It must come back in the
             // record as "extra".
             kodec::ResponsePackage p;
             p.ParseFromString(package(kodec::VOICE_READ_QUERY_RES, readings));
             p.mutable_head_frame()->set_msg_no("{no-731}");
             return p.SerializeAsString();
         }(),
         record("phoneticStatics",
                {{QStringLiteral("question_id"), QStringLiteral("voice-3")}, {QStringLiteral("user_total"), 5},
                 {QStringLiteral("analysis_list"), QJsonObject{{QStringLiteral("1"), 4}, {QStringLiteral("3"), 1}}},
                 {QStringLiteral("good_user_list"),
                  QJsonArray{QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2003")}, {QStringLiteral("nickname"), QStringLiteral("Li Hao")},
                                         {QStringLiteral("avatar_url"), QStringLiteral("https://a/3.png")},
                                         {QStringLiteral("voice_url"), QStringLiteral("https://media.classroom.local/voice/3.mp3")},
                                         {QStringLiteral("time"), -1}, {QStringLiteral("voice_duration"), 1500}}}},
                 {QStringLiteral("extra"), QStringLiteral("{no-731}")}}),
         {}, {QStringLiteral("VOICE_READ_QUERY_RES"), 731}},
        {"the group accuracy widened, the names in wire order", package(kodec::VOTE_GROUP_COMPETE_QUERY_RES, groups),
         record("groupCompeteInfo",
                {{QStringLiteral("group_accuracy_rank"),
                  QJsonArray{QJsonObject{{QStringLiteral("group_id"), QStringLiteral("101")}, {QStringLiteral("rank"), 1},
                                         {QStringLiteral("accuracy"), 0.75}, {QStringLiteral("right_count"), 3},
                                         {QStringLiteral("wrong_count"), 1}, {QStringLiteral("asistant_nickname"), QStringLiteral("Zhao Min")},
                                         {QStringLiteral("right_nicknames"), QJsonArray{QStringLiteral("Chen Yu"), QStringLiteral("Wang Fang"), QStringLiteral("Chen Yu")}},
                                         {QStringLiteral("wrong_nicknames"), QJsonArray{QStringLiteral("Li Hao")}}}}}}),
         {}, {QStringLiteral("VOTE_GROUP_COMPETE_QUERY_RES"), 761}},
        {"the winners in wire order and their number", package(kodec::LOTTERY_RES, winners),
         record("LotteryRes", {{QStringLiteral("remain_count"), 2},
                               {QStringLiteral("lottery_user"),
                                QJsonArray{QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2004")}, {QStringLiteral("nickname"), QStringLiteral("student 2004")}},
                                           QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2001")}, {QStringLiteral("nickname"), QStringLiteral("student 2001")}}}}}),
         {QStringLiteral("size")}, {QStringLiteral("LOTTERY_RES"), 981, 2}},
        {"a failed draw builds nothing and names its code", package(kodec::LOTTERY_RES, winners, 7, "no draws left"), {},
         {QStringLiteral("error_code")}, {QStringLiteral("LOTTERY_RES"), 981, 7}},
        {"the praise list's page, entries as they come", package(kodec::QUERY_PRAISE_STUDENT_LIST_RES, praise),
         record("PraiseListInfo", {{QStringLiteral("user_list"), QJsonArray{QStringLiteral("Chen Yu"), QStringLiteral("Li Hao"), QStringLiteral("Chen Yu")}},
                                   {QStringLiteral("total_num"), 12}, {QStringLiteral("total_page"), 5}, {QStringLiteral("current_page"), 2}}),
         {QStringLiteral("size"), QStringLiteral("totalnum"), QStringLiteral("totalpage"), QStringLiteral("currentpage")},
         {QStringLiteral("QUERY_PRAISE_STUDENT_LIST_RES"), 1441, 3, 12, 5, 2}},
        {"the ranking's numbers bit for bit, its option names unread", package(kodec::VOTE_STOP_BROADCAST, ranking),
         record("vote_rank_broadcast",
                {{QStringLiteral("question_id"), QStringLiteral("vote-12")}, {QStringLiteral("type"), 3},
                 {QStringLiteral("rank_list"),
                  QJsonArray{QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2002")}, {QStringLiteral("nickname"), QStringLiteral("Wang Fang")},
                                         {QStringLiteral("avatar_url"), QStringLiteral("https://a/2.png")}, {QStringLiteral("rank"), -1}}}}}),
         {}, {QStringLiteral("VOTE_STOP_BROADCAST"), 252}},
        {"the stop answer's start time is 0", package(kodec::SUBJECTIVE_PHONETIC_STOP_RES, stopped),
         record("SubjectivePhoneticRes", {{QStringLiteral("question_id"), QStringLiteral("sp-4")}}), {},
         {QStringLiteral("SUBJECTIVE_PHONETIC_STOP_RES"), 1581}},
        {"the end broadcast's wait time stays 0", package(kodec::COUNT_DOWN_END_BROADCAST, countDown),
         record("count_down", {{QStringLiteral("time_id"), QStringLiteral("cd-9")}}), {},
         {QStringLiteral("COUNT_DOWN_END_BROADCAST"), 222}},
        {"another member reads as an empty one", package(kodec::QUERY_CONTEST_RES, opened), record("answer_query_struct"),
         {QStringLiteral("count")}, {QStringLiteral("QUERY_CONTEST_RES"), 201, 0}},
        {"a questionnaire's answer is its result", package(kodec::QUESTIONNAIRE_RES, {}, 0, "saved"),
         record("Context", {{QStringLiteral("msg"), QStringLiteral("saved")}}), {}, {QStringLiteral("QUESTIONNAIRE_RES"), 1011}},
        {"the logged-only types", package(kodec::COUNT_DOWN_END_RES, countDown), {}, {}, {QStringLiteral("COUNT_DOWN_END_RES"), 221}},
        {"", package(kodec::SUBMIT_CONTEST_RES), {}, {}, {QStringLiteral("SUBMIT_CONTEST_RES"), 181}},
        {"", package(kodec::VOTE_STOP_RES), {}, {}, {QStringLiteral("VOTE_STOP_RES"), 251}},
        {"", package(kodec::QUESTION_SCREENSHOT_SAVE_RES), {}, {}, {QStringLiteral("QUESTION_SCREENSHOT_SAVE_RES"), 921}},
        {"a type of no interaction is left alone", package(kodec::DEFAULT, opened), {}, {}, {}},
        {"", package(kodec::OPEN_CONTEST_REQ, opened), {}, {}, {}},
    };
    for (const auto &c : cases) {
        const Answer a = answer(answerchain::Interactive, c.bytes);
        // An empty expected object stands for "no record", so this check and the next one together
        // tell a missing record from one whose fields are all at their defaults.
        EXPECT_EQ(a.built, !c.record.isEmpty()) << c.what;
        EXPECT_EQ(recordFields(a.record.get()), c.record) << c.what;
        // The first two keys are expected in every row, even where the values stay empty: they are
        // there before the family adds anything, and a type it does not know leaves them as they
        // are.
        EXPECT_EQ(a.keys, QStringList({QStringLiteral("msgname"), QStringLiteral("msgType")}) + c.keys) << c.what;
        EXPECT_EQ(a.values, c.values) << c.what;
    }
}

// The chain asks the family after the earlier ones and, unless it builds a record, the later ones.
TEST(InteractiveAnswers, WithoutARecordTheLaterFamiliesAreAsked)
{
    const struct
    {
        kodec::MsgType type;
        QList<answerchain::Family> askedFrom; // the families asked from the interactions on
        bool built;
    } cases[] = {
        {kodec::SUBMIT_CONTEST_RES, {answerchain::Interactive, answerchain::Player, answerchain::Other}, false},
        {kodec::COUNT_DOWN_END_RES, {answerchain::Interactive, answerchain::Player, answerchain::Other}, false},
        {kodec::VOTE_STOP_RES, {answerchain::Interactive, answerchain::Player, answerchain::Other}, false},
        {kodec::QUESTION_SCREENSHOT_SAVE_RES, {answerchain::Interactive, answerchain::Player, answerchain::Other}, false},
        {kodec::CLOSE_CONTEST_BROADCAST, {answerchain::Interactive}, true},
        // Unknown to every family: asked with the lists as the dispatch began them.
        {kodec::MsgType(1999), {answerchain::Interactive, answerchain::Player, answerchain::Other}, false},
        // Built earlier: the interactions are not asked at all.
        {kodec::GET_USER_LIST_RES, {}, true},
    };
    // Runs the whole chain for each type, not just one family as answer() does above, and notes
    // through the callback which families were asked and what the lists held.
    for (const auto &c : cases) {
        kodec::ResponsePackage parsed;
        // The package has no body of its own here, since only the type decides the path. A failed
        // parse ends the test, as the checks below would then describe an empty package.
        ASSERT_TRUE(parsed.ParseFromString(package(c.type)));
        // The lists as the chain needs them at the start: two keys and no values. The values for
        // the name and the number are added only by a family that knows the type.
        QStringList keys{QStringLiteral("msgname"), QStringLiteral("msgType")};
        QList<QVariant> values;
        QList<answerchain::Family> asked;
        QList<QList<QVariant>> interactiveLists;
        const std::unique_ptr<Context> built = answerchain::process(
            parsed, keys, values,
            [&](answerchain::Family family, const QStringList &k, const QList<QVariant> &v, const Context *) {
                // Counts on the enumerators standing in the order in which the chain asks: the
                // families before the interactions have smaller values and are left out.
                // GET_USER_LIST_RES therefore ends with an empty list, although earlier families
                // were asked.
                if (family >= answerchain::Interactive)
                    asked << family;
                if (family == answerchain::Interactive) {
                    // Keeps a copy of the values as they are at this call, so entries added by
                    // later families cannot change what is checked below.
                    interactiveLists << v;
                    EXPECT_EQ(k.size(), 2) << int(c.type);
                }
            });
        // Compares the order as well as the members. After CLOSE_CONTEST_BROADCAST the list must
        // end at the interactions, because a built record stops the chain.
        EXPECT_EQ(asked, c.askedFrom) << int(c.type);
        EXPECT_EQ(bool(built), c.built) << int(c.type);
        // Skipped when the interactions were not asked, as there is no copy to look at. The size
        // is asserted first because first() must not be called on an empty list.
        if (!c.askedFrom.isEmpty()) {
            ASSERT_EQ(interactiveLists.size(), 1) << int(c.type) << ": one report of the family's own";
            // No family knows 1999, so no values were added. For the known types the number is at
            // index 1, behind the name; value(1) gives an invalid QVariant if the list is too
            // short, so that shows as a failed comparison and not as a bad access.
            if (c.type == kodec::MsgType(1999))
                EXPECT_TRUE(interactiveLists.first().isEmpty());
            else
                EXPECT_EQ(interactiveLists.first().value(1), int(c.type));
        }
    }
}
