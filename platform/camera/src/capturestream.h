// One open camera: a GStreamer pipeline that turns the camera's frames into RGB and keeps the
// newest one until it is taken.
#pragma once

#include "cameradevice.h"

#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace capture {

class CaptureStream
{
public:
    // Null when the camera cannot be started in that format.
    static std::unique_ptr<CaptureStream> open(const CameraDevice &device, const CameraFormat &format);
    ~CaptureStream();
    CaptureStream(const CaptureStream &) = delete;
    CaptureStream &operator=(const CaptureStream &) = delete;

    bool isOpen() const { return !m_failed.load(); }
    bool hasNewFrame() const;
    // Copies the newest frame (width x height x 3 bytes); false when none came or the buffer is short.
    bool capture(void *buffer, uint32_t bytes);

private:
    CaptureStream(uint32_t width, uint32_t height);
    static GstFlowReturn onSample(GstElement *sink, gpointer self);
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer self);

    const uint32_t m_width;
    const uint32_t m_height;
    GstElement *m_pipeline = nullptr;
    std::atomic<bool> m_failed{false};
    mutable std::mutex m_mutex;
    std::vector<uint8_t> m_frame;   // guarded by m_mutex
    bool m_newFrame = false;        // guarded by m_mutex
};

} // namespace capture
