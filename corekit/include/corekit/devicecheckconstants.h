// JSON keys of the device-check report and of the stored device choices.
#pragma once

#include <QString>

namespace DeviceCheckKey {
// Inline lets the source files that include this header share one definition, where a plain
// namespace constant would give each file its own copy. The quoted text is the data format:
// renaming a constant changes no JSON, but altering its text means that choices stored under the
// old key are no longer found.
inline const QString Camera = QStringLiteral("camera");
inline const QString CheckDate = QStringLiteral("check_date");
inline const QString ClientType = QStringLiteral("client_type");
inline const QString ComputerUniqueSign = QStringLiteral("computer_unique_sign");
inline const QString CpuType = QStringLiteral("cpu_type");
inline const QString CurrentSelected = QStringLiteral("current_selected");
inline const QString DeviceEffect = QStringLiteral("device_effect");
inline const QString DeviceName = QStringLiteral("device_name");
inline const QString DeviceUid = QStringLiteral("device_uid");
inline const QString Microphone = QStringLiteral("microphone");
// JSON keys match whole and by case, so looking up "network" finds neither "network_delay" nor
// "Network".
inline const QString Network = QStringLiteral("network");
inline const QString NetworkDelay = QStringLiteral("network_delay");
inline const QString NetworkLossRate = QStringLiteral("network_loss_rate");
inline const QString OperatingSystemName = QStringLiteral("operating_system_name");
inline const QString Speaker = QStringLiteral("speaker");
inline const QString System = QStringLiteral("system");
inline const QString UserId = QStringLiteral("user_id");
// The alphabetical order of the constants above ends here, so search both parts before adding a
// key; the compiler rejects a repeated name but not a repeated text.
inline const QString Nickname = QStringLiteral("nickname");
inline const QString VersionNumber = QStringLiteral("version_number");
inline const QString CourseName = QStringLiteral("course_name");
inline const QString Ips = QStringLiteral("ips");
inline const QString LiveId = QStringLiteral("live_id");
inline const QString LiveInfo = QStringLiteral("live_info");
inline const QString Provider = QStringLiteral("provider");
inline const QString ReqType = QStringLiteral("req_type");
inline const QString Resolution = QStringLiteral("resolution");
inline const QString RoomNo = QStringLiteral("room_no");
} // namespace DeviceCheckKey
