// The interaction records: their initial values, copies that outlive their source, and deletion through the base.
//
// Also built with AddressSanitizer (wirelink/fuzz, the clang build), where a member that a
// deletion through Context leaves behind shows as a leak.
#include <wirelink/answer_broad.h>
#include <wirelink/answer_query_struct.h>
#include <wirelink/answer_struct.h>
#include <wirelink/count_down.h>
#include <wirelink/getremainlotterycountres.h>
#include <wirelink/groupcompeteinfo.h>
#include <wirelink/lotteryres.h>
#include <wirelink/phoneticstatics.h>
#include <wirelink/praiselistinfo.h>
#include <wirelink/questionnairequeryresult.h>
#include <wirelink/readingquestionanswerinfo.h>
#include <wirelink/subjectivephoneticres.h>
#include <wirelink/vote_query.h>
#include <wirelink/vote_query_1v6.h>
#include <wirelink/vote_rank_broadcast.h>
#include <wirelink/vote_struct.h>
#include <wirelink/vote_submit.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

// Tests the records used for votes, answers, lotteries and similar interactions, which derive from
// Context. seatVote() builds one seat's vote, and the kFilled table pairs a record's name with a
// function that allocates that record with sample data. The last test walks the table and deletes
// what it gets through a Context pointer, so a new record type is covered there by adding a row.
// The other tests check default values, the meaning of option positions, and that copied, assigned
// and moved records stay intact once their source is gone.
vote_query_item seatVote(const char *userId, QSet<QString> options)
{
    vote_query_item item;
    item.user_id = QString::fromLatin1(userId);
    item.nickname = QStringLiteral("Wang Fang");
    item.option_selected = std::move(options);
    item.time = 1765000000123ull;
    item.is_right = true;
    // msg belongs to the Context base. Setting it lets the copy test notice an element copy that
    // carries over the derived fields but drops the base part.
    item.msg = QStringLiteral("element base");
    return item;
}

// Every record of the family, with each of its containers holding something.
const std::pair<const char *, std::function<Context *()>> kFilled[] = {
    {"answer_struct", [] { auto *r = new answer_struct; r->question_id = QStringLiteral("race-1"); r->wait_time = 60; return r; }},
    {"answer_broad", [] { auto *r = new answer_broad; r->nickname = QStringLiteral("Chen Yu"); r->rank = 2; return r; }},
    {"answer_query_struct", [] { auto *r = new answer_query_struct; r->count = 2; return r; }},
    {"count_down", [] { auto *r = new count_down; r->time_id = QStringLiteral("cd-1"); r->wait_time = 30; return r; }},
    {"vote_struct", [] { auto *r = new vote_struct; r->right_options = {0, 2}; r->description = QStringLiteral("Ready?"); return r; }},
    {"vote_submit", [] { auto *r = new vote_submit; r->selected_options = {1, 3}; return r; }},
    {"vote_query", [] {
         // The list and the map each allocate storage of their own, so a destructor that is
         // skipped for either one leaves memory behind.
         auto *r = new vote_query;
         r->right_users = QStringList{QStringLiteral("2001")};
         r->result_analysis = {{QStringLiteral("A"), 3}};
         return r;
     }},
    {"vote_query_1v6", [] { auto *r = new vote_query_1v6; r->vote_results = {seatVote("2001", {QStringLiteral("A")})}; return r; }},
    {"vote_query_item", [] { return new vote_query_item(seatVote("2002", {QStringLiteral("B"), QStringLiteral("C")})); }},
    {"vote_rank_broadcast", [] { auto *r = new vote_rank_broadcast; r->rank_list = {{QStringLiteral("2001"), QStringLiteral("Chen Yu"), QStringLiteral("https://a/1.png"), 1}}; return r; }},
    {"groupCompeteInfo", [] {
         // This record nests containers two deep: the rank list holds a group, and the group holds
         // two name lists. Deleting the record has to release both levels.
         auto *r = new groupCompeteInfo;
         groupAccuracyInfo group;
         group.group_id = QStringLiteral("101");
         group.right_nicknames = {QStringLiteral("Chen Yu")};
         group.wrong_nicknames = {QStringLiteral("Wang Fang")};
         r->group_accuracy_rank = {group};
         return r;
     }},
    {"phoneticStatics", [] {
         auto *r = new phoneticStatics;
         // One map entry, key 3 with value 2, not a list of two numbers.
         r->analysis_list = {{3, 2}};
         excellent best;
         best.voice_url = QStringLiteral("https://media.classroom.local/voice/1.mp3");
         r->good_user_list = {best};
         return r;
     }},
    {"excellent", [] { auto *r = new excellent; r->voice_url = QStringLiteral("https://media.classroom.local/voice/2.mp3"); return r; }},
    {"SubjectivePhoneticRes", [] { auto *r = new SubjectivePhoneticRes; r->question_id = QStringLiteral("sp-1"); r->start_time = 1765000000000ull; return r; }},
    {"readingQuestionAnswerInfo", [] {
         auto *r = new readingQuestionAnswerInfo;
         // The outer braces are the list and the inner ones a single item. Its values are matched
         // by position, so reordering the item's members means reordering them here too.
         r->result_analysis = {{QStringLiteral("Li Hao"), 4000, QStringLiteral("https://a/r.mp3"), 5200, QStringLiteral("2003")}};
         return r;
     }},
    {"GetRemainLotteryCountRes", [] { auto *r = new GetRemainLotteryCountRes; r->count = 3; return r; }},
    {"LotteryRes", [] { auto *r = new LotteryRes; r->lottery_user = {{QStringLiteral("2004"), QStringLiteral("Zhou Jie"), QStringLiteral("https://a/4.png")}}; return r; }},
    {"PraiseListInfo", [] { auto *r = new PraiseListInfo; r->user_list = {QStringLiteral("Chen Yu"), QStringLiteral("Li Hao")}; return r; }},
    {"QuestionnaireQueryResult", [] { auto *r = new QuestionnaireQueryResult; r->questionnaire_num = 1; return r; }},
};

} // namespace

TEST(InteractiveRecords, StartEmpty)
{
    // The records in this test are declared without braces or arguments. The zeros checked below
    // therefore have to come from the types themselves, not from the way the objects are created.
    const vote_struct vote;
    EXPECT_EQ(vote.option_count, 0);
    EXPECT_TRUE(vote.right_options.isEmpty());
    EXPECT_EQ(vote.type, 0);
    EXPECT_TRUE(vote.description.isEmpty());
    EXPECT_EQ(vote.timestamp, 0u);
    EXPECT_EQ(vote.code, 0);
    EXPECT_TRUE(vote.msg.isEmpty() && vote.extra.isEmpty());

    const answer_struct race;
    EXPECT_EQ(race.wait_time, 0);
    const excellent best;
    EXPECT_EQ(best.time, 0);
    EXPECT_EQ(best.voice_duration, 0);
    const vote_query_item seat;
    EXPECT_FALSE(seat.is_right);
    EXPECT_EQ(seat.time, 0u);
    const groupAccuracyInfo group;
    EXPECT_EQ(group.accuracy, 0.0);
    EXPECT_TRUE(group.right_nicknames.isEmpty());
    const SubjectivePhoneticRes phonetic;
    EXPECT_EQ(phonetic.start_time, 0u);
    const readingAnswerItem reading;
    EXPECT_EQ(reading.record_time, 0u);
    EXPECT_EQ(reading.used_time, 0u);
    const PraiseListInfo praised;
    EXPECT_TRUE(praised.user_list.isEmpty());
    EXPECT_EQ(praised.total_num + praised.total_page + praised.current_page, 0);

    // The element structs carry no base and nothing virtual.
    static_assert(!std::is_polymorphic<vote_rank_item>::value, "plain element");
    static_assert(!std::is_polymorphic<groupAccuracyInfo>::value, "plain element");
    static_assert(!std::is_polymorphic<readingAnswerItem>::value, "plain element");
    static_assert(!std::is_polymorphic<LotteryUserItem>::value, "plain element");
    // These two are stored by value in lists and are also records in their own right, which is why
    // they have rows of their own in kFilled. A change of base class stops the build here.
    static_assert(std::is_base_of<Context, vote_query_item>::value && std::is_base_of<Context, excellent>::value,
                  "records used as elements");
}

TEST(InteractiveRecords, RightOptionsAreZeroBasedPositions)
{
    vote_struct vote;
    vote.option_count = 4;
    vote.right_options = {0, 2};
    const QString letters = QStringLiteral("ABCD");
    QString right;
    // Positions 0 to 3 are tried in turn. 0 and 2 are in right_options, so letters 0 and 2, A and
    // C, are collected. Walking the positions and not the container keeps the letters in order
    // however the container stores its values.
    for (int i = 0; i < vote.option_count; ++i) {
        if (vote.right_options.contains(i))
            right += letters.at(i);
    }
    EXPECT_EQ(right, QStringLiteral("AC"));
}

TEST(InteractiveRecords, ACopyOutlivesItsSource)
{
    auto source = std::make_unique<vote_query_1v6>();
    source->question_id = QStringLiteral("vote-7");
    // The second seat has chosen nothing, so the copies are also checked for an element whose
    // option set is empty.
    source->vote_results = {seatVote("2001", {QStringLiteral("A"), QStringLiteral("C")}), seatVote("2002", {})};
    const vote_query_1v6 copy(*source);
    vote_query_1v6 assigned;
    assigned = *source;
    // The move comes after the copy and the assignment, because the source's contents can't be
    // relied on once it has been moved from.
    vote_query_1v6 moved(std::move(*source));
    source.reset();
    // The list needs a single pointer type. copy is const and the other two are not, so their
    // addresses are cast to pointers to const; without the casts the element type can't be
    // deduced.
    for (const vote_query_1v6 *kept : {&copy, static_cast<const vote_query_1v6 *>(&assigned), static_cast<const vote_query_1v6 *>(&moved)}) {
        EXPECT_EQ(kept->question_id, QStringLiteral("vote-7"));
        // The size is asserted before the elements are read, since at() must not be given an index
        // outside the list.
        ASSERT_EQ(kept->vote_results.size(), 2);
        EXPECT_EQ(kept->vote_results.at(0).user_id, QStringLiteral("2001"));
        EXPECT_EQ(kept->vote_results.at(0).nickname, QStringLiteral("Wang Fang"));
        EXPECT_EQ(kept->vote_results.at(0).option_selected, (QSet<QString>{QStringLiteral("A"), QStringLiteral("C")}));
        EXPECT_EQ(kept->vote_results.at(0).msg, QStringLiteral("element base"));
        EXPECT_TRUE(kept->vote_results.at(1).option_selected.isEmpty());
    }

    // A change to a copy's element leaves the other copies alone.
    phoneticStatics statistics;
    // resize(1) adds one default element, whose nickname is empty. That empty nickname is what the
    // original must still have after the copy's is changed.
    statistics.good_user_list.resize(1);
    statistics.analysis_list.insert(1, 4);
    phoneticStatics other = statistics;
    other.good_user_list[0].nickname = QStringLiteral("changed");
    // Key 1 came over with the copy, so this overwrites 4 with 9 in the copy alone; the original
    // must still give 4.
    other.analysis_list[1] = 9;
    EXPECT_TRUE(statistics.good_user_list.at(0).nickname.isEmpty());
    EXPECT_EQ(statistics.analysis_list.value(1), 4);
}

TEST(InteractiveRecords, DeletedThroughTheBaseWithEveryMember)
{
    for (const auto &filled : kFilled) {
        // The row's function returns a raw pointer that the caller owns. Held as a Context
        // pointer, the record is destroyed correctly only if Context has a virtual destructor.
        std::unique_ptr<Context> record(filled.second());
        ASSERT_NE(record, nullptr) << filled.first;
        // arg() builds this text at run time, for instance "base text of vote_query", so the base
        // part owns allocated memory as well as the derived part.
        record->msg = QStringLiteral("base text of %1").arg(QString::fromLatin1(filled.first));
        // Through the base: the sanitizer build sees any member left behind.
        record.reset();
    }
}
