// Finds the cameras: V4L2 devices through GStreamer's device monitor, and the test cameras of
// TAVORA_TEST_CAMERAS.
#pragma once

#include "cameradevice.h"

#include <gst/gst.h>

#include <vector>

namespace capture {

class DeviceScan
{
public:
    // GStreamer is initialised on the first call.
    static std::vector<CameraDevice> scan();

    // The formats of one caps set, in its order: fixed sizes only; a frame-rate list or range
    // gives its first or highest rate.
    static std::vector<CameraFormat> formatsOf(const GstCaps *caps);

private:
    static std::vector<CameraDevice> v4l2Devices();
    static CameraDevice v4l2Device(const std::string &path, const std::string &description);
    static CameraDevice testCamera(const std::string &id, int number);
};

void ensureGstreamer();

} // namespace capture
