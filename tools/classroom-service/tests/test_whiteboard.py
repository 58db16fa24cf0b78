"""The room's whiteboard between two real clients of the message server: elements answered with the
service's pencil ids and broadcast to the other, undo and redo, laser frames relayed, the members it
plays drawing, the common-file upload behind the room's token and the screenshot notice.

Run by CTest (classroom_service_whiteboard_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import json
import os
import socket
import struct
import subprocess
import sys
import time
import unittest
import urllib.request
import uuid

import test_rtc_room as rtc
from servicecase import ServiceCase
from google.protobuf import json_format

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from classroom_service import framing, schema as schema_module  # noqa: E402

SCHEMA = schema_module.load(rtc.SCHEMA_DIR)
MT = SCHEMA.msg_type.MsgType
CTL = os.path.join(os.path.dirname(rtc.SERVICE), "classroom-ctl")


class Client:
    """A member's connection: request packages out, response packages and free frames in."""

    def __init__(self, port, user_id, user_type):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.buffer = b""
        self.user_id = user_id
        self.token = ""
        answer = self.request(MT.Value("JOIN_ROOM_REQ"), "join_room",
                              {"user_id": user_id, "nickname": user_id, "user_type": user_type})
        self.token = self.answer_of(answer).join_room.token

    def close(self):
        self.socket.close()

    def send(self, msg_type, member, fields, msg_no=None):
        request = SCHEMA.logical.RequestMessage()
        request.token = self.token
        getattr(request, member).SetInParent()
        json_format.ParseDict({member: fields}, request)
        package = SCHEMA.logical.RequestPackage()
        package.head_frame.msg_type = msg_type
        package.head_frame.msg_no = msg_no or uuid.uuid4().hex
        package.head_frame.msg_from_user_id = self.user_id
        package.logical_frame = request.SerializeToString()
        self.socket.sendall(framing.encode_frame(framing.KIND_PACKAGE, package.SerializeToString()))
        return package.head_frame.msg_no

    def request(self, msg_type, member, fields):
        msg_no = self.send(msg_type, member, fields)
        return self.wait(lambda kind, p: kind == framing.KIND_PACKAGE and p.head_frame.msg_no == msg_no)

    def free(self, d):
        free = SCHEMA.kodec.Free(tp=SCHEMA.kodec.Free.Type.Value("LASERPEN"), d=d, ct=1)
        self.socket.sendall(framing.encode_frame(framing.KIND_FREE, free.SerializeToString()))

    def _frame(self, deadline):
        while True:
            if len(self.buffer) >= 4:
                length = struct.unpack(">I", self.buffer[:4])[0]
                if len(self.buffer) >= 4 + length:
                    frame, self.buffer = self.buffer[4:4 + length], self.buffer[4 + length:]
                    kind = (frame[0] >> 4) & 0x07
                    body = framing.inflate(frame[2:]) if frame[0] & framing.COMPRESSED_BIT else frame[2:]
                    return kind, body
            self.socket.settimeout(max(0.01, deadline - time.monotonic()))
            chunk = self.socket.recv(65536)
            if not chunk:
                raise ConnectionError("the service closed the connection")
            self.buffer += chunk

    def wait(self, match, timeout=10):
        """The first frame that matches (kind, parsed body); the others on the way are dropped."""
        deadline = time.monotonic() + timeout
        while True:
            kind, body = self._frame(deadline)
            parsed = body
            if kind == framing.KIND_PACKAGE:
                parsed = SCHEMA.logical.ResponsePackage()
                parsed.ParseFromString(body)
            elif kind == framing.KIND_FREE:
                parsed = SCHEMA.kodec.Free()
                parsed.ParseFromString(body)
            if match(kind, parsed):
                return parsed

    def wait_type(self, msg_type):
        return self.wait(lambda kind, p: kind == framing.KIND_PACKAGE and p.head_frame.msg_type == msg_type)

    @staticmethod
    def answer_of(package):
        return package.logical_frame


STROKE = {"type": 3, "width": 1280, "height": 720,
          "shape_pencil": {"line_width": 4, "points": [{"x": 10, "y": 20}, {"x": 30, "y": 40}]}}


class TeacherAndStudentCase(ServiceCase):
    """A service of its own with the room's teacher (1001) and a student (2001) joined."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.teacher = Client(cls.ports["message_port"], "1001", 3)
        cls.student = Client(cls.ports["message_port"], "2001", 1)

    @classmethod
    def tearDownClass(cls):
        cls.teacher.close()
        cls.student.close()
        super().tearDownClass()


class WhiteboardTest(TeacherAndStudentCase):

    def test_elements_are_numbered_answered_broadcast_and_revoked(self):
        for member, request, answer, broadcast, where in (
                ("pencil", "PENCIL_REQ", "pencil_res", "pencil_broadcast",
                 {"ppt_id": "wb-501", "page_num": 2, "inner_index": 1}),
                ("add_board_pencil", "ADD_BOARD_PENCIL_REQ", "add_board_pencil_res", "add_board_pencil_broadcast",
                 {"board_id": 6})):
            with self.subTest(member):
                fields = dict(STROKE, **where)
                for expected_id in (1, 2):
                    got = self.teacher.request(MT.Value(request), member, fields)
                    body = getattr(Client.answer_of(got), answer)
                    self.assertEqual((body.pencil_id, body.type), (expected_id, 3))
                    heard = self.student.wait_type(MT.Value(request) + 2)
                    element = getattr(Client.answer_of(heard), broadcast)
                    self.assertEqual(element.pencil_id, expected_id)
                    self.assertEqual(len(element.shape_pencil.points), 2)
                kept = self.control("pens", **where)["pencils"]
                self.assertEqual([p["pencil_id"] for p in kept], [1, 2])

        # Undo marks the element revoked, redo restores it; both answered and broadcast.
        target = {"ppt_id": "wb-501", "page_num": 2, "inner_index": 1, "pencil_id": 2}
        for request, answer, broadcast, revoked in (
                ("PPT_PENCIL_UNDO_REQ", "ppt_pencil_undo_res", "PPT_PENCIL_UNDO_BROADCAST", True),
                ("PPT_PENCIL_REDO_REQ", "ppt_pencil_redo_res", "PPT_PENCIL_REDO_BROADCAST", False)):
            with self.subTest(request):
                member = answer.replace("_res", "_req")
                got = self.teacher.request(MT.Value(request), member, target)
                self.assertEqual(getattr(Client.answer_of(got), answer).pencil_id, 2)
                self.student.wait_type(MT.Value(broadcast))
                kept = self.control("pens", ppt_id="wb-501", page_num=2, inner_index=1)["pencils"]
                self.assertEqual(kept[1].get("is_revoked", False), revoked)

        # The list after a pencil id, and a clear.
        got = self.teacher.request(MT.Value("GET_PENCIL_LIST_REQ"), "get_pencil_list",
                                   {"ppt_id": "wb-501", "page_num": 2, "inner_index": 1, "start_pencil_id": 1})
        self.assertEqual([p.pencil_id for p in Client.answer_of(got).get_pencil_list.pencils], [2])
        self.teacher.request(MT.Value("PENCIL_REQ"), "pencil",
                             {"ppt_id": "wb-501", "page_num": 2, "inner_index": 1, "type": 10})
        self.assertEqual(self.control("pens", ppt_id="wb-501", page_num=2, inner_index=1)["pencils"], [])

    def test_laser_frames_and_played_strokes_reach_the_clients(self):
        self.teacher.free(struct.pack("<ii", 1200, 3400))
        free = self.student.wait(lambda kind, p: kind == framing.KIND_FREE)
        self.assertEqual(struct.unpack("<ii", free.d), (1200, 3400))

        # Through the control client a person types into.
        out = subprocess.run([CTL, "--port", str(self.ports["control_port"]), "laser", "x=5000", "y=-1"],
                             capture_output=True, timeout=30, check=True)
        self.assertTrue(json.loads(out.stdout)["ok"])
        for client in (self.teacher, self.student):
            free = client.wait(lambda kind, p: kind == framing.KIND_FREE)
            self.assertEqual(struct.unpack("<ii", free.d), (5000, -1))

        drawn = self.control("draw", user_id="2002", board_id=8, type=9, content="F = m a", points=[[5, 5], [80, 20]])
        self.assertEqual(drawn["pencil_id"], 1)
        for client in (self.teacher, self.student):
            heard = Client.answer_of(client.wait_type(MT.Value("ADD_BOARD_PENCIL_BORADCAST")))
            self.assertEqual(heard.add_board_pencil_broadcast.text_pencil.content, "F = m a")
        bad = subprocess.run([CTL, "--port", str(self.ports["control_port"]), "draw", "user_id=9999"],
                             capture_output=True, timeout=30)
        self.assertEqual(bad.returncode, 1)
        self.assertIn("not in the room", json.loads(bad.stdout)["error"])

    def test_common_files_need_the_rooms_token_and_come_back_whole(self):
        data = b"\x89PNG\r\n\x1a\n" + bytes(range(256)) * 4
        answer = self.upload(self.teacher.token, data)
        self.assertEqual(answer["code"], 0)
        with urllib.request.urlopen(answer["data"]["uri"], timeout=10, context=self.context) as reply:
            self.assertEqual(reply.read(), data)
        for token in ("", "tok-forged"):
            with self.subTest(token=token):
                refused = self.upload(token)
                self.assertEqual(refused["code"], 401)
                self.assertNotIn("data", refused)

    def test_the_screenshot_notice_is_recorded(self):
        since = self.control("status")["next_seq"]
        self.teacher.request(MT.Value("TEACHER_SCREEN_TO_ASSISTANT_REQ"), "teacher_screen_to_assistant_req",
                             {"screen_url": "https://x/1.png", "courseware_id": "cw-71-a", "page": 3,
                              "is_auto_screen": True})
        events = self.control("events", since=since, where={"event": "screenshot"})["events"]
        self.assertEqual(len(events), 1)
        self.assertEqual({k: events[0][k] for k in ("screen_url", "courseware_id", "page", "is_auto_screen", "user_id")},
                         {"screen_url": "https://x/1.png", "courseware_id": "cw-71-a", "page": 3,
                          "is_auto_screen": True, "user_id": "1001"})


if __name__ == "__main__":
    unittest.main()
