// The reward family against the classroom service: the requests' bytes and reports, the records and signals of
// its answers and broadcasts, and the class's counts, ranks, awards and arrival rewards as the service keeps them.
#include "clientfixture.h"
#include "fieldbytes.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/available_award_list.h>
#include <wirelink/reward_num_sur.h>
#include <wirelink/reward_query_res.h>

#include <QDateTime>
#include <QSignalSpy>

#include <functional>

using namespace fieldbytes;

namespace {

// The types the reward family turns into records (or only logs).
const QVector<kodec::MsgType> kRewardTypes{
    kodec::REWARD_INDIVIDUAL_RES, kodec::REWARD_INDIVIDUAL_BROADCAST, kodec::REWARD_INDIVIDUAL_P2P,
    kodec::REWARD_EVERYONE_RES, kodec::REWARD_EVERYONE_BROADCAST, kodec::REWARD_REPORT_RES, kodec::REWARD_QUERY_RES,
    kodec::REWARD_QUERY_ALL_RES, kodec::REWARD_RANK_SHOW_RES, kodec::REWARD_RANK_SHOW_BROADCAST,
    kodec::REWARD_RANK_REFRESH_BROADCAST, kodec::COME_TO_CLASS_REWARD_P2P, kodec::AVAILABLE_REWARD_COUNT_RES,
    kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES, kodec::SEND_SPECIAL_AWARD_RES};

QJsonObject rewardRecord(const char *type, QJsonObject own = {})
{
    // The name goes in last and replaces a "record" member the caller may have passed. Fields at
    // zero, false or empty are not in a delivered record, so callers leave them out: an arrival
    // reward that was not on time has no is_ontime at all.
    own.insert(QStringLiteral("record"), QString::fromLatin1(type));
    return own;
}

// One entry of a rank list as its record holds it; a zero place or count is left out.
QJsonObject ranked(int rank, const char *id, const char *nickname, int count)
{
    QJsonObject user{{QStringLiteral("user_id"), QString::fromLatin1(id)},
                     {QStringLiteral("nickname"), QString::fromLatin1(nickname)},
                     {QStringLiteral("avatar_url"), kAvatar.arg(QString::fromLatin1(id))}};
    // Objects are compared whole, so a "count": 0 would differ from a record without the key.
    // ranked(2, "2002", "Wang Fang", 0) therefore has a rank and no count.
    if (rank)
        user.insert(QStringLiteral("rank"), rank);
    if (count)
        user.insert(QStringLiteral("count"), count);
    return user;
}

// The service's special awards, as a record of the award list holds them.
QJsonObject serviceAward(int type, const char *id, const char *picture, const char *name, bool sent)
{
    QJsonObject award{{QStringLiteral("type"), type},
                      {QStringLiteral("commodity_id"), QString::fromLatin1(id)},
                      {QStringLiteral("src_url"), QStringLiteral("https://cdn.classroom.local/award/%1.png").arg(QString::fromLatin1(picture))},
                      {QStringLiteral("award_name"), QString::fromLatin1(name)}};
    // Like the zeros above, a false flag is left out and not written as false.
    if (sent)
        award.insert(QStringLiteral("has_been_sent"), true);
    return award;
}

QJsonArray serviceAwards(bool notebookSent)
{
    // Only the notebook's flag varies, because the test that uses this list hands out only rc-118.
    // The order is part of the comparison.
    return {serviceAward(1, "vc-301", "star-badge", "Star badge", false),
            serviceAward(2, "rc-118", "notebook", "Notebook", notebookSent),
            serviceAward(3, "gt-005", "five-minutes", "Five minutes more", false)};
}

available_award awardOf(const char *commodityId, int type = 1, bool sent = false)
{
    // Picture and name stay empty. A test that wants them in the request's bytes sets them
    // afterwards.
    available_award award;
    award.type = type;
    award.commodity_id = QString::fromLatin1(commodityId);
    award.has_been_sent = sent;
    return award;
}

void asStudent(JoinRoomInfo *room, const char *id, const char *nickname)
{
    // The id comes first because the avatar address below is built from room->user_id. The pattern
    // is the one ranked() uses, so the student's own entry in a rank list can be compared too.
    room->user_id = QString::fromLatin1(id);
    room->nickname = QString::fromLatin1(nickname);
    room->avatar_url = kAvatar.arg(room->user_id);
    room->user_type = 1;
}

} // namespace

// The family's records and signals on one line of time: "success:true", "fail:4001", "record:321".
class RewardTest : public ClientTest
{
protected:
    // What one answer or broadcast of a step must give.
    struct Answer
    {
        // The type alone decides where run() looks: the n-th Answer of a type, counted over all
        // steps with a record, is matched with the n-th delivery of that type.
        kodec::MsgType type;
        QJsonObject record; // the delivered record's fields (recordfields.h); empty: none
        QJsonObject report; // the dispatch's report record; empty: none
    };
    // A step does what it names and must give, in this order, its signal (empty: none) and the
    // records of its answers; its answers' reports are checked at the end.
    struct Step
    {
        // The name appears in the failure messages, which is how a failing step is told from the
        // others in one long test.
        const char *what;
        std::function<void()> act;
        QString signal;
        QList<Answer> answers;
    };

    void SetUp() override
    {
        // The base comes first: link and processor() are used right below.
        ClientTest::SetUp();
        QObject::connect(link, &WireLink::onSendRewardSuccess, &m_guard, [this](bool individual) {
            timeline << QStringLiteral("success:%1").arg(individual ? QStringLiteral("true") : QStringLiteral("false"));
        });
        QObject::connect(link, &WireLink::onSendRewardFail, &m_guard,
                         [this](int code) { timeline << QStringLiteral("fail:%1").arg(code); });
        // One processor for the whole family puts records on the same line as the signals, so
        // their order relative to each other can be checked. Only the type is noted here; the
        // fields are read later from the fixture's deliveries.
        processor(QStringLiteral("reward"), kRewardTypes)->onCall = [this](kodec::MsgType type, Context *) {
            timeline << QStringLiteral("record:%1").arg(int(type));
        };
    }

    void setRoom(const QJsonObject &fields)
    {
        // What is set stays set in the service until another call changes it, so a step that
        // forces an error code leaves it behind for the next step to clear.
        const QJsonObject answer = service.call(QStringLiteral("set_room"), fields);
        // A failure here leaves only setRoom(); the step that called it still sends its request.
        ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << text(answer, "error").toStdString();
    }

    // Asks the service anew on each call, so the result shows the state at that moment.
    QJsonObject room() { return object(service.call(QStringLiteral("room")), "room"); }

    // Works in two passes. The first performs the steps one after the other and checks timeline
    // and records; the second checks the reports of all steps together. Both number the answers by
    // type from zero, so a test must not have caused deliveries or reports of these types before
    // it calls this.
    void run(const QList<Step> &steps)
    {
        QHash<int, int> delivered;
        for (const Step &step : steps) {
            // Entries before this point belong to earlier steps. One that comes late, or that
            // nobody expected, falls into the next step's part and fails there.
            const int start = timeline.size();
            step.act();
            // The signal is put before the records because the client gives it first; the
            // comparison below is strict about that order.
            QStringList expected;
            if (!step.signal.isEmpty())
                expected << step.signal;
            for (const Answer &a : step.answers) {
                if (!a.record.isEmpty())
                    expected << QStringLiteral("record:%1").arg(int(a.type));
            }
            // Waits for the number of entries, not for their content, so wrong entries end the
            // wait as well and are then shown beside the expected ones. A step that expects
            // nothing does not wait at all; it relies on the step after it to bring a stray entry
            // to light.
            testsupport::waitUntil([&] { return timeline.size() - start >= expected.size(); }, 15000);
            EXPECT_EQ(timeline.mid(start), expected) << step.what;
            for (const Answer &a : step.answers) {
                if (a.record.isEmpty())
                    continue;
                // The counter lives across the steps. In the teacher's test the two award lists
                // are deliveries 0 and 1 of the same type, the first without and the second with
                // the notebook handed out.
                const int index = delivered[a.type]++;
                const QList<Delivery> got = deliveriesOf(a.type);
                // Guards the access in the next line. Leaving here also skips the remaining steps,
                // as their numbering would no longer fit.
                ASSERT_GT(got.size(), index) << step.what;
                EXPECT_EQ(got.at(index).fields, a.record) << step.what;
            }
        }
        // A report is written before the processors are called, and the packages arrive in
        // order: every report of the steps is there by now.
        QHash<int, QList<QJsonObject>> reported;
        // Sorted by type, so the order of reports is checked within a type but not between types.
        for (const kodec::MsgType type : kRewardTypes) {
            for (const QJsonObject &r : dispatchReports(type))
                reported[type] << content(r);
        }
        QHash<int, int> logged;
        for (const Step &step : steps) {
            for (const Answer &a : step.answers) {
                if (a.report.isEmpty())
                    continue;
                // Logged without a record, an answer goes on through the chain, and the
                // interactions, asked later, report it as well.
                for (int copy = a.record.isEmpty() ? 2 : 1; copy > 0; --copy) {
                    // The index moves on for each copy. In the teacher's test
                    // REWARD_INDIVIDUAL_RES has one report for the success and two for each of the
                    // refusals 4001 and 4041, so the indices run from 0 to 4.
                    const int index = logged[a.type]++;
                    ASSERT_GT(reported.value(a.type).size(), index) << step.what;
                    EXPECT_EQ(reported.value(a.type).at(index), a.report) << step.what;
                }
            }
        }
        // Finds reports that no step announced, for types without a step too, where the expected
        // number is zero. It also covers the refused reward for everyone: REWARD_EVERYONE_RES may
        // have only the report of the earlier success.
        for (const kodec::MsgType type : kRewardTypes)
            EXPECT_EQ(reported.value(type).size(), logged.value(type)) << "reports of " << int(type);
    }

    // Only ever appended to; run() separates the steps by position.
    QStringList timeline;

private:
    // Declared after timeline and so destroyed before it: the connections are gone by the time the
    // list their lambdas write to goes away.
    QObject m_guard; // the signal connections end with the test
};

// ---------------------------------------------------------------------------------------------

using ClientRewardRequests = ClientTest;

// Sends the family's requests and compares bytes and reports. It uses the plain fixture, since no
// answer is read here.
TEST_F(ClientRewardRequests, EachRequestCarriesItsMemberAndItsReport)
{
    joinRoom();
    // Taken after the join, so that neither its requests nor its reports enter the comparison.
    const int since = service.nextSeq();
    const qint64 mark = reportlog::mark();
    link->sendRewardIndividual(QStringLiteral("2001"), 3);
    link->sendRewardIndividual(QString(), -1);
    // The caller gives the smaller number first, but on the wire the larger one is field 1 and the
    // smaller field 2. Two different values make an exchange visible.
    link->sendEveryOneReward(1, 5);
    // Here too the order turns: the count is field 1 and the teacher's id field 2.
    link->reportReward(QStringLiteral("1001"), 7);
    link->queryRewardRank();
    link->teacherQueryRewardRank();
    link->sendRank();
    // What goes out is AVAILABLE_REWARD_COUNT_REQ, a question to the service about how many
    // rewards for everyone are left.
    link->broadRefreshRewardNum();
    link->getSpecialAwardList();
    available_award notebook = awardOf("rc-118", 2, true);
    // Set by hand because awardOf() leaves them empty; the name is not ASCII, so its UTF-8 form is
    // checked as well.
    notebook.src_url = QStringLiteral("https://cdn.classroom.local/award/notebook.png");
    notebook.award_name = QStringLiteral("笔记本");
    link->sendSpecialAward(notebook);
    link->sendSpecialAward(awardOf("ot-2", 0));

    // The award alone. In the case it is wrapped twice: as field 1 of the request, and the request
    // as member 112 of the package.
    const QByteArray notebookAward = numberField(1, 2) + textField(2, QStringLiteral("rc-118"))
                                     + textField(3, QStringLiteral("https://cdn.classroom.local/award/notebook.png"))
                                     + textField(4, QStringLiteral("笔记本"));
    // An empty member name with no bytes means that the request is its message type alone.
    // Requests of one type stand in the order in which they were sent.
    const QList<RequestCase> cases{
        // The teacher, the names and the avatar are the server's to fill in: absent.
        {kodec::REWARD_INDIVIDUAL_REQ, "reward_individual", bytesField(34, textField(1, QStringLiteral("2001")) + numberField(5, 3)),
         msgReport("REWARD_INDIVIDUAL_REQ", 320, {{QStringLiteral("stu_id"), QStringLiteral("2001")}, {QStringLiteral("rewardCount"), 3}})},
        // Nothing is checked: -1 goes out in its 32 bits.
        {kodec::REWARD_INDIVIDUAL_REQ, "reward_individual", bytesField(34, numberField(5, 0xFFFFFFFFu)),
         msgReport("REWARD_INDIVIDUAL_REQ", 320, {{QStringLiteral("stu_id"), QString()}, {QStringLiteral("rewardCount"), -1}})},
        // Without teacher, group and reward id.
        {kodec::REWARD_EVERYONE_REQ, "reward_everyone", bytesField(35, numberField(1, 5) + numberField(2, 1)),
         msgReport("REWARD_EVERYONE_REQ", 330, {{QStringLiteral("min_reward"), 1}, {QStringLiteral("max_reward"), 5}})},
        // Without reward id.
        {kodec::REWARD_REPORT_REQ, "reward_report", bytesField(36, numberField(1, 7) + textField(2, QStringLiteral("1001"))),
         msgReport("REWARD_REPORT_REQ", 340, {{QStringLiteral("teacher_id"), QStringLiteral("1001")}, {QStringLiteral("rand_reward"), 7}})},
        {kodec::REWARD_QUERY_REQ, "", {}, msgReport("REWARD_QUERY_REQ", 350)},
        {kodec::REWARD_QUERY_ALL_REQ, "", {}, msgReport("REWARD_QUERY_ALL_REQ", 420)},
        {kodec::REWARD_RANK_SHOW_REQ, "", {}, msgReport("REWARD_RANK_SHOW_REQ", 510)},
        {kodec::AVAILABLE_REWARD_COUNT_REQ, "", {}, msgReport("AVAILABLE_REWARD_COUNT_REQ", 700)},
        {kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_REQ, "", {}, msgReport("GET_AVAILABLE_SPECIAL_AWARD_LIST_REQ", 1110)},
        // Handed out before, says the award: the request says not.
        {kodec::SEND_SPECIAL_AWARD_REQ, "send_special_award_req", bytesField(112, bytesField(1, notebookAward)),
         msgReport("SEND_SPECIAL_AWARD_REQ", 1120)},
        // The zero kind is absent, like every empty field.
        {kodec::SEND_SPECIAL_AWARD_REQ, "send_special_award_req", bytesField(112, bytesField(1, textField(2, QStringLiteral("ot-2")))),
         msgReport("SEND_SPECIAL_AWARD_REQ", 1120)},
    };

    // The type was sent twice, so waiting for one would leave the last request possibly still on
    // its way.
    ASSERT_EQ(waitRequests(kodec::SEND_SPECIAL_AWARD_REQ, 2, since).size(), 2) << "the last request";
    expectRequests(cases, since, mark);
    // Nothing else went out, and every request under a new message number.
    QHash<int, int> seen;
    // Counts the expected requests by type: two for the individual reward and for the special
    // award, one for each of the others.
    for (const RequestCase &c : cases)
        ++seen[c.type];
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        // Asks for everything of the type since the mark, so a request sent twice would make the
        // list longer than the count.
        const QJsonArray sent = requests(it.key(), since);
        EXPECT_EQ(sent.size(), it.value()) << it.key();
        for (const QJsonValue &request : sent)
            EXPECT_EQ(text(request.toObject(), "msg_no").size(), 38) << it.key();
    }
}

// ---------------------------------------------------------------------------------------------

using ClientRewardAnswers = RewardTest;

// The teacher's side, in one chain of steps. Rewards, ranks and handed-out awards build on each
// other in the service, so moving a step changes what the later ones have to expect.
TEST_F(ClientRewardAnswers, TheTeachersRewardsRanksAndAwards)
{
    joinRoom();
    // The record of an answer that brings nothing beyond its arrival: a bare Context with no field
    // set.
    const QJsonObject plain = rewardRecord("Context");
    // Builds the record of both rank queries. Only a zero is left out, so the -1 for rank and
    // count in the list of all users stays in the expected record, while the 0 for the teacher's
    // own place vanishes.
    const auto rankList = [](int rank, int count, const QJsonArray &users) {
        QJsonObject r = rewardRecord("reward_query_res", {{QStringLiteral("user_list"), users}});
        if (rank)
            r.insert(QStringLiteral("user_rank"), rank);
        if (count)
            r.insert(QStringLiteral("user_count"), count);
        return r;
    };
    // Chen Yu first with 3, the others sharing the second place.
    const QJsonArray afterOne{ranked(1, "2001", "Chen Yu", 3), ranked(2, "2002", "Wang Fang", 0),
                              ranked(2, "2003", "Li Hao", 0), ranked(2, "2004", "Zhou Jie", 0)};

    // Where a reward for everyone succeeds its smallest and largest amounts are both 2, which
    // leaves nothing to chance. One such reward brings the number left to 2, and the later step
    // with 0 left sets that number by hand.
    const QList<Step> steps{
        {"the teacher rewards a student", [&] { link->sendRewardIndividual(QStringLiteral("2001"), 3); },
         QStringLiteral("success:true"),
         {{kodec::REWARD_INDIVIDUAL_RES, plain, msgReport("REWARD_INDIVIDUAL_RES", 321, {{QStringLiteral("code"), 0}})},
          {kodec::REWARD_INDIVIDUAL_BROADCAST,
           rewardRecord("reward_individual_broadcast", {{QStringLiteral("teacher_nickname"), QStringLiteral("Lin Wei")},
                                                  {QStringLiteral("to_user_nickname"), QStringLiteral("Chen Yu")},
                                                  {QStringLiteral("to_user_id"), QStringLiteral("2001")},
                                                  {QStringLiteral("count"), 3}}),
           msgReport("REWARD_INDIVIDUAL_BROADCAST", 322)}}},
        {"every user's rank", [&] { link->teacherQueryRewardRank(); }, {},
         {{kodec::REWARD_QUERY_ALL_RES, rankList(-1, -1, afterOne), msgReport("REWARD_QUERY_ALL_RES", 421)}}},
        // The teacher is no ranked student: no place of its own.
        {"the own rank", [&] { link->queryRewardRank(); }, {},
         {{kodec::REWARD_QUERY_RES, rankList(0, 4, afterOne), msgReport("REWARD_QUERY_RES", 351)}}},
        {"the report", [&] { link->reportReward(QStringLiteral("1001"), 5); }, {},
         {{kodec::REWARD_REPORT_RES, plain, msgReport("REWARD_REPORT_RES", 341)}}},
        {"a reward for everyone", [&] { link->sendEveryOneReward(2, 2); }, QStringLiteral("success:false"),
         {{kodec::REWARD_EVERYONE_RES, plain, msgReport("REWARD_EVERYONE_RES", 331)},
          {kodec::REWARD_EVERYONE_BROADCAST,
           rewardRecord("reward_everyone_broadcast", {{QStringLiteral("teacher_id"), QStringLiteral("1001")},
                                                {QStringLiteral("min_reward"), 2},
                                                {QStringLiteral("max_reward"), 2}}),
           msgReport("REWARD_EVERYONE_BROADCAST", 332)},
          {kodec::REWARD_RANK_REFRESH_BROADCAST, plain, msgReport("REWARD_RANK_REFRESH_BROADCAST", 533)}}},
        {"the rewards for everyone left", [&] { link->broadRefreshRewardNum(); }, {},
         {{kodec::AVAILABLE_REWARD_COUNT_RES, rewardRecord("reward_num_sur", {{QStringLiteral("available_reward_everyone_count"), 2}}),
           msgReport("AVAILABLE_REWARD_COUNT_RES", 701)}}},
        // The show's answer leaves its report only; its broadcast is the record.
        {"the rank shown to the class", [&] { link->sendRank(); }, {},
         {{kodec::REWARD_RANK_SHOW_RES, {}, msgReport("REWARD_RANK_SHOW_RES", 511)},
          {kodec::REWARD_RANK_SHOW_BROADCAST, plain, msgReport("REWARD_RANK_SHOW_BROADCAST", 512)}}},
        {"the special awards", [&] { link->getSpecialAwardList(); }, {},
         {{kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES,
           rewardRecord("available_award_list", {{QStringLiteral("award_list"), serviceAwards(false)}}),
           msgReport("GET_AVAILABLE_SPECIAL_AWARD_LIST_RES", 1111)}}},
        {"one handed out", [&] { link->sendSpecialAward(awardOf("rc-118", 2, true)); }, QStringLiteral("success:false"),
         {{kodec::SEND_SPECIAL_AWARD_RES, rewardRecord("Context", {{QStringLiteral("msg"), QStringLiteral("sa-1")}}),
           msgReport("SEND_SPECIAL_AWARD_RES", 1121)}}},
        {"the special awards after", [&] { link->getSpecialAwardList(); }, {},
         {{kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES,
           rewardRecord("available_award_list", {{QStringLiteral("award_list"), serviceAwards(true)}}),
           msgReport("GET_AVAILABLE_SPECIAL_AWARD_LIST_RES", 1111)}}},
        // The service's error codes: the two types the dispatch passes on signal them...
        {"an individual reward refused",
         [&] {
             // Set in the same step as the request and before it, so that the code applies to this
             // reward. A refused individual reward gives the signal and the report but no record.
             setRoom({{QStringLiteral("individual_reward_code"), 4001}});
             link->sendRewardIndividual(QStringLiteral("2002"), 1);
         },
         QStringLiteral("fail:4001"),
         {{kodec::REWARD_INDIVIDUAL_RES, {}, msgReport("REWARD_INDIVIDUAL_RES", 321, {{QStringLiteral("code"), 4001}})}}},
        {"a student the room does not have",
         [&] {
             // The forced code has to be cleared first; otherwise 4001 would come again and hide
             // the 4041 for the unknown student.
             setRoom({{QStringLiteral("individual_reward_code"), 0}});
             link->sendRewardIndividual(QStringLiteral("9999"), 1);
         },
         QStringLiteral("fail:4041"),
         {{kodec::REWARD_INDIVIDUAL_RES, {}, msgReport("REWARD_INDIVIDUAL_RES", 321, {{QStringLiteral("code"), 4041}})}}},
        {"a special award refused",
         [&] {
             // Unlike the individual reward, a refused special award gives both: the signal, and a
             // record with the code in it.
             setRoom({{QStringLiteral("special_award_code"), 4005}});
             link->sendSpecialAward(awardOf("vc-301"));
         },
         QStringLiteral("fail:4005"),
         {{kodec::SEND_SPECIAL_AWARD_RES, rewardRecord("Context", {{QStringLiteral("code"), 4005}}),
           msgReport("SEND_SPECIAL_AWARD_RES", 1121)}}},
        {"an award the class does not have",
         [&] {
             // Cleared for the same reason as before: the 4042 has to come from the unknown award
             // and not from the forced code.
             setRoom({{QStringLiteral("special_award_code"), 0}});
             link->sendSpecialAward(awardOf("nope"));
         },
         QStringLiteral("fail:4042"),
         {{kodec::SEND_SPECIAL_AWARD_RES, rewardRecord("Context", {{QStringLiteral("code"), 4042}}),
           msgReport("SEND_SPECIAL_AWARD_RES", 1121)}}},
        // ...the others are dropped before the family: neither record nor signal (the next
        // step's line would show them).
        {"no reward for everyone left",
         [&] {
             // Two are still left at this point, so the number is set to zero to provoke the
             // refusal. The next step then gets a reward_num_sur without its count, since a zero
             // is not part of the record.
             setRoom({{QStringLiteral("everyone_rewards_left"), 0}});
             link->sendEveryOneReward(1, 2);
         },
         {}, {}},
        {"none left", [&] { link->broadRefreshRewardNum(); }, {},
         {{kodec::AVAILABLE_REWARD_COUNT_RES, rewardRecord("reward_num_sur"), msgReport("AVAILABLE_REWARD_COUNT_RES", 701)}}},
    };
    run(steps);

    // The report, as the service keeps it.
    const QJsonArray reportsKept = room().value(QStringLiteral("reward_reports")).toArray();
    // Only one step reports a reward. The ASSERT also keeps first() from being called on an empty
    // array.
    ASSERT_EQ(reportsKept.size(), 1);
    // The reward id is empty because the request does not carry one; from_user is the one who sent
    // the report, here the same teacher it names.
    EXPECT_EQ(reportsKept.first().toObject(),
              (QJsonObject{{QStringLiteral("teacher_id"), QStringLiteral("1001")}, {QStringLiteral("count"), 5},
                           {QStringLiteral("reward_id"), QString()}, {QStringLiteral("from_user"), QStringLiteral("1001")}}));
}

// The student's side: the client joins as 2001 while the assistant acts through the service. The
// student sees the broadcasts and the messages meant for it alone, but no answers to the
// assistant's requests.
TEST_F(ClientRewardAnswers, TheStudentsArrivalRewardsAndTheAssistantsRewards)
{
    // These requests do not pass through link. That is why the steps that use it expect neither a
    // success signal nor a _RES record.
    const auto play1002 = [&](int type, const QJsonObject &message) { play(QStringLiteral("1002"), type, message); };
    // The join is itself a step, because the arrival reward follows from it and run() has to be
    // counting by then.
    const QList<Step> steps{
        // The lesson begins within the hour: the join is on time.
        {"a student joins", [&] { joinRoom([](JoinRoomInfo *room) { asStudent(room, "2001", "Chen Yu"); }); }, {},
         {{kodec::COME_TO_CLASS_REWARD_P2P,
           rewardRecord("comeToClassReward", {{QStringLiteral("is_ontime"), true}, {QStringLiteral("reward_count"), 2}}),
           msgReport("COME_TO_CLASS_REWARD_P2P", 693)}}},
        {"the assistant rewards the student",
         [&] {
             // The student gets this reward twice: as the broadcast to the class and as the
             // message to the rewarded student. Only the second carries the assistant's id and the
             // avatar.
             play1002(kodec::REWARD_INDIVIDUAL_REQ,
                      {{QStringLiteral("reward_individual"),
                        QJsonObject{{QStringLiteral("to_user_id"), QStringLiteral("2001")}, {QStringLiteral("count"), 4}}}});
         },
         {},
         {{kodec::REWARD_INDIVIDUAL_BROADCAST,
           rewardRecord("reward_individual_broadcast", {{QStringLiteral("teacher_nickname"), QStringLiteral("Zhao Min")},
                                                  {QStringLiteral("to_user_nickname"), QStringLiteral("Chen Yu")},
                                                  {QStringLiteral("to_user_id"), QStringLiteral("2001")},
                                                  {QStringLiteral("count"), 4}}),
           msgReport("REWARD_INDIVIDUAL_BROADCAST", 322)},
          {kodec::REWARD_INDIVIDUAL_P2P,
           rewardRecord("reward_individual_p2p", {{QStringLiteral("teacher_id"), QStringLiteral("1002")},
                                            {QStringLiteral("teacher_nickname"), QStringLiteral("Zhao Min")},
                                            {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("2001"))},
                                            {QStringLiteral("count"), 4}}),
           msgReport("REWARD_INDIVIDUAL_P2P", 323, {{QStringLiteral("teacher_id"), QStringLiteral("1002")}, {QStringLiteral("count"), 4}})}}},
        {"and everyone",
         [&] {
             // Smallest and largest are equal, so every student gets exactly 2 and the rank list
             // of the next step can be written out in full.
             play1002(kodec::REWARD_EVERYONE_REQ,
                      {{QStringLiteral("reward_everyone"), QJsonObject{{QStringLiteral("min_reward"), 2}, {QStringLiteral("max_reward"), 2}}}});
         },
         {},
         {{kodec::REWARD_EVERYONE_BROADCAST,
           rewardRecord("reward_everyone_broadcast", {{QStringLiteral("teacher_id"), QStringLiteral("1002")},
                                                {QStringLiteral("min_reward"), 2},
                                                {QStringLiteral("max_reward"), 2}}),
           msgReport("REWARD_EVERYONE_BROADCAST", 332)},
          {kodec::REWARD_RANK_REFRESH_BROADCAST, rewardRecord("Context"), msgReport("REWARD_RANK_REFRESH_BROADCAST", 533)}}},
        // 2 on arrival, 4 and 2 more.
        {"the own rank", [&] { link->queryRewardRank(); }, {},
         {{kodec::REWARD_QUERY_RES,
           rewardRecord("reward_query_res",
                  {{QStringLiteral("user_rank"), 1}, {QStringLiteral("user_count"), 4},
                   {QStringLiteral("user_list"),
                    QJsonArray{ranked(1, "2001", "Chen Yu", 8), ranked(2, "2002", "Wang Fang", 2),
                               ranked(2, "2003", "Li Hao", 2), ranked(2, "2004", "Zhou Jie", 2)}}}),
           msgReport("REWARD_QUERY_RES", 351)}}},
        {"the assistant shows the rank", [&] { play1002(kodec::REWARD_RANK_SHOW_REQ, {}); }, {},
         {{kodec::REWARD_RANK_SHOW_BROADCAST, rewardRecord("Context"), msgReport("REWARD_RANK_SHOW_BROADCAST", 512)}}},
        // A student may not reward: the service's refusal is the individual reward's failure.
        {"the student tries to reward", [&] { link->sendRewardIndividual(QStringLiteral("2002"), 1); },
         QStringLiteral("fail:403"),
         {{kodec::REWARD_INDIVIDUAL_RES, {}, msgReport("REWARD_INDIVIDUAL_RES", 321, {{QStringLiteral("code"), 403}})}}},
        {"an arrival reward the service pushes",
         [&] {
             // The reward is pushed as not on time, and the expected record therefore has the
             // count alone.
             const QJsonObject answer = service.call(QStringLiteral("arrival_reward"),
                                                     {{QStringLiteral("user_id"), QStringLiteral("2001")},
                                                      {QStringLiteral("reward_count"), 5},
                                                      {QStringLiteral("is_ontime"), false}});
             ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << text(answer, "error").toStdString();
         },
         {},
         {{kodec::COME_TO_CLASS_REWARD_P2P, rewardRecord("comeToClassReward", {{QStringLiteral("reward_count"), 5}}),
           msgReport("COME_TO_CLASS_REWARD_P2P", 693)}}},
    };
    run(steps);
    // 2 on arrival, 4 from the assistant, 2 with everyone and the pushed 5 make 13. The refused
    // attempt to reward 2002 leaves this number alone.
    EXPECT_EQ(object(room(), "reward_counts").value(QStringLiteral("2001")).toInt(), 13);
}

// ---------------------------------------------------------------------------------------------
// The class's road: what the teacher gives shows in the ranks the service makes of its counts.

using ClientRewardRoad = ClientTest;

namespace {

// The counts of a rank list's record, by user id.
QHash<QString, int> countsOf(const Delivery &delivery)
{
    QHash<QString, int> counts;
    // A delivery of another type gives a null pointer and so an empty hash. A lookup in it returns
    // 0, the same as for a student without rewards.
    if (const auto *ranks = delivery.as<reward_query_res>()) {
        for (const query_user_info &user : ranks->user_list)
            counts.insert(user.user_id, user.count);
    }
    return counts;
}

// The students of the class, to whom a reward for everyone is expected to give an amount each.
const QStringList kStudents{QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2004")};

} // namespace

// Checks that one reward arrives in three places: the list of all users, the own rank query and
// the service's state.
TEST_F(ClientRewardRoad, ARewardedStudentsNewCountShowsInBothRankLists)
{
    joinRoom();
    // No onCall is needed: the fixture keeps the deliveries, and the test reads them from there.
    processor(QStringLiteral("ranks"), {kodec::REWARD_QUERY_RES, kodec::REWARD_QUERY_ALL_RES});
    // Set up before the reward is sent, so that its signal cannot be missed.
    QSignalSpy succeeded(link, &WireLink::onSendRewardSuccess);
    // Wang Fang leads with 6 and Li Hao has 1, so that the reward below changes the order and not
    // just a number.
    service.call(QStringLiteral("set_room"), {{QStringLiteral("reward_counts"),
                                               QJsonObject{{QStringLiteral("2002"), 6}, {QStringLiteral("2003"), 1}}}});
    link->teacherQueryRewardRank();
    ASSERT_TRUE(waitForDeliveries(kodec::REWARD_QUERY_ALL_RES));
    // The state before the reward. It also shows that the counts set above have reached the rank
    // list.
    EXPECT_EQ(countsOf(deliveriesOf(kodec::REWARD_QUERY_ALL_RES).last()).value(QStringLiteral("2003")), 1);

    link->sendRewardIndividual(QStringLiteral("2003"), 7);
    // wait() notices only signals that come while it waits, so it follows the request directly.
    // Once it returns, the service has counted the reward and the lists may be asked for.
    ASSERT_TRUE(succeeded.wait(15000));
    // True stands for a reward to one student; rewards for everyone and special awards signal
    // false.
    EXPECT_EQ(succeeded.takeFirst().at(0).toBool(), true);
    link->teacherQueryRewardRank();
    link->queryRewardRank();
    // Two, because the list asked for before the reward was the first.
    ASSERT_TRUE(waitForDeliveries(kodec::REWARD_QUERY_ALL_RES, 2));
    ASSERT_TRUE(waitForDeliveries(kodec::REWARD_QUERY_RES));
    // Both queries are answered with the same record type, so one loop can check them; the type in
    // the messages tells which one failed.
    for (const Delivery &list : {deliveriesOf(kodec::REWARD_QUERY_ALL_RES).last(), deliveriesOf(kodec::REWARD_QUERY_RES).last()}) {
        const auto *ranks = list.as<reward_query_res>();
        // The cast gives null for a record of another type, and the size check after it protects
        // the positions read below.
        ASSERT_NE(ranks, nullptr);
        ASSERT_EQ(ranks->user_list.size(), 4) << list.type;
        // Li Hao's 8 now lead Wang Fang's 6.
        EXPECT_EQ(ranks->user_list[0].user_id, QStringLiteral("2003")) << list.type;
        EXPECT_EQ(ranks->user_list[0].count, 8) << list.type;
        EXPECT_EQ(ranks->user_list[0].rank, 1) << list.type;
        EXPECT_EQ(ranks->user_list[1].user_id, QStringLiteral("2002")) << list.type;
        EXPECT_EQ(ranks->user_list[1].rank, 2) << list.type;
    }
    // 1 + 7 = 8 in the service itself, so the lists did not merely agree with each other.
    EXPECT_EQ(object(object(service.call(QStringLiteral("room")), "room"), "reward_counts").value(QStringLiteral("2003")).toInt(), 8);
}

// The amounts are drawn by the service. The test reads them from its state and checks that each
// lies within the limits, has reached the student's count and repeats with the same seed.
TEST_F(ClientRewardRoad, ARewardForEveryoneRaisesEachCountByTheDrawnAmountAndUsesOneUp)
{
    joinRoom();
    processor(QStringLiteral("ranks"), {kodec::REWARD_QUERY_ALL_RES, kodec::AVAILABLE_REWARD_COUNT_RES});
    QSignalSpy succeeded(link, &WireLink::onSendRewardSuccess);
    // Gives one reward and returns its draws. The checks inside are EXPECTs, as a lambda that
    // returns a value cannot use ASSERT.
    const auto everyoneReward = [&](int seed) {
        // The same seed, the same draws: the test learns them from the service's state.
        service.call(QStringLiteral("set_room"), {{QStringLiteral("reward_seed"), seed}});
        // The waits are relative to the lists already received: the first call waits for lists 1
        // and 2, the second for 3 and 4. With fixed numbers the second call would be content with
        // the old ones.
        const int before = deliveriesOf(kodec::REWARD_QUERY_ALL_RES).size();
        link->teacherQueryRewardRank();
        EXPECT_TRUE(waitForDeliveries(kodec::REWARD_QUERY_ALL_RES, before + 1));
        const QHash<QString, int> counts = countsOf(deliveriesOf(kodec::REWARD_QUERY_ALL_RES).last());
        // The spy is never emptied here, so a new signal is recognised by the number growing.
        const int signalled = succeeded.size();
        link->sendEveryOneReward(2, 6);
        EXPECT_TRUE(testsupport::waitUntil([&] { return succeeded.size() > signalled; }, 15000));
        // False, as the reward was not for a single student.
        EXPECT_EQ(succeeded.last().at(0).toBool(), false);
        // The service keeps one object per reward, with user ids as keys and amounts as values;
        // the last is the one just given.
        const QJsonObject drawn =
            object(service.call(QStringLiteral("room")), "room").value(QStringLiteral("everyone_draws")).toArray().last().toObject();
        link->teacherQueryRewardRank();
        EXPECT_TRUE(waitForDeliveries(kodec::REWARD_QUERY_ALL_RES, before + 2));
        const QHash<QString, int> after = countsOf(deliveriesOf(kodec::REWARD_QUERY_ALL_RES).last());
        for (const QString &id : kStudents) {
            // A student missing from the draw becomes -1 and fails the lower limit; the usual
            // default of 0 would look like an amount.
            const int amount = drawn.value(id).toInt(-1);
            EXPECT_GE(amount, 2) << id.toStdString();
            EXPECT_LE(amount, 6) << id.toStdString();
            // Checked against the counts read just before, so it holds for the second reward too,
            // when the students no longer start from the same place. A student who had 3 and drew
            // 5 must show 8.
            EXPECT_EQ(after.value(id), counts.value(id) + amount) << id.toStdString();
        }
        return drawn;
    };

    // Each call sets the seed anew, which starts the draws over; without that the second reward
    // would carry on from where the first stopped.
    const QJsonObject first = everyoneReward(7);
    const QJsonObject second = everyoneReward(7);
    // One amount for each of the four students. This also keeps the next comparison from
    // succeeding on two empty objects.
    EXPECT_EQ(first.size(), 4);
    EXPECT_EQ(first, second);
    link->broadRefreshRewardNum();
    ASSERT_TRUE(waitForDeliveries(kodec::AVAILABLE_REWARD_COUNT_RES));
    // Two rewards were used. One use leaves 2 in the teacher's test above, so two leave 1.
    EXPECT_EQ(deliveriesOf(kodec::AVAILABLE_REWARD_COUNT_RES).last().as<reward_num_sur>()->available_reward_everyone_count, 1);
}

// Hands out one award, has a second refused by a code set in the service and then hands out that
// same one, to show that a refusal uses nothing up.
TEST_F(ClientRewardRoad, ASpecialAwardIsHandedOutAndRefusedOnceByAChosenCode)
{
    joinRoom();
    processor(QStringLiteral("awards"), {kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES, kodec::SEND_SPECIAL_AWARD_RES});
    QSignalSpy succeeded(link, &WireLink::onSendRewardSuccess);
    QSignalSpy failed(link, &WireLink::onSendRewardFail);
    link->getSpecialAwardList();
    ASSERT_TRUE(waitForDeliveries(kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES));
    // The awards are copied out of the delivery, since the list deliveriesOf() returns here is a
    // temporary and ends with this statement.
    const QVector<available_award> offered =
        deliveriesOf(kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES).last().as<available_award_list>()->award_list;
    // Positions 0 and 2 are used below, so the size has to be certain first.
    ASSERT_EQ(offered.size(), 3);

    // The list's own award goes back as it came.
    link->sendSpecialAward(offered[2]);
    ASSERT_TRUE(succeeded.wait(15000));
    // Set only after the first success has come, so that the code cannot touch the first award.
    service.call(QStringLiteral("set_room"), {{QStringLiteral("special_award_code"), 4100}});
    link->sendSpecialAward(offered[0]);
    ASSERT_TRUE(failed.wait(15000));
    // Taking the entry out empties the spy, which lets the check near the end mean that no other
    // failure came.
    EXPECT_EQ(failed.takeFirst().at(0).toInt(), 4100);
    // Without clearing it the code would refuse the second try as well.
    service.call(QStringLiteral("set_room"), {{QStringLiteral("special_award_code"), 0}});
    link->sendSpecialAward(offered[0]);
    // The first success was left in the spy, so the second makes two.
    ASSERT_TRUE(testsupport::waitUntil([&] { return succeeded.size() == 2; }, 15000));
    link->getSpecialAwardList();
    // The second list of this test; waiting for one would be satisfied by the list from the
    // beginning.
    ASSERT_TRUE(waitForDeliveries(kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES, 2));

    // Three requests and three answers, the refused one among them.
    const QList<Delivery> answers = deliveriesOf(kodec::SEND_SPECIAL_AWARD_RES);
    ASSERT_EQ(answers.size(), 3);
    // The answers number the awards actually handed out: the refused one in between has no id, and
    // the next success is sa-2, not sa-3.
    EXPECT_EQ(answers[0].copy->msg, QStringLiteral("sa-1"));
    EXPECT_EQ(answers[1].copy->code, 4100);
    EXPECT_EQ(answers[1].copy->msg, QString());
    EXPECT_EQ(answers[2].copy->msg, QStringLiteral("sa-2"));
    // The one failure was removed above, so anything left here would be a refusal nobody provoked.
    EXPECT_EQ(failed.size(), 0);
    const QVector<available_award> now =
        deliveriesOf(kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES).last().as<available_award_list>()->award_list;
    ASSERT_EQ(now.size(), 3);
    // Positions 0 and 2 were handed out. The notebook in the middle was not, which shows that the
    // flag belongs to the single award.
    EXPECT_TRUE(now[0].has_been_sent);
    EXPECT_FALSE(now[1].has_been_sent);
    EXPECT_TRUE(now[2].has_been_sent);
    const QJsonArray sent = object(service.call(QStringLiteral("room")), "room").value(QStringLiteral("awards_sent")).toArray();
    // In the order of handing out, not that of the list: gt-005 went first. The refused attempt
    // has left no entry.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(text(sent[0].toObject(), "commodity_id"), QStringLiteral("gt-005"));
    EXPECT_EQ(text(sent[1].toObject(), "commodity_id"), QStringLiteral("vc-301"));
}

// Runs three lessons that differ only in when they begin. The reward depends on the moment of the
// join, so each case needs a student who has not joined before.
TEST_F(ClientRewardRoad, AStudentWhoJoinsOnTimeGetsTheArrivalRewardALateOneOnlyWhenPushed)
{
    // Read once for all cases. The later ones join a little later than their offset says, which
    // the distances chosen here can bear.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const struct
    {
        const char *what;
        // In milliseconds: positive for a lesson still to come, negative for one already begun. 20
        // * 60 * 1000 is twenty minutes ahead.
        qint64 beginOffsetMs; // the lesson's begin from now
        bool rewarded;
    } cases[] = {
        {"twenty minutes early", 20 * 60 * 1000, true},
        {"a minute late, within the grace", -60 * 1000, true},
        {"an hour late", -60 * 60 * 1000, false},
    };
    for (const auto &c : cases) {
        // A fresh service and client for each, so that every case is the student's first join.
        if (&c != cases) {
            // The first case uses what gtest has already set up, and gtest tears down the last
            // one. In between, the old client goes first, then the fixture's lists are emptied,
            // then a new one is made. Deliveries left over would satisfy the waits below with the
            // previous case's answers.
            TearDown();
            processors.clear();
            deliveries.clear();
            SetUp();
        }
        // Registered again in each round, since the restart has replaced the client and dropped
        // the processors.
        processor(QStringLiteral("arrival"), {kodec::COME_TO_CLASS_REWARD_P2P, kodec::REWARD_QUERY_RES});
        // The begin has to be set before the join, because the service decides about the reward
        // when the student comes in. A double holds a time in milliseconds exactly.
        service.call(QStringLiteral("set_room"), {{QStringLiteral("begin_time"), double(now + c.beginOffsetMs)}});
        joinRoom([](JoinRoomInfo *room) { asStudent(room, "2002", "Wang Fang"); });
        // The own rank after the join comes after any arrival reward.
        link->queryRewardRank();
        // The rank's answer closes the wait for both outcomes: once it is here, an arrival reward
        // would be here too. Only so can the late case say that none came.
        ASSERT_TRUE(waitForDeliveries(kodec::REWARD_QUERY_RES)) << c.what;
        const QList<Delivery> arrivals = deliveriesOf(kodec::COME_TO_CLASS_REWARD_P2P);
        const auto *rank = deliveriesOf(kodec::REWARD_QUERY_RES).last().as<reward_query_res>();
        ASSERT_NE(rank, nullptr);
        if (c.rewarded) {
            ASSERT_EQ(arrivals.size(), 1) << c.what;
            EXPECT_EQ(arrivals[0].fields, rewardRecord("comeToClassReward", {{QStringLiteral("is_ontime"), true},
                                                                       {QStringLiteral("reward_count"), 2}}))
                << c.what;
            // The only student with a reward stands first, with the 2 that came on arrival.
            EXPECT_EQ(rank->user_rank, 1) << c.what;
            EXPECT_EQ(rank->user_list.value(0).count, 2) << c.what;
            continue;
        }
        EXPECT_TRUE(arrivals.isEmpty()) << c.what;
        // The list begins with the highest count, so a 0 at its head means that nobody has been
        // given anything.
        EXPECT_EQ(rank->user_list.value(0).count, 0) << c.what;
        // The service can still push one.
        const QJsonObject pushed = service.call(QStringLiteral("arrival_reward"), {{QStringLiteral("user_id"), QStringLiteral("2002")},
                                                                                 {QStringLiteral("reward_count"), 1},
                                                                                 {QStringLiteral("is_ontime"), false}});
        // Being late bars only the automatic reward; the service accepts one pushed by hand.
        ASSERT_TRUE(pushed.value(QStringLiteral("ok")).toBool()) << text(pushed, "error").toStdString();
        ASSERT_TRUE(waitForDeliveries(kodec::COME_TO_CLASS_REWARD_P2P)) << c.what;
        // The first and so far only arrival record of this case. It has no is_ontime, because the
        // push says false.
        EXPECT_EQ(deliveriesOf(kodec::COME_TO_CLASS_REWARD_P2P)[0].fields,
                  rewardRecord("comeToClassReward", {{QStringLiteral("reward_count"), 1}}));
    }
}
