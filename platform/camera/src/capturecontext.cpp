// A capture context.
#include "capturecontext.h"

#include "devicescan.h"

namespace capture {

// Holds the camera list of one scan and the streams opened from it, by number. The list is const
// after construction, so device() reads it without a lock and its pointers last as long as the
// context; m_mutex guards the stream map and its counter. Streams are handed out as shared_ptr, so
// one being closed survives until the calls using it return.
CaptureContext::CaptureContext()
    : m_devices(DeviceScan::scan())
{
}

const CameraDevice *CaptureContext::device(CapDeviceID index) const
{
    return index < m_devices.size() ? &m_devices[index] : nullptr;
}

CapStream CaptureContext::openStream(CapDeviceID index, CapFormatID format)
{
    const CameraDevice *camera = device(index);
    if (!camera || format >= camera->formats.size())
        return -1;
    // Started outside the lock: a camera can take a while.
    std::shared_ptr<CaptureStream> stream = CaptureStream::open(*camera, camera->formats[format]);
    if (!stream)
        return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    const CapStream id = m_nextStream++;
    m_streams.emplace(id, std::move(stream));
    return id;
}

bool CaptureContext::closeStream(CapStream id)
{
    std::shared_ptr<CaptureStream> closing;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_streams.find(id);
        if (found == m_streams.end())
            return false;
        // Moved out of the map so that the destructor, which stops a pipeline, runs after the lock
        // is released.
        closing = std::move(found->second);
        m_streams.erase(found);
    }
    return true;   // the pipeline stops when the last holder lets go
}

std::shared_ptr<CaptureStream> CaptureContext::stream(CapStream id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_streams.find(id);
    return found == m_streams.end() ? nullptr : found->second;
}

} // namespace capture
