"""The open class's students on the stage, as their clients behave in the lesson's RTC channel.

A student the service plays (no client of that user is connected) whose raised hand named what it
sends ("stage_hand" with video or audio) and whom the staff pick joins the lesson's RTC channel ("<live id>-communication", live profile, its user id as uid) as a broadcaster
with its sender and then goes up (PUBLIC_CLASS_USER_STAGE_UP_REQ), which the whole room hears as the
stage-up broadcast. Let down, it leaves the channel; when the stage stops, every simulated student
of the stage leaves it; one that goes offline on the stage ("stage_offline") drops out of it. A
stray student ("stage_stray") joins the channel as a broadcaster without a pick; with "stays" it
stays there when let down, until "rtc_leave" takes it out.

A hand raised without media waits for "stage_up" after the pick and stays out of the channel.
A stray sends what "stage_stray" names (by default a moving ball and a tone of its own).
"""

import asyncio
import sys

from .rtc_room import BROADCASTER, DROPPED, QUIT
from .rtc_senders import free_udp_port, pipeline

LIVE_PROFILE = 1
MEDIA_KEYS = ("video", "audio", "freq", "width", "height", "fps")


def media_of(request, default=None):
    """The sender's media named in a control request; pipeline() refuses an unknown kind."""
    media = dict(default or {})
    media.update({key: request[key] for key in MEDIA_KEYS if key in request})
    pipeline(1, "127.0.0.1", 1, 1, **media)
    return media


class StageStudents:
    def __init__(self, family):
        self.family = family
        self.media = {}        # user id -> the media it sends once on the stage
        self.joined = {}       # user id -> {"stray": bool, "stays": bool}
        self._tasks = set()

    @property
    def rtc(self):
        return getattr(self.family.server, "rtc_room", None)

    def channel_name(self):
        return "%s-communication" % self.family.room.live_id

    def is_played(self, user_id):
        """In the room and without a connected client of its own: the service answers for it."""
        sessions = self.family.server.sessions.values()
        connected = any(s.joined and s.user_id == user_id and not s.closing for s in sessions)
        return not connected and user_id in self.family.room.present

    def _later(self, coroutine):
        task = asyncio.get_running_loop().create_task(coroutine)
        self._tasks.add(task)
        task.add_done_callback(self._finished)

    def _finished(self, task):
        self._tasks.discard(task)
        if not task.cancelled() and task.exception() is not None:
            error = task.exception()
            print("stage student: %r" % error, file=sys.stderr)
            self.rtc.events.add("stage_student_failed", error=str(error))

    def _member(self, user_id):
        channel = self.rtc.channels.get(self.channel_name()) if self.rtc else None
        person = self.family.room.members.get(user_id)
        if channel is None or person is None:
            return None
        return channel.members.get(person.channel_user_id)

    # -- what the stage family tells ------------------------------------------------------

    def picked(self, user_id, go_up):
        """A pick of a played student: into the channel, then up (go_up plays the request)."""
        if self.rtc is None or not self.is_played(user_id) or user_id not in self.media:
            return
        self._later(self._join_then(user_id, go_up))

    async def _join_then(self, user_id, go_up):
        await self.join(user_id, stray=False, stays=False)
        go_up(user_id)

    def let_down(self, user_id):
        state = self.joined.get(user_id)
        if state is None or state["stays"]:
            return
        self._leave(user_id, QUIT)

    def stopped(self):
        for user_id, state in list(self.joined.items()):
            if not state["stays"]:
                self._leave(user_id, QUIT)

    def went_offline(self, user_id):
        if user_id in self.joined:
            self._leave(user_id, DROPPED)

    # -- the channel ----------------------------------------------------------------------

    async def join(self, user_id, stray, stays, media=None):
        person = self.family.room.members.get(user_id)
        if person is None or not person.channel_user_id:
            raise ValueError("%s is no member with a decimal user id" % user_id)
        if self.rtc is None:
            raise RuntimeError("the service runs without an RTC room")
        media = media or self.media.get(user_id) or {"video": "ball", "audio": "tone",
                                                     "freq": 330 + 55 * (person.channel_user_id % 8)}
        member = self.rtc.add(self.channel_name(), person.channel_user_id, BROADCASTER, LIVE_PROFILE,
                              (self.rtc.host, free_udp_port(self.rtc.host)), simulated=True)
        member.sender_media = media
        self.joined[user_id] = {"stray": stray, "stays": stays}
        args = pipeline(member.uid, self.rtc.host, self.rtc.relay.port, member.media_addr[1], **media)
        if args is not None:
            await self.rtc.senders.start(member.channel.name, member.uid, args)
        self.rtc.events.add("stage_student_joined", user_id=user_id, uid=member.uid, stray=stray, stays=stays)
        return self.describe(user_id)

    def _leave(self, user_id, reason):
        member = self._member(user_id)
        self.joined.pop(user_id, None)
        if member is not None:
            # The member's sender ends with it.
            self.rtc.remove(member, reason)
            self.rtc.events.add("stage_student_left", user_id=user_id, uid=member.uid, reason=reason)

    def describe(self, user_id):
        member = self._member(user_id)
        state = self.joined.get(user_id, {})
        if member is None:
            return {"user_id": user_id, "uid": 0, "role": 0, "sender_pid": 0, "stray": bool(state.get("stray")),
                    "stays": bool(state.get("stays"))}
        return {"user_id": user_id, "uid": member.uid, "role": member.role,
                "sender_pid": self.rtc.senders.pid(member.channel.name, member.uid),
                "stray": bool(state.get("stray")), "stays": bool(state.get("stays"))}

    def all(self):
        return [self.describe(user_id) for user_id in sorted(self.joined)]
