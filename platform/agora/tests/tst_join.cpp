// Joining the RTC room: with a uid and with 0, a wrong App ID, leaving; the callbacks' thread.
#include "enginefixture.h"

#include <set>

using namespace rtctest;
using agora::rtc::CLIENT_ROLE_BROADCASTER;

// Joins and leaves a channel and compares three views of it: the return values of the calls, the
// events each engine's recorder collected, and what the room itself reports through its member
// list and event log. Joining works in the background, so a return value of 0 only means that the
// attempt was accepted; success or refusal comes as a callback. Calls with bad arguments, in the
// wrong state or before initialization are refused directly with a negative error code.
class Join : public RoomTest
{
};

TEST_F(Join, WithAUidAndWithZeroThenLeave)
{
    const std::string channel = channelName();
    TestEngine chosen;
    TestEngine assigned;
    ASSERT_EQ(chosen.initResult(), 0);
    ASSERT_EQ(chosen.join(channel, 4242), 4242u);
    const unsigned int given = assigned.join(channel, 0);
    EXPECT_NE(given, 0u) << "the room assigns a uid for 0";
    EXPECT_NE(given, 4242u);

    Event joined;
    // The newcomer's uid is known only once its join is done, so the wait compares with the uid
    // the room gave out.
    ASSERT_TRUE(chosen.recorder().waitFor("userJoined", [&](const Event &e) { return e.uid == given; }, 5000));
    ASSERT_TRUE(assigned.recorder().waitFor("userJoined", [](const Event &e) { return e.uid == 4242; }, 5000))
        << "a member already there is announced to the newcomer";
    chosen.recorder().waitFor("joined", 1000, &joined);
    EXPECT_EQ(joined.text, channel);
    const auto inRoom = members(channel);
    EXPECT_EQ(inRoom.count(4242), 1u);
    EXPECT_EQ(inRoom.count(given), 1u);

    // Taken before leaving, so that the question to the room below covers only events from here
    // on.
    const int since = service().nextSeq();
    EXPECT_EQ(chosen.engine().leaveChannel(), 0);
    EXPECT_TRUE(chosen.recorder().waitFor("left", 3000));
    EXPECT_TRUE(assigned.recorder().waitFor(
        "userOffline", [](const Event &e) { return e.uid == 4242 && e.a == agora::rtc::USER_OFFLINE_QUIT; }, 5000));
    // The room's own record must agree with the callback: one departure of 4242, with reason 0.
    EXPECT_EQ(service().waitEvents({{"event", "rtc_offline"}, {"uid", 4242}, {"reason", 0}}, 1, since).size(), 1);

    // Every callback came on one thread of the engine's own, not the test's.
    std::set<std::thread::id> threads;
    // Each event carries the id of the thread it was recorded on; a set of size one means they all
    // share it.
    for (const Event &event : chosen.recorder().events())
        threads.insert(event.thread);
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST_F(Join, AWrongAppIdIsRefused)
{
    const std::string channel = channelName();
    TestEngine stranger("ffffffffffffffffffffffffffffffff");
    ASSERT_EQ(stranger.initResult(), 0) << "the App ID is checked by the room";
    const int since = service().nextSeq();
    // Returns 0 even with the wrong App ID, because the room has yet to answer; the refusal
    // follows as an error callback.
    EXPECT_EQ(stranger.engine().joinChannel(nullptr, channel.c_str(), nullptr, 77), 0);
    Event error;
    ASSERT_TRUE(stranger.recorder().waitFor("error", 5000, &error));
    EXPECT_EQ(error.a, agora::rtc::ERR_INVALID_APP_ID);
    EXPECT_TRUE(stranger.recorder().named("joined").empty());
    EXPECT_EQ(service().waitEvents({{"event", "rtc_refused"}, {"code", 101}}, 1, since).size(), 1);
    EXPECT_TRUE(members(channel).empty());
    // Refused, the engine may join again (and is refused again).
    EXPECT_EQ(stranger.engine().joinChannel(nullptr, channel.c_str(), nullptr, 77), 0);
}

TEST_F(Join, CallsOutOfPlaceAreRefused)
{
    TestEngine engine;
    const std::string channel = channelName();
    EXPECT_EQ(engine.engine().joinChannel(nullptr, "", nullptr, 0), -agora::rtc::ERR_INVALID_ARGUMENT);
    // One character more than the 64 a channel name may have.
    EXPECT_EQ(engine.engine().joinChannel(nullptr, std::string(65, 'x').c_str(), nullptr, 0),
              -agora::rtc::ERR_INVALID_ARGUMENT);
    // The engine has to be in the channel for the next two checks: a second join and a change of
    // the channel profile are refused because of that state, not because of their arguments.
    ASSERT_NE(engine.join(channel, 9), 0u);
    EXPECT_EQ(engine.engine().joinChannel(nullptr, channel.c_str(), nullptr, 9), -agora::rtc::ERR_JOIN_CHANNEL_REJECTED);
    EXPECT_EQ(engine.engine().setChannelProfile(agora::rtc::CHANNEL_PROFILE_COMMUNICATION), -agora::rtc::ERR_REFUSED);
    // The cast is needed because 11 is no value of the enumeration; the number lies in a gap
    // between profiles.
    EXPECT_EQ(engine.engine().setVideoProfile(static_cast<agora::rtc::VIDEO_PROFILE_TYPE>(11), false),
              -agora::rtc::ERR_INVALID_ARGUMENT);
    EXPECT_EQ(engine.params("not json"), -agora::rtc::ERR_INVALID_ARGUMENT);
    // A known key with a number where a boolean belongs is an error, while an unknown key with the
    // same number is accepted.
    EXPECT_EQ(engine.params("{\"rtc.audio.mute_me\": 3}"), -agora::rtc::ERR_INVALID_ARGUMENT);
    EXPECT_EQ(engine.params("{\"some.other.key\": 3}"), 0) << "keys of no use here succeed";

    // Created without being initialized, so even a valid channel name is refused.
    agora::rtc::IRtcEngine *bare = createRtcEngine();
    EXPECT_EQ(bare->joinChannel(nullptr, "x", nullptr, 0), -agora::rtc::ERR_NOT_INITIALIZED);
    void *parameters = nullptr;
    EXPECT_EQ(bare->queryInterface(agora::rtc::IID_RTC_ENGINE_PARAMETER, &parameters),
              -agora::rtc::ERR_NOT_INITIALIZED);
    // A failed query must leave the caller's pointer null.
    EXPECT_EQ(parameters, nullptr);
    bare->release(true);
}
