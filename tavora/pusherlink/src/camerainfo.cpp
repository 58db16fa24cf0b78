// A camera of the program's list.
#include <pusherlink/camerainfo.h>

#include <camera/cameralist.h>

CameraInfo::CameraInfo(const QString &deviceName, const QString &description)
    : m_deviceName(deviceName)
    , m_description(description)
{
}

// Both fields count: two cameras with the same description but different device names are not
// equal.
bool CameraInfo::operator==(const CameraInfo &other) const
{
    return m_deviceName == other.m_deviceName && m_description == other.m_description;
}

// Asks the platform list anew on every call, so the result is a snapshot; its strings are read as
// UTF-8.
QList<CameraInfo> CameraInfo::availableCameras()
{
    QList<CameraInfo> cameras;
    for (const camera::CameraEntry &entry : camera::availableCameras())
        cameras.append(CameraInfo(QString::fromStdString(entry.deviceName), QString::fromStdString(entry.description)));
    return cameras;
}

CameraInfo CameraInfo::defaultCamera()
{
    const QList<CameraInfo> cameras = availableCameras();
    return cameras.isEmpty() ? CameraInfo() : cameras.first();
}
