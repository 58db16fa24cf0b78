// One camera as a context lists it: its id, its name, and the formats it can be opened in.
#pragma once

#include <camera/capture.h>

#include <string>
#include <vector>

namespace capture {

struct CameraFormat
{
    CapFormatInfo info;
    std::string caps;   // the caps the source is held to in this format, as gst-launch writes them
    bool jpeg = false;  // frames come compressed and are decoded first
};

struct CameraDevice
{
    std::string uniqueId;
    std::string description;
    std::string source;   // the source element with its properties, as gst-launch writes it
    std::vector<CameraFormat> formats;
};

} // namespace capture
