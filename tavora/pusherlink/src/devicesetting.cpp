// The process-wide device choice.
#include <pusherlink/devicesetting.h>

#include <corekit/corekit.h>

#include <QSettings>
#include <QVariantList>

#include <mutex>

QMap<int, DeviceSetting::Device> DeviceSetting::selectedDevices;

namespace {
const QString kCameraPrefix = QStringLiteral("@device:pnp:");
} // namespace

DeviceSetting *DeviceSetting::instance()
{
    static std::once_flag once;
    static DeviceSetting *record = nullptr;
    std::call_once(once, [] { record = new DeviceSetting; });
    return record;
}

DeviceSetting::DeviceSetting()
{
    m_beautyEnabled = CoreKit::Instance()->globalSettings()->value(QStringLiteral("/camera/beauty"), 0).toInt() == 1;
}

void DeviceSetting::parseDeviceList(const QVariantMap &list, QMap<QString, QString> &out)
{
    const QVariantList guids = list.value(QStringLiteral("guid")).toList();
    const QVariantList names = list.value(QStringLiteral("name")).toList();
    const int count = qMin(guids.size(), names.size());
    for (int i = 0; i < count; ++i)
        out.insert(guids.at(i).toString(), names.at(i).toString());
}

QString DeviceSetting::cameraIdWithoutPrefix(const QString &id)
{
    if (id.contains(kCameraPrefix))
        return id.right(id.length() - kCameraPrefix.length());
    return id;
}
