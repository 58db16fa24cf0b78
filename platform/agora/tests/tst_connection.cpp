// A dropped connection: interrupted at once, lost after the grace time, rejoined once back.
#include "enginefixture.h"

using namespace rtctest;

// Runs engines against the test room and checks what their recorders were told when the connection
// breaks or never comes up. The first test has the room cut off one of two members, then follows
// both sides: the dropped one through interruption, loss and return, the other through its leaving
// and joining again. The second points an engine at a port without a room. Settings go into the
// environment before an engine is constructed and come out right after, so both tests rely on
// construction having read them.
class Connection : public RoomTest
{
};

TEST_F(Connection, InterruptedLostRejoined)
{
    // The grace time must stay below the 3000 ms of refused joins: the loss is due at about 1.5 s,
    // before the room can take the teacher back. With the default of 10000 ms the return would
    // come first and "lost" would not.
    qputenv("TAVORA_RTC_LOST_MS", "1500");
    const std::string channel = channelName();
    TestEngine teacher;
    TestEngine student;
    qunsetenv("TAVORA_RTC_LOST_MS");
    ASSERT_EQ(teacher.join(channel, 7001), 7001u);
    ASSERT_EQ(student.join(channel, 7002), 7002u);

    // The room closes the teacher's signalling and turns its joins away for three seconds.
    control("rtc_close", {{"channel", QString::fromStdString(channel)}, {"uid", 7001}, {"refuse_ms", 3000}});
    Recorder &told = teacher.recorder();
    ASSERT_TRUE(told.waitFor("interrupted", 5000));
    EXPECT_TRUE(student.recorder().waitFor(
        "userOffline", [](const Event &e) { return e.uid == 7001 && e.a == agora::rtc::USER_OFFLINE_DROPPED; }, 5000));
    // The student already heard of 7001 when it joined, so the last check must search only from
    // here on.
    const std::size_t dropped = student.recorder().count();
    ASSERT_TRUE(told.waitFor("lost", 5000)) << "after the grace time";
    EXPECT_TRUE(told.named("rejoined").empty()) << "not before the room takes it back";
    Event rejoined;
    ASSERT_TRUE(told.waitFor("rejoined", 10000, &rejoined));
    EXPECT_EQ(rejoined.uid, 7001u) << "the same uid";
    EXPECT_EQ(rejoined.text, channel);

    // The order of what the teacher was told, and the others see it back.
    std::vector<std::string> order;
    for (const Event &event : told.events()) {
        if (event.name == "interrupted" || event.name == "lost" || event.name == "rejoined")
            order.push_back(event.name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"interrupted", "lost", "rejoined"}));
    // The return is reported as "rejoined", not as a second "joined".
    EXPECT_EQ(told.named("joined").size(), 1u);
    EXPECT_TRUE(student.recorder().waitFor("userJoined", [](const Event &e) { return e.uid == 7001; }, 5000, nullptr,
                                           dropped))
        << "joined, dropped and joined again";
}

TEST_F(Connection, NoRoomAtAll)
{
    qputenv("TAVORA_RTC_LOST_MS", "1000");
    qputenv("TAVORA_RTC_ROOM", "127.0.0.1:1");   // nothing listens there
    TestEngine lonely;
    qunsetenv("TAVORA_RTC_LOST_MS");
    // The environment belongs to the whole process, so engines constructed later would look for
    // their room at port 1 without this.
    qputenv("TAVORA_RTC_ROOM", "127.0.0.1:" + QByteArray::number(service().rtcPort()));
    ASSERT_EQ(lonely.engine().joinChannel(nullptr, channelName().c_str(), nullptr, 1), 0) << "joining goes on in the background";
    // The grace time also runs out for an engine that has not been in the channel yet.
    EXPECT_TRUE(lonely.recorder().waitFor("lost", 5000));
    Event warning;
    EXPECT_TRUE(lonely.recorder().waitFor("warning", 1000, &warning));
    EXPECT_EQ(warning.a, agora::rtc::WARN_LOOKUP_CHANNEL_TIMEOUT);
    EXPECT_TRUE(lonely.recorder().named("joined").empty());
    EXPECT_EQ(lonely.engine().leaveChannel(), 0);
}
