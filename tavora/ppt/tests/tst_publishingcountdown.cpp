// The publishing countdown's arithmetic from tables: the time text and what remains by the clock.
#include "publishingcountdown.h"

#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

TEST(PublishingCountdown, TimeText)
{
    struct Case
    {
        int seconds;
        const char *text;
    };
    const Case cases[] = {
        {90, "1:30"}, {5, "0:05"},    {600, "10:00"}, {65, "1:05"},    {0, "0:00"}, {59, "0:59"},
        {60, "1:00"}, {61, "1:01"},   {590, "9:50"},  {3599, "59:59"}, {3600, "60:00"},
        {-5, "0:00"}, // below zero reads as nothing left
    };
    for (const Case &c : cases)
        EXPECT_EQ(publishingcountdown::timeText(c.seconds), QLatin1String(c.text)) << c.seconds;
}

TEST(PublishingCountdown, RemainingByTheClock)
{
    struct Case
    {
        int length;
        qint64 start;
        qint64 now;
        int remaining;
    };
    const qint64 t0 = 1700000000000;
    const Case cases[] = {
        {65, t0, t0, 65},
        {65, t0, t0 + 999, 65},    // the elapsed milliseconds are truncated to seconds
        {65, t0, t0 + 1000, 64},
        {65, t0, t0 + 64999, 1},
        {65, t0, t0 + 65000, 0},   // time up
        {65, t0, t0 + 70000, -5},  // late ticks end it at once, they do not slow it down
        {65, t0, t0 - 5000, 70},   // a clock set back lengthens it
        {0, t0, t0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(publishingcountdown::remainingSeconds(c.length, c.start, c.now), c.remaining)
            << c.length << " " << (c.now - c.start);
}
