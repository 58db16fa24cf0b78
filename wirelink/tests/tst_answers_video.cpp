// The video family's answers from bytes: which types it builds for and under which report names, each case's record and
// own report values with their kinds, edge values, foreign members, and its place in the chain.
#include "answerbytes.h"
#include "recordfields.h"

#include <wirelink/rtcroomstageoutwindowinfo.h>
#include <wirelink/rtcuserinfo.h>

#include <QJsonArray>

using namespace answerbytes;

namespace {

// Checks the video family from packed bytes to record and report, mostly through tables with one
// row per case. body() builds a message from a lambda, package() turns it into bytes under a type,
// and answer() or chain() runs the handlers over them. recordFields() then turns the record into
// JSON to compare with expectedRecord(), while expectValues() compares the report values together
// with their kinds. The first table covers types and names, the second contents and edge values,
// and the later tests cover bodies with the wrong member, records with a virtual base, and the
// family's place in the chain.
template <typename Fill>
kodec::ResponseMessage body(Fill fill)
{
    kodec::ResponseMessage message;
    fill(message);
    return message;
}

// The extra width and time go onto each point built here, while the expected positions list x and
// y alone, so the rows that use this helper also check that the two are dropped.
void setPoint(kodec::Point *point, int x, int y)
{
    point->set_x(x);
    point->set_y(y);
    point->set_width(2.5f); // not read
    point->set_time(77);    // not read
}

// The values' kinds too: a bool must not arrive as a number, an unsigned id not as an int.
void expectValues(const QList<QVariant> &actual, const QList<QVariant> &expected, const char *what)
{
    // The sizes must agree before at(i) is used on both lists. A failed ASSERT leaves just this
    // helper, so the caller's loop still goes on to its next row.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (int i = 0; i < actual.size(); ++i) {
        // Equality alone is too weak here: QVariant converts between number types when it
        // compares, so true equals 1. The check of userType() below is what tells a bool from an
        // int, or 320u from 320.
        EXPECT_EQ(actual.at(i), expected.at(i)) << what << " value " << i;
        EXPECT_EQ(actual.at(i).userType(), expected.at(i).userType()) << what << " value " << i << " is a "
                                                                      << actual.at(i).typeName();
    }
}

} // namespace

// Which types the handler builds for, under which report name, and which it leaves alone.
TEST(VideoAnswers, ReportNamesAndTheTypesThatBuildNothing)
{
    // A row has one of three outcomes: built with a name, not built but with a name (logged only),
    // or not built with a null name (left alone). A new type for the handler needs its row moved
    // to the matching group.
    const struct
    {
        kodec::MsgType type;
        bool built;
        const char *name; // null: not the family's, nothing appended
    } cases[] = {
        {kodec::FORBID_MIC_BROADCAST, true, "FORBID_MIC_BROADCAST"},
        {kodec::FORBID_MIC_ALL_BROADCAST, true, "FORBID_MIC_ALL_BROADCAST"},
        {kodec::JOIN_RTC_ROOM_RES, true, "JOIN_RTC_ROOM_RES"},
        {kodec::JOIN_RTC_ROOM_BROADCAST, true, "JOIN_RTC_ROOM_BROADCAST"},
        {kodec::CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST, true, "CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST"},
        {kodec::RTC_ROOM_WINDOW_STAND_OUT_BROADCAST, true, "RTC_ROOM_WINDOW_STAND_OUT_BROADCAST"},
        {kodec::RTC_ROOM_WINDOW_RECOVER_BROADCASET, true, "RTC_ROOM_WINDOW_RECOVER_BROADCASET"},
        {kodec::STAND_OUT_WINDOW_MOVE_BROADCASET, true, "STAND_OUT_WINDOW_MOVE_BROADCASET"},
        {kodec::FORBID_RTC_MIC_BROADCAST, true, "FORBID_RTC_MIC_BROADCAST"},
        {kodec::RTC_HANDS_UP_BROADCAST, true, "RTC_HANDS_UP_BROADCAST"},
        {kodec::FORBID_RTC_VIDEO_BROADCAST, true, "FORBID_RTC_VIDEO_BROADCAST"},
        {kodec::GET_TENCENT_CONFIG_RES, true, "GET_TENCENT_CONFIG_RES"},
        {kodec::PUBLIC_CLASS_START_STAGE_UP_RES, true, "PUBLIC_CLASS_START_STAGE_UP_RES"},
        {kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES, true, "PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES"},
        {kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES, true, "PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES"},
        // One blank at the end of this name.
        {kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P, true, "PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P "},
        {kodec::QUERY_MEDIA_DEVICE_STATUS_RES, true, "QUERY_MEDIA_DEVICE_STATUS_RES"},
        // Logged only.
        {kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_RES, false, "PUBLIC_CLASS_LET_USER_STAGE_DOWN_RES"},
        {kodec::PUBLIC_CLASS_STOP_STAGE_UP_RES, false, "PUBLIC_CLASS_STOP_STAGE_UP_RES"},
        // The answers no case reads, the broadcasts and peer messages without a case, requests,
        // and other families' types.
        {kodec::FORBID_RTC_MIC_RES, false, nullptr},
        {kodec::RTC_HANDS_UP_RES, false, nullptr},
        {kodec::ADD_VIDEO_LIST_RES, false, nullptr},
        {kodec::ADD_VIDEO_LIST_BROADCAST, false, nullptr},
        {kodec::CHANGE_VIDEO_LIST_BROADCAST, false, nullptr},
        {kodec::STAGE_UP_1V6_BROADCAST, false, nullptr},
        {kodec::GET_STAGE_USER_LIST_1V6_RES, false, nullptr},
        {kodec::PUBLIC_CLASS_START_STAGE_UP_BROADCAST, false, nullptr},
        {kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_P2P, false, nullptr},
        {kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_BROADCAST, false, nullptr},
        {kodec::PUBLIC_CLASS_STOP_STAGE_UP_BROADCAST, false, nullptr},
        {kodec::MEDIA_DEVICE_SET_RES, false, nullptr},
        {kodec::FORBID_RTC_MIC_REQ, false, nullptr},
        {kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST, false, nullptr},
        {kodec::HANDS_UP_BROADCAST, false, nullptr},
    };
    for (const auto &c : cases) {
        // The package has no body, so this also shows that a missing member does not keep a record
        // from being built.
        const Answer a = answer(answerchain::Video, package(c.type));
        EXPECT_EQ(a.built, c.built) << int(c.type);
        // built and record must say the same: a record exists exactly when the handler reports
        // one.
        EXPECT_EQ(a.record != nullptr, c.built) << int(c.type);
        if (!c.name) {
            EXPECT_TRUE(a.values.isEmpty()) << int(c.type);
            // For a type left alone the lists stay as they were before the handler: two common
            // keys and no values.
            EXPECT_EQ(a.keys.size(), 2) << int(c.type);
            continue;
        }
        // This guards at(0) and at(1) below; being in the test's own body, a failure here ends the
        // whole table.
        ASSERT_GE(a.values.size(), 2) << int(c.type);
        // The text is compared in full, so the blank at the end of the one name that has it
        // counts.
        EXPECT_EQ(a.values.at(0), QVariant(QString::fromLatin1(c.name))) << int(c.type);
        EXPECT_EQ(a.values.at(1), QVariant(int(c.type))) << int(c.type);
        // The first two entries on both sides are the common ones. A raised hand, for example, has
        // four keys and four values, which leaves two and two.
        EXPECT_EQ(a.values.size() - 2, a.keys.size() - 2) << int(c.type) << ": as many own values as own keys";
    }
}

// Every case's record and own report values from full bytes, and the edge values.
TEST(VideoAnswers, RecordsAndOwnReportValuesFromTheirBytes)
{
    // The channel id 3000000000 lies above 2147483647, the largest 32-bit signed number. Held in a
    // signed int it would become -1294967296, so the row fails unless the id stays unsigned on its
    // way to both record and report.
    const auto micBan = body([](kodec::ResponseMessage &m) {
        kodec::ForbidMic *ban = m.mutable_forbid_mic_broadcast();
        ban->set_operation(kodec::MIC_FORBID);
        ban->set_user_id("2001");
        ban->set_nickname("陈宇");
        ban->set_channel_user_id(3000000000u);
    });
    // The operation is never set and so reads as its default, which must mean allowed. The report
    // still gets its four values: the user id, an empty name, false and 0u.
    const auto micAllow = body([](kodec::ResponseMessage &m) { m.mutable_forbid_mic_broadcast()->set_user_id("2001"); });
    // This message has an operation and no user, so the record carries just the flag and the
    // report has the single key "isForbid".
    const auto everyMic = body([](kodec::ResponseMessage &m) { m.mutable_forbid_mic_all_broadcast()->set_operation(kodec::MIC_FORBID); });
    // It gives the same forbid_mic record as the plain microphone ban but a different report:
    // "user_id", "isForbid" and "name" in that order, with no channel id. The two reports can't
    // share one list of keys.
    const auto rtcMicBan = body([](kodec::ResponseMessage &m) {
        kodec::ForbidRtcMic *ban = m.mutable_forbid_rtc_mic_broadcast();
        ban->set_operation(kodec::MIC_FORBID);
        ban->set_user_id("2002");
        ban->set_nickname("Wang Fang");
        ban->set_channel_user_id(2002);
    });
    // The camera ban has a record type of its own, RtcVideoMute, though its report uses the same
    // three keys as the RTC microphone ban.
    const auto cameraBan = body([](kodec::ResponseMessage &m) {
        kodec::ForbidRtcVideo *ban = m.mutable_forbid_rct_video_broadcast();
        ban->set_operation(kodec::VIDEO_FORBID);
        ban->set_user_id("2003");
        ban->set_nickname("Li Hao");
        ban->set_channel_user_id(2003);
    });
    // Takes a plain int so that the rows can also send numbers such as 2 and -1. The handler must
    // test for 0 and treat the rest as a raised hand: 0 gives false, while 1, 2 and -1 give true.
    const auto handOp = [](int operation) {
        return body([operation](kodec::ResponseMessage &m) {
            m.mutable_rtc_hands_up_broadcast()->set_user_id("2004");
            m.mutable_rtc_hands_up_broadcast()->set_operation(kodec::HandsUpOperationType(operation));
        });
    };
    // Fills each list with different content, so that a mix-up shows: 2001 has the microphone off,
    // 2002 and 2003 have their hands up, 2004 has no video and 2005 is offline.
    const auto roomState = body([](kodec::ResponseMessage &m) {
        kodec::ResponseMessage_JoinRtcRoomRes *room = m.mutable_join_rtc_room_res();
        kodec::StageWindowInfo *seat = room->add_window_list();
        seat->set_window_id("seat-1");
        seat->set_user_id("2001");
        // A seat without a user: it must still appear in the window list, with just its window id.
        room->add_window_list()->set_window_id("seat-2");
        kodec::StageOutWindow *out = room->add_stage_list();
        out->set_window_id("seat-1");
        out->set_user_id("2001");
        // The negative y checks that coordinates keep their sign.
        setPoint(out->mutable_point(), 1200, -3400);
        out->set_width(320);
        out->set_height(240);
        kodec::ResponseMessage_JoinRtcRoomRes_RtcUserInfo *user = room->add_user_list();
        user->set_user_id("2001");
        user->set_nickname("Chen Yu");
        user->set_avatar_url("https://a/2001.png");
        user->set_channel_user_id(2001);
        user->set_device_type(2);
        user->set_user_type(1);
        user->set_seq(4);
        // The second user has an id alone, so the other fields of this entry must stay at their
        // start values and not take over those of the user before.
        room->add_user_list()->set_user_id("1001");
        room->add_mic_disabled_list("2001");
        room->add_hands_up_list("2002");
        room->add_hands_up_list("2003");
        room->set_is_mic_disabled_all(true);
        room->set_is_video_disabled_all(true); // not carried
        room->add_video_disabled_list("2004");
        room->add_offline_user_list("2005");
    });
    // The one flag set is one the record does not carry, so the result must equal a record built
    // from nothing.
    const auto emptyRoom = body([](kodec::ResponseMessage &m) {
        m.mutable_join_rtc_room_res()->set_is_video_disabled_all(true); // leaves no trace
    });
    // Each of the three switches set here is true, as false would look the same as a switch that
    // was never read.
    const auto joined = body([](kodec::ResponseMessage &m) {
        kodec::ResponseMessage_JoinRtcRoomBroadcast *member = m.mutable_join_rtc_room_broadcast();
        member->set_user_id("2002");
        member->set_nickname("王芳");
        member->set_avatar_url("https://a/2002.png");
        member->set_channel_user_id(2002);
        member->set_device_type(1);
        member->set_user_type(1);
        member->set_seq(2);
        member->set_is_hands_up(true);
        member->set_is_mic_disabled(true);
        member->set_is_video_disabled(true);
        member->add_window_list()->set_window_id("seat-2"); // not carried
    });
    // The seats are added as seat-2 and then seat-1, against their sorted order, so a handler that
    // sorted the list would fail.
    const auto windowList = body([](kodec::ResponseMessage &m) {
        kodec::ChangeRtcRoomWindowList *list = m.mutable_change_rtc_room_window_list_broadcast();
        for (const char *seat : {"seat-2", "seat-1"}) {
            kodec::StageWindowInfo *window = list->add_window_list();
            window->set_window_id(seat);
            // "seat-" takes up indexes 0 to 4, so seat[5] is the digit: '1' gives user 2001 and
            // '2' gives 2002. A seat name of another length would break this choice.
            window->set_user_id(seat[5] == '1' ? "2001" : "2002");
        }
        kodec::StageOutWindow *out = list->add_stage_list();
        out->set_window_id("seat-2");
        // The mutable call alone creates the point. The expected object lists no position for this
        // window, since (0, 0) is also what the record starts with; height is left out for the
        // same reason.
        out->mutable_point(); // present, at (0, 0)
        out->set_width(160);
    });
    // Standing out and moving use the same location message in two different members, and standOut
    // picks the member. It has to match the type in the table row: true goes with the stand-out
    // broadcast, false with the move. Both give the same record, but the move alone adds report
    // values of its own.
    const auto location = [](int x, int y, bool standOut) {
        return body([=](kodec::ResponseMessage &m) {
            kodec::RtcRoomWindowLocation *where =
                standOut ? m.mutable_rtc_room_window_stand_out_broadcast() : m.mutable_stand_out_window_move_broadcast();
            where->set_user_id("2001");
            where->set_window_id("seat-1");
            // The coordinates reach the report as one text, so x = -5 and y = 12 must give
            // "-5,12", with no blank and with the sign kept.
            setPoint(where->mutable_point(), x, y);
            where->set_width(320);
            where->set_height(240);
        });
    };
    // The window id is set first here, yet the report lists user_id before window_id: its order
    // comes from the handler and not from the message.
    const auto recover = body([](kodec::ResponseMessage &m) {
        m.mutable_rtc_room_window_recover_broadcast()->set_window_id("seat-1");
        m.mutable_rtc_room_window_recover_broadcast()->set_user_id("2001");
    });
    // The app id 4000000000 is also too big for a signed 32-bit number. The record's expectation
    // writes it as the double 4000000000.0, and the report's as the unsigned 4000000000u.
    const auto sdk = body([](kodec::ResponseMessage &m) {
        m.mutable_get_tenctent_config_res()->set_sdk_appid(4000000000u);
        m.mutable_get_tenctent_config_res()->set_account_type(36862);
        m.mutable_get_tenctent_config_res()->set_user_sig("eJyrVgrxCdYrSy1SslIy");
    });
    // This answer has no record type of its own: the stage id travels in the msg of a plain
    // Context, so msg is not a server text here.
    const auto stageOpened = body([](kodec::ResponseMessage &m) { m.mutable_public_class_start_stage_up_res()->set_stage_id("stage-4"); });
    // Three users with different gaps: the first is complete, the second lacks a user type, and
    // the third has little more than an id.
    const auto handsPage = body([](kodec::ResponseMessage &m) {
        kodec::ResponseMessage_PublicClassQueryHandsUpUserListRes *page = m.mutable_public_class_query_hands_up_user_list_res();
        page->set_stage_id("stage-4");
        // The total of 23 is not the length of this page, which holds three users, so the record
        // must take the number from the message and not count the list.
        page->set_total_num(23);
        kodec::ResponseMessage_PublicClassQueryHandsUpUserListRes_HandsUpUserInfo *first = page->add_user_list();
        first->set_user_id("2003");
        first->set_nickname("Li Hao");
        first->set_avatar_url("https://a/2003.png");
        first->set_user_type(1);
        first->set_on_stage_times(2);
        first->set_is_marked(true);
        // In this record the user type starts at 1, so the 0 that arrives for an unset type has to
        // overwrite it. This is why the expectation spells out 0 here and leaves out the type 1 of
        // the other two users.
        page->add_user_list()->set_user_id("2004"); // user type 0 on the wire
        kodec::ResponseMessage_PublicClassQueryHandsUpUserListRes_HandsUpUserInfo *third = page->add_user_list();
        third->set_user_id("2005");
        third->set_user_type(1);
    });
    // The record is the one the stage family uses for a public-class stage-up, here with just the
    // stage id and the user's id filled; nickname, avatar and channel id stay at their start
    // values.
    const auto dropped = body([](kodec::ResponseMessage &m) {
        m.mutable_public_class_stage_user_off_line_p2p()->set_stage_id("stage-4");
        m.mutable_public_class_stage_user_off_line_p2p()->set_user_id("2003");
    });
    // One switch is set and the others are left alone, so a handler that copied one switch into
    // another would fail.
    const auto switches = body([](kodec::ResponseMessage &m) {
        m.mutable_query_media_device_status_res()->set_is_camera_disabled(true);
    });
    // The pick's answer is read for nothing, whatever it carries.
    const auto pickAnswer = body([](kodec::ResponseMessage &m) { m.mutable_public_class_start_stage_up_res()->set_stage_id("not read"); });

    // Kept apart from the table because it is one entry inside the room's user list. All seven
    // fields of the entry are set, against the id-only user who follows it.
    const QJsonObject chenInRoom = jsonFields({{"user_id", QStringLiteral("2001")}, {"nickname", QStringLiteral("Chen Yu")},
                                           {"avatar_url", QStringLiteral("https://a/2001.png")}, {"channel_user_id", 2001},
                                           {"device_type", 2}, {"user_type", 1}, {"seq", 4}});
    // A row gives the message, the expected record and the expected own report entries. Fields
    // left out of a record are expected at their start values: the user type 1 of two users in the
    // page of hands is not listed, though it was sent.
    const struct
    {
        const char *what;
        kodec::MsgType type;
        kodec::ResponseMessage body;
        QJsonObject record;
        // The empty default matters: a row that gives no keys, such as the member who joins,
        // states that the report gets nothing beyond the name and number.
        QStringList keys = {};   // after "msgname" and "msgType"
        // The literals' types are part of the expectation: 320u asks for an unsigned value, true
        // for a bool and QString() for an empty text. Writing 320 instead would fail in
        // expectValues().
        QList<QVariant> own = {}; // the values after the name and number, of these kinds
    } cases[] = {
        {"a microphone banned", kodec::FORBID_MIC_BROADCAST, micBan,
         expectedRecord("forbid_mic", jsonFields({{"user_id", QStringLiteral("2001")}, {"nickname", QStringLiteral("陈宇")},
                                      {"is_forbid", true}, {"channel_user_id", 3000000000.0}})),
         {QStringLiteral("userID"), QStringLiteral("name"), QStringLiteral("isForbid"), QStringLiteral("channeluid")},
         {QStringLiteral("2001"), QStringLiteral("陈宇"), true, 3000000000u}},
        {"a microphone allowed", kodec::FORBID_MIC_BROADCAST, micAllow, expectedRecord("forbid_mic", jsonFields({{"user_id", QStringLiteral("2001")}})),
         {QStringLiteral("userID"), QStringLiteral("name"), QStringLiteral("isForbid"), QStringLiteral("channeluid")},
         {QStringLiteral("2001"), QString(), false, 0u}},
        // Everybody's: nobody named.
        {"every microphone banned", kodec::FORBID_MIC_ALL_BROADCAST, everyMic, expectedRecord("forbid_mic", jsonFields({{"is_forbid", true}})),
         {QStringLiteral("isForbid")}, {true}},
        {"the RTC room as it stands", kodec::JOIN_RTC_ROOM_RES, roomState,
         expectedRecord("RtcRoomUserInfos",
                jsonFields({{"window_list", QJsonArray{jsonFields({{"window_id", QStringLiteral("seat-1")}, {"user_id", QStringLiteral("2001")}}),
                                                   jsonFields({{"window_id", QStringLiteral("seat-2")}})}},
                        {"stage_list", QJsonArray{jsonFields({{"user_id", QStringLiteral("2001")}, {"window_id", QStringLiteral("seat-1")},
                                                          {"position", jsonFields({{"x", 1200}, {"y", -3400}})},
                                                          {"width", 320}, {"height", 240}})}},
                        {"user_list", QJsonArray{chenInRoom, jsonFields({{"user_id", QStringLiteral("1001")}})}},
                        {"mic_disabled_list", QJsonArray{QStringLiteral("2001")}},
                        {"hands_up_list", QJsonArray{QStringLiteral("2002"), QStringLiteral("2003")}},
                        {"is_mic_disabled_all", true},
                        {"video_disabled_list", QJsonArray{QStringLiteral("2004")}},
                        {"offline_user_list", QJsonArray{QStringLiteral("2005")}}}))},
        {"an empty RTC room", kodec::JOIN_RTC_ROOM_RES, emptyRoom, expectedRecord("RtcRoomUserInfos")},
        // The switches of the broadcast are read; its window list is not.
        {"a member joins", kodec::JOIN_RTC_ROOM_BROADCAST, joined,
         expectedRecord("RtcUserInfo", jsonFields({{"user_id", QStringLiteral("2002")}, {"nickname", QStringLiteral("王芳")},
                                       {"avatar_url", QStringLiteral("https://a/2002.png")}, {"channel_user_id", 2002},
                                       {"device_type", 1}, {"user_type", 1}, {"seq", 2}, {"is_hands_up", true},
                                       {"is_mic_disabled", true}, {"is_video_disabled", true}}))},
        // In wire order; a point at (0, 0) is a position (0, 0).
        {"a new window list", kodec::CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST, windowList,
         expectedRecord("RtcRoomWindowListChangeInfo",
                jsonFields({{"window_list", QJsonArray{jsonFields({{"window_id", QStringLiteral("seat-2")}, {"user_id", QStringLiteral("2002")}}),
                                                   jsonFields({{"window_id", QStringLiteral("seat-1")}, {"user_id", QStringLiteral("2001")}})}},
                        {"stage_list", QJsonArray{jsonFields({{"window_id", QStringLiteral("seat-2")}, {"width", 160}})}}}))},
        {"a window stood out", kodec::RTC_ROOM_WINDOW_STAND_OUT_BROADCAST, location(1200, 3400, true),
         expectedRecord("RtcRoomStageOutWindowInfo", jsonFields({{"user_id", QStringLiteral("2001")}, {"window_id", QStringLiteral("seat-1")},
                                                     {"position", jsonFields({{"x", 1200}, {"y", 3400}})},
                                                     {"width", 320}, {"height", 240}}))},
        {"a window put back", kodec::RTC_ROOM_WINDOW_RECOVER_BROADCASET, recover,
         expectedRecord("RtcRoomWindowInfo", jsonFields({{"window_id", QStringLiteral("seat-1")}, {"user_id", QStringLiteral("2001")}})),
         {QStringLiteral("user_id"), QStringLiteral("window_id")}, {QStringLiteral("2001"), QStringLiteral("seat-1")}},
        // The position as "x,y", sizes unsigned.
        {"a window moved to 1200,3400", kodec::STAND_OUT_WINDOW_MOVE_BROADCASET, location(1200, 3400, false),
         expectedRecord("RtcRoomStageOutWindowInfo", jsonFields({{"user_id", QStringLiteral("2001")}, {"window_id", QStringLiteral("seat-1")},
                                                     {"position", jsonFields({{"x", 1200}, {"y", 3400}})},
                                                     {"width", 320}, {"height", 240}})),
         {QStringLiteral("userId"), QStringLiteral("windowId"), QStringLiteral("position"), QStringLiteral("width"), QStringLiteral("height")},
         {QStringLiteral("2001"), QStringLiteral("seat-1"), QStringLiteral("1200,3400"), 320u, 240u}},
        {"a window moved to -5,12", kodec::STAND_OUT_WINDOW_MOVE_BROADCASET, location(-5, 12, false),
         expectedRecord("RtcRoomStageOutWindowInfo", jsonFields({{"user_id", QStringLiteral("2001")}, {"window_id", QStringLiteral("seat-1")},
                                                     {"position", jsonFields({{"x", -5}, {"y", 12}})},
                                                     {"width", 320}, {"height", 240}})),
         {QStringLiteral("userId"), QStringLiteral("windowId"), QStringLiteral("position"), QStringLiteral("width"), QStringLiteral("height")},
         {QStringLiteral("2001"), QStringLiteral("seat-1"), QStringLiteral("-5,12"), 320u, 240u}},
        {"the RTC room's microphone ban", kodec::FORBID_RTC_MIC_BROADCAST, rtcMicBan,
         expectedRecord("forbid_mic", jsonFields({{"user_id", QStringLiteral("2002")}, {"nickname", QStringLiteral("Wang Fang")},
                                      {"is_forbid", true}, {"channel_user_id", 2002}})),
         {QStringLiteral("user_id"), QStringLiteral("isForbid"), QStringLiteral("name")},
         {QStringLiteral("2002"), true, QStringLiteral("Wang Fang")}},
        // Anything but down is up.
        {"a hand up", kodec::RTC_HANDS_UP_BROADCAST, handOp(1),
         expectedRecord("RtcHandsUp", jsonFields({{"user_id", QStringLiteral("2004")}, {"is_hands_up", true}})),
         {QStringLiteral("user_id"), QStringLiteral("operation")}, {QStringLiteral("2004"), true}},
        {"a hand down", kodec::RTC_HANDS_UP_BROADCAST, handOp(0), expectedRecord("RtcHandsUp", jsonFields({{"user_id", QStringLiteral("2004")}})),
         {QStringLiteral("user_id"), QStringLiteral("operation")}, {QStringLiteral("2004"), false}},
        {"operation 2", kodec::RTC_HANDS_UP_BROADCAST, handOp(2),
         expectedRecord("RtcHandsUp", jsonFields({{"user_id", QStringLiteral("2004")}, {"is_hands_up", true}})),
         {QStringLiteral("user_id"), QStringLiteral("operation")}, {QStringLiteral("2004"), true}},
        {"operation -1", kodec::RTC_HANDS_UP_BROADCAST, handOp(-1),
         expectedRecord("RtcHandsUp", jsonFields({{"user_id", QStringLiteral("2004")}, {"is_hands_up", true}})),
         {QStringLiteral("user_id"), QStringLiteral("operation")}, {QStringLiteral("2004"), true}},
        {"a camera banned", kodec::FORBID_RTC_VIDEO_BROADCAST, cameraBan,
         expectedRecord("RtcVideoMute", jsonFields({{"user_id", QStringLiteral("2003")}, {"nickname", QStringLiteral("Li Hao")},
                                        {"is_forbid", true}, {"channel_user_id", 2003}})),
         {QStringLiteral("user_id"), QStringLiteral("isForbid"), QStringLiteral("name")},
         {QStringLiteral("2003"), true, QStringLiteral("Li Hao")}},
        // The signature in the record, not in the report.
        {"the SDK configuration", kodec::GET_TENCENT_CONFIG_RES, sdk,
         expectedRecord("TencentConfig", jsonFields({{"sdk_appid", 4000000000.0}, {"account_type", 36862},
                                         {"user_sig", QStringLiteral("eJyrVgrxCdYrSy1SslIy")}})),
         {QStringLiteral("sdk_appid"), QStringLiteral("account_type")}, {4000000000u, 36862u}},
        {"a stage opened", kodec::PUBLIC_CLASS_START_STAGE_UP_RES, stageOpened, expectedRecord("Context", jsonFields({{"msg", QStringLiteral("stage-4")}}))},
        // Three in wire order, their further flags false; a user type of 0 on the wire is 0.
        {"a page of hands", kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES, handsPage,
         expectedRecord("PublicClassQueryHandsUpUserList",
                jsonFields({{"user_list", QJsonArray{jsonFields({{"user_id", QStringLiteral("2003")}, {"nickname", QStringLiteral("Li Hao")},
                                                         {"avatar_url", QStringLiteral("https://a/2003.png")},
                                                         {"on_stage_times", 2}, {"is_marked", true}}),
                                                 jsonFields({{"user_id", QStringLiteral("2004")}, {"user_type", 0}}),
                                                 jsonFields({{"user_id", QStringLiteral("2005")}})}},
                        {"stage_id", QStringLiteral("stage-4")},
                        {"total_num", 23}}))},
        {"the pick taken", kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES, pickAnswer, expectedRecord("Context")},
        // The stage and the user id, nothing else.
        {"a student dropped off the stage", kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P, dropped,
         expectedRecord("PublicClassUserStageUpInfo", jsonFields({{"stage_id", QStringLiteral("stage-4")},
                                                      {"user", jsonFields({{"user_id", QStringLiteral("2003")}})}}))},
        {"the open class's switches", kodec::QUERY_MEDIA_DEVICE_STATUS_RES, switches,
         expectedRecord("QueryMediaStatusInfo", jsonFields({{"is_camera_disabled", true}}))},
    };
    for (const auto &c : cases) {
        const Answer a = answer(answerchain::Video, package(c.type, c.body));
        // Without a record the next check would work on a null pointer, so a failure ends the test
        // here and the rows after it do not run.
        ASSERT_TRUE(a.built) << c.what;
        // The record's name is compared as well as its fields, so the right values in a record of
        // another type still fail.
        EXPECT_EQ(recordFields(a.record.get()), c.record) << c.what;
        // Joining the lists before comparing fixes the order too: the common two come first, then
        // the row's own keys in the order written.
        EXPECT_EQ(a.keys, QStringList({QStringLiteral("msgname"), QStringLiteral("msgType")}) + c.keys) << c.what;
        ASSERT_GE(a.values.size(), 2) << c.what;
        // Just the number is checked at this point; the name at index 0 is covered by the first
        // test's table.
        EXPECT_EQ(a.values.at(1), QVariant(int(c.type))) << c.what;
        // mid(2) drops the name and number, so that index 0 on both sides is the first own value.
        // For the moved window, five values remain: user, window, position, width and height.
        expectValues(a.values.mid(2), c.own, c.what);
    }
}

// A package whose body holds another member than the one a case reads: empty texts, zeros, false.
TEST(VideoAnswers, AForeignMemberReadsAsAnEmptyOne)
{
    // The body is not empty but holds a live configuration, which none of the types below reads.
    // This differs from the first test, where the package had no body to look at.
    kodec::ResponseMessage foreign;
    foreign.mutable_get_live_config_res()->set_reactive_host("https://courseware.classroom.local");
    const struct
    {
        kodec::MsgType type;
        // An expectation given by name alone means that every field is at its start value.
        QJsonObject record;
    } cases[] = {
        {kodec::FORBID_MIC_BROADCAST, expectedRecord("forbid_mic")},
        {kodec::JOIN_RTC_ROOM_RES, expectedRecord("RtcRoomUserInfos")},
        {kodec::JOIN_RTC_ROOM_BROADCAST, expectedRecord("RtcUserInfo")},
        {kodec::STAND_OUT_WINDOW_MOVE_BROADCASET, expectedRecord("RtcRoomStageOutWindowInfo")},
        {kodec::RTC_HANDS_UP_BROADCAST, expectedRecord("RtcHandsUp")},
        {kodec::GET_TENCENT_CONFIG_RES, expectedRecord("TencentConfig")},
        {kodec::PUBLIC_CLASS_START_STAGE_UP_RES, expectedRecord("Context")},
        {kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES, expectedRecord("PublicClassQueryHandsUpUserList")},
        {kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P, expectedRecord("PublicClassUserStageUpInfo")},
        {kodec::QUERY_MEDIA_DEVICE_STATUS_RES, expectedRecord("QueryMediaStatusInfo")},
    };
    for (const auto &c : cases) {
        const Answer a = answer(answerchain::Video, package(c.type, foreign));
        // A member that does not belong to the type is no reason to refuse: the handler must still
        // build its record.
        ASSERT_TRUE(a.built) << int(c.type);
        // The host name in the foreign member must not turn up in any field. For the stage-opened
        // answer this means a Context with an empty msg.
        EXPECT_EQ(recordFields(a.record.get()), c.record) << int(c.type);
    }
}

// The records whose Context is a virtual base come out as the pointer to that part, which
// reaches (and, when the owner lets go, deletes) the whole record.
TEST(VideoAnswers, RecordsWithAVirtualBaseComeOutAsTheirContextPart)
{
    // A name of 100 characters needs storage outside the record itself, which is freed when the
    // RtcUserInfo part is destroyed and not by the Context part alone.
    kodec::ResponseMessage joined;
    joined.mutable_join_rtc_room_broadcast()->set_nickname(std::string(100, 'n'));
    // Not const, because the record is released by hand further down.
    Answer member = answer(answerchain::Video, package(kodec::JOIN_RTC_ROOM_BROADCAST, joined));
    // The way down from a virtual base needs dynamic_cast; C++ does not allow static_cast from it.
    const auto *info = dynamic_cast<const RtcUserInfo *>(member.record.get());
    ASSERT_NE(info, nullptr);
    // Going back up must give the very pointer the Answer holds. The address of the RtcUserInfo
    // itself may be a different one, so storing that under the type of its base without a
    // conversion would break this.
    EXPECT_EQ(static_cast<const Context *>(info), member.record.get());
    EXPECT_EQ(info->nickname.size(), 100);
    // Lets go through the Context pointer, which is correct only with a virtual destructor. From
    // here on info points to a dead record and must not be used.
    member.record.reset();

    // Both types give the same stage-out record, so both must come out with the right base
    // pointer. The bodies are empty, as just the pointers matter here.
    for (const kodec::MsgType type : {kodec::RTC_ROOM_WINDOW_STAND_OUT_BROADCAST, kodec::STAND_OUT_WINDOW_MOVE_BROADCASET}) {
        // The Answer lives for one round, so its hold on the record ends before the next type is
        // tried.
        Answer window = answer(answerchain::Video, package(type));
        const auto *out = dynamic_cast<const RtcRoomStageOutWindowInfo *>(window.record.get());
        ASSERT_NE(out, nullptr) << int(type);
        EXPECT_EQ(static_cast<const Context *>(out), window.record.get()) << int(type);
    }
}

// In the dispatch's chain the video family answers for its types, and the types nobody parses
// go through the whole chain without a record or a report value.
TEST(VideoAnswers, TheChainReachesTheVideoFamilyAndNobodyParsesTheRest)
{
    // These types must pass the families asked before the video family without being built there.
    // The bodies are empty, so the records hold nothing worth comparing and the checks look at the
    // flag and the logged number.
    for (const kodec::MsgType type : {kodec::FORBID_MIC_BROADCAST, kodec::JOIN_RTC_ROOM_RES, kodec::RTC_HANDS_UP_BROADCAST,
                                      kodec::GET_TENCENT_CONFIG_RES, kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES,
                                      kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P, kodec::QUERY_MEDIA_DEVICE_STATUS_RES}) {
        const Answer a = chain(package(type));
        EXPECT_TRUE(a.built) << int(type);
        // At least two and not exactly two, since types such as the raised hand add own values
        // after the name and number.
        ASSERT_GE(a.values.size(), 2) << int(type);
        EXPECT_EQ(a.values.at(1), QVariant(int(type))) << "named once, by its own family";
    }
    // Logged by the video family, built by nobody.
    for (const kodec::MsgType type : {kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_RES, kodec::PUBLIC_CLASS_STOP_STAGE_UP_RES}) {
        const Answer a = chain(package(type));
        EXPECT_FALSE(a.built) << int(type);
        // Exactly two values: the name and number appear once, and no later family adds to them
        // while the walk goes on.
        EXPECT_EQ(a.values.size(), 2) << int(type);
    }
    // The types the program's video proxy registers that no case parses, and the public class's
    // broadcasts and peer messages and the switches' answer.
    for (const int type : {281, 282, 283, 291, 293, 302, 311, 382, 432, 441, 442, 452, 472, 501, 1042, 1072, 1092, 1102, 1211}) {
        const Answer a = chain(package(kodec::MsgType(type)));
        EXPECT_FALSE(a.built) << type;
        // Empty values mean that no family so much as logged these types, unlike the two
        // stage-down and stop answers above.
        EXPECT_TRUE(a.values.isEmpty()) << type;
    }
    // Two the proxy registers are the chat family's, one the stage family's.
    EXPECT_TRUE(chain(package(kodec::HANDS_UP_RES)).built);
    EXPECT_TRUE(chain(package(kodec::HANDS_UP_BROADCAST)).built);
    // The first test has this type as one the video family leaves alone, and the stage family's
    // own test builds a record from it, so here it is the walk that brings the two together.
    EXPECT_TRUE(chain(package(kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST)).built);
}
