"""The RTC room: channels of members who exchange audio and video through the relay.

Signalling is TCP, one JSON object a line (the engine layer's room session speaks it):

  client to room   {"op": "join", "app_id", "channel", "uid", "token", "info", "role", "profile",
                    "media_port", "rejoin"}   uid 0: the room assigns one
                   {"op": "role", "role"}  {"op": "leave"}  {"op": "ping", "t"}
                   {"op": "report", "rx": [{"uid", "expected", "received"}]}   what arrived per sender
  room to client   {"op": "joined", "uid", "channel", "relay_port", "members": [uid, ...]}
                   {"op": "refused", "code", "reason"}   101 wrong App ID, 102 bad channel name
                   {"op": "user_joined", "uid"}  {"op": "user_offline", "uid", "reason"}
                   {"op": "role_changed", "old", "new"}  {"op": "pong", "t"}  {"op": "left"}
                   {"op": "quality", "members": [{"uid", "tx", "rx"}]}   every two seconds

Roles are 1 broadcaster and 2 audience; a channel's profile (0 communication, 1 live) comes from
its first member. In a live channel only broadcasters are announced and forwarded, as the
engine's live profile has it; leaving is reason 0, a connection that breaks reason 1, becoming
audience reason 2. Tokens are taken and ignored: a channel admits whoever has the App ID.
"""

import asyncio
import json
import random
import re

from .rtc_relay import Relay
from .rtc_senders import SenderSet

BROADCASTER = 1
AUDIENCE = 2
QUIT, DROPPED, BECAME_AUDIENCE = 0, 1, 2
CHANNEL_NAME = re.compile(r"^[A-Za-z0-9 !#$%&()+,\-:;<=.>?@\[\]^_{}|~]{1,64}$")
QUALITY_PERIOD_S = 2.0
MAX_LINE = 64 * 1024


def quality_of(loss_percent):
    """The engine's quality numbers from a loss share: 1 excellent to 6 down, 0 unknown (None)."""
    if loss_percent is None:
        return 0
    if loss_percent >= 100:
        return 6
    for limit, quality in ((30, 5), (15, 4), (5, 3), (1, 2)):
        if loss_percent > limit:
            return quality
    return 1


def role_of(value):
    if value in (BROADCASTER, "broadcaster", "1", None):
        return BROADCASTER
    if value in (AUDIENCE, "audience", "2"):
        return AUDIENCE
    raise ValueError("unknown role %r" % (value,))


class Member:
    def __init__(self, channel, uid, role, media_addr, simulated):
        self.channel = channel
        self.uid = uid
        self.role = role
        self.media_addr = media_addr      # (host, port) the member sends from and receives on
        self.simulated = simulated
        self.writer = None                # a real member's signalling
        self.counters = {"video_in": 0, "audio_in": 0, "forwarded": 0, "dropped": 0, "refused": 0, "banned": 0}
        self.period = {"in": 0, "dropped": 0}
        self.reports = {}                 # sender uid -> (expected, received) of the last period
        self.sender_media = {}             # a simulated member's media (rtc_control)
        self.banned = set()               # "audio", "video": the kinds the relay drops (a forbid)

    @property
    def forwardable(self):
        return self.channel.profile == 0 or self.role == BROADCASTER

    def send(self, message):
        if self.writer is not None and not self.writer.is_closing():
            self.writer.write(json.dumps(message).encode() + b"\n")

    def as_dict(self):
        return {"uid": self.uid, "role": self.role, "simulated": self.simulated,
                "media_port": self.media_addr[1] if self.media_addr else 0, "counters": dict(self.counters)}


class Channel:
    def __init__(self, name, profile):
        self.name = name
        self.profile = profile
        self.members = {}                 # uid -> Member
        self.loss = 0.0                   # share of the broadcasters' packets the relay drops

    def visible(self, exclude=None):
        return sorted(m.uid for m in self.members.values() if m.forwardable and m.uid != exclude)

    def announce(self, message, exclude=None):
        for member in self.members.values():
            if member.uid != exclude:
                member.send(message)


class RtcRoom:
    def __init__(self, events, host="127.0.0.1", app_id=""):
        self.events = events
        self.host = host
        self.app_id = app_id
        self.channels = {}
        self.relay = Relay(self)
        self.senders = SenderSet(events)
        self.port = 0
        self._listener = None
        self._refused = {}                # (channel, uid) -> loop time until which its joins are cut off
        self._quality_task = None

    async def start(self, port=0, relay_port=0):
        self._listener = await asyncio.start_server(self._serve, self.host, port, reuse_address=True,
                                                    limit=MAX_LINE)
        self.port = self._listener.sockets[0].getsockname()[1]
        await self.relay.start(self.host, relay_port)
        self._quality_task = asyncio.get_running_loop().create_task(self._tell_quality())

    async def stop(self):
        if self._quality_task:
            self._quality_task.cancel()
        await self.senders.stop_all()
        self.relay.stop()
        if self._listener:
            self._listener.close()

    # -- members ------------------------------------------------------------------------------

    def channel(self, name, profile=0, create=False):
        channel = self.channels.get(name)
        if channel is None:
            if not create:
                raise LookupError("no channel %r" % name)
            channel = self.channels[name] = Channel(name, profile)
        return channel

    def member(self, channel_name, uid):
        member = self.channel(channel_name).members.get(int(uid))
        if member is None:
            raise LookupError("no member %s in %r" % (uid, channel_name))
        return member

    def _new_uid(self, channel):
        while True:
            uid = random.randint(1, 2 ** 32 - 1)
            if uid not in channel.members:
                return uid

    def add(self, channel_name, uid, role, profile, media_addr, simulated, rejoin=False):
        channel = self.channel(channel_name, profile, create=True)
        uid = int(uid) or self._new_uid(channel)
        old = channel.members.pop(uid, None)
        if old is not None:
            # The same uid again (a reconnect before the old connection was seen to break).
            self.relay.forget(old)
            if old.writer is not None:
                old.writer.close()
                old.writer = None
        member = Member(channel, uid, role, media_addr, simulated)
        channel.members[uid] = member
        self.relay.learn(member)
        self.events.add("rtc_join", channel=channel.name, uid=uid, role=role, simulated=simulated, rejoin=rejoin,
                        replaced=old is not None)
        if member.forwardable and (old is None or not old.forwardable):
            channel.announce({"op": "user_joined", "uid": uid}, exclude=uid)
        return member

    def remove(self, member, reason):
        channel = member.channel
        if channel.members.get(member.uid) is not member:
            return
        del channel.members[member.uid]
        self.relay.forget(member)
        if member.forwardable:
            channel.announce({"op": "user_offline", "uid": member.uid, "reason": reason})
        self.events.add("rtc_offline", channel=channel.name, uid=member.uid, reason=reason, simulated=member.simulated)
        if not channel.members:
            del self.channels[channel.name]
        if member.simulated:
            asyncio.get_running_loop().create_task(self.senders.stop(channel.name, member.uid))

    def set_role(self, member, role):
        old = member.role
        if old == role:
            return
        was_visible = member.forwardable
        member.role = role
        member.send({"op": "role_changed", "old": old, "new": role})
        if member.forwardable and not was_visible:
            member.channel.announce({"op": "user_joined", "uid": member.uid}, exclude=member.uid)
        elif was_visible and not member.forwardable:
            member.channel.announce({"op": "user_offline", "uid": member.uid, "reason": BECAME_AUDIENCE},
                                    exclude=member.uid)
        self.events.add("rtc_role", channel=member.channel.name, uid=member.uid, old=old, new=role)

    def refuse_for(self, channel_name, uid, ms):
        self._refused[(channel_name, int(uid))] = asyncio.get_running_loop().time() + ms / 1000.0

    # -- signalling ---------------------------------------------------------------------------

    async def _serve(self, reader, writer):
        peer_host = writer.get_extra_info("peername")[0]
        member = None
        left = False
        try:
            while True:
                try:
                    line = await reader.readline()
                except (ValueError, asyncio.LimitOverrunError):
                    break   # a line too long: the connection ends
                if not line:
                    break
                try:
                    message = json.loads(line)
                except ValueError:
                    continue
                op = message.get("op")
                if op == "ping":
                    writer.write(json.dumps({"op": "pong", "t": message.get("t")}).encode() + b"\n")
                elif op == "join" and member is None:
                    member = self._join(message, peer_host, writer)
                    if member is None:
                        break
                elif member is None or member.writer is not writer:
                    continue   # nothing before the join; a replaced connection is only heard out
                elif op == "role":
                    self.set_role(member, role_of(message.get("role")))
                elif op == "report":
                    self._take_report(member, message.get("rx") or [])
                elif op == "leave":
                    left = True
                    self.remove(member, QUIT)
                    writer.write(b'{"op": "left"}\n')
                    break
                await writer.drain()
        except (ConnectionError, OSError):
            pass
        finally:
            if member is not None and not left and member.writer is writer:
                self.remove(member, DROPPED)
            try:
                await writer.drain()
            except (ConnectionError, OSError):
                pass
            writer.close()

    def _join(self, message, peer_host, writer):
        channel_name = str(message.get("channel", ""))
        refusal = None
        if message.get("app_id") != self.app_id:
            refusal = (101, "invalid App ID")
        elif not CHANNEL_NAME.match(channel_name):
            refusal = (102, "invalid channel name")
        try:
            uid = int(message.get("uid") or 0)
            role = role_of(message.get("role", BROADCASTER))
            profile = 1 if int(message.get("profile", 0)) == 1 else 0
            media_port = int(message.get("media_port", 0))
            if not (0 <= uid < 2 ** 32 and 0 < media_port < 65536):
                raise ValueError("uid or media port out of range")
        except (TypeError, ValueError):
            refusal = refusal or (2, "invalid join")
        if refusal:
            writer.write(json.dumps({"op": "refused", "code": refusal[0], "reason": refusal[1]}).encode() + b"\n")
            self.events.add("rtc_refused", channel=channel_name, code=refusal[0])
            return None
        until = self._refused.get((channel_name, uid))
        if until is not None and asyncio.get_running_loop().time() < until:
            self.events.add("rtc_cut_off", channel=channel_name, uid=uid)
            return None
        member = self.add(channel_name, uid, role, profile, (peer_host, media_port), simulated=False,
                          rejoin=bool(message.get("rejoin")))
        member.writer = writer
        member.send({"op": "joined", "uid": member.uid, "channel": channel_name, "relay_port": self.relay.port,
                     "members": member.channel.visible(exclude=member.uid)})
        return member

    def _take_report(self, member, rx):
        for entry in rx:
            try:
                sender = int(entry["uid"])
                member.reports[sender] = (int(entry["expected"]), int(entry["received"]))
            except (KeyError, TypeError, ValueError):
                continue

    def close_signalling(self, member):
        if member.writer is not None:
            member.writer.close()

    # -- quality --------------------------------------------------------------------------------

    async def _tell_quality(self):
        while True:
            await asyncio.sleep(QUALITY_PERIOD_S)
            for channel in list(self.channels.values()):
                self._channel_quality(channel)

    def _channel_quality(self, channel):
        members = list(channel.members.values())
        qualities = []
        for member in members:
            # Sent: the share of the member's packets lost on the way into the relay (those it drops);
            # received: what the member's own report says it missed.
            sent, lost = member.period["in"], member.period["dropped"]
            member.period = {"in": 0, "dropped": 0}
            tx = quality_of(100.0 * lost / sent if sent else None)
            expected = sum(e for e, _ in member.reports.values())
            received = sum(r for _, r in member.reports.values())
            rx = quality_of(100.0 * (expected - received) / expected if expected else None)
            qualities.append({"uid": member.uid, "tx": tx, "rx": rx})
        for member in members:
            member.reports = {}
        channel.announce({"op": "quality", "members": qualities})
