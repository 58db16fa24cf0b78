// The pencil's ring of recent samples: pushes, means, drains, and rings of no slots.
//
// Also built with AddressSanitizer (tavora/whiteboard/fuzz, the clang build): a read outside the
// slots fails the run there.
#include "strokesamplering.h"

#include <gtest/gtest.h>

namespace {

StrokeSample sample(double x, double y, double pressure)
{
    return StrokeSample{QPointF(x, y), pressure};
}

void expectSample(const StrokeSample &actual, const StrokeSample &expected, const char *what)
{
    EXPECT_DOUBLE_EQ(actual.point.x(), expected.point.x()) << what;
    EXPECT_DOUBLE_EQ(actual.point.y(), expected.point.y()) << what;
    EXPECT_DOUBLE_EQ(actual.pressure, expected.pressure) << what;
}

} // namespace

TEST(StrokeSampleRing, MeansAfterOneTwoAndMorePushesThanItHolds)
{
    StrokeSampleRing ring;
    ring.reset(10);
    const StrokeSample s1 = sample(10, 20, 0.5);
    ring.push(s1);
    expectSample(ring.average(), s1, "one push fills every slot");
    EXPECT_EQ(ring.count(), 1);

    const StrokeSample s2 = sample(30, 40, 0.7);
    ring.push(s2);
    EXPECT_DOUBLE_EQ(ring.average().point.x(), (9 * 10 + 30) / 10.0);
    EXPECT_DOUBLE_EQ(ring.average().point.y(), (9 * 20 + 40) / 10.0);
    // The pressure is summed and divided in single precision.
    const double pressure = ring.average().pressure;
    EXPECT_EQ(pressure, double(float(pressure)));
    EXPECT_NEAR(pressure, (9 * 0.5 + 0.7) / 10, 1e-6);
    expectSample(ring.at(0), s2, "the newest first");
    expectSample(ring.at(1), s1, "then the one before");

    // Eleven pushes: the count stops at the capacity and the 11th takes the oldest's slot.
    StrokeSampleRing full;
    full.reset(10);
    for (int i = 1; i <= 11; ++i)
        full.push(sample(i, -i, 1.0));
    EXPECT_EQ(full.count(), 10);
    expectSample(full.at(0), sample(11, -11, 1.0), "the 11th is the newest");
    expectSample(full.at(9), sample(2, -2, 1.0), "the 1st is gone");
    EXPECT_DOUBLE_EQ(full.average().point.x(), 6.5); // 2 .. 11
}

TEST(StrokeSampleRing, DrainsConvergeOnTheNewestSample)
{
    struct Case
    {
        const char *what;
        int pushes;
        int drops;
        double meanX; // samples i pushed with x = i
        int countAfter;
    };
    const Case cases[] = {
        // A full ring's mean is the newest after capacity - 1 drops.
        {"a full ring, nine drops", 10, 9, 10.0, 1},
        {"a full ring, one drop", 10, 1, (2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 10) / 10.0, 9},
        // In a ring that was not full the slots only the first push filled keep that sample.
        {"three pushes, three drops", 3, 3, (7 * 1 + 3 * 3) / 10.0, 0},
        {"three pushes, dropped past empty", 3, 5, (7 * 1 + 3 * 3) / 10.0, 0},
    };
    for (const Case &c : cases) {
        StrokeSampleRing ring;
        ring.reset(10);
        for (int i = 1; i <= c.pushes; ++i)
            ring.push(sample(i, 0, 1.0));
        for (int i = 0; i < c.drops; ++i)
            ring.dropOldest();
        EXPECT_DOUBLE_EQ(ring.average().point.x(), c.meanX) << c.what;
        EXPECT_EQ(ring.count(), c.countAfter) << c.what;
        EXPECT_EQ(ring.hasSamples(), c.countAfter > 0) << c.what;
    }

    // Drained empty, the next push refills every slot.
    StrokeSampleRing ring;
    ring.reset(10);
    for (int i = 1; i <= 3; ++i)
        ring.push(sample(i, i, 1.0));
    for (int i = 0; i < 3; ++i)
        ring.dropOldest();
    EXPECT_FALSE(ring.hasSamples());
    ring.push(sample(42, 43, 0.25));
    expectSample(ring.average(), sample(42, 43, 0.25), "a fresh stroke");
}

TEST(StrokeSampleRing, AResetEmptiesTheCountNotTheSlots)
{
    StrokeSampleRing ring;
    EXPECT_FALSE(ring.hasSamples());
    EXPECT_EQ(ring.capacity(), 0);
    ring.reset(4);
    expectSample(ring.at(2), StrokeSample(), "new slots hold default samples");
    ring.push(sample(5, 6, 0.5));
    ring.push(sample(7, 8, 0.5));
    ring.reset(6);
    EXPECT_FALSE(ring.hasSamples()) << "right after a reset";
    EXPECT_EQ(ring.count(), 0);
    EXPECT_EQ(ring.capacity(), 6);
    expectSample(ring.at(0), sample(5, 6, 0.5), "old slots are kept");
    expectSample(ring.at(5), StrokeSample(), "the added ones are default");
}

TEST(StrokeSampleRing, ARingOfNoSlotsReadsNothingOutsideThem)
{
    for (const int capacity : {0, -3}) {
        StrokeSampleRing ring;
        ring.reset(capacity);
        EXPECT_EQ(ring.capacity(), 0);
        ring.dropOldest(); // from an empty ring
        ring.push(sample(1, 2, 0.5));
        EXPECT_FALSE(ring.hasSamples()) << capacity;
        expectSample(ring.at(0), StrokeSample(), "nothing is held");
        expectSample(ring.average(), StrokeSample(), "the mean of nothing is a default sample");
        ring.dropOldest();
        EXPECT_EQ(ring.count(), 0);
    }

    // Indexes outside the slots read a default sample; a drop from an empty ring changes nothing.
    StrokeSampleRing ring;
    ring.reset(3);
    ring.push(sample(1, 1, 1));
    expectSample(ring.at(-1), StrokeSample(), "before the first");
    expectSample(ring.at(3), StrokeSample(), "past the last");
    ring.dropOldest();
    ring.dropOldest();
    EXPECT_EQ(ring.count(), 0);
    expectSample(ring.average(), sample(1, 1, 1), "the slots still hold the sample");
}
