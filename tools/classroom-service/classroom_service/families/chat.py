"""The chat family: chat messages and their history, the user list, forbidding and shielding a
user's chat, the room's chat lock, the privileged users, the own forbidden time and the
group-competition configuration.

A timed forbid ends at its expiry in the service's clock (the setting clock_offset_ms moves it
off the machine's); the forbid list and a student's own forbid end time tell that expiry, and a
forbid whose expiry has passed is gone from both.

A chat message is answered with its echoed chat id and goes to the others of the room as the
broadcast of its type (CHAT_* from staff, STUDENT_CHAT_* from a student), and into the history.
A student whose chat is forbidden, or whose room is locked, gets an error answer and nothing
goes out. A shielded student notices nothing: the message comes back to the student as
FORBID_CHAT_NO_FEEL_P2P and reaches the staff as FORBID_CHAT_NO_FEEL_BROADCAST, nobody else.
Moderation (forbid, lock, shield) is for the teacher and the assistants; its broadcasts go to
the whole room, the shield notice to the staff only.
"""

from google.protobuf import json_format

from .base import Family, command, handles, register

CHAT_REFUSED_CODE = 4031
CHAT_REFUSED_MSG = "chat is forbidden"
BAD_OPERATION_CODE = 400


def _default_group_competition():
    """One couple of the room's two student groups."""
    def group(group_id, vs_group_id, color):
        return {"group_id": group_id, "asistant_user_id": "1002", "asistant_user_nickname": "Zhao Min",
                "is_precede": group_id == 101, "right_rate": 0.5, "rank": 1 if group_id == 101 else 2,
                "vs_group_id": vs_group_id, "group_color": color}
    return [{"group_one": group(101, 102, 1), "group_two": group(102, 101, 2)}]


@register
class ChatFamily(Family):
    name = "chat"
    settable = ("chat_history", "forbidden", "shielded", "group_competition", "group_competition_error")

    def __init__(self, classroom):
        super().__init__(classroom)
        # Oldest first: {"id", "time" (ms), "content", "nickname", "avatar_url", "user_id", "chat_id"}.
        self.chat_history = []
        # user id -> {"nickname", "avatar_url", "operation", "timeout" (ms), "expired" (ms, 0: no end)}
        self.forbidden = {}
        self.shielded = []  # user ids, in the order they were shielded
        # GroupCompetitionCouple objects as JSON; with an error ({"code", "msg"}) the answer carries it.
        self.group_competition = _default_group_competition()
        self.group_competition_error = None

    # -- chat -------------------------------------------------------------------------

    @handles("CHAT_REQ", "STUDENT_CHAT_REQ")
    def _on_chat(self, session, package, request):
        chat = request.chat
        member = self.room.member(session.user_id)
        staff = self.is_staff(session)
        if not staff and (self._forbid_of(member.user_id) or self.room.chat_disabled):
            self.server.send_package(session, self.answer(session, package, CHAT_REFUSED_CODE, CHAT_REFUSED_MSG))
            return
        answer = self.answer(session, package)
        answer.logical_frame.chat_res.chat_id = chat.chat_id
        self.server.send_package(session, answer)

        said = self.schema.logical.Chat(chat_id=chat.chat_id, content=chat.content, user_id=member.user_id,
                                        nickname=member.nickname, avatar_url=member.avatar_url,
                                        user_type=member.user_type, device_type=package.head_frame.device_type)
        mt = self.schema.msg_type
        if not staff and member.user_id in self.shielded:
            to_self = self.notice(mt.FORBID_CHAT_NO_FEEL_P2P, member.user_id)
            to_self.head_frame.msg_to_user_id = member.user_id
            to_self.logical_frame.forbid_chat_no_feel_p2p.CopyFrom(said)
            self.server.send_to_user(member.user_id, to_self)
            to_staff = self.notice(mt.FORBID_CHAT_NO_FEEL_BROADCAST, member.user_id)
            to_staff.logical_frame.forbid_chat_no_feel_broadcast.CopyFrom(said)
            self.send_to_staff(to_staff)
            return
        broadcast = self.notice(package.head_frame.msg_type + 2, member.user_id)
        broadcast.logical_frame.chat_broadcast.CopyFrom(said)
        self.server.broadcast(broadcast, exclude=session)
        self.chat_history.append({"id": len(self.chat_history) + 1, "time": int(self.server_now_ms()),
                                  "content": chat.content,
                                  "nickname": member.nickname, "avatar_url": member.avatar_url,
                                  "user_id": member.user_id, "chat_id": chat.chat_id})

    @command("chat")
    def _chat(self, request):
        """user_id, content [, chat_id]: a member in the room sends a chat message, as the member's
        own client would (CHAT_REQ from the teacher or an assistant, STUDENT_CHAT_REQ from a
        student): answered, broadcast, refused or shielded as such a request is."""
        user_id = str(request["user_id"])  # a person types the id as a number
        member = self.room.members.get(user_id)
        if member is None:
            raise LookupError("no member %s" % user_id)
        mt = self.schema.msg_type
        msg_type = mt.CHAT_REQ if member.user_type in (2, 3) else mt.STUDENT_CHAT_REQ
        body = self.schema.logical.RequestMessage()
        body.chat.content = str(request.get("content", ""))
        body.chat.chat_id = int(request.get("chat_id", 0))
        self.classroom.play(member.user_id, msg_type, body)
        return {"msg_type": msg_type}

    @handles("GET_CHAT_RECORD_REQ")
    def _on_get_chat_record(self, session, package, request):
        """The entries after begin_id (0: from the first), at most page_size of them, oldest first."""
        ask = request.get_chat_record
        answer = self.answer(session, package)
        body = answer.logical_frame.get_chat_record_res
        body.total_num = len(self.chat_history)
        after = [entry for entry in self.chat_history if int(entry.get("id", 0)) > ask.begin_id]
        for entry in after[:ask.page_size]:
            record = body.records.add()
            record.time = int(entry.get("time", 0))
            record.content = entry.get("content", "")
            record.nickname = entry.get("nickname", "")
            record.avatar_url = entry.get("avatar_url", "")
            record.user_id = entry.get("user_id", "")
            record.chat_id = int(entry.get("chat_id", 0))
        self.server.send_package(session, answer)

    # -- the user list and the privileged users ---------------------------------------

    @handles("GET_USER_LIST_REQ")
    def _on_get_user_list(self, session, package, request):
        """Pages from 1 (0 reads as 1); a page size of 0 puts everyone on the first page."""
        ask = request.get_user_list
        users = self.in_room()
        size = ask.page_size or max(len(users), 1)
        page = max(ask.page_num, 1)
        answer = self.answer(session, package)
        body = answer.logical_frame.get_user_list
        body.total_num = len(users)
        body.total_page = (len(users) + size - 1) // size
        body.current_page = page
        for member in users[(page - 1) * size:page * size]:
            user = body.users.add()
            user.user_id = member.user_id
            user.nickname = member.nickname
            user.avatar_url = member.avatar_url
            user.user_type = member.user_type
            user.live_id = self.room.live_id
            user.app_id = self.room.app_id
            user.groups.extend(member.groups)
            user.room_index = member.room_index
        self.server.send_package(session, answer)

    @handles("GET_PRIVILEGE_USER_REQ")
    def _on_get_privilege_user(self, session, package, request):
        """The first user granted the asked privilege; only the type when nobody holds it."""
        wanted = request.get_privilege_user.type
        answer = self.answer(session, package)
        body = answer.logical_frame.get_privilege_user_res
        body.type = wanted
        holder = next((user_id for user_id, kind in self.room.privileges.items() if kind == wanted), None)
        if holder:
            member = self.room.member(holder)
            body.user_id = member.user_id
            body.nickname = member.nickname
            body.avatar_url = member.avatar_url
        self.server.send_package(session, answer)

    # -- forbidding, locking and shielding --------------------------------------------

    def _forbid_of(self, user_id):
        """The user's forbid while it lasts; an expired one is dropped."""
        forbid = self.forbidden.get(user_id)
        if forbid and forbid.get("expired") and forbid["expired"] <= self.server_now_ms():
            del self.forbidden[user_id]
            return None
        return forbid

    @handles("FORBID_CHAT_REQ")
    def _on_forbid_chat(self, session, package, request):
        """Operation 0 lifts the forbid, any other forbids for `timeout` ms (0: until lifted)."""
        if self.refuse_unless_staff(session, package):
            return
        ask = request.forbid_chat
        member = self.room.member(ask.user_id, ask.nickname)
        if ask.operation:
            self.forbidden[member.user_id] = {
                "nickname": ask.nickname or member.nickname, "avatar_url": member.avatar_url,
                "operation": ask.operation, "timeout": ask.timeout,
                "expired": int(self.server_now_ms()) + ask.timeout if ask.timeout else 0}
        else:
            self.forbidden.pop(member.user_id, None)
        forbid = self.schema.logical.ForbidChat(
            operation=ask.operation, user_id=member.user_id, nickname=ask.nickname or member.nickname,
            avatar_url=member.avatar_url, timeout=ask.timeout,
            expired=(self.forbidden.get(member.user_id) or {}).get("expired", 0))
        answer = self.answer(session, package)
        answer.logical_frame.forbid_chat.CopyFrom(forbid)
        self.server.send_package(session, answer)
        broadcast = self.notice(self.schema.msg_type.FORBID_CHAT_BROADCAST, session.user_id)
        broadcast.logical_frame.forbid_chat.CopyFrom(forbid)
        self.server.broadcast(broadcast)

    @handles("GET_FORBID_LIST_WITH_INFO_REQ")
    def _on_get_forbid_list(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.get_forbid_list_with_info_res
        for user_id in list(self.forbidden):
            forbid = self._forbid_of(user_id)
            if forbid:
                body.forbid_list.add(user_id=user_id, nickname=forbid["nickname"], avatar_url=forbid["avatar_url"],
                                     operation=forbid["operation"], timeout=forbid["timeout"],
                                     expired=forbid["expired"])
        self.server.send_package(session, answer)

    @handles("GET_FORBID_CHAT_TIME_REQ")
    def _on_get_forbid_chat_time(self, session, package, request):
        """When the requester's own forbid ends (ms since the epoch); 0 when none lasts."""
        forbid = self._forbid_of(session.user_id)
        answer = self.answer(session, package)
        answer.logical_frame.get_forbid_chat_time_res.forbid_chat_end_time = forbid["expired"] if forbid else 0
        self.server.send_package(session, answer)

    @handles("CHAT_CONTROL_REQ")
    def _on_chat_control(self, session, package, request):
        """Operation 0 opens the room's chat, any other locks it."""
        if self.refuse_unless_staff(session, package):
            return
        operation = request.chat_control.operation
        self.room.chat_disabled = operation != 0
        self.server.send_package(session, self.answer(session, package))
        broadcast = self.notice(self.schema.msg_type.CHAT_CONTROL_BROADCAST, session.user_id)
        broadcast.logical_frame.chat_control_broadcast.operation = operation
        self.server.broadcast(broadcast)

    @handles("FORBID_CHAT_NO_FEEL_REQ")
    def _on_shield(self, session, package, request):
        """Operate 1 shields the user's chat, 0 lifts it; another value is refused."""
        if self.refuse_unless_staff(session, package):
            return
        ask = request.forbid_chat_no_feel
        if ask.operate not in (0, 1):
            self.server.send_package(session, self.answer(session, package, BAD_OPERATION_CODE,
                                                          "unknown operation %d" % ask.operate))
            return
        member = self.room.member(ask.user_id)
        if ask.operate and member.user_id not in self.shielded:
            self.shielded.append(member.user_id)
        elif not ask.operate and member.user_id in self.shielded:
            self.shielded.remove(member.user_id)
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST, session.user_id)
        body = notice.logical_frame.forbid_chat_no_feel_notice_broadcast
        body.user_id = member.user_id
        body.operate = ask.operate
        body.room_index = member.room_index
        self.send_to_staff(notice)

    @handles("GET_FORBID_CHAT_NO_FEEL_USER_LIST_REQ")
    def _on_get_shield_list(self, session, package, request):
        answer = self.answer(session, package)
        answer.logical_frame.get_forbid_chat_no_feel_user_list_res.user_list.extend(self.shielded)
        self.server.send_package(session, answer)

    # -- the group competition --------------------------------------------------------

    @handles("GET_GROUP_COMPETITION_CONFIG_REQ")
    def _on_get_group_competition_config(self, session, package, request):
        error = self.group_competition_error
        if error:
            self.server.send_package(session, self.answer(session, package, int(error.get("code", 1)),
                                                          error.get("msg", "")))
            return
        answer = self.answer(session, package)
        body = answer.logical_frame.get_group_competition_config_res
        for couple in self.group_competition:
            json_format.ParseDict(couple, body.group_competition_config.add())
        self.server.send_package(session, answer)
