// The process's one WireLink as a test's client of the classroom service: pointed at it, filled in
// as the service's teacher, and taken off it again.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class ClassroomService;
class WireLink;
struct JoinRoomInfo;

namespace roomclient {

// The client, pointed at the service's message port on 127.0.0.1 (one address, index 0).
WireLink *pointAt(const ClassroomService &service);
// The room record as the login fills it before the join: the service's teacher "1001".
void fillTeacherRecord(JoinRoomInfo *info);
// The same as another member of the service's room: its assistant "1002" (Zhao Min) or a
// student ("2001" Chen Yu ... "2004" Zhou Jie); the avatar address as the service names it
// while its HTTPS side is off.
void fillMemberRecord(JoinRoomInfo *info, const QString &userId);
// Joins the room as that member, as the login does: the record filled, the join sent, its answer
// awaited (up to timeoutMs) and its token and groups kept in the room record. False when no
// answer came.
bool joinAs(WireLink *link, const QString &userId, int timeoutMs = 10000);
// The usual start of a suite: the service started with these arguments, the client pointed at
// it and joined as that member, WireLink's HTTP requests sent to the service's HTTPS side. The
// client, or null with what failed in *error.
WireLink *startJoined(ClassroomService &service, const QStringList &arguments, const QString &userId, QString *error);
// A control request of the service that must succeed (a failed expectation otherwise); its answer.
QJsonObject control(ClassroomService &service, const QString &cmd, const QJsonObject &args = {});
// The service sends the client a response package (message: JSON of a ResponseMessage).
void push(ClassroomService &service, int type, const QJsonObject &message = {});
// The bodies (JSON of RequestMessage) of the requests of the type the service got from `since`
// on, once there are `count` of them.
QJsonArray requestBodies(ClassroomService &service, int type, int count, int since);
// Whatever the service sent the client before has been handled once this gives true: the
// service pushes one more answer, of a type no feature takes, and the client takes packages in order.
bool drain(WireLink *link, ClassroomService &service, int timeoutMs = 10000);
// The end of a test's use of the service: the client leaves, the service stops, the connection
// is gone (checked), what it had queued is delivered to nobody, and the client is neither
// kicked nor holding a room record.
void takeOff(WireLink *link, ClassroomService &service);

} // namespace roomclient
