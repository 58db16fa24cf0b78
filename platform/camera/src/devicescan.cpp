// Camera discovery.
#include "devicescan.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace capture {

namespace {

// Builds the camera list: first the V4L2 cameras that GStreamer's device monitor reports, then the
// test cameras or device paths that TAVORA_TEST_CAMERAS asks for. A camera becomes the text of a
// source element plus its formats, and a format carries its caps as text, so opening a stream only
// has to join the two. formatsOf() reads the caps of monitored and directly queried devices alike,
// while test cameras take their formats from a fixed table. scan() ties this together and
// initialises GStreamer before anything else uses it.
constexpr uint32_t fourcc(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// Pairs the format name found in caps with its V4L2 code and its average bits per pixel: NV12 has
// 8 bits of brightness per pixel plus colour shared by four pixels, which makes 12.
struct RawFormat
{
    const char *name;
    uint32_t code;
    uint32_t bpp;
};

// GStreamer's names of the usual camera formats, with their V4L2 codes.
constexpr RawFormat kRawFormats[] = {
    {"YUY2", fourcc('Y', 'U', 'Y', 'V'), 16}, {"UYVY", fourcc('U', 'Y', 'V', 'Y'), 16},
    {"NV12", fourcc('N', 'V', '1', '2'), 12}, {"I420", fourcc('Y', 'U', '1', '2'), 12},
    {"YV12", fourcc('Y', 'V', '1', '2'), 12}, {"RGB", fourcc('R', 'G', 'B', '3'), 24},
    {"BGR", fourcc('B', 'G', 'R', '3'), 24},  {"GRAY8", fourcc('G', 'R', 'E', 'Y'), 8},
};

// Test cameras: one look each (background, ball), ARGB.
struct Look
{
    uint32_t background;
    uint32_t ball;
};
constexpr Look kLooks[] = {
    {0xff1e3c8c, 0xffffd200},   // blue ground, yellow ball
    {0xff1e7832, 0xffffffff},   // green ground, white ball
    {0xff8c1e28, 0xff50dcff},   // red ground, light blue ball
    {0xff6e3c8c, 0xffff8c00},   // purple ground, orange ball
};

struct TestFormat
{
    uint32_t width;
    uint32_t height;
    uint32_t fps;
};
// Two formats of one size (the first must win a choice by size) and sizes around it.
constexpr TestFormat kTestFormats[] = {
    {640, 480, 30}, {320, 240, 30}, {320, 240, 15}, {1280, 720, 30}, {160, 120, 30},
};

// Reduces a frame-rate value to one fraction: a plain fraction as it is, a list by its first
// entry, a range by its upper end. A missing value or another type gives false and leaves the
// outputs untouched.
bool fixedRate(const GValue *value, int *num, int *den)
{
    if (!value)
        return false;
    if (GST_VALUE_HOLDS_FRACTION(value)) {
        *num = gst_value_get_fraction_numerator(value);
        *den = gst_value_get_fraction_denominator(value);
        return true;
    }
    // The recursion lets the first list entry be a range as well as a fraction.
    if (GST_VALUE_HOLDS_LIST(value) && gst_value_list_get_size(value) > 0)
        return fixedRate(gst_value_list_get_value(value, 0), num, den);
    if (GST_VALUE_HOLDS_FRACTION_RANGE(value))
        return fixedRate(gst_value_get_fraction_range_max(value), num, den);
    return false;
}

} // namespace

void ensureGstreamer()
{
    // Contexts may be created on several threads at once; call_once makes the others wait until
    // initialisation has finished.
    static std::once_flag once;
    std::call_once(once, [] { gst_init_check(nullptr, nullptr, nullptr); });
}

std::vector<CameraFormat> DeviceScan::formatsOf(const GstCaps *caps)
{
    std::vector<CameraFormat> formats;
    if (!caps)
        return formats;
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        const GstStructure *s = gst_caps_get_structure(caps, i);
        int width = 0, height = 0, num = 0, den = 1;
        // Reading an int fails when the caps give a range or list of sizes, so such entries are
        // skipped. A rate of 0/1, GStreamer's mark for a variable rate, is dropped by the test on
        // num.
        if (!gst_structure_get_int(s, "width", &width) || !gst_structure_get_int(s, "height", &height)
            || !fixedRate(gst_structure_get_value(s, "framerate"), &num, &den) || den <= 0 || num <= 0)
            continue;
        // Zeroed so that a fourcc still 0 after the table search means an unknown raw format. JPEG
        // leaves bpp at 0, as compressed frames have no fixed depth.
        CameraFormat format{};
        const std::string rate = std::to_string(num) + "/" + std::to_string(den);
        const std::string size = ",width=" + std::to_string(width) + ",height=" + std::to_string(height);
        if (gst_structure_has_name(s, "image/jpeg")) {
            format.info.fourcc = fourcc('M', 'J', 'P', 'G');
            format.jpeg = true;
            format.caps = "image/jpeg" + size + ",framerate=" + rate;
        } else if (gst_structure_has_name(s, "video/x-raw")) {
            const char *name = gst_structure_get_string(s, "format");
            if (!name)
                continue;
            for (const RawFormat &raw : kRawFormats) {
                if (std::strcmp(raw.name, name) == 0) {
                    format.info.fourcc = raw.code;
                    format.info.bpp = raw.bpp;
                }
            }
            if (format.info.fourcc == 0)
                continue;
            // The caps keep the exact fraction, because the rounded fps below may not be a rate
            // the camera accepts.
            format.caps = std::string("video/x-raw,format=") + name + size + ",framerate=" + rate;
        } else {
            continue;
        }
        format.info.width = uint32_t(width);
        format.info.height = uint32_t(height);
        // Rounds to the nearest whole rate: 30000/1001 gives (30000 + 500) / 1001 = 30, and 15/2
        // gives (15 + 1) / 2 = 8.
        format.info.fps = uint32_t((num + den / 2) / den);
        formats.push_back(format);
    }
    return formats;
}

// A device that cannot be opened is still returned, with an empty format list, so a path named in
// the setting stays visible but cannot be streamed.
CameraDevice DeviceScan::v4l2Device(const std::string &path, const std::string &description)
{
    // The formats of a device the monitor did not report: ask the source itself.
    CameraDevice device{path, description, "v4l2src device=\"" + path + "\"", {}};
    GstElement *source = gst_element_factory_make("v4l2src", nullptr);
    if (!source)
        return device;
    g_object_set(source, "device", path.c_str(), nullptr);
    // READY opens the device without streaming, so the pad can answer with the formats of this
    // camera instead of those the element supports in general.
    if (gst_element_set_state(source, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) {
        GstPad *pad = gst_element_get_static_pad(source, "src");
        GstCaps *caps = gst_pad_query_caps(pad, nullptr);
        device.formats = formatsOf(caps);
        gst_caps_unref(caps);
        gst_object_unref(pad);
    }
    // An element must be back in the NULL state before its last reference goes; this also closes
    // the device.
    gst_element_set_state(source, GST_STATE_NULL);
    gst_object_unref(source);
    return device;
}

std::vector<CameraDevice> DeviceScan::v4l2Devices()
{
    std::vector<CameraDevice> devices;
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    GList *found = gst_device_monitor_get_devices(monitor);
    for (GList *item = found; item; item = item->next) {
        GstDevice *device = GST_DEVICE(item->data);
        GstStructure *properties = gst_device_get_properties(device);
        std::string path;
        // The path may be under either property name. The first value that starts with
        // "/dev/video" wins, and devices with no such path are skipped.
        for (const char *key : {"api.v4l2.path", "device.path"}) {
            const gchar *value = properties ? gst_structure_get_string(properties, key) : nullptr;
            if (value && std::strncmp(value, "/dev/video", 10) == 0) {
                path = value;
                break;
            }
        }
        if (properties)
            gst_structure_free(properties);
        if (path.empty())
            continue;
        gchar *name = gst_device_get_display_name(device);
        GstCaps *caps = gst_device_get_caps(device);
        CameraDevice camera{path, name ? name : path, "v4l2src device=\"" + path + "\"", formatsOf(caps)};
        if (caps)
            gst_caps_unref(caps);
        g_free(name);
        // Unlike a path named in the setting, a monitored device without a usable format is left
        // out of the list.
        if (!camera.formats.empty())
            devices.push_back(camera);
    }
    // The list owns a reference to each device, so the devices are released along with the list
    // nodes.
    g_list_free_full(found, gst_object_unref);
    gst_object_unref(monitor);
    return devices;
}

CameraDevice DeviceScan::testCamera(const std::string &id, int number)
{
    // Numbers count from 1 and the looks repeat after four: camera 5 gives (5 - 1) % 4 = 0, the
    // same look as camera 1.
    const Look &look = kLooks[(number - 1) % (sizeof(kLooks) / sizeof(kLooks[0]))];
    char source[160];
    std::snprintf(source, sizeof source,
                  "videotestsrc is-live=true pattern=ball background-color=0x%08x foreground-color=0x%08x",
                  look.background, look.ball);
    CameraDevice device{id, "Test camera " + std::to_string(number), source, {}};
    for (const TestFormat &f : kTestFormats) {
        CameraFormat format{};
        format.info = {f.width, f.height, fourcc('R', 'G', 'B', '3'), f.fps, 24};
        // The caps leave the pixel format open for the elements to agree on; the stream's pipeline
        // converts to RGB afterwards.
        format.caps = "video/x-raw,width=" + std::to_string(f.width) + ",height=" + std::to_string(f.height)
                      + ",framerate=" + std::to_string(f.fps) + "/1";
        device.formats.push_back(format);
    }
    return device;
}

std::vector<CameraDevice> DeviceScan::scan()
{
    ensureGstreamer();
    std::vector<CameraDevice> devices = v4l2Devices();
    const char *setting = std::getenv("TAVORA_TEST_CAMERAS");
    const std::string asked = setting ? setting : "";
    if (asked.empty()) {
        if (devices.empty())
            devices.push_back(testCamera("test-camera-1", 1));
        return devices;
    }
    // A value of digits alone is a count, so an id made only of digits cannot be listed by itself.
    // The loop stops at 16: "20" adds 16 cameras, "0" adds none.
    if (asked.find_first_not_of("0123456789") == std::string::npos) {
        const int count = std::atoi(asked.c_str());
        for (int i = 1; i <= count && i <= 16; ++i)
            devices.push_back(testCamera("test-camera-" + std::to_string(i), i));
        return devices;
    }
    int number = 0;
    std::string::size_type start = 0;
    while (start <= asked.size()) {
        // Taking the smaller value turns "not found" into the end of the text. With "a|b" the
        // entries span 0 to 1 and 2 to 3; start then becomes 4, past the size of 3, and the loop
        // ends.
        const std::string::size_type end = std::min(asked.find('|', start), asked.size());
        std::string id = asked.substr(start, end - start);
        std::string description;
        // Splits at the first "=", so a description may contain more of them but an id may not.
        if (const std::string::size_type named = id.find('='); named != std::string::npos) {
            description = id.substr(named + 1);
            id.erase(named);
        }
        // Device paths are counted too, so a test camera's number, and with it its look and
        // default name, follows its place in the list.
        ++number;
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        CameraDevice device = id.rfind("/dev/", 0) == 0 ? v4l2Device(id, "Camera " + id) : testCamera(id, number);
        if (!description.empty())
            device.description = description;
        devices.push_back(device);
        start = end + 1;
    }
    return devices;
}

} // namespace capture
