"""The RTC room's control commands (see control.py for the line protocol):

  rtc_status                              signal_port, relay_port, channels, unknown_packets
  rtc_join     channel, uid (0: assigned), role (broadcaster|audience), video (pattern, a pattern
               name, #rrggbb, none), audio (tone, silence, none), freq, width, height, fps, profile
                                          a simulated student joins; its sender starts ("uid", "sender_pid")
  rtc_role     channel, uid, role         a member changes role (a simulated one's sender follows)
  rtc_leave    channel, uid               a simulated member leaves (reason 0)
  rtc_drop     channel, uid               a simulated member drops (reason 1)
  rtc_close    channel, uid, refuse_ms    closes a real client's signalling; its joins are cut off
                                          for refuse_ms (default 0)
  rtc_members  channel                    members with role, media port, sender pid and counters
  rtc_loss     channel, share             drop this share (0 to 1) of the broadcasters' packets
"""

from .rtc_room import AUDIENCE, BROADCASTER, DROPPED, QUIT, role_of
from .rtc_senders import free_udp_port, pipeline


class RtcControl:
    def __init__(self, room):
        self.room = room

    def cmd_rtc_status(self, request):
        return {"signal_port": self.room.port, "relay_port": self.room.relay.port,
                "channels": sorted(self.room.channels), "unknown_packets": self.room.relay.unknown}

    async def _start_sender(self, member, request):
        args = pipeline(member.uid, self.room.host, self.room.relay.port, member.media_addr[1], **member.sender_media)
        if args is None:
            return 0
        return await self.room.senders.start(member.channel.name, member.uid, args)

    async def cmd_rtc_join(self, request):
        channel = str(request["channel"])
        role = role_of(request.get("role", "broadcaster"))
        media = {key: request[key] for key in ("video", "audio", "freq", "width", "height", "fps") if key in request}
        pipeline(1, "127.0.0.1", 1, 1, **media)   # refuses an unknown kind before anyone hears of the member
        port = free_udp_port(self.room.host)
        member = self.room.add(channel, int(request.get("uid", 0)), role, int(request.get("profile", 1)),
                               (self.room.host, port), simulated=True)
        member.sender_media = media
        pid = await self._start_sender(member, request) if role == BROADCASTER else 0
        return {"uid": member.uid, "sender_pid": pid, "media_port": port}

    async def cmd_rtc_role(self, request):
        member = self.room.member(request["channel"], request["uid"])
        role = role_of(request["role"])
        self.room.set_role(member, role)
        if member.simulated:
            if role == AUDIENCE:
                await self.room.senders.stop(member.channel.name, member.uid)
            elif not self.room.senders.pid(member.channel.name, member.uid):
                await self._start_sender(member, request)
        return {"role": member.role}

    def _simulated(self, request):
        member = self.room.member(request["channel"], request["uid"])
        if not member.simulated:
            raise ValueError("member %d is a real client (rtc_close ends its signalling)" % member.uid)
        return member

    async def cmd_rtc_leave(self, request):
        member = self._simulated(request)
        self.room.remove(member, QUIT)
        await self.room.senders.stop(member.channel.name, member.uid)
        return {}

    async def cmd_rtc_drop(self, request):
        member = self._simulated(request)
        self.room.remove(member, DROPPED)
        await self.room.senders.stop(member.channel.name, member.uid)
        return {}

    def cmd_rtc_close(self, request):
        member = self.room.member(request["channel"], request["uid"])
        if member.simulated:
            raise ValueError("member %d is simulated (rtc_drop drops it)" % member.uid)
        self.room.refuse_for(member.channel.name, member.uid, int(request.get("refuse_ms", 0)))
        self.room.close_signalling(member)
        return {}

    def cmd_rtc_members(self, request):
        channel = self.room.channels.get(str(request["channel"]))
        if channel is None:
            return {"members": [], "loss": 0.0}
        members = []
        for member in channel.members.values():
            entry = member.as_dict()
            entry["sender_pid"] = self.room.senders.pid(channel.name, member.uid)
            members.append(entry)
        return {"members": sorted(members, key=lambda m: m["uid"]), "loss": channel.loss, "profile": channel.profile}

    def cmd_rtc_loss(self, request):
        share = float(request["share"])
        if not 0.0 <= share <= 1.0:
            raise ValueError("share must lie between 0 and 1")
        self.room.channel(str(request["channel"])).loss = share
        return {"loss": share}
