// The capture calls: the camera list with its ids and formats, streams that deliver RGB frames
// of their format's size, two test cameras with different pictures, two contexts at once, and a
// device that cannot be opened.
#include <camera/cameralist.h>
#include <camera/capture.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Generous: pipelines start slowly on a loaded machine.
constexpr auto kDeadline = std::chrono::seconds(20);

// Sets the variable for one scope. It has to be constructed before a Context, because the list is
// read when the context is made. The destructor clears the variable and does not bring back an
// earlier value.
class ScopedCameras
{
public:
    explicit ScopedCameras(const char *value) { setenv("TAVORA_TEST_CAMERAS", value, 1); }
    ~ScopedCameras() { unsetenv("TAVORA_TEST_CAMERAS"); }
};

// Releases its handle at the end of the scope, even when an ASSERT leaves the test early.
// Releasing a handle twice only returns an error, so a test may also release it by hand.
struct Context
{
    Context() : handle(Cap_createContext()) {}
    ~Context() { Cap_releaseContext(handle); }
    CapContext handle;
};

// Tests look cameras up by id because the machine's own cameras come first in the list and shift
// the positions.
int indexOf(CapContext ctx, const std::string &id)
{
    for (uint32_t i = 0; i < Cap_getDeviceCount(ctx); ++i) {
        const char *unique = Cap_getDeviceUniqueID(ctx, i);
        if (unique && id == unique)
            return int(i);
    }
    return -1;
}

// Returns the first format of that size: 320 x 240 finds the 30 fps entry, not the 15 fps one
// after it. A device of -1 becomes an index out of range, for which the count is -1 and the loop
// does not run.
int formatOf(CapContext ctx, int device, uint32_t width, uint32_t height)
{
    for (int i = 0; i < Cap_getNumFormats(ctx, device); ++i) {
        CapFormatInfo info{};
        Cap_getFormatInfo(ctx, device, i, &info);
        if (info.width == width && info.height == height)
            return i;
    }
    return -1;
}

// Polls every 10 ms. A closed stream never reports a frame, so waiting on one takes the whole
// deadline before it gives false.
bool waitForFrame(CapContext ctx, CapStream stream)
{
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < end) {
        if (Cap_hasNewFrame(ctx, stream))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// An empty vector means failure, and callers must check for it before corner() reads the first
// three bytes. Taking a frame clears the new-frame flag, so the next grab waits for a later one.
std::vector<uint8_t> grab(CapContext ctx, CapStream stream, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> frame(size_t(width) * height * 3);
    if (!waitForFrame(ctx, stream) || Cap_captureFrame(ctx, stream, frame.data(), uint32_t(frame.size())) != CAPRESULT_OK)
        return {};
    return frame;
}

// The test cameras' ground colour shows in the top-left corner (the ball starts elsewhere).
std::vector<int> corner(const std::vector<uint8_t> &frame)
{
    return {frame[0], frame[1], frame[2]};
}

} // namespace

TEST(CaptureDevices, TestCamerasWithIdsAndFormats)
{
    ScopedCameras cameras("2");
    Context ctx;
    const int first = indexOf(ctx.handle, "test-camera-1");
    const int second = indexOf(ctx.handle, "test-camera-2");
    // A fatal check, since this index is used on the list further down.
    ASSERT_GE(first, 0);
    ASSERT_EQ(second, first + 1);

    struct Expected
    {
        uint32_t width, height, fps;
    };
    // The order is part of the check: a choice by size takes the first match, so 30 fps must stay
    // ahead of 15 fps at 320 x 240.
    const Expected formats[] = {{640, 480, 30}, {320, 240, 30}, {320, 240, 15}, {1280, 720, 30}, {160, 120, 30}};
    ASSERT_EQ(Cap_getNumFormats(ctx.handle, first), 5);
    for (int i = 0; i < 5; ++i) {
        CapFormatInfo info{};
        ASSERT_EQ(Cap_getFormatInfo(ctx.handle, first, i, &info), CAPRESULT_OK);
        EXPECT_EQ(info.width, formats[i].width) << i;
        EXPECT_EQ(info.height, formats[i].height) << i;
        EXPECT_EQ(info.fps, formats[i].fps) << i;
        EXPECT_EQ(info.bpp, 24u);
        // The first letter sits in the lowest byte, which makes the value 0x33424752.
        EXPECT_EQ(info.fourcc, uint32_t('R' | 'G' << 8 | 'B' << 16 | '3' << 24));
    }
    CapFormatInfo info{};
    // Valid format ids run from 0 to 4, so 5 is the first one past the end.
    EXPECT_EQ(Cap_getFormatInfo(ctx.handle, first, 5, &info), CAPRESULT_FORMATNOTSUPPORTED);
    EXPECT_EQ(Cap_getFormatInfo(ctx.handle, 99, 0, &info), CAPRESULT_DEVICENOTFOUND);
    EXPECT_EQ(Cap_getDeviceUniqueID(ctx.handle, 99), nullptr);
    EXPECT_EQ(Cap_getNumFormats(ctx.handle, 99), -1);

    // The program's list is the same list.
    const std::vector<camera::CameraEntry> list = camera::availableCameras();
    ASSERT_EQ(list.size(), Cap_getDeviceCount(ctx.handle));
    EXPECT_EQ(list[first].deviceName, "test-camera-1");
    EXPECT_EQ(list[first].description, "Test camera 1");
    EXPECT_EQ(list[second].description, "Test camera 2");
}

TEST(CaptureDevices, ListedIdsAndOneTestCameraByDefault)
{
    {
        // Covers three kinds of entry: an id with backslashes and no description, an id with a
        // space and a description, and a device path that is no camera.
        ScopedCameras cameras("\\\\?\\usb#vid_0001|@camera two=The second one|/dev/null");
        Context ctx;
        EXPECT_GE(indexOf(ctx.handle, "\\\\?\\usb#vid_0001"), 0);
        EXPECT_GE(indexOf(ctx.handle, "@camera two"), 0);
        const std::vector<camera::CameraEntry> list = camera::availableCameras();
        ASSERT_EQ(list.size(), Cap_getDeviceCount(ctx.handle));
        EXPECT_EQ(list[size_t(indexOf(ctx.handle, "@camera two"))].description, "The second one");
        // Without a description of its own the entry gets the generated name, numbered by its
        // place in the setting.
        EXPECT_EQ(list[size_t(indexOf(ctx.handle, "\\\\?\\usb#vid_0001"))].description, "Test camera 1");
        const int broken = indexOf(ctx.handle, "/dev/null");
        ASSERT_GE(broken, 0);
        EXPECT_EQ(Cap_getNumFormats(ctx.handle, broken), 0) << "not a camera: no formats";
        // With no formats even id 0 is out of range, so the call fails before a pipeline is built.
        EXPECT_EQ(Cap_openStream(ctx.handle, broken, 0), -1);
    }
    // The inner scope has ended and the variable is unset, so this scan takes the default path.
    const std::vector<camera::CameraEntry> list = camera::availableCameras();
    ASSERT_FALSE(list.empty()) << "a machine without cameras still has a test camera";
    for (const camera::CameraEntry &entry : list)
        EXPECT_FALSE(entry.deviceName.empty());
}

TEST(CaptureStreams, FramesOfTheFormatsSize)
{
    ScopedCameras cameras("1");
    Context ctx;
    const int device = indexOf(ctx.handle, "test-camera-1");
    ASSERT_GE(device, 0);
    // Two sizes, opened one after the other on the same context, show that the frame size follows
    // the format: 230,400 bytes, then 57,600.
    for (auto size : {std::pair<uint32_t, uint32_t>{320, 240}, {160, 120}}) {
        const int format = formatOf(ctx.handle, device, size.first, size.second);
        const CapStream stream = Cap_openStream(ctx.handle, device, format);
        ASSERT_NE(stream, -1);
        EXPECT_EQ(Cap_isOpenStream(ctx.handle, stream), 1u);
        std::vector<uint8_t> small(size_t(size.first) * size.second * 3 - 1);
        // A frame has to be there first, or the error below could come from its absence instead of
        // the short buffer.
        ASSERT_TRUE(waitForFrame(ctx.handle, stream));
        EXPECT_EQ(Cap_captureFrame(ctx.handle, stream, small.data(), uint32_t(small.size())), CAPRESULT_ERR)
            << "a buffer one byte short";
        EXPECT_EQ(Cap_hasNewFrame(ctx.handle, stream), 1u) << "the frame is still there";

        const std::vector<uint8_t> frame = grab(ctx.handle, stream, size.first, size.second);
        ASSERT_FALSE(frame.empty());
        EXPECT_EQ(corner(frame), (std::vector<int>{0x1e, 0x3c, 0x8c})) << "the blue ground, rows of width x 3";
        // The bottom-right corner is ground too: no row padding shifted the picture.
        const size_t last = frame.size() - 3;
        EXPECT_EQ((std::vector<int>{frame[last], frame[last + 1], frame[last + 2]}), (std::vector<int>{0x1e, 0x3c, 0x8c}));

        // The picture moves.
        bool moved = false;
        // The ball moves from frame to frame, so new frames are taken until one differs from the
        // first.
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        while (!moved && std::chrono::steady_clock::now() < end)
            moved = grab(ctx.handle, stream, size.first, size.second) != frame;
        EXPECT_TRUE(moved);

        EXPECT_EQ(Cap_closeStream(ctx.handle, stream), CAPRESULT_OK);
        // Closing removes the id from the context, so the status calls give 0 and a second close
        // finds nothing to close.
        EXPECT_EQ(Cap_isOpenStream(ctx.handle, stream), 0u);
        EXPECT_EQ(Cap_hasNewFrame(ctx.handle, stream), 0u);
        EXPECT_EQ(Cap_closeStream(ctx.handle, stream), CAPRESULT_ERR);
    }
}

TEST(CaptureStreams, TwoCamerasInTwoContextsAtOnce)
{
    ScopedCameras cameras("2");
    Context a;
    Context b;
    ASSERT_NE(a.handle, b.handle);
    const int first = indexOf(a.handle, "test-camera-1");
    const int second = indexOf(b.handle, "test-camera-2");
    const CapStream one = Cap_openStream(a.handle, first, formatOf(a.handle, first, 320, 240));
    const CapStream two = Cap_openStream(b.handle, second, formatOf(b.handle, second, 320, 240));
    ASSERT_NE(one, -1);
    ASSERT_NE(two, -1);
    EXPECT_EQ(Cap_isOpenStream(a.handle, one + 1), 0u) << "stream ids count per context";

    const std::vector<uint8_t> fromOne = grab(a.handle, one, 320, 240);
    const std::vector<uint8_t> fromTwo = grab(b.handle, two, 320, 240);
    ASSERT_FALSE(fromOne.empty());
    ASSERT_FALSE(fromTwo.empty());
    // The two grounds share their red value and differ in green and blue, so a mix-up between the
    // streams would show here.
    EXPECT_EQ(corner(fromOne), (std::vector<int>{0x1e, 0x3c, 0x8c}));
    EXPECT_EQ(corner(fromTwo), (std::vector<int>{0x1e, 0x78, 0x32}));

    // Releasing a context closes its streams; the other goes on.
    Cap_releaseContext(a.handle);
    // The handle is gone from the table, so the calls answer as they do for an unknown context:
    // not open, and no devices.
    EXPECT_EQ(Cap_isOpenStream(a.handle, one), 0u);
    EXPECT_EQ(Cap_getDeviceCount(a.handle), 0u);
    // The earlier grab took the frame it waited for, so success here needs one that arrived after
    // it.
    EXPECT_FALSE(grab(b.handle, two, 320, 240).empty());
}
