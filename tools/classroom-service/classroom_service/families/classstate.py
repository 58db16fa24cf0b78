"""The class-state family: the live status and the count-down before the class begins."""

from .base import Family, handles, register


@register
class ClassStateFamily(Family):
    name = "class state"

    @handles("LIVE_STATUS_CHANGE_REQ")
    def _on_live_status_change(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        change = request.live_status_change
        self.room.live_status = change.status
        self.room.video_source_type = change.video_source_type or self.room.video_source_type
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.LIVE_STATUS_CHANGE_BROADCAST, session.user_id)
        notice.logical_frame.live_status_change.status = change.status
        notice.logical_frame.live_status_change.video_source_type = change.video_source_type
        self.server.broadcast(notice)

    @handles("READY_TO_START_CLASS_REQ")
    def _on_ready_to_start_class(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        answer = self.answer(session, package)
        answer.logical_frame.ready_to_start_class_res.preparation_time = request.ready_to_start_class_req.preparation_time
        self.server.send_package(session, answer)
        notice = self.notice(self.schema.msg_type.READY_TO_START_CLASS_BROADCAST, session.user_id)
        notice.logical_frame.ready_to_start_class_broadcast.preparation_time = \
            request.ready_to_start_class_req.preparation_time
        self.server.broadcast(notice, exclude=session)
