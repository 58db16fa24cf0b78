// Device managers of the engine: the microphones and speakers, and the cameras, as the device
// monitor sees them (plus the synthetic ones of TAVORA_RTC_TEST_DEVICES). Selecting an id
// switches the running source or sink at once.
#pragma once

#include <agora/types.h>

namespace agora {
namespace rtc {

class IDeviceCollection : public util::IReleasable
{
public:
    virtual int getCount() = 0;
    // Writes the device's name and id (each at most MAX_DEVICE_ID_LENGTH bytes with the zero); 0 or -2.
    virtual int getDevice(int index, char deviceName[MAX_DEVICE_ID_LENGTH], char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
};

class IAudioDeviceCollection : public IDeviceCollection
{
};

class IVideoDeviceCollection : public IDeviceCollection
{
};

class IAudioDeviceManager : public util::IReleasable
{
public:
    virtual IAudioDeviceCollection *enumeratePlaybackDevices() = 0;
    virtual IAudioDeviceCollection *enumerateRecordingDevices() = 0;
    // 0, or -2 for an id that names no listed device.
    virtual int setPlaybackDevice(const char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
    virtual int setRecordingDevice(const char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
};

class IVideoDeviceManager : public util::IReleasable
{
public:
    virtual IVideoDeviceCollection *enumerateVideoDevices() = 0;
    virtual int setDevice(const char deviceId[MAX_DEVICE_ID_LENGTH]) = 0;
};

} // namespace rtc
} // namespace agora
