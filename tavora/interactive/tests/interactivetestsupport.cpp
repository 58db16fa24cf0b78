/*
 * Gives the interaction proxy's tests a recorder and a fixture that drive a real service and note
 * what the client makes of it. The recorder listens for the names in featureNames and cuts each
 * body down to a few JSON fields through describe. Each test gets a new proxy and recorder on the
 * suite's link. A test causes traffic with push or playAs, then reads the service's side with
 * waitRequests or the client's notifications with seenOnceSent.
 */
#include "interactivetestsupport.h"

#include <app/notify.h>
#include <interactive/interactivenotifications.h>

#include <corekit/datasingleton.h>

#include <testsupport/roomclient.h>

#include <pulsekit/facade.h>

#include <wirelink/wirelink.h>

namespace interactivetest {

namespace {

// Tries one body type after another and describes the first that matches. Notifications without a
// branch here, such as CountDownEnd, give an empty object, so a test can tell them only by name.
QJsonObject describe(const INotification *n)
{
    using namespace notify;
    // One loop serves both notifications because their bodies have the same type; a braced list
    // would not compile with pointers of different types.
    for (auto *b : {bodyOf<ForbidRoom>(n), bodyOf<ForbidRoomBroacast>(n)}) {
        if (b)
            return {{"flag", b->flag}};
    }
    if (auto *b = bodyOf<OpenContestBroadcast>(n))
        return {{"question_id", b->question_id}};
    if (auto *b = bodyOf<SubmitContestBroadcast>(n))
        return {{"question_id", b->question_id}, {"user_id", b->user_id}, {"rank", b->rank}};
    if (auto *b = bodyOf<QueryContestRes>(n))
        return {{"count", b->count}};
    if (auto *b = bodyOf<CountDownStart>(n))
        return {{"time_id", b->time_id}, {"wait_time", b->wait_time}};
    for (auto *b : {bodyOf<VoteStartBraodcast>(n), bodyOf<VoteStartNewBraodcast>(n)}) {
        if (b)
            return {{"question_id", b->question_id}, {"type", b->type}, {"options", b->option_count}};
    }
    if (auto *b = bodyOf<VoteQueryRes>(n))
        return {{"question_id", b->question_id}, {"total", b->total_number}};
    // Lists are noted by their size, not their contents, here and in the group and lottery
    // results.
    if (auto *b = bodyOf<VoteQueryResOvs>(n))
        return {{"question_id", b->question_id}, {"results", b->vote_results.size()}};
    if (auto *b = bodyOf<VoteGroupCompeteQueryRes>(n))
        return {{"groups", b->group_accuracy_rank.size()}};
    if (auto *b = bodyOf<VoiceReadQueryRes>(n))
        return {{"question_id", b->question_id}, {"msg_no", b->extra}};
    for (auto *b : {bodyOf<SubjectivePhoneticStart>(n), bodyOf<SubjectivePhoneticStop>(n),
                    bodyOf<SubjectivePhoneticQuery>(n)}) {
        if (b)
            return {{"question_id", b->question_id}};
    }
    if (auto *b = bodyOf<VoteReadSentenceQueryRes>(n))
        return {{"submitted", b->submit_number}};
    if (auto *b = bodyOf<GetRemainLotteryCount>(n))
        return {{"count", b->count}};
    if (auto *b = bodyOf<LotteryResult>(n))
        return {{"winners", b->lottery_user.size()}, {"remaining", b->remain_count}};
    if (auto *b = bodyOf<PraiselistResult>(n))
        return {{"total", b->total_num}};
    return {};
}

// A notification missing from this list is not noted at all, so a new one needs its name here and,
// if its fields are to be checked, a branch in describe. The list is built on the first call and
// shared afterwards.
const QStringList &featureNames()
{
    using namespace notify;
    static const QStringList names{
        nameOf<ForbidRoom>(), nameOf<ForbidRoomBroacast>(), nameOf<OpenContestBroadcast>(),
        nameOf<SubmitContestBroadcast>(), nameOf<CloseContestBraodcast>(), nameOf<QueryContestRes>(),
        nameOf<CountDownStart>(), nameOf<CountDownEnd>(), nameOf<VoteStartBraodcast>(), nameOf<VoteStartNewBraodcast>(),
        nameOf<VoteClearVoteDlg>(), nameOf<VoteQueryRes>(), nameOf<VoteQueryResOvs>(),
        nameOf<VoteGroupCompeteQueryRes>(), nameOf<VoiceReadQueryRes>(), nameOf<SubjectivePhoneticStart>(),
        nameOf<SubjectivePhoneticStop>(), nameOf<SubjectivePhoneticQuery>(), nameOf<VoteReadSentenceQueryRes>(),
        nameOf<GetRemainLotteryCount>(), nameOf<LotteryResult>(), nameOf<PraiselistResult>()};
    return names;
}

} // namespace

InteractiveRecorder::InteractiveRecorder()
    : DescribingRecorder(QStringLiteral("InteractiveRecorder"), featureNames(), describe)
{
}

void InteractiveRoomTest::SetUp()
{
    // A failed assertion here ends SetUp, and googletest then skips the test's body.
    ASSERT_TRUE(link);
    // The class type lives in a singleton that outlasts a test, so it is set anew each time,
    // before the proxy is made.
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVN);
    proxy = std::make_unique<InteractiveProxy>();
    recorder = std::make_unique<InteractiveRecorder>();
}

void InteractiveRoomTest::TearDown()
{
    // Late messages are handled while this test's proxy and recorder still exist, so they do not
    // reach the next test's recorder.
    if (link->isConnectWithLiveServer())
        drain();
    proxy.reset();
    recorder.reset();
}

void InteractiveRoomTest::push(int type, const QJsonObject &message)
{
    roomclient::push(service(), type, message);
}

void InteractiveRoomTest::playAs(const QString &userId, int type, const QJsonObject &message)
{
    // The request is made by the service on the member's behalf, so a test needs no second client.
    control(QStringLiteral("as_user"), {{"user_id", userId}, {"msg_type", type}, {"message", message}});
}

QJsonArray InteractiveRoomTest::waitRequests(int type, int count, int since)
{
    return roomclient::requestBodies(service(), type, count, since);
}

QList<Seen> InteractiveRoomTest::seenOnceSent(const QVector<kodec::MsgType> &types, int since, int from)
{
    // An expectation rather than an assertion: each missing type is reported by number and the
    // others are still waited for.
    for (const kodec::MsgType type : types) {
        EXPECT_FALSE(service().waitEvents({{"event", "sent"}, {"msg_type", int(type)}}, 1, since).isEmpty())
            << "the service sent no " << int(type);
    }
    // A "sent" event shows only that the service has sent the package; draining makes sure the
    // client has handled it before the notes are read. The two marks differ: since belongs to the
    // service's events, from is an index into the recorder's list.
    drain();
    return recorder->seen.mid(from);
}

} // namespace interactivetest
