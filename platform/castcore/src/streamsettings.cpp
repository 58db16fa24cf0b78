// The rules that turn the caller's parameters into stream settings.
#include "streamsettings.h"

#include <algorithm>
#include <cctype>

namespace castcore {
namespace {

// Turns raw parameters into settings an encoder can work with, and builds the address to stream
// to. The caller clips the rectangle with clipToDisplay() and passes the area to streamSettings(),
// which checks each number against its range through checked() and collects a note for each
// fallback. displaySettings() takes the same path with default parameters. The functions share no
// state except the constant defaults.
const NDParams &defaults()
{
    static const NDParams params;
    return params;
}

// A positive value within its range, else the default (with a note).
int checked(int value, int low, int high, int fallback, const char *what, std::vector<std::string> *notes)
{
    if (value >= low && value <= high)
        return value;
    notes->push_back(std::string(what) + " " + std::to_string(value) + " is out of range (" + std::to_string(low) + ".." +
                     std::to_string(high) + "): taking " + std::to_string(fallback));
    return fallback;
}

std::string lowerAscii(const std::u16string &text)
{
    // Characters beyond ASCII become "?", so the result can be compared and logged as plain text,
    // and such a name matches no encoder.
    std::string result;
    for (char16_t c : text)
        result += c < 128 ? char(std::tolower(int(c))) : '?';
    return result;
}

} // namespace

int evenDown(int value)
{
    // Clears the lowest bit: 1081 becomes 1080, and 1080 stays.
    return value & ~1;
}

CaptureArea clipToDisplay(const NDRect &rect, int displayWidth, int displayHeight)
{
    int left = rect.x;
    int top = rect.y;
    // Works with edges rather than sizes, so that clipping the left side also shortens the width:
    // x -100 with width 500 gives edges 0 and 400, a width of 400. A negative size counts as zero.
    int right = rect.x + std::max(0, rect.width);
    int bottom = rect.y + std::max(0, rect.height);
    if (displayWidth > 0 && displayHeight > 0) {
        left = std::clamp(left, 0, displayWidth);
        top = std::clamp(top, 0, displayHeight);
        right = std::clamp(right, 0, displayWidth);
        bottom = std::clamp(bottom, 0, displayHeight);
    }
    CaptureArea area{left, top, evenDown(right - left), evenDown(bottom - top)};
    // A width of 1 has already been rounded down to 0 here; such slivers give the empty area, with
    // its position reset too.
    if (area.width < 2 || area.height < 2)
        return {};
    return area;
}

std::string encoderFor(const std::u16string &name, std::vector<std::string> *notes)
{
    const std::string lower = lowerAscii(name);
    if (lower != "x264" && lower != "libx264")
        notes->push_back("video encoder \"" + lower + "\" is not known: taking x264");
    return "libx264";
}

StreamSettings streamSettings(const NDParams &params, const CaptureArea &area, std::vector<std::string> *notes)
{
    StreamSettings settings;
    settings.area = area;
    settings.drawPointer = params.drawPointer;
    settings.showRegion = params.showRegion;

    VideoSettings &video = settings.video;
    if (params.outputWidth > 0 && params.outputHeight > 0) {
        // Limited without a note: 5000 becomes 4096, and 1 is rounded down to 0 and then raised to
        // 2.
        video.width = std::max(2, evenDown(std::min(params.outputWidth, 4096)));
        video.height = std::max(2, evenDown(std::min(params.outputHeight, 4096)));
    } else {
        notes->push_back("output size " + std::to_string(params.outputWidth) + " x " + std::to_string(params.outputHeight) +
                         ": taking the capture size");
        video.width = area.width;
        video.height = area.height;
    }
    video.frameRate = checked(params.frameRate, 1, 60, defaults().frameRate, "frame rate", notes);
    video.bitRateKbps = checked(params.videoBitRate, 16, 50000, defaults().videoBitRate, "video bit rate", notes);
    // Needs the checked frame rate from above, because the fallback is two seconds of pictures: 50
    // at 25 frames a second.
    video.keyFrameInterval = checked(params.keyFrameInterval, 1, 3000, 2 * video.frameRate, "key-frame interval", notes);
    video.encoder = encoderFor(params.videoEncoder, notes);

    AudioSettings &audio = settings.audio;
    audio.sampleRate = checked(params.audioSampleRate, 8000, 96000, defaults().audioSampleRate, "audio sample rate", notes);
    audio.channels = checked(params.audioChannels, 1, 2, defaults().audioChannels, "audio channels", notes);
    audio.bitRateKbps = checked(params.audioBitRate, 8, 512, defaults().audioBitRate, "audio bit rate", notes);
    return settings;
}

StreamSettings displaySettings(int displayWidth, int displayHeight)
{
    std::vector<std::string> notes;
    NDRect whole;
    whole.width = displayWidth;
    whole.height = displayHeight;
    NDParams params;
    // Zero makes streamSettings() take the capture size; the note it writes about that goes into a
    // local list and is dropped.
    params.outputWidth = 0;
    params.outputHeight = 0;
    return streamSettings(params, clipToDisplay(whole, displayWidth, displayHeight), &notes);
}

std::string streamAddress(const std::string &pushUrl, const std::string &streamName, std::string *reason)
{
    std::string scheme;
    const std::size_t separator = pushUrl.find("://");
    if (separator != std::string::npos)
        for (char c : pushUrl.substr(0, separator))
            scheme += char(std::tolower(static_cast<unsigned char>(c)));
    // Without a separator the scheme is still empty and is refused here, so the code below can
    // rely on separator being a real position.
    if (scheme != "rtmp" && scheme != "rtmps") {
        *reason = "the push URL is not an rtmp:// or rtmps:// address";
        return {};
    }
    std::string url = pushUrl;
    // Trailing slashes go so that the join below puts exactly one before the stream name.
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    if (url.size() <= separator + 3) {
        *reason = "the push URL names no server";
        return {};
    }
    if (streamName.empty()) {
        *reason = "the stream name is empty";
        return {};
    }
    return url + "/" + streamName;
}

std::string addressForLog(const std::string &address)
{
    // Without a "?" find() gives npos, and substr() then returns the whole address.
    return address.substr(0, address.find('?'));
}

} // namespace castcore
