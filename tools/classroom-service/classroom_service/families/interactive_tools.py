"""The interactions' class tools: the count-down, the praise list and the lucky draw.

Count-down: the staff start one (COUNT_DOWN_START_REQ) for its wait time in seconds; the answer
carries the new time id and the others of the room hear of it (COUNT_DOWN_START_BROADCAST). The
running count-down is the room's "count_down" ({"time_id", "start_time" (ms), "wait_time" (s)}),
which the join and re-join answers carry; starting another replaces it, and it ends by itself
once its time is up. The staff end it by its time id (COUNT_DOWN_END_REQ): an empty answer, and
the whole room hears COUNT_DOWN_END_BROADCAST with the time id and wait time.

Praise list: the students praised in class, one entry a praise ("praised": nicknames, oldest
first; the control command "praise" adds one), asked for page by page
(QUERY_PRAISE_STUDENT_LIST_REQ; pages counted from 1, a page past the end is empty).

Lucky draw: GET_REMAIN_LOTTERY_COUNT_REQ answers with "lottery_remaining". A draw (LOTTERY_REQ)
picks `count` winners among the students in the room (all of them when there are fewer), from
a generator seeded with "lottery_seed" (setting it starts the draws anew), uses up one of the
remaining draws, answers the winners with the count left and tells the others of the room
(LOTTERY_BROADCAST: the winners' ids, the type, the reward and the name). A draw is refused
with "lottery_code" while that is not 0 (a test's choice), with NONE_LEFT_CODE when no draw is
left and with BAD_REQUEST_CODE for a count of 0. "draws" keeps every draw with its winners.
Every request here is for the staff.
"""

import random

from ..events import now_ms
from .base import Family, command, handles, register

NOT_RUNNING_CODE = 404
BAD_REQUEST_CODE = 400
NONE_LEFT_CODE = 4043


@register
class InteractiveToolsFamily(Family):
    name = "interactive tools"
    settable = ("praised", "lottery_remaining", "lottery_code", "lottery_seed", "draws")

    def __init__(self, classroom):
        super().__init__(classroom)
        self.praised = []            # nicknames, one entry a praise, oldest first
        self.lottery_remaining = 5   # the draws left in the lesson
        self.lottery_code = 0        # not 0: every draw is refused with it
        self.lottery_seed = 20481
        self.draws = []              # {"count", "name", "lottery_type", "reward_count", "winners", "from_user"}
        self._dice = random.Random(self.lottery_seed)
        self._next_id = 1
        self._expiry = None          # the timer that ends the running count-down

    def update(self, values):
        super().update(values)
        if "lottery_seed" in values:
            self._dice = random.Random(self.lottery_seed)

    # -- the count-down ---------------------------------------------------------------

    @handles("COUNT_DOWN_START_REQ")
    def _on_count_down_start(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        wait_time = request.count_down_start.wait_time
        if wait_time == 0:
            self.refuse(session, package, BAD_REQUEST_CODE, "a count-down needs a wait time")
            return
        time_id = "cd-%d" % self._next_id
        self._next_id += 1
        self.room.count_down = {"time_id": time_id, "start_time": int(now_ms()), "wait_time": wait_time}
        if self._expiry is not None:
            self._expiry.cancel()
        self._expiry = self.later(wait_time * 1000, lambda: self._run_out(time_id))
        started = self.schema.logical.CountDown(wait_time=wait_time, time_id=time_id)
        self.answer_and_broadcast(session, package, started, "count_down_start_res",
                                  self.schema.msg_type.COUNT_DOWN_START_BROADCAST, "count_down_start_broadcast")

    def _running_count_down(self, time_id):
        running = self.room.count_down
        if running and time_id and running.get("time_id") == time_id:
            return running
        return None

    def _run_out(self, time_id):
        if self._running_count_down(time_id):
            self.room.count_down = None

    @handles("COUNT_DOWN_END_REQ")
    def _on_count_down_end(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        running = self._running_count_down(request.count_down_end.time_id)
        if running is None:
            self.refuse(session, package, NOT_RUNNING_CODE, "no such count-down runs")
            return
        self.room.count_down = None
        if self._expiry is not None:
            self._expiry.cancel()
            self._expiry = None
        self.server.send_package(session, self.answer(session, package))
        notice = self.notice(self.schema.msg_type.COUNT_DOWN_END_BROADCAST, session.user_id)
        ended = notice.logical_frame.count_down_end_broadcast
        ended.time_id = running["time_id"]
        ended.wait_time = int(running["wait_time"])
        self.server.broadcast(notice)

    # -- the praise list --------------------------------------------------------------

    @handles("QUERY_PRAISE_STUDENT_LIST_REQ")
    def _on_praise_list(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        page_num, page_size = request.query_praise_student_list_req.page_num, request.query_praise_student_list_req.page_size
        if page_num == 0 or page_size == 0:
            self.refuse(session, package, BAD_REQUEST_CODE, "pages are counted from 1 and hold at least one entry")
            return
        reply = self.answer(session, package)
        body = reply.logical_frame.query_praise_student_list_res
        body.SetInParent()
        first = (page_num - 1) * page_size
        body.user_list.extend(self.praised[first:first + page_size])
        body.total_num = len(self.praised)
        body.total_page = (len(self.praised) + page_size - 1) // page_size
        body.current_page = page_num
        self.server.send_package(session, reply)

    @command("praise")
    def _praise(self, request):
        """user_id: the student is praised once more (an entry of the praise list)."""
        member = self.room.members.get(request["user_id"])
        if member is None:
            raise LookupError("no member %s" % request["user_id"])
        self.praised.append(member.nickname)
        return {"praised": self.praised}

    # -- the lucky draw ---------------------------------------------------------------

    @handles("GET_REMAIN_LOTTERY_COUNT_REQ")
    def _on_remaining_draws(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        reply = self.answer(session, package)
        reply.logical_frame.get_remain_lottery_count_res.count = int(self.lottery_remaining)
        self.server.send_package(session, reply)

    @handles("LOTTERY_REQ")
    def _on_lottery(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        draw = request.lottery_req
        if int(self.lottery_code):
            self.refuse(session, package, int(self.lottery_code), "the draw is refused")
            return
        if int(self.lottery_remaining) <= 0:
            self.refuse(session, package, NONE_LEFT_CODE, "no draw is left")
            return
        if draw.count == 0:
            self.refuse(session, package, BAD_REQUEST_CODE, "a draw needs at least one winner")
            return
        students = [m for m in self.in_room() if m.user_type == 1]
        winners = self._dice.sample(students, min(draw.count, len(students)))
        self.lottery_remaining = int(self.lottery_remaining) - 1
        self.draws.append({"count": draw.count, "name": draw.name, "lottery_type": int(draw.lottery_type),
                           "reward_count": draw.reward_count, "winners": [m.user_id for m in winners],
                           "from_user": session.user_id})
        reply = self.answer(session, package)
        body = reply.logical_frame.lottery_res
        body.SetInParent()
        for winner in winners:
            body.lottery_user.add(user_id=winner.user_id, nickname=winner.nickname, avatar_url=winner.avatar_url)
        body.remain_count = self.lottery_remaining
        self.server.send_package(session, reply)
        notice = self.notice(self.schema.msg_type.LOTTERY_BROADCAST, session.user_id)
        told = notice.logical_frame.lottery_broadcast
        told.user_list.extend(m.user_id for m in winners)
        told.lottery_type = draw.lottery_type
        told.reward_count = draw.reward_count
        told.name = draw.name
        self.server.broadcast(notice, exclude=session)
