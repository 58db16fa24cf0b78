// The relay drops a share of a broadcaster's packets: the quality callbacks show it.
#include "enginefixture.h"

#include <testsupport/waituntil.h>

using namespace rtctest;
using agora::rtc::CLIENT_ROLE_AUDIENCE;

// Lets a broadcaster send to an audience member, first undisturbed and then with the relay
// throwing away part of the packets, and follows the quality reports on both sides. In the network
// reports uid 0 stands for the engine itself, with the sending quality in a and the receiving
// quality in b; higher numbers are worse. The audio reports carry quality, delay and loss in a, b
// and c.
class Quality : public RoomTest
{
};

TEST_F(Quality, RelayDropsShowInTheCallbacks)
{
    const std::string channel = channelName();
    TestEngine teacher;
    TestEngine student;
    ASSERT_EQ(teacher.join(channel, 6001), 6001u);
    ASSERT_EQ(student.join(channel, 6002, CLIENT_ROLE_AUDIENCE), 6002u);
    Recorder &watcher = student.recorder();
    // Media must be flowing before its quality can be judged.
    ASSERT_TRUE(testsupport::waitUntil([&] { return watcher.renderedFrames(6001) > 0; }, 10000));

    // Without loss: good qualities, the last mile from the pings, the sender's statistics.
    ASSERT_TRUE(watcher.waitFor("networkQuality", [](const Event &e) { return e.uid == 0 && e.b >= 1 && e.b <= 2; }, 6000));
    EXPECT_TRUE(watcher.waitFor("audioQuality", [](const Event &e) { return e.uid == 6001 && e.c == 0; }, 6000));
    EXPECT_TRUE(watcher.waitFor("lastmile", [](const Event &e) { return e.a >= 1 && e.a <= 2; }, 6000));
    Event stats;
    ASSERT_TRUE(teacher.recorder().waitFor("localVideoStats", 6000, &stats));
    EXPECT_GT(stats.a, 0) << "kbit/s";
    EXPECT_GT(stats.b, 5) << "frames per second";

    // Three packets in ten are dropped. The checks ask for a loss of only 10 percent, which leaves
    // room for chance within one reporting period.
    control("rtc_loss", {{"channel", QString::fromStdString(channel)}, {"share", 0.3}});
    // Skips the good reports from before the loss, so that the student's later waits are met by
    // newer ones.
    const std::size_t seen = watcher.count();
    Event audio;
    EXPECT_TRUE(watcher.waitFor("audioQuality", [](const Event &e) { return e.uid == 6001 && e.c >= 10; }, 8000, &audio, seen))
        << "the receiver's loss from the sequence numbers";
    // By the layer's rule 10 percent loss already gives 3, which is poor, so any report that met
    // the wait above must reach it.
    EXPECT_GE(audio.a, agora::rtc::QUALITY_POOR);
    EXPECT_GE(audio.b, 60) << "the delay holds the jitter buffer's latency";
    EXPECT_TRUE(watcher.waitFor("networkQuality", [](const Event &e) { return e.uid == 0 && e.b >= agora::rtc::QUALITY_POOR; }, 8000, nullptr, seen))
        << "the audience's own reception";
    EXPECT_TRUE(watcher.waitFor("networkQuality", [](const Event &e) { return e.uid == 6001 && e.a >= agora::rtc::QUALITY_POOR; }, 8000, nullptr, seen))
        << "the broadcaster's sending, as the room saw it";
    EXPECT_TRUE(teacher.recorder().waitFor("networkQuality", [](const Event &e) { return e.uid == 0 && e.a >= agora::rtc::QUALITY_POOR; }, 8000))
        << "the broadcaster's own sending";
    // The relay's own counter confirms that packets of 6001 were really dropped.
    const auto room = members(channel);
    EXPECT_GT(room.at(6001).value("counters").toObject().value("dropped").toInt(), 0);
}
