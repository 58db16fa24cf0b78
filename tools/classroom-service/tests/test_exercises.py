"""The interactive courseware's exercises between real clients of the message server: start, status
and stop with the pages kept, the students the service plays answering, the analysis; a member's
privilege granted and revoked through the control port; the exercise report page of the HTTPS
side behind the room's token, and a page's request frame answered back to its window.

Run by CTest (classroom_service_exercises_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import json
import time
import urllib.error
import urllib.parse
import urllib.request
import uuid

from test_whiteboard import TeacherAndStudentCase, MT, SCHEMA, Client

from classroom_service import framing


class ExerciseTest(TeacherAndStudentCase):

    def start(self, page, questions=2):
        got = self.teacher.request(MT.Value("COURSEWARE_EXERCISE_START_REQ"), "courseware_exercise_start_req", {
            "courseware_id": "cw-71", "courseware_url": "https://h/reactive/cw-71/quiz-1/index.html",
            "questions_count": questions, "online_user_count": 5, "page_num": page, "countdown_seconds": 30,
            "courseware_questions": [{"right_answer": ["B"], "question_type": "single"}] * questions})
        return Client.answer_of(got).courseware_exercise_start_res.courseware_exercise_id

    def status(self):
        got = self.teacher.request(MT.Value("GET_COURSEWARE_EXERCISE_STATUS_REQ"),
                                   "get_courseware_exercise_status_req", {})
        return Client.answer_of(got).get_courseware_exercise_status_res

    def stop(self, exercise_id):
        return self.teacher.request(MT.Value("COURSEWARE_EXERCISE_STOP_REQ"), "courseware_exercise_stop_req",
                                    {"courseware_exercise_id": exercise_id})

    def test_an_exercise_runs_until_stopped_and_its_page_stays_listed(self):
        first = self.start(2)
        self.assertTrue(first)
        heard = Client.answer_of(self.student.wait_type(MT.Value("COURSEWARE_EXERCISE_START_BROADCAST")))
        self.assertEqual(heard.courseware_exercise_start_broadcast.page_num, 2)
        status = self.status()
        self.assertEqual(status.unfinished_courseware_exercise_id, first)

        self.assertEqual(self.stop(first).result_frame.code, 0)
        self.student.wait_type(MT.Value("COURSEWARE_EXERCISE_STOP_BROADCAST"))
        second = self.start(3)
        status = self.status()
        self.assertEqual(status.unfinished_courseware_exercise_id, second)
        pages = {item.courseware_exercise_id: item.page_num for item in status.courseware_exercise_list}
        self.assertEqual((pages[first], pages[second]), (2, 3))

        self.assertEqual(self.stop(second).result_frame.code, 0)
        self.assertEqual(self.status().unfinished_courseware_exercise_id, "")
        # A stop of what the room does not have is refused.
        self.assertEqual(self.stop("cwe-none").result_frame.code, 404)

    def test_the_played_students_answer_each_question_by_themselves(self):
        # The room's present students but the connected 2001: 2002, 2003 and 2004.
        self.control("set_room", students_answer_after_ms=50)
        try:
            exercise_id = self.start(2, questions=2)
            deadline = time.monotonic() + 10
            counts = []
            while time.monotonic() < deadline:
                counts = []
                for index in (0, 1):
                    got = self.teacher.request(MT.Value("GET_COURSEWARE_EXERCISE_ANALYSIS_REQ"),
                                               "get_courseware_exercise_analysis_req",
                                               {"courseware_exercise_id": exercise_id, "question_index": index})
                    analysis = Client.answer_of(got).get_courseware_exercise_analysis_res
                    counts.append((analysis.completion_count, analysis.correct_count))
                if all(done == 3 for done, _ in counts):
                    break
                time.sleep(0.05)
            # A student misses the question whose index and id add up to a multiple of 3: 2004 the
            # first, 2003 the second.
            self.assertEqual(counts, [(3, 2), (3, 2)])
            self.stop(exercise_id)
        finally:
            self.control("set_room", students_answer_after_ms=0)

    def test_the_teacher_played_by_the_control_port_grants_and_revokes(self):
        granted = self.control("grant", user_id="2001")
        self.assertEqual(granted["privileges"], {"2001": 1})
        mine = Client.answer_of(self.student.wait_type(MT.Value("GRANT_PRIVILEGE_P2P")))
        self.assertEqual(mine.grant_privilege_p2p.type, 1)
        room = Client.answer_of(self.teacher.wait_type(MT.Value("GRANT_PRIVILEGE_BROADCAST")))
        self.assertEqual(room.grant_privilege_broadcast.user_id, "2001")

        revoked = self.control("grant", user_id="2001", granted=False)
        self.assertEqual(revoked["privileges"], {})
        mine = Client.answer_of(self.student.wait_type(MT.Value("REVOKE_PRIVILEGE_P2P")))
        self.assertEqual(mine.revoke_privilege_p2p.type, 1)

    # -- the report page -------------------------------------------------------------

    def fetch(self, query):
        address = self.ports["report_domain"] + "/?" + urllib.parse.urlencode(query)
        try:
            with urllib.request.urlopen(address, timeout=10, context=self.context) as reply:
                return reply.status, reply.read().decode()
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode()

    def test_the_report_page_needs_the_rooms_token(self):
        self.assertEqual(self.ports["report_domain"], "https://127.0.0.1:%d/js-pc" % self.ports["https_port"])
        query = {"html_name": "assistant_report", "user_type": 3, "page_type": 3, "window_id": 77,
                 "token": self.teacher.token, "courseware_exercise_id": "", "questions_count": 2}
        status, page = self.fetch(query)
        self.assertEqual(status, 200)
        self.assertIn("socket_proxy_request", page)
        self.assertIn("__tavoraJs", page)
        for changed, expected in (({"token": "tok-forged"}, 401), ({"token": ""}, 401),
                                  ({"html_name": "group_pk"}, 404)):
            with self.subTest(changed):
                self.assertEqual(self.fetch(dict(query, **changed))[0], expected)

        since = self.control("status")["next_seq"]
        beacon = urllib.request.Request(self.ports["report_domain"] + "/report",
                                        json.dumps({"kind": "status", "window_id": "77", "seq": 1}).encode())
        with urllib.request.urlopen(beacon, timeout=10, context=self.context) as reply:
            self.assertEqual(reply.status, 204)
        events = self.control("events", since=since, where={"event": "report_page"})["events"]
        self.assertEqual([(e["kind"], e["window_id"]) for e in events], [("status", "77")])

    def test_a_pages_request_frame_is_answered_to_its_window(self):
        # As the report page builds it: the header's "window_id", the token in the request.
        request = SCHEMA.logical.RequestMessage()
        request.token = self.teacher.token
        request.get_courseware_exercise_status_req.SetInParent()
        package = SCHEMA.logical.RequestPackage()
        package.head_frame.msg_type = MT.Value("GET_COURSEWARE_EXERCISE_STATUS_REQ")
        package.head_frame.msg_no = uuid.uuid4().hex
        package.head_frame.extended_fields["window_id"] = "4242"
        package.logical_frame = request.SerializeToString()
        self.teacher.socket.sendall(framing.encode_frame(framing.KIND_PACKAGE, package.SerializeToString()))
        answer = self.teacher.wait(lambda kind, p: kind == framing.KIND_PACKAGE
                                   and p.head_frame.msg_no == package.head_frame.msg_no)
        self.assertEqual(answer.head_frame.msg_type, MT.Value("GET_COURSEWARE_EXERCISE_STATUS_RES"))
        self.assertEqual(dict(answer.head_frame.extended_fields), {"window_id": "4242"})


if __name__ == "__main__":
    import unittest
    unittest.main()
