// The stroke arithmetic of a mouse stroke: length, speed, steepness, the keep rule and the width.
//
// Also built with AddressSanitizer (tavora/whiteboard/fuzz, the clang build).
#include "strokefunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace stroke;

namespace {

PenPoint at(double x, double y, qint64 time, float pressure = 0.0f)
{
    return PenPoint{x, y, pressure, time};
}

} // namespace

TEST(StrokeFunctions, DistanceSpeedAndSine)
{
    struct Case
    {
        const char *what;
        PenPoint a, b;
        float distance, speed, sine;
    };
    const Case cases[] = {
        {"a standing pen", at(5, 5, 100), at(5, 5, 140), 0.0f, 0.0f, 0.0f},
        {"flat", at(0, 3, 100), at(10, 3, 120), 10.0f, 0.5f, 0.0f},
        {"steep", at(2, 0, 100), at(2, 8, 104), 8.0f, 2.0f, 1.0f},
        {"diagonal, backwards in time", at(0, 0, 130), at(3, 4, 120), 5.0f, 0.5f, 0.8f},
        {"zero length in zero time", at(1, 1, 100), at(1, 1, 100), 0.0f, 1.0f, 0.0f},
        {"moving in zero time", at(0, 0, 100), at(6, 8, 100), 10.0f, 1.0f, 0.8f},
        // Steepness is measured from a's whole pixel row: a half-pixel row counts as height.
        {"flat on a half-pixel row", at(0, 0.5, 100), at(10, 0.5, 110), 10.0f, 1.0f, 0.05f},
    };
    for (const Case &c : cases) {
        EXPECT_FLOAT_EQ(strokeDistance(c.a, c.b), c.distance) << c.what;
        EXPECT_FLOAT_EQ(strokeSpeed(c.a, c.b), c.speed) << c.what;
        EXPECT_FLOAT_EQ(strokeSine(c.a, c.b), c.sine) << c.what;
    }

    // Differences are rounded to single precision before they are squared.
    const PenPoint far = at(1e8 + 1, 0, 1);
    EXPECT_EQ(strokeDistance(at(1e8, 0, 0), far), 1.0f);

    // Times at the ends of 64 bits give a finite speed.
    const float extreme = strokeSpeed(at(0, 0, std::numeric_limits<qint64>::min()),
                                      at(3, 4, std::numeric_limits<qint64>::max()));
    EXPECT_TRUE(std::isfinite(extreme));
}

TEST(StrokeFunctions, TheKeepRuleAtItsLimits)
{
    struct Case
    {
        const char *what;
        PenPoint a, b;
        bool kept;
    };
    const Case cases[] = {
        {"3.9 px however late", at(0, 0, 0), at(3.9, 0, 1000000), false},
        {"10 px 24 ms later", at(0, 0, 100), at(10, 0, 124), false},
        {"10 px 25 ms later", at(0, 0, 100), at(10, 0, 125), true},
        {"exactly 4 px, 25 ms later", at(0, 0, 100), at(0, 4, 125), true},
        {"far, but earlier", at(0, 0, 200), at(50, 0, 100), false},
        {"standing", at(7, 7, 0), at(7, 7, 500), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSampleWorthKeeping(c.a, c.b, 4, 25), c.kept) << c.what;
    EXPECT_TRUE(isSampleWorthKeeping(at(7, 7, 0), at(7, 7, 0), 0, 0)) << "no limits keep everything";
}

TEST(StrokeFunctions, TheWidthFollowsTheSpeedWithinItsLimits)
{
    struct Case
    {
        const char *what;
        PenPoint a, b;
        int samplesBefore;
        double base;
        float width;
    };
    const Case cases[] = {
        // The target is 6, but a distance of 0 allows no change.
        {"a standing pen", at(5, 5, 100, 3.0f), at(5, 5, 130), 2, 3.0, 3.0f},
        {"standing above twice the base", at(5, 5, 100, 10.0f), at(5, 5, 130), 2, 3.0, 6.0f},
        {"standing below half the base", at(5, 5, 100, 0.0f), at(5, 5, 130), 2, 3.0, 1.5f},
        // 0.1 px/ms: the target 5.4 is more than a fifth of 10 px above 3.
        {"slow, early in the stroke", at(0, 0, 0, 3.0f), at(10, 0, 100), 4, 3.0, 5.0f},
        {"slow, later: a twentieth", at(0, 0, 0, 3.0f), at(10, 0, 100), 5, 3.0, 3.5f},
        {"slow, the target within reach", at(0, 0, 0, 5.0f), at(10, 0, 100), 2, 3.0, 5.4f},
        // 1 px/ms and faster: the target is 0, raised to half the base.
        {"fast", at(0, 0, 0, 3.0f), at(100, 0, 10), 2, 3.0, 1.5f},
        {"fast, later", at(0, 0, 0, 3.0f), at(100, 0, 10), 9, 3.0, 1.5f},
        {"fast, falling by a fifth", at(0, 0, 0, 6.0f), at(10, 0, 5), 3, 3.0, 4.0f},
        {"moving in zero time", at(0, 0, 50, 3.0f), at(10, 0, 50), 2, 3.0, 1.5f},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(strokeWidthForSpeed(c.a, c.b, c.samplesBefore, c.base), c.width) << c.what;
}
