// The stage family's answers from bytes: privileges, their broadcasts and notices, and the public-class stage-up.
#include "answerbytes.h"

#include <wirelink/grant_user_info.h>
#include <wirelink/publicclassuserstageupinfo.h>

using namespace answerbytes;

// Checks the three ways the stage family treats a message: it logs an answer without building,
// builds a record from a broadcast or notice, or leaves the type alone. A test packs a body under
// a message type, passes it to answer() with the Stage family, and compares the record and the
// report lists that come back. The record differs by case: a plain Context for privilege
// broadcasts, grant_user_info for notices to this user, and PublicClassUserStageUpInfo for the
// public class.
TEST(StageAnswers, PrivilegeAnswersAreLoggedOnlySoTheChainGoesOn)
{
    const std::pair<kodec::MsgType, const char *> cases[] = {
        {kodec::GRANT_PRIVILEGE_RES, "GRANT_PRIVILEGE_RES"}, {kodec::REVOKE_PRIVILEGE_RES, "REVOKE_PRIVILEGE_RES"}};
    for (const auto &c : cases) {
        const Answer a = answer(answerchain::Stage, package(c.first));
        EXPECT_FALSE(a.built) << c.second;
        EXPECT_EQ(a.record, nullptr) << c.second;
        EXPECT_EQ(a.values, values(QString::fromLatin1(c.second), int(c.first)));
    }
}

TEST(StageAnswers, BroadcastsNameThePrivilegeAndTheUser)
{
    const std::pair<kodec::MsgType, const char *> cases[] = {
        {kodec::GRANT_PRIVILEGE_BROADCAST, "GRANT_PRIVILEGE_BROADCAST"},
        {kodec::REVOKE_PRIVILEGE_BROADCAST, "REVOKE_PRIVILEGE_BROADCAST"}};
    for (const auto &c : cases) {
        kodec::ResponseMessage body;
        // Both broadcasts use the same Privilege message but sit in different members of the body,
        // so the member filled has to match the type given to package().
        kodec::Privilege *privilege = c.first == kodec::GRANT_PRIVILEGE_BROADCAST
                                          ? body.mutable_grant_privilege_broadcast()
                                          : body.mutable_revoke_privilege_broadcast();
        privilege->set_user_id("student-2");
        privilege->set_type(4);
        const Answer a = answer(answerchain::Stage, package(c.first, body));
        // This has to stop the test on failure, because typeid on a dereferenced null pointer
        // throws.
        ASSERT_TRUE(a.built) << c.second;
        // A bare record: the privilege in code, the user in msg.
        EXPECT_EQ(typeid(*a.record), typeid(Context)) << c.second;
        // 4 is the privilege's type here and not a result, so a non-zero code in this record does
        // not mean a refusal.
        EXPECT_EQ(a.record->code, 4);
        EXPECT_EQ(a.record->msg, QStringLiteral("student-2"));
        EXPECT_EQ(a.keys, (QStringList{QStringLiteral("msgname"), QStringLiteral("msgType"), QStringLiteral("code"),
                                       QStringLiteral("msg")}));
        // Own values follow the name and number in the order of the keys: 4 under "code", then
        // "student-2" under "msg".
        EXPECT_EQ(a.values, (QList<QVariant>{QString::fromLatin1(c.second), int(c.first), 4, QStringLiteral("student-2")}));
    }
}

TEST(StageAnswers, NoticesToThisUserSayGrantedOrRevoked)
{
    kodec::ResponseMessage granted;
    granted.mutable_grant_privilege_p2p()->set_type(2);
    const Answer a = answer(answerchain::Stage, package(kodec::GRANT_PRIVILEGE_P2P, granted));
    ASSERT_NE(a.as<grant_user_info>(), nullptr);
    EXPECT_EQ(a.as<grant_user_info>()->type, 2u);
    EXPECT_TRUE(a.as<grant_user_info>()->granted);
    // The notice names nobody, as it is meant for its receiver, so the user id stays empty.
    EXPECT_TRUE(a.as<grant_user_info>()->user_id.isEmpty());
    EXPECT_EQ(a.values, values(QStringLiteral("GRANT_PRIVILEGE_P2P"), 363));

    kodec::ResponseMessage revoked;
    revoked.mutable_revoke_privilege_p2p()->set_type(2);
    const Answer b = answer(answerchain::Stage, package(kodec::REVOKE_PRIVILEGE_P2P, revoked));
    ASSERT_NE(b.as<grant_user_info>(), nullptr);
    // Granting and revoking give the same record type, with type 2 on the wire in both; this flag
    // is what tells them apart.
    EXPECT_FALSE(b.as<grant_user_info>()->granted);
}

TEST(StageAnswers, APublicClassStageUpCarriesTheUser)
{
    kodec::ResponseMessage body;
    kodec::ResponseMessage_PublicClassUserStageUpBroadcast *stage = body.mutable_public_class_user_stage_up_broadcast();
    stage->set_stage_id("stage-7");
    stage->set_channel_user_id(4242);
    stage->mutable_user_info()->set_user_id("student-3");
    stage->mutable_user_info()->set_nickname("Mei");
    stage->mutable_user_info()->set_avatar_url("https://a/3.png");
    stage->mutable_user_info()->set_user_type(1);
    const Answer a = answer(answerchain::Stage, package(kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST, body));
    const PublicClassUserStageUpInfo *info = a.as<PublicClassUserStageUpInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->stage_id, QStringLiteral("stage-7"));
    EXPECT_EQ(info->channel_user_id, 4242u);
    // The user's data sits in a nested user part, apart from the stage id and the channel id of
    // the record itself.
    EXPECT_EQ(info->user.user_id, QStringLiteral("student-3"));
    EXPECT_EQ(info->user.nickname, QStringLiteral("Mei"));
    EXPECT_EQ(info->user.avatar_url, QStringLiteral("https://a/3.png"));
    EXPECT_EQ(info->user.user_type, 1);
    // Unlike in the privilege broadcasts, code carries no data here and stays 0.
    EXPECT_EQ(info->code, 0);
    EXPECT_EQ(a.values, values(QStringLiteral("PUBLIC_CLASS_USER_STAGE_UP_BROADCAST"), 1082));
}

// The stage requests' own answers and broadcasts are not this family's.
TEST(StageAnswers, TheStageRequestsAnswersAreLeftUntouched)
{
    for (const kodec::MsgType type : {kodec::STAGE_UP_RES, kodec::STAGE_DOWN_BROADCAST, kodec::WINDOW_MOVE_BROADCAST}) {
        const Answer a = answer(answerchain::Stage, package(type));
        EXPECT_EQ(a.record, nullptr) << int(type);
        // Empty values show that these types are not even logged, which sets them apart from the
        // privilege answers above.
        EXPECT_TRUE(a.values.isEmpty()) << int(type);
    }
}
