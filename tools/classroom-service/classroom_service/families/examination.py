"""The examinations and the virtual experiment: the lesson's examination configuration, starting and
stopping an examination, the students' results and what the teacher reads of them, the completed list,
the status, one examination by id, and the status of the virtual experiment under way.

The examination text passes through unread, both ways. Starting and stopping are for the teacher and
the assistants; each is answered and broadcast to the others of the room. The students complete an
examination through the control port ("examination_complete"): per question the chosen options,
right or wrong and an answer text, with a score, a remark and a duration. The overview, the answers
per option, the student and the group rankings (in pages) and one student's answers are computed
from those results; a ranking ranks by score, then by the shorter duration. Groups are the students'
own groups. The control command "experiment" sets (or, without an id, clears) the virtual experiment
that the status answer reports.
"""

import json

from ..events import now_ms
from .base import Family, command, handles, register

NOT_FOUND_CODE = 404
NOT_FOUND_MSG = "no such examination"
RUNNING_CODE = 409
RUNNING_MSG = "an examination is running"

BEFORE_CLASS, IN_CLASS, AFTER_CLASS = 1, 2, 3


def _default_config():
    """A lesson with an examination before, two in and one after the class."""
    def item(exercise_id, name, questions):
        text = json.dumps({"title": name, "questions": questions}, ensure_ascii=False, separators=(",", ":"))
        return {"exercise_id": exercise_id, "exercise_name": name, "examination": text}
    choice = [{"index": 1, "type": 1, "options": ["A", "B", "C", "D"]},
              {"index": 2, "type": 2, "options": ["A", "B", "C", "D"]},
              {"index": 3, "type": 3, "options": ["T", "F"]}]
    return {"before": [item("ex-501", "Warm-up: what is a force?", choice)],
            "in": [item("ex-502", "Forces and motion, check 1", choice),
                   item("ex-503", "Forces and motion, check 2", choice[:2])],
            "after": [item("ex-504", "Homework: Newton's laws", choice)]}


def _page(items, page_num, page_size):
    """Pages from 1 (0 reads as 1); a page size of 0 puts everything on the first page."""
    size = page_size or max(len(items), 1)
    page = max(page_num, 1)
    return items[(page - 1) * size:page * size]


@register
class ExaminationFamily(Family):
    name = "examinations"
    settable = ("examination_config", "examinations", "experimentation")

    def __init__(self, classroom):
        super().__init__(classroom)
        self.examination_config = _default_config()
        # Every examination started, oldest first: {"examination_id", "examination", "teacher_id",
        # "examination_type", "group_list", "question_index_list", "question_type_list",
        # "online_user_count", "start_time", "stop_time" (0 while it runs), "results"}; results:
        # user id -> {"answers": [{"question_index", "options", "is_right", "answer"}],
        # "examination_answer", "score", "remark", "duration"}, in the order they came.
        self.examinations = []
        # The virtual experiment under way: {"experimentation_id", "experimentation_name",
        # "experimentation_img", "experimentation_addr", "start_time", "experimentation_time"}.
        self.experimentation = None

    # -- helpers ----------------------------------------------------------------------

    def _find(self, examination_id):
        return next((e for e in self.examinations if e["examination_id"] == examination_id), None)

    def _running(self):
        return next((e for e in self.examinations if not e["stop_time"]), None)

    def _refuse_unknown(self, session, package, examination_id):
        """The examination of the id, or None after an error answer."""
        found = self._find(examination_id)
        if found is None:
            self.server.send_package(session, self.answer(session, package, NOT_FOUND_CODE, NOT_FOUND_MSG))
        return found

    def _results(self, examination, group_id=0):
        """(member, result) of the students who completed it, in the group (0: all)."""
        out = []
        for user_id, result in examination["results"].items():
            member = self.room.members.get(user_id)
            if member is not None and (not group_id or group_id in member.groups):
                out.append((member, result))
        return out

    def _question_type(self, examination, index):
        indexes, types = examination["question_index_list"], examination["question_type_list"]
        position = indexes.index(index) if index in indexes else -1
        return types[position] if 0 <= position < len(types) else 0

    def _assistant_of(self, group_id):
        staff = [m for m in self.room.members.values() if m.user_type == 2]
        for member in staff:
            if group_id in member.groups:
                return member.nickname
        return staff[0].nickname if staff else ""

    # -- the configuration, starting and stopping -------------------------------------

    @handles("GET_EXAMINATION_CONFIG_REQ")
    def _on_get_config(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.get_examination_config_res
        body.SetInParent()
        for place, field in (("before", body.examination_before_calss), ("in", body.examination_in_calss),
                             ("after", body.examination_after_calss)):
            for item in self.examination_config.get(place, []):
                field.add(exercise_id=item.get("exercise_id", ""), examination=item.get("examination", ""),
                          exercise_name=item.get("exercise_name", ""))
        self.server.send_package(session, answer)

    @handles("START_EXAMINATION_REQ")
    def _on_start(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        if self._running() is not None:
            self.server.send_package(session, self.answer(session, package, RUNNING_CODE, RUNNING_MSG))
            return
        ask = request.start_examination_req
        examination = {
            "examination_id": "exam-%s-%d" % (self.room.live_id, len(self.examinations) + 1),
            "examination": ask.examination, "teacher_id": session.user_id,
            "examination_type": int(ask.examination_type), "group_list": list(ask.group_list),
            "question_index_list": list(ask.question_index_list),
            "question_type_list": list(ask.question_type_list),
            "online_user_count": ask.online_user_count, "start_time": int(now_ms()), "stop_time": 0,
            "results": {}}
        self.examinations.append(examination)
        answer = self.answer(session, package)
        answer.logical_frame.start_examination_res.examination_id = examination["examination_id"]
        self.server.send_package(session, answer)
        notice = self.notice(self.schema.msg_type.START_EXAMINATION_BROADCAST, session.user_id)
        started = notice.logical_frame.start_examination_broadcast
        started.examination_id = examination["examination_id"]
        started.examination = examination["examination"]
        started.teacher_id = session.user_id
        started.examination_start_time = examination["start_time"]
        started.examination_type = examination["examination_type"]
        started.question_index_list.extend(examination["question_index_list"])
        started.question_type_list.extend(examination["question_type_list"])
        self.server.broadcast(notice, exclude=session)

    @handles("STOP_EXAMINATION_REQ")
    def _on_stop(self, session, package, request):
        """The answer carries no member: the schema has none for it."""
        if self.refuse_unless_staff(session, package):
            return
        examination = self._refuse_unknown(session, package, request.stop_examination_req.examination_id)
        if examination is None:
            return
        if not examination["stop_time"]:
            examination["stop_time"] = int(now_ms())
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.STOP_EXAMINATION_BROADCAST, session.user_id)
        notice.logical_frame.stop_examination_broadcast.examination_id = examination["examination_id"]
        self.server.broadcast(notice, exclude=session)

    @command("examination_complete")
    def _complete(self, request):
        """user_id, answers [{question_index, options, is_right, answer}], score, remark, duration (ms)
        [, examination_id (default: the running one), examination_answer (default: the answers as JSON)]:
        a student completes an examination."""
        user_id = str(request["user_id"])
        member = self.room.members.get(user_id)
        if member is None or member.user_type != 1:
            raise LookupError("%s is no student of the room" % user_id)
        examination = self._find(request["examination_id"]) if "examination_id" in request else self._running()
        if examination is None or examination["stop_time"]:
            raise LookupError("no running examination %s" % request.get("examination_id", ""))
        answers = [{"question_index": int(a["question_index"]), "options": [str(o) for o in a.get("options", [])],
                    "is_right": bool(a.get("is_right", False)), "answer": str(a.get("answer", ""))}
                   for a in request.get("answers", [])]
        examination["results"][user_id] = {
            "answers": answers,
            "examination_answer": request.get("examination_answer",
                                              json.dumps(answers, ensure_ascii=False, separators=(",", ":"))),
            "score": int(request.get("score", 0)), "remark": str(request.get("remark", "")),
            "duration": int(request.get("duration", 0))}
        return {"examination_id": examination["examination_id"], "completed": len(examination["results"])}

    # -- results ----------------------------------------------------------------------

    @handles("GET_EXAMINATION_RESULT_OVERVIEW_REQ")
    def _on_overview(self, session, package, request):
        ask = request.get_examination_result_overview_req
        examination = self._refuse_unknown(session, package, ask.examination_id)
        if examination is None:
            return
        results = self._results(examination, ask.group_id)
        answer = self.answer(session, package)
        body = answer.logical_frame.get_examination_result_overview_res
        body.examination_id = examination["examination_id"]
        for index in examination["question_index_list"]:
            given = [a for _, r in results for a in r["answers"] if a["question_index"] == index]
            body.examination_overview_result.add(
                question_index=index, question_type=self._question_type(examination, index),
                completion_count=len(given), correct_count=sum(1 for a in given if a["is_right"]))
        body.completed_count = len(results)
        body.examination_start_time = examination["start_time"]
        body.examination_stop_time = examination["stop_time"]
        body.online_user_count = examination["online_user_count"]
        self.server.send_package(session, answer)

    @handles("GET_QUESTION_ANALYSIS_REQ")
    def _on_analysis(self, session, package, request):
        """How many students chose each option of the question, by option name."""
        ask = request.get_question_analysis_req
        examination = self._refuse_unknown(session, package, ask.examination_id)
        if examination is None:
            return
        counts = {}
        for _, result in self._results(examination):
            for given in result["answers"]:
                if given["question_index"] == ask.question_index:
                    for option in given["options"]:
                        counts[option] = counts.get(option, 0) + 1
        answer = self.answer(session, package)
        body = answer.logical_frame.get_question_analysis_res
        body.examination_id = examination["examination_id"]
        body.question_index = ask.question_index
        body.question_type = self._question_type(examination, ask.question_index)
        for option in sorted(counts):
            body.question_analysis.add(option_name=option, answer_count=counts[option])
        self.server.send_package(session, answer)

    @handles("GET_EXAMINATION_STUDENT_RANK_REQ")
    def _on_student_rank(self, session, package, request):
        ask = request.get_examination_student_rank_req
        examination = self._refuse_unknown(session, package, ask.examination_id)
        if examination is None:
            return
        ranked = sorted(self._results(examination, ask.group_id),
                        key=lambda mr: (-mr[1]["score"], mr[1]["duration"], mr[0].user_id))
        answer = self.answer(session, package)
        body = answer.logical_frame.get_examination_student_rank_res
        body.examination_id = examination["examination_id"]
        for index, (member, result) in _page(list(enumerate(ranked, start=1)), ask.page_num, ask.page_size):
            body.examination_student_rank.add(index=index, nickname=member.nickname, remark=result["remark"],
                                              score=result["score"], user_id=member.user_id,
                                              examination_duration=result["duration"])
        body.total_num = len(ranked)
        self.server.send_package(session, answer)

    @handles("GET_STUDENT_EXAMINATION_RESULT_REQ")
    def _on_student_result(self, session, package, request):
        """The student's answers as one text; empty when the student has not completed it."""
        ask = request.get_student_examination_result_req
        examination = self._refuse_unknown(session, package, ask.examination_id)
        if examination is None:
            return
        result = examination["results"].get(ask.user_id)
        answer = self.answer(session, package)
        body = answer.logical_frame.get_student_examination_result_res
        body.examination_id = examination["examination_id"]
        body.user_id = ask.user_id
        body.examination_answer = result["examination_answer"] if result else ""
        self.server.send_package(session, answer)

    @handles("GET_EXAMINATION_GROUP_RANK_REQ")
    def _on_group_rank(self, session, package, request):
        ask = request.get_examination_group_rank_req
        examination = self._refuse_unknown(session, package, ask.examination_id)
        if examination is None:
            return
        groups = {}
        for member, result in self._results(examination):
            for group_id in member.groups:
                groups.setdefault(group_id, []).append(result)
        averages = [(group_id, sum(r["score"] for r in rs) // len(rs), sum(r["duration"] for r in rs) // len(rs))
                    for group_id, rs in groups.items()]
        ranked = sorted(averages, key=lambda g: (-g[1], g[2], g[0]))
        answer = self.answer(session, package)
        body = answer.logical_frame.get_examination_group_rank_res
        body.examination_id = examination["examination_id"]
        for index, (group_id, score, duration) in _page(list(enumerate(ranked, start=1)), ask.page_num,
                                                        ask.page_size):
            body.examination_group_rank.add(index=index, group_id=group_id, asistant_name=self._assistant_of(group_id),
                                            average_score=score, average_duration=duration)
        body.total_num = len(ranked)
        self.server.send_package(session, answer)

    # -- lists and status -------------------------------------------------------------

    @handles("GET_COMPLETED_EXAMINATION_LIST_REQ")
    def _on_completed(self, session, package, request):
        """The stopped examinations, oldest first, and the latest stopped one before and after class."""
        answer = self.answer(session, package)
        body = answer.logical_frame.get_complete_examination_list_res
        body.SetInParent()
        for examination in self.examinations:
            if not examination["stop_time"]:
                continue
            item = body.completed_examination_list.add(examination_id=examination["examination_id"],
                                                       examination=examination["examination"])
            item.question_index_list.extend(examination["question_index_list"])
            item.question_type_list.extend(examination["question_type_list"])
            if examination["examination_type"] == BEFORE_CLASS:
                body.before_class_examination_id = examination["examination_id"]
            elif examination["examination_type"] == AFTER_CLASS:
                body.after_class_examination_id = examination["examination_id"]
        self.server.send_package(session, answer)

    @handles("CHECK_EXAMINATION_STATUS_REQ")
    def _on_status(self, session, package, request):
        """The running examination's id; empty when none runs."""
        running = self._running()
        answer = self.answer(session, package)
        body = answer.logical_frame.check_examination_status_res
        body.SetInParent()
        body.examination_id = running["examination_id"] if running else ""
        self.server.send_package(session, answer)

    @handles("GET_EXAMINATION_BY_ID_REQ")
    def _on_by_id(self, session, package, request):
        """The examination with the requester's own answers (none for the teacher)."""
        examination = self._refuse_unknown(session, package, request.get_examination_by_id_req.examination_id)
        if examination is None:
            return
        answer = self.answer(session, package)
        body = answer.logical_frame.get_examination_by_id_res
        body.examination_id = examination["examination_id"]
        body.examination = examination["examination"]
        body.question_index_list.extend(examination["question_index_list"])
        body.examination_start_time = examination["start_time"]
        body.examination_type = examination["examination_type"]
        body.question_type_list.extend(examination["question_type_list"])
        own = examination["results"].get(session.user_id)
        for given in (own or {}).get("answers", []):
            body.examination_answers.add(question_index=given["question_index"], examination_options=given["options"],
                                         is_right=given["is_right"], examination_answer=given["answer"])
        body.teacher_id = examination["teacher_id"]
        end = examination["stop_time"] or int(now_ms())
        body.examination_duration = max(end - examination["start_time"], 0)
        self.server.send_package(session, answer)

    # -- the virtual experiment -------------------------------------------------------

    @handles("CHECK_NOBOOK_EXPERIMENTATION_STATUS_REQ")
    def _on_experiment_status(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.check_nobook_experimentation_status_res
        body.SetInParent()
        running = self.experimentation or {}
        body.experimentation_id = running.get("experimentation_id", "")
        body.experimentation_name = running.get("experimentation_name", "")
        body.experimentation_img = running.get("experimentation_img", "")
        body.experimentation_addr = running.get("experimentation_addr", "")
        body.start_time = int(running.get("start_time", 0))
        body.experimentation_time = int(running.get("experimentation_time", 0))
        self.server.send_package(session, answer)

    @command("experiment")
    def _experiment(self, request):
        """[experimentation_id, experimentation_name, experimentation_img, experimentation_addr,
        start_time (ms, default now), experimentation_time (s)]: the virtual experiment under way;
        without an id none is."""
        if not request.get("experimentation_id"):
            self.experimentation = None
            return {"experimentation": None}
        self.experimentation = {
            "experimentation_id": str(request["experimentation_id"]),
            "experimentation_name": str(request.get("experimentation_name", "")),
            "experimentation_img": str(request.get("experimentation_img", "")),
            "experimentation_addr": str(request.get("experimentation_addr", "")),
            "start_time": int(request.get("start_time", now_ms())),
            "experimentation_time": int(request.get("experimentation_time", 0))}
        return {"experimentation": self.experimentation}
