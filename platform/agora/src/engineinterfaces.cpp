// The engine's interfaces.
#include "engineinterfaces.h"

#include "rtcengine.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace rtclayer {

namespace {
// A std::string must not be built from a null pointer, so a null key becomes the empty key.
std::string keyOf(const char *key)
{
    return key ? key : "";
}

// The target must have room for MAX_DEVICE_ID_LENGTH bytes. A value of 600 bytes is cut to 511,
// and the zero goes to index 511, the last one.
void copyText(char *target, const std::string &value)
{
    const std::size_t length = std::min(value.size(), agora::rtc::MAX_DEVICE_ID_LENGTH - 1);
    std::memcpy(target, value.data(), length);
    target[length] = '\0';
}

// The length is bounded, so an array of 512 bytes filled without a terminating zero is not read
// past its end.
std::string idOf(const char *deviceId)
{
    if (!deviceId)
        return {};
    return std::string(deviceId, strnlen(deviceId, agora::rtc::MAX_DEVICE_ID_LENGTH));
}
} // namespace

// Like the setters below, passes the engine the call's name, the key, the value as JSON and the
// value as text.
int EngineParameters::setBool(const char *key, bool value)
{
    return m_engine.applyParameter("setBool", keyOf(key), QJsonValue(value), value ? "true" : "false");
}

int EngineParameters::setInt(const char *key, int value)
{
    return m_engine.applyParameter("setInt", keyOf(key), QJsonValue(value), std::to_string(value));
}

int EngineParameters::setUInt(const char *key, unsigned int value)
{
    // Going through int would turn 4000000000 negative; a double holds every 32-bit value exactly.
    return m_engine.applyParameter("setUInt", keyOf(key), QJsonValue(static_cast<double>(value)), std::to_string(value));
}

int EngineParameters::setNumber(const char *key, double value)
{
    // The text has six decimals, so 0.5 becomes "0.500000"; the JSON value is not rounded.
    return m_engine.applyParameter("setNumber", keyOf(key), QJsonValue(value), std::to_string(value));
}

int EngineParameters::setString(const char *key, const char *value)
{
    // A null value becomes Undefined, which keeps it apart from an empty string.
    return m_engine.applyParameter("setString", keyOf(key), value ? QJsonValue(QString::fromUtf8(value)) : QJsonValue(QJsonValue::Undefined),
                                   value ? value : "null");
}

int EngineParameters::setObject(const char *key, const char *value)
{
    // Only a JSON object at the top level counts. An array such as [1], broken JSON or null gives
    // Undefined, while the text is passed on as it was given.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(value ? value : ""));
    return m_engine.applyParameter("setObject", keyOf(key),
                                   document.isObject() ? QJsonValue(document.object()) : QJsonValue(QJsonValue::Undefined),
                                   value ? value : "null");
}

int EngineParameters::setParameters(const char *parameters)
{
    return m_engine.applyParameters("setParameters", parameters ? parameters : "");
}

int DeviceCollection::getDevice(int index, char deviceName[agora::rtc::MAX_DEVICE_ID_LENGTH],
                                char deviceId[agora::rtc::MAX_DEVICE_ID_LENGTH])
{
    // All arguments are checked before the first write, so on failure (-2) neither buffer is
    // touched. The array sizes in the signature are not enforced, so the caller must really
    // provide 512 bytes for each.
    if (index < 0 || index >= getCount() || !deviceName || !deviceId)
        return -agora::rtc::ERR_INVALID_ARGUMENT;
    copyText(deviceName, m_devices[static_cast<std::size_t>(index)].name);
    copyText(deviceId, m_devices[static_cast<std::size_t>(index)].id);
    return 0;
}

// The caller owns the collection and frees it with release(). Devices that come or go later do not
// change it.
agora::rtc::IAudioDeviceCollection *AudioDevices::enumeratePlaybackDevices()
{
    return new DeviceCollection(m_engine.devices(DeviceKind::Speaker));
}

agora::rtc::IAudioDeviceCollection *AudioDevices::enumerateRecordingDevices()
{
    return new DeviceCollection(m_engine.devices(DeviceKind::Microphone));
}

int AudioDevices::setPlaybackDevice(const char deviceId[agora::rtc::MAX_DEVICE_ID_LENGTH])
{
    return m_engine.selectDevice(DeviceKind::Speaker, idOf(deviceId));
}

int AudioDevices::setRecordingDevice(const char deviceId[agora::rtc::MAX_DEVICE_ID_LENGTH])
{
    // The id is one that getDevice() wrote, and the result is the engine's own.
    return m_engine.selectDevice(DeviceKind::Microphone, idOf(deviceId));
}

agora::rtc::IVideoDeviceCollection *VideoDevices::enumerateVideoDevices()
{
    return new DeviceCollection(m_engine.devices(DeviceKind::Camera));
}

int VideoDevices::setDevice(const char deviceId[agora::rtc::MAX_DEVICE_ID_LENGTH])
{
    return m_engine.selectDevice(DeviceKind::Camera, idOf(deviceId));
}

// Waits for running frame callbacks to return, so it must not be called from inside one.
int MediaEngine::registerVideoFrameObserver(agora::media::IVideoFrameObserver *observer)
{
    return m_engine.registerVideoFrameObserver(observer);
}

int MediaEngine::registerVideoRenderFactory(agora::media::IExternalVideoRenderFactory *factory)
{
    return m_engine.registerVideoRenderFactory(factory);
}

} // namespace rtclayer
