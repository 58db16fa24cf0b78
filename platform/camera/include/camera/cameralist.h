// The program's one list of cameras: the machine's V4L2 cameras, and test cameras (moving
// pictures, one look per camera) when there is no camera or TAVORA_TEST_CAMERAS asks for them.
#pragma once

#include <camera/camera_global.h>

#include <string>
#include <vector>

namespace camera {

struct CameraEntry
{
    std::string deviceName;    // the unique id: the device path, or the test camera's id
    std::string description;   // the name shown to the user
};

// TAVORA_TEST_CAMERAS: a number of test cameras ("test-camera-1" ...), or their ids joined by "|",
// each optionally followed by "=" and its description (an id that starts with "/dev/" is taken as
// a V4L2 device path). They follow the machine's cameras. Unset or empty: one test camera when the
// machine has none; "0": the machine's cameras only.
CAMERA_EXPORT std::vector<CameraEntry> availableCameras();

} // namespace camera
