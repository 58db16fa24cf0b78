// What a stream or a recording is made with, derived from the caller's parameters: the capture
// area clipped to the display, the picture, rates and sound, each unusable value replaced by its
// default (and said so). Pure rules, no codec library.
#pragma once

#include <castcore/castcore_global.h>

#include <castcore/ndparams.h>

#include <string>
#include <vector>

namespace castcore {

struct CaptureArea
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const CaptureArea &other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

struct VideoSettings
{
    int width = 0;
    int height = 0;
    int frameRate = 15;
    int bitRateKbps = 600;
    int keyFrameInterval = 30;
    std::string encoder = "libx264"; // the codec library's encoder name
};

struct AudioSettings
{
    int sampleRate = 48000;
    int channels = 2;
    int bitRateKbps = 128;
};

struct StreamSettings
{
    CaptureArea area;
    bool drawPointer = true;
    bool showRegion = false;
    VideoSettings video;
    AudioSettings audio;
};

// Rounds down to an even number (4:2:0 pictures have whole chroma samples).
CASTCORE_EXPORT int evenDown(int value);

// The rectangle clipped to a display of the given size, its size rounded down to even; empty when
// no picture of at least 2 x 2 pixels of it lies on the display. A display size of 0 (unknown)
// clips nothing.
CASTCORE_EXPORT CaptureArea clipToDisplay(const NDRect &rect, int displayWidth, int displayHeight);

// The encoder for the parameters' name: "x264" (in any case, or "libx264") is libx264; another
// name falls back to it, with a note.
CASTCORE_EXPORT std::string encoderFor(const std::u16string &name, std::vector<std::string> *notes);

// The settings of a stream over the clipped area; a note for every value replaced by its default.
CASTCORE_EXPORT StreamSettings streamSettings(const NDParams &params, const CaptureArea &area, std::vector<std::string> *notes);

// The settings of a recording while no stream runs: the whole display at its size, with the
// parameters' defaults for rates and sound.
CASTCORE_EXPORT StreamSettings displaySettings(int displayWidth, int displayHeight);

// The address a stream goes to: the push URL and "/" + the stream name; empty, with the reason,
// when the URL is not an rtmp:// or rtmps:// address with a host or the name is empty.
CASTCORE_EXPORT std::string streamAddress(const std::string &pushUrl, const std::string &streamName, std::string *reason);

// The address without what follows a "?" (a query may carry a key): what the log shows.
CASTCORE_EXPORT std::string addressForLog(const std::string &address);

} // namespace castcore
