// The layer's pure rules: sequence bookkeeping, qualities, volumes, profiles, settings.
#include "profiles.h"
#include "quality.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace rtclayer;

// Checks the layer's calculations directly, without an engine or a room. A sequence tracker is fed
// packet numbers and asked for the expected and received counts of a period, from which the loss
// in percent follows; loss and round trip together give a quality. The other tests cover volumes,
// the tables of video and audio profiles, and the settings read from the environment.
TEST(Sequence, CountsLossAcrossTheWrap)
{
    struct Case
    {
        const char *what;
        std::vector<uint16_t> sequence;
        uint32_t expected;
        uint32_t received;
    };
    // Expected is the span of the numbers, not their count: 65534 to 2 across the wrap covers
    // 65534, 65535, 0, 1 and 2, so 5 with 4 received. A duplicate would make 3 received out of 2
    // and is held at 2. A large jump must not count the thousands of numbers in between as lost.
    const Case cases[] = {
        {"in order", {10, 11, 12, 13}, 4, 4},
        {"one missing", {10, 11, 13, 14}, 5, 4},
        {"across the wrap", {65534, 65535, 0, 2}, 5, 4},
        {"late packet", {10, 12, 11, 13}, 4, 4},
        {"duplicate does not exceed the expected", {10, 10, 11}, 2, 2},
        {"a jump starts afresh", {10, 11, 20000, 20001}, 2, 2},
    };
    for (const Case &c : cases) {
        SequenceTracker tracker;
        for (uint16_t s : c.sequence)
            tracker.add(s);
        uint32_t expected = 0, received = 0;
        tracker.take(&expected, &received);
        EXPECT_EQ(expected, c.expected) << c.what;
        EXPECT_EQ(received, c.received) << c.what;
    }
}

TEST(Sequence, PeriodsFollowEachOther)
{
    SequenceTracker tracker;
    uint32_t expected = 0, received = 0;
    // Asking before any packet has come must give zeros, not leftovers.
    tracker.take(&expected, &received);
    EXPECT_EQ(expected, 0u) << "nothing heard yet";
    for (uint16_t s = 100; s < 110; ++s)
        tracker.add(s);
    tracker.take(&expected, &received);
    EXPECT_EQ(expected, 10u);
    tracker.add(112);   // 110 and 111 lost at the start of the next period
    tracker.take(&expected, &received);
    // The new period goes on from 109, the last number of the one before: 110, 111 and 112 are
    // expected and one arrived. Two of three lost is 66.7 percent, rounded to 67.
    EXPECT_EQ(expected, 3u);
    EXPECT_EQ(received, 1u);
    EXPECT_EQ(lossPercent(expected, received), 67);
}

TEST(Quality, FromLossAndRoundTrip)
{
    struct Case
    {
        int loss;
        int rtt;
        int quality;
    };
    // Quality runs from 1, the best, to 6. A round trip of -1 does not worsen the result, and a
    // long one does so even without loss: 200 ms gives 2 and 800 ms gives 4.
    const Case cases[] = {
        {0, -1, 1}, {0, 20, 1}, {1, 20, 1}, {3, 20, 2}, {10, 20, 3}, {20, 20, 4}, {50, 20, 5}, {100, 20, 6},
        {0, 200, 2}, {0, 400, 3}, {0, 800, 4}, {40, 800, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qualityOf(c.loss, c.rtt), c.quality) << "loss " << c.loss << ", rtt " << c.rtt;
    // With nothing expected the loss is 0 instead of a division by zero.
    EXPECT_EQ(lossPercent(0, 0), 0);
}

TEST(Volume, LevelsSmoothingAndMix)
{
    EXPECT_EQ(volumeFromDb(0.0), 255u);
    // Decibels turn into a linear share of 255: -6 dB is a factor of about 0.501, so 127.8,
    // rounded to 128.
    EXPECT_EQ(volumeFromDb(-6.0), 128u);
    EXPECT_EQ(volumeFromDb(-200.0), 0u) << "silence";
    // Dividing by zero gives minus infinity here, which is the level of a signal of zero.
    EXPECT_EQ(volumeFromDb(-1.0 / 0.0), 0u) << "no level at all";
    EXPECT_EQ(volumeFromDb(3.0), 255u) << "above full scale is full scale";

    EXPECT_EQ(smoothVolume(0, 200, 10), 200u) << "the most sensitive takes the reading";
    // At the lowest setting the volume moves one eleventh of the way: 20 of 220.
    EXPECT_EQ(smoothVolume(0, 220, 0), 20u) << "the least moves a little";
    EXPECT_EQ(smoothVolume(100, 100, 3), 100u);
    EXPECT_EQ(smoothVolume(0, 100, 42), 100u) << "smoothing beyond 10 counts as 10";

    const unsigned int some[] = {100, 50};
    EXPECT_EQ(mixVolumes(some, 2), 150u);
    // The sum would be 400 and is capped at 255.
    const unsigned int loud[] = {200, 200};
    EXPECT_EQ(mixVolumes(loud, 2), 255u);
    EXPECT_EQ(mixVolumes(nullptr, 0), 0u);
}

TEST(Profiles, SizesRatesAndSwap)
{
    VideoProfile profile{};
    ASSERT_TRUE(videoProfile(10, false, &profile));
    EXPECT_EQ(profile.width, 320);
    EXPECT_EQ(profile.height, 180);
    EXPECT_EQ(profile.fps, 15);
    // Profile 30 is 640 x 360; the flag exchanges width and height.
    ASSERT_TRUE(videoProfile(30, true, &profile));
    EXPECT_EQ(profile.width, 360) << "swapped";
    EXPECT_EQ(profile.height, 640);
    ASSERT_TRUE(videoProfile(52, false, &profile));
    EXPECT_EQ(profile.fps, 30);
    // The numbers of the profiles have gaps: 10 exists, 11 does not.
    EXPECT_FALSE(videoProfile(11, false, &profile));
    EXPECT_FALSE(videoProfile(-1, false, &profile));

    AudioProfile audio{};
    ASSERT_TRUE(audioProfile(0, &audio));
    EXPECT_EQ(audio.channels, 1);
    ASSERT_TRUE(audioProfile(5, &audio));
    EXPECT_EQ(audio.channels, 2);
    EXPECT_FALSE(audioProfile(6, &audio));
}

TEST(Settings, FromTheEnvironment)
{
    struct Case
    {
        const char *room;
        const char *host;
        unsigned short port;
    };
    // Host and port fall back separately: a missing host keeps the given port, and a port above
    // 65535 keeps the given host but gives way to 7410.
    const Case cases[] = {
        {"", "127.0.0.1", 7410},
        {"127.0.0.1:9000", "127.0.0.1", 9000},
        {"rtc.local", "rtc.local", 7410},
        {":9001", "127.0.0.1", 9001},
        {"127.0.0.1:99999", "127.0.0.1", 7410},
    };
    for (const Case &c : cases) {
        // The last argument allows overwriting; without it the first case's value would stay for
        // all the others.
        setenv("TAVORA_RTC_ROOM", c.room, 1);
        const Settings settings = Settings::fromEnvironment();
        EXPECT_EQ(settings.roomHost, c.host) << c.room;
        EXPECT_EQ(settings.roomPort, c.port) << c.room;
    }
    setenv("TAVORA_RTC_LOST_MS", "1500", 1);
    setenv("TAVORA_RTC_TEST_DEVICES", "1", 1);
    EXPECT_EQ(Settings::fromEnvironment().lostAfterMs, 1500u);
    EXPECT_TRUE(Settings::fromEnvironment().testDevices);
    // Cleared both to see the defaults below and to keep the values from tests that run later in
    // the same process.
    unsetenv("TAVORA_RTC_LOST_MS");
    unsetenv("TAVORA_RTC_TEST_DEVICES");
    unsetenv("TAVORA_RTC_ROOM");
    EXPECT_EQ(Settings::fromEnvironment().lostAfterMs, 10000u);
    EXPECT_FALSE(Settings::fromEnvironment().testDevices);
}
