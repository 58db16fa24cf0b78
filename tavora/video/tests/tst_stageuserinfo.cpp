// The six-seat record of an RTC user: what it keeps of the member, one Context for both parts,
// and its seat apart from the member's ids.
#include "stage_user_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

TEST(StageUserInfo, KeepsTheMemberAndHoldsItsSeatApart)
{
    RtcUserInfo member;
    member.code = 3;
    member.msg = QStringLiteral("context");
    member.user_id = QStringLiteral("2001");
    member.nickname = QStringLiteral("Chen Yu");
    member.avatar_url = QStringLiteral("https://cdn.classroom.local/avatar/2001.png");
    member.channel_user_id = 2001;
    member.device_type = 1;
    member.user_type = 1;
    member.seq = 4;
    member.is_hands_up = true;
    member.is_video_disabled = true;
    member.is_authorized = true;

    stage_user_info record(member);
    EXPECT_EQ(record.user_id, QStringLiteral("2001"));
    EXPECT_EQ(record.nickname, QStringLiteral("Chen Yu"));
    EXPECT_EQ(record.avatar_url, member.avatar_url);
    EXPECT_EQ(record.channel_user_id, 2001u);
    EXPECT_EQ((std::tuple{record.device_type, record.user_type, record.seq}), (std::tuple{1u, 1u, 4u}));
    EXPECT_TRUE(record.is_hands_up && record.is_video_disabled && record.is_authorized);
    EXPECT_FALSE(record.is_mic_disabled || record.is_offline);
    EXPECT_EQ(record.code, 3);
    EXPECT_EQ(record.msg, QStringLiteral("context"));
    // No seat until one is taken; the window part names nobody of its own.
    EXPECT_TRUE(record.window_id.isEmpty());
    EXPECT_TRUE(record.RtcRoomStageOutWindowInfo::user_id.isEmpty());

    record.window_id = QStringLiteral("3");
    stage_user_info copy = record;
    EXPECT_EQ(copy.window_id, QStringLiteral("3"));
    EXPECT_EQ(copy.user_id, QStringLiteral("2001"));
    // One Context, reached through either part, and deleted whole through it.
    std::unique_ptr<Context> held(new stage_user_info(record));
    auto *asMember = dynamic_cast<RtcUserInfo *>(held.get());
    auto *asWindow = dynamic_cast<RtcRoomStageOutWindowInfo *>(held.get());
    ASSERT_TRUE(asMember && asWindow);
    EXPECT_EQ(static_cast<Context *>(asMember), static_cast<Context *>(asWindow));
    EXPECT_EQ(asWindow->window_id, QStringLiteral("3"));
}
