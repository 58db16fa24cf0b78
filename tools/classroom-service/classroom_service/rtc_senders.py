"""Simulated students' media: one gst-launch-1.0 sender per simulated broadcaster.

A sender sends a live test pattern, a solid colour or a ball of a colour as VP8/RTP and a tone or silence as
Opus/RTP, both with SSRC = the member's uid, from one local port to the relay. It ends with its
member (leave, drop, becoming audience, the service's end) and also when the service dies
(the parent-death signal).
"""

import asyncio
import ctypes
import re
import shutil
import signal
import socket

COLOUR = re.compile(r"^#([0-9a-fA-F]{6})$")
BALL = re.compile(r"^ball:#([0-9a-fA-F]{6})$")
PATTERNS = ("smpte", "ball", "snow", "black", "white", "red", "green", "blue")


def _die_with_parent():
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)   # PR_SET_PDEATHSIG


def free_udp_port(host):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind((host, 0))
        return probe.getsockname()[1]


def pipeline(uid, relay_host, relay_port, bind_port, video="pattern", audio="tone", freq=440,
             width=320, height=180, fps=15):
    """gst-launch-1.0's arguments for one sender; ValueError for an unknown kind."""
    branches = []
    if video and video != "none":
        if video == "pattern":
            source = "videotestsrc is-live=true pattern=smpte"
        elif video in PATTERNS:
            source = "videotestsrc is-live=true pattern=%s" % video
        elif COLOUR.match(video):
            source = "videotestsrc is-live=true pattern=solid-color foreground-color=0xff%s" % video[1:].lower()
        elif BALL.match(video):
            # A ball of that colour moving over black: whose picture a tile shows, and that it moves.
            source = ("videotestsrc is-live=true pattern=ball foreground-color=0xff%s background-color=0xff000000"
                      % BALL.match(video).group(1).lower())
        else:
            raise ValueError("unknown video %r (pattern, a pattern name, #rrggbb, ball:#rrggbb or none)" % video)
        branches.append(
            "%s ! video/x-raw,format=I420,width=%d,height=%d,framerate=%d/1 ! "
            "vp8enc deadline=1 cpu-used=8 end-usage=cbr lag-in-frames=0 threads=1 keyframe-max-dist=%d "
            "target-bitrate=%d ! rtpvp8pay mtu=1200 pt=96 ssrc=%d ! f."
            % (source, int(width), int(height), int(fps), int(fps), 150000, uid))
    if audio and audio != "none":
        if audio == "tone":
            wave = "wave=sine freq=%d volume=0.5" % int(freq)
        elif audio == "silence":
            wave = "wave=silence"
        else:
            raise ValueError("unknown audio %r (tone, silence or none)" % audio)
        branches.append(
            "audiotestsrc is-live=true %s ! audioconvert ! audioresample ! audio/x-raw,rate=48000,channels=1 ! "
            "opusenc frame-size=20 ! rtpopuspay pt=111 ssrc=%d ! f." % (wave, uid))
    if not branches:
        return None
    description = " ".join(branches) + (" funnel name=f ! udpsink host=%s port=%d bind-address=%s bind-port=%d "
                                        "sync=false async=false" % (relay_host, relay_port, relay_host, bind_port))
    return ["-q"] + description.split()


class SenderSet:
    def __init__(self, events):
        self.events = events
        self.running = {}       # (channel, uid) -> asyncio subprocess
        self.program = shutil.which("gst-launch-1.0")

    async def start(self, channel, uid, args):
        if self.program is None:
            raise RuntimeError("gst-launch-1.0 is not installed")
        await self.stop(channel, uid)
        process = await asyncio.create_subprocess_exec(
            self.program, *args, stdin=asyncio.subprocess.DEVNULL, stdout=asyncio.subprocess.DEVNULL,
            stderr=asyncio.subprocess.DEVNULL, preexec_fn=_die_with_parent)
        self.running[(channel, uid)] = process
        asyncio.get_running_loop().create_task(self._watch(channel, uid, process))
        self.events.add("rtc_sender_start", channel=channel, uid=uid, pid=process.pid)
        return process.pid

    async def _watch(self, channel, uid, process):
        code = await process.wait()
        if self.running.get((channel, uid)) is process:
            del self.running[(channel, uid)]
        self.events.add("rtc_sender_end", channel=channel, uid=uid, pid=process.pid, code=code)

    def pid(self, channel, uid):
        process = self.running.get((channel, uid))
        return process.pid if process else 0

    async def stop(self, channel, uid):
        process = self.running.pop((channel, uid), None)
        if process is None or process.returncode is not None:
            return
        process.terminate()
        try:
            await asyncio.wait_for(process.wait(), 5)
        except asyncio.TimeoutError:
            process.kill()
            await process.wait()

    async def stop_all(self):
        for channel, uid in list(self.running):
            await self.stop(channel, uid)
