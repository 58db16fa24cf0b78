"""The public class's stage and its media switches.

The teacher (or an assistant) opens a stage, whose id the service makes up ("stage-1", ...) and
announces to the others of the room; students raise a hand for it; the staff list the hands page
by page (pages from 1, 0 reads as 1; a page size of 0 puts everyone on the first page), pick one
student, whom a peer message tells who picked (stage id, the teacher's channel id and id); the
picked student goes up, which the whole room hears (with the student's channel id and user); the
staff let the student down and stop the stage, both told to the whole room. One student is on
the stage at a time. A request for a stage that is not the open one, a pick of a student without
a raised hand and a go-up without a pick get an error answer. The microphone and camera switches
of the open class are set (staff only) and queried as one pair.

The control port plays the students: "stage_hand" (user_id [, video, audio, freq]) raises a hand
for the open stage, "stage_up" (user_id) goes up after a pick, "stage_offline" (user_id) loses the
connection on the stage: the one who picked the student hears it by a peer message, and the student
is offline in the RTC room. A played student whose raised hand named its media (video, audio) and
who is picked goes into the lesson's RTC channel as a broadcaster and up by itself instead, and out
of the channel when it is let down, when the stage stops or when it goes offline (stage_students.py); "stage_stray" (user_id [, video, audio, freq, stays])
sends a student into the channel without a pick, and "stage_students" lists them.
"""

from ..stage_students import StageStudents, media_of
from .base import Family, PlayedSession, command, handles, register
from .video import VideoFamily

NO_STAGE_CODE, NO_STAGE_MSG = 4040, "no stage of this id is open"
NO_HAND_CODE, NO_HAND_MSG = 4041, "the student has no raised hand"
NOT_PICKED_CODE, NOT_PICKED_MSG = 4042, "the student was not picked"


@register
class PublicClassFamily(Family):
    name = "public class"
    settable = ("open_stage", "stage_times", "stage_marked", "open_media")

    def __init__(self, classroom):
        super().__init__(classroom)
        # While a stage is open: {"stage_id", "teacher_id", "hands_up": [user ids, in order],
        # "picked": {"user_id", "teacher_id", "channel_teacher_id"} or None, "on_stage": user id or ""}.
        self.open_stage = None
        self.stage_times = {}    # user id -> how often the student has been on a stage
        self.stage_marked = []   # user ids the service marks in the hands-up list
        self.open_media = {"is_mic_disabled": False, "is_camera_disabled": False}
        self._next_stage = 1
        self.stage_students = StageStudents(self)

    # -- helpers ----------------------------------------------------------------------

    def _stage(self, session, package, stage_id):
        """The open stage of that id, or None after an error answer."""
        if self.open_stage is None or self.open_stage["stage_id"] != stage_id:
            self.server.send_package(session, self.answer(session, package, NO_STAGE_CODE, NO_STAGE_MSG))
            return None
        return self.open_stage

    def _send_to_member(self, user_id, package):
        """A peer message: to the member's connected session, or logged as sent to a member the
        control port plays."""
        package.head_frame.msg_to_user_id = user_id
        if any(s.joined and s.user_id == user_id and not s.closing for s in self.server.sessions.values()):
            self.server.send_to_user(user_id, package)
        elif user_id in self.room.present:
            self.server.send_package(PlayedSession(user_id), package)

    def _told(self, msg_type, member, session, **fields):
        notice = self.notice(msg_type, session.user_id)
        body = getattr(notice.logical_frame, member)
        body.SetInParent()
        for key, value in fields.items():
            setattr(body, key, value)
        return notice

    # -- the stage --------------------------------------------------------------------

    @handles("PUBLIC_CLASS_START_STAGE_UP_REQ")
    def _on_start(self, session, package, request):
        """A new stage; one still open is replaced."""
        if self.refuse_unless_staff(session, package):
            return
        stage_id = "stage-%d" % self._next_stage
        self._next_stage += 1
        if self.open_stage is not None:
            self.stage_students.stopped()
        self.open_stage = {"stage_id": stage_id, "teacher_id": session.user_id, "hands_up": [], "picked": None,
                           "on_stage": ""}
        answer = self.answer(session, package)
        answer.logical_frame.public_class_start_stage_up_res.stage_id = stage_id
        self.server.send_package(session, answer)
        mt = self.schema.msg_type
        self.server.broadcast(self._told(mt.PUBLIC_CLASS_START_STAGE_UP_BROADCAST,
                                         "public_class_start_stage_up_broadcast", session, stage_id=stage_id),
                              exclude=session)

    @handles("PUBLIC_CLASS_HANDS_UP_REQ")
    def _on_hands_up(self, session, package, request):
        stage = self._stage(session, package, request.public_class_hands_up_req.stage_id)
        if stage is None:
            return
        user_id = session.user_id
        if user_id not in stage["hands_up"] and user_id != stage["on_stage"]:
            stage["hands_up"].append(user_id)
        self.server.send_package(session, self.answer(session, package))

    @handles("PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ")
    def _on_query(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        ask = request.public_class_query_hands_up_user_list_req
        stage = self._stage(session, package, ask.stage_id)
        if stage is None:
            return
        hands = stage["hands_up"]
        size = ask.page_size or max(len(hands), 1)
        page = max(ask.page_num, 1)
        answer = self.answer(session, package)
        body = answer.logical_frame.public_class_query_hands_up_user_list_res
        body.stage_id = stage["stage_id"]
        body.total_num = len(hands)
        for user_id in hands[(page - 1) * size:page * size]:
            member = self.room.member(user_id)
            body.user_list.add(user_id=member.user_id, nickname=member.nickname, avatar_url=member.avatar_url,
                               user_type=member.user_type, on_stage_times=int(self.stage_times.get(user_id, 0)),
                               is_marked=user_id in self.stage_marked)
        self.server.send_package(session, answer)

    @handles("PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ")
    def _on_pick(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        pick = request.public_class_pick_hands_up_user_to_stage_req
        stage = self._stage(session, package, pick.stage_id)
        if stage is None:
            return
        if pick.user_id not in stage["hands_up"]:
            self.server.send_package(session, self.answer(session, package, NO_HAND_CODE, NO_HAND_MSG))
            return
        stage["picked"] = {"user_id": pick.user_id, "teacher_id": session.user_id,
                           "channel_teacher_id": pick.channel_teacher_id}
        self.server.send_package(session, self.answer(session, package))
        told = self._told(self.schema.msg_type.PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_P2P,
                          "public_class_pick_hands_up_user_to_stage_p2p", session, stage_id=stage["stage_id"],
                          channel_teacher_id=pick.channel_teacher_id, teacher_id=session.user_id)
        self._send_to_member(pick.user_id, told)
        self.stage_students.picked(pick.user_id, self._go_up)

    def _go_up(self, user_id):
        """A played student, in the channel now, goes up: when the stage is still open and it is
        still the one picked."""
        stage = self.open_stage
        if stage is None or (stage["picked"] or {}).get("user_id") != user_id:
            return
        self.play(user_id, "PUBLIC_CLASS_USER_STAGE_UP_REQ",
                  {"public_class_user_stage_up_req": {
                      "stage_id": stage["stage_id"], "channel_user_id": self.room.member(user_id).channel_user_id,
                      "teacher_id": stage["picked"]["teacher_id"]}})

    @handles("PUBLIC_CLASS_USER_STAGE_UP_REQ")
    def _on_user_stage_up(self, session, package, request):
        up = request.public_class_user_stage_up_req
        stage = self._stage(session, package, up.stage_id)
        if stage is None:
            return
        picked = stage["picked"]
        if not picked or picked["user_id"] != session.user_id:
            self.server.send_package(session, self.answer(session, package, NOT_PICKED_CODE, NOT_PICKED_MSG))
            return
        member = self.room.member(session.user_id)
        stage["picked"] = None
        stage["on_stage"] = member.user_id
        stage["teacher_id"] = picked["teacher_id"]
        if member.user_id in stage["hands_up"]:
            stage["hands_up"].remove(member.user_id)
        self.stage_times[member.user_id] = int(self.stage_times.get(member.user_id, 0)) + 1
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.PUBLIC_CLASS_USER_STAGE_UP_BROADCAST, member.user_id)
        body = notice.logical_frame.public_class_user_stage_up_broadcast
        body.stage_id = stage["stage_id"]
        body.channel_user_id = up.channel_user_id or member.channel_user_id
        body.user_info.user_id = member.user_id
        body.user_info.nickname = member.nickname
        body.user_info.avatar_url = member.avatar_url
        body.user_info.user_type = member.user_type
        self.server.broadcast(notice)

    @handles("PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ")
    def _on_let_down(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        down = request.public_class_let_user_stage_down_req
        stage = self._stage(session, package, down.stage_id)
        if stage is None:
            return
        if stage["on_stage"] == down.user_id:
            stage["on_stage"] = ""
        self.stage_students.let_down(down.user_id)
        self.server.send_package(session, self.answer(session, package))
        self.server.broadcast(self._told(self.schema.msg_type.PUBLIC_CLASS_LET_USER_STAGE_DOWN_BROADCAST,
                                         "public_class_let_user_stage_down_broadcast", session,
                                         stage_id=stage["stage_id"], user_id=down.user_id))

    @handles("PUBLIC_CLASS_STOP_STAGE_UP_REQ")
    def _on_stop(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        stage = self._stage(session, package, request.public_class_stop_stage_up_req.stage_id)
        if stage is None:
            return
        self.open_stage = None
        self.stage_students.stopped()
        self.server.send_package(session, self.answer(session, package))
        self.server.broadcast(self._told(self.schema.msg_type.PUBLIC_CLASS_STOP_STAGE_UP_BROADCAST,
                                         "public_class_stop_stage_up_broadcast", session,
                                         stage_id=stage["stage_id"]))

    # -- the media switches -----------------------------------------------------------

    @handles("MEDIA_DEVICE_SET_REQ")
    def _on_media_set(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        switches = request.media_device_set_req
        self.open_media = {"is_mic_disabled": switches.is_mic_disabled,
                           "is_camera_disabled": switches.is_camera_disabled}
        answer = self.answer(session, package)
        answer.logical_frame.media_device_set_res.SetInParent()
        self.server.send_package(session, answer)

    @handles("QUERY_MEDIA_DEVICE_STATUS_REQ")
    def _on_media_query(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.query_media_device_status_res
        body.SetInParent()
        body.is_mic_disabled = bool(self.open_media.get("is_mic_disabled"))
        body.is_camera_disabled = bool(self.open_media.get("is_camera_disabled"))
        self.server.send_package(session, answer)

    # -- the students the control port plays ------------------------------------------

    def _open(self):
        if self.open_stage is None:
            raise LookupError("no stage is open")
        return self.open_stage

    @command("stage_hand")
    def _stage_hand(self, request):
        """user_id [, video, audio, freq]: the student raises a hand for the open stage. With video
        or audio (a pattern name, #rrggbb or none; tone, silence or none) it joins the channel when
        picked and goes up by itself, sending them; without, it waits for stage_up."""
        stage = self._open()
        user_id = str(request["user_id"])
        if media_of(request):
            self.stage_students.media[user_id] = media_of(request, {"video": "ball", "audio": "tone"})
        else:
            self.stage_students.media.pop(user_id, None)
        self.play(user_id, "PUBLIC_CLASS_HANDS_UP_REQ", {"public_class_hands_up_req": {"stage_id": stage["stage_id"]}})
        return {"hands_up": list(stage["hands_up"])}

    @command("stage_stray")
    async def _stage_stray(self, request):
        """user_id [, video, audio, freq, stays]: the student joins the lesson's RTC channel as a
        broadcaster without a pick; with stays it stays there when let down."""
        user_id = str(request["user_id"])
        media = media_of(request, {"video": "ball", "audio": "tone"})
        return {"student": await self.stage_students.join(user_id, stray=True, stays=bool(request.get("stays")),
                                                          media=media)}

    @command("stage_students")
    def _stage_students(self, request):
        """The stage's simulated students in the channel: uid, role, sender pid, stray, stays."""
        return {"students": self.stage_students.all(), "channel": self.stage_students.channel_name()}

    @command("stage_up")
    def _stage_up(self, request):
        """user_id: the picked student goes up to the stage, with its channel id and the picker's id."""
        stage = self._open()
        user_id = request["user_id"]
        picked = stage["picked"] or {}
        self.play(user_id, "PUBLIC_CLASS_USER_STAGE_UP_REQ",
                  {"public_class_user_stage_up_req": {
                      "stage_id": stage["stage_id"], "channel_user_id": self.room.member(user_id).channel_user_id,
                      "teacher_id": picked.get("teacher_id", "")}})
        return {"on_stage": stage["on_stage"]}

    @command("stage_offline")
    def _stage_offline(self, request):
        """user_id: the student on the stage loses the connection; the one who picked it hears so."""
        stage = self._open()
        user_id = request["user_id"]
        if stage["on_stage"] != user_id:
            raise LookupError("%s is not on the stage" % user_id)
        stage["on_stage"] = ""
        notice = self.notice(self.schema.msg_type.PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P, user_id)
        body = notice.logical_frame.public_class_stage_user_off_line_p2p
        body.stage_id = stage["stage_id"]
        body.user_id = user_id
        self._send_to_member(stage["teacher_id"], notice)
        self.stage_students.went_offline(user_id)
        for family in self.classroom.families:
            if isinstance(family, VideoFamily):
                family.went_offline(user_id)
        return {}
