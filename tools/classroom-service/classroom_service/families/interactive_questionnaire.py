"""The interactions' questionnaire and question screenshots.

Questionnaire: the staff send the class questionnaire (QUESTIONNAIRE_REQ, the token alone); the
answer's result code is 0 and its message names the questionnaire and how many students it
reached, and the others of the room get it (QUESTIONNAIRE_BROADCAST: its id, address, number and
teacher). The count (QUESTIONNAIRE_QUERY_REQ) is the number of questionnaires sent in the
lesson. Students answer one (QUESTIONNAIRE_ANSWER_REQ); with "students_answer_after_ms" above 0
the played students do by themselves. "questionnaires" shows each with its answers.

Question screenshots: the staff tell where a question's uploaded screenshot is
(QUESTION_SCREENSHOT_SAVE_REQ); it is kept in "question_screenshots" and answered empty.
"""

from .base import Family, handles, register
from .interactive import InteractiveFamily

NOT_RUNNING_CODE = 404
ANSWERED_TWICE_CODE = 409
QUESTIONNAIRE_BASE = "https://www.classroom.local/questionnaire/"


@register
class InteractiveQuestionnaireFamily(Family):
    name = "interactive questionnaire"
    settable = ("questionnaires", "question_screenshots")

    def __init__(self, classroom):
        super().__init__(classroom)
        # Oldest first: {"questionnaire_id", "url", "teacher_id", "answers": [{"user_id", "answers"}]}
        self.questionnaires = []
        self.question_screenshots = []  # {"question_id", "question_url", "from_user"}

    @handles("QUESTIONNAIRE_REQ")
    def _on_questionnaire(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        number = len(self.questionnaires) + 1
        questionnaire = {"questionnaire_id": "qn-%d" % number, "url": "%s%d" % (QUESTIONNAIRE_BASE, number),
                         "teacher_id": session.user_id, "answers": []}
        self.questionnaires.append(questionnaire)
        reached = sum(1 for m in self.in_room() if m.user_type == 1)
        self.server.send_package(session, self.answer(
            session, package, 0, "questionnaire %s sent to %d students" % (questionnaire["questionnaire_id"], reached)))
        notice = self.notice(self.schema.msg_type.QUESTIONNAIRE_BROADCAST, session.user_id)
        told = notice.logical_frame.questionnaire_broadcast
        told.questionnaire_id = questionnaire["questionnaire_id"]
        told.questionnaire_url = questionnaire["url"]
        told.questionnaire_num = number
        told.teacher_id = session.user_id
        told.questionnaire_type = 1
        self.server.broadcast(notice, exclude=session)
        self.classroom.family(InteractiveFamily).students_answer(questionnaire["questionnaire_id"], self._student_answers)

    @handles("QUESTIONNAIRE_QUERY_REQ")
    def _on_questionnaire_query(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        reply = self.answer(session, package)
        reply.logical_frame.questionnaire_query_res.questionnaire_num = len(self.questionnaires)
        self.server.send_package(session, reply)

    @handles("QUESTIONNAIRE_ANSWER_REQ")
    def _on_questionnaire_answer(self, session, package, request):
        answer = request.questionnaire_answer_req
        questionnaire = next((q for q in self.questionnaires if q["questionnaire_id"] == answer.questionnaire_id), None)
        if questionnaire is None:
            self.refuse(session, package, NOT_RUNNING_CODE, "no such questionnaire")
            return
        if any(a["user_id"] == session.user_id for a in questionnaire["answers"]):
            self.refuse(session, package, ANSWERED_TWICE_CODE, "already answered")
            return
        questionnaire["answers"].append({"user_id": session.user_id,
                                         "answers": [a.question_answer for a in answer.questionnaire_answer]})
        reply = self.answer(session, package)
        reply.logical_frame.questionnaire_answer_res.SetInParent()
        self.server.send_package(session, reply)

    def _student_answers(self, questionnaire_id, user_id):
        questionnaire = next((q for q in self.questionnaires if q["questionnaire_id"] == questionnaire_id), None)
        if questionnaire is None or user_id not in self.room.present or \
                any(a["user_id"] == user_id for a in questionnaire["answers"]):
            return

        def fill(r):
            r.questionnaire_answer_req.user_id = user_id
            r.questionnaire_answer_req.teacher_id = questionnaire["teacher_id"]
            r.questionnaire_answer_req.questionnaire_id = questionnaire_id
            r.questionnaire_answer_req.questionnaire_answer.add(question_id="q-1", question_answer="A", question_type=1)
        self.play_filled(user_id, "QUESTIONNAIRE_ANSWER_REQ", fill)

    @handles("QUESTION_SCREENSHOT_SAVE_REQ")
    def _on_question_screenshot(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        shot = request.question_screenshot_save
        self.question_screenshots.append({"question_id": shot.question_id, "question_url": shot.question_url,
                                          "from_user": session.user_id})
        self.server.send_package(session, self.answer(session, package))
