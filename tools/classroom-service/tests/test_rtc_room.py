"""The RTC room against real peers: clients on its signalling port and UDP sockets as their media.

Run by CTest (classroom_service_rtc_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import json
import os
import socket
import subprocess
import time
import unittest

APP_ID = "0123456789abcdef0123456789abcdef"
SERVICE = os.environ.get("CLASSROOM_SERVICE", os.path.join(os.path.dirname(__file__), "..", "classroom-service"))
SCHEMA_DIR = os.environ.get("CLASSROOM_SCHEMA_DIR")


def rtp(ssrc, payload=96, sequence=1):
    return bytes([0x80, payload]) + sequence.to_bytes(2, "big") + (1000).to_bytes(4, "big") + \
        ssrc.to_bytes(4, "big") + b"payload"


class Lines:
    """One JSON object a line over a TCP socket, read with a deadline."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.buffer = b""

    def send(self, message):
        self.socket.sendall(json.dumps(message).encode() + b"\n")

    def read(self, timeout=10):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            self.socket.settimeout(max(0.01, deadline - time.monotonic()))
            chunk = self.socket.recv(65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def wait_for(self, op, timeout=10, **fields):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                message = self.read(deadline - time.monotonic())
            except socket.timeout:
                break
            if message is None:
                break
            if message.get("op") == op and all(message.get(k) == v for k, v in fields.items()):
                return message
        raise AssertionError("no %s %s within %s s" % (op, fields, timeout))

    def close(self):
        self.socket.close()


class Client:
    """A member as the engine is one: signalling, and a UDP socket it sends from and receives on."""

    def __init__(self, test, channel, uid, role=1, profile=1, app_id=APP_ID):
        self.media = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.media.bind(("127.0.0.1", 0))
        self.signal = Lines(test.ports["rtc_port"])
        self.signal.send({"op": "join", "app_id": app_id, "channel": channel, "uid": uid, "token": "", "info": "",
                          "role": role, "profile": profile, "media_port": self.media.getsockname()[1]})
        self.answer = self.signal.read()
        self.uid = self.answer.get("uid")
        self.relay = ("127.0.0.1", test.ports["rtc_relay_port"])

    def send(self, data):
        self.media.sendto(data, self.relay)

    def received(self, timeout):
        """Every datagram that arrives within the time."""
        packets = []
        deadline = time.monotonic() + timeout
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return packets
            self.media.settimeout(remaining)
            try:
                packets.append(self.media.recv(65536))
            except socket.timeout:
                return packets

    def receive_one(self, timeout=5):
        self.media.settimeout(timeout)
        return self.media.recv(65536)

    def close(self):
        self.signal.close()
        self.media.close()


class RtcRoomTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        args = [SERVICE, "--stdin-quits", "--rtc-app-id", APP_ID]
        if SCHEMA_DIR:
            args += ["--schema-dir", SCHEMA_DIR]
        cls.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        cls.ports = json.loads(cls.process.stdout.readline())
        cls.control_lines = Lines(cls.ports["control_port"])
        cls.next_channel = 0

    @classmethod
    def tearDownClass(cls):
        cls.control_lines.close()
        cls.process.stdin.close()
        cls.process.wait(10)
        cls.process.stdout.close()

    def control(self, cmd, **args):
        args["cmd"] = cmd
        self.control_lines.send(args)
        answer = self.control_lines.read(20)
        self.assertTrue(answer["ok"], answer)
        return answer

    def channel(self):
        RtcRoomTest.next_channel += 1
        return "rtc-test-%d" % self.next_channel

    def client(self, *args, **kwargs):
        client = Client(self, *args, **kwargs)
        self.addCleanup(client.close)
        return client

    def counters(self, channel, uid):
        for member in self.control("rtc_members", channel=channel)["members"]:
            if member["uid"] == uid:
                return member["counters"]
        raise AssertionError("no member %d" % uid)

    def wait_event(self, since, timeout_ms=10000, **where):
        answer = self.control("wait", where=where, since=since, timeout_ms=timeout_ms)
        self.assertTrue(answer["found"], where)
        return answer["events"][0]

    def test_only_broadcasters_are_forwarded_and_only_within_their_channel(self):
        here, there = self.channel(), self.channel()
        teacher = self.client(here, 11, role=1)
        student = self.client(here, 12, role=2)
        other = self.client(here, 13, role=2)
        stranger = self.client(there, 21, role=1)
        self.assertEqual(teacher.answer["op"], "joined")
        self.assertEqual(student.answer["members"], [11], "the audience learns of the broadcaster")
        self.assertEqual(teacher.answer["members"], [])
        self.assertEqual(stranger.answer["members"], [], "another channel's members are not there")

        teacher.send(rtp(11))
        self.assertEqual(student.receive_one(), rtp(11))
        self.assertEqual(other.receive_one(), rtp(11))
        student.send(rtp(12))                  # an audience member sends
        teacher.send(rtp(12))                  # someone else's uid from the teacher's port
        teacher.send(b"\x00" * 20)            # not RTP
        stray = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        stray.bind(("127.0.0.1", 0))
        stray.sendto(rtp(11), teacher.relay)  # the teacher's uid from no member's port
        stray.close()
        teacher.send(rtp(11, payload=111, sequence=2))
        self.assertEqual(student.receive_one(), rtp(11, payload=111, sequence=2))
        self.assertEqual(other.receive_one(), rtp(11, payload=111, sequence=2))
        self.assertEqual(student.received(0.3) + other.received(0.1) + teacher.received(0.1) + stranger.received(0.1),
                         [], "nothing else went anywhere")

        self.assertEqual(self.counters(here, 11), {"video_in": 1, "audio_in": 1, "forwarded": 4, "dropped": 0,
                                                   "refused": 2, "banned": 0})
        self.assertEqual(self.counters(here, 12)["refused"], 1)
        self.assertGreaterEqual(self.control("rtc_status")["unknown_packets"], 1)

        # Roles: on stage the student is announced and forwarded; off again, "became audience".
        student.signal.send({"op": "role", "role": 1})
        self.assertEqual(student.signal.wait_for("role_changed"), {"op": "role_changed", "old": 2, "new": 1})
        teacher.signal.wait_for("user_joined", uid=12)
        student.send(rtp(12))
        self.assertEqual(teacher.receive_one(), rtp(12))
        student.signal.send({"op": "role", "role": 2})
        teacher.signal.wait_for("user_offline", uid=12, reason=2)

    def test_joins_leaves_and_drops_are_announced(self):
        here = self.channel()
        teacher = self.client(here, 31)
        self.assertEqual(self.client(here, 32, app_id="f" * 32).answer, {"op": "refused", "code": 101,
                                                                         "reason": "invalid App ID"})
        self.assertEqual(self.client("", 33).answer["code"], 102)
        assigned = self.client(here, 0)
        self.assertNotEqual(assigned.uid, 0)
        teacher.signal.wait_for("user_joined", uid=assigned.uid)
        assigned.signal.send({"op": "leave"})
        assigned.signal.wait_for("left")
        teacher.signal.wait_for("user_offline", uid=assigned.uid, reason=0)
        dropping = self.client(here, 34)
        teacher.signal.wait_for("user_joined", uid=34)
        dropping.signal.close()
        teacher.signal.wait_for("user_offline", uid=34, reason=1)

        teacher.signal.send({"op": "ping", "t": 12.5})
        self.assertEqual(teacher.signal.wait_for("pong")["t"], 12.5)

    def test_the_relay_drops_the_share_it_is_told(self):
        here = self.channel()
        teacher = self.client(here, 41)
        student = self.client(here, 42, role=2)
        self.control("rtc_loss", channel=here, share=1.0)
        for sequence in range(20):
            teacher.send(rtp(41, sequence=sequence))
        self.assertEqual(student.received(0.3), [])
        self.assertEqual(self.counters(here, 41)["dropped"], 20)
        self.control("rtc_loss", channel=here, share=0.0)
        teacher.send(rtp(41, sequence=30))
        self.assertEqual(student.receive_one(), rtp(41, sequence=30))
        quality = teacher.signal.wait_for("quality", timeout=5)
        self.assertGreaterEqual({m["uid"]: m["tx"] for m in quality["members"]}[41], 5, "nearly all it sent was lost")
        self.control("rtc_loss", channel=here, share=0.0)

    def test_simulated_senders_end_with_their_members(self):
        here = self.channel()
        teacher = self.client(here, 51, role=2)
        since = self.control("status")["next_seq"]
        students = [self.control("rtc_join", channel=here, uid=uid, video="#00ff00", audio="tone")
                    for uid in (61, 62, 63)]
        for student in students:
            self.assertGreater(student["sender_pid"], 0)
            teacher.signal.wait_for("user_joined", uid=student["uid"])
        # Their media reaches the real member, video and audio under their own uids.
        seen = set()
        deadline = time.monotonic() + 10
        while len(seen) < 6 and time.monotonic() < deadline:
            packet = teacher.receive_one(10)
            seen.add((int.from_bytes(packet[8:12], "big"), packet[1] & 0x7F))
        self.assertEqual(seen, {(uid, pt) for uid in (61, 62, 63) for pt in (96, 111)})
        audience = self.control("rtc_join", channel=here, uid=64, role="audience", video="pattern", audio="tone")
        self.assertEqual(audience["sender_pid"], 0, "an audience member sends nothing")

        pids = {s["uid"]: s["sender_pid"] for s in students}
        self.control("rtc_leave", channel=here, uid=61)
        self.wait_event(since, event="rtc_sender_end", pid=pids[61])
        teacher.signal.wait_for("user_offline", uid=61, reason=0)
        self.control("rtc_drop", channel=here, uid=62)
        self.wait_event(since, event="rtc_sender_end", pid=pids[62])
        teacher.signal.wait_for("user_offline", uid=62, reason=1)
        self.control("rtc_role", channel=here, uid=63, role="audience")
        self.wait_event(since, event="rtc_sender_end", pid=pids[63])
        teacher.signal.wait_for("user_offline", uid=63, reason=2)
        self.assertEqual([m["sender_pid"] for m in self.control("rtc_members", channel=here)["members"]], [0, 0, 0])
        back = self.control("rtc_role", channel=here, uid=63, role="broadcaster")
        self.assertEqual(back["role"], 1)
        teacher.signal.wait_for("user_joined", uid=63)

    def test_senders_end_with_the_service(self):
        args = [SERVICE, "--stdin-quits", "--rtc-app-id", APP_ID] + (["--schema-dir", SCHEMA_DIR] if SCHEMA_DIR else [])
        process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        ports = json.loads(process.stdout.readline())
        control = Lines(ports["control_port"])
        control.send({"cmd": "rtc_join", "channel": "c", "uid": 5, "video": "pattern", "audio": "silence"})
        pid = control.read()["sender_pid"]
        self.assertTrue(os.path.exists("/proc/%d" % pid))
        control.close()
        process.stdin.close()
        process.wait(10)
        process.stdout.close()
        deadline = time.monotonic() + 10
        while os.path.exists("/proc/%d/cmdline" % pid) and open("/proc/%d/cmdline" % pid, "rb").read() \
                and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertFalse(os.path.exists("/proc/%d/cmdline" % pid) and open("/proc/%d/cmdline" % pid, "rb").read(),
                         "the sender ended with the service")

    def test_bad_commands_say_what_is_wrong(self):
        for request in ({"cmd": "rtc_join", "channel": "x", "video": "purple"},
                        {"cmd": "rtc_loss", "channel": "nowhere", "share": 0.5},
                        {"cmd": "rtc_loss", "channel": "x", "share": 2},
                        {"cmd": "rtc_leave", "channel": "nowhere", "uid": 1}):
            self.control_lines.send(request)
            answer = self.control_lines.read()
            self.assertFalse(answer["ok"], request)
            self.assertTrue(answer["error"], request)


if __name__ == "__main__":
    unittest.main()
