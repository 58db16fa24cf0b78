// A simulated student of a solid colour with a tone: joined, first frame once, frames of its
// colour, its volume against a silent one's, and that peer muted.
#include "enginefixture.h"

#include <testsupport/waituntil.h>

using namespace rtctest;
using agora::rtc::CLIENT_ROLE_AUDIENCE;

class Student : public RoomTest
{
};

TEST_F(Student, ColourToneAndMute)
{
    const std::string channel = channelName();
    TestEngine teacher;
    ASSERT_EQ(teacher.params("{\"che.audio.volume_indication\":{\"interval\":200,\"smooth\":10}}"), 0);
    ASSERT_NE(teacher.join(channel, 1001, CLIENT_ROLE_AUDIENCE), 0u);

    const QJsonObject red = control("rtc_join", {{"channel", QString::fromStdString(channel)}, {"uid", 2001},
                                                  {"video", "#ff0000"}, {"audio", "tone"}});
    EXPECT_GT(red.value("sender_pid").toInt(), 0);
    control("rtc_join", {{"channel", QString::fromStdString(channel)}, {"uid", 2002}, {"video", "none"},
                         {"audio", "silence"}});

    Recorder &seen = teacher.recorder();
    ASSERT_TRUE(seen.waitFor("userJoined", [](const Event &e) { return e.uid == 2001; }, 5000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return seen.renderedFrames(2001) >= 15; }, 10000)) << "frames of the student";
    int width = 0, height = 0;
    EXPECT_TRUE(near(seen.lastRenderedCentre(2001, &width, &height), {82, 90, 240})) << "red";
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 180);
    Event decoded;
    ASSERT_TRUE(seen.waitFor("firstDecoded", [](const Event &e) { return e.uid == 2001; }, 1000, &decoded));
    EXPECT_EQ(decoded.a, 320);
    EXPECT_EQ(decoded.b, 180);
    EXPECT_TRUE(seen.waitFor("firstFrame", [](const Event &e) { return e.uid == 2001; }, 1000));

    // The tone is heard, the silence is not.
    ASSERT_TRUE(testsupport::waitUntil([&] { return seen.lastVolume(2001) > 30 && seen.lastVolume(2002) >= 0; }, 8000))
        << "tone " << seen.lastVolume(2001) << ", silence " << seen.lastVolume(2002);
    EXPECT_LT(seen.lastVolume(2002), 5);
    EXPECT_GT(seen.lastTotalVolume(), 30);

    // That peer muted: its volume falls to nothing, the mix with it.
    ASSERT_EQ(teacher.params("{\"rtc.audio.mute_peer\":{\"uid\":2001,\"mute\":true}}"), 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return seen.lastVolume(2001) == 0 && seen.lastTotalVolume() < 3; }, 5000))
        << "muted peer's volume " << seen.lastVolume(2001);

    // More frames came, and still only one first frame per kind.
    const int before = seen.renderedFrames(2001);
    ASSERT_TRUE(testsupport::waitUntil([&] { return seen.renderedFrames(2001) > before + 10; }, 5000));
    EXPECT_EQ(seen.named("firstDecoded").size(), 1u);
    EXPECT_EQ(seen.named("firstFrame").size(), 1u);
    EXPECT_TRUE(seen.named("sizeChanged").empty());

    control("rtc_leave", {{"channel", QString::fromStdString(channel)}, {"uid", 2001}});
    EXPECT_TRUE(seen.waitFor("userOffline", [](const Event &e) { return e.uid == 2001 && e.a == 0; }, 5000));
}
