"""The message server's rooms, one a lesson: a join goes into the room of its live id, broadcasts
stay inside a room, a re-join finds its room by the token, lessons are set on the control port
("lesson"), an open class runs around the present; with --keys-file a join's sign is checked.

Run by CTest (classroom_service_lessons_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import hashlib
import hmac
import os
import tempfile
import time

from servicecase import ServiceCase
from test_whiteboard import MT, Client

SIGN_KEY = "sign-key-lessons"


def signed(fields):
    text = "&".join("%s=%s" % (k, fields[k]) for k in sorted(fields))
    return dict(fields, sign=hmac.new(SIGN_KEY.encode(), text.encode(), hashlib.sha256).hexdigest())


class LessonClient(Client):
    """A member who joins the room of a lesson with signed join data (or a wrong sign)."""

    def __init__(self, port, user_id, user_type, live_id, bad_sign=False):
        self.socket = __import__("socket").create_connection(("127.0.0.1", port), timeout=10)
        self.buffer = b""
        self.user_id = user_id
        self.token = ""
        join = signed({"live_id": live_id, "app_id": "app-lessons", "avatar_url": "", "nickname": user_id,
                       "room_index": 1, "timestamp": int(time.time() * 1000), "user_id": user_id,
                       "user_type": user_type})
        if bad_sign:
            join["sign"] = "0" * 64
        self.answer = self.request(MT.Value("JOIN_ROOM_REQ"), "join_room", join)
        self.token = self.answer.logical_frame.join_room.token


class LessonsTest(ServiceCase):
    @classmethod
    def setUpClass(cls):
        cls.keys_folder = tempfile.TemporaryDirectory()
        keys = os.path.join(cls.keys_folder.name, "keys.ini")
        with open(keys, "w") as out:
            out.write("[keys]\n0=app-lessons\n1=%s\n" % SIGN_KEY)
        cls.SERVICE_ARGS = ("--keys-file", keys)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.keys_folder.cleanup()

    def test_each_lesson_is_a_room_of_its_own(self):
        self.control("set_room", lesson="live-open", class_type=3, provider=1, video_source_type=2,
                     count_down={"start_time": 1000, "wait_time": 30})
        port = self.ports["message_port"]
        teacher = LessonClient(port, "1001", 3, "live-open")
        other = LessonClient(port, "1001", 3, "live-20481")
        try:
            join = teacher.answer.logical_frame.join_room
            self.assertEqual(teacher.answer.result_frame.code, 0)
            self.assertEqual((join.live_info.type, join.live_info.config.provider, join.video_source_type),
                             (3, 1, 2))
            self.assertEqual((join.count_down.start_time, join.count_down.wait_time), (1000, 30))
            now = int(time.time() * 1000)
            self.assertLess(join.live_info.begin_time, now)
            self.assertGreater(join.live_info.end_time, now)
            self.assertEqual(other.answer.logical_frame.join_room.live_info.type, 1)

            # Class begin in the open class reaches its own room only.
            teacher.request(MT.Value("LIVE_STATUS_CHANGE_REQ"), "live_status_change", {"status": 1})
            self.assertEqual(self.control("room", lesson="live-open")["room"]["live_status"], 1)
            self.assertEqual(self.control("room")["room"]["live_status"], 0)
            other.request(MT.Value("LIVE_STATUS_CHANGE_REQ"), "live_status_change", {"status": 4})
            broadcast = MT.Value("LIVE_STATUS_CHANGE_BROADCAST")
            seen = other.wait_type(broadcast)
            self.assertEqual(seen.logical_frame.live_status_change.status, 4, "its own room's broadcast")
            self.assertEqual(self.control("room", lesson="live-open")["room"]["live_status"], 1)
            self.assertIn("live-open", self.control("lessons")["lessons"])
        finally:
            teacher.close()
            other.close()

    def test_a_re_join_finds_the_room_of_its_token(self):
        port = self.ports["message_port"]
        self.control("set_room", lesson="live-small", class_type=2, live_status=4)
        first = LessonClient(port, "1001", 3, "live-small")
        token = first.token
        first.close()
        again = Client.__new__(Client)
        again.socket = __import__("socket").create_connection(("127.0.0.1", port), timeout=10)
        again.buffer, again.user_id, again.token = b"", "1001", token
        try:
            answer = again.request(MT.Value("RE_JOIN_REQ"), "re_join", {})
            self.assertEqual(answer.result_frame.code, 0)
            self.assertEqual(answer.logical_frame.re_join.live_status, 4)
        finally:
            again.close()

    def test_a_join_with_a_wrong_sign_is_refused(self):
        client = LessonClient(self.ports["message_port"], "1001", 3, "live-20481", bad_sign=True)
        try:
            self.assertEqual(client.answer.result_frame.code, 401)
            self.assertEqual(client.answer.result_frame.msg, "sign mismatch")
            self.assertEqual(client.token, "")
        finally:
            client.close()
