"""A lesson other than the first room, as the schedule offers it: every lesson's room, however it was
made (set_lessons, set_room with "lesson", a join into a new live id), gets the served addresses
of the courseware hosts, the media pictures and the avatars; its courseware is served, its
members' tokens upload common files; the six-seat commands act on the lesson they name or on
--six-seat-lesson; user ids typed as numbers name their members.

Run by CTest (classroom_service_second_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import subprocess
import unittest
import urllib.error
import urllib.request

import test_rtc_room as rtc
from servicecase import ServiceCase
from test_lessons import LessonClient
from test_whiteboard import CTL, MT

SIX_SEAT = "live-six"
STUDENTS = ("2001", "2002", "2003", "2004")


class SecondLesson(ServiceCase):
    SERVICE_ARGS = ("--serve-courseware", "--serve-avatars", "--serve-media-pictures", "--rtc-app-id", rtc.APP_ID,
                    "--six-seat-lesson", SIX_SEAT, "--six-seat")

    def room(self, lesson=None):
        return self.control("room", **({"lesson": lesson} if lesson else {}))["room"]

    def fetch(self, address):
        try:
            with urllib.request.urlopen(address, timeout=10, context=self.context) as reply:
                return reply.status, reply.read()
        except urllib.error.HTTPError as error:
            return error.code, b""

    def served_addresses(self, room):
        return (room["reactive_host"], room["reactive_frames_url"], room["ppt_base_url"], room["thumbnail_base_url"],
                sorted(m["avatar_url"] for m in room["members"] if m["user_id"] in ("1001", "2001")))

    def test_every_way_of_making_a_lesson_gives_it_the_served_addresses(self):
        first = self.served_addresses(self.room())
        host = "https://127.0.0.1:%d" % self.ports["courseware_ports"]["ppt_cn"]
        self.assertEqual(first[:3], (host, host + "/frames/", host + "/ppt/"))

        self.control("set_lessons", uid=1001, lessons=[{"live_id": "live-scheduled", "course_name": "Scheduled"}])
        self.control("set_room", lesson="live-set", class_type=3)
        joined = LessonClient(self.ports["message_port"], "1001", 3, "live-joined")
        try:
            self.assertEqual(joined.answer.result_frame.code, 0)
            for lesson in ("live-scheduled", "live-set", "live-joined", SIX_SEAT):
                with self.subTest(lesson=lesson):
                    room = self.room(lesson)
                    self.assertEqual(self.served_addresses(room), first)
                    # The addresses lead to the lesson's courseware, covers and pictures.
                    ppt = room["ppts"][0]["ppt_id"]
                    self.assertEqual(self.fetch("%s%s/%s.html" % (room["ppt_base_url"], ppt, ppt))[0], 200)
                    self.assertEqual(self.fetch("%s%s/image/1.jpg" % (room["ppt_base_url"], ppt))[0], 200)
                    video = room["videos"][0]
                    self.assertEqual(self.fetch(room["thumbnail_base_url"] + video["img_relative_path"] + "_1.jpg")[0],
                                     200)
                    self.assertEqual(self.fetch(self.served_addresses(room)[4][0])[0], 200)
        finally:
            joined.close()

    def test_a_lessons_own_courseware_and_videos_are_served(self):
        own = {"ppt_id": "ppt-777", "ppt_name": "Light and shadow", "page_num": 4, "original_height": 600,
               "original_width": 800, "steps": [0, 0, 0, 0]}
        room = self.control("set_room", lesson="live-own", ppts=[own],
                            videos=[{"video_id": "v-9", "video_name": "Shadows", "img_relative_path": "v-9/t/",
                                     "thumb_num": 2}])["room"]
        self.assertEqual(self.fetch(room["ppt_base_url"] + "ppt-777/image/4.jpg")[0], 200)
        self.assertEqual(self.fetch(room["ppt_base_url"] + "ppt-777/image/5.jpg")[0], 404)
        self.assertEqual(self.fetch(room["thumbnail_base_url"] + "v-9/t/_2.jpg")[0], 200)

    def test_a_second_lessons_token_uploads(self):
        teacher = LessonClient(self.ports["message_port"], "1001", 3, "live-upload")
        try:
            since = self.control("status")["next_seq"]
            answer = self.upload(teacher.token)
            self.assertEqual(answer["code"], 0, answer)
            event = self.control("events", since=since, where={"event": "common_file_upload"})["events"][0]
            self.assertEqual((event["user_id"], event["live_id"]), ("1001", "live-upload"))
            self.assertEqual(self.upload("tok-forged")["code"], 401)
        finally:
            teacher.close()

    def six_seat_students(self, **lesson):
        return self.control("six_seat_students", **lesson)["students"]

    def test_the_six_seat_students_are_in_the_six_seat_lesson(self):
        channel = SIX_SEAT + "-communication"
        self.assertEqual(self.room(SIX_SEAT)["class_type"], 2)
        self.assertEqual(sorted(self.room(SIX_SEAT)["rtc_members"]), sorted(STUDENTS))
        self.assertEqual([(s["user_id"], s["channel"]) for s in self.six_seat_students()],
                         [(u, channel) for u in STUDENTS])
        self.assertEqual(self.six_seat_students(lesson=SIX_SEAT), self.six_seat_students(live_id=SIX_SEAT))
        self.assertEqual(self.six_seat_students(lesson="live-20481"), [])
        self.assertEqual(self.room()["rtc_members"], {})

        # The teacher in that lesson seats two of them: they broadcast in its channel.
        teacher = LessonClient(self.ports["message_port"], "1001", 3, SIX_SEAT)
        try:
            teacher.request(MT.Value("CHANGE_RTC_ROOM_WINDOW_LIST_REQ"), "change_rtc_room_window_list",
                            {"window_list": [{"window_id": "0", "user_id": "1001"},
                                             {"window_id": "1", "user_id": "2001"},
                                             {"window_id": "2", "user_id": "2002"}]})
            self.assertTrue(self.until(lambda: {s["user_id"]: s["role"] for s in self.six_seat_students()}
                                       == {"2001": 1, "2002": 1, "2003": 2, "2004": 2}))
        finally:
            teacher.close()

        # A student of another lesson joins there, not here; typed as a number, the id is the member's.
        self.control("enter", lesson="live-other", user_id=2001)
        joined = self.control("six_seat_join", lesson="live-other", user_id=2001, video="none", audio="none")
        self.assertEqual(joined["student"]["channel"], "live-other-communication")
        self.control("six_seat_leave", lesson="live-other", user_id=2001)
        self.assertEqual(self.six_seat_students(lesson="live-other"), [])
        self.assertEqual(len(self.six_seat_students()), 4)

    def test_user_ids_typed_as_numbers(self):
        """classroom-ctl sends 2003 as a JSON number: the commands take it as the member 2003."""
        self.control("enter", lesson="live-typed", user_id="2003")
        cases = (("video_join", lambda room: "2003" in room["rtc_members"]),
                 ("video_hand", lambda room: room["rtc_hands_up"] == ["2003"]),
                 ("video_leave", lambda room: room["rtc_offline"] == ["2003"]))
        for command, done in cases:
            with self.subTest(command=command):
                typed = subprocess.run([CTL, "--port", str(self.ports["control_port"]), command, "lesson=live-typed",
                                        "user_id=2003"], capture_output=True, text=True, timeout=30)
                self.assertEqual(typed.returncode, 0, typed.stdout + typed.stderr)
                self.assertTrue(done(self.room("live-typed")))


if __name__ == "__main__":
    unittest.main()
