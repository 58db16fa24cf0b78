// WireLink's requests of rewards for one student or for everyone, the reward report, the rank lists and
// their show, the rewards for everyone left and the special awards; and what a sent reward's answer signals.
#include <wirelink/wirelink.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

void WireLink::sendRewardIndividual(QString stuId, int rewardCount)
{
    // The server fills in the teacher and both names: only the student and the count go out.
    sendRequest(
        kodec::REWARD_INDIVIDUAL_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RewardIndividual *reward = body.mutable_reward_individual();
            reward->set_to_user_id(stuId.toStdString());
            reward->set_count(quint32(rewardCount));
        },
        {{QStringLiteral("stu_id"), stuId}, {QStringLiteral("rewardCount"), rewardCount}});
}

void WireLink::sendEveryOneReward(int minReward, int maxReward)
{
    sendRequest(
        kodec::REWARD_EVERYONE_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RewardEveryone *reward = body.mutable_reward_everyone();
            reward->set_min_reward(quint32(minReward));
            reward->set_max_reward(quint32(maxReward));
        },
        {{QStringLiteral("min_reward"), minReward}, {QStringLiteral("max_reward"), maxReward}});
}

void WireLink::reportReward(QString teacherId, int count)
{
    sendRequest(
        kodec::REWARD_REPORT_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_RewardReport *report = body.mutable_reward_report();
            report->set_teacher_id(teacherId.toStdString());
            report->set_count(quint32(count));
        },
        {{QStringLiteral("teacher_id"), teacherId}, {QStringLiteral("rand_reward"), count}});
}

// The server tells the token-only requests apart by the type in their head frame.
void WireLink::queryRewardRank()
{
    sendRequest(kodec::REWARD_QUERY_REQ, nullptr);
}

void WireLink::teacherQueryRewardRank()
{
    sendRequest(kodec::REWARD_QUERY_ALL_REQ, nullptr);
}

void WireLink::sendRank()
{
    sendRequest(kodec::REWARD_RANK_SHOW_REQ, nullptr);
}

void WireLink::broadRefreshRewardNum()
{
    sendRequest(kodec::AVAILABLE_REWARD_COUNT_REQ, nullptr);
}

void WireLink::getSpecialAwardList()
{
    sendRequest(kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_REQ, nullptr);
}

void WireLink::sendSpecialAward(const available_award &award)
{
    sendRequest(kodec::SEND_SPECIAL_AWARD_REQ, [&](kodec::RequestMessage &body) {
        kodec::SpecialAward *sent = body.mutable_send_special_award_req()->mutable_award();
        // An open enum: a kind the schema does not name goes out as it is.
        sent->set_type(kodec::SpecialAwardType(award.type));
        sent->set_commodity_id(award.commodity_id.toStdString());
        sent->set_src_url(award.src_url.toStdString());
        sent->set_award_name(award.award_name.toStdString());
        // Whether it was handed out before is the server's to say: the request never claims it.
        sent->set_has_been_sent(false);
    });
}

void WireLink::signalRewardOutcome(kodec::MsgType type, int code)
{
    switch (type) {
    case kodec::REWARD_INDIVIDUAL_RES:
        if (code == 0)
            emit onSendRewardSuccess(true);
        else
            emit onSendRewardFail(code);
        break;
    case kodec::REWARD_EVERYONE_RES:
        emit onSendRewardSuccess(false);
        break;
    case kodec::SEND_SPECIAL_AWARD_RES:
        if (code == 0)
            emit onSendRewardSuccess(false);
        else
            emit onSendRewardFail(code);
        break;
    default:
        break;
    }
}
