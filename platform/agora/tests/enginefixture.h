// The layer's tests against the classroom service's RTC room: a real engine (or two) in the test
// process, what their handlers and frame observers saw, and waits with deadlines.
#pragma once

#include <agora/devices.h>
#include <agora/mediaengine.h>
#include <agora/parameters.h>
#include <agora/rtcengine.h>

#include <testsupport/classroomservice.h>

#include <gtest/gtest.h>

#include <QJsonObject>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rtctest {

// The local RTC room's App ID, as the service is started with it.
extern const char *const kAppId;

struct Event
{
    Event() = default;
    Event(std::string n, unsigned int u = 0, int x = 0, int y = 0, int z = 0, std::string t = {})
        : name(std::move(n)), uid(u), a(x), b(y), c(z), text(std::move(t))
    {
    }

    std::string name;
    unsigned int uid = 0;
    int a = 0, b = 0, c = 0;
    std::string text;
    std::thread::id thread;
};

struct Yuv
{
    int y = 0, u = 0, v = 0;
};

// What one engine told: every callback, in order, with the thread it came on; and the frames.
class Recorder : public agora::rtc::IRtcEngineEventHandler, public agora::media::IVideoFrameObserver
{
public:
    std::vector<Event> events() const;
    std::vector<Event> named(const std::string &name) const;
    // Waits until an event of that name from the `since`th on matches; the matching event, or
    // none after the deadline.
    bool waitFor(const std::string &name, const std::function<bool(const Event &)> &match, int timeoutMs,
                 Event *found = nullptr, std::size_t since = 0);
    std::size_t count() const;
    bool waitFor(const std::string &name, int timeoutMs, Event *found = nullptr)
    {
        return waitFor(name, [](const Event &) { return true; }, timeoutMs, found);
    }
    int renderedFrames(unsigned int uid) const;
    int capturedFrames() const;
    Yuv lastRenderedCentre(unsigned int uid, int *width = nullptr, int *height = nullptr) const;
    Yuv lastCapturedCentre(int *width = nullptr, int *height = nullptr) const;
    // The last volume indication's volume of a uid (-1: not in it) and its total.
    int lastVolume(unsigned int uid) const;
    int lastTotalVolume() const;

    // IRtcEngineEventHandler
    void onJoinChannelSuccess(const char *channel, agora::rtc::uid_t uid, int elapsed) override;
    void onRejoinChannelSuccess(const char *channel, agora::rtc::uid_t uid, int elapsed) override;
    void onWarning(int warn, const char *msg) override;
    void onError(int err, const char *msg) override;
    void onAudioQuality(agora::rtc::uid_t uid, int quality, unsigned short delay, unsigned short lost) override;
    void onAudioVolumeIndication(const agora::rtc::AudioVolumeInfo *speakers, unsigned int speakerNumber, int totalVolume) override;
    void onLeaveChannel(const agora::rtc::RtcStats &stats) override;
    void onNetworkQuality(agora::rtc::uid_t uid, int txQuality, int rxQuality) override;
    void onLastmileQuality(int quality) override;
    void onFirstLocalVideoFrame(int width, int height, int elapsed) override;
    void onFirstRemoteVideoDecoded(agora::rtc::uid_t uid, int width, int height, int elapsed) override;
    void onVideoSizeChanged(agora::rtc::uid_t uid, int width, int height, int rotation) override;
    void onFirstRemoteVideoFrame(agora::rtc::uid_t uid, int width, int height, int elapsed) override;
    void onUserJoined(agora::rtc::uid_t uid, int elapsed) override;
    void onUserOffline(agora::rtc::uid_t uid, agora::rtc::USER_OFFLINE_REASON_TYPE reason) override;
    void onApiCallExecuted(const char *api, int error) override;
    void onLocalVideoStats(const agora::rtc::LocalVideoStats &stats) override;
    void onCameraReady() override;
    void onVideoStopped() override;
    void onConnectionLost() override;
    void onConnectionInterrupted() override;
    void onMediaEngineLoadSuccess() override;
    void onMediaEngineStartCallSuccess() override;
    void onClientRoleChanged(agora::rtc::CLIENT_ROLE_TYPE oldRole, agora::rtc::CLIENT_ROLE_TYPE newRole) override;

    // IVideoFrameObserver
    bool onCaptureVideoFrame(VideoFrame &frame) override;
    bool onRenderVideoFrame(unsigned int uid, VideoFrame &frame) override;

private:
    struct Frames
    {
        int count = 0;
        int width = 0, height = 0;
        Yuv centre;
    };
    void add(Event event);

    mutable std::mutex m_mutex;   // guards everything below
    std::vector<Event> m_events;
    std::map<unsigned int, Frames> m_rendered;
    Frames m_captured;
    std::map<unsigned int, int> m_volumes;
    int m_totalVolume = -1;
};

// One engine with its recorder, initialised against the test's room.
class TestEngine
{
public:
    explicit TestEngine(const char *appId = kAppId);
    ~TestEngine();

    agora::rtc::IRtcEngine &engine() { return *m_engine; }
    Recorder &recorder() { return m_recorder; }
    int initResult() const { return m_initResult; }

    int params(const std::string &json);
    // Joins and waits for the join; the uid, or 0 when no join came.
    unsigned int join(const std::string &channel, unsigned int uid = 0, int role = agora::rtc::CLIENT_ROLE_BROADCASTER,
                      int profile = agora::rtc::CHANNEL_PROFILE_LIVE_BROADCASTING, bool video = true);
    void release();

private:
    Recorder m_recorder;
    agora::rtc::IRtcEngine *m_engine = nullptr;
    int m_initResult = -1;
};

// The service of a test program, started once (SetUpTestSuite of each suite).
class RoomTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static ClassroomService &service() { return *s_service; }
    // A channel name of its own for each test.
    static std::string channelName();

    // The room's members of a channel, by uid.
    std::map<unsigned int, QJsonObject> members(const std::string &channel);
    QJsonObject control(const QString &cmd, QJsonObject args);

private:
    static std::unique_ptr<ClassroomService> s_service;
};

// Colour checks after coding: within a few levels of the expected Y, U and V.
::testing::AssertionResult near(const Yuv &got, const Yuv &want, int tolerance = 14);

} // namespace rtctest
