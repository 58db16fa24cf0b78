"""The room's courseware between two real clients of the message server: the catalogues answered
from the lesson, page changes answered under the requester's message number and broadcast to the
other, the room's current courseware, page, step and board kept, the step question, a student
refused, and the teacher the control port plays turning pages and boards for a student's client.

Run by CTest (classroom_service_pages_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import json
import subprocess
import unittest

from test_whiteboard import TeacherAndStudentCase, CTL, MT, Client
from classroom_service.families.courseware import CoursewareFamily  # noqa: E402 (test_whiteboard sets the path)


class PagesTest(TeacherAndStudentCase):

    def catalogue(self, client):
        return Client.answer_of(client.request(MT.Value("GET_PPT_INFO_REQ"), "get_ppt_info", {})).get_ppt_info

    def step_of(self, ppt_id, page):
        got = self.teacher.request(MT.Value("GET_PPT_ANIMATION_CURRENT_STEP_REQ"),
                                   "get_ppt_animation_current_step_req", {"ppt_id": ppt_id, "page_num": page})
        body = Client.answer_of(got).get_ppt_animation_current_step_res
        return body.ppt_id, body.page_num, body.current_step

    def test_the_catalogues_come_from_the_lesson(self):
        info = self.catalogue(self.teacher)
        self.assertEqual([(p.ppt_id, p.page_num, p.original_width, p.original_height) for p in info.ppts],
                         [("ppt-501", 15, 1280, 720), ("ppt-502", 8, 1024, 768)])
        config = Client.answer_of(self.teacher.request(MT.Value("COURSEWARE_CONFIG_REQ"), "courseware_config_req",
                                                       {})).courseware_config_res.courseware_config
        self.assertEqual([(c.courseware_id, c.page_count, len(c.page_list)) for c in config], [("cw-71", 3, 3)])
        media = Client.answer_of(self.teacher.request(MT.Value("QUERY_MEDIA_INFO_REQ"), "query_media_info",
                                                      {})).query_media_info_res
        self.assertEqual(([a.audio_id for a in media.audios], [v.video_id for v in media.videos]),
                         (["a-118"], ["v-301"]))

        # The animation steps of each page are the lesson's, padded for pages it does not list.
        original = self.control("room")["room"]["ppts"]
        self.control("set_room", ppts=[{"ppt_id": "ppt-9", "ppt_name": "Short", "page_num": 4, "original_width": 800,
                                        "original_height": 600, "steps": [2, 0]}])
        try:
            self.assertEqual(CoursewareFamily.steps_of(self.control("room")["room"]["ppts"][0]), [2, 0, 2, 0])
            self.assertEqual([p.ppt_id for p in self.catalogue(self.student).ppts], ["ppt-9"])
        finally:
            self.control("set_room", ppts=original)

    def test_page_changes_are_answered_broadcast_and_kept(self):
        cases = [
            # ppt id, page, step, inner index, type
            ("ppt-502", 4, 1, 0, 0),
            ("ppt-502", 5, 0, 0, 0),
            ("cw-71", 2, 0, 1, 1),
        ]
        for ppt_id, page, step, inner, kind in cases:
            with self.subTest(ppt_id=ppt_id, page=page):
                msg_no = "mediator-%s-%d" % (ppt_id, page)
                self.teacher.send(MT.Value("CHANGE_PPT_PAGE_REQ"), "change_ppt_page",
                                  {"ppt_id": ppt_id, "page_num": page, "page_step": step, "inner_index": inner,
                                   "ppt_type": kind, "page_count": 8, "original_width": 1024,
                                   "original_height": 768}, msg_no=msg_no)
                answer = self.teacher.wait_type(MT.Value("CHANGE_PPT_PAGE_RES"))
                self.assertEqual(answer.head_frame.msg_no, msg_no, "under the requester's number")
                body = Client.answer_of(answer).change_ppt_page_res
                self.assertEqual((body.ppt_id, body.page_num, body.page_step), (ppt_id, page, step))
                heard = Client.answer_of(self.student.wait_type(MT.Value("CHANGE_PPT_PAGE_BROADCAST")))
                self.assertEqual((heard.change_ppt_page_broadcast.ppt_id, heard.change_ppt_page_broadcast.page_num),
                                 (ppt_id, page))
                info = self.catalogue(self.student)
                self.assertEqual((info.current_id, info.current_page, info.current_step, info.current_inner_index,
                                  info.current_ppt_type), (ppt_id, page, step, inner, kind))
                self.assertEqual(self.control("room")["room"]["ppt_board_status"], 1)

        # The step question answers the step each page was last shown at; a page not shown, 0.
        self.assertEqual(self.step_of("ppt-502", 4), ("ppt-502", 4, 1))
        self.assertEqual(self.step_of("ppt-502", 7), ("ppt-502", 7, 0))

        # A student may not turn the class's page.
        refused = self.student.request(MT.Value("CHANGE_PPT_PAGE_REQ"), "change_ppt_page",
                                       {"ppt_id": "ppt-501", "page_num": 9})
        self.assertEqual(refused.result_frame.code, 403)
        self.assertEqual(self.catalogue(self.teacher).current_id, "cw-71")

    def test_the_board_is_answered_broadcast_and_kept(self):
        answer = self.teacher.request(MT.Value("CHANGE_BOARD_REQ"), "change_board",
                                      {"board_id": 7, "width": 1000, "height": 600})
        self.assertEqual(Client.answer_of(answer).change_board_res.board_id, 7)
        heard = Client.answer_of(self.student.wait_type(MT.Value("CHANGE_BOARD_BROADCAST")))
        self.assertEqual(heard.change_board_broadcast.board_id, 7)
        self.assertEqual(self.control("room")["room"]["ppt_board_status"], 2)
        self.assertEqual(self.control("pens", board_id=7)["board_id"], 7)

    def test_the_played_teacher_turns_pages_and_boards_for_a_students_client(self):
        self.control("turn_page", ppt_id="ppt-501", page_num=3, page_step=2)
        heard = Client.answer_of(self.student.wait_type(MT.Value("CHANGE_PPT_PAGE_BROADCAST")))
        change = heard.change_ppt_page_broadcast
        self.assertEqual((change.ppt_id, change.page_num, change.page_step, change.page_count, change.original_width),
                         ("ppt-501", 3, 2, 15, 1280))
        self.assertEqual(self.teacher.wait_type(MT.Value("CHANGE_PPT_PAGE_BROADCAST")).head_frame.msg_from_user_id,
                         "1001", "every connected client hears it, in the teacher's name")

        # Typed by a person: the next page by default.
        out = subprocess.run([CTL, "--port", str(self.ports["control_port"]), "turn_page"],
                             capture_output=True, timeout=30, check=True)
        self.assertEqual(json.loads(out.stdout)["current_ppt"]["current_page"], 4)
        self.assertEqual(Client.answer_of(self.student.wait_type(MT.Value("CHANGE_PPT_PAGE_BROADCAST")))
                         .change_ppt_page_broadcast.page_num, 4)

        switched = self.control("switch_board", board_id=12)
        self.assertEqual((switched["board_id"], switched["ppt_board_status"]), (12, 2))
        heard = Client.answer_of(self.student.wait_type(MT.Value("CHANGE_BOARD_BROADCAST")))
        self.assertEqual(heard.change_board_broadcast.board_id, 12)
        self.assertEqual(self.control("switch_board")["board_id"], 13)
        self.assertEqual(self.control("switch_board", board_id=50)["board_id"], 50)
        self.assertEqual(self.control("switch_board")["board_id"], 50, "the last board stays the last")


if __name__ == "__main__":
    unittest.main()
