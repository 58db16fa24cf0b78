// The devices the engine can use: GStreamer's device monitor (cameras, microphones, speakers of
// the system and the sound server), plus synthetic ones (patterns, tones, a null speaker) when the
// test setting asks for them. Each device has an id and a name, and makes its own element.
#pragma once

#include <gst/gst.h>

#include <functional>
#include <string>
#include <vector>

namespace rtclayer {

enum class DeviceKind { Camera, Microphone, Speaker };

struct Device
{
    DeviceKind kind;
    std::string id;
    std::string name;
    std::string description;   // a synthetic device's element, as gst-launch would write it
    GstDevice *device = nullptr;   // a monitored device (a reference of the list's)
};

class DeviceList
{
public:
    // added true: a device came; false: it went.
    using Changed = std::function<void(DeviceKind, const std::string &id, bool added)>;

    DeviceList(GMainContext *context, bool synthetic, Changed changed);
    ~DeviceList();
    DeviceList(const DeviceList &) = delete;
    DeviceList &operator=(const DeviceList &) = delete;

    void start();
    void stop();

    std::vector<Device> devices(DeviceKind kind) const;
    bool has(DeviceKind kind, const std::string &id) const;
    // The element of the device with this id; the default of its kind for an empty or unknown id
    // (the first device listed, else a live test pattern, a quiet tone or a null sink). *usedId
    // tells which device it is ("" for the built-in default).
    GstElement *createElement(DeviceKind kind, const std::string &id, std::string *usedId) const;
    // The sound server's monitor of its default output, for loopback recording; null without one.
    GstElement *createMonitorSource() const;

private:
    static gboolean onBusMessage(GstBus *, GstMessage *message, gpointer self);
    static bool kindOf(GstDevice *device, DeviceKind *kind);
    static std::string idOf(GstDevice *device);
    void add(GstDevice *device, bool announce);
    void remove(GstDevice *device);

    GMainContext *m_context;
    bool m_synthetic;
    Changed m_changed;
    GstDeviceMonitor *m_monitor = nullptr;
    GSource *m_busSource = nullptr;
    std::vector<Device> m_devices;   // touched on the engine's thread only
};

} // namespace rtclayer
