// The classroom service as the login's peer: one for the test process, started before the first
// HTTPS request (which reads the "ca" folder once), with the keys the program reads too.
#pragma once

#include <testsupport/classroomservice.h>

#include <QJsonObject>
#include <QString>

struct JoinRoomInfo;

namespace loginservice {

// The keys of the test process (keys.ini of its application folder, read by the program and the
// service alike).
QString appId();
QString signKey();
QString savedPasswordKey();
QString studentTokenKey();

// Signs the room record's join data with the test process's key, as the service's pages sign
// them (the app id becomes the process's): the service refuses a join whose sign is wrong.
void signRecord(JoinRoomInfo *info);

// The service, started on the first call; ends with the test program.
ClassroomService &service();
// The login domain: the service's HTTPS side under "localhost" (its certificate names both).
QString loginDomain();
// The service domain ("/http/domain"): the same side under 127.0.0.1.
QString httpDomain();
// One control request that must succeed; its answer.
QJsonObject control(const QString &cmd, const QJsonObject &args = {});
// Forgets what earlier tests left on the HTTPS side (queued replies, keys, codes, tickets).
void reset();

// The accounts of the service and their password.
inline const QString CasterPhone = QStringLiteral("13800001001");
inline const QString NonCasterPhone = QStringLiteral("13800001002");
inline const QString ParentPhone = QStringLiteral("13900002000");
inline const QString Password = QStringLiteral("p&ss=w+rd 7");

} // namespace loginservice
