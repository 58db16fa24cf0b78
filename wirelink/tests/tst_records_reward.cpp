// The reward records' initial values and their copies, which are independent of their source.
//
// Also built with AddressSanitizer (wirelink/fuzz, the clang build).
#include <wirelink/available_award_list.h>
#include <wirelink/cometoclassreward.h>
#include <wirelink/reward_everyone_broadcast.h>
#include <wirelink/reward_individual_broadcast.h>
#include <wirelink/reward_individual_p2p.h>
#include <wirelink/reward_num_sur.h>
#include <wirelink/reward_query_res.h>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

// Tests the reward records as plain values. The first test pins the contents of fresh records and
// checks that the list elements have nothing virtual. The second copies one record and assigns
// another, then changes and destroys the sources to show that the copies keep their own data.
TEST(RewardRecords, StartWithTheirInitialValues)
{
    // An award is a virtual commodity not yet handed out until the server says otherwise.
    const available_award award;
    EXPECT_EQ(award.type, 1);
    EXPECT_FALSE(award.has_been_sent);
    EXPECT_TRUE(award.commodity_id.isEmpty() && award.src_url.isEmpty() && award.award_name.isEmpty());
    const query_user_info user;
    EXPECT_EQ(user.count, 0);
    EXPECT_EQ(user.rank, 0);
    const reward_query_res ranks;
    EXPECT_EQ(ranks.user_rank, 0);
    EXPECT_EQ(ranks.user_count, 0);
    EXPECT_TRUE(ranks.user_list.isEmpty());
    EXPECT_FALSE(comeToClassReward().is_ontime);
    EXPECT_EQ(comeToClassReward().reward_count, 0);
    EXPECT_EQ(reward_num_sur().available_reward_everyone_count, 0);
    EXPECT_EQ(reward_everyone_broadcast().max_reward, 0);
    EXPECT_EQ(reward_individual_broadcast().count, 0);
    EXPECT_EQ(reward_individual_p2p().count, 0);
    EXPECT_TRUE(available_award_list().award_list.isEmpty());
    // The elements are plain: no base, nothing virtual.
    EXPECT_FALSE(std::is_polymorphic<available_award>::value);
    EXPECT_FALSE(std::is_polymorphic<query_user_info>::value);
}

TEST(RewardRecords, CopiesAreIndependentOfTheirSource)
{
    auto ranks = std::make_unique<reward_query_res>();
    // -1 differs from the default 0, so a copy that missed this field would be noticed.
    ranks->user_rank = -1;
    // Values are matched by position, with the user id first and the nickname fourth; the checks
    // below rely on that order.
    ranks->user_list = {query_user_info{QStringLiteral("2001"), 8, 1, QStringLiteral("Chen Yu"), QStringLiteral("a")},
                        query_user_info{QStringLiteral("2002"), 2, 2, QStringLiteral("Wang Fang"), QStringLiteral("b")}};
    reward_query_res copy(*ranks);
    copy.user_list[0].nickname = QStringLiteral("changed");
    // The copy now has three users, while the source must still have two.
    copy.user_list.append(query_user_info());
    EXPECT_EQ(ranks->user_list.size(), 2);
    EXPECT_EQ(ranks->user_list[0].nickname, QStringLiteral("Chen Yu"));
    ranks.reset(); // the copy outlives its source
    EXPECT_EQ(copy.user_rank, -1);
    EXPECT_EQ(copy.user_list[1].user_id, QStringLiteral("2002"));

    auto awards = std::make_unique<available_award_list>();
    available_award notebook;
    notebook.type = 2;
    notebook.commodity_id = QStringLiteral("rc-118");
    awards->award_list = {notebook};
    available_award_list assigned;
    assigned = *awards;
    // The source changes after the assignment and before its destruction. The assigned list must
    // still read false, which shows that it holds the earlier value and does not follow the
    // source.
    awards->award_list[0].has_been_sent = true;
    awards.reset();
    // The size is asserted first because the next lines index element 0, which an empty list does
    // not have.
    ASSERT_EQ(assigned.award_list.size(), 1);
    EXPECT_EQ(assigned.award_list[0].commodity_id, QStringLiteral("rc-118"));
    EXPECT_FALSE(assigned.award_list[0].has_been_sent);
}
