// The process-wide choice of camera, speaker and microphone, and the RTC engine's device lists.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariantMap>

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

    // The one record, created on the first call and never destroyed; reads "/camera/beauty" of
    // tavora.ini once, then.
    static DeviceSetting *instance();

    bool isBeautyEnabled() const { return m_beautyEnabled; }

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

    bool m_beautyEnabled = false;
    DeviceMap m_deviceMap;
};
