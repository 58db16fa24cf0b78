"""The interaction family: answer races and votes, with the room's students answering.

Races: the staff open one (OPEN_CONTEST_REQ) for its wait time in seconds; the answer names it
and the others of the room hear of it (OPEN_CONTEST_BROADCAST). Each member's first answer
(SUBMIT_CONTEST_REQ) is ranked by its arrival and announced to the whole room
(SUBMIT_CONTEST_BROADCAST, with the milliseconds since the race opened). A count query
(QUERY_CONTEST_REQ) is answered at once with the answers so far. The staff close the race
(CLOSE_CONTEST_REQ, CLOSE_CONTEST_BROADCAST to the room); opening another ends it too.

Votes: the staff start one (VOTE_START_REQ) with its type and options; the answer carries the
vote's id and time stamp, the others get VOTE_START_BROADCAST with the options and their right
marks. Each member votes once (SUBMIT_VOTE_REQ, options by name); the service judges the vote
against the right options (a vote without right options has no right answers) and answers with
a reward count of 1 for a right one. The stop (VOTE_STOP_REQ) answers with the analysis and
announces the ranking to the room (VOTE_STOP_BROADCAST: the right voters, or every voter of a
vote without right options, by time). The plain (VOTE_QUERY_REQ), six-seat (VOTE_QUERY_1V6_REQ)
and group (VOTE_GROUP_COMPETE_QUERY_REQ) queries are computed from the votes and the members'
groups: a group is one that some but not all of the room's students belong to, and its
assistant is the room's first. A member who re-joins while a vote runs and has not voted gets
VOTE_NO_FINISH_P2P. Starting, stopping, closing and the queries are for the staff.

The control port plays the students: "answer_race" and "vote" make a member in the room answer,
as a connected client's request would. With "students_answer_after_ms" above 0 (the option
--students-answer-after-ms, which ./scripts/run sets; tests leave it 0) the students the service
plays answer every race and vote by themselves, that long after its start and then one by one.
"room" shows the races and votes with their answers.
"""

import random

from ..events import now_ms
from .base import Family, command, handles, register

NOT_RUNNING_CODE = 404
ANSWERED_TWICE_CODE = 409
# Between two simulated students' answers.
STUDENT_SPACING_MS = 700
# The vote types whose students choose several options.
MULTIPLE_CHOICE_TYPES = (3, 5)


@register
class InteractiveFamily(Family):
    name = "interactive"
    settable = ("races", "votes", "students_answer_after_ms")

    def __init__(self, classroom):
        super().__init__(classroom)
        # Oldest first: {"question_id", "wait_time", "teacher_id", "opened_at" (ms), "running",
        # "answers": [{"user_id", "nickname", "avatar_url", "time_used" (ms), "rank"}]}
        self.races = []
        # Oldest first: {"question_id", "type", "teacher_id", "description", "timestamp" (ms), "running",
        # "options": [{"option_name", "description", "is_right"}],
        # "answers": [{"user_id", "nickname", "avatar_url", "option_names", "is_right", "time" (ms)}]}
        self.votes = []
        self.students_answer_after_ms = 0
        self._next_id = 1

    # -- helpers ----------------------------------------------------------------------

    def _new_id(self, kind):
        number = self._next_id
        self._next_id += 1
        return "%s-%d" % (kind, number)

    @staticmethod
    def _find(items, question_id, running_only=False):
        """The item of the id (the latest running one when the id is empty)."""
        for item in reversed(items):
            if (item["question_id"] == question_id or not question_id and item["running"]) and \
                    (item["running"] or not running_only):
                return item
        return None

    def _staff_item(self, session, package, items, question_id, running_only, what):
        """The race or vote a staff request names (running, when it must be); None after the
        error answer to anyone else, or for an id that names none."""
        if self.refuse_unless_staff(session, package):
            return None
        item = self._find(items, question_id, running_only) if question_id else None
        if item is None:
            self.refuse(session, package, NOT_RUNNING_CODE, "no such %s%s" % (what, " runs" if running_only else ""))
        return item

    # -- races ------------------------------------------------------------------------

    @handles("OPEN_CONTEST_REQ")
    def _on_open_contest(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        for race in self.races:
            race["running"] = False
        race = {"question_id": self._new_id("race"), "wait_time": request.open_contest.wait_time,
                "teacher_id": session.user_id, "opened_at": int(now_ms()), "running": True, "answers": []}
        self.races.append(race)
        opened = self.schema.logical.Contest(wait_time=race["wait_time"], question_id=race["question_id"])
        self.answer_and_broadcast(session, package, opened, "contest_open_res",
                                  self.schema.msg_type.OPEN_CONTEST_BROADCAST, "contest_open_res")
        self.students_answer(race["question_id"], self._students_answer_race)

    @handles("SUBMIT_CONTEST_REQ")
    def _on_submit_contest(self, session, package, request):
        race = self._find(self.races, request.submit_contest.question_id, running_only=True)
        if race is None:
            self.refuse(session, package, NOT_RUNNING_CODE, "no such race runs")
            return
        if any(a["user_id"] == session.user_id for a in race["answers"]):
            self.refuse(session, package, ANSWERED_TWICE_CODE, "already answered")
            return
        member = self.room.member(session.user_id)
        answer = {"user_id": member.user_id, "nickname": member.nickname, "avatar_url": member.avatar_url,
                  "time_used": int(now_ms()) - race["opened_at"], "rank": len(race["answers"]) + 1}
        race["answers"].append(answer)
        reply = self.answer(session, package)
        reply.logical_frame.contest_submit_res.question_id = race["question_id"]
        self.server.send_package(session, reply)
        notice = self.notice(self.schema.msg_type.SUBMIT_CONTEST_BROADCAST, member.user_id)
        body = notice.logical_frame.contest_submit_broadcast
        body.question_id = race["question_id"]
        for key in ("user_id", "nickname", "avatar_url", "rank", "time_used"):
            setattr(body, key, answer[key])
        self.server.broadcast(notice)

    @handles("CLOSE_CONTEST_REQ")
    def _on_close_contest(self, session, package, request):
        race = self._staff_item(session, package, self.races, request.close_contest.question_id, True, "race")
        if race is None:
            return
        race["running"] = False
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.CLOSE_CONTEST_BROADCAST, session.user_id)
        notice.logical_frame.contest_close_broadcast.question_id = race["question_id"]
        self.server.broadcast(notice)

    @handles("QUERY_CONTEST_REQ")
    def _on_query_contest(self, session, package, request):
        race = self._staff_item(session, package, self.races, request.query_contest.question_id, False, "race")
        if race is None:
            return
        reply = self.answer(session, package)
        reply.logical_frame.contest_query_res.count = len(race["answers"])
        reply.logical_frame.contest_query_res.question_id = race["question_id"]
        self.server.send_package(session, reply)

    @command("answer_race")
    def _answer_race(self, request):
        """user_id [, question_id]: a member in the room answers the race (the running one)."""
        race = self._find(self.races, request.get("question_id", ""), running_only=True)
        if race is None:
            raise LookupError("no race runs")
        self.play_filled(request["user_id"], "SUBMIT_CONTEST_REQ",
                         lambda r: setattr(r.submit_contest, "question_id", race["question_id"]))
        return {"race": race}

    # -- votes ------------------------------------------------------------------------

    def _vote_start(self, message, vote):
        """The vote as its start broadcast and the unfinished-vote notice carry it."""
        message.type = vote["type"]
        for option in vote["options"]:
            message.options_array.add(**option)
        message.question_id = vote["question_id"]
        message.teacher_id = vote["teacher_id"]
        message.vote_description = vote["description"]

    @staticmethod
    def _right_names(vote):
        return {o["option_name"] for o in vote["options"] if o["is_right"]}

    @handles("VOTE_START_REQ")
    def _on_vote_start(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        for vote in self.votes:
            vote["running"] = False
        start = request.vote_start
        vote = {"question_id": self._new_id("vote"), "type": int(start.type), "teacher_id": session.user_id,
                "description": start.vote_description, "timestamp": int(now_ms()), "running": True,
                "options": [{"option_name": o.option_name, "description": o.description, "is_right": o.is_right}
                            for o in start.options_array],
                "answers": []}
        self.votes.append(vote)
        reply = self.answer(session, package)
        reply.logical_frame.vote_start_res.question_id = vote["question_id"]
        reply.logical_frame.vote_start_res.timestamp = vote["timestamp"]
        self.server.send_package(session, reply)
        notice = self.notice(self.schema.msg_type.VOTE_START_BROADCAST, session.user_id)
        self._vote_start(notice.logical_frame.vote_start_broadcast, vote)
        self.server.broadcast(notice, exclude=session)
        self.students_answer(vote["question_id"], self._students_vote)

    @handles("SUBMIT_VOTE_REQ")
    def _on_submit_vote(self, session, package, request):
        submit = request.submit_vote
        vote = self._find(self.votes, submit.question_id, running_only=True)
        if vote is None or not submit.question_id:
            self.refuse(session, package, NOT_RUNNING_CODE, "no such vote runs")
            return
        if any(a["user_id"] == session.user_id for a in vote["answers"]):
            self.refuse(session, package, ANSWERED_TWICE_CODE, "already voted")
            return
        member = self.room.member(session.user_id)
        names = list(dict.fromkeys(submit.option_names))
        right = self._right_names(vote)
        answer = {"user_id": member.user_id, "nickname": member.nickname, "avatar_url": member.avatar_url,
                  "option_names": names, "is_right": bool(right) and set(names) == right,
                  "time": int(now_ms()) - vote["timestamp"]}
        vote["answers"].append(answer)
        reply = self.answer(session, package)
        reply.logical_frame.vote_submit_res.reward_count = 1 if answer["is_right"] else 0
        reply.logical_frame.vote_submit_res.type = vote["type"]
        self.server.send_package(session, reply)

    def _analysis(self, vote, body):
        """Each option's votes, in the options' order."""
        for option in vote["options"]:
            count = sum(1 for a in vote["answers"] if option["option_name"] in a["option_names"])
            body.result_analysis.add(name=option["option_name"], count=count)

    @handles("VOTE_STOP_REQ")
    def _on_vote_stop(self, session, package, request):
        vote = self._staff_item(session, package, self.votes, request.vote_stop.question_id, True, "vote")
        if vote is None:
            return
        vote["running"] = False
        reply = self.answer(session, package)
        body = reply.logical_frame.vote_stop_res
        self._analysis(vote, body)
        body.right_users.extend(a["user_id"] for a in vote["answers"] if a["is_right"])
        self.server.send_package(session, reply)
        notice = self.notice(self.schema.msg_type.VOTE_STOP_BROADCAST, session.user_id)
        ranking = notice.logical_frame.vote_stop_broadcast
        ranking.question_id = vote["question_id"]
        ranking.type = vote["type"]
        ranked = [a for a in vote["answers"] if a["is_right"] or not self._right_names(vote)]
        for place, answer in enumerate(sorted(ranked, key=lambda a: a["time"]), start=1):
            ranking.rank_list.add(user_id=answer["user_id"], nickname=answer["nickname"],
                                  avatar_url=answer["avatar_url"], rank=place, option_names=answer["option_names"])
        self.server.broadcast(notice)

    def _queried_vote(self, session, package, question_id):
        return self._staff_item(session, package, self.votes, question_id, False, "vote")

    @handles("VOTE_QUERY_REQ")
    def _on_vote_query(self, session, package, request):
        vote = self._queried_vote(session, package, request.vote_query.question_id)
        if vote is None:
            return
        reply = self.answer(session, package)
        body = reply.logical_frame.vote_query_res
        body.question_id = vote["question_id"]
        self._analysis(vote, body)
        right = [a["user_id"] for a in vote["answers"] if a["is_right"]]
        body.right_users.extend(right)
        body.right_number = len(right)
        body.total_number = len(vote["answers"])
        self.server.send_package(session, reply)

    @handles("VOTE_QUERY_1V6_REQ")
    def _on_vote_query_1v6(self, session, package, request):
        vote = self._queried_vote(session, package, request.vote_query_1v6.question_id)
        if vote is None:
            return
        reply = self.answer(session, package)
        body = reply.logical_frame.vote_query_1v6_res
        body.question_id = vote["question_id"]
        for answer in vote["answers"]:
            body.vote_results.add(user_id=answer["user_id"], nickname=answer["nickname"],
                                  option_selected=answer["option_names"], is_right=answer["is_right"],
                                  time=answer["time"])
        self.server.send_package(session, reply)

    def _competing_groups(self):
        """The groups some but not all of the room's students are in, in ascending order."""
        students = [m for m in self.room.members.values() if m.user_type == 1]
        groups = sorted({g for m in students for g in m.groups})
        return [g for g in groups if not all(g in m.groups for m in students)]

    @handles("VOTE_GROUP_COMPETE_QUERY_REQ")
    def _on_group_compete_query(self, session, package, request):
        vote = self._queried_vote(session, package, request.group_compete_query.question_id)
        if vote is None:
            return
        assistant = next((m.nickname for m in self.room.members.values() if m.user_type == 2), "")
        groups = []
        for group in self._competing_groups():
            answers = [a for a in vote["answers"] if group in self.room.member(a["user_id"]).groups]
            right = [a["nickname"] for a in answers if a["is_right"]]
            wrong = [a["nickname"] for a in answers if not a["is_right"]]
            groups.append({"group_id": str(group), "accuracy": len(right) / len(answers) if answers else 0.0,
                           "right_nicknames": right, "wrong_nicknames": wrong})
        groups.sort(key=lambda g: -g["accuracy"])
        reply = self.answer(session, package)
        body = reply.logical_frame.group_compete_query_res
        for place, group in enumerate(groups, start=1):
            body.group_accuracy_rank.add(group_id=group["group_id"], rank=place, accuracy=group["accuracy"],
                                         right_count=len(group["right_nicknames"]),
                                         wrong_count=len(group["wrong_nicknames"]), asistant_nickname=assistant,
                                         right_nicknames=group["right_nicknames"],
                                         wrong_nicknames=group["wrong_nicknames"])
        self.server.send_package(session, reply)

    def on_rejoined(self, session):
        """Back in the room during a vote it has not answered: the vote once more, to the member alone."""
        vote = self._find(self.votes, "", running_only=True)
        if vote is None or any(a["user_id"] == session.user_id for a in vote["answers"]):
            return
        notice = self.notice(self.schema.msg_type.VOTE_NO_FINISH_P2P, vote["teacher_id"])
        notice.head_frame.msg_to_user_id = session.user_id
        self._vote_start(notice.logical_frame.vote_no_finish_p2p, vote)
        self.server.send_package(session, notice)

    @command("vote")
    def _vote(self, request):
        """user_id, options (names, e.g. ["A", "C"]) [, question_id]: a member in the room votes in the
        vote (the running one)."""
        vote = self._find(self.votes, request.get("question_id", ""), running_only=True)
        if vote is None:
            raise LookupError("no vote runs")

        def fill(r):
            r.submit_vote.question_id = vote["question_id"]
            r.submit_vote.teacher_id = vote["teacher_id"]
            r.submit_vote.option_names.extend(request.get("options", []))
        self.play_filled(request["user_id"], "SUBMIT_VOTE_REQ", fill)
        return {"vote": vote}

    # -- the students who answer by themselves ------------------------------------------

    def students_answer(self, question_id, answer):
        """With the setting on: the played students answer, one by one, after the set time, each
        through answer(question_id, user_id). The other interaction modules' students answer
        through here too."""
        delay = int(self.students_answer_after_ms or 0)
        if delay <= 0:
            return
        for turn, member in enumerate(self.played_students()):
            self.later(delay + turn * STUDENT_SPACING_MS, lambda user_id=member.user_id: answer(question_id, user_id))

    def _still_there(self, items, question_id, user_id):
        item = self._find(items, question_id, running_only=True)
        if item is None or item["question_id"] != question_id or user_id not in self.room.present:
            return None
        if any(a["user_id"] == user_id for a in item["answers"]):
            return None
        return item

    def _students_answer_race(self, question_id, user_id):
        if self._still_there(self.races, question_id, user_id):
            self.play_filled(user_id, "SUBMIT_CONTEST_REQ", lambda r: setattr(r.submit_contest, "question_id", question_id))

    def _students_vote(self, question_id, user_id):
        vote = self._still_there(self.votes, question_id, user_id)
        if vote is None or not vote["options"]:
            return
        # The same choices in every run of a vote: the dice are the vote's and the student's.
        dice = random.Random("%s/%s" % (question_id, user_id))
        names = [o["option_name"] for o in vote["options"]]
        right = [n for n in names if n in self._right_names(vote)]
        if right and dice.random() < 0.6:
            chosen = right if vote["type"] in MULTIPLE_CHOICE_TYPES else right[:1]
        elif vote["type"] in MULTIPLE_CHOICE_TYPES:
            chosen = [n for n in names if dice.random() < 0.5] or [dice.choice(names)]
        else:
            chosen = [dice.choice(names)]

        def fill(r):
            r.submit_vote.question_id = question_id
            r.submit_vote.teacher_id = vote["teacher_id"]
            r.submit_vote.option_names.extend(chosen)
        self.play_filled(user_id, "SUBMIT_VOTE_REQ", fill)
