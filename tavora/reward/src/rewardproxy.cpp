// The rewards' proxy: its registration, the results turned into notifications, and the requests.
#include "rewardproxy.h"

#include <app/notify.h>
#include <reward/rewardnotifications.h>

#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

namespace {

// The record as the notification's body; a record of another kind than the type promises (which
// the protocol side never builds) is passed on to nobody.
template <class N>
void passOn(Context *record)
{
    // The cast also gives null for a null record, so neither case sends anything. The record class
    // expected for a type is fixed by the notification chosen in procMessage().
    if (auto *body = dynamic_cast<typename N::Body *>(record))
        notify::send<N>(body);
}

} // namespace

// Must be kept in step with the switch in procMessage(): a type listed here without a case there
// is dropped by the default branch, and a case for a type not listed is not reached through this
// registration.
const QVector<kodec::MsgType> &RewardProxy::messageTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QVector<kodec::MsgType> types{
        kodec::REWARD_INDIVIDUAL_P2P,
        kodec::REWARD_INDIVIDUAL_RES,
        kodec::REWARD_INDIVIDUAL_BROADCAST,
        kodec::REWARD_EVERYONE_BROADCAST,
        kodec::REWARD_EVERYONE_RES,
        kodec::REWARD_QUERY_RES,
        kodec::REWARD_QUERY_ALL_RES,
        kodec::VOTE_STOP_BROADCAST,
        kodec::SUBMIT_VOTE_RES,
        kodec::REWARD_RANK_SHOW_BROADCAST,
        kodec::REWARD_RANK_REFRESH_BROADCAST,
        kodec::REWARD_REPORT_RES,
        kodec::COME_TO_CLASS_REWARD_P2P,
        kodec::AVAILABLE_REWARD_COUNT_RES,
        kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES,
        kodec::SEND_SPECIAL_AWARD_RES,
    };
    return types;
}

RewardProxy::RewardProxy()
    : Proxy(QStringLiteral("RewardProxy"))
    , m_pWireLink(WireLink::getInstance())
{
    // WireLink is handed this object itself as the receiver, which is why the destructor has to
    // take it back.
    m_pWireLink->registerMsgResponseCall(messageTypes(), this);
    // Signal joined to signal: each emission of WireLink's is emitted again from here with the
    // same argument, with no slot between.
    connect(m_pWireLink, &WireLink::onSendRewardSuccess, this, &RewardProxy::onSendRewardSuccess);
    connect(m_pWireLink, &WireLink::onSendRewardFail, this, &RewardProxy::onSendRewardFail);
}

// Only the message registration is undone by hand; Qt drops the two signal connections when the
// QObject part is destroyed.
RewardProxy::~RewardProxy()
{
    // The program's proxy lives to the end; one that goes earlier must not be called after.
    m_pWireLink->unregisterMsgResponseCall(this);
}

// Each case picks the notification for one message type, and passOn() checks the record against
// that notification's body before sending. A new message needs its type in messageTypes(), a case
// here and a notification whose Body is the record's class.
void RewardProxy::procMessage(kodec::MsgType type, Context *record)
{
    using namespace notify;
    switch (type) {
    case kodec::REWARD_INDIVIDUAL_RES:
        passOn<RewardIndividualRes>(record);
        break;
    case kodec::REWARD_INDIVIDUAL_BROADCAST:
        passOn<RewardIndividualBroadcast>(record);
        break;
    case kodec::REWARD_INDIVIDUAL_P2P:
        passOn<RewardIndividualP2p>(record);
        break;
    case kodec::REWARD_EVERYONE_RES:
        passOn<RewardEveryoneRes>(record);
        break;
    case kodec::REWARD_EVERYONE_BROADCAST:
        passOn<RewardEveryoneBroadcast>(record);
        break;
    case kodec::REWARD_REPORT_RES:
        passOn<RewardReportRes>(record);
        break;
    case kodec::REWARD_QUERY_RES:
        passOn<RewardQueryRes>(record);
        break;
    case kodec::REWARD_QUERY_ALL_RES:
        passOn<RewardQueryAllRes>(record);
        break;
    case kodec::SUBMIT_VOTE_RES:
        passOn<SubmitVoteRes>(record);
        break;
    case kodec::VOTE_STOP_BROADCAST:
        passOn<VoteStopBroadcast>(record);
        break;
    case kodec::REWARD_RANK_SHOW_BROADCAST:
        passOn<RewardRankShowBroadcast>(record);
        break;
    case kodec::REWARD_RANK_REFRESH_BROADCAST:
        passOn<RewardRankRefreshBroadcast>(record);
        break;
    case kodec::COME_TO_CLASS_REWARD_P2P:
        passOn<ComeToClassRewardP2p>(record);
        break;
    // Goes out as RefreshRewardNumber, so a search for the message's name does not lead to its
    // listeners.
    case kodec::AVAILABLE_REWARD_COUNT_RES:
        passOn<RefreshRewardNumber>(record);
        break;
    case kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES:
        passOn<GetSpecialAwardListRes>(record);
        break;
    case kodec::SEND_SPECIAL_AWARD_RES:
        passOn<SendSpecialAwardRes>(record);
        break;
    // A type without a case is ignored silently.
    default:
        break;
    }
}

// The requests return nothing to the caller. They hand their arguments to WireLink as they come,
// so the range of a count, or the order of min and max, is the caller's to settle.
void RewardProxy::sendRewardIndividual(QString userId, int count) { m_pWireLink->sendRewardIndividual(userId, count); }
void RewardProxy::sendEveryOneReward(int min, int max) { m_pWireLink->sendEveryOneReward(min, max); }
void RewardProxy::reportReward(QString teacherId, int count) { m_pWireLink->reportReward(teacherId, count); }

void RewardProxy::queryRewardRank()
{
    const DataSingleton *state = DataSingleton::Instance();
    // Both conditions are read anew at each call, so the class type and role of that moment
    // decide. A teacher of another class type and a non-teacher in this one both take the second
    // branch.
    if (state->getClassType() == GlobalEnum::ClassTypeOVS && state->isTeacher())
        m_pWireLink->teacherQueryRewardRank();
    else
        m_pWireLink->queryRewardRank();
}

void RewardProxy::sendRank() { m_pWireLink->sendRank(); }
void RewardProxy::refreshRewardNumber() { m_pWireLink->broadRefreshRewardNum(); }
void RewardProxy::getSpecialAwardList() { m_pWireLink->getSpecialAwardList(); }
void RewardProxy::sendSpecialAward(available_award award) { m_pWireLink->sendSpecialAward(award); }
