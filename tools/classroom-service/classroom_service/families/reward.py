"""The reward family: rewards for one student and for everyone, the reward report, the rank lists and
their show, the rewards for everyone left, the special awards and the arrival reward.

The room counts every student's rewards ("reward_counts"); the rank lists are made from these
counts, the highest first (equal counts share a place, the room's order between them). The
staff give rewards: an individual reward is answered with the code "individual_reward_code"
(0 by default; with any other, nothing else happens), then the room hears the broadcast and
the rewarded student's connection the peer-to-peer notice. A reward for everyone draws each
student in the room a count between the two given, from a generator seeded with "reward_seed"
(setting it starts the draws anew; what each draw gave is kept in "everyone_draws"), uses up
one of "everyone_rewards_left", and is followed by its broadcast and the rank-refresh
broadcast. Special awards are handed out from "special_awards" (the award named by its
commodity id), each under a new id, or refused with "special_award_code" when it is set.
A student who joins no later than "arrival_grace_ms" after the lesson's begin gets the
arrival reward, once; the control command "arrival_reward" pushes one at any time.
Broadcasts go to the whole room, the requester's connection included.
"""

import random

from ..events import now_ms
from .base import Family, command, handles, register

NOT_A_STUDENT_CODE = 4041
NO_SUCH_AWARD_CODE = 4042
NONE_LEFT_CODE = 4043
BAD_RANGE_CODE = 400
UINT32_MAX = 2 ** 32 - 1
FIFTEEN_MINUTES_MS = 15 * 60 * 1000


def _default_awards():
    return [
        {"type": 1, "commodity_id": "vc-301", "src_url": "https://cdn.classroom.local/award/star-badge.png",
         "award_name": "Star badge", "has_been_sent": False},
        {"type": 2, "commodity_id": "rc-118", "src_url": "https://cdn.classroom.local/award/notebook.png",
         "award_name": "Notebook", "has_been_sent": False},
        {"type": 3, "commodity_id": "gt-005", "src_url": "https://cdn.classroom.local/award/five-minutes.png",
         "award_name": "Five minutes more", "has_been_sent": False},
    ]


def _wire_count(count):
    """A count as a uint32 field holds it."""
    return max(0, min(int(count), UINT32_MAX))


@register
class RewardFamily(Family):
    name = "reward"
    settable = ("reward_counts", "individual_reward_code", "everyone_rewards_left", "reward_seed", "everyone_draws",
                "reward_reports", "special_awards", "special_award_code", "awards_sent", "arrival_reward_count",
                "arrival_grace_ms", "arrival_rewarded")

    def __init__(self, classroom):
        super().__init__(classroom)
        self.reward_counts = {}           # user id -> rewards received
        self.individual_reward_code = 0   # the result code of an individual reward's answer
        self.everyone_rewards_left = 3
        self.reward_seed = 20481
        self.everyone_draws = []          # one {user id: count} per reward for everyone, oldest first
        self.reward_reports = []          # {"teacher_id", "count", "reward_id", "from_user"}
        self.special_awards = _default_awards()
        self.special_award_code = 0       # not 0: every hand-out is refused with it
        self.awards_sent = []             # {"special_award_id", "commodity_id", "from_user"}
        self.arrival_reward_count = 2
        self.arrival_grace_ms = 5 * 60 * 1000
        self.arrival_rewarded = []        # students who had their arrival reward
        self._draws = random.Random(self.reward_seed)

    def update(self, values):
        super().update(values)
        if "reward_seed" in values:
            self._draws = random.Random(self.reward_seed)

    # -- the counts and the ranks -----------------------------------------------------

    def _students(self):
        return [m for m in self.room.members.values() if m.user_type == 1]

    def _count(self, user_id):
        return int(self.reward_counts.get(user_id, 0))

    def _add(self, user_id, count):
        self.reward_counts[user_id] = self._count(user_id) + int(count)

    def _ranked(self):
        """(place, member) of every student, the highest count first."""
        students = sorted(self._students(), key=lambda m: -self._count(m.user_id))
        counts = [self._count(m.user_id) for m in students]
        return [(1 + sum(1 for c in counts if c > self._count(m.user_id)), m) for m in students]

    def _fill_users(self, user_list):
        for place, member in self._ranked():
            user_list.add(rank=place, user_id=member.user_id, nickname=member.nickname, avatar_url=member.avatar_url,
                          count=_wire_count(self._count(member.user_id)),
                          adornment_url="https://cdn.classroom.local/adornment/%s.png" % member.user_id)

    # -- rewards ----------------------------------------------------------------------

    @handles("REWARD_INDIVIDUAL_REQ")
    def _on_reward_individual(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        ask = request.reward_individual
        if self.individual_reward_code:
            self.server.send_package(session, self.answer(session, package, int(self.individual_reward_code),
                                                          "the reward was not given"))
            return
        student = self.room.members.get(ask.to_user_id)
        if student is None or student.user_type != 1:
            self.server.send_package(session, self.answer(session, package, NOT_A_STUDENT_CODE,
                                                          "%r is no student of the room" % ask.to_user_id))
            return
        teacher = self.room.member(session.user_id)
        self._add(student.user_id, ask.count)
        self.server.send_package(session, self.answer(session, package))
        reward = self.schema.logical.RewardIndividual(
            to_user_id=student.user_id, teacher_id=teacher.user_id, to_user_nickname=student.nickname,
            avatar_url=student.avatar_url, count=ask.count, teacher_nickname=teacher.nickname)
        mt = self.schema.msg_type
        broadcast = self.notice(mt.REWARD_INDIVIDUAL_BROADCAST, teacher.user_id)
        broadcast.logical_frame.reward_individual_broadcast.CopyFrom(reward)
        self.server.broadcast(broadcast)
        to_student = self.notice(mt.REWARD_INDIVIDUAL_P2P, teacher.user_id)
        to_student.head_frame.msg_to_user_id = student.user_id
        to_student.logical_frame.reward_individual_p2p.CopyFrom(reward)
        self.server.send_to_user(student.user_id, to_student)

    @handles("REWARD_EVERYONE_REQ")
    def _on_reward_everyone(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        ask = request.reward_everyone
        if ask.min_reward > ask.max_reward:
            self.server.send_package(session, self.answer(session, package, BAD_RANGE_CODE,
                                                          "min_reward is above max_reward"))
            return
        if self.everyone_rewards_left <= 0:
            self.server.send_package(session, self.answer(session, package, NONE_LEFT_CODE,
                                                          "no reward for everyone is left"))
            return
        drawn = {}
        for member in self.in_room():
            if member.user_type == 1:
                drawn[member.user_id] = self._draws.randint(ask.min_reward, ask.max_reward)
                self._add(member.user_id, drawn[member.user_id])
        self.everyone_draws.append(drawn)
        self.everyone_rewards_left -= 1
        self.server.send_package(session, self.answer(session, package))
        mt = self.schema.msg_type
        broadcast = self.notice(mt.REWARD_EVERYONE_BROADCAST, session.user_id)
        body = broadcast.logical_frame.reward_everyone_broadcast
        body.teacher_id = session.user_id
        body.min_reward = ask.min_reward
        body.max_reward = ask.max_reward
        self.server.broadcast(broadcast)
        refresh = self.notice(mt.REWARD_RANK_REFRESH_BROADCAST, session.user_id)
        refresh.logical_frame.reward_rank_refresh_broadcast.SetInParent()
        self.server.broadcast(refresh)

    @handles("REWARD_REPORT_REQ")
    def _on_reward_report(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        report = request.reward_report
        self.reward_reports.append({"teacher_id": report.teacher_id, "count": report.count,
                                    "reward_id": report.reward_id, "from_user": session.user_id})
        self.server.send_package(session, self.answer(session, package))

    @handles("AVAILABLE_REWARD_COUNT_REQ")
    def _on_available_reward_count(self, session, package, request):
        answer = self.answer(session, package)
        answer.logical_frame.available_reward_count_res.available_reward_everyone_count = \
            _wire_count(self.everyone_rewards_left)
        self.server.send_package(session, answer)

    # -- the rank lists ---------------------------------------------------------------

    @handles("REWARD_QUERY_REQ")
    def _on_reward_query(self, session, package, request):
        """The asker's place (0 when the asker is no ranked student), the number ranked, the list."""
        ranked = self._ranked()
        answer = self.answer(session, package)
        body = answer.logical_frame.reward_query_res
        body.user_rank = next((place for place, m in ranked if m.user_id == session.user_id), 0)
        body.user_count = len(ranked)
        self._fill_users(body.user_list)
        self.server.send_package(session, answer)

    @handles("REWARD_QUERY_ALL_REQ")
    def _on_reward_query_all(self, session, package, request):
        answer = self.answer(session, package)
        self._fill_users(answer.logical_frame.reward_query_all_res.user_list)
        self.server.send_package(session, answer)

    @handles("REWARD_RANK_SHOW_REQ")
    def _on_rank_show(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        self.server.send_package(session, self.answer(session, package))
        show = self.notice(self.schema.msg_type.REWARD_RANK_SHOW_BROADCAST, session.user_id)
        show.logical_frame.reward_rank_show_broadcast.SetInParent()
        self.server.broadcast(show)

    # -- special awards ---------------------------------------------------------------

    @handles("GET_AVAILABLE_SPECIAL_AWARD_LIST_REQ")
    def _on_special_award_list(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.get_available_special_award_list_res
        for award in self.special_awards:
            body.available_award_list.add(type=int(award.get("type", 0)), commodity_id=award.get("commodity_id", ""),
                                          src_url=award.get("src_url", ""), award_name=award.get("award_name", ""),
                                          has_been_sent=bool(award.get("has_been_sent", False)))
        self.server.send_package(session, answer)

    @handles("SEND_SPECIAL_AWARD_REQ")
    def _on_send_special_award(self, session, package, request):
        if self.refuse_unless_staff(session, package):
            return
        if self.special_award_code:
            self.server.send_package(session, self.answer(session, package, int(self.special_award_code),
                                                          "the award was not handed out"))
            return
        wanted = request.send_special_award_req.award.commodity_id
        award = next((a for a in self.special_awards if a.get("commodity_id") == wanted), None)
        if award is None:
            self.server.send_package(session, self.answer(session, package, NO_SUCH_AWARD_CODE,
                                                          "no special award %r in this class" % wanted))
            return
        award["has_been_sent"] = True
        award_id = "sa-%d" % (len(self.awards_sent) + 1)
        self.awards_sent.append({"special_award_id": award_id, "commodity_id": wanted, "from_user": session.user_id})
        answer = self.answer(session, package)
        answer.logical_frame.send_special_award_res.special_award_id = award_id
        self.server.send_package(session, answer)
        broadcast = self.notice(self.schema.msg_type.SEND_SPECIAL_AWARD_BROADCAST, session.user_id)
        body = broadcast.logical_frame.send_special_award_broadcast
        body.special_award_id = award_id
        body.award.type = int(award.get("type", 0))
        body.award.commodity_id = wanted
        body.award.src_url = award.get("src_url", "")
        body.award.award_name = award.get("award_name", "")
        body.award.has_been_sent = True
        self.server.broadcast(broadcast)

    # -- the arrival reward -----------------------------------------------------------

    def _arrival(self, user_id, is_ontime, count, kind):
        reward = self.notice(self.schema.msg_type.COME_TO_CLASS_REWARD_P2P)
        reward.head_frame.msg_to_user_id = user_id
        body = reward.logical_frame.come2class_reward_p2p
        body.is_ontime = is_ontime
        body.reward_count = _wire_count(count)
        body.arrive_class_reward_type = kind
        return reward

    def on_joined(self, session):
        member = self.room.members.get(session.user_id)
        if member is None or member.user_type != 1 or member.user_id in self.arrival_rewarded:
            return
        now = now_ms()
        begin = int(self.room.begin_time)
        if now > begin + int(self.arrival_grace_ms):
            return
        kinds = self.schema.logical.ResponseMessage.Come2ClassReward
        kind = kinds.REWARD_BEFORE_FIFTEEN_MINUTE if now <= begin - FIFTEEN_MINUTES_MS else kinds.REWARD_ON_TIME
        self.arrival_rewarded.append(member.user_id)
        self._add(member.user_id, self.arrival_reward_count)
        self.server.send_package(session, self._arrival(member.user_id, True, self.arrival_reward_count, kind))

    @command("arrival_reward")
    def _push_arrival_reward(self, request):
        """user_id [, reward_count, is_ontime (true), arrive_class_reward_type (1)]: the arrival reward
        to the user's connection, counted."""
        user_id = request["user_id"]
        if not any(s.joined and s.user_id == user_id for s in self.server.sessions.values()):
            raise LookupError("%s is not connected" % user_id)
        count = int(request.get("reward_count", self.arrival_reward_count))
        self._add(user_id, count)
        self.server.send_to_user(user_id, self._arrival(user_id, bool(request.get("is_ontime", True)), count,
                                                        int(request.get("arrive_class_reward_type", 1))))
        return {"reward_counts": self.reward_counts}
