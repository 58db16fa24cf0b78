// The parameter record of a stream, given to NDBroadcast::start: its sixteen fields in their
// fixed order, each with its default.
#pragma once

#include <castcore/ndstreamstatus.h>

#include <cstdint>
#include <string>

// The status callback: a plain function taking the status by value, called on a thread of the
// library once a second while a stream runs. It must not call the library.
using NDStatusCallback = void (*)(NDStreamStatus status);

// A screen rectangle in pixels of the X display (the coordinates of the whole desktop, as the
// window system gives the screens' geometries).
struct NDRect
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 10;
    std::int32_t height = 10;
};

struct NDParams
{
    std::string pushUrl;                    // 1: "rtmp://host[:port]/app" (rtmp or rtmps only), UTF-8
    std::string streamName;                 // 2: appended as "/" + name to the push URL, UTF-8
    std::int32_t screenIndex = 0;           // 3: logged; the rectangle alone says what is captured
    bool drawPointer = true;                // 4: the mouse pointer is drawn into the picture
    NDRect captureRect;                     // 5: clipped to the display, odd sizes rounded down to even
    std::int32_t outputWidth = 1220;        // 6: encoded picture size (rounded down to even);
    std::int32_t outputHeight = 920;        // 7: 0 or less takes the capture size
    std::int32_t videoBitRate = 600;        // 8: kbit/s
    std::int32_t frameRate = 15;            // 9: frames a second
    std::int32_t keyFrameInterval = 30;     // 10: frames between key frames
    bool showRegion = false;                // 11: a frame drawn on the screen around the captured area
    std::u16string videoEncoder = u"x264";  // 12: "x264" is libx264; another name falls back to it, with a log line
    std::int32_t audioSampleRate = 48000;   // 13: Hz
    std::int32_t audioChannels = 2;         // 14: 1 or 2
    std::int32_t audioBitRate = 128;        // 15: kbit/s
    NDStatusCallback statusCallback = nullptr; // 16
};
