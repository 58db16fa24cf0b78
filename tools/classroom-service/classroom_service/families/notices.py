"""The class notice and the raised hands: publishing, deleting and querying the notice, and a
student's hand going up or down (the control command "hand" plays a student's).

Publishing and deleting are for the teacher and the assistants; their broadcasts go to the whole
room. A hand's broadcast goes to the others of the room, sent in the student's name and naming
the stage window the student sits in (empty when none).
"""

from .base import Family, command, handles, register


@register
class NoticeFamily(Family):
    name = "notices and hands"
    settable = ("class_notice", "hands_up")

    def __init__(self, classroom):
        super().__init__(classroom)
        self.class_notice = None  # {"notice_content", "notice_link"} while one is published
        self.hands_up = []        # the user ids whose hand is up, in the order they raised it

    @handles("NOTICE_PUBLISH_REQ")
    def _on_publish(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        published = request.notice_publish
        self.class_notice = {"notice_content": published.notice_content, "notice_link": published.notice_link}
        self.server.send_package(session, self.answer(session, package))
        broadcast = self.notice(self.schema.msg_type.NOTICE_PUBLISH_BROADCAST, session.user_id)
        broadcast.logical_frame.notice_publish_broadcast.CopyFrom(published)
        self.server.broadcast(broadcast)

    @handles("NOTICE_DELETE_REQ")
    def _on_delete(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        self.class_notice = None
        self.server.send_package(session, self.answer(session, package))
        broadcast = self.notice(self.schema.msg_type.NOTICE_DELETE_BROADCAST, session.user_id)
        broadcast.logical_frame.notice_delete_broadcast.SetInParent()
        self.server.broadcast(broadcast)

    @handles("NOTICE_QUERY_REQ")
    def _on_query(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.notice_query_res
        body.SetInParent()
        if self.class_notice:
            body.notice_content = self.class_notice["notice_content"]
            body.notice_link = self.class_notice["notice_link"]
        self.server.send_package(session, answer)

    @handles("HANDS_UP_REQ")
    def _on_hands_up(self, session, package, request):
        """Operation 1 raises the hand, 0 lowers it."""
        operation = request.hands_up.operation
        user_id = session.user_id
        if operation and user_id not in self.hands_up:
            self.hands_up.append(user_id)
        elif not operation and user_id in self.hands_up:
            self.hands_up.remove(user_id)
        answer = self.answer(session, package)
        answer.logical_frame.hands_up_res.operation = operation
        self.server.send_package(session, answer)
        broadcast = self.notice(self.schema.msg_type.HANDS_UP_BROADCAST, user_id)
        body = broadcast.logical_frame.hands_up_broadcast
        body.window_id = next((window for window, place in sorted(self.room.stage.items())
                               if place.get("user_id") == user_id), "")
        body.operation = operation
        self.server.broadcast(broadcast, exclude=session)

    @command("hand")
    def _hand(self, request):
        """user_id [, up (1 raises, 0 lowers; default 1)]: a student in the room raises or lowers a
        hand, as the student's own client would."""
        member = self.room.members.get(str(request["user_id"]))
        if member is None or member.user_id not in self.room.present:
            raise LookupError("%s is not in the room" % request["user_id"])
        self.play(member.user_id, "HANDS_UP_REQ", {"hands_up": {"operation": int(request.get("up", 1))}})
        return {"hands_up": list(self.hands_up)}
