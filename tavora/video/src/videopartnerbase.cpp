// The RTC partner interface.
#include "videopartnerbase.h"

VideoPartnerBase::VideoPartnerBase(const QString &name)
    : Mediator(name)
{
}

VideoPartnerBase::~VideoPartnerBase() = default;

void VideoPartnerBase::applyDeviceSettings()
{
    // Fetched once, so DeviceSetting and the three selections below work on the same lists.
    const DeviceSetting::DeviceMap lists = deviceLists();
    DeviceSetting::instance()->setDeviceMap(lists);
    for (int type : {DeviceSetting::Camera, DeviceSetting::Speaker, DeviceSetting::Microphone})
        applyDevice(type, lists);
}

void VideoPartnerBase::applyDevice(int deviceType, const DeviceSetting::DeviceMap &lists)
{
    const auto chosen = DeviceSetting::selectedDevices.constFind(deviceType);
    if (chosen == DeviceSetting::selectedDevices.constEnd())
        return;
    const auto list = lists.constFind(deviceType);
    if (list == lists.constEnd())
        return;
    const QString id = chosen->first;
    const QString name = chosen->second;
    // The stored id may carry a prefix that the engine's guids lack. An id, when present, decides
    // alone: if no device has it, the name is not tried. The name counts only when the id is
    // empty, and then the first device of that name wins.
    const QString wanted = DeviceSetting::cameraIdWithoutPrefix(id);
    for (const DeviceSetting::Device &device : *list) {
        const bool match = !id.isEmpty() ? device.first == wanted : (!name.isEmpty() && device.second == name);
        if (match) {
            setDevice(deviceType, device.first);
            return;
        }
    }
    // Nothing matches: the engine keeps its device.
}
