// The engine tests' recorder, engine and room fixture.
#include "enginefixture.h"

#include <testsupport/waituntil.h>

#include <QJsonArray>

#include <atomic>

namespace rtctest {

// Runs a real engine against a local classroom service and logs what it reports, so tests can wait
// for results that arrive on other threads. TestEngine hands its Recorder to the engine as event
// handler and frame observer; callbacks become Event entries, while frames and volumes only update
// the latest state, all under one mutex. RoomTest has to start the service before an engine is
// created, because it puts the room's port into the environment that the engine reads when it is
// initialised.
const char *const kAppId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// Static because gtest builds a new fixture object for each test, while the service has to last
// for the whole suite.
std::unique_ptr<ClassroomService> RoomTest::s_service;

namespace {

// Samples one pixel of an I420 frame. U and V have half the resolution both ways, so the
// coordinates are halved again: at 320x180 it reads Y at row 90, column 160, and U and V at row
// 45, column 80. Rows are stepped by stride, which may exceed the width.
Yuv centreOf(const agora::media::IVideoFrameObserver::VideoFrame &frame)
{
    const int x = frame.width / 2;
    const int y = frame.height / 2;
    const auto *planeY = static_cast<const unsigned char *>(frame.yBuffer);
    const auto *planeU = static_cast<const unsigned char *>(frame.uBuffer);
    const auto *planeV = static_cast<const unsigned char *>(frame.vBuffer);
    return {planeY[y * frame.yStride + x], planeU[(y / 2) * frame.uStride + x / 2], planeV[(y / 2) * frame.vStride + x / 2]};
}

} // namespace

// -- recorder ------------------------------------------------------------------------------------

void Recorder::add(Event event)
{
    // Taken in the callback itself, so it names the thread the engine called on.
    event.thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(std::move(event));
}

std::vector<Event> Recorder::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<Event> Recorder::named(const std::string &name) const
{
    std::vector<Event> found;
    // Filters a copy from events(), which takes the lock itself; holding m_mutex here as well
    // would deadlock, as it is not recursive.
    for (const Event &event : events()) {
        if (event.name == name)
            found.push_back(event);
    }
    return found;
}

// Taken before an action and passed to waitFor as `since`, it hides older events: with 5 logged,
// the search starts at index 5, the sixth.
std::size_t Recorder::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
}

// Each poll rescans the log from `since` and takes the earliest match. `match` runs with m_mutex
// held, so it must not call back into the recorder. On a timeout `found` is left as it was.
bool Recorder::waitFor(const std::string &name, const std::function<bool(const Event &)> &match, int timeoutMs,
                       Event *found, std::size_t since)
{
    return testsupport::waitUntil([&] {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (std::size_t i = since; i < m_events.size(); ++i) {
            const Event &event = m_events[i];
            if (event.name == name && match(event)) {
                if (found)
                    *found = event;
                return true;
            }
        }
        return false;
    }, timeoutMs);
}

int Recorder::renderedFrames(unsigned int uid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A lookup with find adds no entry, so a uid that never rendered reads as 0 frames.
    const auto found = m_rendered.find(uid);
    return found == m_rendered.end() ? 0 : found->second.count;
}

int Recorder::capturedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_captured.count;
}

// Centre and size are read under one lock and so belong to the same frame. For a uid without
// frames the result is all zero and width and height are not written.
Yuv Recorder::lastRenderedCentre(unsigned int uid, int *width, int *height) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_rendered.find(uid);
    if (found == m_rendered.end())
        return {};
    if (width)
        *width = found->second.width;
    if (height)
        *height = found->second.height;
    return found->second.centre;
}

// Before the first captured frame this gives a zero colour and writes zero sizes.
Yuv Recorder::lastCapturedCentre(int *width, int *height) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (width)
        *width = m_captured.width;
    if (height)
        *height = m_captured.height;
    return m_captured.centre;
}

int Recorder::lastVolume(unsigned int uid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_volumes.find(uid);
    // -1 tells a uid missing from the last indication apart from one reported at volume 0.
    return found == m_volumes.end() ? -1 : found->second;
}

int Recorder::lastTotalVolume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_totalVolume;
}

void Recorder::onJoinChannelSuccess(const char *channel, agora::rtc::uid_t uid, int elapsed)
{
    // A null channel is stored as empty text, since building a std::string from a null pointer is
    // undefined; the other text callbacks do the same.
    add(Event{"joined", uid, elapsed, 0, 0, channel ? channel : ""});
}

void Recorder::onRejoinChannelSuccess(const char *channel, agora::rtc::uid_t uid, int elapsed)
{
    add(Event{"rejoined", uid, elapsed, 0, 0, channel ? channel : ""});
}

void Recorder::onWarning(int warn, const char *msg)
{
    add(Event{"warning", 0, warn, 0, 0, msg ? msg : ""});
}

void Recorder::onError(int err, const char *msg)
{
    add(Event{"error", 0, err, 0, 0, msg ? msg : ""});
}

void Recorder::onAudioQuality(agora::rtc::uid_t uid, int quality, unsigned short delay, unsigned short lost)
{
    // The numbers go into a, b and c in argument order, here quality, delay and lost; tests match
    // on these positions.
    add(Event{"audioQuality", uid, quality, delay, lost, {}});
}

void Recorder::onAudioVolumeIndication(const agora::rtc::AudioVolumeInfo *speakers, unsigned int speakerNumber,
                                       int totalVolume)
{
    {
        // The inner scope drops the lock before add() takes the same mutex. The volumes are stored
        // before the event is logged, so a test woken by "volume" reads this indication or a later
        // one.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Each indication replaces the last, so a speaker who is no longer listed falls back to
        // -1.
        m_volumes.clear();
        for (unsigned int i = 0; i < speakerNumber; ++i)
            m_volumes[speakers[i].uid] = static_cast<int>(speakers[i].volume);
        m_totalVolume = totalVolume;
    }
    add(Event{"volume", 0, static_cast<int>(speakerNumber), totalVolume, 0, {}});
}

void Recorder::onLeaveChannel(const agora::rtc::RtcStats &stats)
{
    // Only the duration (a) and the user count (b) are kept from the statistics.
    add(Event{"left", 0, static_cast<int>(stats.duration), static_cast<int>(stats.users), 0, {}});
}

void Recorder::onNetworkQuality(agora::rtc::uid_t uid, int txQuality, int rxQuality)
{
    add(Event{"networkQuality", uid, txQuality, rxQuality, 0, {}});
}

void Recorder::onLastmileQuality(int quality)
{
    add(Event{"lastmile", 0, quality, 0, 0, {}});
}

void Recorder::onFirstLocalVideoFrame(int width, int height, int elapsed)
{
    add(Event{"firstLocalFrame", 0, width, height, elapsed, {}});
}

void Recorder::onFirstRemoteVideoDecoded(agora::rtc::uid_t uid, int width, int height, int elapsed)
{
    add(Event{"firstDecoded", uid, width, height, elapsed, {}});
}

void Recorder::onVideoSizeChanged(agora::rtc::uid_t uid, int width, int height, int rotation)
{
    add(Event{"sizeChanged", uid, width, height, rotation, {}});
}

void Recorder::onFirstRemoteVideoFrame(agora::rtc::uid_t uid, int width, int height, int elapsed)
{
    add(Event{"firstFrame", uid, width, height, elapsed, {}});
}

void Recorder::onUserJoined(agora::rtc::uid_t uid, int elapsed)
{
    add(Event{"userJoined", uid, elapsed, 0, 0, {}});
}

void Recorder::onUserOffline(agora::rtc::uid_t uid, agora::rtc::USER_OFFLINE_REASON_TYPE reason)
{
    add(Event{"userOffline", uid, reason, 0, 0, {}});
}

void Recorder::onApiCallExecuted(const char *api, int error)
{
    add(Event{"apiCall", 0, error, 0, 0, api ? api : ""});
}

void Recorder::onLocalVideoStats(const agora::rtc::LocalVideoStats &stats)
{
    add(Event{"localVideoStats", 0, stats.sentBitrate, stats.sentFrameRate, 0, {}});
}

void Recorder::onCameraReady()
{
    add(Event{"cameraReady"});
}

void Recorder::onVideoStopped()
{
    add(Event{"videoStopped"});
}

void Recorder::onConnectionLost()
{
    add(Event{"lost"});
}

void Recorder::onConnectionInterrupted()
{
    add(Event{"interrupted"});
}

void Recorder::onMediaEngineLoadSuccess()
{
    add(Event{"mediaEngineLoaded"});
}

void Recorder::onMediaEngineStartCallSuccess()
{
    add(Event{"mediaEngineStarted"});
}

void Recorder::onClientRoleChanged(agora::rtc::CLIENT_ROLE_TYPE oldRole, agora::rtc::CLIENT_ROLE_TYPE newRole)
{
    add(Event{"roleChanged", 0, oldRole, newRole, 0, {}});
}

bool Recorder::onCaptureVideoFrame(VideoFrame &frame)
{
    // Frames update counters and the latest picture but add no Event, so waitFor and count() don't
    // see them; tests poll capturedFrames() instead.
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_captured.count;
    m_captured.width = frame.width;
    m_captured.height = frame.height;
    m_captured.centre = centreOf(frame);
    return true;
}

bool Recorder::onRenderVideoFrame(unsigned int uid, VideoFrame &frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first frame of a uid creates its zeroed entry here.
    Frames &frames = m_rendered[uid];
    ++frames.count;
    frames.width = frame.width;
    frames.height = frame.height;
    frames.centre = centreOf(frame);
    return true;
}

// -- engine --------------------------------------------------------------------------------------

TestEngine::TestEngine(const char *appId)
    : m_engine(createRtcEngine())
{
    agora::rtc::RtcEngineContext context;
    context.eventHandler = &m_recorder;
    context.appId = appId;
    // The result is kept rather than asserted, so a test can pass a bad App ID and check the code
    // through initResult().
    m_initResult = m_engine->initialize(context);
    agora::media::IMediaEngine *media = nullptr;
    // The observer is registered only if the engine hands out its media interface; otherwise
    // events are still recorded but no frames.
    if (m_engine->queryInterface(agora::rtc::IID_MEDIA_ENGINE, reinterpret_cast<void **>(&media)) == 0 && media) {
        media->registerVideoFrameObserver(&m_recorder);
        media->release();
    }
}

TestEngine::~TestEngine()
{
    // Runs before the members are destroyed, so the engine is released while the recorder it calls
    // into still exists.
    release();
}

// Can be called early by a test and again by the destructor, because the pointer is cleared. After
// it engine(), params() and join() must not be used. The true asks for a synchronous release.
void TestEngine::release()
{
    if (m_engine)
        m_engine->release(true);
    m_engine = nullptr;
}

int TestEngine::params(const std::string &json)
{
    agora::rtc::IRtcEngineParameter *parameters = nullptr;
    // Here -7 reports that the parameter interface could not be obtained; otherwise the caller
    // gets the result of setParameters.
    if (m_engine->queryInterface(agora::rtc::IID_RTC_ENGINE_PARAMETER, reinterpret_cast<void **>(&parameters)) != 0)
        return -7;
    const int result = parameters->setParameters(json.c_str());
    parameters->release();
    return result;
}

// Profile, role and video settings are applied before joining, so the join already uses them. The
// uid returned comes from the "joined" event and not from the argument, so a caller passing 0
// learns the uid it was given.
unsigned int TestEngine::join(const std::string &channel, unsigned int uid, int role, int profile, bool video)
{
    m_engine->setChannelProfile(static_cast<agora::rtc::CHANNEL_PROFILE_TYPE>(profile));
    m_engine->setClientRole(static_cast<agora::rtc::CLIENT_ROLE_TYPE>(role), nullptr);
    if (video)
        m_engine->enableVideo();
    m_engine->setVideoProfile(agora::rtc::VIDEO_PROFILE_320X180_15, false);
    // A join refused at once returns 0 without spending the ten second wait.
    if (m_engine->joinChannel(nullptr, channel.c_str(), nullptr, uid) != 0)
        return 0;
    Event joined;
    return m_recorder.waitFor("joined", 10000, &joined) ? joined.uid : 0;
}

// -- room ----------------------------------------------------------------------------------------

void RoomTest::SetUpTestSuite()
{
    s_service = std::make_unique<ClassroomService>();
    QString error;
    // A failed assertion returns from this function, so the environment is not set for a service
    // that did not start.
    ASSERT_TRUE(s_service->start(&error, {QStringLiteral("--rtc-app-id"), QString::fromLatin1(kAppId)}))
        << error.toStdString();
    ASSERT_NE(s_service->rtcPort(), 0);
    // The port is known only once the service runs, hence set after start() and before any test
    // creates its engine.
    qputenv("TAVORA_RTC_ROOM", "127.0.0.1:" + QByteArray::number(s_service->rtcPort()));
}

void RoomTest::TearDownTestSuite()
{
    s_service.reset();
}

std::string RoomTest::channelName()
{
    // The counter lasts for the whole process, so repeated calls in one test differ too: a test
    // named Joins could get "Joins-1" and then "Joins-2".
    static std::atomic<int> next{1};
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info ? info->name() : "test") + "-" + std::to_string(next++);
}

QJsonObject RoomTest::control(const QString &cmd, QJsonObject args)
{
    const QJsonObject answer = s_service->call(cmd, args);
    // EXPECT and not ASSERT, which can't be used in a function returning a value; after a refusal
    // the test is marked failed but goes on with the answer.
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << cmd.toStdString() << ": "
                                                             << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

std::map<unsigned int, QJsonObject> RoomTest::members(const std::string &channel)
{
    std::map<unsigned int, QJsonObject> result;
    const QJsonObject answer = control(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), QString::fromStdString(channel)}});
    for (const QJsonValue &value : answer.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        // Read as a double because a uid can exceed the int range: toInt() would turn 3000000000
        // into 0. If a uid occurs twice, the later entry wins.
        result[static_cast<unsigned int>(member.value(QStringLiteral("uid")).toDouble())] = member;
    }
    return result;
}

::testing::AssertionResult near(const Yuv &got, const Yuv &want, int tolerance)
{
    // Each channel is compared on its own and the limit is inclusive: with tolerance 14, a Y of
    // 114 against 100 passes and 115 fails, however close U and V are.
    if (std::abs(got.y - want.y) <= tolerance && std::abs(got.u - want.u) <= tolerance &&
        std::abs(got.v - want.v) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "YUV " << got.y << "," << got.u << "," << got.v << " is not near "
                                         << want.y << "," << want.u << "," << want.v;
}

} // namespace rtctest
