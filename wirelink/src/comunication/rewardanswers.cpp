// The answer handler of the reward family: individual rewards and rewards for everyone, the report, the
// rank lists and their show, the arrival reward, the rewards for everyone left and the special awards.
#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/available_award_list.h>
#include <wirelink/cometoclassreward.h>
#include <wirelink/reward_everyone_broadcast.h>
#include <wirelink/reward_individual_broadcast.h>
#include <wirelink/reward_individual_p2p.h>
#include <wirelink/reward_num_sur.h>
#include <wirelink/reward_query_res.h>

namespace {

using answerchain::text;

// A rank list's entries in wire order; the entry's adornment is not the program's.
QVector<query_user_info> rankedUsers(const google::protobuf::RepeatedPtrField<kodec::ResponseMessage_RewardUser> &users)
{
    // Shared by the two rank queries. The rank is copied from each entry and never derived from
    // its position, so ties or gaps in the server's numbering survive.
    QVector<query_user_info> out;
    out.reserve(users.size());
    for (const kodec::ResponseMessage_RewardUser &wire : users) {
        query_user_info user;
        user.user_id = text(wire.user_id());
        user.count = int(wire.count());
        user.rank = int(wire.rank());
        user.nickname = text(wire.nickname());
        user.avatar_url = text(wire.avatar_url());
        out.append(user);
    }
    return out;
}

// Awards already sent are kept in the list and marked by has_been_sent; a reader offering a choice
// must filter them itself.
available_award_list *awards(const kodec::ResponseMessage_GetAvailableSpecialAwardListRes &list)
{
    auto *record = new available_award_list;
    record->award_list.reserve(list.available_award_list_size());
    for (const kodec::SpecialAward &wire : list.available_award_list()) {
        available_award award;
        award.type = int(wire.type());
        award.commodity_id = text(wire.commodity_id());
        award.src_url = text(wire.src_url());
        award.award_name = text(wire.award_name());
        award.has_been_sent = wire.has_been_sent();
        record->award_list.append(award);
    }
    return record;
}

// True comes with a new record for the caller, false with a null one. False has three sources: a
// refused individual reward, the answer to showing the ranks, and a type not handled here. Only
// the last leaves the report empty.
bool processMsgReward(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                      Context *&record)
{
    record = nullptr;
    const kodec::ResponseMessage &message = package.logical_frame();
    const kodec::MsgType type = package.head_frame().msg_type();
    // Only the individual reward and the special award reach here with an error code (the
    // dispatch's filter); the 32 bits of the code are kept as they are.
    const int code = int(package.result_frame().code());
    // Captures by reference and writes nothing until called. Every handled case calls it first, so
    // the name and number stand before any value of the case's own.
    const auto report = [&] { values << QString::fromStdString(kodec::MsgType_Name(type)) << int(type); };

    switch (type) {
    case kodec::REWARD_INDIVIDUAL_RES:
        report();
        keys << QStringLiteral("code");
        // Reported on success too. A refusal with code 7 logs the name, the number and 7, then
        // returns false without a record, so the code is visible in the report alone.
        values << code;
        if (code != 0)
            return false;
        record = new Context;
        return true;
    case kodec::REWARD_INDIVIDUAL_BROADCAST: {
        report();
        const kodec::RewardIndividual &wire = message.reward_individual_broadcast();
        // Tells who rewarded whom and how much, by nicknames and the receiver's id. The notice to
        // the receiver below reads the same wire message but keeps the teacher's id and picture
        // instead.
        auto *broadcast = new reward_individual_broadcast;
        broadcast->teacher_nickname = text(wire.teacher_nickname());
        broadcast->to_user_nickname = text(wire.to_user_nickname());
        broadcast->to_user_id = text(wire.to_user_id());
        broadcast->count = int(wire.count());
        record = broadcast;
        return true;
    }
    case kodec::REWARD_INDIVIDUAL_P2P: {
        report();
        const kodec::RewardIndividual &wire = message.reward_individual_p2p();
        auto *notice = new reward_individual_p2p;
        notice->teacher_id = text(wire.teacher_id());
        notice->teacher_nickname = text(wire.teacher_nickname());
        notice->avatar_url = text(wire.avatar_url());
        notice->count = int(wire.count());
        keys << QStringLiteral("teacher_id") << QStringLiteral("count");
        // Taken from the finished notice, so the log shows the converted values. The order must
        // match the keys one line up.
        values << notice->teacher_id << notice->count;
        record = notice;
        return true;
    }
    case kodec::REWARD_EVERYONE_RES:
    case kodec::REWARD_REPORT_RES:
    case kodec::REWARD_RANK_SHOW_BROADCAST:
    case kodec::REWARD_RANK_REFRESH_BROADCAST:
        report();
        // These four tell only that something happened. None of their message fields is read, and
        // the type is the whole content.
        record = new Context;
        return true;
    case kodec::REWARD_EVERYONE_BROADCAST: {
        report();
        const kodec::RewardEveryone &wire = message.reward_everyone_broadcast();
        auto *broadcast = new reward_everyone_broadcast;
        broadcast->teacher_id = text(wire.teacher_id());
        // The bounds are passed on as sent; their order is not checked here.
        broadcast->min_reward = int(wire.min_reward());
        broadcast->max_reward = int(wire.max_reward());
        record = broadcast;
        return true;
    }
    case kodec::REWARD_QUERY_RES: {
        report();
        const kodec::ResponseMessage_RewardQueryRes &wire = message.reward_query_res();
        auto *ranks = new reward_query_res;
        ranks->user_rank = int(wire.user_rank());
        ranks->user_count = int(wire.user_count());
        ranks->user_list = rankedUsers(wire.user_list());
        record = ranks;
        return true;
    }
    case kodec::REWARD_QUERY_ALL_RES: {
        report();
        auto *ranks = new reward_query_res;
        // This answer gives no rank or count for the user, while the record type is shared with
        // the single query. Minus one marks both as absent, so that they are not mistaken for a
        // real zero.
        ranks->user_rank = -1;
        ranks->user_count = -1;
        ranks->user_list = rankedUsers(message.reward_query_all_res().user_list());
        record = ranks;
        return true;
    }
    case kodec::REWARD_RANK_SHOW_RES:
        // Logged only: the show reaches the program as its broadcast.
        report();
        return false;
    case kodec::COME_TO_CLASS_REWARD_P2P: {
        report();
        const kodec::ResponseMessage_Come2ClassReward &wire = message.come2class_reward_p2p();
        auto *arrival = new comeToClassReward;
        arrival->is_ontime = wire.is_ontime();
        // Copied whether or not the arrival was on time; the two fields are independent here.
        arrival->reward_count = int(wire.reward_count());
        record = arrival;
        return true;
    }
    case kodec::AVAILABLE_REWARD_COUNT_RES: {
        report();
        auto *left = new reward_num_sur;
        left->available_reward_everyone_count = int(message.available_reward_count_res().available_reward_everyone_count());
        record = left;
        return true;
    }
    case kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES:
        report();
        record = awards(message.get_available_special_award_list_res());
        return true;
    case kodec::SEND_SPECIAL_AWARD_RES: {
        report();
        // A refused award still makes a record: its code, and no id.
        auto *sent = new Context;
        // Unlike the individual reward, a refusal returns true here. With code 7 the caller gets a
        // record whose code is 7 and whose msg was never set, so check code before using msg as
        // the award's id.
        sent->code = code;
        if (code == 0)
            sent->msg = text(message.send_special_award_res().special_award_id());
        record = sent;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Kept below the handler and in its file, because the name is not visible outside.
WIRELINK_ANSWER_FAMILY(Reward, processMsgReward)
