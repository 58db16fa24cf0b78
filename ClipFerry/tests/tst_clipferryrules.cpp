// The fixed rules from tables: the part plan (a 64-bit sparse recording over 2 GiB included),
// the progress of a part, the freshness of a live-status reading and the recordings' expiry.
#include "clipferryrules.h"
#include "clipferrytestsupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace ClipFerry;

// Checks the rule functions with fixed inputs, mostly table rows that sit on and around a limit.
// Times are passed in as arguments, so no result depends on the clock. The sparse recording is the
// only test that touches the disk, and it removes its file and the recordings root afterwards.
TEST(ClipFerryRulesTest, PartPlanOfTheFileSizes)
{
    struct Case
    {
        qint64 size;
        // Where each part ends, exclusive: the next part starts at the same offset.
        QVector<qint64> ends;
        QVector<int> percents;
    };
    // Percentages are rounded down: 102400 of 250000 is 40.96 and gives 40, and 102400 of 102401
    // gives 99. An empty file has no parts, so no percentage is worked out for it.
    const Case cases[] = {
        {250000, {102400, 204800, 250000}, {40, 81, 100}},
        {102400, {102400}, {100}},
        {102401, {102400, 102401}, {99, 100}},
        {1, {1}, {100}},
        {0, {}, {}},
    };
    for (const Case &c : cases) {
        const QVector<PartRange> plan = partPlan(c.size);
        // Fatal, because the loop below indexes the expected lists by the plan's size.
        ASSERT_EQ(plan.size(), c.ends.size()) << c.size;
        qint64 first = 0;
        for (int i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].number, i + 1);
            EXPECT_EQ(plan[i].first, first);
            EXPECT_EQ(plan[i].end, c.ends[i]);
            EXPECT_EQ(partPercent(plan[i].end, c.size), c.percents[i]) << c.size << " part " << i + 1;
            first = plan[i].end;
        }
    }
}

// A recording of 2 GiB and more is read with its 64-bit size and planned whole.
TEST(ClipFerryRulesTest, SparseRecordingOverTwoGibibytesIsPlannedWhole)
{
    // Widened before the shift, as 1 << 31 does not fit a 32-bit int.
    const qint64 size = (qint64(1) << 31) + 250000; // 2 GiB and a bit
    const QString path = clipferrytest::makeRecording(QStringLiteral("sparse"), QStringLiteral("1700000000000.flv"),
                                                      size, true);
    ASSERT_EQ(QFileInfo(path).size(), size);
    const QVector<PartRange> plan = partPlan(QFileInfo(path).size());
    ASSERT_EQ(plan.size(), 20974); // 20,973 whole parts of 102,400 bytes and 98,448 bytes
    EXPECT_EQ(plan.constLast().number, 20974);
    // The product, 2,147,635,200, is beyond a 32-bit int too, hence the cast.
    EXPECT_EQ(plan.constLast().first, qint64(20973) * PartSize);
    EXPECT_EQ(plan.constLast().end, size);
    EXPECT_EQ(plan.at(20972).end - plan.at(20972).first, PartSize);
    // Half the size is 1,073,866,824 bytes. Part 10486 ends at 1,073,766,400, just below it, and
    // part 10487 at 1,073,868,800, just above.
    EXPECT_EQ(partPercent(plan.at(10485).end, size), 49);
    EXPECT_EQ(partPercent(plan.at(10486).end, size), 50);
    EXPECT_EQ(partPercent(plan.constLast().end, size), 100);
    QFile::remove(path);
    clipferrytest::cleanRecordings();
}

TEST(ClipFerryRulesTest, FreshnessOfALiveStatusReading)
{
    const qint64 now = 1700000000000;
    struct Case
    {
        const char *name;
        bool firstReading;
        bool autoStart;
        qint64 age;
        bool fresh;
        bool firstAfter;
    };
    // The limit is 4000 ms, exclusive. An attended first reading passes at any age and uses up the
    // flag; an unattended one has to meet the limit, and when too old leaves the flag set.
    const Case cases[] = {
        {"attended first, an hour old", true, false, 3600000, true, false},
        {"attended later, an hour old", false, false, 3600000, false, false},
        {"unattended first, an hour old", true, true, 3600000, false, true},
        {"just under the limit", false, false, 3999, true, false},
        {"exactly at the limit", false, true, 4000, false, true},
        {"from the future", false, true, -5000, true, false},
    };
    for (const Case &c : cases) {
        bool first = c.firstReading;
        EXPECT_EQ(isFreshReading(&first, c.autoStart, now - c.age, now), c.fresh) << c.name;
        // For rows that start with the flag false, it must stay false whatever firstAfter says.
        EXPECT_EQ(first, c.firstAfter && c.firstReading) << c.name;
    }
}

TEST(ClipFerryRulesTest, ExpiryOfRecordings)
{
    const qint64 now = 1700000000000;
    // Seven days are 7 * 86,400,000 = 604,800,000 ms; expiry begins one millisecond later.
    EXPECT_FALSE(isExpired(now - 604800000, now)) << "exactly seven days";
    EXPECT_TRUE(isExpired(now - 604800001, now));
    EXPECT_TRUE(isExpired(0, now)) << "a last name that is no time";
    EXPECT_FALSE(isExpired(now + 1000, now)) << "a time in the future";
}

} // namespace
