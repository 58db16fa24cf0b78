"""The six-seat class's students (class type 2) as their clients behave in the RTC room.

A student the service plays joins the lesson's RTC channel ("<live id>-communication", live
profile, its user id as uid) as audience and then the message server's RTC room
(JOIN_RTC_ROOM_REQ), as a client does once its channel is joined. From then on it follows the room:
  - a window list (or a stood-out window) that seats it makes it a broadcaster and its sender
    starts; one that no longer seats it makes it audience and its sender stops;
  - a microphone or camera forbid makes the relay drop that stream of it ("banned" in its
    counters) until the forbid is lifted;
  - "video_hand" (user_id [, operation]) raises or lowers its hand;
  - leaving takes it out of the channel, out of the RTC room (offline) and out of the classroom.

Control commands, each for the lesson it names ("lesson" or "live_id"; without one the six-seat
lesson of --six-seat-lesson, by default the first room):
  six_seat_join      user_id [, video, audio, freq, width, height, fps]   the student's client joins
                     (video: pattern, a pattern name, #rrggbb, ball:#rrggbb or none; audio: tone,
                     silence or none; by default a moving ball and a tone of its own)
  six_seat_fill      [video, audio]   every student in the room whom no client plays joins, in the
                     room's order, each with a ball of a colour of its own (BALL_COLOURS) and a
                     tone of its own (--six-seat does this at start in the six-seat lesson)
  six_seat_leave     user_id          the student leaves the channel, the RTC room and the classroom
  six_seat_students                   the joined students: uid, channel, role, seat, banned kinds,
                                      sender pid, video
"""

import asyncio

from .families.video import VideoFamily
from .rtc_room import AUDIENCE, BROADCASTER, QUIT
from .rtc_senders import free_udp_port, pipeline

LIVE_PROFILE = 1
# The filled students' balls, one colour each, far apart from one another and from black.
BALL_COLOURS = ("#ff4040", "#40d040", "#4080ff", "#ffd020", "#ff40ff", "#40e0e0")
MEDIA_KEYS = ("video", "audio", "freq", "width", "height", "fps")


class SixSeatStudents:
    """One lesson's simulated students."""

    def __init__(self, classroom, rtc_room):
        self.classroom = classroom
        self.rtc = rtc_room
        self.video = classroom.family(VideoFamily)
        self.video.watchers.append(self)
        self.joined = {}        # user id -> the channel it joined
        self._locks = {}        # user id -> the lock its role changes and its leaving take
        self._tasks = set()

    # -- what the students look at ------------------------------------------------------

    def channel_name(self):
        return "%s-communication" % self.classroom.room.live_id

    def _member(self, user_id):
        channel = self.rtc.channels.get(self.joined.get(user_id))
        person = self.classroom.room.members.get(user_id)
        if channel is None or person is None:
            return None
        return channel.members.get(person.channel_user_id)

    def seat_of(self, user_id):
        """The window that seats the user, in the strip or stood out; empty when none does."""
        for window in self.video.rtc_windows + self.video.rtc_stood_out:
            if window["user_id"] == user_id:
                return window["window_id"]
        return ""

    def _lock(self, user_id):
        return self._locks.setdefault(user_id, asyncio.Lock())

    def _later(self, coroutine):
        task = asyncio.get_running_loop().create_task(coroutine)
        self._tasks.add(task)
        task.add_done_callback(self._tasks.discard)

    # -- what the video family tells ----------------------------------------------------

    def changed(self):
        for user_id in list(self.joined):
            self._take_bans(user_id)
            self._later(self._follow(user_id))

    def _take_bans(self, user_id):
        member = self._member(user_id)
        if member is None:
            return
        banned = {kind for kind, ids in (("audio", self.video.rtc_mic_disabled),
                                         ("video", self.video.rtc_video_disabled)) if user_id in ids}
        if banned != member.banned:
            member.banned = banned
            self.rtc.events.add("six_seat_banned", user_id=user_id, uid=member.uid, banned=sorted(banned))

    def went_offline(self, user_id):
        if user_id in self.joined:
            self._later(self._leave_channel(user_id))

    # -- joining, following, leaving ----------------------------------------------------

    async def join(self, user_id, media):
        person = self.classroom.room.members.get(user_id)
        if person is None or user_id not in self.classroom.room.present:
            raise LookupError("%s is not in the room (enter first)" % user_id)
        if person.user_type != 1 or not person.channel_user_id:
            raise ValueError("%s is no student with a decimal user id" % user_id)
        pipeline(1, "127.0.0.1", 1, 1, **media)   # refuses an unknown kind before anyone hears of it
        if user_id in self.joined:
            await self._leave_channel(user_id)
        async with self._lock(user_id):
            member = self.rtc.add(self.channel_name(), person.channel_user_id, AUDIENCE, LIVE_PROFILE,
                                  (self.rtc.host, free_udp_port(self.rtc.host)), simulated=True)
            member.sender_media = media
            self.joined[user_id] = member.channel.name
            self._take_bans(user_id)
        self.video.play(user_id, "JOIN_RTC_ROOM_REQ", {"join_rtc_room": {"channel_user_id": member.uid}})
        await self._follow(user_id)
        return self.describe(user_id)

    async def _follow(self, user_id):
        """Broadcaster while a window seats the student, audience otherwise; the sender follows."""
        async with self._lock(user_id):
            member = self._member(user_id)
            if member is None:
                return
            role = BROADCASTER if self.seat_of(user_id) else AUDIENCE
            self.rtc.set_role(member, role)
            channel = member.channel.name
            running = self.rtc.senders.pid(channel, member.uid)
            if role == AUDIENCE and running:
                await self.rtc.senders.stop(channel, member.uid)
            elif role == BROADCASTER and not running:
                args = pipeline(member.uid, self.rtc.host, self.rtc.relay.port, member.media_addr[1],
                                **member.sender_media)
                if args is not None:
                    await self.rtc.senders.start(channel, member.uid, args)

    async def _leave_channel(self, user_id):
        async with self._lock(user_id):
            member = self._member(user_id)
            self.joined.pop(user_id, None)
            if member is not None:
                self.rtc.remove(member, QUIT)
                await self.rtc.senders.stop(member.channel.name, member.uid)

    async def leave(self, user_id):
        if user_id not in self.joined:
            raise LookupError("%s has not joined the RTC room" % user_id)
        await self._leave_channel(user_id)
        if user_id in self.video.rtc_members:
            self.video.went_offline(user_id)
        if user_id in self.classroom.room.present:
            self.classroom.commands["leave"]({"user_id": user_id})

    async def fill(self, media):
        joined = []
        for index, person in enumerate(self.video.played_students()):
            if person.channel_user_id:
                given = {"video": "ball:%s" % BALL_COLOURS[index % len(BALL_COLOURS)], "audio": "tone",
                         "freq": 330 + 55 * index}
                given.update(media)
                joined.append(await self.join(person.user_id, given))
        return joined

    def describe(self, user_id):
        member = self._member(user_id)
        if member is None:
            return {"user_id": user_id, "uid": 0, "channel": "", "role": 0, "seat": "", "banned": [], "sender_pid": 0,
                    "video": ""}
        return {"user_id": user_id, "uid": member.uid, "channel": member.channel.name, "role": member.role,
                "seat": self.seat_of(user_id), "banned": sorted(member.banned),
                "sender_pid": self.rtc.senders.pid(member.channel.name, member.uid),
                "video": member.sender_media.get("video", "")}



class SixSeatControl:
    """The control commands over every lesson's students, made for a lesson on first use."""

    def __init__(self, lessons, rtc_room, lesson=None):
        self.lessons = lessons
        self.rtc = rtc_room
        self.lesson = lesson      # the live id of the commands that name none; None: the first room
        self._students = {}       # live id -> SixSeatStudents

    def students(self, live_id=None):
        classroom = self.lessons.classroom(live_id or self.lesson)
        live_id = classroom.room.live_id
        if live_id not in self._students:
            self._students[live_id] = SixSeatStudents(classroom, self.rtc)
        return self._students[live_id]

    def _of(self, request):
        return self.students(str(request.get("lesson") or request.get("live_id") or "") or None)

    @staticmethod
    def _media(request):
        return {key: request[key] for key in MEDIA_KEYS if key in request}

    async def cmd_six_seat_join(self, request):
        given = {"video": "ball", "audio": "tone"}
        given.update(self._media(request))
        return {"student": await self._of(request).join(str(request["user_id"]), given)}

    async def cmd_six_seat_fill(self, request):
        return {"students": await self._of(request).fill(self._media(request))}

    async def cmd_six_seat_leave(self, request):
        await self._of(request).leave(str(request["user_id"]))
        return {}

    def cmd_six_seat_students(self, request):
        students = self._of(request)
        return {"students": [students.describe(user_id) for user_id in sorted(students.joined)]}
