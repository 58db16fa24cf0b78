// Two engines in one channel: the audience gets the broadcaster's picture; muted video or audio
// stops its packets at the relay; a role change and the "became audience" offline.
#include "enginefixture.h"

#include <testsupport/waituntil.h>

#include <QElapsedTimer>

using namespace rtctest;
using agora::rtc::CLIENT_ROLE_AUDIENCE;
using agora::rtc::CLIENT_ROLE_BROADCASTER;

class TwoEngines : public RoomTest
{
protected:
    int counter(const std::string &channel, unsigned int uid, const char *name)
    {
        return members(channel)[uid].value("counters").toObject().value(name).toInt();
    }
    // Polls the room (outside any event-loop callback: each question runs a loop of its own)
    // until the condition holds or the deadline passes.
    template <typename Condition>
    bool pollRoom(int timeoutMs, Condition condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            testsupport::waitUntil([] { return false; }, 100);
        }
        return true;
    }
    // The member's counter grows by more than a few packets within the deadline.
    bool grows(const std::string &channel, unsigned int uid, const char *name)
    {
        const int start = counter(channel, uid, name);
        return pollRoom(3000, [&] { return counter(channel, uid, name) > start + 2; });
    }
    // The counter comes to rest (what was in flight has arrived) and then stays there for a
    // second: the member sends no such packets.
    bool stopped(const std::string &channel, unsigned int uid, const char *name)
    {
        int last = counter(channel, uid, name);
        const bool rested = pollRoom(3000, [&] {
            const int now = counter(channel, uid, name);
            const bool same = now == last;
            last = now;
            return same;
        });
        return rested && !pollRoom(1000, [&] { return counter(channel, uid, name) > last + 2; });
    }
};

TEST_F(TwoEngines, PictureMutesAndRoles)
{
    const std::string channel = channelName();
    TestEngine teacher;
    TestEngine student;
    ASSERT_EQ(teacher.join(channel, 3001, CLIENT_ROLE_BROADCASTER), 3001u);
    ASSERT_EQ(student.join(channel, 3002, CLIENT_ROLE_AUDIENCE), 3002u);

    // The audience gets the broadcaster's picture at the profile's size; the broadcaster sees
    // its own capture and hears of no audience member.
    Recorder &watcher = student.recorder();
    ASSERT_TRUE(watcher.waitFor("userJoined", [](const Event &e) { return e.uid == 3001; }, 5000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return watcher.renderedFrames(3001) >= 10; }, 10000));
    int width = 0, height = 0;
    watcher.lastRenderedCentre(3001, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 180);
    EXPECT_TRUE(teacher.recorder().waitFor("firstLocalFrame", 3000));
    EXPECT_GT(teacher.recorder().capturedFrames(), 0);
    EXPECT_TRUE(teacher.recorder().named("userJoined").empty()) << "audience members are not announced";
    EXPECT_EQ(counter(channel, 3002, "video_in") + counter(channel, 3002, "audio_in"), 0) << "an audience sends nothing";

    // A profile of another size: the receiver hears of the new size once.
    ASSERT_EQ(teacher.engine().setVideoProfile(agora::rtc::VIDEO_PROFILE_320X240_15, false), 0);
    Event resized;
    ASSERT_TRUE(watcher.waitFor("sizeChanged", [](const Event &e) { return e.uid == 3001; }, 5000, &resized));
    EXPECT_EQ(resized.a, 320);
    EXPECT_EQ(resized.b, 240);
    EXPECT_EQ(watcher.named("firstDecoded").size(), 1u);

    // Muted video stops the video packets at the relay, the audio goes on; then the audio too.
    ASSERT_TRUE(grows(channel, 3001, "video_in"));
    ASSERT_EQ(teacher.params("{\"rtc.video.mute_me\":true,\"che.video.local.send\":false}"), 0);
    EXPECT_TRUE(stopped(channel, 3001, "video_in"));
    EXPECT_TRUE(grows(channel, 3001, "audio_in"));
    ASSERT_EQ(teacher.params("{\"rtc.audio.mute_me\":true,\"che.audio.mute_me\":true}"), 0);
    EXPECT_TRUE(stopped(channel, 3001, "audio_in"));
    ASSERT_EQ(teacher.params("{\"rtc.video.mute_me\":false,\"che.video.local.send\":true}"), 0);
    EXPECT_TRUE(grows(channel, 3001, "video_in")) << "unmuted, the video flows again";

    // The broadcaster becomes audience: told so itself, "became audience" to the other.
    ASSERT_EQ(teacher.engine().setClientRole(CLIENT_ROLE_AUDIENCE, nullptr), 0);
    Event changed;
    ASSERT_TRUE(teacher.recorder().waitFor("roleChanged", 5000, &changed));
    EXPECT_EQ(changed.a, CLIENT_ROLE_BROADCASTER);
    EXPECT_EQ(changed.b, CLIENT_ROLE_AUDIENCE);
    EXPECT_TRUE(watcher.waitFor(
        "userOffline", [](const Event &e) { return e.uid == 3001 && e.a == agora::rtc::USER_OFFLINE_BECOME_AUDIENCE; }, 5000));
    EXPECT_TRUE(stopped(channel, 3001, "video_in")) << "an audience member sends nothing";

    // And the student goes on stage: the teacher (now audience) hears of it and gets its picture.
    ASSERT_EQ(student.engine().setClientRole(CLIENT_ROLE_BROADCASTER, nullptr), 0);
    EXPECT_TRUE(teacher.recorder().waitFor("userJoined", [](const Event &e) { return e.uid == 3002; }, 5000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return teacher.recorder().renderedFrames(3002) >= 5; }, 10000));
}
