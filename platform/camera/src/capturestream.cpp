// The capture pipeline of one camera.
#include "capturestream.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <cstring>

namespace capture {

namespace {
// How long opening waits for the camera to start; a slow start is still an open stream.
constexpr GstClockTime kStartWait = 3 * GST_SECOND;
} // namespace

CaptureStream::CaptureStream(uint32_t width, uint32_t height)
    : m_width(width)
    , m_height(height)
{
}

// Builds the pipeline from the device's source text and the format's caps, attaches both
// callbacks, then starts it. The callbacks go in before the state change so that early errors and
// frames are not missed.
std::unique_ptr<CaptureStream> CaptureStream::open(const CameraDevice &device, const CameraFormat &format)
{
    // The appsink holds one buffer and drops the older one, so a slow reader gets the newest frame
    // and does not stall the camera. Without emit-signals the new-sample handler would not be
    // called.
    const std::string description = device.source + " ! " + format.caps + (format.jpeg ? " ! jpegdec" : "")
                                    + " ! videoconvert ! video/x-raw,format=RGB ! appsink name=sink max-buffers=1"
                                      " drop=true sync=false emit-signals=true";
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.c_str(), &error);
    // The parser can report an error and still return a partly built pipeline, so both are
    // released.
    if (error) {
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        return nullptr;
    }
    std::unique_ptr<CaptureStream> stream(new CaptureStream(format.info.width, format.info.height));
    // From here the stream owns the pipeline, and the early returns below clean up through its
    // destructor.
    stream->m_pipeline = pipeline;
    GstBus *bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, &CaptureStream::onBusMessage, stream.get(), nullptr);
    gst_object_unref(bus);
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    g_signal_connect(sink, "new-sample", G_CALLBACK(&CaptureStream::onSample), stream.get());
    gst_object_unref(sink);

    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return nullptr;
    // Running out of time is not a failure here: the state call then reports an asynchronous
    // change and the stream is returned. m_failed also catches an error that arrived on the bus
    // during the start.
    if (gst_element_get_state(pipeline, nullptr, nullptr, kStartWait) == GST_STATE_CHANGE_FAILURE || stream->m_failed)
        return nullptr;
    return stream;
}

CaptureStream::~CaptureStream()
{
    if (!m_pipeline)
        return;
    // Stopping joins the streaming threads, so no callback runs after this.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    GstBus *bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(m_pipeline);
}

GstBusSyncReply CaptureStream::onBusMessage(GstBus *, GstMessage *message, gpointer self)
{
    // Nobody runs a main loop for the bus: note errors and drop every message.
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        static_cast<CaptureStream *>(self)->m_failed = true;
    // A sync handler that answers GST_BUS_DROP has to release the message itself.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// Runs on a GStreamer streaming thread. It pulls the sample, copies its rows into m_frame under
// the lock and marks it new, overwriting a frame nobody took.
GstFlowReturn CaptureStream::onSample(GstElement *sink, gpointer self)
{
    auto *stream = static_cast<CaptureStream *>(self);
    GstSample *sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (!sample)
        return GST_FLOW_OK;
    GstVideoInfo info;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstVideoFrame frame;
    // The size is compared before mapping, so a frame of another size is skipped and the copy
    // below can rely on m_width and m_height.
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) && uint32_t(info.width) == stream->m_width
        && uint32_t(info.height) == stream->m_height && gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) {
        // GStreamer pads RGB rows to four bytes; the frame handed out has rows of width x 3.
        const size_t row = size_t(stream->m_width) * 3;
        // The stride can exceed the row length: at width 322 a row has 966 bytes, padded to 968.
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        const auto *pixels = static_cast<const uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        std::lock_guard<std::mutex> lock(stream->m_mutex);
        stream->m_frame.resize(row * stream->m_height);
        for (uint32_t y = 0; y < stream->m_height; ++y)
            std::memcpy(stream->m_frame.data() + y * row, pixels + size_t(y) * size_t(stride), row);
        stream->m_newFrame = true;
        gst_video_frame_unmap(&frame);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

bool CaptureStream::hasNewFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_newFrame;
}

bool CaptureStream::capture(void *buffer, uint32_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Failing here leaves the new-frame flag set, so the caller can retry with a larger buffer.
    // After a success m_frame stays, and another call copies the same picture again.
    if (m_frame.empty() || !buffer || bytes < m_frame.size())
        return false;
    std::memcpy(buffer, m_frame.data(), m_frame.size());
    m_newFrame = false;
    return true;
}

} // namespace capture
