// Grabbing the screen through the codec library's x11grab.
#include "screencapture.h"

#include "ffmpeg.h"
#include "layerlog.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace castcore {

// Finds the display and its size, and turns a rectangle of it into a steady flow of pictures on
// one worker thread. start() stores the configuration and launches run(), which opens the grabbing
// device and loops in grab(). When opening or reading fails, blackPictures() takes over on the
// same thread until stop(). The atomic stop flag ends both loops and, through the interrupt
// callback, a blocking call inside the codec library.
std::string processDisplay()
{
    const char *display = std::getenv("DISPLAY");
    return display ? display : "";
}

bool displaySize(const std::string &display, int *width, int *height)
{
    if (display.empty())
        return false;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(display.c_str(), &screenNumber);
    bool found = false;
    // xcb_connect() returns a connection object even on failure, so the error is asked for
    // separately and the disconnect below runs in both cases.
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // The display name also selects the screen: ":0.1" gives screenNumber 1, so the second
        // root is taken. The outputs stay untouched when no screen matches.
        for (int i = 0; it.rem; ++i, xcb_screen_next(&it))
            if (i == screenNumber) {
                *width = it.data->width_in_pixels;
                *height = it.data->height_in_pixels;
                found = true;
                break;
            }
    }
    xcb_disconnect(connection);
    return found;
}

ScreenCapture::ScreenCapture(Sink sink)
    : m_sink(std::move(sink))
{
}

ScreenCapture::~ScreenCapture()
{
    stop();
}

void ScreenCapture::start(const CaptureConfig &config)
{
    // The old thread must be joined first: it reads m_config without a lock, and assigning to a
    // joinable std::thread would end the process.
    stop();
    m_config = config;
    m_stop = false;
    m_thread = std::thread(&ScreenCapture::run, this);
}

void ScreenCapture::stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    // The sink runs on the thread joined here, so stop() must not be called from within the sink.
    m_thread.join();
}

int ScreenCapture::interrupted(void *capture)
{
    // A nonzero answer makes the codec library give up a blocking open or read with an error,
    // which is why the error paths look at m_stop before they log.
    return static_cast<ScreenCapture *>(capture)->m_stop.load() ? 1 : 0;
}

void ScreenCapture::run()
{
    const CaptureArea &area = m_config.area;
    AVDictionary *options = nullptr;
    av_dict_set_int(&options, "framerate", m_config.frameRate, 0);
    av_dict_set(&options, "video_size", (std::to_string(area.width) + "x" + std::to_string(area.height)).c_str(), 0);
    av_dict_set_int(&options, "grab_x", area.x, 0);
    av_dict_set_int(&options, "grab_y", area.y, 0);
    av_dict_set_int(&options, "draw_mouse", m_config.drawPointer ? 1 : 0, 0);
    av_dict_set_int(&options, "show_region", m_config.showRegion ? 1 : 0, 0);
    // Stands as the result when the display name is empty, so that case takes the failure branch
    // without an open.
    int error = AVERROR(ENODEV);
    AVFormatContext *context = nullptr;
    if (!m_config.display.empty()) {
        // A context that fails to open is freed by the codec library.
        context = avformat_alloc_context();
        context->interrupt_callback = {&ScreenCapture::interrupted, this};
        error = avformat_open_input(&context, m_config.display.c_str(), av_find_input_format("x11grab"), &options);
    }
    // The open takes out the options it used and leaves the rest in the dictionary, which still
    // has to be freed here.
    av_dict_free(&options);
    if (error < 0) {
        if (!m_stop)
            layerlog::line("the screen \"%s\" cannot be grabbed (%s): black pictures in its place", m_config.display.c_str(),
                           errorText(error).c_str());
    } else {
        layerlog::line("grabbing %d x %d at (%d, %d) of \"%s\", %d frames a second", area.width, area.height, area.x, area.y,
                       m_config.display.c_str(), m_config.frameRate);
        const bool ended = grab(context);
        avformat_close_input(&context);
        if (!ended)
            return;
    }
    // Also reached when stop() interrupted the open; the loop in there then ends before its first
    // picture.
    blackPictures();
}

// Reads pictures until stop() (false) or until the display fails (true).
bool ScreenCapture::grab(AVFormatContext *context)
{
    const AVCodecParameters *format = context->streams[0]->codecpar;
    PacketPtr packet(av_packet_alloc());
    while (!m_stop) {
        const int error = av_read_frame(context, packet.get());
        if (error < 0) {
            if (m_stop)
                return false;
            layerlog::line("grabbing the screen failed (%s): black pictures from now on", errorText(error).c_str());
            return true;
        }
        auto picture = std::make_shared<VideoFrame>();
        picture->timeUs = nowUs();
        picture->frame.reset(av_frame_alloc());
        AVFrame *frame = picture->frame.get();
        frame->format = format->format;
        frame->width = format->width;
        frame->height = format->height;
        // The frame holds its own reference to the packet's buffer, so the pixels are not copied
        // and outlive the unref below.
        frame->buf[0] = av_buffer_ref(packet->buf);
        frame->data[0] = packet->data;
        // The row length follows from the packet: 8294400 bytes over 1080 rows are 7680 bytes a
        // row, 1920 pixels of 4 bytes.
        frame->linesize[0] = packet->size / std::max(1, format->height);
        av_packet_unref(packet.get());
        ++m_framesTaken;
        m_sink(picture);
    }
    return false;
}

void ScreenCapture::blackPictures()
{
    FramePtr black(av_frame_alloc());
    black->format = AV_PIX_FMT_BGR0;
    black->width = m_config.area.width;
    black->height = m_config.area.height;
    if (av_frame_get_buffer(black.get(), 0) < 0)
        return;
    // Cleared row by row because linesize may be larger than width * 4, with padding at the end of
    // each row.
    for (int row = 0; row < black->height; ++row)
        std::fill_n(black->data[0] + std::ptrdiff_t(row) * black->linesize[0], std::size_t(black->width) * 4, std::uint8_t(0));
    const std::int64_t periodUs = 1000000 / std::max(1, m_config.frameRate);
    std::int64_t next = nowUs();
    while (!m_stop) {
        const std::int64_t now = nowUs();
        if (now < next) {
            // Sleeps are cut to 20 ms so that stop() is noticed soon even at one picture a second.
            std::this_thread::sleep_for(std::chrono::microseconds(std::min<std::int64_t>(next - now, 20000)));
            continue;
        }
        // Counted from the planned time, not from now, so that delays do not add up; after a late
        // picture the following ones come without a sleep until the pace is regained.
        next += periodUs;
        auto picture = std::make_shared<VideoFrame>();
        picture->timeUs = now;
        // The clone refers to the same pixel buffer, so the pictures share one black image and a
        // sink must not write into it.
        picture->frame.reset(av_frame_clone(black.get()));
        ++m_framesTaken;
        m_sink(picture);
    }
}

} // namespace castcore
