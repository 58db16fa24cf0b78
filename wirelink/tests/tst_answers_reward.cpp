// The reward family's answers from bytes: each type's record, report pairs and result check; wire order, bits, foreign members.
#include "answerbytes.h"
#include "recordfields.h"

#include <wirelink/reward_query_res.h>

#include <QJsonArray>

#include <limits>

using namespace answerbytes;

namespace {

// The expected form of a record: its own fields plus its type name. Fields at their default are
// left out of these objects, so a record with nothing in it is the name alone.
QJsonObject rewardRecord(const char *type, QJsonObject own = {})
{
    own.insert(QStringLiteral("record"), QString::fromLatin1(type));
    return own;
}

// Sets the same values for the broadcast and for the message to one student. Their expected
// records each take a different part of them, which shows what each leaves out. The returned
// pointer still belongs to the message.
kodec::RewardIndividual *fillIndividual(kodec::RewardIndividual *reward)
{
    reward->set_to_user_id("2001");
    reward->set_teacher_id("1001");
    reward->set_to_user_nickname("Chen Yu");
    reward->set_avatar_url("https://a/2001.png");
    reward->set_count(3);
    reward->set_teacher_nickname("Lin Wei");
    return reward;
}

// Nickname and picture address are derived from the id, so a user is described by three arguments.
// The entry is added at the end of the list, which owns it.
void addUser(google::protobuf::RepeatedPtrField<kodec::ResponseMessage_RewardUser> *users, quint32 rank,
             const char *id, quint32 count)
{
    kodec::ResponseMessage_RewardUser *user = users->Add();
    user->set_rank(rank);
    user->set_user_id(id);
    user->set_nickname(std::string("nick-") + id);
    user->set_avatar_url(std::string("https://a/") + id + ".png");
    user->set_count(count);
    user->set_adornment_url("https://a/frame.png"); // not read
}

// The expected counterpart of addUser. It spells out the same nickname and address patterns, so a
// change to one of the two needs the same change in the other.
QJsonObject ranked(quint32 rank, const char *id, int count)
{
    QJsonObject user{{QStringLiteral("user_id"), QString::fromLatin1(id)},
                     {QStringLiteral("nickname"), QStringLiteral("nick-") + QString::fromLatin1(id)},
                     {QStringLiteral("avatar_url"), QStringLiteral("https://a/%1.png").arg(QString::fromLatin1(id))}};
    // A zero rank or count is left out, as with other defaults: ranked(3, "2001", 0) has a rank
    // and no count. The rank is widened to 64 bits because an unsigned 32-bit value may not fit an
    // int.
    if (rank)
        user.insert(QStringLiteral("rank"), qint64(rank));
    if (count)
        user.insert(QStringLiteral("count"), count);
    return user;
}

// Address and name come from the id here as well; award below has to build them in the same way.
kodec::SpecialAward *fillAward(kodec::SpecialAward *award, kodec::SpecialAwardType type, const char *id, bool sent)
{
    award->set_type(type);
    award->set_commodity_id(id);
    award->set_src_url(std::string("https://a/award/") + id + ".png");
    award->set_award_name(std::string("award ") + id);
    award->set_has_been_sent(sent);
    return award;
}

// The expected counterpart of fillAward. The type is written even when it is 0, whereas
// has_been_sent appears when true and is left out when false.
QJsonObject award(int type, const char *id, bool sent)
{
    QJsonObject out{{QStringLiteral("type"), type},
                    {QStringLiteral("commodity_id"), QString::fromLatin1(id)},
                    {QStringLiteral("src_url"), QStringLiteral("https://a/award/%1.png").arg(QString::fromLatin1(id))},
                    {QStringLiteral("award_name"), QStringLiteral("award ") + QString::fromLatin1(id)}};
    if (sent)
        out.insert(QStringLiteral("has_been_sent"), true);
    return out;
}

} // namespace

// The fifteen types: what each builds, what it logs, and the two whose error answers it sees.
TEST(RewardAnswers, EachTypeItsRecordAndReport)
{
    // The bodies are built first and copied into the table's rows below, so that the rows can stay
    // short.
    kodec::ResponseMessage individual;
    fillIndividual(individual.mutable_reward_individual_broadcast());
    kodec::ResponseMessage toStudent;
    fillIndividual(toStudent.mutable_reward_individual_p2p());
    kodec::ResponseMessage everyone;
    {
        kodec::RewardEveryone *reward = everyone.mutable_reward_everyone_broadcast();
        reward->set_max_reward(5);
        reward->set_min_reward(1);
        reward->set_teacher_id("1001");
        reward->set_group_id(101);       // not read
        reward->set_reward_id("rw-9"); // not read
    }
    kodec::ResponseMessage ownRank;
    {
        // The user's own place and count stand beside the list and match none of its entries, so
        // they cannot have been taken from there.
        kodec::ResponseMessage_RewardQueryRes *ranks = ownRank.mutable_reward_query_res();
        ranks->set_user_rank(3);
        ranks->set_user_count(12);
        addUser(ranks->mutable_user_list(), 1, "2004", 9);
        addUser(ranks->mutable_user_list(), 2, "2002", 7);
    }
    kodec::ResponseMessage allRanks;
    // The list keeps the wire's order, even where the places do not follow it.
    addUser(allRanks.mutable_reward_query_all_res()->mutable_user_list(), 2, "2002", 7);
    // Each call of the mutable accessor returns the same member, so the users add up in one list
    // and do not replace each other.
    addUser(allRanks.mutable_reward_query_all_res()->mutable_user_list(), 1, "2004", 9);
    addUser(allRanks.mutable_reward_query_all_res()->mutable_user_list(), 3, "2001", 0);
    kodec::ResponseMessage arrival;
    {
        kodec::ResponseMessage_Come2ClassReward *reward = arrival.mutable_come2class_reward_p2p();
        reward->set_is_ontime(true);
        reward->set_reward_count(3);
        // Not read:
        reward->set_arrive_class_reward_type(kodec::ResponseMessage_Come2ClassReward::REWARD_BEFORE_FIFTEEN_MINUTE);
        reward->set_school_id("s-1");
        reward->set_classmate_num(30);
    }
    kodec::ResponseMessage left;
    left.mutable_available_reward_count_res()->set_available_reward_everyone_count(4);
    kodec::ResponseMessage awards;
    // The two awards differ in type and in the sent flag. They are expected as types 2 and 0, and
    // the second shows that a type of 0 is still written out.
    fillAward(awards.mutable_get_available_special_award_list_res()->add_available_award_list(), kodec::REAL_COMMODITY,
              "rc-118", false);
    fillAward(awards.mutable_get_available_special_award_list_res()->add_available_award_list(),
              kodec::OTHER_SPECIAL_AWARD, "ot-2", true);
    kodec::ResponseMessage handedOut;
    // Used by two rows: with code 0 the id becomes the record's msg, and with code 4005 it must
    // not appear.
    handedOut.mutable_send_special_award_res()->set_special_award_id("sa-7");

    const QString code = QStringLiteral("code");
    // A row is the answer sent and all that is expected of it. The code is part of the row because
    // two types appear twice, once accepted and once refused.
    const struct
    {
        kodec::MsgType type;
        // Zero means success; any other value is also sent with the text "refused".
        quint32 code;
        kodec::ResponseMessage body;
        QJsonObject record;   // empty: none built
        QStringList keys;     // after "msgname" and "msgType"
        QList<QVariant> more; // values after the name and number
    } cases[] = {
        {kodec::REWARD_INDIVIDUAL_RES, 0, {}, rewardRecord("Context"), {code}, {0}},
        // Refused: logged with its code, no record.
        {kodec::REWARD_INDIVIDUAL_RES, 4001, {}, {}, {code}, {4001}},
        {kodec::REWARD_INDIVIDUAL_BROADCAST, 0, individual,
         rewardRecord("reward_individual_broadcast", {{QStringLiteral("teacher_nickname"), QStringLiteral("Lin Wei")},
                                                {QStringLiteral("to_user_nickname"), QStringLiteral("Chen Yu")},
                                                {QStringLiteral("to_user_id"), QStringLiteral("2001")},
                                                {QStringLiteral("count"), 3}}),
         {}, {}},
        {kodec::REWARD_INDIVIDUAL_P2P, 0, toStudent,
         rewardRecord("reward_individual_p2p", {{QStringLiteral("teacher_id"), QStringLiteral("1001")},
                                          {QStringLiteral("teacher_nickname"), QStringLiteral("Lin Wei")},
                                          {QStringLiteral("avatar_url"), QStringLiteral("https://a/2001.png")},
                                          {QStringLiteral("count"), 3}}),
         {QStringLiteral("teacher_id"), QStringLiteral("count")}, {QStringLiteral("1001"), 3}},
        {kodec::REWARD_EVERYONE_RES, 0, {}, rewardRecord("Context"), {}, {}},
        {kodec::REWARD_EVERYONE_BROADCAST, 0, everyone,
         rewardRecord("reward_everyone_broadcast", {{QStringLiteral("teacher_id"), QStringLiteral("1001")},
                                              {QStringLiteral("min_reward"), 1},
                                              {QStringLiteral("max_reward"), 5}}),
         {}, {}},
        {kodec::REWARD_REPORT_RES, 0, {}, rewardRecord("Context"), {}, {}},
        {kodec::REWARD_QUERY_RES, 0, ownRank,
         rewardRecord("reward_query_res", {{QStringLiteral("user_rank"), 3}, {QStringLiteral("user_count"), 12},
                                     {QStringLiteral("user_list"), QJsonArray{ranked(1, "2004", 9), ranked(2, "2002", 7)}}}),
         {}, {}},
        {kodec::REWARD_QUERY_ALL_RES, 0, allRanks,
         rewardRecord("reward_query_res",
                {{QStringLiteral("user_rank"), -1}, {QStringLiteral("user_count"), -1},
                 {QStringLiteral("user_list"), QJsonArray{ranked(2, "2002", 7), ranked(1, "2004", 9), ranked(3, "2001", 0)}}}),
         {}, {}},
        // Logged only, so that the chain goes on.
        {kodec::REWARD_RANK_SHOW_RES, 0, {}, {}, {}, {}},
        {kodec::REWARD_RANK_SHOW_BROADCAST, 0, {}, rewardRecord("Context"), {}, {}},
        {kodec::REWARD_RANK_REFRESH_BROADCAST, 0, {}, rewardRecord("Context"), {}, {}},
        {kodec::COME_TO_CLASS_REWARD_P2P, 0, arrival,
         rewardRecord("comeToClassReward", {{QStringLiteral("is_ontime"), true}, {QStringLiteral("reward_count"), 3}}), {}, {}},
        {kodec::AVAILABLE_REWARD_COUNT_RES, 0, left,
         rewardRecord("reward_num_sur", {{QStringLiteral("available_reward_everyone_count"), 4}}), {}, {}},
        {kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES, 0, awards,
         rewardRecord("available_award_list",
                {{QStringLiteral("award_list"), QJsonArray{award(2, "rc-118", false), award(0, "ot-2", true)}}}),
         {}, {}},
        {kodec::SEND_SPECIAL_AWARD_RES, 0, handedOut, rewardRecord("Context", {{QStringLiteral("msg"), QStringLiteral("sa-7")}}),
         {}, {}},
        // Refused: still a record, with the code and without the id the body may carry.
        {kodec::SEND_SPECIAL_AWARD_RES, 4005, handedOut, rewardRecord("Context", {{QStringLiteral("code"), 4005}}), {}, {}},
    };
    for (const auto &c : cases) {
        // The code is part of the failure text, since the type's name alone would not tell an
        // accepted row from a refused one.
        const std::string what = kodec::MsgType_Name(c.type) + " code " + std::to_string(c.code);
        // The text "refused" is in none of the expected records, so the refused award's record has
        // to keep the code and leave that text out.
        const Answer a = answer(answerchain::Reward, package(c.type, c.body, c.code, c.code ? "refused" : ""));
        // An object made by rewardRecord has at least its type name, so an empty one can safely
        // stand for no record.
        EXPECT_EQ(a.built, !c.record.isEmpty()) << what;
        // Also runs when nothing was built, so recordFields has to turn a null record into an
        // empty object.
        EXPECT_EQ(recordFields(a.record.get()), c.record) << what;
        // The two common keys come first and a type's own keys follow in the order it logs them,
        // such as teacher_id before count for the message to one student.
        EXPECT_EQ(a.keys, QStringList({QStringLiteral("msgname"), QStringLiteral("msgType")}) + c.keys) << what;
        EXPECT_EQ(a.values, values(QString::fromStdString(kodec::MsgType_Name(c.type)), int(c.type)) + c.more) << what;
    }
}

// None of these may leave a record or a value behind; the two keys are all that is seen of them.
TEST(RewardAnswers, OtherTypesAreLeftAlone)
{
    // The requests, and the family's broadcasts and notices the program does not take.
    for (const kodec::MsgType type :
         {kodec::REWARD_INDIVIDUAL_REQ, kodec::REWARD_REPORT_BROADCAST, kodec::SEND_SPECIAL_AWARD_BROADCAST,
          kodec::AVAILABLE_REWARD_COUNT_P2P, kodec::COME_TO_CLASS_REWARD_RES, kodec::CHAT_RES}) {
        const Answer a = answer(answerchain::Reward, package(type));
        EXPECT_FALSE(a.built) << int(type);
        EXPECT_EQ(a.record, nullptr) << int(type);
        EXPECT_TRUE(a.values.isEmpty()) << int(type);
        EXPECT_EQ(a.keys.size(), 2) << int(type);
    }
}

// The wire's numbers are unsigned and the record's are ints: 0xFFFFFFFF reads as -1, 0x80000000 as
// the lowest int and 0xFFFFFFFE as -2.
TEST(RewardAnswers, WireNumbersAreKeptBitForBit)
{
    kodec::ResponseMessage ranks;
    // The result is -1, the same value that the list of all users has as its own rank, so from the
    // record alone the two cannot be told apart.
    ranks.mutable_reward_query_res()->set_user_rank(0xFFFFFFFFu);
    ranks.mutable_reward_query_res()->set_user_count(0x80000000u);
    addUser(ranks.mutable_reward_query_res()->mutable_user_list(), 0xFFFFFFFEu, "2001", 0xFFFFFFFFu);
    const Answer a = answer(answerchain::Reward, package(kodec::REWARD_QUERY_RES, ranks));
    const reward_query_res *list = a.as<reward_query_res>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->user_rank, -1);
    EXPECT_EQ(list->user_count, std::numeric_limits<int>::min());
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(list->user_list.size(), 1);
    EXPECT_EQ(list->user_list[0].rank, -2);
    EXPECT_EQ(list->user_list[0].count, -1);

    // A refused individual reward's code is the wire's 32 bits, too.
    const Answer refused = answer(answerchain::Reward, package(kodec::REWARD_INDIVIDUAL_RES, {}, 0xFFFFFFFFu, "x"));
    // The code is reported as a signed number, so a refusal with all bits set is logged as -1.
    EXPECT_EQ(refused.values, (QList<QVariant>{QStringLiteral("REWARD_INDIVIDUAL_RES"), 321, -1}));
}

// A handler has to look at which member is set before it reads one; a foreign member must count as
// no member and not lend its values to the record.
TEST(RewardAnswers, AnotherMemberThanTheTypesReadsAsEmpty)
{
    // Each type meets a body that carries some other member.
    kodec::ResponseMessage foreign;
    // Filled with real values, so that any of them leaking into another type's record would be
    // seen.
    fillIndividual(foreign.mutable_reward_individual_broadcast());
    // REWARD_QUERY_ALL_RES keeps -1 for the user's own rank and count even without its member, so
    // these two do not come from the wire. REWARD_QUERY_RES has plain zeros in that case, which
    // are left out.
    const struct
    {
        kodec::MsgType type;
        QJsonObject record;
    } cases[] = {
        {kodec::REWARD_INDIVIDUAL_P2P, rewardRecord("reward_individual_p2p")},
        {kodec::REWARD_EVERYONE_BROADCAST, rewardRecord("reward_everyone_broadcast")},
        {kodec::REWARD_QUERY_RES, rewardRecord("reward_query_res")},
        {kodec::REWARD_QUERY_ALL_RES,
         rewardRecord("reward_query_res", {{QStringLiteral("user_rank"), -1}, {QStringLiteral("user_count"), -1}})},
        {kodec::COME_TO_CLASS_REWARD_P2P, rewardRecord("comeToClassReward")},
        {kodec::AVAILABLE_REWARD_COUNT_RES, rewardRecord("reward_num_sur")},
        {kodec::GET_AVAILABLE_SPECIAL_AWARD_LIST_RES, rewardRecord("available_award_list")},
        {kodec::SEND_SPECIAL_AWARD_RES, rewardRecord("Context")},
    };
    for (const auto &c : cases) {
        const Answer a = answer(answerchain::Reward, package(c.type, foreign));
        EXPECT_EQ(recordFields(a.record.get()), c.record) << int(c.type);
    }
    // The individual broadcast is missing from the table because the shared body holds the very
    // member it reads; it gets a different body here.
    kodec::ResponseMessage other;
    // The call is made for its effect: asking for the mutable member selects it in the oneof, even
    // with no field set.
    other.mutable_reward_query_all_res();
    const Answer broadcast = answer(answerchain::Reward, package(kodec::REWARD_INDIVIDUAL_BROADCAST, other));
    EXPECT_EQ(recordFields(broadcast.record.get()), rewardRecord("reward_individual_broadcast"));
}

// Runs the complete chain and not the family alone, to check what happens once the family has
// logged an answer without building a record.
TEST(RewardAnswers, TheChainAsksTheLaterFamiliesAfterTheRankShowsAnswer)
{
    // The rank show's answer leaves its pair and no record: nothing later claims it either.
    const Answer shown = chain(package(kodec::REWARD_RANK_SHOW_RES));
    EXPECT_FALSE(shown.built);
    // Exactly one name and number: the later families must not log the answer a second time.
    EXPECT_EQ(shown.values, values(QStringLiteral("REWARD_RANK_SHOW_RES"), 511));
    // The family's records come out of the whole chain as they do from the handler.
    const Answer refused = chain(package(kodec::SEND_SPECIAL_AWARD_RES, {}, 4005, "refused"));
    // Fatal, since the record is dereferenced in the next lines.
    ASSERT_TRUE(refused.built);
    // Compares the object's real type, so a class derived from Context would not pass.
    EXPECT_EQ(typeid(*refused.record), typeid(Context));
    EXPECT_EQ(refused.record->code, 4005);
}
