"""The interactions' spoken questions: phonetic questions, subjective phonetic questions and reading questions.

Phonetic questions: the staff start one with its sample text (VOICE_READ_START_REQ); the answer
carries the new id and the others of the room hear of it (VOICE_READ_START_BROADCAST). Each
student reads once (VOICE_READ_REPORT_REQ: a score level from 1 to 5, the recording's address
and duration; the service measures the time since the start). The statistics query
(VOICE_READ_QUERY_REQ, for one level) answers the readings counted by level, the readers at that
level in the order they read, and the number of readings, under the query's message number. The
stop (VOICE_READ_STOP_REQ) answers the id and tells the others (VOICE_READ_STOP_BROADCAST).

Subjective phonetic questions: the staff open one (SUBJECTIVE_PHONETIC_START_REQ); the answer
carries its id and start time, the others hear of it (SUBJECTIVE_PHONETIC_START_BROADCAST). The
students answer with the length of their recording (SUBJECTIVE_PHONETIC_SUBMIT_REQ). The stop
(SUBJECTIVE_PHONETIC_STOP_REQ) must name the open question by its id and its start time; the
others hear of it (SUBJECTIVE_PHONETIC_STOP_BROADCAST). The teacher's query
(TEACHER_QUERY_SUBJECTIVE_PHONETIC_REQ) names the open question, or none.

Reading questions: the staff start one with its sentence and the longest recording time in ms
(READ_SENTENCE_START_REQ); the answer names it, the others hear of it
(READ_SENTENCE_START_BROADCAST). Each student submits one recording (READ_SENTENCE_SUBMIT_REQ:
its length, which must not pass the longest time when one is set, and its address; the service
measures the time used). The query (READ_SENTENCE_QUERY_REQ) answers the recordings in their
order; the stop (READ_SENTENCE_STOP_REQ) ends it and tells the others
(READ_SENTENCE_STOP_BROADCAST).

A new question of a kind ends the kind's earlier one. The control port plays the students'
readings and recordings ("phonetic_read", "reading_record"); with "students_answer_after_ms"
above 0 the played students read, answer and record by themselves. "phonetic_questions",
"subjective_questions" and "reading_questions" show every question with its answers.
"""

import random

from ..events import now_ms
from .base import Family, command, handles, register
from .interactive import InteractiveFamily

NOT_RUNNING_CODE = 404
ANSWERED_TWICE_CODE = 409
BAD_REQUEST_CODE = 400
LEVELS = range(1, 6)
# What the played students record when the question sets no longest time.
STUDENT_RECORD_MS = 5000
MEDIA_BASE = "https://media.classroom.local/"


@register
class InteractiveSpokenFamily(Family):
    name = "interactive spoken questions"
    settable = ("phonetic_questions", "subjective_questions", "reading_questions")

    def __init__(self, classroom):
        super().__init__(classroom)
        # Oldest first: {"question_id", "sample_text", "teacher_id", "started_at" (ms), "running",
        # "readings": [{"user_id", "nickname", "avatar_url", "level", "score", "voice_url",
        # "voice_duration" (ms), "time" (ms since the start)}]}
        self.phonetic_questions = []
        # Oldest first: {"question_id", "teacher_id", "start_time" (ms), "stop_time", "running",
        # "answers": [{"user_id", "record_time" (ms)}]}
        self.subjective_questions = []
        # Oldest first: {"question_id", "text", "max_record_time" (ms), "teacher_id", "started_at", "running",
        # "recordings": [{"user_id", "nickname", "record_time", "audio_url", "used_time"}]}
        self.reading_questions = []
        self._next_id = 1

    # -- helpers ----------------------------------------------------------------------

    def _new_id(self, kind):
        number = self._next_id
        self._next_id += 1
        return "%s-%d" % (kind, number)

    @staticmethod
    def _start(items, item):
        for earlier in items:
            earlier["running"] = False
        items.append(item)

    @staticmethod
    def _find(items, question_id, running_only):
        for item in reversed(items):
            if item["question_id"] == question_id and (item["running"] or not running_only):
                return item
        return None

    def _staff_item(self, session, package, items, question_id, running_only):
        """The question a staff request names; None after the error answer."""
        if self.refuse_unless_staff(session, package):
            return None
        item = self._find(items, question_id, running_only) if question_id else None
        if item is None:
            self.refuse(session, package, NOT_RUNNING_CODE, "no such question%s" % (" runs" if running_only else ""))
        return item

    def _answered_item(self, session, package, items, question_id, answers_key):
        """The running question a student's answer names; None after the error answer."""
        item = self._find(items, question_id, True) if question_id else None
        if item is None:
            self.refuse(session, package, NOT_RUNNING_CODE, "no such question runs")
            return None
        if any(a["user_id"] == session.user_id for a in item[answers_key]):
            self.refuse(session, package, ANSWERED_TWICE_CODE, "already answered")
            return None
        return item

    def _students_answer(self, question_id, answer):
        self.classroom.family(InteractiveFamily).students_answer(question_id, answer)

    def _still_open(self, items, question_id, user_id, answers_key):
        item = self._find(items, question_id, True)
        if item is None or user_id not in self.room.present:
            return None
        if any(a["user_id"] == user_id for a in item[answers_key]):
            return None
        return item

    # -- phonetic questions -----------------------------------------------------------

    @handles("VOICE_READ_START_REQ")
    def _on_phonetic_start(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        question = {"question_id": self._new_id("voice"), "sample_text": request.voice_read_start.sample_text,
                    "teacher_id": session.user_id, "started_at": int(now_ms()), "running": True, "readings": []}
        self._start(self.phonetic_questions, question)
        started = self.schema.logical.VoiceRead(question_id=question["question_id"],
                                                sample_text=question["sample_text"])
        self.answer_and_broadcast(session, package, started, "voice_read_start_res",
                                  self.schema.msg_type.VOICE_READ_START_BROADCAST, "voice_read_start_broadcast")
        self._students_answer(question["question_id"], self._student_reads)

    @handles("VOICE_READ_REPORT_REQ")
    def _on_phonetic_reading(self, session, package, request):
        report = request.voice_read_report
        if report.level not in LEVELS:
            self.refuse(session, package, BAD_REQUEST_CODE, "the level is 1 to 5")
            return
        question = self._answered_item(session, package, self.phonetic_questions, report.question_id, "readings")
        if question is None:
            return
        member = self.room.member(session.user_id)
        question["readings"].append({
            "user_id": member.user_id, "nickname": member.nickname, "avatar_url": member.avatar_url,
            "level": report.level, "score": report.score, "voice_url": report.voice_url,
            "voice_duration": report.voice_duration, "time": int(now_ms()) - question["started_at"]})
        reply = self.answer(session, package)
        reply.logical_frame.voice_read_report_res.CopyFrom(report)
        self.server.send_package(session, reply)

    @handles("VOICE_READ_QUERY_REQ")
    def _on_phonetic_query(self, session, package, request):
        query = request.voice_read_query
        question = self._staff_item(session, package, self.phonetic_questions, query.question_id, False)
        if question is None:
            return
        readings = question["readings"]
        reply = self.answer(session, package)
        body = reply.logical_frame.voice_read_query_res
        body.question_id = question["question_id"]
        for level in sorted({r["level"] for r in readings}):
            body.analysis_list.add(level=level, user_count=sum(1 for r in readings if r["level"] == level))
        for reading in readings:
            if reading["level"] == query.level:
                body.good_user_list.add(user_id=reading["user_id"], nickname=reading["nickname"],
                                        avatar_url=reading["avatar_url"], time=reading["time"],
                                        voice_url=reading["voice_url"], voice_duration=reading["voice_duration"])
        body.user_total = len(readings)
        body.level = query.level
        self.server.send_package(session, reply)

    @handles("VOICE_READ_STOP_REQ")
    def _on_phonetic_stop(self, session, package, request):
        question = self._staff_item(session, package, self.phonetic_questions,
                                    request.voice_read_stop.question_id, True)
        if question is None:
            return
        question["running"] = False
        stopped = self.schema.logical.VoiceReadStop(question_id=question["question_id"])
        self.answer_and_broadcast(session, package, stopped, "voice_read_stop_res",
                                  self.schema.msg_type.VOICE_READ_STOP_BROADCAST, "voice_read_stop_broadcast")

    def _read(self, user_id, question_id, level, url, duration):
        def fill(r):
            r.voice_read_report.question_id = question_id
            r.voice_read_report.level = level
            r.voice_read_report.score = level * 20
            r.voice_read_report.voice_url = url
            r.voice_read_report.voice_duration = duration
        self.play_filled(user_id, "VOICE_READ_REPORT_REQ", fill)

    @command("phonetic_read")
    def _phonetic_read(self, request):
        """user_id, level (1 to 5), duration (ms), url [, time (ms since the start), question_id]: a
        student in the room reads the phonetic question (the running one)."""
        question = self._latest_running(self.phonetic_questions, request.get("question_id", ""))
        count = len(question["readings"])
        self._read(request["user_id"], question["question_id"], int(request["level"]), request.get("url", ""),
                   int(request.get("duration", 0)))
        if len(question["readings"]) == count:
            raise ValueError("the reading was refused")
        if "time" in request:
            question["readings"][-1]["time"] = int(request["time"])
        return {"question": question}

    def _student_reads(self, question_id, user_id):
        if self._still_open(self.phonetic_questions, question_id, user_id, "readings") is None:
            return
        dice = random.Random("%s/%s" % (question_id, user_id))
        self._read(user_id, question_id, dice.choice(LEVELS), "%svoice/%s/%s.mp3" % (MEDIA_BASE, question_id, user_id),
                   dice.randrange(1500, 6000))

    @staticmethod
    def _latest_running(items, question_id):
        for item in reversed(items):
            if item["running"] and (not question_id or item["question_id"] == question_id):
                return item
        raise LookupError("no such question runs")

    # -- subjective phonetic questions ------------------------------------------------

    def _open_subjective(self):
        return next((q for q in reversed(self.subjective_questions) if q["running"]), None)

    @handles("SUBJECTIVE_PHONETIC_START_REQ")
    def _on_subjective_start(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        question = {"question_id": self._new_id("sp"), "teacher_id": session.user_id, "start_time": int(now_ms()),
                    "stop_time": 0, "running": True, "answers": []}
        self._start(self.subjective_questions, question)
        reply = self.answer(session, package)
        body = reply.logical_frame.subjective_phonetic_start_res
        body.question_id = question["question_id"]
        body.start_time = question["start_time"]
        self.server.send_package(session, reply)
        notice = self.notice(self.schema.msg_type.SUBJECTIVE_PHONETIC_START_BROADCAST, session.user_id)
        told = notice.logical_frame.subjective_phonetic_start_broadcast
        told.question_id = question["question_id"]
        told.teacher_id = session.user_id
        told.start_time = question["start_time"]
        self.server.broadcast(notice, exclude=session)
        self._students_answer(question["question_id"], self._student_speaks)

    @handles("SUBJECTIVE_PHONETIC_SUBMIT_REQ")
    def _on_subjective_submit(self, session, package, request):
        submit = request.subjective_phonetic_submit_req
        question = self._answered_item(session, package, self.subjective_questions, submit.question_id, "answers")
        if question is None:
            return
        question["answers"].append({"user_id": session.user_id, "record_time": submit.record_time})
        reply = self.answer(session, package)
        body = reply.logical_frame.subjective_phonetic_submit_res
        body.question_id = question["question_id"]
        body.record_time = submit.record_time
        self.server.send_package(session, reply)

    @handles("SUBJECTIVE_PHONETIC_STOP_REQ")
    def _on_subjective_stop(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        stop = request.subjective_phonetic_stop_req
        question = self._open_subjective()
        if question is None or question["question_id"] != stop.question_id or \
                question["start_time"] != stop.start_time:
            self.refuse(session, package, NOT_RUNNING_CODE, "no open question of that id and start time")
            return
        question["running"] = False
        question["stop_time"] = int(now_ms())
        reply = self.answer(session, package)
        reply.logical_frame.subjective_phonetic_stop_res.question_id = question["question_id"]
        self.server.send_package(session, reply)
        notice = self.notice(self.schema.msg_type.SUBJECTIVE_PHONETIC_STOP_BROADCAST, session.user_id)
        told = notice.logical_frame.subjective_phonetic_stop_broadcast
        told.question_id = question["question_id"]
        told.teacher_id = question["teacher_id"]
        told.start_time = question["start_time"]
        told.stop_time = question["stop_time"]
        self.server.broadcast(notice, exclude=session)

    @handles("TEACHER_QUERY_SUBJECTIVE_PHONETIC_REQ")
    def _on_subjective_query(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        reply = self.answer(session, package)
        body = reply.logical_frame.teacher_query_subjective_phonetic_res
        body.SetInParent()
        question = self._open_subjective()
        if question is not None:
            body.question_id = question["question_id"]
            body.start_time = question["start_time"]
        self.server.send_package(session, reply)

    def _student_speaks(self, question_id, user_id):
        question = self._still_open(self.subjective_questions, question_id, user_id, "answers")
        if question is None:
            return
        record_time = random.Random("%s/%s" % (question_id, user_id)).randrange(1500, 6000)

        def fill(r):
            r.subjective_phonetic_submit_req.question_id = question_id
            r.subjective_phonetic_submit_req.record_time = record_time
            r.subjective_phonetic_submit_req.teacher_id = question["teacher_id"]
        self.play_filled(user_id, "SUBJECTIVE_PHONETIC_SUBMIT_REQ", fill)

    # -- reading questions ------------------------------------------------------------

    @handles("READ_SENTENCE_START_REQ")
    def _on_reading_start(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        start = request.read_sentence_start
        question = {"question_id": self._new_id("read"), "text": start.text, "max_record_time": start.max_record_time,
                    "teacher_id": session.user_id, "started_at": int(now_ms()), "running": True, "recordings": []}
        self._start(self.reading_questions, question)
        reply = self.answer(session, package)
        reply.logical_frame.read_sentence_start_res.question_id = question["question_id"]
        self.server.send_package(session, reply)
        notice = self.notice(self.schema.msg_type.READ_SENTENCE_START_BROADCAST, session.user_id)
        told = notice.logical_frame.read_sentence_start_broadcast
        told.text = start.text
        told.max_record_time = start.max_record_time
        told.question_id = question["question_id"]
        told.teacher_id = session.user_id
        self.server.broadcast(notice, exclude=session)
        self._students_answer(question["question_id"], self._student_records)

    @handles("READ_SENTENCE_SUBMIT_REQ")
    def _on_reading_submit(self, session, package, request):
        submit = request.read_sentence_submit
        question = self._answered_item(session, package, self.reading_questions, submit.question_id, "recordings")
        if question is None:
            return
        if question["max_record_time"] and submit.record_time > question["max_record_time"]:
            self.refuse(session, package, BAD_REQUEST_CODE, "the recording is longer than the question allows")
            return
        member = self.room.member(session.user_id)
        question["recordings"].append({"user_id": member.user_id, "nickname": member.nickname,
                                       "record_time": submit.record_time, "audio_url": submit.audio_url,
                                       "used_time": int(now_ms()) - question["started_at"]})
        self.server.send_package(session, self.answer(session, package))

    @handles("READ_SENTENCE_QUERY_REQ")
    def _on_reading_query(self, session, package, request):
        question = self._staff_item(session, package, self.reading_questions,
                                    request.read_sentence_query.question_id, False)
        if question is None:
            return
        reply = self.answer(session, package)
        body = reply.logical_frame.read_sentence_query_res
        body.SetInParent()
        body.submit_number = len(question["recordings"])
        for recording in question["recordings"]:
            body.result_analysis.add(**recording)
        self.server.send_package(session, reply)

    @handles("READ_SENTENCE_STOP_REQ")
    def _on_reading_stop(self, session, package, request):
        question = self._staff_item(session, package, self.reading_questions,
                                    request.read_sentence_stop.question_id, True)
        if question is None:
            return
        question["running"] = False
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.READ_SENTENCE_STOP_BROADCAST, session.user_id)
        notice.logical_frame.read_sentence_stop_broadcast.question_id = question["question_id"]
        self.server.broadcast(notice, exclude=session)

    def _record(self, user_id, question, record_time, url):
        def fill(r):
            r.read_sentence_submit.question_id = question["question_id"]
            r.read_sentence_submit.text = question["text"]
            r.read_sentence_submit.record_time = record_time
            r.read_sentence_submit.audio_url = url
            r.read_sentence_submit.teacher_id = question["teacher_id"]
        self.play_filled(user_id, "READ_SENTENCE_SUBMIT_REQ", fill)

    @command("reading_record")
    def _reading_record(self, request):
        """user_id, record_time (ms), url [, used_time (ms since the start), question_id]: a student in
        the room submits a recording of the reading question (the running one)."""
        question = self._latest_running(self.reading_questions, request.get("question_id", ""))
        count = len(question["recordings"])
        self._record(request["user_id"], question, int(request["record_time"]), request.get("url", ""))
        if len(question["recordings"]) == count:
            raise ValueError("the recording was refused")
        if "used_time" in request:
            question["recordings"][-1]["used_time"] = int(request["used_time"])
        return {"question": question}

    def _student_records(self, question_id, user_id):
        question = self._still_open(self.reading_questions, question_id, user_id, "recordings")
        if question is None:
            return
        longest = question["max_record_time"] or STUDENT_RECORD_MS
        record_time = random.Random("%s/%s" % (question_id, user_id)).randrange(longest // 2, longest + 1)
        self._record(user_id, question, record_time, "%sread/%s/%s.mp3" % (MEDIA_BASE, question_id, user_id))
