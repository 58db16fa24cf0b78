"""The room family: joining, re-joining and leaving, the course information and the live configuration.

A join announces the user to the others of the room (USER_LIST_CHANGE_BROADCAST), and so does
the end of the stay. The control port plays the members who are not connected: "enter" and
"leave" move one into or out of the room with the same broadcast; "fill_students" seats many
students at once, without a broadcast, as if they had been there before the client came (the
user list's pages and the online count of the pongs then count them).
"""

import hashlib
import hmac
import time

from ..room import date_text
from .base import Family, command, handles, register


# The refusal of a join whose sign does not match its data.
SIGN_REFUSED_CODE = 401
SIGN_REFUSED_MSG = "sign mismatch"


@register
class RoomFamily(Family):
    name = "room"

    def __init__(self, classroom):
        super().__init__(classroom)
        self._next_token = 1

    def _new_token(self, user_id):
        token = "tok-%s-%d-%d" % (user_id, self._next_token, int(time.time()))
        self._next_token += 1
        self.room.tokens[token] = user_id
        return token

    def _fill_count_down(self, body):
        if self.room.count_down:
            body.count_down.start_time = int(self.room.count_down.get("start_time", 0))
            body.count_down.wait_time = int(self.room.count_down.get("wait_time", 0))

    @handles("JOIN_ROOM_REQ")
    def _on_join_room(self, session, package, request):
        settings = self.server.settings
        join = request.join_room
        session.user_id = join.user_id
        code = int(settings.join_code)
        msg = settings.join_msg if code else ""
        if code == 0 and not self._signed(join):
            code, msg = SIGN_REFUSED_CODE, SIGN_REFUSED_MSG
        answer = self.answer(session, package, code, msg)
        if code == 0:
            room = self.room
            member = room.member(join.user_id, join.nickname, join.user_type or 1)
            member.room_index = join.room_index
            session.token = self._new_token(member.user_id)
            body = answer.logical_frame.join_room
            body.token = session.token
            body.groups.extend(int(g) for g in settings.groups)
            body.is_forbidden = room.is_forbidden
            body.chat_disabled = room.chat_disabled
            body.date = int(self.server_now_ms())
            self._fill_count_down(body)
            body.live_status = room.live_status
            body.ppt_board_status = room.ppt_board_status
            body.video_source_type = room.video_source_type
            body.live_config_urls.live_page_not_start = room.live_page_not_start
            body.live_config_urls.live_page_stoped = room.live_page_stoped
            live = body.live_info
            live.course_name = room.course_name
            live.begin_time = int(room.begin_time)
            live.end_time = int(room.end_time)
            live.live_seq = room.live_seq
            live.type = room.class_type
            live.subject_type = room.subject_type
            live.student_num = sum(1 for m in room.members.values() if m.user_type == 1)
            live.config.provider = room.provider
            live.config.third_id = room.third_id
            live.config.stream.teacher_pass = room.teacher_pass
            live.config.stream.student_pass = room.student_pass
            session.joined = True
        self.server.send_package(session, answer)
        if code == 0:
            self._announce_user(session, enter=True)
            self.classroom.joined(session)

    def _signed(self, join):
        """The join data's sign is theirs, as the service signs them for its pages (every field but
        the sign, sorted by key); true when the service checks no signs."""
        key = self.server.join_sign_key
        if key is None:
            return True
        fields = {"live_id": join.live_id, "app_id": join.app_id, "avatar_url": join.avatar_url,
                  "nickname": join.nickname, "room_index": join.room_index, "timestamp": join.timestamp,
                  "user_id": join.user_id, "user_type": join.user_type}
        text = "&".join("%s=%s" % (k, fields[k]) for k in sorted(fields))
        expected = hmac.new(key.encode("utf-8"), text.encode("utf-8"), hashlib.sha256).hexdigest()
        return hmac.compare_digest(expected, join.sign)

    @handles("RE_JOIN_REQ")
    def _on_re_join(self, session, package, request):
        # The server knows the user by the token of the earlier session. An unknown token is
        # taken as it comes, for the session's own user (the transport's tests send a dummy).
        user_id = self.room.tokens.get(request.token)
        if user_id:
            session.user_id = user_id
            session.token = request.token
        settings = self.server.settings
        code = int(settings.join_code)
        answer = self.answer(session, package, code, settings.join_msg if code else "")
        if code == 0:
            room = self.room
            body = answer.logical_frame.re_join
            body.token = session.token
            body.is_forbidden = room.is_forbidden
            body.chat_disabled = room.chat_disabled
            body.date = int(self.server_now_ms())
            self._fill_count_down(body)
            body.live_status = room.live_status
            body.ppt_board_status = room.ppt_board_status
            body.video_source_type = room.video_source_type
            session.joined = True
        self.server.send_package(session, answer)
        if code == 0:
            self.classroom.rejoined(session)

    @handles("LEAVE_ROOM_REQ")
    def _on_leave_room(self, session, package, request):
        self._announce_user(session, enter=False)
        session.joined = False
        self.server.send_package(session, self.answer(session, package))

    def on_left(self, session):
        """The session ended its stay (the leave command or a lost connection)."""
        if session.joined:
            self._announce_user(session, enter=False)

    def _announce_user(self, session, enter):
        member = self.room.members.get(session.user_id)
        if member is not None:
            self._announce(member, enter, exclude=session)

    def _announce(self, member, enter, exclude=None):
        notice = self.notice(self.schema.msg_type.USER_LIST_CHANGE_BROADCAST, member.user_id)
        change = notice.logical_frame.user_list_change
        change.user_id = member.user_id
        change.nickname = member.nickname
        change.avatar_url = member.avatar_url
        change.user_type = member.user_type
        change.change_type = 0 if enter else 1
        self.server.broadcast(notice, exclude=exclude)

    @command("enter")
    def _enter(self, request):
        """user_id [, nickname, user_type]: a member the control port plays comes into the room."""
        member = self.room.member(str(request["user_id"]), str(request.get("nickname", "")),
                                  int(request.get("user_type", 1)))
        if member.user_id not in self.room.present:
            self.room.present.append(member.user_id)
        self._announce(member, enter=True)
        return {"member": member.as_dict()}

    @command("fill_students")
    def _fill_students(self, request):
        """count [, first_id]: that many students (ids first_id, first_id + 1, ...; default 3001)
        are in the room, none announced."""
        count = int(request["count"])
        if count < 0 or count > 10000:
            raise ValueError("count must lie between 0 and 10000")
        first = int(request.get("first_id", 3001))
        ids = []
        for number in range(first, first + count):
            member = self.room.member(str(number), "Student %d" % number, 1)
            if member.user_id not in self.room.present:
                self.room.present.append(member.user_id)
            ids.append(member.user_id)
        return {"user_ids": ids, "in_room": len(self.in_room())}

    @command("leave")
    def _leave(self, request):
        """user_id: a member the control port plays leaves the room."""
        member = self.room.members.get(str(request["user_id"]))
        if member is None or member.user_id not in self.room.present:
            raise LookupError("%s is not in the room" % request["user_id"])
        self.room.present.remove(member.user_id)
        self._announce(member, enter=False)
        return {}

    @handles("GET_LIVE_INFO_REQ")
    def _on_get_live_info(self, session, package, request):
        room = self.room
        answer = self.answer(session, package)
        body = answer.logical_frame.get_live_info
        body.course_name = room.course_name
        body.begin_time = date_text(room.begin_time)
        body.end_time = date_text(room.end_time)
        body.status = room.live_status
        body.config.provider = room.provider
        body.config.third_id = room.third_id
        self.server.send_package(session, answer)

    @handles("GET_LIVE_CONFIG_REQ")
    def _on_get_live_config(self, session, package, request):
        room = self.room
        answer = self.answer(session, package)
        body = answer.logical_frame.get_live_config_res
        for item in room.stream_items:
            entry = body.stream_items.add()
            entry.name = item.get("name", "")
            entry.hls_play_url = item.get("hls_play_url", "")
            entry.rtmp_play_url = item.get("rtmp_play_url", "")
            entry.line_type = "cdn"
        body.cdn_upload_file_host = room.cdn_upload_file_host
        body.is_assistant_stage_enabled = room.is_assistant_stage_enabled
        body.reactive_frames_url = room.reactive_frames_url
        body.reactive_host = room.reactive_host
        body.teacher_portrait_width = 320
        body.teacher_portrait_height = 240
        self.server.send_package(session, answer)
