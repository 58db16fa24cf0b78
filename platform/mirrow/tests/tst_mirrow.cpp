// The user context: one object and one room record for the process.
#include <mirrow/mirrow.h>

#include <gtest/gtest.h>

// Checks that the user context is one shared object that keeps what is written to it, and that
// room records start with known defaults and copy completely. The first test changes the
// process-wide context and leaves its values there, while the second uses local records only.
TEST(Mirrow, OneObjectAndOneRecordForTheProcess)
{
    Mirrow *context = Mirrow::getInstance();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->m_pJoinRoomInfo, nullptr);
    EXPECT_EQ(Mirrow::getInstance(), context);

    JoinRoomInfo *record = context->m_pJoinRoomInfo;
    record->user_id = QStringLiteral("u1");
    record->user_type = 3;
    // Compares addresses, not contents: code that keeps the pointer must see later writes.
    EXPECT_EQ(Mirrow::getInstance()->m_pJoinRoomInfo, record);
    EXPECT_EQ(Mirrow::getInstance()->m_pJoinRoomInfo->user_id, QStringLiteral("u1"));

    LiveConfigInfo config;
    config.reactive_host = QStringLiteral("h.example");
    config.stream_items.append({QStringLiteral("main"), QStringLiteral("hls"), QStringLiteral("rtmp")});
    context->m_liveConfigInfo = config;
    EXPECT_EQ(Mirrow::getInstance()->m_liveConfigInfo.reactive_host, QStringLiteral("h.example"));
    ASSERT_EQ(Mirrow::getInstance()->m_liveConfigInfo.stream_items.size(), 1);
    EXPECT_EQ(Mirrow::getInstance()->m_liveConfigInfo.stream_items.at(0).rtmp_play_url, QStringLiteral("rtmp"));
}

TEST(Mirrow, RecordsStartAsTheAnswersExpect)
{
    const JoinRoomInfo room;
    EXPECT_EQ(room.code, 0);
    EXPECT_TRUE(room.msg.isEmpty());
    EXPECT_EQ(room.user_type, 0);
    // The one number checked here that does not start at zero.
    EXPECT_EQ(room.video_source_type, 1);
    EXPECT_TRUE(room.groups.isEmpty());

    // Answers are copied into the held record whole.
    JoinRoomInfo answer;
    answer.code = 7;
    answer.token = QStringLiteral("t");
    answer.groups = QStringList{QStringLiteral("3"), QStringLiteral("65535")};
    // The downcast is valid because the object behind the base reference is a JoinRoomInfo, so the
    // copy includes the derived fields.
    const Context &asBase = answer;
    JoinRoomInfo copy = static_cast<const JoinRoomInfo &>(asBase);
    EXPECT_EQ(copy.code, 7);
    EXPECT_EQ(copy.token, QStringLiteral("t"));
    EXPECT_EQ(copy.groups, answer.groups);
}
