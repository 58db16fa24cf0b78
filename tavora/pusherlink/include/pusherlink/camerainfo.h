// A camera of the program's camera list (platform/camera): its device name and description.
#pragma once

#include <QList>
#include <QString>

// A value; a null one names no camera (the default of a machine without any).
class CameraInfo
{
public:
    CameraInfo() = default;
    CameraInfo(const QString &deviceName, const QString &description);

    bool isNull() const { return m_deviceName.isEmpty() && m_description.isEmpty(); }
    QString deviceName() const { return m_deviceName; }
    QString description() const { return m_description; }
    bool operator==(const CameraInfo &other) const;

    // The cameras in the list's order (test cameras where the machine has none).
    static QList<CameraInfo> availableCameras();
    // The first camera listed, or a null one.
    static CameraInfo defaultCamera();

private:
    QString m_deviceName;
    QString m_description;
};
