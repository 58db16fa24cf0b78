"""The RTC room's UDP relay: each broadcaster's RTP (SSRC = its uid) to the other members of its channel.

A packet counts only when it comes from the address a member joined with and carries that member's
uid as SSRC; an audience member's packets in a live channel are refused, the kinds a member is
forbidden to send (its microphone's audio, its camera's video) are dropped and counted as
"banned", a chosen share of the broadcasters' packets is dropped (the channel's "loss"), the rest
goes to every other member that receives (real clients; simulated members only send).
"""

import asyncio
import random

VIDEO_PAYLOAD = 96
AUDIO_PAYLOAD = 111


class Relay(asyncio.DatagramProtocol):
    def __init__(self, room):
        self.room = room
        self.port = 0
        self.transport = None
        self.by_addr = {}       # (host, port) -> Member
        self.unknown = 0        # packets from no member's address
        self._random = random.Random(20481)

    async def start(self, host, port=0):
        loop = asyncio.get_running_loop()
        self.transport, _ = await loop.create_datagram_endpoint(lambda: self, local_addr=(host, port))
        self.port = self.transport.get_extra_info("sockname")[1]

    def stop(self):
        if self.transport:
            self.transport.close()

    def learn(self, member):
        if member.media_addr:
            self.by_addr[member.media_addr] = member

    def forget(self, member):
        if member.media_addr and self.by_addr.get(member.media_addr) is member:
            del self.by_addr[member.media_addr]

    def datagram_received(self, data, addr):
        member = self.by_addr.get(addr[:2])
        if member is None:
            self.unknown += 1
            return
        if len(data) < 12 or data[0] >> 6 != 2 or int.from_bytes(data[8:12], "big") != member.uid \
                or not member.forwardable:
            member.counters["refused"] += 1
            return
        payload = data[1] & 0x7F
        if payload == VIDEO_PAYLOAD:
            member.counters["video_in"] += 1
            kind = "video"
        elif payload == AUDIO_PAYLOAD:
            member.counters["audio_in"] += 1
            kind = "audio"
        else:
            member.counters["refused"] += 1
            return
        if kind in member.banned:
            member.counters["banned"] += 1
            return
        member.period["in"] += 1
        channel = member.channel
        if channel.loss > 0 and self._random.random() < channel.loss:
            member.counters["dropped"] += 1
            member.period["dropped"] += 1
            return
        for other in channel.members.values():
            if other is not member and not other.simulated and other.media_addr:
                self.transport.sendto(data, other.media_addr)
                member.counters["forwarded"] += 1

    def error_received(self, exc):
        pass   # a member's port that went away; its packets stop with it
