// Devices: none listed where the machine has none; the synthetic ones listed and switched.
#include "enginefixture.h"

#include <testsupport/waituntil.h>

#include <QDir>

using namespace rtctest;

namespace {

// Reads the engine's device lists and switches cameras, microphones and speakers by id, with and
// without the synthetic devices. The helper copies a collection into pairs of id and name and then
// releases it, so a caller must not touch the collection again; a null collection gives an empty
// list. Managers fetches both device interfaces from an engine and gives them back when it goes.
// The tests declare it after the engine, so it is destroyed first, while the engine still exists.
std::vector<std::pair<std::string, std::string>> listOf(agora::rtc::IDeviceCollection *collection)
{
    std::vector<std::pair<std::string, std::string>> devices;
    if (!collection)
        return devices;
    for (int i = 0; i < collection->getCount(); ++i) {
        char name[agora::rtc::MAX_DEVICE_ID_LENGTH];
        char id[agora::rtc::MAX_DEVICE_ID_LENGTH];
        // The call fills the name before the id, but the pair holds the id first, since the tests
        // look devices up by id.
        if (collection->getDevice(i, name, id) == 0)
            devices.emplace_back(id, name);
    }
    char name[agora::rtc::MAX_DEVICE_ID_LENGTH];
    char id[agora::rtc::MAX_DEVICE_ID_LENGTH];
    // An index equal to the count is one past the last device and must be refused; for an empty
    // list that is index 0.
    EXPECT_EQ(collection->getDevice(collection->getCount(), name, id), -agora::rtc::ERR_INVALID_ARGUMENT);
    collection->release();
    return devices;
}

struct Managers
{
    // Both start as null so that the destructor skips an interface the query left unset.
    agora::rtc::IAudioDeviceManager *audio = nullptr;
    agora::rtc::IVideoDeviceManager *video = nullptr;
    explicit Managers(agora::rtc::IRtcEngine &engine)
    {
        engine.queryInterface(agora::rtc::IID_AUDIO_DEVICE_MANAGER, reinterpret_cast<void **>(&audio));
        engine.queryInterface(agora::rtc::IID_VIDEO_DEVICE_MANAGER, reinterpret_cast<void **>(&video));
    }
    ~Managers()
    {
        if (audio)
            audio->release();
        if (video)
            video->release();
    }
};

} // namespace

class Devices : public RoomTest
{
};

TEST_F(Devices, NoneWithoutDevices)
{
    // Device nodes are not regular files, so Qt lists them only with the System filter; without it
    // the list would be empty and the test would run on machines with cameras too.
    if (!QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty())
        GTEST_SKIP() << "this machine has cameras";
    TestEngine engine;
    Managers managers(engine.engine());
    ASSERT_NE(managers.video, nullptr);
    ASSERT_NE(managers.audio, nullptr);
    EXPECT_TRUE(listOf(managers.video->enumerateVideoDevices()).empty());
    // The machine may have real microphones, so the list need not be empty. Searching backwards
    // from position 0 can match only at the start of the id, which makes this a test of the
    // prefix.
    for (const auto &device : listOf(managers.audio->enumerateRecordingDevices()))
        EXPECT_EQ(device.first.rfind("test-", 0), std::string::npos) << "no synthetic devices without the setting";
    EXPECT_EQ(managers.video->setDevice("test-camera-red"), -agora::rtc::ERR_INVALID_ARGUMENT);
    EXPECT_EQ(managers.audio->setPlaybackDevice(""), -agora::rtc::ERR_INVALID_ARGUMENT);
}

TEST_F(Devices, SyntheticListedAndSwitched)
{
    // Needed only while the engine is constructed; cleared at once so that engines of later tests
    // do not list synthetic devices.
    qputenv("TAVORA_RTC_TEST_DEVICES", "1");
    TestEngine engine;
    qunsetenv("TAVORA_RTC_TEST_DEVICES");
    Managers managers(engine.engine());
    const auto cameras = listOf(managers.video->enumerateVideoDevices());
    const auto microphones = listOf(managers.audio->enumerateRecordingDevices());
    const auto speakers = listOf(managers.audio->enumeratePlaybackDevices());
    // A device counts as listed only if it also has a name that is not empty.
    auto has = [](const std::vector<std::pair<std::string, std::string>> &list, const std::string &id) {
        return std::any_of(list.begin(), list.end(), [&](const auto &d) { return d.first == id && !d.second.empty(); });
    };
    EXPECT_TRUE(has(cameras, "test-camera-red"));
    EXPECT_TRUE(has(cameras, "test-camera-blue"));
    EXPECT_TRUE(has(cameras, "test-camera-busy"));
    EXPECT_TRUE(has(microphones, "test-microphone-tone"));
    EXPECT_TRUE(has(microphones, "test-microphone-silence"));
    EXPECT_TRUE(has(speakers, "test-speaker-null"));

    // The preview runs while a view is bound; selecting a camera switches the running source.
    ASSERT_EQ(managers.video->setDevice("test-camera-red"), 0);
    // Its address only serves as a view that is not null; a null view is what unbinds further
    // down.
    int marker = 0;
    engine.engine().enableVideo();
    engine.engine().setupLocalVideo(agora::rtc::VideoCanvas(&marker, agora::rtc::RENDER_MODE_HIDDEN, 0));
    engine.engine().startPreview();
    Recorder &seen = engine.recorder();
    ASSERT_TRUE(testsupport::waitUntil([&] { return seen.capturedFrames() >= 3; }, 5000));
    // The centre is compared as Y, U and V, where full red is about 82, 90, 240, with a tolerance
    // of 3.
    EXPECT_TRUE(near(seen.lastCapturedCentre(), {82, 90, 240}, 3)) << "red";
    EXPECT_TRUE(seen.waitFor("cameraReady", 3000));
    EXPECT_TRUE(seen.waitFor("firstLocalFrame", 3000));

    ASSERT_EQ(managers.video->setDevice("test-camera-blue"), 0);
    // Waits instead of checking once, because the last captured frame may still be a red one just
    // after the switch.
    EXPECT_TRUE(testsupport::waitUntil([&] { return near(seen.lastCapturedCentre(), {41, 240, 110}, 3); }, 5000)) << "blue";

    // A camera that cannot be opened is an error; the last good one comes back when chosen.
    const std::size_t before = seen.count();
    // Choosing the camera succeeds although it cannot be opened; the failure arrives later as an
    // error callback, searched for only among events after the count taken above.
    ASSERT_EQ(managers.video->setDevice("test-camera-busy"), 0);
    Event error;
    EXPECT_TRUE(seen.waitFor("error", [](const Event &) { return true; }, 5000, &error, before));
    EXPECT_EQ(error.a, agora::rtc::ERR_START_CAMERA);
    ASSERT_EQ(managers.video->setDevice("test-camera-red"), 0);
    // The last colour waited for was blue, so red here shows that frames of the newly chosen
    // camera came in.
    EXPECT_TRUE(testsupport::waitUntil([&] { return near(seen.lastCapturedCentre(), {82, 90, 240}, 3); }, 5000));

    // Unbinding the view stops the capture.
    engine.engine().setupLocalVideo(agora::rtc::VideoCanvas(nullptr, agora::rtc::RENDER_MODE_HIDDEN, 0));
    EXPECT_TRUE(seen.waitFor("videoStopped", 3000));

    EXPECT_EQ(managers.audio->setRecordingDevice("test-microphone-silence"), 0);
    EXPECT_EQ(managers.audio->setPlaybackDevice("test-speaker-null"), 0);
    // An unknown id is refused by the call itself, unlike the busy camera, which is known but
    // fails on opening.
    EXPECT_EQ(managers.audio->setRecordingDevice("no-such-microphone"), -agora::rtc::ERR_INVALID_ARGUMENT);
}
