// The reward proxy against the classroom service: its registration, every registered type turned
// into its notification with its record, nothing for the rest, the vote's end heard by both proxies,
// WireLink's two result signals passed on, and every request reaching the service, the rank query
// by class type and role.
#include "interactiveproxy.h"
#include "rewardproxy.h"

#include <app/notify.h>
#include <reward/rewardnotifications.h>

#include <corekit/datasingleton.h>

#include <testsupport/roomclient.h>
#include <testsupport/roomsuite.h>
#include <testsupport/seennotification.h>

#include <mirrow/mirrow.h>
#include <wirelink/vote_struct.h>
#include <wirelink/vote_submit.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QJsonArray>
#include <QSet>
#include <QSignalSpy>

#include <functional>
#include <memory>

using testsupport::SeenNotification;

namespace {

using Seen = SeenNotification;

// What tells the records apart.
QJsonObject describe(const INotification *n)
{
    using namespace notify;
    // A record is told by its kind, not by the notification's name: bodyOf is tried for one type
    // after another and the first that isn't null decides which fields are shown.
    if (auto *b = bodyOf<RewardIndividualBroadcast>(n))
        return {{"teacher", b->teacher_nickname}, {"to", b->to_user_nickname}, {"to_id", b->to_user_id}, {"count", b->count}};
    if (auto *b = bodyOf<RewardIndividualP2p>(n))
        return {{"teacher_id", b->teacher_id}, {"teacher", b->teacher_nickname}, {"avatar", b->avatar_url}, {"count", b->count}};
    if (auto *b = bodyOf<RewardEveryoneBroadcast>(n))
        return {{"teacher_id", b->teacher_id}, {"min", b->min_reward}, {"max", b->max_reward}};
    // Both rank answers fit in one loop because their bodies are of the same type. This text
    // doesn't say which of the two came, so the comparison relies on the notification's name for
    // that.
    for (auto *b : {bodyOf<RewardQueryRes>(n), bodyOf<RewardQueryAllRes>(n)}) {
        if (b) {
            QJsonArray users;
            for (const query_user_info &u : b->user_list)
                users.append(QStringLiteral("%1:%2:%3").arg(u.user_id).arg(u.count).arg(u.rank));
            return {{"rank", b->user_rank}, {"count", b->user_count}, {"users", users}};
        }
    }
    // The ranking is flattened to "user:rank" strings in list order, so a changed order fails the
    // comparison just as a wrong rank does. A first place for 2002 reads "2002:1".
    if (auto *b = bodyOf<VoteStopBroadcast>(n)) {
        QJsonArray ranked;
        for (const vote_rank_item &item : b->rank_list)
            ranked.append(QStringLiteral("%1:%2").arg(item.user_id).arg(item.rank));
        return {{"question_id", b->question_id}, {"ranked", ranked}, {"type", b->type}};
    }
    if (auto *b = bodyOf<ComeToClassRewardP2p>(n))
        return {{"on_time", b->is_ontime}, {"count", b->reward_count}};
    if (auto *b = bodyOf<RefreshRewardNumber>(n))
        return {{"left", b->available_reward_everyone_count}};
    if (auto *b = bodyOf<GetSpecialAwardListRes>(n)) {
        QJsonArray awards;
        for (const available_award &a : b->award_list)
            awards.append(QStringLiteral("%1:%2").arg(a.commodity_id).arg(a.has_been_sent));
        return {{"awards", awards}};
    }
    // The plain records: their code and message.
    for (auto *b : {bodyOf<RewardIndividualRes>(n), bodyOf<RewardEveryoneRes>(n), bodyOf<RewardReportRes>(n),
                    bodyOf<SubmitVoteRes>(n), bodyOf<RewardRankShowBroadcast>(n), bodyOf<RewardRankRefreshBroadcast>(n),
                    bodyOf<SendSpecialAwardRes>(n)}) {
        if (b)
            return {{"code", b->code}, {"msg", b->msg}};
    }
    // A notification without one of the records above is described by an empty object, which is
    // what the interaction proxy's vote_clearvotedlg is expected to give.
    return {};
}

// The names the recorder is given: sixteen for the reward records, one for each registered type,
// and the interaction proxy's vote_clearvotedlg, which the test with both proxies needs in order
// to see who answered the vote's end. A new reward notification has to be added here as well as in
// describe.
const QStringList &rewardNames()
{
    using namespace notify;
    static const QStringList names{
        nameOf<RewardIndividualRes>(),     nameOf<RewardIndividualBroadcast>(), nameOf<RewardIndividualP2p>(),
        nameOf<RewardEveryoneRes>(),       nameOf<RewardEveryoneBroadcast>(),   nameOf<RewardReportRes>(),
        nameOf<RewardQueryRes>(),          nameOf<RewardQueryAllRes>(),         nameOf<VoteStopBroadcast>(),
        nameOf<SubmitVoteRes>(),           nameOf<RewardRankShowBroadcast>(),   nameOf<RewardRankRefreshBroadcast>(),
        nameOf<ComeToClassRewardP2p>(),    nameOf<RefreshRewardNumber>(),       nameOf<GetSpecialAwardListRes>(),
        nameOf<SendSpecialAwardRes>(),     QStringLiteral("vote_clearvotedlg")};
    return names;
}

QString latestVote(const QJsonObject &room)
{
    // The newest vote is taken to be the last in the room's list. With no votes the result is a
    // null string, so a caller has to wait until the service has started its vote.
    const QJsonArray votes = room.value("votes").toArray();
    return votes.isEmpty() ? QString() : votes.last().toObject().value("question_id").toString();
}

} // namespace

// Fixture that gives each test a fresh proxy and a recorder of its notifications, in a class of
// type OVN with the teacher as user. Tests may replace the proxy or change class type and role;
// TearDown sets the last two back.
class RewardProxyTest : public testsupport::RoomSuite
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on with
        // proxy and recorder unset.
        ASSERT_TRUE(link);
        // Class type and user type live in singletons that outlast the test, and queryRewardRank
        // chooses its request by them. They are therefore set here and again in TearDown.
        DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVN);
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = Mirrow::ClientTeacher;
        proxy = std::make_unique<RewardProxy>();
        recorder = std::make_unique<testsupport::DescribingRecorder>(QStringLiteral("RewardRecorder"), rewardNames(), describe);
    }

    void TearDown() override
    {
        // Answers still on their way are taken while this test's proxy and recorder exist, so that
        // they don't turn up in the next test. Without a connection there is nothing to wait for.
        if (link->isConnectWithLiveServer())
            drain();
        recorder.reset();
        proxy.reset();
        DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVN);
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = Mirrow::ClientTeacher;
    }

    // Asks the service anew at each call, so the result is the room's state at that moment and
    // doesn't follow later changes.
    QJsonObject room() { return control("room").value("room").toObject(); }

    // Once the service has sent a package of each type from `since` on and the client has taken
    // everything before: the notifications noted from `from` on.
    QList<Seen> seenOnceSent(const QVector<kodec::MsgType> &types, int since, int from)
    {
        // The types may be sent in any order, as each wait looks through the events from `since`
        // on. A type that never comes is reported, and the others are still checked.
        for (const kodec::MsgType type : types)
            EXPECT_FALSE(service().waitEvents({{"event", "sent"}, {"msg_type", int(type)}}, 1, since).isEmpty())
                << "the service sent no " << int(type);
        // Sent by the service doesn't yet mean handled by the client. Without this wait the list
        // could be read too early, and a test that expects nothing would pass for the wrong
        // reason.
        drain();
        return recorder->seen.mid(from);
    }

    // Held by pointer so that a test can drop the proxy and build it again, which changes its
    // place in the order of registration.
    std::unique_ptr<RewardProxy> proxy;
    std::unique_ptr<testsupport::DescribingRecorder> recorder;
};

TEST_F(RewardProxyTest, TheTypesAreRegisteredOnceInTheirOrder)
{
    // Compared as a list of plain numbers, so a missing type, a doubled one or a changed order
    // fails, and the failure prints readable values.
    QVector<int> registered;
    for (const kodec::MsgType type : RewardProxy::messageTypes())
        registered << int(type);
    EXPECT_EQ(registered, (QVector<int>{323, 321, 322, 332, 331, 351, 421, 252, 241, 512, 533, 341, 693, 701, 1111, 1121}));
}

// In order, through the service's own roads where it has one: each row's act brings the types it
// names; the notifications it gives are its expectation's, nothing else.
TEST_F(RewardProxyTest, EveryTypeGivesItsNotificationWithItsRecord)
{
    // The starting state that later rows count on. Both codes at 0 let the rewards be accepted,
    // and of the three rewards for everyone one is used up by the row that sends it, so the row
    // asking for the rest expects 2.
    control("set_room", {{"reward_counts", QJsonObject{{"2001", 4}, {"2002", 4}, {"2003", 1}}},
                         {"everyone_rewards_left", 3}, {"individual_reward_code", 0}, {"special_award_code", 0}});
    // Both are captured by reference and outlive the rows. The answer card's row fills voteId and
    // the next row stops that vote, so these two can't be swapped or run alone.
    QString voteId;
    available_award award;
    // Each entry is "user:count:rank" as describe writes it: 2001 with 7 rewards is first, 2004
    // with none is fourth. Both rank queries expect this same list.
    const QJsonArray students{"2001:7:1", "2002:4:2", "2003:1:3", "2004:0:4"};

    const struct
    {
        const char *what;
        QVector<kodec::MsgType> types;
        std::function<void()> act;
        // A function and not a ready list, because voteId is known only after an earlier act has
        // run. It is called once the row's notifications are in.
        std::function<QList<Seen>()> expected;
    } rows[] = {
        {"a student rewarded: the answer and the class's announcement",
         {kodec::REWARD_INDIVIDUAL_RES, kodec::REWARD_INDIVIDUAL_BROADCAST},
         [&] { proxy->sendRewardIndividual(QStringLiteral("2001"), 3); },
         [&] {
             return QList<Seen>{{"reward_individual_res", {{"code", 0}, {"msg", ""}}},
                                {"reward_individual_broadcast",
                                 {{"teacher", "Lin Wei"}, {"to", "Chen Yu"}, {"to_id", "2001"}, {"count", 3}}}};
         }},
        {"the rewarded student's own notice", {kodec::REWARD_INDIVIDUAL_P2P},
         [&] {
             roomclient::push(service(), kodec::REWARD_INDIVIDUAL_P2P,
                              {{"reward_individual_p2p", QJsonObject{{"teacher_id", "1001"}, {"teacher_nickname", "Lin Wei"},
                                                                     {"avatar_url", "https://cdn.classroom.local/avatar/1001.png"},
                                                                     {"count", 2}}}});
         },
         [&] {
             return QList<Seen>{{"reward_individual_p2p", {{"teacher_id", "1001"}, {"teacher", "Lin Wei"},
                                                           {"avatar", "https://cdn.classroom.local/avatar/1001.png"},
                                                           {"count", 2}}}};
         }},
        {"a reward for everyone: the answer, the announcement and the ranks changed",
         {kodec::REWARD_EVERYONE_RES, kodec::REWARD_EVERYONE_BROADCAST, kodec::REWARD_RANK_REFRESH_BROADCAST},
         [&] { proxy->sendEveryOneReward(1, 3); },
         [&] {
             return QList<Seen>{{"reward_everyone_res", {{"code", 0}, {"msg", ""}}},
                                {"reward_everyone_broadcast", {{"teacher_id", "1001"}, {"min", 1}, {"max", 3}}},
                                {"reward_rank_refresh_broadcast", {{"code", 0}, {"msg", ""}}}};
         }},
        {"a reward reported", {kodec::REWARD_REPORT_RES}, [&] { proxy->reportReward(QStringLiteral("1001"), 2); },
         [&] { return QList<Seen>{{"reward_report_res", {{"code", 0}, {"msg", ""}}}}; }},
        {"the own place among the ranked (class type 1)", {kodec::REWARD_QUERY_RES},
         [&] {
             // Sets the counts outright, since the rewards given by the rows before have moved
             // them. 7, 4, 1 and 0 differ, so the expected ranks 1 to 4 have no ties.
             control("set_room", {{"reward_counts", QJsonObject{{"2001", 7}, {"2002", 4}, {"2003", 1}, {"2004", 0}}}});
             proxy->queryRewardRank();
         },
         [&] { return QList<Seen>{{"reward_query_res", {{"rank", 0}, {"count", 4}, {"users", students}}}}; }},
        {"the teacher's list of the six-seat class", {kodec::REWARD_QUERY_ALL_RES},
         [&] {
             // With this class type and the teacher's role queryRewardRank asks for the full list
             // instead of the own place.
             DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
             proxy->queryRewardRank();
         },
         [&] {
             // Put back here and not at the end of the act: by now the answer has been handled, so
             // the class type stays the same from request to answer, and the rows that follow run
             // in OVN again.
             DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVN);
             return QList<Seen>{{"reward_query_all_res", {{"rank", -1}, {"count", -1}, {"users", students}}}};
         }},
        {"the stars of an own answer card", {kodec::SUBMIT_VOTE_RES},
         [&] {
             vote_struct vote;
             vote.option_count = 2;
             vote.right_options = {0};
             // A mark of its own, apart from the loop's, for the start of the vote. The wait below
             // makes sure the vote exists before its id is read from the room.
             const int since = service().nextSeq();
             link->broadVote(&vote, 1);
             EXPECT_FALSE(service().waitEvents({{"event", "sent"}, {"msg_type", int(kodec::VOTE_START_RES)}}, 1, since).isEmpty());
             voteId = latestVote(room());
             // Student 2002 answers before the teacher's own card goes out. This order gives the
             // ranking "2002:1", "1001:2" that the next row expects at the vote's end.
             control("vote", {{"user_id", "2002"}, {"options", QJsonArray{"A"}}});
             vote_submit mine;
             mine.question_id = voteId;
             mine.selected_options = {0};
             link->broadVoteSubmit(QStringLiteral("1001"), &mine, true, false);
         },
         [&] { return QList<Seen>{{"submit_vote_res", {{"code", 1}, {"msg", ""}}}}; }},
        {"the vote's end with its ranking", {kodec::VOTE_STOP_BROADCAST}, [&] { link->broadVoteStop(1, voteId); },
         [&] {
             return QList<Seen>{{"vote_stop_broadcast", {{"question_id", voteId}, {"ranked", QJsonArray{"2002:1", "1001:2"}},
                                                         {"type", 1}}}};
         }},
        {"the rank shown to the class", {kodec::REWARD_RANK_SHOW_BROADCAST}, [&] { proxy->sendRank(); },
         [&] { return QList<Seen>{{"reward_rank_show_broadcast", {{"code", 0}, {"msg", ""}}}}; }},
        {"an arrival reward", {kodec::COME_TO_CLASS_REWARD_P2P},
         [&] { control("arrival_reward", {{"user_id", "1001"}, {"reward_count", 3}, {"is_ontime", false}}); },
         [&] { return QList<Seen>{{"COME_TO_CLASS_REWARD_P2P", {{"on_time", false}, {"count", 3}}}}; }},
        {"the rewards for everyone left", {kodec::AVAILABLE_REWARD_COUNT_RES}, [&] { proxy->refreshRewardNumber(); },
         [&] { return QList<Seen>{{"refreshrewardnumber", {{"left", 2}}}}; }},
        {"the special awards", {kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES}, [&] { proxy->getSpecialAwardList(); },
         [&] {
             // The list is asked for before the next row hands out rc-118, so all three awards are
             // expected with has_been_sent at 0.
             return QList<Seen>{{"get_special_award_list_res", {{"awards", QJsonArray{"vc-301:0", "rc-118:0", "gt-005:0"}}}}};
         }},
        {"one handed out", {kodec::SEND_SPECIAL_AWARD_RES},
         [&] {
             award.commodity_id = QStringLiteral("rc-118");
             award.award_name = QStringLiteral("Notebook");
             award.type = 2;
             proxy->sendSpecialAward(award);
         },
         [&] { return QList<Seen>{{"send_special_award_res", {{"code", 0}, {"msg", "sa-1"}}}}; }},
    };

    QSet<int> covered;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Both marks are taken before the act. Taken after it, a quick answer could lie before
        // them and be missed.
        const int since = service().nextSeq();
        const int from = recorder->seen.size();
        row.act();
        // Kept as a statement of its own so that it ends before row.expected() is called, which
        // for one row sets the class type back.
        const QList<Seen> seen = seenOnceSent(row.types, since, from);
        EXPECT_EQ(seen, row.expected());
        for (const kodec::MsgType type : row.types)
            covered << int(type);
    }
    // Together with the loop below this ties the table to the registration: sixteen different
    // types were brought about, and each registered one is among them. Registering another type
    // fails here until it has a row.
    EXPECT_EQ(covered.size(), 16) << "every registered type";
    for (const kodec::MsgType type : RewardProxy::messageTypes())
        EXPECT_TRUE(covered.contains(int(type))) << int(type);
}

TEST_F(RewardProxyTest, OtherTypesAndMissingRecordsGiveNothing)
{
    // One bare record and one of a real reward kind, so that a type which isn't the proxy's is
    // refused whatever comes with it.
    Context plain;
    reward_query_res ranks;
    // Types of the reward family and others that are not the proxy's, with records of any kind.
    for (const kodec::MsgType type : {kodec::REWARD_RANK_SHOW_RES, kodec::SEND_SPECIAL_AWARD_BROADCAST,
                                      kodec::REWARD_INDIVIDUAL_REQ, kodec::VOTE_START_BROADCAST, kodec::GET_USER_LIST_RES}) {
        // Called directly and not through WireLink, so it is procMessage's own choice of types
        // that is tested, whatever the registration would have let through.
        proxy->procMessage(type, &plain);
        proxy->procMessage(type, &ranks);
    }
    // Its own types without a record, or with a record of another kind than the type promises.
    for (const kodec::MsgType type : RewardProxy::messageTypes())
        proxy->procMessage(type, nullptr);
    // A reward record, but not the one a rank answer carries. The proxy has to look at the
    // record's kind before reading it; going by the message type alone would read fields this
    // object doesn't have.
    reward_num_sur left;
    proxy->procMessage(kodec::REWARD_QUERY_RES, &left);
    proxy->procMessage(kodec::VOTE_STOP_BROADCAST, &plain);
    EXPECT_TRUE(recorder->seen.isEmpty());

    // And through the service: an answer no proxy takes.
    const int since = service().nextSeq();
    roomclient::push(service(), kodec::SEND_SPECIAL_AWARD_BROADCAST,
                     {{"send_special_award_broadcast", QJsonObject{{"special_award_id", "sa-9"}}}});
    // Counted from 0, so it covers the whole test: a late notification from the direct calls above
    // would show here too.
    EXPECT_TRUE(seenOnceSent({kodec::SEND_SPECIAL_AWARD_BROADCAST}, since, 0).isEmpty());
}

// Both proxies hear the vote's end, as the program registers them (the interactions' first):
// each sends its own notification whatever the other does; WireLink calls the one registered
// last first.
TEST_F(RewardProxyTest, AVotesEndReachesTheInteractionProxyAndThisOne)
{
    // The fixture's proxy was registered first. It has to go before the interaction proxy is made,
    // so that the new reward proxy comes second, as in the program.
    proxy.reset();
    auto interactive = std::make_unique<InteractiveProxy>();
    proxy = std::make_unique<RewardProxy>();

    // Pushed as a ready message, so the room needs no vote with this id. The same ranking serves
    // all three rounds, and only the proxies present differ.
    const QJsonObject ranking{{"question_id", "vote-77"},
                              {"type", 1},
                              {"rank_list", QJsonArray{QJsonObject{{"user_id", "2003"}, {"nickname", "Li Na"}, {"rank", 1}}}}};
    int since = service().nextSeq();
    roomclient::push(service(), kodec::VOTE_STOP_BROADCAST, {{"vote_stop_broadcast", ranking}});
    const Seen rewards{"vote_stop_broadcast", {{"question_id", "vote-77"}, {"ranked", QJsonArray{"2003:1"}}, {"type", 1}}};
    const Seen cards{"vote_clearvotedlg", {}, false};
    // The reward proxy was registered last and is called first, hence its notification stands
    // before the interaction proxy's.
    EXPECT_EQ(seenOnceSent({kodec::VOTE_STOP_BROADCAST}, since, 0), (QList<Seen>{rewards, cards}));

    // Without the interaction proxy the reward proxy's notification comes all the same, and the
    // other way round.
    interactive.reset();
    since = service().nextSeq();
    // The recorder keeps what earlier rounds gave. Two notifications are noted by now, so this
    // round is read from index 2 on.
    int from = recorder->seen.size();
    roomclient::push(service(), kodec::VOTE_STOP_BROADCAST, {{"vote_stop_broadcast", ranking}});
    EXPECT_EQ(seenOnceSent({kodec::VOTE_STOP_BROADCAST}, since, from), (QList<Seen>{rewards}));
    // The interaction proxy is made before the reward proxy goes, so at the push it is the one
    // left to hear the vote's end.
    interactive = std::make_unique<InteractiveProxy>();
    proxy.reset();
    since = service().nextSeq();
    from = recorder->seen.size();
    roomclient::push(service(), kodec::VOTE_STOP_BROADCAST, {{"vote_stop_broadcast", ranking}});
    EXPECT_EQ(seenOnceSent({kodec::VOTE_STOP_BROADCAST}, since, from), (QList<Seen>{cards}));
    // Leaves the fixture as SetUp made it, with the reward proxy alone.
    interactive.reset();
    proxy = std::make_unique<RewardProxy>();
}

TEST_F(RewardProxyTest, WireLinksResultSignalsArePassedOnUnchanged)
{
    // The spies sit on the proxy's signals, not on WireLink's, so they count what was really
    // passed on.
    QSignalSpy succeeded(proxy.get(), &RewardProxy::onSendRewardSuccess);
    QSignalSpy failed(proxy.get(), &RewardProxy::onSendRewardFail);
    available_award award;
    award.commodity_id = QStringLiteral("gt-005");
    const struct
    {
        const char *what;
        QJsonObject room;
        std::function<void()> act;
        kodec::MsgType answer; // what the service answers (none: nothing is asked)
        // The flag tells the kinds of reward apart, not success from failure: an accepted
        // individual reward gives true, an accepted one for everyone or a special award gives
        // false. A refusal shows in the failures, with its code, or for everyone's reward not at
        // all.
        QList<bool> successes;
        QList<int> failures;
    } rows[] = {
        {"an individual reward accepted", {{"individual_reward_code", 0}},
         [&] { proxy->sendRewardIndividual(QStringLiteral("2002"), 1); }, kodec::REWARD_INDIVIDUAL_RES, {true}, {}},
        {"an individual reward refused", {{"individual_reward_code", 2156}},
         [&] { proxy->sendRewardIndividual(QStringLiteral("2002"), 1); }, kodec::REWARD_INDIVIDUAL_RES, {}, {2156}},
        {"a reward for everyone accepted", {{"everyone_rewards_left", 2}}, [&] { proxy->sendEveryOneReward(1, 2); },
         kodec::REWARD_EVERYONE_RES, {false}, {}},
        {"a reward for everyone refused: dropped", {{"everyone_rewards_left", 0}}, [&] { proxy->sendEveryOneReward(1, 2); },
         kodec::REWARD_EVERYONE_RES, {}, {}},
        {"a special award accepted", {{"special_award_code", 0}}, [&] { proxy->sendSpecialAward(award); },
         kodec::SEND_SPECIAL_AWARD_RES, {false}, {}},
        {"a special award refused", {{"special_award_code", 4050}}, [&] { proxy->sendSpecialAward(award); },
         kodec::SEND_SPECIAL_AWARD_RES, {}, {4050}},
        {"WireLink's own, whatever the value", {},
         [&] {
             // Nothing is asked of the service here and the loop doesn't wait, so the proxy has to
             // pass each signal on during the emit itself.
             emit link->onSendRewardSuccess(true);
             emit link->onSendRewardFail(-7);
             emit link->onSendRewardSuccess(false);
         },
         kodec::MsgType(0), {true, false}, {-7}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Both spies serve all rows, so signals from the row before have to be cleared first.
        succeeded.clear();
        failed.clear();
        if (!row.room.isEmpty())
            control("set_room", row.room);
        const int since = service().nextSeq();
        row.act();
        // Here for the waiting alone; the notifications it returns aren't looked at. For the
        // refused reward for everyone it is what gives the empty lists their meaning, as the
        // answer has been handled by then. The value 0 skips it.
        if (row.answer)
            seenOnceSent({row.answer}, since, 0);
        QList<bool> successes;
        for (const QList<QVariant> &args : succeeded)
            successes << args.at(0).toBool();
        QList<int> failures;
        for (const QList<QVariant> &args : failed)
            failures << args.at(0).toInt();
        // Whole lists are compared, so a signal passed on twice fails as well as one that is
        // missing.
        EXPECT_EQ(successes, row.successes);
        EXPECT_EQ(failures, row.failures);
    }
    // The refusal rows have left the codes at 2156 and 4050 and no rewards for everyone, so the
    // room is set back to accept them again.
    control("set_room", {{"individual_reward_code", 0}, {"special_award_code", 0}, {"everyone_rewards_left", 3}});
}

TEST_F(RewardProxyTest, EveryRequestReachesTheServiceTheRankQueryByClassTypeAndRole)
{
    available_award award;
    award.type = 3;
    award.commodity_id = QStringLiteral("gt-005");
    award.award_name = QStringLiteral("Five minutes more");
    award.src_url = QStringLiteral("https://cdn.classroom.local/award/five-minutes.png");
    const struct
    {
        const char *what;
        std::function<void()> act;
        kodec::MsgType type;
        // An empty body means that just the request's arrival is checked.
        QJsonObject body; // the request's fields, as the service logs them
    } rows[] = {
        {"individual", [&] { proxy->sendRewardIndividual(QStringLiteral("2003"), 4); }, kodec::REWARD_INDIVIDUAL_REQ,
         {{"reward_individual", QJsonObject{{"to_user_id", "2003"}, {"count", 4}}}}},
        {"everyone", [&] { proxy->sendEveryOneReward(2, 5); }, kodec::REWARD_EVERYONE_REQ,
         {{"reward_everyone", QJsonObject{{"min_reward", 2}, {"max_reward", 5}}}}},
        {"report", [&] { proxy->reportReward(QStringLiteral("1001"), 3); }, kodec::REWARD_REPORT_REQ,
         {{"reward_report", QJsonObject{{"teacher_id", "1001"}, {"count", 3}}}}},
        {"rank show", [&] { proxy->sendRank(); }, kodec::REWARD_RANK_SHOW_REQ, {}},
        {"rewards left", [&] { proxy->refreshRewardNumber(); }, kodec::AVAILABLE_REWARD_COUNT_REQ, {}},
        {"special awards", [&] { proxy->getSpecialAwardList(); }, kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_REQ, {}},
        {"a special award", [&] { proxy->sendSpecialAward(award); }, kodec::SEND_SPECIAL_AWARD_REQ,
         {{"send_special_award_req",
           QJsonObject{{"award", QJsonObject{{"type", 3}, {"commodity_id", "gt-005"},
                                             {"src_url", "https://cdn.classroom.local/award/five-minutes.png"},
                                             {"award_name", "Five minutes more"}}}}}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const int since = service().nextSeq();
        row.act();
        const QJsonArray bodies = roomclient::requestBodies(service(), row.type, 1, since);
        // Fatal, because the loop below takes the first body and there has to be one.
        ASSERT_EQ(bodies.size(), 1);
        // Goes through the expected fields only: a wrong or missing one fails, while a further
        // field in the request passes unnoticed.
        for (auto it = row.body.begin(); it != row.body.end(); ++it)
            EXPECT_EQ(bodies.first().toObject().value(it.key()), it.value()) << it.key().toStdString();
    }

    // The full list is asked for in a single case, by the teacher in class type OVS. Another role
    // there, or the teacher in another of these class types, gets the ordinary rank query.
    const struct
    {
        GlobalEnum::ClassType classType;
        Mirrow::ClientType role;
        kodec::MsgType query;
    } queries[] = {
        {GlobalEnum::ClassTypeOVN, Mirrow::ClientTeacher, kodec::REWARD_QUERY_REQ},
        {GlobalEnum::ClassTypeOVN, Mirrow::ClientStudent, kodec::REWARD_QUERY_REQ},
        {GlobalEnum::ClassTypeOVS, Mirrow::ClientTeacher, kodec::REWARD_QUERY_ALL_REQ},
        {GlobalEnum::ClassTypeOVS, Mirrow::ClientAssistant, kodec::REWARD_QUERY_REQ},
        {GlobalEnum::ClassTypeOVS, Mirrow::ClientStudent, kodec::REWARD_QUERY_REQ},
        {GlobalEnum::ClassTypeOpen, Mirrow::ClientTeacher, kodec::REWARD_QUERY_REQ},
        {GlobalEnum::ClassTypeOpen, Mirrow::ClientAssistant, kodec::REWARD_QUERY_REQ},
    };
    for (const auto &q : queries) {
        SCOPED_TRACE(testing::Message() << "class type " << int(q.classType) << ", user type " << int(q.role));
        DataSingleton::Instance()->setClassType(q.classType);
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = q.role;
        const int since = service().nextSeq();
        proxy->queryRewardRank();
        // The request that must not be sent, so that a proxy sending both kinds fails.
        const kodec::MsgType other = q.query == kodec::REWARD_QUERY_REQ ? kodec::REWARD_QUERY_ALL_REQ : kodec::REWARD_QUERY_REQ;
        // First the expected request is awaited, then everything under way is drained, and then
        // the log is counted. Counting before the drain could miss a second request or one of the
        // other kind that arrives a little later.
        EXPECT_EQ(roomclient::requestBodies(service(), q.query, 1, since).size(), 1);
        drain();
        EXPECT_TRUE(service().events({{"event", "request"}, {"msg_type", int(other)}}, since).isEmpty());
        EXPECT_EQ(service().events({{"event", "request"}, {"msg_type", int(q.query)}}, since).size(), 1) << "exactly one";
    }
}
