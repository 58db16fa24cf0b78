// Release while frames and callbacks flow: nothing arrives afterwards, nothing is left behind.
#include "enginefixture.h"

#include <testsupport/waituntil.h>

using namespace rtctest;
using agora::rtc::CLIENT_ROLE_AUDIENCE;

// Builds up as much traffic as possible, with two senders, a preview and frequent volume reports,
// and then releases the receiver and after it the sender. The receiver's counts of events and
// frames are taken right after its release and must be unchanged a little later. The TestEngine
// objects outlive the release of their engines, so their recorders can still be read.
class Release : public RoomTest
{
};

TEST_F(Release, WhileFramesAndCallbacksFlow)
{
    const std::string channel = channelName();
    auto teacher = std::make_unique<TestEngine>();
    auto student = std::make_unique<TestEngine>();
    // A report every 50 ms makes it likely that a callback is under way when the release comes.
    ASSERT_EQ(teacher->params("{\"che.audio.volume_indication\":{\"interval\":50,\"smooth\":3}}"), 0);
    ASSERT_EQ(student->params("{\"che.audio.volume_indication\":{\"interval\":50,\"smooth\":3}}"), 0);
    int marker = 0;
    teacher->engine().setupLocalVideo(agora::rtc::VideoCanvas(&marker, agora::rtc::RENDER_MODE_HIDDEN, 0));
    teacher->engine().startPreview();
    ASSERT_NE(teacher->join(channel, 9001), 0u);
    ASSERT_NE(student->join(channel, 9002, CLIENT_ROLE_AUDIENCE), 0u);
    control("rtc_join", {{"channel", QString::fromStdString(channel)}, {"uid", 9003}, {"video", "pattern"}, {"audio", "tone"}});
    Recorder &watcher = student->recorder();
    ASSERT_TRUE(testsupport::waitUntil([&] { return watcher.renderedFrames(9001) > 5 && watcher.renderedFrames(9003) > 5; }, 10000));

    // The receiver goes first, in the middle of its frames; then the sender, while it captures.
    Recorder &told = student->recorder();
    student->release();
    const std::size_t after = told.count();
    const int frames = told.renderedFrames(9001);
    EXPECT_TRUE(teacher->recorder().waitFor("volume", 3000));
    teacher->release();
    // The condition is never true, so this simply waits 300 ms, in which a late callback or frame
    // would show.
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(told.count(), after) << "no callback after release";
    EXPECT_EQ(told.renderedFrames(9001), frames) << "no frame after release";
    // The recorder behind told is reached through student, so student may go only after the last
    // check.
    student.reset();
    teacher.reset();
}
