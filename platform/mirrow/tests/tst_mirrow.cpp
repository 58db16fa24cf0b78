// The user context: one object and one room record for the process, and groups safe to read from another thread.
#include <mirrow/mirrow.h>

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

TEST(Mirrow, OneObjectAndOneRecordForTheProcess)
{
    Mirrow *context = Mirrow::getInstance();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->m_pJoinRoomInfo, nullptr);
    EXPECT_EQ(Mirrow::getInstance(), context);

    JoinRoomInfo *record = context->m_pJoinRoomInfo;
    record->user_id = QStringLiteral("u1");
    record->user_type = 3;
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
    EXPECT_EQ(room.video_source_type, 1);
    EXPECT_TRUE(room.groups.isEmpty());

    // Answers are copied into the held record whole.
    JoinRoomInfo answer;
    answer.code = 7;
    answer.token = QStringLiteral("t");
    answer.groups = QStringList{QStringLiteral("3"), QStringLiteral("65535")};
    const Context &asBase = answer;
    JoinRoomInfo copy = static_cast<const JoinRoomInfo &>(asBase);
    EXPECT_EQ(copy.code, 7);
    EXPECT_EQ(copy.token, QStringLiteral("t"));
    EXPECT_EQ(copy.groups, answer.groups);
}

TEST(Mirrow, SetGroupsKeepsTheRecordAndTheGuardedCopyInStep)
{
    Mirrow *context = Mirrow::getInstance();
    const QStringList groups{QStringLiteral("3"), QStringLiteral("65535")};
    context->setGroups(groups);
    EXPECT_EQ(context->m_pJoinRoomInfo->groups, groups);
    EXPECT_EQ(context->groups(), groups);
    context->setGroups({});
    EXPECT_TRUE(context->groups().isEmpty());
    EXPECT_TRUE(context->m_pJoinRoomInfo->groups.isEmpty());
}

// The ping reads the groups on the socket thread while the GUI thread stores join answers:
// every list the reader sees must be one that was written whole. Each write is a new list, so
// an unguarded reader would copy lists that the writer is freeing.
TEST(Mirrow, GroupsReadOnAnotherThreadAreAlwaysWhole)
{
    Mirrow *context = Mirrow::getInstance();
    context->setGroups({QStringLiteral("0"), QStringLiteral("1")});

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    QThread *reader = QThread::create([&] {
        while (!done.load()) {
            const QStringList seen = context->groups();
            if (seen.size() != 2 || seen.at(1).toInt() != seen.at(0).toInt() + 1)
                ++torn;
            ++reads;
        }
    });
    reader->start();
    // Write until the reader has overlapped many writes, or the deadline passes.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; reads.load() < 200000 && timer.elapsed() < 10000; ++i)
        context->setGroups({QString::number(i), QString::number(i + 1)});
    done = true;
    ASSERT_TRUE(reader->wait(10000));
    delete reader;

    EXPECT_EQ(torn.load(), 0);
    EXPECT_GE(reads.load(), 200000);
    context->setGroups({});
}
