// The interfaces that queryInterface hands out: each is a small object that calls its engine and
// frees itself on release.
#pragma once

#include "devicelist.h"

#include <agora/devices.h>
#include <agora/mediaengine.h>
#include <agora/parameters.h>

#include <string>
#include <vector>

namespace rtclayer {

// Declared only, as this header needs no more than references; the calls into the engine are in
// the .cpp file, which includes rtcengine.h.
class RtcEngine;

// Turns typed values into one form, JSON plus text, for the engine's applyParameter(). It keeps no
// values itself.
class EngineParameters final : public agora::rtc::IRtcEngineParameter
{
public:
    explicit EngineParameters(RtcEngine &engine) : m_engine(engine) {}
    // The object must have been made with new, and its pointer is dead after this call. The same
    // holds for the other classes here.
    void release() override { delete this; }
    int setBool(const char *key, bool value) override;
    int setInt(const char *key, int value) override;
    int setUInt(const char *key, unsigned int value) override;
    int setNumber(const char *key, double value) override;
    int setString(const char *key, const char *value) override;
    int setObject(const char *key, const char *value) override;
    int setParameters(const char *parameters) override;

private:
    // A plain reference that does not keep the engine alive: the object must not be used after its
    // engine is gone.
    RtcEngine &m_engine;
};

// A snapshot of the devices of one kind at the time it was asked for.
class DeviceCollection final : public agora::rtc::IAudioDeviceCollection, public agora::rtc::IVideoDeviceCollection
{
public:
    // The list is taken by value and moved, so the collection shares nothing with the engine's
    // list but the GstDevice pointers inside.
    explicit DeviceCollection(std::vector<Device> devices) : m_devices(std::move(devices)) {}
    void release() override { delete this; }
    int getCount() override { return static_cast<int>(m_devices.size()); }
    int getDevice(int index, char deviceName[agora::rtc::MAX_DEVICE_ID_LENGTH],
                  char deviceId[agora::rtc::MAX_DEVICE_ID_LENGTH]) override;

private:
    // The GstDevice pointers in these copies hold no reference and may be stale once a device
    // goes; getDevice() reads only name and id.
    std::vector<Device> m_devices;
};

// Speakers are the playback side and microphones the recording side. Enumerating returns a fresh
// collection on each call, while selecting goes straight to the engine by id.
class AudioDevices final : public agora::rtc::IAudioDeviceManager
{
public:
    explicit AudioDevices(RtcEngine &engine) : m_engine(engine) {}
    void release() override { delete this; }
    agora::rtc::IAudioDeviceCollection *enumeratePlaybackDevices() override;
    agora::rtc::IAudioDeviceCollection *enumerateRecordingDevices() override;
    int setPlaybackDevice(const char deviceId[agora::rtc::MAX_DEVICE_ID_LENGTH]) override;
    int setRecordingDevice(const char deviceId[agora::rtc::MAX_DEVICE_ID_LENGTH]) override;

private:
    RtcEngine &m_engine;
};

// The camera counterpart of AudioDevices; both select through the engine's selectDevice() and
// differ only in the kind.
class VideoDevices final : public agora::rtc::IVideoDeviceManager
{
public:
    explicit VideoDevices(RtcEngine &engine) : m_engine(engine) {}
    void release() override { delete this; }
    agora::rtc::IVideoDeviceCollection *enumerateVideoDevices() override;
    int setDevice(const char deviceId[agora::rtc::MAX_DEVICE_ID_LENGTH]) override;

private:
    RtcEngine &m_engine;
};

// Passes the program's frame observer and renderer factory to the engine and keeps no pointer to
// either.
class MediaEngine final : public agora::media::IMediaEngine
{
public:
    explicit MediaEngine(RtcEngine &engine) : m_engine(engine) {}
    void release() override { delete this; }
    int registerVideoFrameObserver(agora::media::IVideoFrameObserver *observer) override;
    int registerVideoRenderFactory(agora::media::IExternalVideoRenderFactory *factory) override;

private:
    RtcEngine &m_engine;
};

} // namespace rtclayer
