"""The courseware and whiteboard family: the elements of pages and boards, page changes and steps,
the room's courseware list and interactive courseware configuration, the courseware exercises and
the screenshot hand-over; the laser pointer's frames are relayed to the others of the room.

Every element gets its pencil id from the service, counted per courseware page (courseware id,
page and inner index) or per board from 1. Answers go to the requester under its message number,
broadcasts to the others. The lesson's courseware lists each classical courseware with its page
count, page size and the animation steps of each page ("steps", which the courseware hosts' viewer
page shows); the room keeps its current courseware, page, step and inner index, the step each page
was last shown at (what the step question answers; 0 for a page not shown yet), the board shown
and whether the board or the courseware is up. Another member of the room draws, turns the page,
switches the board or answers an exercise through the control port's "as_user"; "draw" and
"laser" play a member's element and laser point in short, "turn_page" and "switch_board" the
teacher's page and board for a client joined as a student, "pens" shows the elements kept and
"pens_clear" forgets them. An
exercise keeps what was started (courseware, page, questions, countdown) and the students'
answers; the status lists every exercise of the room with its page and names the one still
running ("set_room" with "exercises": {} and "unfinished_exercise": "" starts the room without
any). With "students_answer_after_ms" above 0 the played students answer each question of an
exercise by themselves. The teacher's screenshot hand-over is recorded as a "screenshot" event.
"""

import base64
import struct

from google.protobuf import json_format

from ..events import now_ms
from .base import Family, command, handles, register
from .interactive import InteractiveFamily

CLEAR = 10          # the element kind that clears a page or board
TEACHER = "1001"    # the teacher the control port plays
BOARD_COURSEWARE, BOARD_WHITEBOARD = 1, 2  # the room's ppt_board_status
LAST_BOARD = 50
ALL_RIGHT = 3       # a question report's complete_level: every answer right
UNKNOWN_CODE = 404  # an undo, redo or stop of something the room does not have


@register
class CoursewareFamily(Family):
    name = "courseware and whiteboard"
    settable = ("ppts", "ppt_base_url", "current_ppt", "courseware_config", "exercises", "unfinished_exercise")

    def __init__(self, classroom):
        super().__init__(classroom)
        # The room's courseware, as the courseware information answer lists it.
        # "steps": the animation steps of each page, in page order (not sent with the list).
        self.ppts = [
            {"ppt_id": "ppt-501", "ppt_name": "Forces and motion", "page_num": 15,
             "original_height": 720, "original_width": 1280,
             "steps": [0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2]},
            {"ppt_id": "ppt-502", "ppt_name": "Newton's laws", "page_num": 8,
             "original_height": 768, "original_width": 1024, "steps": [0, 2, 0, 1, 0, 0, 3, 0]},
        ]
        self.ppt_base_url = "https://courseware.classroom.local/ppt/"
        # The courseware and page shown now (the fields of GetPptInfo's current_*).
        self.current_ppt = {"current_id": "ppt-501", "current_name": "Forces and motion", "current_page": 1,
                            "current_step": 0, "current_width": 1280, "current_height": 720,
                            "current_page_count": 15, "current_inner_index": 0, "current_ppt_type": 0}
        # The interactive courseware (JSON of CoursewareConfigInfo); base_url follows the room's
        # reactive_host.
        self.courseware_config = [
            {"courseware_id": "cw-71", "base_url": "/reactive/cw-71/", "page_count": 3, "aspect_ratio": 1.5,
             "version_number": 2, "pages_with_question": 1, "courseware_name": "Forces quiz",
             "sequence_number": 1, "is_current_used": True,
             "page_list": [
                 {"page_name": "intro", "question_count": 0, "has_question": False},
                 {"page_name": "quiz-1", "question_count": 2, "has_question": True,
                  "courseware_questions": [
                      {"right_answer": ["B"], "question_type": "single", "submit_type": 1},
                      {"right_answer": ["A", "C"], "question_type": "multiple", "submit_type": 4}]},
                 {"page_name": "summary", "question_count": 0, "has_question": False}]},
        ]
        self.pages = {}        # (courseware id, page, inner index) -> [Pencil]
        self.boards = {}       # (board id,) -> [BoardPencil]
        self._last_ids = {}    # ("page" or "board", its key) -> the last pencil id given there
        self.steps = {}        # (courseware id, page) -> animation step
        self.board_id = 0      # the board shown now (0: none switched to yet)
        self.exercises = {}    # exercise id -> what was started, and the answers
        self.unfinished_exercise = ""
        self._next_exercise = 1

    # -- elements ---------------------------------------------------------------------

    def _next_id(self, key):
        self._last_ids[key] = self._last_ids.get(key, 0) + 1
        return self._last_ids[key]

    @staticmethod
    def _page_key(message):
        return (message.ppt_id, message.page_num, message.inner_index)

    def _keep(self, store, kind, key, pencil):
        """Gives the element the next pencil id of its page or board (kind "page" or "board")
        and keeps it there; a clear empties the page or board."""
        pencil.pencil_id = self._next_id((kind,) + key)
        if pencil.type == CLEAR:
            store[key] = []
        else:
            store.setdefault(key, []).append(self._copy(pencil))

    def _answer_element(self, session, package, pencil, answer_member, broadcast_type, broadcast_member):
        """Its kind and pencil id to the drawer, the element to the others."""
        answer = self.answer(session, package)
        getattr(answer.logical_frame, answer_member).type = pencil.type
        getattr(answer.logical_frame, answer_member).pencil_id = pencil.pencil_id
        self.server.send_package(session, answer)
        notice = self.notice(broadcast_type, session.user_id)
        getattr(notice.logical_frame, broadcast_member).CopyFrom(pencil)
        self.server.broadcast(notice, exclude=session)

    @handles("PENCIL_REQ")
    def _on_pencil(self, session, package, request):
        pencil = request.pencil
        self._keep(self.pages, "page", self._page_key(pencil), pencil)
        self._answer_element(session, package, pencil, "pencil_res", self.schema.msg_type.PENCIL_BROADCAST,
                             "pencil_broadcast")

    @handles("ADD_BOARD_PENCIL_REQ")
    def _on_add_board_pencil(self, session, package, request):
        pencil = request.add_board_pencil
        self._keep(self.boards, "board", (pencil.board_id,), pencil)
        self._answer_element(session, package, pencil, "add_board_pencil_res",
                             self.schema.msg_type.ADD_BOARD_PENCIL_BORADCAST, "add_board_pencil_broadcast")

    def _revoke(self, session, package, elements, pencil_id, revoked, answer_member, broadcast_type, fill):
        element = next((e for e in elements if e.pencil_id == pencil_id), None)
        if element is None:
            self.server.send_package(session, self.answer(session, package, UNKNOWN_CODE, "no such element"))
            return
        element.is_revoked = revoked
        answer = self.answer(session, package)
        getattr(answer.logical_frame, answer_member).pencil_id = pencil_id
        self.server.send_package(session, answer)
        notice = self.notice(broadcast_type, session.user_id)
        fill(notice.logical_frame)
        self.server.broadcast(notice, exclude=session)

    def _page_revoke(self, session, package, target, revoked):
        mt = self.schema.msg_type
        broadcast, member = (mt.PPT_PENCIL_UNDO_BROADCAST, "ppt_pencil_undo_broadcast") if revoked \
            else (mt.PPT_PENCIL_REDO_BROADCAST, "ppt_pencil_redo_broadcast")

        def fill(frame):
            body = getattr(frame, member)
            body.ppt_id, body.page_num = target.ppt_id, target.page_num
            body.pencil_id, body.inner_index = target.pencil_id, target.inner_index
        self._revoke(session, package, self.pages.get(self._page_key(target), []), target.pencil_id, revoked,
                     "ppt_pencil_undo_res" if revoked else "ppt_pencil_redo_res", broadcast, fill)

    def _board_revoke(self, session, package, target, revoked):
        mt = self.schema.msg_type
        broadcast, member = (mt.BOARD_PENCIL_UNDO_BROADCAST, "board_pencil_undo_broadcast") if revoked \
            else (mt.BOARD_PENCIL_REDO_BROADCAST, "board_pencil_redo_broadcast")

        def fill(frame):
            body = getattr(frame, member)
            body.board_id, body.pencil_id = target.board_id, target.pencil_id
        self._revoke(session, package, self.boards.get((target.board_id,), []), target.pencil_id, revoked,
                     "board_pencil_undo_res" if revoked else "board_pencil_redo_res", broadcast, fill)

    @handles("PPT_PENCIL_UNDO_REQ")
    def _on_ppt_undo(self, session, package, request):
        self._page_revoke(session, package, request.ppt_pencil_undo_req, True)

    @handles("PPT_PENCIL_REDO_REQ")
    def _on_ppt_redo(self, session, package, request):
        self._page_revoke(session, package, request.ppt_pencil_redo_req, False)

    @handles("BOARD_PENCIL_UNDO_REQ")
    def _on_board_undo(self, session, package, request):
        self._board_revoke(session, package, request.board_pencil_undo_req, True)

    @handles("BOARD_PENCIL_REDO_REQ")
    def _on_board_redo(self, session, package, request):
        self._board_revoke(session, package, request.board_pencil_redo_req, False)

    @handles("GET_PENCIL_LIST_REQ")
    def _on_get_pencil_list(self, session, package, request):
        ask = request.get_pencil_list
        answer = self.answer(session, package)
        body = answer.logical_frame.get_pencil_list
        body.pencils.extend(e for e in self.pages.get(self._page_key(ask), []) if e.pencil_id > ask.start_pencil_id)
        body.current_step = self.steps.get((ask.ppt_id, ask.page_num), 0)
        self.server.send_package(session, answer)

    @handles("GET_BOARD_PENCIL_LIST_REQ")
    def _on_get_board_pencil_list(self, session, package, request):
        ask = request.get_board_pencil_list
        answer = self.answer(session, package)
        body = answer.logical_frame.get_board_pencil_list_res
        body.board_id = ask.board_id
        body.pencils.extend(e for e in self.boards.get((ask.board_id,), []) if e.pencil_id > ask.start_pencil_id)
        self.server.send_package(session, answer)

    # -- boards -----------------------------------------------------------------------

    @handles("CHANGE_BOARD_REQ")
    def _on_change_board(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        change = request.change_board
        self.board_id = change.board_id
        self.room.ppt_board_status = BOARD_WHITEBOARD
        change.max_pencil_id = self._last_ids.get(("board", change.board_id), 0)
        self.answer_and_broadcast(session, package, change, "change_board_res",
                                  self.schema.msg_type.CHANGE_BOARD_BROADCAST, "change_board_broadcast")

    # -- courseware pages -------------------------------------------------------------

    @handles("CHANGE_PPT_PAGE_REQ")
    def _on_change_ppt_page(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        change = request.change_ppt_page
        current = self.current_ppt
        current.update(current_id=change.ppt_id, current_page=change.page_num, current_step=change.page_step,
                       current_inner_index=change.inner_index, current_ppt_type=change.ppt_type)
        for field, source in (("current_name", change.ppt_name), ("current_width", change.original_width),
                              ("current_height", change.original_height),
                              ("current_page_count", change.page_count)):
            if source:
                current[field] = source
        self.steps[(change.ppt_id, change.page_num)] = change.page_step
        self.room.ppt_board_status = BOARD_COURSEWARE
        change.max_pencil_id = self._last_ids.get(("page",) + self._page_key(change), 0)
        self.answer_and_broadcast(session, package, change, "change_ppt_page_res",
                                  self.schema.msg_type.CHANGE_PPT_PAGE_BROADCAST, "change_ppt_page_broadcast")

    @handles("GET_PPT_ANIMATION_CURRENT_STEP_REQ")
    def _on_get_step(self, session, package, request):
        ask = request.get_ppt_animation_current_step_req
        answer = self.answer(session, package)
        body = answer.logical_frame.get_ppt_animation_current_step_res
        body.ppt_id = ask.ppt_id
        body.page_num = ask.page_num
        body.current_step = self.steps.get((ask.ppt_id, ask.page_num), 0)
        self.server.send_package(session, answer)

    @handles("GET_PPT_INFO_REQ")
    def _on_get_ppt_info(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.get_ppt_info
        # The steps stay with the lesson: the list names pages, names and sizes only.
        listed = [{k: v for k, v in p.items() if k != "steps"} for p in self.ppts]
        json_format.ParseDict(dict(self.current_ppt, ppts=listed, base_url=self.ppt_base_url), body)
        self.server.send_package(session, answer)

    @handles("COURSEWARE_CONFIG_REQ")
    def _on_courseware_config(self, session, package, request):
        answer = self.answer(session, package)
        json_format.ParseDict({"courseware_config": self.courseware_config},
                              answer.logical_frame.courseware_config_res)
        self.server.send_package(session, answer)

    # -- exercises and the screenshot -------------------------------------------------

    @handles("COURSEWARE_EXERCISE_START_REQ")
    def _on_exercise_start(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        start = request.courseware_exercise_start_req
        exercise_id = "cwe-%d" % self._next_exercise
        self._next_exercise += 1
        started = int(now_ms())
        self.exercises[exercise_id] = {
            "courseware_id": start.courseware_id, "courseware_url": start.courseware_url,
            "page_num": start.page_num, "countdown_seconds": start.countdown_seconds, "start_time": started,
            "questions_count": start.questions_count, "online_user_count": start.online_user_count,
            "questions": [self._as_dict(q) for q in start.courseware_questions], "answers": [], "stopped": False}
        self.unfinished_exercise = exercise_id
        answer = self.answer(session, package)
        answer.logical_frame.courseware_exercise_start_res.courseware_exercise_id = exercise_id
        self.server.send_package(session, answer)
        notice = self.notice(self.schema.msg_type.COURSEWARE_EXERCISE_START_BROADCAST, session.user_id)
        body = notice.logical_frame.courseware_exercise_start_broadcast
        body.courseware_exercise_id = exercise_id
        body.courseware_id = start.courseware_id
        body.courseware_url = start.courseware_url
        body.questions_count = start.questions_count
        body.page_num = start.page_num
        body.courseware_questions.extend(start.courseware_questions)
        body.countdown_seconds = start.countdown_seconds
        body.courseware_exercise_start_time = started
        self.server.broadcast(notice, exclude=session)
        self.classroom.family(InteractiveFamily).students_answer(exercise_id, self._students_report)

    def _students_report(self, exercise_id, user_id):
        """A played student answers every question of a running exercise: right, except one
        question in three, chosen by the student and the question."""
        exercise = self.exercises.get(exercise_id)
        if exercise is None or exercise["stopped"] or user_id not in self.room.present:
            return
        for index, question in enumerate(exercise["questions"]):
            right = (int(user_id) + index) % 3 != 0 if user_id.isdigit() else True
            self.play(user_id, "COURSEWARE_QUESTION_REPORT_REQ", {"courseware_question_report_req": {
                "courseware_exercise_id": exercise_id, "courseware_id": exercise["courseware_id"],
                "question_index": index, "page_num": exercise["page_num"],
                "courseware_question_type": question.get("question_type", ""),
                "complete_level": ALL_RIGHT if right else 1}})

    @handles("COURSEWARE_EXERCISE_STOP_REQ")
    def _on_exercise_stop(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        exercise_id = request.courseware_exercise_stop_req.courseware_exercise_id
        exercise = self.exercises.get(exercise_id)
        if exercise is None:
            self.server.send_package(session, self.answer(session, package, UNKNOWN_CODE, "no such exercise"))
            return
        exercise["stopped"] = True
        if self.unfinished_exercise == exercise_id:
            self.unfinished_exercise = ""
        answer = self.answer(session, package)
        answer.logical_frame.courseware_exercise_stop_res.SetInParent()
        self.server.send_package(session, answer)
        notice = self.notice(self.schema.msg_type.COURSEWARE_EXERCISE_STOP_BROADCAST, session.user_id)
        notice.logical_frame.courseware_exercise_stop_broadcast.courseware_exercise_id = exercise_id
        self.server.broadcast(notice, exclude=session)

    @handles("COURSEWARE_QUESTION_REPORT_REQ")
    def _on_question_report(self, session, package, request):
        """A student's answer to one question of a running exercise."""
        report = request.courseware_question_report_req
        exercise = self.exercises.get(report.courseware_exercise_id)
        if exercise is None or exercise["stopped"]:
            self.server.send_package(session, self.answer(session, package, UNKNOWN_CODE, "no such exercise"))
            return
        exercise["answers"].append({"user_id": session.user_id, "question_index": report.question_index,
                                    "correct": report.complete_level == ALL_RIGHT})
        answer = self.answer(session, package)
        body = answer.logical_frame.courseware_question_report_res
        body.courseware_exercise_id = report.courseware_exercise_id
        body.question_index = report.question_index
        self.server.send_package(session, answer)

    @handles("GET_COURSEWARE_EXERCISE_ANALYSIS_REQ")
    def _on_exercise_analysis(self, session, package, request):
        ask = request.get_courseware_exercise_analysis_req
        exercise = self.exercises.get(ask.courseware_exercise_id, {"answers": [], "online_user_count": 0})
        answers = [a for a in exercise["answers"] if a["question_index"] == ask.question_index]
        answer = self.answer(session, package)
        body = answer.logical_frame.get_courseware_exercise_analysis_res
        body.courseware_exercise_id = ask.courseware_exercise_id
        body.question_index = ask.question_index
        body.completion_count = len(answers)
        body.correct_count = sum(1 for a in answers if a["correct"])
        body.online_user_count = exercise["online_user_count"]
        self.server.send_package(session, answer)

    @handles("GET_COURSEWARE_EXERCISE_STATUS_REQ")
    def _on_exercise_status(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.get_courseware_exercise_status_res
        body.unfinished_courseware_exercise_id = self.unfinished_exercise
        for exercise_id, exercise in self.exercises.items():
            item = body.courseware_exercise_list.add()
            item.courseware_exercise_id = exercise_id
            item.courseware_id = exercise["courseware_id"]
            item.page_num = exercise["page_num"]
            item.countdown_seconds = exercise["countdown_seconds"]
            item.courseware_exercise_start_time = exercise["start_time"]
            item.questions_count = exercise["questions_count"]
        self.server.send_package(session, answer)

    @handles("TEACHER_SCREEN_TO_ASSISTANT_REQ")
    def _on_screen_to_assistant(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        shot = request.teacher_screen_to_assistant_req
        self.server.events.add("screenshot", user_id=session.user_id, screen_url=shot.screen_url,
                               courseware_id=shot.courseware_id, page=shot.page, is_auto_screen=shot.is_auto_screen,
                               description=shot.description)
        self.server.send_package(session, self.answer(session, package))
        # The room's assistants hear of it in the teacher's name.
        for member in self.room.members.values():
            if member.user_type == 2:
                notice = self.notice(self.schema.msg_type.TEACHER_SCREEN_TO_ASSISTANT_RES, session.user_id)
                notice.head_frame.msg_to_user_id = member.user_id
                notice.logical_frame.teacher_screen_to_assistant_res.SetInParent()
                self.server.send_to_user(member.user_id, notice)

    # -- the laser pointer ------------------------------------------------------------

    def on_free(self, session, free):
        """A free frame (the laser pointer's position) goes on to the others of the room as it came."""
        if not session.joined:
            return
        for other in list(self.server.sessions.values()):
            if other.joined and other is not session and not other.closing:
                self.server.send_free(other, free.tp, free.d, free.ct)

    def _laser_to_clients(self, x, y):
        """A laser point in the frame the clients send: x, then y, 32 bits little-endian each."""
        d = struct.pack("<ii", int(x), int(y))
        laser = self.schema.kodec.Free.Type.Value("LASERPEN")
        for other in list(self.server.sessions.values()):
            if other.joined and not other.closing:
                self.server.send_free(other, laser, d)

    # -- what a member the service plays draws -----------------------------------------

    @command("draw")
    def cmd_draw(self, request):
        """A member ("user_id", default the student 2001) draws one element on a board
        ("board_id") or a courseware page ("ppt_id", "page_num", "inner_index"): "type" (default
        3, a pencil stroke), "points" ([[x, y], ...]), "line_width", "color" ("#rrggbb"),
        "width" and "height" (the surface, default 1280 x 720), "content" (a text's). It is kept,
        given its pencil id and broadcast as a client's element is; the answer tells the id."""
        kind = int(request.get("type", 3))
        element = {"type": kind, "width": int(request.get("width", 1280)), "height": int(request.get("height", 720))}
        color = str(request.get("color", "#d0021b")).lstrip("#")
        element["color"] = base64.b64encode(bytes.fromhex(color) + b"\xff").decode()
        points = [{"x": int(p[0]), "y": int(p[1])} for p in request.get("points", [[100, 100], [300, 200]])]
        if kind == 9:
            element["text_pencil"] = {"content": str(request.get("content", "")), "points": points[:2]}
        else:
            element["shape_pencil"] = {"line_width": int(request.get("line_width", 4)), "points": points}
        user_id = str(request.get("user_id", "2001"))
        if "board_id" in request:
            element["board_id"] = int(request["board_id"])
            self.play(user_id, "ADD_BOARD_PENCIL_REQ", {"add_board_pencil": element})
            kept = self.boards.get((element["board_id"],), [])
        else:
            element.update(ppt_id=str(request.get("ppt_id", "")), page_num=int(request.get("page_num", 0)),
                           inner_index=int(request.get("inner_index", 0)))
            self.play(user_id, "PENCIL_REQ", {"pencil": element})
            kept = self.pages.get((element["ppt_id"], element["page_num"], element["inner_index"]), [])
        return {"pencil_id": kept[-1].pencil_id if kept and kind != CLEAR else 0}

    @command("laser")
    def cmd_laser(self, request):
        """A member's laser point ("x", "y" in 1/10000 of the surface; -1, -1 hides it) to every
        connected client of the room."""
        self._laser_to_clients(request.get("x", -1), request.get("y", -1))
        return {}

    # -- the teacher the service plays -----------------------------------------------

    def _bring_in(self, user_id):
        """The played member is in the room (not announced): a client joined as a student sees
        the teacher's page change from a teacher who is there."""
        if user_id not in self.room.present:
            self.room.member(user_id, user_type=3 if user_id == TEACHER else 1)
            self.room.present.append(user_id)

    @staticmethod
    def steps_of(ppt):
        """The animation steps of each page of a classical courseware of the lesson: its "steps",
        else 0, 1, 2, 0, 1, 2, ..."""
        count = int(ppt.get("page_num", 0))
        steps = [int(s) for s in ppt.get("steps", [])][:count]
        return steps + [(page - 1) % 3 for page in range(len(steps) + 1, count + 1)]

    @command("turn_page")
    def cmd_turn_page(self, request):
        """The teacher the service plays ("user_id", default 1001; brought into the room when
        away) turns the page, answered and broadcast as a client's page change is: "ppt_id"
        (default the current courseware), "page_num" (default the next page, at most the last),
        "page_step" (default 0), "inner_index", "dom_selector". A courseware of the lesson goes
        with its name, page count and size. The answer tells the room's current page."""
        user_id = str(request.get("user_id", TEACHER))
        self._bring_in(user_id)
        current = self.current_ppt
        ppt_id = str(request.get("ppt_id", current.get("current_id", "")))
        record = next((p for p in self.ppts if p["ppt_id"] == ppt_id), None)
        count = int(record["page_num"]) if record else int(current.get("current_page_count", 0))
        next_page = int(current.get("current_page", 0)) + 1
        if count:
            next_page = min(next_page, count)
        change = {"ppt_id": ppt_id, "page_num": int(request.get("page_num", next_page)),
                  "page_step": int(request.get("page_step", 0)), "inner_index": int(request.get("inner_index", 0)),
                  "dom_selector": str(request.get("dom_selector", ""))}
        if record:
            change.update(ppt_name=record["ppt_name"], page_count=count, original_width=record["original_width"],
                          original_height=record["original_height"])
        self.play(user_id, "CHANGE_PPT_PAGE_REQ", {"change_ppt_page": change})
        return {"current_ppt": dict(self.current_ppt), "ppt_board_status": self.room.ppt_board_status}

    @command("switch_board")
    def cmd_switch_board(self, request):
        """The teacher the service plays ("user_id", default 1001) switches to a whiteboard:
        "board_id" (default the next one, at most 50), "width" and "height" (default 1280 x 720);
        answered and broadcast as a client's switch is."""
        user_id = str(request.get("user_id", TEACHER))
        self._bring_in(user_id)
        board_id = int(request.get("board_id", min(LAST_BOARD, max(1, self.board_id + 1))))
        self.play(user_id, "CHANGE_BOARD_REQ",
                  {"change_board": {"board_id": board_id, "width": int(request.get("width", 1280)),
                                    "height": int(request.get("height", 720))}})
        return {"board_id": self.board_id, "ppt_board_status": self.room.ppt_board_status}

    # -- what the service keeps --------------------------------------------------------

    @command("pens")
    def cmd_pens(self, request):
        """The elements the service keeps of a board ("board_id") or of a courseware page
        ("ppt_id", "page_num", "inner_index"), as JSON, in order."""
        if "board_id" in request:
            elements = self.boards.get((int(request["board_id"]),), [])
        else:
            elements = self.pages.get((str(request.get("ppt_id", "")), int(request.get("page_num", 0)),
                                       int(request.get("inner_index", 0))), [])
        return {"pencils": [self._as_dict(e) for e in elements], "board_id": self.board_id}

    @command("pens_clear")
    def cmd_pens_clear(self, request):
        """Forgets the elements of every page and board, telling no one: a test's room starts
        empty. Pencil ids go on counting."""
        self.pages.clear()
        self.boards.clear()
        return {}

    # -- helpers ----------------------------------------------------------------------

    @staticmethod
    def _copy(message):
        copy = type(message)()
        copy.CopyFrom(message)
        return copy

    @staticmethod
    def _as_dict(message):
        return json_format.MessageToDict(message, preserving_proto_field_name=True, use_integers_for_enums=True)
