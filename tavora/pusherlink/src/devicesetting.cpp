// The process-wide device choice.
#include <pusherlink/devicesetting.h>

#include <corekit/corekit.h>
#include <video/kxcameraview.h>

#include <QSettings>
#include <QVariantList>

#include <mutex>

QMap<int, DeviceSetting::Device> DeviceSetting::selectedDevices;

namespace {
const QString kCameraPrefix = QStringLiteral("@device:pnp:");
const QString kUnusableCamera = QStringLiteral("6vodiz");

// Indexed by "/camera/selectitem": fineness, ruddy, brightness, beauty.
constexpr double kBeautyPresets[5][4] = {
    {0.46153846, 0.50295947, 0.52662712, 0.18343195},
    {0.47337278, 0.44378697, 0.50295859, 0.04733727},
    {0.43786981, 0.50295959, 0.71597635, 0.03550295},
    {0.53254437, 0.50295959, 0.52071005, 0.34911242},
    {0.51479291, 0.50295959, 0.53846156, 0.16568046},
};

// The cast drops the fraction instead of rounding: 0.50295947 becomes 50, and 0.526 becomes 52.
int percent(float level)
{
    return int(level * 100.0f);
}
} // namespace

// When several threads make the first call together, one builds the record and the others wait for
// it.
DeviceSetting *DeviceSetting::instance()
{
    static std::once_flag once;
    static DeviceSetting *record = nullptr;
    std::call_once(once, [] { record = new DeviceSetting; });
    return record;
}

// The settings are read only here, so a later change in the ini reaches the record through the
// setters alone. A missing "/camera/beauty" reads as 0 and leaves beauty off.
DeviceSetting::DeviceSetting()
{
    QSettings *settings = CoreKit::Instance()->globalSettings();
    m_beautyEnabled = settings->value(QStringLiteral("/camera/beauty"), 0).toInt() == 1;
    if (!m_beautyEnabled)
        return;
    const int preset = settings->value(QStringLiteral("/camera/selectitem"), 0).toInt();
    // Keeps the index inside the five rows of the table. With a preset of 5, beauty stays on but
    // all four levels remain 0.
    if (preset < 0 || preset > 4)
        return;
    m_finenessLevel = float(kBeautyPresets[preset][0]);
    m_rubbyLevel = float(kBeautyPresets[preset][1]);
    m_brightnessLevel = float(kBeautyPresets[preset][2]);
    m_beautyLevel = float(kBeautyPresets[preset][3]);
}

// Keys and values pair up by position, so both lists must change together.
void DeviceSetting::reportLevels() const
{
    CoreKit::Instance()->logReport({QStringLiteral("name"), QStringLiteral("finenessLevel"), QStringLiteral("rubbyLevel"),
                                    QStringLiteral("brightnessLevel"), QStringLiteral("beautyLevel")},
                                   {QStringLiteral("BeautySetting"), m_finenessLevel, m_rubbyLevel, m_brightnessLevel,
                                    m_beautyLevel},
                                   QStringLiteral("FLAG"));
}

void DeviceSetting::setFinenessLevel(float level)
{
    // Stored before the report, so the report carries the new level; a preview takes it only at
    // the next applyBeautyTo().
    m_finenessLevel = level;
    reportLevels();
}

void DeviceSetting::setRubbyLevel(float level)
{
    m_rubbyLevel = level;
    reportLevels();
}

void DeviceSetting::setBrightnessLevel(float level)
{
    m_brightnessLevel = level;
    reportLevels();
}

void DeviceSetting::setBeautyLevel(float level)
{
    m_beautyLevel = level;
    reportLevels();
}

void DeviceSetting::applyBeautyTo(KXCameraView *view) const
{
    if (!view)
        return;
    view->setBeautyEnabled(m_beautyEnabled);
    view->setBeauty(percent(m_finenessLevel));
    view->setBrightness(percent(m_rubbyLevel));
    view->setRuddy(percent(m_brightnessLevel));
    view->setFineness(percent(m_beautyLevel));
}

CameraInfo DeviceSetting::firstUsableCamera()
{
    for (const CameraInfo &camera : CameraInfo::availableCameras()) {
        if (!camera.description().contains(kUnusableCamera))
            return camera;
    }
    // Reached when every camera is marked unusable or none is listed: gives the first listed one
    // after all, or a null camera.
    return CameraInfo::defaultCamera();
}

QString DeviceSetting::selectedCameraName() const
{
    return m_cameraId.isEmpty() ? firstUsableCamera().deviceName() : m_cameraId;
}

// With usable cameras A and B and A selected, gives B. With A alone it gives A again, so callers
// cannot take the result to differ from the selected camera.
CameraInfo DeviceSetting::secondCameraInfo() const
{
    const QString selected = selectedCameraName();
    for (const CameraInfo &camera : CameraInfo::availableCameras()) {
        if (!camera.description().contains(kUnusableCamera) && camera.deviceName() != selected)
            return camera;
    }
    return firstUsableCamera();
}

QAudioDeviceInfo DeviceSetting::firstInputDevice()
{
    const QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(QAudio::AudioInput);
    // With no input device listed, falls back to what Qt calls the default, which may be a null
    // device.
    return devices.isEmpty() ? QAudioDeviceInfo::defaultInputDevice() : devices.first();
}

DeviceSetting::Device DeviceSetting::selectedMicrophone() const
{
    const auto chosen = selectedDevices.constFind(Microphone);
    if (chosen != selectedDevices.constEnd())
        return chosen.value();
    // An empty id tells that the name is a fallback and not a stored choice.
    return {QString(), firstInputDevice().deviceName()};
}

// Matches by name, not by id, because QAudioDeviceInfo is searched by deviceName(). A chosen
// microphone that is no longer present gives the first input device.
QAudioDeviceInfo DeviceSetting::selectedMicrophoneInfo() const
{
    const QString name = selectedMicrophone().second;
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (device.deviceName() == name)
            return device;
    }
    return firstInputDevice();
}

void DeviceSetting::parseDeviceList(const QVariantMap &list, QMap<QString, QString> &out)
{
    const QVariantList guids = list.value(QStringLiteral("guid")).toList();
    const QVariantList names = list.value(QStringLiteral("name")).toList();
    // Three guids with two names give two entries. `out` is not cleared, so entries already in it
    // stay unless their guid comes up again.
    const int count = qMin(guids.size(), names.size());
    for (int i = 0; i < count; ++i)
        out.insert(guids.at(i).toString(), names.at(i).toString());
}

QString DeviceSetting::cameraIdWithoutPrefix(const QString &id)
{
    // "@device:pnp:cam" becomes "cam".
    if (id.contains(kCameraPrefix))
        return id.right(id.length() - kCameraPrefix.length());
    return id;
}
