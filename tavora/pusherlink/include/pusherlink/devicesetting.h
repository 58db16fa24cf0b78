// The process-wide choice of camera, speaker and microphone, and the RTC engine's device lists.
#pragma once

#include <pusherlink/camerainfo.h>

#include <QAudioDeviceInfo>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariantMap>

class KXCameraView;

// A plain record used on the GUI thread only (instance() itself may be called from any thread).
// Device types, as keys everywhere: 1 camera, 2 speaker, 3 microphone.
class DeviceSetting
{
public:
    using Device = QPair<QString, QString>;   // (id, name)
    using DeviceMap = QMap<int, QList<Device>>;

    enum DeviceType {
        Camera = 1,
        Speaker = 2,
        Microphone = 3,
    };

    // The chosen device per type; an absent type means nothing was chosen for it yet. Read and
    // written directly by the video code and the settings.
    static QMap<int, Device> selectedDevices;

    // The one record, created on the first call and never destroyed; reads "/camera/beauty" and,
    // when it is 1, the preset "/camera/selectitem" of tavora.ini once, then.
    static DeviceSetting *instance();

    bool isBeautyEnabled() const { return m_beautyEnabled; }
    void setBeautyEnabled(bool enabled) { m_beautyEnabled = enabled; }

    // The beauty levels, fractions from 0 to 1; each setter reports the whole set ("FLAG").
    float finenessLevel() const { return m_finenessLevel; }
    float rubbyLevel() const { return m_rubbyLevel; }
    float brightnessLevel() const { return m_brightnessLevel; }
    float beautyLevel() const { return m_beautyLevel; }
    void setFinenessLevel(float level);
    void setRubbyLevel(float level);
    void setBrightnessLevel(float level);
    void setBeautyLevel(float level);

    // The flag and the four levels (times 100, cut to whole numbers) into a camera preview;
    // nothing for a null one.
    void applyBeautyTo(KXCameraView *view) const;

    // The camera the camera check or the settings picked (its device name).
    void setCameraId(const QString &id) { m_cameraId = id; }
    // That camera's device name; the first usable camera's when none was picked.
    QString selectedCameraName() const;
    // The first usable camera other than the selected one; else the first usable camera.
    CameraInfo secondCameraInfo() const;
    // The chosen microphone (id, name): the entry of selectedDevices, else the first input device.
    Device selectedMicrophone() const;
    // The input device of the chosen microphone's name; else the first input device.
    QAudioDeviceInfo selectedMicrophoneInfo() const;

    // A usable camera's description does not contain "6vodiz". The cameras are the program's
    // camera list (platform/camera), so a machine without cameras has test cameras.
    static CameraInfo firstUsableCamera();
    static QAudioDeviceInfo firstInputDevice();

    // The engine's device list (parallel "guid" and "name" lists) as guid -> name, for every index
    // present in both; a repeated guid keeps the later name. The record is not touched.
    static void parseDeviceList(const QVariantMap &list, QMap<QString, QString> &out);

    // The RTC engine's devices by type, replaced as a whole.
    void setDeviceMap(const DeviceMap &devices) { m_deviceMap = devices; }
    DeviceMap deviceMap() const { return m_deviceMap; }

    // Qt's camera names start with "@device:pnp:": an id that contains it anywhere loses its
    // first 12 characters; any other id is returned unchanged.
    static QString cameraIdWithoutPrefix(const QString &id);

private:
    DeviceSetting();

    void reportLevels() const;

    float m_finenessLevel = 0;
    float m_rubbyLevel = 0;
    float m_brightnessLevel = 0;
    float m_beautyLevel = 0;
    bool m_beautyEnabled = false;
    QString m_cameraId;
    DeviceMap m_deviceMap;
};
