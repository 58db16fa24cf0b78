// The device list over GStreamer's device monitor.
#include "devicelist.h"

#include "glibsource.h"

#include <algorithm>

namespace rtclayer {

namespace {

// A row of the table below. start() copies each row into m_devices with a null GstDevice, and that
// null is what marks a device as synthetic in add() and createElement().
struct Synthetic
{
    DeviceKind kind;
    const char *id;
    const char *name;
    const char *description;
};

// A camera that cannot be opened stands in for a busy one.
constexpr Synthetic kSynthetic[] = {
    {DeviceKind::Camera, "test-camera-red", "Test camera (red)",
     "videotestsrc is-live=true pattern=solid-color foreground-color=0xffff0000"},
    {DeviceKind::Camera, "test-camera-blue", "Test camera (blue)",
     "videotestsrc is-live=true pattern=solid-color foreground-color=0xff0000ff"},
    {DeviceKind::Camera, "test-camera-busy", "Test camera (busy)", "v4l2src device=/dev/null"},
    {DeviceKind::Microphone, "test-microphone-tone", "Test microphone (tone)",
     "audiotestsrc is-live=true wave=sine freq=440 volume=0.5"},
    {DeviceKind::Microphone, "test-microphone-silence", "Test microphone (silence)",
     "audiotestsrc is-live=true wave=silence"},
    {DeviceKind::Speaker, "test-speaker-null", "Test speaker (null)", "fakesink sync=true"},
};

// These three are the last resort of createElement() and never enter m_devices, so devices() does
// not list them and *usedId is empty when one is used.
constexpr const char *kDefaultCamera = "videotestsrc is-live=true pattern=smpte";
constexpr const char *kDefaultMicrophone = "audiotestsrc is-live=true wave=sine freq=440 volume=0.02";
constexpr const char *kDefaultSpeaker = "fakesink sync=true";

// Returns null when the description cannot be parsed or its element is not installed. The error
// text is dropped, so callers have only the null to go by.
GstElement *fromDescription(const char *description)
{
    GError *error = nullptr;
    GstElement *element = gst_parse_launch(description, &error);
    g_clear_error(&error);
    return element;
}

std::string stringProperty(GstStructure *properties, const char *key)
{
    if (!properties)
        return {};
    // The string belongs to the structure, so it is copied into the result before the caller frees
    // the structure.
    const gchar *value = gst_structure_get_string(properties, key);
    return value ? value : "";
}

} // namespace

// Nothing is watched until start(). The context is kept without taking a reference, so it has to
// outlive this list.
DeviceList::DeviceList(GMainContext *context, bool synthetic, Changed changed)
    : m_context(context)
    , m_synthetic(synthetic)
    , m_changed(std::move(changed))
{
}

DeviceList::~DeviceList()
{
    stop();
}

// Sorts a device by its GStreamer class. On false *kind is left unset, so it must not be read
// then. Monitors of an output are of class Audio/Source too and so count as microphones.
bool DeviceList::kindOf(GstDevice *device, DeviceKind *kind)
{
    if (gst_device_has_classes(device, "Video/Source"))
        *kind = DeviceKind::Camera;
    else if (gst_device_has_classes(device, "Audio/Source"))
        *kind = DeviceKind::Microphone;
    else if (gst_device_has_classes(device, "Audio/Sink"))
        *kind = DeviceKind::Speaker;
    else
        return false;
    return true;
}

// The id has to come out the same each time, since has() and createElement() compare it as plain
// text. The sources are tried from the most specific to the display name, and the first that is
// not empty wins.
std::string DeviceList::idOf(GstDevice *device)
{
    // The sound server's own name of a source or sink; the node of a camera; else its name.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(device), "internal-name")) {
        gchar *name = nullptr;
        g_object_get(device, "internal-name", &name, nullptr);
        std::string id(name ? name : "");
        g_free(name);
        if (!id.empty())
            return id;
    }
    // This is a copy owned by the caller, or null, hence the free after the loop and the null
    // check in stringProperty().
    GstStructure *properties = gst_device_get_properties(device);
    std::string id;
    for (const char *key : {"api.v4l2.path", "device.path", "object.path", "device.name"}) {
        id = stringProperty(properties, key);
        if (!id.empty())
            break;
    }
    if (properties)
        gst_structure_free(properties);
    if (id.empty()) {
        gchar *name = gst_device_get_display_name(device);
        id = name ? name : "";
        g_free(name);
    }
    return id;
}

// Fills the list in three steps: synthetic devices, the bus watch, then the devices already
// present. The watch is set up before the monitor starts, so a device that comes during the scan
// is not missed; if it is reported both ways, add() drops the second report.
void DeviceList::start()
{
    if (m_synthetic) {
        for (const Synthetic &s : kSynthetic)
            m_devices.push_back({s.kind, s.id, s.name, s.description, nullptr});
    }
    m_monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(m_monitor, "Video/Source", nullptr);
    gst_device_monitor_add_filter(m_monitor, "Audio/Source", nullptr);
    gst_device_monitor_add_filter(m_monitor, "Audio/Sink", nullptr);
    GstBus *bus = gst_device_monitor_get_bus(m_monitor);
    m_busSource = gst_bus_create_watch(bus);
    // The watch calls back with three arguments, which GSourceFunc does not describe; the detour
    // through void (*)() keeps the compiler from warning about the cast. The callback gets a bare
    // `this`, so the source must be gone before the list is.
    g_source_set_callback(m_busSource, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&DeviceList::onBusMessage)),
                          this, nullptr);
    g_source_attach(m_busSource, m_context);
    gst_object_unref(bus);
    if (!gst_device_monitor_start(m_monitor))
        return;   // no provider could start: only the synthetic devices
    GList *found = gst_device_monitor_get_devices(m_monitor);
    // The first scan is not announced: m_changed tells of changes after the start only. add()
    // takes its own reference, so the scan's references are all dropped with the list.
    for (GList *item = found; item; item = item->next)
        add(GST_DEVICE(item->data), false);
    g_list_free_full(found, gst_object_unref);
}

// The watch is dropped first, so no message reaches a list that is being taken apart. Afterwards
// m_monitor is null and m_devices empty, so the destructor finds nothing left to free there after
// an explicit stop().
void DeviceList::stop()
{
    dropSource(m_busSource);
    if (m_monitor) {
        gst_device_monitor_stop(m_monitor);
        gst_object_unref(m_monitor);
        m_monitor = nullptr;
    }
    for (Device &device : m_devices) {
        if (device.device)
            gst_object_unref(device.device);
    }
    m_devices.clear();
}

// Ignores devices of other classes and any whose kind and id are already listed. The same id may
// occur once per kind.
void DeviceList::add(GstDevice *device, bool announce)
{
    DeviceKind kind;
    if (!kindOf(device, &kind))
        return;
    const std::string id = idOf(device);
    if (has(kind, id))
        return;
    gchar *name = gst_device_get_display_name(device);
    // Monitored devices stand before the synthetic ones, in the monitor's order.
    const auto firstSynthetic = std::find_if(m_devices.begin(), m_devices.end(),
                                             [](const Device &d) { return d.device == nullptr; });
    // With the list [cam1, red, blue] a new cam2 goes in before red, giving [cam1, cam2, red,
    // blue]. Without synthetic devices the search ends at end() and the device is appended. The
    // entry holds a reference of its own, released in remove() or stop().
    m_devices.insert(firstSynthetic, Device{kind, id, name ? name : id, {}, GST_DEVICE(gst_object_ref(device))});
    g_free(name);
    if (announce && m_changed)
        m_changed(kind, id, true);
}

// Matches by object and not by id, so a device that add() turned away is not found here and is not
// announced as gone.
void DeviceList::remove(GstDevice *device)
{
    const auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                    [device](const Device &d) { return d.device == device; });
    if (found == m_devices.end())
        return;
    // Kind and id are copied because erase() invalidates the entry. The callback comes last, so a
    // handler that asks for devices() sees the list without the device.
    const DeviceKind kind = found->kind;
    const std::string id = found->id;
    gst_object_unref(found->device);
    m_devices.erase(found);
    if (m_changed)
        m_changed(kind, id, false);
}

// Runs when m_context dispatches the bus. Parsing hands over a reference to the device, dropped at
// the end; for other messages the pointer stays null.
gboolean DeviceList::onBusMessage(GstBus *, GstMessage *message, gpointer self)
{
    auto *list = static_cast<DeviceList *>(self);
    GstDevice *device = nullptr;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_DEVICE_ADDED:
        gst_message_parse_device_added(message, &device);
        list->add(device, true);
        break;
    case GST_MESSAGE_DEVICE_REMOVED:
        gst_message_parse_device_removed(message, &device);
        list->remove(device);
        break;
    default:
        break;
    }
    if (device)
        gst_object_unref(device);
    return G_SOURCE_CONTINUE;
}

// The copies carry the GstDevice pointer without a reference of their own, so it is valid only
// while the list still holds the device.
std::vector<Device> DeviceList::devices(DeviceKind kind) const
{
    std::vector<Device> result;
    for (const Device &device : m_devices) {
        if (device.kind == kind)
            result.push_back(device);
    }
    return result;
}

bool DeviceList::has(DeviceKind kind, const std::string &id) const
{
    return std::any_of(m_devices.begin(), m_devices.end(),
                       [&](const Device &d) { return d.kind == kind && d.id == id; });
}

// One pass finds both the exact match and the default. The first monitored device is noted, but
// the search goes on, so "test-camera-blue" is still found behind a real camera. A synthetic
// device is used only when its id is asked for. The result can be null if the element cannot be
// made, and usedId must not be null.
GstElement *DeviceList::createElement(DeviceKind kind, const std::string &id, std::string *usedId) const
{
    const Device *chosen = nullptr;
    for (const Device &device : m_devices) {
        if (device.kind != kind)
            continue;
        if (device.id == id) {
            chosen = &device;
            break;
        }
        // The default is the first device of the kind that the system has (not a synthetic one).
        if (!chosen && device.device)
            chosen = &device;
    }
    if (chosen) {
        *usedId = chosen->id;
        return chosen->device ? gst_device_create_element(chosen->device, nullptr)
                              : fromDescription(chosen->description.c_str());
    }
    usedId->clear();
    switch (kind) {
    case DeviceKind::Camera: return fromDescription(kDefaultCamera);
    case DeviceKind::Microphone: return fromDescription(kDefaultMicrophone);
    case DeviceKind::Speaker: return fromDescription(kDefaultSpeaker);
    }
    return nullptr;
}

// Takes the first listed source that the sound server marks with device.class "monitor". Such
// sources are found among the microphones, because kindOf() goes by class alone.
GstElement *DeviceList::createMonitorSource() const
{
    for (const Device &device : m_devices) {
        if (device.kind != DeviceKind::Microphone || !device.device)
            continue;
        GstStructure *properties = gst_device_get_properties(device.device);
        const bool monitor = stringProperty(properties, "device.class") == "monitor";
        if (properties)
            gst_structure_free(properties);
        if (monitor)
            return gst_device_create_element(device.device, nullptr);
    }
    return nullptr;
}

} // namespace rtclayer
