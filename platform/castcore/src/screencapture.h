// The screen: a rectangle of the X display grabbed at a frame rate on a thread of its own (the
// codec library's x11grab, which keeps the pace), each picture stamped and handed to the sink.
// When the display cannot be grabbed, black pictures of the area's size keep the pace instead,
// so that streams and recordings stay whole.
#pragma once

#include <castcore/castcore_global.h>

#include "mediaframes.h"
#include "streamsettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace castcore {

struct CaptureConfig
{
    std::string display; // the X display's name
    CaptureArea area;
    int frameRate = 15;
    bool drawPointer = true;
    bool showRegion = false;
    bool operator==(const CaptureConfig &other) const
    {
        return display == other.display && area == other.area && frameRate == other.frameRate &&
               drawPointer == other.drawPointer && showRegion == other.showRegion;
    }
};

// The display this process shows on ($DISPLAY), and its size; false when it cannot be reached.
CASTCORE_EXPORT std::string processDisplay();
CASTCORE_EXPORT bool displaySize(const std::string &display, int *width, int *height);

class CASTCORE_EXPORT ScreenCapture
{
public:
    using Sink = std::function<void(const VideoFrameRef &)>;

    explicit ScreenCapture(Sink sink);
    ~ScreenCapture();

    // (Re)starts the grab with the configuration; stop() ends it, no picture comes after it.
    void start(const CaptureConfig &config);
    void stop();
    bool running() const { return m_thread.joinable(); }
    const CaptureConfig &config() const { return m_config; }

    // Pictures taken since the start of the layer.
    std::uint32_t framesTaken() const { return m_framesTaken.load(); }

private:
    void run();
    bool grab(struct AVFormatContext *context);
    void blackPictures();
    static int interrupted(void *capture);

    const Sink m_sink;
    CaptureConfig m_config; // written by start() while no thread runs
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint32_t> m_framesTaken{0};
};

} // namespace castcore
