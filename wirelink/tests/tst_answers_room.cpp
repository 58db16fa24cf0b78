// The room family's answers from bytes: the join-room and re-join records, refusals included, and the chain's walk.
#include "answerbytes.h"
#include "wirebytes.h"

#include <wirelink/joinroominfo.h>

using namespace answerbytes;

namespace {

// Checks how the room family turns a join or re-join answer into a JoinRoomInfo record, and how
// the chain of families is walked. A test fills a protobuf body, package() wraps it with a message
// type and, where given, a result code and text; then answer() runs one chosen family over it, or
// chain() runs the families in order. The Answer that comes back holds the built flag, the record
// and the report's key and value lists, which the tests compare. joinAnswer() supplies the filled
// body that several tests share, while one test starts from raw bytes and so does without
// package().
kodec::ResponseMessage joinAnswer(const std::vector<qint32> &groups = {})
{
    kodec::ResponseMessage body;
    kodec::ResponseMessage_JoinRoom *join = body.mutable_join_room();
    join->set_token("tok-1");
    // Called without an argument, the loop adds nothing, and the answer carries no groups.
    for (const qint32 g : groups)
        join->add_groups(g);
    join->set_is_forbidden(true);
    join->set_date(1765000000456);
    join->mutable_count_down()->set_wait_time(300);
    join->mutable_count_down()->set_start_time(1765000000000);
    // Live status 1, board status 2 and source type 3 are different numbers, so a handler that
    // mixed up the three members would fail the first test.
    join->set_live_status(kodec::LiveStatus(1));
    join->set_ppt_board_status(kodec::PptBoardStatus(2));
    join->mutable_live_config_urls()->set_live_page_not_start("https://p/not-start");
    join->mutable_live_config_urls()->set_live_page_stoped("https://p/stopped");
    join->set_video_source_type(kodec::VideoSourceType(3));
    kodec::LiveInfo *live = join->mutable_live_info();
    live->set_begin_time(1765000100000);
    live->set_end_time(1765003700000);
    live->set_course_name("Fractions");
    live->set_live_seq(3);
    live->set_type(2);
    live->set_subject_type(4);
    live->mutable_config()->set_provider(1);
    live->mutable_config()->set_third_id("third-9");
    live->mutable_config()->mutable_stream()->set_teacher_pass("tp");
    live->mutable_config()->mutable_stream()->set_student_pass("sp");
    return body;
}

} // namespace

TEST(RoomAnswers, TheJoinAnswerFillsEveryMemberItCarries)
{
    // The groups go in as the numbers 3 and 65535 and must come out as decimal text in the same
    // order.
    const Answer a = answer(answerchain::JoinRoom, package(kodec::JOIN_ROOM_RES, joinAnswer({3, 65535})));
    ASSERT_TRUE(a.built);
    const JoinRoomInfo *join = a.as<JoinRoomInfo>();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->code, 0);
    EXPECT_EQ(join->token, QStringLiteral("tok-1"));
    EXPECT_EQ(join->groups, (QStringList{QStringLiteral("3"), QStringLiteral("65535")}));
    EXPECT_TRUE(join->is_forbidden);
    // joinAnswer() sets the forbidden flag and no chat flag, so this one must stay false; the
    // re-join test has the two the other way round.
    EXPECT_FALSE(join->chat_disabled);
    EXPECT_EQ(join->date, 1765000000456);
    EXPECT_EQ(join->count_down_wait_time, 300u);
    EXPECT_EQ(join->count_down_start_time, 1765000000000);
    EXPECT_EQ(join->live_status, 1);
    EXPECT_EQ(join->ppt_board_status, 2);
    EXPECT_EQ(join->live_page_not_start, QStringLiteral("https://p/not-start"));
    EXPECT_EQ(join->live_page_stoped, QStringLiteral("https://p/stopped"));
    EXPECT_EQ(join->video_source_type, 3);
    EXPECT_EQ(join->begin_time, 1765000100000);
    EXPECT_EQ(join->end_time, 1765003700000);
    EXPECT_EQ(join->course_name, QStringLiteral("Fractions"));
    EXPECT_EQ(join->live_seq, 3u);
    EXPECT_EQ(join->class_type, 2u);
    EXPECT_EQ(join->subject_type, 4u);
    EXPECT_EQ(join->provider, 1u);
    EXPECT_EQ(join->third_id, QStringLiteral("third-9"));
    EXPECT_EQ(join->teacher_pass, QStringLiteral("tp"));
    EXPECT_EQ(join->student_pass, QStringLiteral("sp"));
    // The login step's members stay empty in the answer's record.
    EXPECT_TRUE(join->user_id.isEmpty());
    EXPECT_TRUE(join->live_id.isEmpty());
    // There are no keys beyond the common two: a join puts nothing of its own into the report,
    // neither the token nor the passes.
    EXPECT_EQ(a.keys, (QStringList{QStringLiteral("msgname"), QStringLiteral("msgType")}));
    EXPECT_EQ(a.values, values(QStringLiteral("JOIN_ROOM_RES"), 11));
}

TEST(RoomAnswers, TheJoinAnswerAsTheServerWritesIt)
{
    // head_frame{msg_type 11}, result_frame{code 1, msg "full"},
    // logical_frame{join_room{token "t", groups [3, 65535] packed}}
    const Answer a = answer(answerchain::JoinRoom,
                            wirebytes::fromHex("0A 02 08 0B 12 08 08 01 12 04 66 75 6C 6C"
                                               "1A 0B 0A 09 0A 01 74 12 04 03 FF FF 03"));
    // The lengths in the bytes nest: 12 08 opens eight bytes of result, two for the code and six
    // for the text, and 1A 0B opens eleven that hold the nine of join_room. In the packed groups
    // 03 is 3, and FF FF 03 is 127 + 127 * 128 + 3 * 16384 = 65535. A change to a text needs the
    // lengths around it changed too.
    ASSERT_TRUE(a.built);
    const JoinRoomInfo *join = a.as<JoinRoomInfo>();
    ASSERT_NE(join, nullptr);
    // A refusal is a record too: its code and the server's message reach the login step.
    EXPECT_EQ(join->code, 1);
    EXPECT_EQ(join->msg, QStringLiteral("full"));
    EXPECT_EQ(join->token, QStringLiteral("t"));
    EXPECT_EQ(join->groups, (QStringList{QStringLiteral("3"), QStringLiteral("65535")}));
}

TEST(RoomAnswers, TheReJoinAnswerFillsOnlyWhatItCarries)
{
    kodec::ResponseMessage body;
    kodec::ResponseMessage_ReJoin *rejoin = body.mutable_re_join();
    rejoin->set_token("tok-2");
    rejoin->set_chat_disabled(true);
    rejoin->set_date(1765000000789);
    rejoin->mutable_count_down()->set_wait_time(60);
    rejoin->mutable_count_down()->set_start_time(1765000000001);
    rejoin->set_live_status(kodec::LiveStatus(1));
    rejoin->set_ppt_board_status(kodec::PptBoardStatus(1));
    // 3 differs from the record's start value of 1, so a handler that copied it would be caught by
    // the check below.
    rejoin->set_video_source_type(kodec::VideoSourceType(3));
    // The last two arguments end up as the record's code and msg; the refusal at the end of this
    // test shows it with 9 and "token expired".
    const Answer a = answer(answerchain::JoinRoom, package(kodec::RE_JOIN_RES, body, 0, "ok"));
    ASSERT_TRUE(a.built);
    const JoinRoomInfo *join = a.as<JoinRoomInfo>();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->msg, QStringLiteral("ok"));
    EXPECT_EQ(join->token, QStringLiteral("tok-2"));
    EXPECT_FALSE(join->is_forbidden);
    EXPECT_TRUE(join->chat_disabled);
    EXPECT_EQ(join->date, 1765000000789);
    EXPECT_EQ(join->count_down_wait_time, 60u);
    EXPECT_EQ(join->count_down_start_time, 1765000000001);
    EXPECT_EQ(join->live_status, 1);
    EXPECT_EQ(join->ppt_board_status, 1);
    // Not taken from a re-join: the record keeps its start values.
    EXPECT_EQ(join->video_source_type, 1);
    EXPECT_TRUE(join->groups.isEmpty());
    EXPECT_TRUE(join->live_page_not_start.isEmpty());
    EXPECT_EQ(a.values, values(QStringLiteral("RE_JOIN_RES"), 21));

    // The body is empty here, so the code and the text must come from the result part of the
    // package and not from the re-join member.
    const Answer refused = answer(answerchain::JoinRoom, package(kodec::RE_JOIN_RES, {}, 9, "token expired"));
    ASSERT_NE(refused.as<JoinRoomInfo>(), nullptr);
    // code and msg belong to the Context part, so they can be read through the base pointer
    // without a cast to JoinRoomInfo.
    EXPECT_EQ(refused.record->code, 9);
    EXPECT_EQ(refused.record->msg, QStringLiteral("token expired"));
}

TEST(RoomAnswers, OtherTypesAreLeftUntouched)
{
    for (const kodec::MsgType type : {kodec::JOIN_ROOM_REQ, kodec::GET_LIVE_INFO_RES, kodec::CHAT_BROADCAST}) {
        // The body is a filled join answer in each round, so it is the message type that must keep
        // the handler from building.
        const Answer a = answer(answerchain::JoinRoom, package(type, joinAnswer()));
        EXPECT_FALSE(a.built) << int(type);
        EXPECT_EQ(a.record, nullptr) << int(type);
        EXPECT_TRUE(a.values.isEmpty()) << int(type);
        // The two common keys are present even when no value was appended, so the key and value
        // lists differ in length here.
        EXPECT_EQ(a.keys.size(), 2) << int(type);
    }
}

// The dispatch asks the families in their order until one builds a record; a family that only
// logs a type lets the walk go on, and what every family appended stays in the report lists.
TEST(AnswerChain, WalksTheFamiliesInOrderUntilOneBuildsARecord)
{
    const Answer join = chain(package(kodec::JOIN_ROOM_RES, joinAnswer()));
    ASSERT_NE(join.as<JoinRoomInfo>(), nullptr);
    // Exactly one name and one number: no second family logged the join.
    EXPECT_EQ(join.values, values(QStringLiteral("JOIN_ROOM_RES"), 11));

    // The stage family appends this name and number without building, so the walk runs to its end
    // with the values kept and the record null.
    const Answer loggedOnly = chain(package(kodec::GRANT_PRIVILEGE_RES));
    EXPECT_EQ(loggedOnly.record, nullptr);
    EXPECT_EQ(loggedOnly.values, values(QStringLiteral("GRANT_PRIVILEGE_RES"), 361));

    // A number that no family handles: the walk ends with nothing appended.
    const Answer unknown = chain(package(kodec::MsgType(1999)));
    EXPECT_EQ(unknown.record, nullptr);
    EXPECT_TRUE(unknown.values.isEmpty());
    EXPECT_EQ(unknown.keys.size(), 2);

    // Every place of the chain that has a file holds its handler; the others are empty.
    for (const answerchain::Family family : {answerchain::JoinRoom, answerchain::Stage, answerchain::Player,
                                             answerchain::Other})
        EXPECT_NE(answerchain::handler(family), nullptr) << int(family);
    // FamilyCount stands for no family, so asking for its handler must give null.
    EXPECT_EQ(answerchain::handler(answerchain::FamilyCount), nullptr);
}
