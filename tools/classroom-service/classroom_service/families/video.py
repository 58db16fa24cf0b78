"""The video family: the lesson's RTC room (its members with their channel ids, six seat windows,
the windows stood out over the courseware, microphone and camera bans, raised hands), the video
list, the six-seat stage and the second SDK's configuration.

Every request is answered with the next type, to the requester. The broadcast that belongs to it
(the type after) goes to the others of the room when a member speaks of itself (joining the RTC
room, a hand), and to the whole room, the requester included, when the staff change the bans or
the layout (the window list, a window stood out, put back or moved, the video list, the six-seat
stage). Bans and layout are for the teacher and the assistants.

A student who joins the RTC room takes the first free seat ("seat-1" to "seat-6"), except in the
six-seat class (class type 2), where the seats are only what the teacher's client publishes
(window "0" the teacher's, "1" to "6" the students'); the staff's window list replaces the seats
and the stood-out windows as a whole. A move keeps the stood-out
window's size, which its broadcast carries. The SDK configuration carries a throwaway signature,
new for every answer; the event log says that one was sent ("secret_sent"), and the frame that
carried it is logged without its bytes.

The control port plays the students: "video_join" (user_id [, channel_user_id]) joins the RTC
room, "video_hand" (user_id [, operation]: 1 up, 0 down, any other number as it is) raises or
lowers a hand there, "video_leave" (user_id) leaves it (the member is offline from then on).

`watchers` hear `changed()` whenever the seats, the stood-out windows or the bans may have changed
(requests and "set_room"), and `went_offline(user_id)`: the simulated students of sixseat.py
follow them.
"""

import secrets

from .base import Family, command, handles, register

SEATS = tuple("seat-%d" % n for n in range(1, 7))
VIDEO_WINDOWS = tuple("video-%d" % n for n in range(1, 7))


@register
class VideoFamily(Family):
    name = "video"
    settable = ("rtc_members", "rtc_offline", "rtc_windows", "rtc_stood_out", "rtc_mic_disabled",
                "rtc_video_disabled", "rtc_mic_disabled_all", "rtc_video_disabled_all", "rtc_hands_up",
                "video_list", "stage_1v6", "sdk_config")

    def __init__(self, classroom):
        super().__init__(classroom)
        # user id -> {"channel_user_id", "device_type", "seq"}: the RTC room's members, in join order.
        self.rtc_members = {}
        self.rtc_offline = []           # user ids who left the RTC room
        self.rtc_windows = []           # [{"window_id", "user_id"}]: the seats, in order
        self.rtc_stood_out = []         # [{"window_id", "user_id", "x", "y", "width", "height"}]
        self.rtc_mic_disabled = []      # user ids, in the order they were banned
        self.rtc_video_disabled = []
        self.rtc_mic_disabled_all = False
        self.rtc_video_disabled_all = False
        self.rtc_hands_up = []          # user ids, in the order they raised a hand
        self.video_list = []            # [{"window_id", "user_id", "channel_user_id"}]
        self.stage_1v6 = {}             # window id -> {"x", "y", "width", "height"}
        self.sdk_config = {"sdk_appid": 1400123456, "account_type": 36862}
        self._next_seq = 1
        self.watchers = []

    def _tell(self, what, *args):
        for watcher in list(self.watchers):
            getattr(watcher, what)(*args)

    def update(self, values):
        super().update(values)
        self._tell("changed")

    # -- helpers ----------------------------------------------------------------------

    def _broadcast(self, msg_type, member, message, from_user, exclude=None):
        notice = self.notice(msg_type, from_user)
        body = getattr(notice.logical_frame, member)
        body.CopyFrom(message)
        body.SetInParent()
        self.server.broadcast(notice, exclude=exclude)

    def _answer_with(self, session, package, member=None, message=None):
        answer = self.answer(session, package)
        if member:
            target = getattr(answer.logical_frame, member)
            if message is not None:
                target.CopyFrom(message)
            target.SetInParent()
        self.server.send_package(session, answer)

    @staticmethod
    def _toggle(ids, user_id, on):
        if on and user_id not in ids:
            ids.append(user_id)
        elif not on and user_id in ids:
            ids.remove(user_id)

    def _channel_of(self, user_id, given=0):
        return given or self.room.member(user_id).channel_user_id

    def _ban_message(self, kind, ask):
        """The ban as the room tells it: the member's nickname and channel id where the request
        left them out."""
        member = self.room.member(ask.user_id)
        return kind(operation=ask.operation, user_id=member.user_id, nickname=ask.nickname or member.nickname,
                    channel_user_id=ask.channel_user_id or member.channel_user_id)

    def _fill_windows(self, body):
        for seat in self.rtc_windows:
            body.window_list.add(window_id=seat["window_id"], user_id=seat["user_id"])
        for out in self.rtc_stood_out:
            window = body.stage_list.add(window_id=out["window_id"], user_id=out["user_id"],
                                         width=int(out.get("width", 0)), height=int(out.get("height", 0)))
            window.point.x = int(out.get("x", 0))
            window.point.y = int(out.get("y", 0))

    def _seat(self, user_id):
        if any(seat["user_id"] == user_id for seat in self.rtc_windows):
            return
        taken = {seat["window_id"] for seat in self.rtc_windows}
        free = next((window for window in SEATS if window not in taken), None)
        if free:
            self.rtc_windows.append({"window_id": free, "user_id": user_id})
            self.rtc_windows.sort(key=lambda seat: SEATS.index(seat["window_id"])
                                  if seat["window_id"] in SEATS else len(SEATS))

    def went_offline(self, user_id):
        """The member left the RTC room; its seat stays, its hand goes down."""
        if self.rtc_members.pop(user_id, None) is not None and user_id not in self.rtc_offline:
            self.rtc_offline.append(user_id)
        self._toggle(self.rtc_hands_up, user_id, False)
        self._tell("went_offline", user_id)

    def on_left(self, session):
        if session.user_id in self.rtc_members:
            self.went_offline(session.user_id)

    # -- the RTC room -----------------------------------------------------------------

    @handles("JOIN_RTC_ROOM_REQ")
    def _on_join_rtc_room(self, session, package, request):
        member = self.room.member(session.user_id)
        if member.user_id not in self.rtc_members:
            self.rtc_members[member.user_id] = {"seq": self._next_seq}
            self._next_seq += 1
        entry = self.rtc_members[member.user_id]
        entry["channel_user_id"] = self._channel_of(member.user_id, request.join_rtc_room.channel_user_id)
        entry["device_type"] = package.head_frame.device_type
        self._toggle(self.rtc_offline, member.user_id, False)
        if member.user_type == 1 and self.room.class_type != 2:
            self._seat(member.user_id)

        answer = self.answer(session, package)
        body = answer.logical_frame.join_rtc_room_res
        body.SetInParent()
        self._fill_windows(body)
        for user_id, joined in self.rtc_members.items():
            other = self.room.member(user_id)
            body.user_list.add(user_id=other.user_id, nickname=other.nickname, avatar_url=other.avatar_url,
                               channel_user_id=joined["channel_user_id"], device_type=joined["device_type"],
                               user_type=other.user_type, seq=joined["seq"])
        body.mic_disabled_list.extend(self.rtc_mic_disabled)
        body.hands_up_list.extend(self.rtc_hands_up)
        body.is_mic_disabled_all = bool(self.rtc_mic_disabled_all)
        body.is_video_disabled_all = bool(self.rtc_video_disabled_all)
        body.video_disabled_list.extend(self.rtc_video_disabled)
        body.offline_user_list.extend(self.rtc_offline)
        self.server.send_package(session, answer)

        notice = self.notice(self.schema.msg_type.JOIN_RTC_ROOM_BROADCAST, member.user_id)
        told = notice.logical_frame.join_rtc_room_broadcast
        told.user_id = member.user_id
        told.nickname = member.nickname
        told.avatar_url = member.avatar_url
        told.channel_user_id = entry["channel_user_id"]
        told.device_type = entry["device_type"]
        told.user_type = member.user_type
        told.seq = entry["seq"]
        for seat in self.rtc_windows:
            told.window_list.add(window_id=seat["window_id"], user_id=seat["user_id"])
        told.is_hands_up = member.user_id in self.rtc_hands_up
        told.is_mic_disabled = member.user_id in self.rtc_mic_disabled
        told.is_video_disabled = member.user_id in self.rtc_video_disabled
        self.server.broadcast(notice, exclude=session)

    @handles("CHANGE_RTC_ROOM_WINDOW_LIST_REQ")
    def _on_change_window_list(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        windows = request.change_rtc_room_window_list
        self.rtc_windows = [{"window_id": w.window_id, "user_id": w.user_id} for w in windows.window_list]
        self.rtc_stood_out = [{"window_id": w.window_id, "user_id": w.user_id, "x": w.point.x, "y": w.point.y,
                               "width": w.width, "height": w.height} for w in windows.stage_list]
        self._tell("changed")
        self._answer_with(session, package)
        self._broadcast(self.schema.msg_type.CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST,
                        "change_rtc_room_window_list_broadcast", windows, session.user_id)

    @handles("RTC_ROOM_WINDOW_STAND_OUT_REQ")
    def _on_stand_out(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        where = request.rtc_room_window_stand_out
        self.rtc_stood_out = [out for out in self.rtc_stood_out if out["window_id"] != where.window_id]
        self.rtc_stood_out.append({"window_id": where.window_id, "user_id": where.user_id, "x": where.point.x,
                                   "y": where.point.y, "width": where.width, "height": where.height})
        self._tell("changed")
        self._answer_with(session, package)
        self._broadcast(self.schema.msg_type.RTC_ROOM_WINDOW_STAND_OUT_BROADCAST,
                        "rtc_room_window_stand_out_broadcast", where, session.user_id)

    @handles("RTC_ROOM_WINDOW_RECOVER_REQ")
    def _on_recover(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        back = request.rtc_room_window_recover
        self.rtc_stood_out = [out for out in self.rtc_stood_out if out["window_id"] != back.window_id]
        self._answer_with(session, package)
        self._broadcast(self.schema.msg_type.RTC_ROOM_WINDOW_RECOVER_BROADCASET,
                        "rtc_room_window_recover_broadcast", back, session.user_id)

    @handles("STAND_OUT_WINDOW_MOVE_REQ")
    def _on_move(self, session, package, request):
        """The window moves and keeps its size; one not stood out stands out at its new place."""
        if self.refuse_unless_staff(session, package):
            return
        move = request.stand_out_window_move
        out = next((o for o in self.rtc_stood_out if o["window_id"] == move.window_id), None)
        if out is None:
            out = {"window_id": move.window_id, "width": 0, "height": 0}
            self.rtc_stood_out.append(out)
        out.update(user_id=move.user_id, x=move.point.x, y=move.point.y)
        moved = self.schema.logical.RtcRoomWindowLocation(window_id=move.window_id, user_id=move.user_id,
                                                          width=int(out["width"]), height=int(out["height"]))
        moved.point.x = move.point.x
        moved.point.y = move.point.y
        self._answer_with(session, package)
        self._broadcast(self.schema.msg_type.STAND_OUT_WINDOW_MOVE_BROADCASET, "stand_out_window_move_broadcast",
                        moved, session.user_id)

    # -- bans and hands ---------------------------------------------------------------

    @handles("FORBID_RTC_MIC_REQ")
    def _on_forbid_mic(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        ban = self._ban_message(self.schema.logical.ForbidRtcMic, request.forbid_rct_mic)
        self._toggle(self.rtc_mic_disabled, ban.user_id, ban.operation != 0)
        self._tell("changed")
        self._answer_with(session, package, "forbid_rtc_mic_res", ban)
        self._broadcast(self.schema.msg_type.FORBID_RTC_MIC_BROADCAST, "forbid_rtc_mic_broadcast", ban,
                        session.user_id)

    @handles("FORBID_RTC_VIDEO_REQ")
    def _on_forbid_video(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        ban = self._ban_message(self.schema.logical.ForbidRtcVideo, request.forbid_rct_video)
        self._toggle(self.rtc_video_disabled, ban.user_id, ban.operation != 0)
        self._tell("changed")
        self._answer_with(session, package, "forbid_rct_video_res", ban)
        self._broadcast(self.schema.msg_type.FORBID_RTC_VIDEO_BROADCAST, "forbid_rct_video_broadcast", ban,
                        session.user_id)

    @handles("FORBID_MIC_ALL_REQ")
    def _on_forbid_mic_all(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        ban = request.forbid_mic_all
        self.rtc_mic_disabled_all = ban.operation != 0
        self._answer_with(session, package, "forbid_mic_all_res", ban)
        self._broadcast(self.schema.msg_type.FORBID_MIC_ALL_BROADCAST, "forbid_mic_all_broadcast", ban,
                        session.user_id)

    @handles("RTC_HANDS_UP_REQ")
    def _on_hands_up(self, session, package, request):
        """Operation 0 lowers the hand; any other raises it and is told on as it came."""
        operation = request.rtc_hands_up.operation
        self._toggle(self.rtc_hands_up, session.user_id, operation != 0)
        answer = self.answer(session, package)
        answer.logical_frame.rtc_hands_up_res.operation = operation
        answer.logical_frame.rtc_hands_up_res.SetInParent()
        self.server.send_package(session, answer)
        notice = self.notice(self.schema.msg_type.RTC_HANDS_UP_BROADCAST, session.user_id)
        notice.logical_frame.rtc_hands_up_broadcast.user_id = session.user_id
        notice.logical_frame.rtc_hands_up_broadcast.operation = operation
        self.server.broadcast(notice, exclude=session)

    # -- the video list and the six-seat stage ----------------------------------------

    @handles("ADD_VIDEO_LIST_REQ")
    def _on_add_video_list(self, session, package, request):
        """The requester takes the first free video window (or keeps its own)."""
        member = self.room.member(session.user_id)
        entry = next((v for v in self.video_list if v.get("user_id") == member.user_id), None)
        if entry is None:
            taken = {v["window_id"] for v in self.video_list}
            window = next((w for w in VIDEO_WINDOWS if w not in taken), "video-%d" % (len(self.video_list) + 1))
            entry = {"window_id": window, "user_id": member.user_id}
            self.video_list.append(entry)
        entry["channel_user_id"] = self._channel_of(member.user_id, request.add_video_list.channel_user_id)

        answer = self.answer(session, package)
        body = answer.logical_frame.add_video_list_res
        body.window_id = entry["window_id"]
        body.window_list.extend(v["window_id"] for v in self.video_list)
        for v in self.video_list:
            if v.get("user_id"):
                other = self.room.member(v["user_id"])
                body.online_user_list.add(window_id=v["window_id"], user_id=other.user_id, nickname=other.nickname,
                                          avatar_url=other.avatar_url,
                                          channel_user_id=int(v.get("channel_user_id", other.channel_user_id)),
                                          user_type=other.user_type, is_online=True)
        body.mic_disabled_list.extend(self.rtc_mic_disabled)
        body.hands_up_list.extend(self.rtc_hands_up)
        body.is_mic_disabled_all = bool(self.rtc_mic_disabled_all)
        self.server.send_package(session, answer)

        notice = self.notice(self.schema.msg_type.ADD_VIDEO_LIST_BROADCAST, member.user_id)
        told = notice.logical_frame.add_video_list_broadcast
        told.window_id = entry["window_id"]
        told.user_id = member.user_id
        told.nickname = member.nickname
        told.avatar_url = member.avatar_url
        told.channel_user_id = entry["channel_user_id"]
        told.device_type = package.head_frame.device_type
        told.user_type = member.user_type
        told.window_list.extend(v["window_id"] for v in self.video_list)
        told.is_hands_up = member.user_id in self.rtc_hands_up
        told.is_mic_disabled = member.user_id in self.rtc_mic_disabled
        self.server.broadcast(notice, exclude=session)

    @handles("CHANGE_VIDEO_LIST_REQ")
    def _on_change_video_list(self, session, package, request):
        """The windows in the new order; a window the list leaves out is dropped, a new one is empty."""
        if self.refuse_unless_staff(session, package):
            return
        order = list(request.change_video_list.window_list)
        known = {v["window_id"]: v for v in self.video_list}
        self.video_list = [known.get(window, {"window_id": window, "user_id": ""}) for window in order]
        self._answer_with(session, package)
        self._broadcast(self.schema.msg_type.CHANGE_VIDEO_LIST_BROADCAST, "change_video_list_broadcast",
                        request.change_video_list, session.user_id)

    def _stage_1v6(self, session, package, stage, msg_type, member, up):
        """Up and move place the window (position and size as they came), down takes it off."""
        if self.refuse_unless_staff(session, package):
            return
        if up:
            self.stage_1v6[stage.window_id] = {"x": stage.point.x, "y": stage.point.y, "width": stage.width,
                                               "height": stage.height}
        else:
            self.stage_1v6.pop(stage.window_id, None)
        self._answer_with(session, package)
        self._broadcast(msg_type, member, stage, session.user_id)

    @handles("STAGE_UP_1V6_REQ")
    def _on_stage_up_1v6(self, session, package, request):
        self._stage_1v6(session, package, request.stage_up_simple, self.schema.msg_type.STAGE_UP_1V6_BROADCAST,
                        "stage_up_simple_broadcast", True)

    @handles("STAGE_DOWN_1V6_REQ")
    def _on_stage_down_1v6(self, session, package, request):
        self._stage_1v6(session, package, request.stage_down_simple, self.schema.msg_type.STAGE_DOWN_1V6_BROADCASET,
                        "stage_down_simple_broadcast", False)

    @handles("STAGE_MOVE_1V6_REQ")
    def _on_stage_move_1v6(self, session, package, request):
        self._stage_1v6(session, package, request.stage_move_simple, self.schema.msg_type.STAGE_MOVE_1V6_BROADCASET,
                        "stage_move_simple_broadcast", True)

    @handles("GET_STAGE_USER_LIST_1V6_REQ")
    def _on_get_stage_user_list_1v6(self, session, package, request):
        # The schema gives this answer no member: an empty answer.
        self._answer_with(session, package)

    # -- the second SDK ---------------------------------------------------------------

    @handles("GET_TENCENT_CONFIG_REQ")
    def _on_get_sdk_config(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.get_tenctent_config_res
        body.sdk_appid = int(self.sdk_config.get("sdk_appid", 0))
        body.account_type = int(self.sdk_config.get("account_type", 0))
        body.user_sig = secrets.token_urlsafe(32)
        self.server.send_package(session, answer, withhold=True)
        self.server.events.add("secret_sent", what="user_sig", msg_type=answer.head_frame.msg_type,
                               to_user=session.user_id)

    # -- the students the control port plays ------------------------------------------

    @command("video_join")
    def _video_join(self, request):
        """user_id [, channel_user_id]: the member joins the RTC room (its own channel id by default)."""
        user_id = request["user_id"]
        channel = int(request.get("channel_user_id", 0)) or self.room.member(user_id).channel_user_id
        self.play(user_id, "JOIN_RTC_ROOM_REQ", {"join_rtc_room": {"channel_user_id": channel}})
        return {"member": dict(self.rtc_members.get(user_id, {}), user_id=user_id)}

    @command("video_hand")
    def _video_hand(self, request):
        """user_id [, operation]: 1 (the default) raises the hand in the RTC room, 0 lowers it."""
        self.play(request["user_id"], "RTC_HANDS_UP_REQ",
                  {"rtc_hands_up": {"operation": int(request.get("operation", 1))}})
        return {"hands_up": list(self.rtc_hands_up)}

    @command("video_leave")
    def _video_leave(self, request):
        """user_id: the member leaves the RTC room and is offline from then on."""
        user_id = request["user_id"]
        if user_id not in self.rtc_members:
            raise LookupError("%s is not in the RTC room" % user_id)
        self.went_offline(user_id)
        return {"offline": list(self.rtc_offline)}
