"""The six-seat class's simulated students against a real teacher: a message-server client and an
RTC client (signalling and a UDP socket) in the lesson's channel.

Run by CTest (classroom_service_sixseat_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import time
import unittest

import test_rtc_room as rtc
from servicecase import ServiceCase
from test_whiteboard import MT, Client

VIDEO, AUDIO = 96, 111
STUDENTS = ("2001", "2002", "2003", "2004")


def seat(window_id, user_id):
    return {"window_id": window_id, "user_id": user_id}


class SixSeatTest(ServiceCase):
    SERVICE_ARGS = ("--rtc-app-id", rtc.APP_ID, "--six-seat")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.teacher = Client(cls.ports["message_port"], "1001", 3)
        cls.channel = "%s-communication" % cls.room()["live_id"]
        cls.media = rtc.Client(cls, cls.channel, 1001, role=2)

    @classmethod
    def tearDownClass(cls):
        cls.media.close()
        cls.teacher.close()
        super().tearDownClass()

    @classmethod
    def room(cls):
        cls.control_lines.send({"cmd": "room"})
        return cls.control_lines.read()["room"]

    def setUp(self):
        # Nobody seated, nothing forbidden: every student is audience again, its sender gone.
        self.control("set_room", rtc_windows=[], rtc_stood_out=[], rtc_mic_disabled=[], rtc_video_disabled=[])
        self.assertTrue(self.until(lambda: all(s["role"] == 2 and not s["sender_pid"] for s in self.students())))
        self.media.received(0.2)

    def students(self):
        return self.control("six_seat_students")["students"]

    def student(self, user_id):
        return next(s for s in self.students() if s["user_id"] == user_id)

    def publish(self, windows, stood_out=()):
        self.teacher.request(MT.Value("CHANGE_RTC_ROOM_WINDOW_LIST_REQ"), "change_rtc_room_window_list",
                             {"window_list": list(windows), "stage_list": list(stood_out)})

    def forbid(self, kind, user_id, on):
        member = "forbid_rct_mic" if kind == "mic" else "forbid_rct_video"
        self.teacher.request(MT.Value("FORBID_RTC_MIC_REQ" if kind == "mic" else "FORBID_RTC_VIDEO_REQ"), member,
                             {"user_id": user_id, "operation": 1 if on else 0})

    def streams(self, seconds=2.0):
        """(uid, payload type) of what reaches the teacher's socket within the time."""
        return {(int.from_bytes(p[8:12], "big"), p[1] & 0x7F) for p in self.media.received(seconds)}

    def streams_settle(self, expected, timeout=20):
        """Waits until the teacher receives exactly these streams."""
        deadline = time.monotonic() + timeout
        seen = None
        while time.monotonic() < deadline:
            seen = self.streams(1.5)
            if seen == expected:
                return
        self.assertEqual(seen, expected)

    def test_the_students_joined_at_start_as_audience_and_the_teacher_seats_them(self):
        room = self.room()
        self.assertEqual(room["class_type"], 2)
        self.assertEqual(sorted(room["rtc_members"]), sorted(STUDENTS))
        self.assertEqual([(s["user_id"], s["uid"], s["channel"]) for s in self.students()],
                         [(u, int(u), self.channel) for u in STUDENTS])

        # The teacher's join answer lists everybody and, in this class, no seat the service chose.
        answer = self.teacher.request(MT.Value("JOIN_RTC_ROOM_REQ"), "join_rtc_room", {"channel_user_id": 1001})
        joined = answer.logical_frame.join_rtc_room_res
        self.assertEqual(sorted(u.user_id for u in joined.user_list), sorted(STUDENTS + ("1001",)))
        self.assertEqual(len(joined.window_list), 0)
        self.assertEqual(self.streams(0.5), set(), "audience sends nothing")

        # A strip seat and a stood-out window both seat their students; the others stay audience.
        self.publish([seat("0", "1001"), seat("1", "2001"), seat("3", "2003")],
                     [{"window_id": "2", "user_id": "2002", "width": 320, "height": 240, "point": {"x": 100}}])
        for uid in (2001, 2002, 2003):
            self.media.signal.wait_for("user_joined", timeout=15, uid=uid)
        self.streams_settle({(uid, pt) for uid in (2001, 2002, 2003) for pt in (VIDEO, AUDIO)})
        self.assertEqual({s["user_id"]: (s["role"], s["seat"]) for s in self.students()},
                         {"2001": (1, "1"), "2002": (1, "2"), "2003": (1, "3"), "2004": (2, "")})
        # Each filled student sends a ball of a colour of its own, so that a tile tells whose picture
        # it shows (2004 may have joined again by six_seat_join in another test).
        videos = [s["video"] for s in self.students() if s["user_id"] != "2004"]
        self.assertTrue(all(v.startswith("ball:#") for v in videos), videos)
        self.assertEqual(len(set(videos)), 3, videos)

        # A new list without 2002 and 2003 makes them audience again; 2004 takes a seat.
        self.publish([seat("0", "1001"), seat("1", "2001"), seat("2", "2004")])
        for uid in (2002, 2003):
            self.media.signal.wait_for("user_offline", timeout=15, uid=uid, reason=2)
        self.streams_settle({(uid, pt) for uid in (2001, 2004) for pt in (VIDEO, AUDIO)})
        self.assertFalse(self.student("2002")["sender_pid"] or self.student("2003")["sender_pid"])

    def test_forbids_drop_that_stream_at_the_relay_until_lifted(self):
        self.publish([seat("0", "1001"), seat("1", "2001"), seat("2", "2002")])
        both = {(uid, pt) for uid in (2001, 2002) for pt in (VIDEO, AUDIO)}
        self.streams_settle(both)
        cases = (("mic", "2001", (2001, AUDIO), ["audio"]),
                 ("camera", "2002", (2002, VIDEO), ["video"]))
        for kind, user_id, stream, banned in cases:
            with self.subTest(kind):
                self.forbid(kind, user_id, True)
                self.streams_settle(both - {stream})
                self.assertEqual(self.student(user_id)["banned"], banned)
                self.assertGreater(next(m for m in self.control("rtc_members", channel=self.channel)["members"]
                                        if m["uid"] == stream[0])["counters"]["banned"], 0)
                self.forbid(kind, user_id, False)
                self.streams_settle(both)
                self.assertEqual(self.student(user_id)["banned"], [])

    def test_a_student_who_leaves_is_gone_from_channel_rtc_room_and_classroom(self):
        self.publish([seat("0", "1001"), seat("1", "2004")])
        self.media.signal.wait_for("user_joined", timeout=15, uid=2004)
        since = self.control("status")["next_seq"]
        sender = self.student("2004")["sender_pid"]
        self.assertGreater(sender, 0)
        self.control("video_hand", user_id="2004")
        hand = self.teacher.wait_type(MT.Value("RTC_HANDS_UP_BROADCAST")).logical_frame.rtc_hands_up_broadcast
        self.assertEqual((hand.user_id, hand.operation), ("2004", 1))

        self.control("six_seat_leave", user_id="2004")
        self.media.signal.wait_for("user_offline", timeout=15, uid=2004, reason=0)
        self.assertTrue(self.control("wait", where={"event": "rtc_sender_end", "pid": sender}, since=since)["found"])
        self.teacher.wait(lambda kind, p: p.head_frame.msg_type == MT.Value("USER_LIST_CHANGE_BROADCAST")
                          and p.logical_frame.user_list_change.user_id == "2004"
                          and p.logical_frame.user_list_change.change_type == 1)
        room = self.room()
        self.assertNotIn("2004", room["present"])
        self.assertNotIn("2004", room["rtc_members"])
        self.assertIn("2004", room["rtc_offline"])
        self.assertNotIn("2004", room["rtc_hands_up"])
        self.assertNotIn("2004", [s["user_id"] for s in self.students()])

        # Back in the room, it joins again as audience: the window list still seats it.
        self.control("enter", user_id="2004")
        self.assertEqual(self.control("six_seat_join", user_id="2004")["student"]["role"], 1)
        self.media.signal.wait_for("user_joined", timeout=15, uid=2004)

    def test_bad_joins_say_what_is_wrong_and_join_nobody(self):
        before = self.students()
        for request in ({"cmd": "six_seat_join", "user_id": "2999"},
                        {"cmd": "six_seat_join", "user_id": "1001"},
                        {"cmd": "six_seat_join", "user_id": "2001", "video": "purple"},
                        {"cmd": "six_seat_join", "user_id": "2001", "video": "ball:#12345"},
                        {"cmd": "six_seat_leave", "user_id": "2999"}):
            self.control_lines.send(request)
            answer = self.control_lines.read()
            self.assertFalse(answer["ok"], request)
            self.assertTrue(answer["error"], request)
        self.assertEqual(self.students(), before)


if __name__ == "__main__":
    unittest.main()
