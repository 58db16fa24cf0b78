// The video family's records: their initial values, copies and moves, and the two with a virtual Context base, alone
// and combined the way the program combines them, reached and deleted through their Context part.
//
// Also built with AddressSanitizer (wirelink/fuzz, the clang build): there a deletion through the
// Context part that misses a part of the record, or frees it twice, fails the run.
#include <wirelink/forbid_mic.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/querymediastatusinfo.h>
#include <wirelink/rtchandsup.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/rtcroomwindowlistchangeinfo.h>
#include <wirelink/rtcvideomute.h>
#include <wirelink/tencentconfig.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// A member and where its window stands, in one record with one Context.
struct StandingMember : public RtcUserInfo, public RtcRoomStageOutWindowInfo
{
    QString spare;
};

// Texts long enough to live on the heap, so that a part left undeleted or freed twice shows.
QString longText(const char *what)
{
    return QString::fromLatin1(what).repeated(40);
}

StandingMember standingMember()
{
    StandingMember m;
    m.code = 7;
    m.msg = longText("msg");
    m.extra = longText("extra");
    m.RtcUserInfo::user_id = longText("member");
    m.nickname = longText("nickname");
    m.channel_user_id = 2001;
    m.is_hands_up = true;
    m.RtcRoomStageOutWindowInfo::user_id = longText("window-user");
    m.window_id = longText("seat");
    m.position = QPoint(1200, 3400);
    m.width = 320;
    m.spare = longText("spare");
    return m;
}

} // namespace

TEST(VideoRecords, StartWithTheirInitialValues)
{
    const RtcUserInfo member;
    EXPECT_TRUE(member.user_id.isEmpty() && member.nickname.isEmpty() && member.avatar_url.isEmpty());
    EXPECT_EQ(member.channel_user_id + member.device_type + member.user_type + member.seq, 0u);
    EXPECT_FALSE(member.is_hands_up || member.is_mic_disabled || member.is_video_disabled || member.is_authorized || member.is_offline
                 || member.is_seated || member.is_stood_out);
    EXPECT_EQ(member.code, 0);

    const RtcRoomStageOutWindowInfo window;
    EXPECT_EQ(window.position, QPoint(0, 0));
    EXPECT_EQ(window.width + window.height, 0u);

    // A hands-up student starts as a student.
    const HandsUpUserInfo student;
    EXPECT_EQ(student.user_type, 1u);
    EXPECT_EQ(student.on_stage_times, 0u);
    EXPECT_FALSE(student.is_marked || student.is_on_stage || student.is_greyed);

    EXPECT_FALSE(forbid_mic().is_forbid);
    EXPECT_EQ(RtcVideoMute().channel_user_id, 0u);
    EXPECT_FALSE(RtcHandsUp().is_hands_up);
    EXPECT_TRUE(TencentConfig().user_sig.isEmpty());
    EXPECT_EQ(PublicClassQueryHandsUpUserList().total_num, 0u);
    EXPECT_FALSE(QueryMediaStatusInfo().is_mic_disabled || QueryMediaStatusInfo().is_camera_disabled);
    const RtcRoomUserInfos room;
    EXPECT_TRUE(room.window_list.isEmpty() && room.stage_list.isEmpty() && room.user_list.isEmpty()
                && room.offline_user_list.isEmpty());
    EXPECT_FALSE(room.is_mic_disabled_all);
}

TEST(VideoRecords, ACombinedRecordHoldsOneContextAndDiesWholeThroughIt)
{
    std::unique_ptr<StandingMember> made(new StandingMember(standingMember()));
    // Both bases reach the same Context.
    Context *viaMember = static_cast<RtcUserInfo *>(made.get());
    Context *viaWindow = static_cast<RtcRoomStageOutWindowInfo *>(made.get());
    EXPECT_EQ(viaMember, viaWindow);
    EXPECT_EQ(viaMember->msg, longText("msg"));

    // Handed out as its Context part, found again and deleted through it.
    std::unique_ptr<Context> handedOut(made.release());
    ASSERT_NE(dynamic_cast<StandingMember *>(handedOut.get()), nullptr);
    EXPECT_EQ(dynamic_cast<RtcRoomStageOutWindowInfo *>(handedOut.get())->window_id, longText("seat"));
    handedOut.reset();

    // The records of the family alone, the same way.
    std::unique_ptr<Context> member(new RtcUserInfo);
    dynamic_cast<RtcUserInfo *>(member.get())->nickname = longText("nickname");
    std::unique_ptr<Context> window(new RtcRoomStageOutWindowInfo);
    dynamic_cast<RtcRoomStageOutWindowInfo *>(window.get())->window_id = longText("seat");
    member.reset();
    window.reset();
}

TEST(VideoRecords, CopiesAndMovesKeepEveryPartTheContextIncluded)
{
    const StandingMember source = standingMember();
    StandingMember copy = source;
    copy.msg += QStringLiteral("!");
    copy.window_id.clear();
    EXPECT_EQ(source.msg, longText("msg")) << "a copy is independent of its source";
    EXPECT_EQ(source.window_id, longText("seat"));

    // Assignment reaches the one Context through both bases: moving must not leave it emptied
    // by the first.
    StandingMember moved;
    StandingMember from = standingMember();
    moved = std::move(from);
    EXPECT_EQ(moved.code, 7);
    EXPECT_EQ(moved.msg, longText("msg"));
    EXPECT_EQ(moved.extra, longText("extra"));
    EXPECT_EQ(moved.RtcUserInfo::user_id, longText("member"));
    EXPECT_EQ(moved.RtcRoomStageOutWindowInfo::user_id, longText("window-user"));
    EXPECT_EQ(moved.position, QPoint(1200, 3400));
    EXPECT_EQ(moved.spare, longText("spare"));
    StandingMember assigned;
    assigned = source;
    EXPECT_EQ(assigned.msg, source.msg);
    EXPECT_EQ(assigned.nickname, source.nickname);

    // As elements of the room's lists.
    RtcRoomUserInfos room;
    room.user_list.append(source);
    room.stage_list.append(source);
    room.stage_list.append(RtcRoomStageOutWindowInfo());
    room.hands_up_list << QStringLiteral("2002");
    RtcRoomUserInfos other = room;
    RtcRoomUserInfos taken = std::move(room);
    EXPECT_EQ(other.user_list.first().nickname, longText("nickname"));
    EXPECT_EQ(other.user_list.first().msg, longText("msg")) << "an element keeps its Context part";
    EXPECT_EQ(taken.stage_list.first().window_id, longText("seat"));
    EXPECT_EQ(taken.stage_list.size(), 2);
    taken.stage_list.removeFirst();
    EXPECT_EQ(other.stage_list.size(), 2);

    PublicClassQueryHandsUpUserList page;
    HandsUpUserInfo student;
    student.nickname = longText("student");
    page.user_list = {student, student, HandsUpUserInfo()};
    const PublicClassQueryHandsUpUserList pageCopy = page;
    page.user_list.clear();
    EXPECT_EQ(pageCopy.user_list.size(), 3);
    EXPECT_EQ(pageCopy.user_list.at(1).nickname, longText("student"));
}

// Window lists drop entries by these equalities: a seat by both ids, a stood-out window by its
// user and window alone (its place and size may have moved on since).
TEST(VideoRecords, WindowsAreEqualByTheirIds)
{
    const RtcRoomWindowInfo seat(QStringLiteral("1"), QStringLiteral("2001"));
    EXPECT_EQ(seat.window_id, QStringLiteral("1"));
    EXPECT_EQ(seat.user_id, QStringLiteral("2001"));
    const struct
    {
        const char *window;
        const char *user;
        bool equal;
    } seats[] = {{"1", "2001", true}, {"2", "2001", false}, {"1", "2002", false}, {"2001", "1", false}};
    for (const auto &c : seats) {
        const RtcRoomWindowInfo other(QString::fromLatin1(c.window), QString::fromLatin1(c.user));
        EXPECT_EQ(seat == other, c.equal) << c.window << " " << c.user;
        EXPECT_EQ(seat != other, !c.equal) << c.window << " " << c.user;
    }
    QVector<RtcRoomWindowInfo> strip{seat, RtcRoomWindowInfo(QStringLiteral("2"), QStringLiteral("2002")), seat};
    strip.removeOne(RtcRoomWindowInfo(QStringLiteral("1"), QStringLiteral("2001")));
    ASSERT_EQ(strip.size(), 2);
    EXPECT_EQ(strip.first().user_id, QStringLiteral("2002"));

    RtcRoomStageOutWindowInfo out;
    out.user_id = QStringLiteral("2001");
    out.window_id = QStringLiteral("3");
    out.position = QPoint(1200, 3400);
    out.width = 320;
    RtcRoomStageOutWindowInfo moved = out;
    moved.position = QPoint(0, 0);
    moved.width = 160;
    moved.height = 90;
    EXPECT_TRUE(out == moved);
    RtcRoomStageOutWindowInfo otherSeat = out;
    otherSeat.window_id = QStringLiteral("4");
    RtcRoomStageOutWindowInfo otherUser = out;
    otherUser.user_id = QStringLiteral("2002");
    EXPECT_TRUE(out != otherSeat);
    EXPECT_TRUE(out != otherUser);
}
