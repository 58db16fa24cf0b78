"""The stage family: the stage, the privileges and the video windows.

"grant" plays the teacher granting or revoking a member's privilege (drawing on the courseware).

Answers go to the requester, broadcasts to the room and peer-to-peer notices to the session of
the user they concern.
"""

from .base import Family, PlayedSession, command, handles, register

DRAWING_PRIVILEGE = 1  # the privilege type of drawing on the courseware


@register
class StageFamily(Family):
    name = "stage"

    @handles("STAGE_UP_REQ")
    def _on_stage_up(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        up = request.stage_up
        self.room.stage[up.window_id] = {"user_id": up.user_id, "x": up.point.x, "y": up.point.y}
        mt = self.schema.msg_type
        self.server.send_package(session, self.answer(session, package))
        for msg_type, target in ((mt.STAGE_UP_P2P, up.user_id), (mt.STAGE_UP_BROADCAST, None)):
            notice = self.notice(msg_type, session.user_id)
            body = notice.logical_frame.stage_up_p2p
            body.window_id = up.window_id
            body.point.x = up.point.x
            body.point.y = up.point.y
            body.teacher_id = session.user_id
            if target:
                self.server.send_to_user(target, notice)
            else:
                self.server.broadcast(notice)

    @handles("STAGE_DOWN_REQ")
    def _on_stage_down(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        down = request.stage_down
        self.room.stage.pop(down.window_id, None)
        mt = self.schema.msg_type
        self.server.send_package(session, self.answer(session, package))
        for msg_type, target in ((mt.STAGE_DOWN_P2P, down.user_id), (mt.STAGE_DOWN_BROADCAST, None)):
            notice = self.notice(msg_type, session.user_id)
            notice.logical_frame.stage_down_p2p.window_id = down.window_id
            notice.logical_frame.stage_down_p2p.teacher_id = session.user_id
            if target:
                self.server.send_to_user(target, notice)
            else:
                self.server.broadcast(notice)

    @handles("WINDOW_MOVE_REQ")
    def _on_window_move(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        move = request.window_move
        if move.window_id in self.room.stage and move.points:
            self.room.stage[move.window_id].update(x=move.points[-1].x, y=move.points[-1].y)
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.WINDOW_MOVE_BROADCAST, session.user_id)
        notice.logical_frame.window_move_broadcast.CopyFrom(move)
        self.server.broadcast(notice, exclude=session)

    def _privilege(self, session, package, privilege, granted):
        if self.refuse_unless_staff(session, package):
            return
        mt = self.schema.msg_type
        if granted:
            self.room.privileges[privilege.user_id] = privilege.type
            res, broadcast, p2p = mt.GRANT_PRIVILEGE_RES, mt.GRANT_PRIVILEGE_BROADCAST, mt.GRANT_PRIVILEGE_P2P
        else:
            self.room.privileges.pop(privilege.user_id, None)
            res, broadcast, p2p = mt.REVOKE_PRIVILEGE_RES, mt.REVOKE_PRIVILEGE_BROADCAST, mt.REVOKE_PRIVILEGE_P2P
        answer = self.answer(session, package)
        body = answer.logical_frame.grant_privilege_res if granted else answer.logical_frame.revoke_privilege_res
        body.user_id = privilege.user_id
        body.type = privilege.type
        self.server.send_package(session, answer)
        notice = self.notice(broadcast, session.user_id)
        target = notice.logical_frame.grant_privilege_broadcast if granted \
            else notice.logical_frame.revoke_privilege_broadcast
        target.CopyFrom(privilege)
        self.server.broadcast(notice)
        personal = self.notice(p2p, session.user_id)
        personal.head_frame.msg_to_user_id = privilege.user_id
        body = personal.logical_frame.grant_privilege_p2p if granted else personal.logical_frame.revoke_privilege_p2p
        body.type = privilege.type
        self.server.send_to_user(privilege.user_id, personal)

    @handles("GRANT_PRIVILEGE_REQ")
    def _on_grant_privilege(self, session, package, request):
        self._privilege(session, package, request.grant_privilege, True)

    @handles("REVOKE_PRIVILEGE_REQ")
    def _on_revoke_privilege(self, session, package, request):
        self._privilege(session, package, request.revoke_privilege, False)

    @command("grant")
    def cmd_grant(self, request):
        """The teacher grants ("granted": true, the default) or revokes ("granted": false) a member's
        ("user_id", default the student 2001) privilege ("type", default 1, drawing), as the
        teacher's client asks for it: the room hears the broadcast and the member its notice."""
        teacher = next((m for m in self.room.members.values() if m.user_type == 3), None)
        if teacher is None:
            raise LookupError("the room has no teacher")
        granted = bool(request.get("granted", True))
        type_name = "GRANT_PRIVILEGE_REQ" if granted else "REVOKE_PRIVILEGE_REQ"
        package = self.schema.logical.RequestPackage()
        package.head_frame.msg_type = self.schema.msg_type.MsgType.Value(type_name)
        package.head_frame.msg_from_user_id = teacher.user_id
        privilege = self.schema.logical.Privilege(user_id=str(request.get("user_id", "2001")),
                                                  type=int(request.get("type", DRAWING_PRIVILEGE)))
        session = PlayedSession(teacher.user_id)
        session.room_server = self.server
        self.server.events.add("played", user_id=teacher.user_id, msg_type=package.head_frame.msg_type,
                               msg_type_name=type_name)
        self._privilege(session, package, privilege, granted)
        return {"user_id": privilege.user_id, "type": privilege.type, "granted": granted,
                "privileges": dict(self.room.privileges)}

    @handles("REFUSE_STAGE_UP_REQ")
    def _on_refuse_stage_up(self, session, package, request):
        # A student declines the teacher's invitation to the stage.
        teacher_id = request.refuse_stage_up.teacher_id
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.REFUSE_STAGE_UP_P2P, session.user_id)
        notice.head_frame.msg_to_user_id = teacher_id
        notice.logical_frame.refuse_stage_up_p2p.user_id = session.user_id
        self.server.send_to_user(teacher_id, notice)

    @handles("STAGE_NOTIFICATION_REQ")
    def _on_stage_notification(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        note = request.stage_notification
        member = self.room.member(note.user_id)
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.STAGE_NOTIFICATION_BROADCAST, session.user_id)
        body = notice.logical_frame.stage_notification_broadcast
        body.operate_type = note.operate_type
        body.window_id = note.window_id
        body.user_id = member.user_id
        body.user_type = member.user_type
        body.channel_user_id = note.channel_user_id or member.channel_user_id
        body.nickname = member.nickname
        body.avatar_url = member.avatar_url
        body.point.x = note.point.x
        body.point.y = note.point.y
        self.server.broadcast(notice, exclude=session)

    @handles("GET_STAGE_USER_LIST_REQ")
    def _on_get_stage_user_list(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.get_stage_user_list_res
        for window_id, place in sorted(self.room.stage.items()):
            member = self.room.member(place["user_id"])
            user = body.user_list.add()
            user.window_id = window_id
            user.user_id = member.user_id
            user.nickname = member.nickname
            user.avatar_url = member.avatar_url
            user.user_type = member.user_type
            user.channel_user_id = member.channel_user_id
            user.point.x = place.get("x", 0)
            user.point.y = place.get("y", 0)
        self.server.send_package(session, answer)
