// The hands-up list's rules from tables: page counts, the page buttons and the stage-up lock.
#include "lianmairules.h"

#include <gtest/gtest.h>

using namespace lianmairules;

TEST(LianmaiRules, PageCounts)
{
    const std::pair<int, int> cases[] = {{0, 0}, {-3, 0}, {1, 1}, {19, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}};
    for (const auto &[total, pages] : cases)
        EXPECT_EQ(pageCount(total), pages) << "total " << total;
}

TEST(LianmaiRules, PageButtons)
{
    struct Case
    {
        int current, count;
        PageButtons expected;
    };
    const Case cases[] = {
        {1, 0, {1, false, false}},  // no page
        {1, 1, {1, false, false}},  // the only page
        {2, 3, {2, true, true}},    // in the middle
        {1, 3, {1, false, true}},   // the first of several
        {3, 3, {3, true, false}},   // the last
        {4, 3, {1, false, true}},   // past the end: page 1, and the buttons follow it
        {2, 1, {1, false, false}},  // past the only page
        {3, 0, {1, false, false}},  // past no page
    };
    for (const Case &c : cases) {
        const PageButtons got = pageButtons(c.current, c.count);
        SCOPED_TRACE(testing::Message() << "page " << c.current << " of " << c.count);
        EXPECT_EQ(got.current, c.expected.current);
        EXPECT_EQ(got.previous, c.expected.previous);
        EXPECT_EQ(got.next, c.expected.next);
    }
}

TEST(LianmaiRules, StageUpLockRenewedByEveryClick)
{
    // Clicks in order, milliseconds since the epoch, and whether each may go out.
    const std::pair<qint64, bool> clicks[] = {
        {1000000, true},   // long after the start value 0
        {1001999, false},  // 1999 ms later
        {1003999, false},  // 2000 ms after the refused click: still locked
        {1006000, true},   // 2001 ms later
        {1006000, false},  // the same moment
    };
    qint64 last = 0;
    for (const auto &[now, allowed] : clicks) {
        EXPECT_EQ(takeStageUpClick(&last, now), allowed) << "at " << now;
        EXPECT_EQ(last, now);
    }
}
