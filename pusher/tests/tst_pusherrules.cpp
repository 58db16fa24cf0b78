// The pusher's rules from tables: the parent id, live ids as folders, the recordings' names, the
// notices' size text, the bit rate of a status, the status window's colour, and the stream
// parameters' defaults.
#include <pusher/pusherrules.h>

#include <castcore/ndparams.h>

#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

#include <limits>

using namespace pusherrules;

// Each test feeds a table of inputs to one pure function of pusherrules, or reads a freshly made
// NDParams, so no window, service or recorder is needed and the order of the tests does not
// matter. The tables concentrate on the limits, where a changed comparison or a narrower integer
// type would show first. A failing row prints its input and the loop goes on.
TEST(PusherRules, TheParentIdIsAPositiveDecimalNumber)
{
    const struct
    {
        const char *argument;
        // Zero stands for a refused argument, so "0" itself cannot name a parent. "99999999999" is
        // refused because it does not fit into an int, and "0x10" because only base ten counts.
        int pid;
    } cases[] = {
        {"4242", 4242}, {"+17", 17}, {"1", 1}, {"0", 0}, {"-3", 0}, {"", 0}, {"tavora", 0},
        {"12ab", 0}, {"0x10", 0}, {"99999999999", 0}, {"3.5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parentPid(QString::fromLatin1(c.argument)), c.pid) << c.argument;
}

TEST(PusherRules, OnlyAPlainNameBecomesAFolder)
{
    const struct
    {
        const char *liveId;
        // Only the exact names "." and ".." are refused for their dots, so "..x" passes. A
        // backslash is refused like a slash, whatever the platform's separator is.
        bool plain;
    } cases[] = {
        {"live-20482", true}, {"12345", true}, {"a b&c=d", true}, {"..x", true}, {".hidden", true},
        {"", false}, {".", false}, {"..", false}, {"../other", false}, {"a/b", false}, {"/tmp", false},
        {"a\\b", false}, {"..\\..", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isPlainName(QString::fromLatin1(c.liveId)), c.plain) << c.liveId;
}

TEST(PusherRules, TheFileNameIsTheClockLessTheOffsetIn64Bits)
{
    const qint64 now = 1700000000123;
    const struct
    {
        // The offset is subtracted: 1700000000123 - 5000 = 1699999995123. An offset of 3000000000
        // is above the 32-bit limit of 2147483647 and would change its sign in an int.
        qint64 diff;
        const char *name;
    } cases[] = {
        {0, "1700000000123.flv"},
        {5000, "1699999995123.flv"},            // the local clock 5 s ahead: a smaller number
        {-5000, "1700000005123.flv"},           // behind: a larger one
        {3000000000LL, "1697000000123.flv"},    // beyond 32 bits, no wrap
        {-3000000000LL, "1703000000123.flv"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordFileName(now, c.diff, QStringLiteral(".flv")), QLatin1String(c.name)) << c.diff;
}

TEST(PusherRules, TheFileSizeIsInMebibytesWithSixSignificantDigits)
{
    const struct
    {
        qint64 bytes;
        // 123456789 / 1048576 is 117.7376, shown as 117.738. Values with more than six digits
        // before the point, or very small ones, switch to exponent form.
        const char *text;
    } cases[] = {
        {1048576, "1"}, {1572864, "1.5"}, {123456789, "117.738"}, {10, "9.53674e-06"}, {0, "0"},
        {5LL * 1024 * 1024 * 1024, "5120"}, {1048576LL * 1234567, "1.23457e+06"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileSizeText(c.bytes), QLatin1String(c.text)) << c.bytes;
}

TEST(PusherRules, TheBitRateIsTheBytesTimesEightOverAThousandInUnsigned32Bits)
{
    const struct
    {
        quint32 bytesPerSecond;
        // The division cuts off: 124 * 8 = 992 gives 0 and 24999 * 8 = 199992 gives 199. In the
        // last row 4800000000 wraps to 505032704, which gives 505032.
        quint32 kbps;
    } cases[] = {
        {75000, 600}, {124, 0}, {1, 0}, {125, 1}, {0, 0}, {25000, 200}, {24999, 199},
        // 600 MB a second wraps as the library's counters do.
        {600000000u, quint32(600000000u * 8u) / 1000u},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bandwidthKbps(c.bytesPerSecond), c.kbps) << c.bytesPerSecond;
}

TEST(PusherRules, TheStatusColourFollowsConnectionBandwidthLossAndAlarm)
{
    const QColor red(255, 0, 0), green(0, 255, 0), yellow(255, 255, 0);
    const struct
    {
        bool connected;
        quint32 kbps;
        double loss;
        bool alarm;
        // The alarm outranks everything. Next come the causes of red: no connection, a rate of 0,
        // or a loss above 0.02. Below 200 the rate then gives yellow, and from 200 on green.
        QColor colour;
    } cases[] = {
        {true, 250, 0.01, false, green},
        {true, 150, 0.01, false, yellow},
        {true, 199, 0.0, false, yellow},
        {true, 200, 0.0, false, green},
        {true, 250, 0.03, false, red},
        {true, 150, 0.021, false, red},
        {true, 250, 0.02, false, green},   // 2 % itself is no fault
        {true, 0, 0.0, false, red},        // connected, but nothing goes out
        {false, 250, 0.0, false, red},
        {false, 150, 0.0, false, red},
        {true, 250, 0.0, true, AlarmColour},
        {false, 0, 0.5, true, AlarmColour},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(statusColour(c.connected, c.kbps, c.loss, c.alarm), c.colour)
            << c.connected << " " << c.kbps << " " << c.loss << " " << c.alarm;
    }
}

TEST(PusherRules, TheStreamParametersStartWithTheirDefaults)
{
    // Nothing is assigned after construction, so the checks read the defaults of NDParams itself.
    // A sender that leaves a field alone streams with these values.
    const NDParams params;
    EXPECT_TRUE(params.pushUrl.empty());
    EXPECT_TRUE(params.streamName.empty());
    EXPECT_EQ(params.screenIndex, 0);
    EXPECT_TRUE(params.drawPointer);
    EXPECT_EQ(params.captureRect.x, 0);
    EXPECT_EQ(params.captureRect.y, 0);
    EXPECT_EQ(params.captureRect.width, 10);
    EXPECT_EQ(params.captureRect.height, 10);
    EXPECT_EQ(params.outputWidth, 1220);
    EXPECT_EQ(params.outputHeight, 920);
    EXPECT_EQ(params.videoBitRate, 600);
    EXPECT_EQ(params.frameRate, 15);
    EXPECT_EQ(params.keyFrameInterval, 30);
    EXPECT_FALSE(params.showRegion);
    EXPECT_EQ(params.videoEncoder, u"x264");
    EXPECT_EQ(params.audioSampleRate, 48000);
    EXPECT_EQ(params.audioChannels, 2);
    EXPECT_EQ(params.audioBitRate, 128);
    EXPECT_EQ(params.statusCallback, nullptr);
}
