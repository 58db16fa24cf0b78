// The interactions' proxy: its registration, the results turned into notifications or stored ids, and the stored state.
#include "interactiveproxy.h"

#include <app/notify.h>
#include <interactive/interactivenotifications.h>

#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <corekit/httpsrequest.h>

#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

namespace {

// The record as the notification's body; a record of another kind than the type promises (which
// the protocol side never builds) is passed on to nobody.
template <class N>
void passOn(Context *record)
{
    if (auto *body = dynamic_cast<typename N::Body *>(record))
        notify::send<N>(body);
}

// The results of one question only: those of an earlier question (or of none) are dropped.
template <class N>
void passOnIfOf(Context *record, const QString &storedId)
{
    if (auto *body = dynamic_cast<typename N::Body *>(record); body && body->question_id == storedId)
        notify::send<N>(body);
}

} // namespace

const QVector<kodec::MsgType> &InteractiveProxy::messageTypes()
{
    static const QVector<kodec::MsgType> types{
        kodec::VOTE_START_BROADCAST,
        kodec::VOTE_NO_FINISH_P2P,
        kodec::VOTE_START_NEW_BROADCAST,
        kodec::VOTE_START_RES,
        kodec::VOTE_QUERY_RES,
        kodec::VOTE_QUERY_1V6_RES,
        kodec::COUNT_DOWN_START_RES,
        kodec::OPEN_CONTEST_RES,
        kodec::OPEN_CONTEST_BROADCAST,
        kodec::CLOSE_CONTEST_BROADCAST,
        kodec::QUERY_CONTEST_RES,
        kodec::COUNT_DOWN_START_BROADCAST,
        kodec::COUNT_DOWN_END_BROADCAST,
        kodec::SUBMIT_CONTEST_BROADCAST,
        kodec::CHAT_CONTROL_RES,
        kodec::CHAT_CONTROL_BROADCAST,
        kodec::VOTE_STOP_BROADCAST,
        kodec::VOICE_READ_START_RES,
        kodec::VOICE_READ_QUERY_RES,
        kodec::VOTE_GROUP_COMPETE_QUERY_RES,
        kodec::READ_SENTENCE_START_RES,
        kodec::READ_SENTENCE_QUERY_RES,
        kodec::GET_REMAIN_LOTTERY_COUNT_RES,
        kodec::LOTTERY_RES,
        kodec::QUERY_PRAISE_STUDENT_LIST_RES,
        kodec::SUBJECTIVE_PHONETIC_START_RES,
        kodec::SUBJECTIVE_PHONETIC_STOP_RES,
        kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES,
    };
    return types;
}

InteractiveProxy::InteractiveProxy()
    : Proxy(QStringLiteral("InteractiveProxy"))
    , m_pWireLink(WireLink::getInstance())
    , m_pHttpRequest(new HTTPSRequest)
{
    m_pWireLink->registerMsgResponseCall(messageTypes(), this);
    connect(m_pHttpRequest, &HTTPSRequest::postRequestFinished, this, &InteractiveProxy::onUploadFinished);
    connect(m_pWireLink, &WireLink::onSendLuckyDrawFail, this, &InteractiveProxy::sig_luckyDrawFail);
}

InteractiveProxy::~InteractiveProxy()
{
    // The program's proxy lives to the end; one that goes earlier must not be called after.
    m_pWireLink->unregisterMsgResponseCall(this);
    m_pHttpRequest->disconnect(this);
    m_pHttpRequest->deleteLater();
}

void InteractiveProxy::procMessage(kodec::MsgType type, Context *record)
{
    using namespace notify;
    switch (type) {
    case kodec::CHAT_CONTROL_RES:
        // The answer says nothing of the state: it is the one the chat asked for.
        if (auto *lock = dynamic_cast<room_forbid *>(record)) {
            lock->flag = DataSingleton::Instance()->getForbidRoomChat();
            send<ForbidRoom>(lock);
        }
        break;
    case kodec::CHAT_CONTROL_BROADCAST:
        passOn<ForbidRoomBroacast>(record);
        break;
    case kodec::OPEN_CONTEST_RES:
        if (auto *race = dynamic_cast<answer_struct *>(record))
            m_strContestId = race->question_id;
        break;
    case kodec::OPEN_CONTEST_BROADCAST:
        if (auto *race = dynamic_cast<answer_struct *>(record)) {
            m_strContestId = race->question_id;
            send<OpenContestBroadcast>(race);
        }
        break;
    case kodec::SUBMIT_CONTEST_BROADCAST:
        passOn<SubmitContestBroadcast>(record);
        break;
    case kodec::CLOSE_CONTEST_BROADCAST:
        send<CloseContestBraodcast>();
        break;
    case kodec::QUERY_CONTEST_RES:
        passOn<QueryContestRes>(record);
        break;
    case kodec::COUNT_DOWN_START_RES:
        if (auto *countDown = dynamic_cast<count_down *>(record))
            m_strCountDownId = countDown->time_id;
        break;
    case kodec::COUNT_DOWN_START_BROADCAST:
        passOn<CountDownStart>(record);
        break;
    case kodec::COUNT_DOWN_END_BROADCAST:
        send<CountDownEnd>();
        break;
    case kodec::VOTE_START_RES:
        onVoteStarted(record);
        break;
    case kodec::VOTE_START_BROADCAST:
    case kodec::VOTE_NO_FINISH_P2P: // a vote still running when this client joins shows like a new one
        passOn<VoteStartBraodcast>(record);
        break;
    case kodec::VOTE_START_NEW_BROADCAST:
        passOn<VoteStartNewBraodcast>(record);
        break;
    case kodec::VOTE_STOP_BROADCAST:
        send<VoteClearVoteDlg>();
        break;
    case kodec::VOTE_QUERY_RES:
        passOnIfOf<VoteQueryRes>(record, m_strVoteId);
        break;
    case kodec::VOTE_QUERY_1V6_RES:
        passOnIfOf<VoteQueryResOvs>(record, m_strVoteId);
        break;
    case kodec::VOTE_GROUP_COMPETE_QUERY_RES:
        passOn<VoteGroupCompeteQueryRes>(record);
        break;
    case kodec::VOICE_READ_START_RES:
        if (auto *started = dynamic_cast<phoneticStatics *>(record))
            m_strPhoneticId = started->question_id;
        break;
    case kodec::VOICE_READ_QUERY_RES:
        passOnIfOf<VoiceReadQueryRes>(record, m_strPhoneticId);
        break;
    case kodec::READ_SENTENCE_START_RES:
        // A plain record: the protocol side puts the question's id in its first text.
        if (record)
            m_strReadingQuestionId = record->msg;
        break;
    case kodec::READ_SENTENCE_QUERY_RES:
        passOn<VoteReadSentenceQueryRes>(record);
        break;
    case kodec::GET_REMAIN_LOTTERY_COUNT_RES:
        passOn<GetRemainLotteryCount>(record);
        break;
    case kodec::LOTTERY_RES:
        passOn<LotteryResult>(record);
        break;
    case kodec::QUERY_PRAISE_STUDENT_LIST_RES:
        passOn<PraiselistResult>(record);
        break;
    case kodec::SUBJECTIVE_PHONETIC_START_RES:
        passOn<SubjectivePhoneticStart>(record);
        break;
    case kodec::SUBJECTIVE_PHONETIC_STOP_RES:
        passOn<SubjectivePhoneticStop>(record);
        break;
    case kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES:
        passOn<SubjectivePhoneticQuery>(record);
        break;
    default:
        break;
    }
}

// The teacher's vote is on the server: its id and time are kept, and its first statistics are
// asked for at once, by seat in the six-seat class.
void InteractiveProxy::onVoteStarted(const Context *record)
{
    const auto *started = dynamic_cast<const vote_struct *>(record);
    if (!started)
        return;
    m_strVoteId = started->question_id;
    m_nVoteTime = qint64(started->timestamp);
    if (DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOVS)
        m_pWireLink->broadVoteQuery1V6(m_strVoteId);
    else
        m_pWireLink->broadVoteQuery(m_strVoteId);
}

void InteractiveProxy::setVoteTime(qint64 time) { m_nVoteTime = time; }
qint64 InteractiveProxy::voteTime() const { return m_nVoteTime; }
void InteractiveProxy::setCorrectSet(QSet<int> correct) { m_setCorrect = correct; }
QString InteractiveProxy::voteId() const { return m_strVoteId; }
void InteractiveProxy::setVoteId(QString id) { m_strVoteId = id; }
QString InteractiveProxy::contestId() const { return m_strContestId; }
void InteractiveProxy::setContestId(QString id) { m_strContestId = id; }
void InteractiveProxy::setCountDownId(QString id) { m_strCountDownId = id; }
void InteractiveProxy::setPhoneticId(QString id) { m_strPhoneticId = id; }
QString InteractiveProxy::readingQuestionId() const { return m_strReadingQuestionId; }
