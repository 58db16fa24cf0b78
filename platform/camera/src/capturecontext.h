// A capture context: the camera list taken when it was made, and the streams opened on it.
#pragma once

#include "cameradevice.h"
#include "capturestream.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace capture {

class CaptureContext
{
public:
    CaptureContext();

    const std::vector<CameraDevice> &devices() const { return m_devices; }
    const CameraDevice *device(CapDeviceID index) const;

    CapStream openStream(CapDeviceID index, CapFormatID format);
    bool closeStream(CapStream id);
    // The open stream of that id; kept alive by the caller for the duration of a call.
    std::shared_ptr<CaptureStream> stream(CapStream id) const;

private:
    const std::vector<CameraDevice> m_devices;
    mutable std::mutex m_mutex;
    std::map<CapStream, std::shared_ptr<CaptureStream>> m_streams;   // guarded by m_mutex
    CapStream m_nextStream = 0;                                      // guarded by m_mutex
};

} // namespace capture
