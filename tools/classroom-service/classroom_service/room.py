"""The room: a lesson with a teacher, an assistant and students, and the answers to the room's requests.

Joining, re-joining and leaving; the course information and the live configuration; the
class's live status; the stage, the privileges and the video windows; the shared media
player. Answers go to the requester, broadcasts to every joined session of the room and
peer-to-peer notices to the session of the user they concern. Requests that a web page
sent through the client (their header carries "window_id") get an answer of the next type
carrying the window id back, as the service routes a page's answers.
"""

import datetime
import time

from google.protobuf import json_format

from .events import now_ms

# Teacher-side operations; a student's session is refused them.
REFUSED_CODE = 403
REFUSED_MSG = "only the teacher or an assistant may do this"


def _hour_ms(offset_hours=0):
    """The start of the current local hour plus the offset, in ms since the epoch."""
    now = datetime.datetime.now().replace(minute=0, second=0, microsecond=0)
    return int((now + datetime.timedelta(hours=offset_hours)).timestamp() * 1000)


def _date_text(ms):
    return datetime.datetime.fromtimestamp(ms / 1000.0).strftime("%Y-%m-%d %H:%M:%S")


class Member:
    def __init__(self, user_id, nickname, user_type, groups, channel_user_id):
        self.user_id = user_id
        self.nickname = nickname
        self.user_type = user_type  # 1 student, 2 assistant, 3 teacher
        self.groups = groups
        self.channel_user_id = channel_user_id
        self.avatar_url = "https://cdn.classroom.local/avatar/%s.png" % user_id

    def as_dict(self):
        return dict(vars(self))


class Room:
    """The lesson's data and its live state; the control port reads and changes it."""

    def __init__(self):
        self.live_id = "live-20481"
        self.course_name = "Physics, grade 8: Forces and motion"
        self.begin_time = _hour_ms(1)
        self.end_time = self.begin_time + 45 * 60 * 1000
        self.live_seq = 3
        self.class_type = 1
        self.subject_type = 4
        self.provider = 1
        self.third_id = "rtc-20481"
        self.teacher_pass = "tp-7f31c2"
        self.student_pass = "sp-19ab04"
        self.live_status = 0        # 0 not started, 1 started, 2 online, 3 paused, 4 stopped
        self.ppt_board_status = 1   # 1 courseware
        self.video_source_type = 1  # 1 courseware
        self.is_forbidden = False
        self.chat_disabled = False
        self.count_down = None      # {"start_time": ms, "wait_time": s} while one runs
        self.live_page_not_start = "https://www.classroom.local/live/20481/not-started"
        self.live_page_stoped = "https://www.classroom.local/live/20481/ended"
        self.stream_items = [
            {"name": "Line A", "hls_play_url": "https://play-a.classroom.local/live/20481.m3u8",
             "rtmp_play_url": "rtmp://play-a.classroom.local/live/20481"},
            {"name": "Line B", "hls_play_url": "https://play-b.classroom.local/live/20481.m3u8",
             "rtmp_play_url": "rtmp://play-b.classroom.local/live/20481"},
        ]
        self.cdn_upload_file_host = "https://upload.classroom.local"
        self.is_assistant_stage_enabled = True
        self.reactive_frames_url = "https://courseware.classroom.local/frames/"
        self.reactive_host = "https://courseware.classroom.local"
        self.videos = [{"video_id": "v-301", "video_name": "Falling objects", "video_src_high": "v-301/high.mp4",
                        "video_src_low": "v-301/low.mp4", "img_relative_path": "v-301/thumbs/", "thumb_num": 12}]
        self.audios = [{"audio_id": "a-118", "audio_name": "Newton's laws, read aloud", "audio_src": "a-118.mp3"}]
        self.play_base_url = "https://media.classroom.local/"
        self.thumbnail_base_url = "https://media.classroom.local/thumbs/"
        self.members = {m.user_id: m for m in (
            Member("teacher-1", "Lin Wei", 3, [1], 1001),
            Member("assistant-1", "Zhao Min", 2, [1], 1002),
            Member("student-1", "Chen Yu", 1, [1, 101], 2001),
            Member("student-2", "Wang Fang", 1, [1, 101], 2002),
            Member("student-3", "Li Hao", 1, [1, 102], 2003),
            Member("student-4", "Zhou Jie", 1, [1, 102], 2004),
        )}
        self.stage = {}        # window id -> {"user_id", "x", "y"}
        self.privileges = {}   # user id -> privilege type
        self.media_status = None    # the last MediaStatus, as a dict
        self.media_location = None  # the last MediaLocation, as a dict
        self.tokens = {}       # token -> user id

    # The fields the control port may read and set (not the members or the tokens).
    SETTABLE = ("live_id", "course_name", "begin_time", "end_time", "live_seq", "class_type", "subject_type",
                "provider", "third_id", "teacher_pass", "student_pass", "live_status", "ppt_board_status",
                "video_source_type", "is_forbidden", "chat_disabled", "count_down", "live_page_not_start",
                "live_page_stoped", "stream_items", "cdn_upload_file_host", "is_assistant_stage_enabled",
                "reactive_frames_url", "reactive_host", "videos", "audios", "play_base_url", "thumbnail_base_url")

    def update(self, values):
        for key, value in values.items():
            if key not in self.SETTABLE:
                raise KeyError("unknown room field %s" % key)
            setattr(self, key, value)

    def as_dict(self):
        data = {key: getattr(self, key) for key in self.SETTABLE}
        data["members"] = [m.as_dict() for m in self.members.values()]
        data["stage"] = self.stage
        data["privileges"] = self.privileges
        data["media_status"] = self.media_status
        data["media_location"] = self.media_location
        return data

    def member(self, user_id, nickname="", user_type=1):
        """The member of the id; one not in the list joins it."""
        member = self.members.get(user_id)
        if member is None:
            member = Member(user_id, nickname or user_id, user_type, [1], 3000 + len(self.members))
            self.members[user_id] = member
        return member


class RoomService:
    """The room's request handlers, installed into the message server."""

    def __init__(self, server, room=None):
        self.server = server
        self.room = room or Room()
        self.schema = server.schema
        self._next_token = 1
        mt = self.schema.msg_type
        server.request_handlers.update({
            mt.JOIN_ROOM_REQ: self._on_join_room,
            mt.RE_JOIN_REQ: self._on_re_join,
            mt.LEAVE_ROOM_REQ: self._on_leave_room,
            mt.GET_LIVE_INFO_REQ: self._on_get_live_info,
            mt.GET_LIVE_CONFIG_REQ: self._on_get_live_config,
            mt.LIVE_STATUS_CHANGE_REQ: self._on_live_status_change,
            mt.READY_TO_START_CLASS_REQ: self._on_ready_to_start_class,
            mt.STAGE_UP_REQ: self._on_stage_up,
            mt.STAGE_DOWN_REQ: self._on_stage_down,
            mt.WINDOW_MOVE_REQ: self._on_window_move,
            mt.GRANT_PRIVILEGE_REQ: self._on_grant_privilege,
            mt.REVOKE_PRIVILEGE_REQ: self._on_revoke_privilege,
            mt.REFUSE_STAGE_UP_REQ: self._on_refuse_stage_up,
            mt.STAGE_NOTIFICATION_REQ: self._on_stage_notification,
            mt.GET_STAGE_USER_LIST_REQ: self._on_get_stage_user_list,
            mt.SET_MEDIA_STATUS_REQ: self._on_set_media_status,
            mt.MEDIA_LOCATION_CHANGE_REQ: self._on_media_location_change,
            mt.GET_MEDIA_STATUS_LOCATION_REQ: self._on_get_media_status_location,
            mt.QUERY_MEDIA_INFO_REQ: self._on_query_media_info,
        })
        server.page_request_handler = self._on_page_request
        server.on_left = self.on_left

    # -- helpers ----------------------------------------------------------------------

    def _answer(self, session, package, code=0, msg=""):
        """The answer to a request: the next type, its message number, to the requester."""
        return self.server.response(package.head_frame.msg_type + 1, package.head_frame.msg_no, session.user_id,
                                    code, msg)

    def _broadcast(self, msg_type, from_user=""):
        answer = self.server.response(msg_type)
        answer.head_frame.msg_from_user_id = from_user
        return answer

    def _is_staff(self, session):
        member = self.room.members.get(session.user_id)
        return member is not None and member.user_type in (2, 3)

    def _refuse_unless_staff(self, session, package):
        if self._is_staff(session):
            return False
        self.server.send_package(session, self._answer(session, package, REFUSED_CODE, REFUSED_MSG))
        return True

    # -- entering and leaving ---------------------------------------------------------

    def _new_token(self, user_id):
        token = "tok-%s-%d-%d" % (user_id, self._next_token, int(time.time()))
        self._next_token += 1
        self.room.tokens[token] = user_id
        return token

    def _fill_count_down(self, body):
        if self.room.count_down:
            body.count_down.start_time = int(self.room.count_down.get("start_time", 0))
            body.count_down.wait_time = int(self.room.count_down.get("wait_time", 0))

    def _on_join_room(self, session, package, request):
        settings = self.server.settings
        join = request.join_room
        session.user_id = join.user_id
        code = int(settings.join_code)
        answer = self._answer(session, package, code, settings.join_msg if code else "")
        if code == 0:
            room = self.room
            member = room.member(join.user_id, join.nickname, join.user_type or 1)
            session.token = self._new_token(member.user_id)
            body = answer.logical_frame.join_room
            body.token = session.token
            body.groups.extend(int(g) for g in settings.groups)
            body.is_forbidden = room.is_forbidden
            body.chat_disabled = room.chat_disabled
            body.date = int(now_ms())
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

    def _on_re_join(self, session, package, request):
        # The server knows the user by the token of the earlier session. An unknown token is
        # taken as it comes, for the session's own user (the transport's tests send a dummy).
        user_id = self.room.tokens.get(request.token)
        if user_id:
            session.user_id = user_id
            session.token = request.token
        settings = self.server.settings
        code = int(settings.join_code)
        answer = self._answer(session, package, code, settings.join_msg if code else "")
        if code == 0:
            room = self.room
            body = answer.logical_frame.re_join
            body.token = session.token
            body.is_forbidden = room.is_forbidden
            body.chat_disabled = room.chat_disabled
            body.date = int(now_ms())
            self._fill_count_down(body)
            body.live_status = room.live_status
            body.ppt_board_status = room.ppt_board_status
            body.video_source_type = room.video_source_type
            session.joined = True
        self.server.send_package(session, answer)

    def _on_leave_room(self, session, package, request):
        self._announce_user(session, enter=False)
        session.joined = False
        self.server.send_package(session, self._answer(session, package))

    def on_left(self, session):
        """The session ended its stay (the leave command or a lost connection)."""
        if session.joined:
            self._announce_user(session, enter=False)

    def _announce_user(self, session, enter):
        member = self.room.members.get(session.user_id)
        if member is None:
            return
        notice = self._broadcast(self.schema.msg_type.USER_LIST_CHANGE_BROADCAST, member.user_id)
        change = notice.logical_frame.user_list_change
        change.user_id = member.user_id
        change.nickname = member.nickname
        change.avatar_url = member.avatar_url
        change.user_type = member.user_type
        change.change_type = 0 if enter else 1
        self.server.broadcast(notice, exclude=session)

    # -- course information and live configuration ------------------------------------

    def _on_get_live_info(self, session, package, request):
        room = self.room
        answer = self._answer(session, package)
        body = answer.logical_frame.get_live_info
        body.course_name = room.course_name
        body.begin_time = _date_text(room.begin_time)
        body.end_time = _date_text(room.end_time)
        body.status = room.live_status
        body.config.provider = room.provider
        body.config.third_id = room.third_id
        self.server.send_package(session, answer)

    def _on_get_live_config(self, session, package, request):
        room = self.room
        answer = self._answer(session, package)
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

    # -- class state ------------------------------------------------------------------

    def _on_live_status_change(self, session, package, request):
        if self._refuse_unless_staff(session, package):
            return
        change = request.live_status_change
        self.room.live_status = change.status
        self.room.video_source_type = change.video_source_type or self.room.video_source_type
        self.server.send_package(session, self._answer(session, package))
        notice = self._broadcast(self.schema.msg_type.LIVE_STATUS_CHANGE_BROADCAST, session.user_id)
        notice.logical_frame.live_status_change.status = change.status
        notice.logical_frame.live_status_change.video_source_type = change.video_source_type
        self.server.broadcast(notice)

    def _on_ready_to_start_class(self, session, package, request):
        if self._refuse_unless_staff(session, package):
            return
        answer = self._answer(session, package)
        answer.logical_frame.ready_to_start_class_res.preparation_time = request.ready_to_start_class_req.preparation_time
        self.server.send_package(session, answer)
        notice = self._broadcast(self.schema.msg_type.READY_TO_START_CLASS_BROADCAST, session.user_id)
        notice.logical_frame.ready_to_start_class_broadcast.preparation_time = \
            request.ready_to_start_class_req.preparation_time
        self.server.broadcast(notice, exclude=session)

    # -- stage, privileges, windows ---------------------------------------------------

    def _on_stage_up(self, session, package, request):
        if self._refuse_unless_staff(session, package):
            return
        up = request.stage_up
        self.room.stage[up.window_id] = {"user_id": up.user_id, "x": up.point.x, "y": up.point.y}
        mt = self.schema.msg_type
        self.server.send_package(session, self._answer(session, package))
        for msg_type, target in ((mt.STAGE_UP_P2P, up.user_id), (mt.STAGE_UP_BROADCAST, None)):
            notice = self._broadcast(msg_type, session.user_id)
            body = notice.logical_frame.stage_up_p2p
            body.window_id = up.window_id
            body.point.x = up.point.x
            body.point.y = up.point.y
            body.teacher_id = session.user_id
            if target:
                self.server.send_to_user(target, notice)
            else:
                self.server.broadcast(notice)

    def _on_stage_down(self, session, package, request):
        if self._refuse_unless_staff(session, package):
            return
        down = request.stage_down
        self.room.stage.pop(down.window_id, None)
        mt = self.schema.msg_type
        self.server.send_package(session, self._answer(session, package))
        for msg_type, target in ((mt.STAGE_DOWN_P2P, down.user_id), (mt.STAGE_DOWN_BROADCAST, None)):
            notice = self._broadcast(msg_type, session.user_id)
            notice.logical_frame.stage_down_p2p.window_id = down.window_id
            notice.logical_frame.stage_down_p2p.teacher_id = session.user_id
            if target:
                self.server.send_to_user(target, notice)
            else:
                self.server.broadcast(notice)

    def _on_window_move(self, session, package, request):
        if self._refuse_unless_staff(session, package):
            return
        move = request.window_move
        if move.window_id in self.room.stage and move.points:
            self.room.stage[move.window_id].update(x=move.points[-1].x, y=move.points[-1].y)
        self.server.send_package(session, self._answer(session, package))
        notice = self._broadcast(self.schema.msg_type.WINDOW_MOVE_BROADCAST, session.user_id)
        notice.logical_frame.window_move_broadcast.CopyFrom(move)
        self.server.broadcast(notice, exclude=session)

    def _privilege(self, session, package, privilege, granted):
        if self._refuse_unless_staff(session, package):
            return
        mt = self.schema.msg_type
        if granted:
            self.room.privileges[privilege.user_id] = privilege.type
            res, broadcast, p2p = mt.GRANT_PRIVILEGE_RES, mt.GRANT_PRIVILEGE_BROADCAST, mt.GRANT_PRIVILEGE_P2P
        else:
            self.room.privileges.pop(privilege.user_id, None)
            res, broadcast, p2p = mt.REVOKE_PRIVILEGE_RES, mt.REVOKE_PRIVILEGE_BROADCAST, mt.REVOKE_PRIVILEGE_P2P
        answer = self._answer(session, package)
        body = answer.logical_frame.grant_privilege_res if granted else answer.logical_frame.revoke_privilege_res
        body.user_id = privilege.user_id
        body.type = privilege.type
        self.server.send_package(session, answer)
        notice = self._broadcast(broadcast, session.user_id)
        target = notice.logical_frame.grant_privilege_broadcast if granted \
            else notice.logical_frame.revoke_privilege_broadcast
        target.CopyFrom(privilege)
        self.server.broadcast(notice)
        personal = self._broadcast(p2p, session.user_id)
        personal.head_frame.msg_to_user_id = privilege.user_id
        body = personal.logical_frame.grant_privilege_p2p if granted else personal.logical_frame.revoke_privilege_p2p
        body.type = privilege.type
        self.server.send_to_user(privilege.user_id, personal)

    def _on_grant_privilege(self, session, package, request):
        self._privilege(session, package, request.grant_privilege, True)

    def _on_revoke_privilege(self, session, package, request):
        self._privilege(session, package, request.revoke_privilege, False)

    def _on_refuse_stage_up(self, session, package, request):
        # A student declines the teacher's invitation to the stage.
        teacher_id = request.refuse_stage_up.teacher_id
        self.server.send_package(session, self._answer(session, package))
        notice = self._broadcast(self.schema.msg_type.REFUSE_STAGE_UP_P2P, session.user_id)
        notice.head_frame.msg_to_user_id = teacher_id
        notice.logical_frame.refuse_stage_up_p2p.user_id = session.user_id
        self.server.send_to_user(teacher_id, notice)

    def _on_stage_notification(self, session, package, request):
        if self._refuse_unless_staff(session, package):
            return
        note = request.stage_notification
        member = self.room.member(note.user_id)
        self.server.send_package(session, self._answer(session, package))
        notice = self._broadcast(self.schema.msg_type.STAGE_NOTIFICATION_BROADCAST, session.user_id)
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

    def _on_get_stage_user_list(self, session, package, request):
        answer = self._answer(session, package)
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

    # -- the shared media player ------------------------------------------------------

    def _on_set_media_status(self, session, package, request):
        status = request.set_media_status
        status.created_time = int(now_ms())
        self.room.media_status = self._as_dict(status)
        answer = self._answer(session, package)
        answer.logical_frame.set_media_status_res.CopyFrom(status)
        self.server.send_package(session, answer)
        notice = self._broadcast(self.schema.msg_type.SET_MEDIA_STATUS_BROADCAST, session.user_id)
        notice.logical_frame.set_media_status_broadcast.CopyFrom(status)
        self.server.broadcast(notice, exclude=session)

    def _on_media_location_change(self, session, package, request):
        location = request.media_location_change
        location.created_time = int(now_ms())
        self.room.media_location = self._as_dict(location)
        answer = self._answer(session, package)
        answer.logical_frame.media_location_change_res.CopyFrom(location)
        self.server.send_package(session, answer)
        notice = self._broadcast(self.schema.msg_type.MEDIA_LOCATION_CHANGE_BROADCAST, session.user_id)
        notice.logical_frame.media_location_change_broadcast.CopyFrom(location)
        self.server.broadcast(notice, exclude=session)

    def _on_get_media_status_location(self, session, package, request):
        answer = self._answer(session, package)
        body = answer.logical_frame.get_media_status_location_res
        if self.room.media_status:
            self._from_dict(self.room.media_status, body.media_status)
            body.current_media_id = body.media_status.media_id
        if self.room.media_location:
            self._from_dict(self.room.media_location, body.media_location)
        body.isNoneMediaExists = not (self.room.media_status or self.room.media_location)
        self.server.send_package(session, answer)

    def _on_query_media_info(self, session, package, request):
        answer = self._answer(session, package)
        body = answer.logical_frame.query_media_info_res
        for video in self.room.videos:
            self._from_dict(video, body.videos.add())
        for audio in self.room.audios:
            self._from_dict(audio, body.audios.add())
        body.play_base_url = self.room.play_base_url
        body.thumbnail_base_url = self.room.thumbnail_base_url
        self.server.send_package(session, answer)

    @staticmethod
    def _as_dict(message):
        return json_format.MessageToDict(message, preserving_proto_field_name=True)

    @staticmethod
    def _from_dict(data, message):
        json_format.ParseDict(data, message)

    # -- web pages --------------------------------------------------------------------

    def _on_page_request(self, session, package, request):
        """A page's request: its answer type, the same extended fields, an empty body."""
        answer = self._answer(session, package)
        for key, value in package.head_frame.extended_fields.items():
            answer.head_frame.extended_fields[key] = value
        self.server.send_package(session, answer)
