// The process's one WireLink as a test's client of the classroom service: pointed at it, filled in
// as the service's teacher, and taken off it again.
#pragma once

class ClassroomService;
class WireLink;
struct JoinRoomInfo;

namespace roomclient {

// The client, pointed at the service's message port on 127.0.0.1 (one address, index 0).
WireLink *pointAt(const ClassroomService &service);
// The room record as the login fills it before the join: the service's teacher "1001".
void fillTeacherRecord(JoinRoomInfo *info);
// The end of a test's use of the service: the client leaves, the service stops, the connection
// is gone (checked), what it had queued is delivered to nobody, and the client is neither
// kicked nor holding a room record.
void takeOff(WireLink *link, ClassroomService &service);

} // namespace roomclient
