// The video proxy against the classroom service: every registered type the service sends becomes
// its notification with the record as the body, or none; each forwarder's request reaches the
// service with its fields; the stage id is in place before its notification; the registration.
#include "videoproxy.h"
#include "wiringsupport.h"

#include <testsupport/qtprinters.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QJsonDocument>

#include <functional>
#include <memory>

using wiringtest::Seen;

namespace {

// Every member of `expected` is in `actual` with the same value; objects are compared member by member.
bool containsAll(const QJsonValue &actual, const QJsonValue &expected)
{
    // Scalars and arrays are compared whole: a list of windows must have the same length, order
    // and members. Only objects may hold more than was asked for.
    if (!expected.isObject())
        return actual == expected;
    const QJsonObject want = expected.toObject();
    const QJsonObject have = actual.toObject();
    // Walks only the wanted members, so extra ones in the actual body are ignored. The presence
    // check matters for an empty wanted object: the row that bans all microphones expects
    // forbid_mic_all to be {}, and a missing member would otherwise be read as an empty object and
    // pass.
    for (auto it = want.begin(); it != want.end(); ++it) {
        if (!have.contains(it.key()) || !containsAll(have.value(it.key()), it.value()))
            return false;
    }
    // An empty expectation gets here without a comparison, so rows with {} as their request check
    // only that one was sent.
    return true;
}

QString text(const QJsonValue &value)
{
    // Used for failure messages only; a value that is no object prints as {}.
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

QJsonObject stoodOut(const char *window, const char *user, int x, int y, int width, int height)
{
    // The window comes first and the user second here, while the proxy's stand-out and move calls
    // take the user first. Both are strings, so the compiler does not notice a swap.
    return {{"window_id", window}, {"user_id", user}, {"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

} // namespace

TEST(VideoProxyTypes, RegistrationInItsOrder)
{
    // Compared position by position: a type added, dropped or moved in registeredTypes() fails,
    // even if the set of types stays the same.
    const QVector<int> expected{293, 283, 382, 281, 291, 311, 302, 432, 282, 441, 442, 472, 452, 501, 532, 542, 522,
                                521, 781, 782, 852, 842, 862, 792, 802, 812, 822, 961, 1041, 1061, 1071, 1082, 1083, 1221};
    QVector<int> registered;
    for (kodec::MsgType type : VideoProxy::registeredTypes())
        registered << int(type);
    EXPECT_EQ(registered, expected);
}

class VideoProxyRoom : public wiringtest::VideoRoomTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the proxy and the recorder live
        // wholly within its lifetime.
        VideoRoomTest::SetUp();
        joinAs(QStringLiteral("1001"));
        proxy = std::make_unique<VideoProxy>();
        recorder = std::make_unique<wiringtest::VideoRecorder>();
        // The drain's own marker is an answer to a raised hand, operation 1, which the proxy
        // hands on too: the rows' hand answers carry another operation.
        recorder->ignore = {QStringLiteral("hands_up_res"), {{"window_id", ""}, {"operation", 1}}};
    }
    void TearDown() override
    {
        // Released in the reverse order of their creation. The test that resets the proxy itself
        // still ends well here, as resetting an empty pointer does nothing.
        recorder.reset();
        proxy.reset();
        VideoRoomTest::TearDown();
    }

    std::unique_ptr<VideoProxy> proxy;
    std::unique_ptr<wiringtest::VideoRecorder> recorder;
};

// The rows are one lesson played in order against one service, so most cannot be moved freely. The
// window has to stand out before it moves: the move passes only a point, and the 320 by 240 in its
// notification is the size from the row before. Likewise the stage must be opened before a hand is
// raised for it, and that hand must be up for the list to name 2002.
TEST_F(VideoProxyRoom, ResultsAndRequests)
{
    using kodec::MsgType;
    QString stageId;
    QString stageIdAtNotice;
    // Reads the stage id while the notification is being delivered. Reading it only after the row
    // would also pass if the proxy stored the id too late for the notification's receivers.
    recorder->whenSeen = [&](const Seen &seen) {
        if (seen.name == QLatin1String("c_public_class_start_stage_up_res"))
            stageIdAtNotice = proxy->stageId();
    };
    // seat1 goes into the window list with its two ids only; out2 goes into the stage list and so
    // needs a position and a size as well.
    RtcRoomWindowInfo seat1;
    seat1.window_id = QStringLiteral("seat-1");
    seat1.user_id = QStringLiteral("2001");
    RtcRoomStageOutWindowInfo out2;
    out2.window_id = QStringLiteral("seat-2");
    out2.user_id = QStringLiteral("2002");
    out2.position = QPoint(2500, 5000);
    out2.width = 320;
    out2.height = 240;

    // One row is one action, the request it must cause and the notifications that must follow. The
    // request is matched loosely with containsAll, the notifications exactly.
    const struct
    {
        const char *what;
        // Runs when its row is reached, not when the table is built. The later stage rows depend
        // on this: their proxy->stageId() has to give the id that the row opening the stage
        // brought in.
        std::function<void()> act;
        int requestType; // 0: the row sends no request of the proxy's
        QJsonObject request; // members the request's body holds
        // The complete list in order; an empty list states that the row causes no notification at
        // all.
        QList<Seen> expected;
    } rows[] = {
        {"the teacher joins the RTC room", [&] { proxy->joinRtcRoom(1001); }, kodec::JOIN_RTC_ROOM_REQ,
         {{"join_rtc_room", QJsonObject{{"channel_user_id", 1001}}}},
         {{"join_rtc_room_res", {{"users", QJsonArray{"1001"}}}}}},
        {"a student joins it", [&] { roomclient::control(service, "video_join", {{"user_id", "2001"}}); }, 0, {},
         {{"join_rtc_room_broadcast", {{"user_id", "2001"}, {"channel_user_id", 2001}}}}},
        {"the student's hand goes up", [&] { roomclient::control(service, "video_hand", {{"user_id", "2001"}, {"operation", 1}}); }, 0, {},
         {{"rtc_hands_up_broadcast", {{"user_id", "2001"}, {"is_hands_up", true}}}}},
        {"a microphone banned", [&] { proxy->forbidMic("2001", "Chen Yu", 2001, true); }, kodec::FORBID_RTC_MIC_REQ,
         {{"forbid_rct_mic", QJsonObject{{"user_id", "2001"}, {"nickname", "Chen Yu"}, {"channel_user_id", 2001}}}},
         {{"forbid_rtc_mic_broadcast", {{"user_id", "2001"}, {"is_forbid", true}}}}},
        {"a camera banned", [&] { proxy->videoMute("2001", "Chen Yu", 2001, true); }, kodec::FORBID_RTC_VIDEO_REQ,
         {{"forbid_rct_video", QJsonObject{{"user_id", "2001"}, {"nickname", "Chen Yu"}, {"channel_user_id", 2001}}}},
         {{"forbid_rct_video", {{"user_id", "2001"}, {"is_forbid", true}}}}},
        {"every microphone banned", [&] { proxy->forbidAllMic(true); }, kodec::FORBID_MIC_ALL_REQ,
         {{"forbid_mic_all", QJsonObject{}}},
         {{"forbid_all_mic_broadcast", {{"user_id", ""}, {"is_forbid", true}}}}},
        {"a new window list", [&] { proxy->changeRtcRoomWindowList({seat1}, {out2}); }, kodec::CHANGE_RTC_ROOM_WINDOW_LIST_REQ,
         {{"change_rtc_room_window_list",
           QJsonObject{{"window_list", QJsonArray{QJsonObject{{"window_id", "seat-1"}, {"user_id", "2001"}}}}}}},
         {{"change_rtc_room_window_list_broadcast",
           {{"window_list", QJsonArray{QJsonObject{{"window_id", "seat-1"}, {"user_id", "2001"}}}},
            {"stage_list", QJsonArray{stoodOut("seat-2", "2002", 2500, 5000, 320, 240)}}}}}},
        {"a window stood out", [&] { proxy->rtcRoomWindowStandOut("2001", "seat-1", QPoint(1200, 3400), 320, 240); },
         kodec::RTC_ROOM_WINDOW_STAND_OUT_REQ,
         {{"rtc_room_window_stand_out", QJsonObject{{"user_id", "2001"}, {"window_id", "seat-1"}, {"width", 320}, {"height", 240}}}},
         {{"rtc_room_window_stand_out_broadcast", stoodOut("seat-1", "2001", 1200, 3400, 320, 240)}}},
        {"and moved", [&] { proxy->rtcRoomWindowMove("2001", "seat-1", QPoint(-5, 12)); }, kodec::STAND_OUT_WINDOW_MOVE_REQ,
         {{"stand_out_window_move", QJsonObject{{"user_id", "2001"}, {"window_id", "seat-1"}}}},
         {{"stand_out_window_move", stoodOut("seat-1", "2001", -5, 12, 320, 240)}}},
        {"and put back", [&] { proxy->rtcRoomWindowRecover("2001", "seat-1"); }, kodec::RTC_ROOM_WINDOW_RECOVER_REQ,
         {{"rtc_room_window_recover", QJsonObject{{"user_id", "2001"}, {"window_id", "seat-1"}}}},
         {{"rtc_room_window_recover", {{"window_id", "seat-1"}, {"user_id", "2001"}}}}},
        {"the second SDK's configuration", [&] { proxy->getTencentConfig(); }, kodec::GET_TENCENT_CONFIG_REQ, {},
         {{"get_tencent_config", {{"sdk_appid", 1400123456}}}}},
        // The answer to setting the switches is not the proxy's.
        {"the open class's switches set", [&] { proxy->openClassSetMicCameraStatus(true, false); }, kodec::MEDIA_DEVICE_SET_REQ,
         {{"media_device_set_req", QJsonObject{{"is_mic_disabled", true}}}}, {}},
        {"and read", [&] { proxy->openClassGetMicCameraStatus(); }, kodec::QUERY_MEDIA_DEVICE_STATUS_REQ, {},
         {{"get_media_device_status", {{"mic", true}, {"camera", false}}}}},
        {"a stage opened", [&] { proxy->publicClassStartStageUpReq(); }, kodec::PUBLIC_CLASS_START_STAGE_UP_REQ, {},
         {{"c_public_class_start_stage_up_res", {{"code", 0}, {"msg", "stage-1"}}}}},
        {"a hand raised for it", [&] { roomclient::control(service, "stage_hand", {{"user_id", "2002"}}); }, 0, {}, {}},
        {"the hands asked for", [&] { proxy->publicClassQueryHandsUpUserList(proxy->stageId(), 1, 10); },
         kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ,
         {{"public_class_query_hands_up_user_list_req", QJsonObject{{"stage_id", "stage-1"}, {"page_num", 1}, {"page_size", 10}}}},
         {{"lian_mai_query_hands_up_user_list_res", {{"stage_id", "stage-1"}, {"users", QJsonArray{"2002"}}}}}},
        {"the student picked", [&] { proxy->publicClassPickHandsUpUserToStage(proxy->stageId(), "2002", 1001); },
         kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ,
         {{"public_class_pick_hands_up_user_to_stage_req",
           QJsonObject{{"stage_id", "stage-1"}, {"user_id", "2002"}, {"channel_teacher_id", 1001}}}},
         {{"public_class_pick_hands_up_user_to_stage_res", {{"code", 0}, {"msg", ""}}}}},
        {"the student goes up", [&] { roomclient::control(service, "stage_up", {{"user_id", "2002"}}); }, 0, {},
         {{"c_PublicClassUserStageUpBroadcast", {{"stage_id", "stage-1"}, {"user_id", "2002"}}}}},
        {"and loses the connection", [&] { roomclient::control(service, "stage_offline", {{"user_id", "2002"}}); }, 0, {},
         {{"stage_user_off_line", {{"stage_id", "stage-1"}, {"user_id", "2002"}}}}},
        {"a student let down", [&] { proxy->publicClassLetUserStageDown(proxy->stageId(), "2002"); },
         kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ,
         {{"public_class_let_user_stage_down_req", QJsonObject{{"stage_id", "stage-1"}, {"user_id", "2002"}}}}, {}},
        {"the stage stopped", [&] { proxy->publicClassStopStageUp(proxy->stageId()); }, kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ,
         {{"public_class_stop_stage_up_req", QJsonObject{{"stage_id", "stage-1"}}}}, {}},
        {"the older microphone ban",
         [&] {
             // Pushes the message itself instead of having a user act in the room, so the body is
             // exactly what is written here. The proxy turns operation 1 into is_forbid true.
             roomclient::push(service, kodec::FORBID_MIC_BROADCAST, {{"forbid_mic_broadcast", QJsonObject{{"user_id", "2003"}, {"operation", 1}}}});
         },
         0, {}, {{"forbid_mic_broadcast", {{"user_id", "2003"}, {"is_forbid", true}}}}},
        {"the answer to a raised hand",
         [&] { roomclient::push(service, kodec::HANDS_UP_RES, {{"hands_up_res", QJsonObject{{"operation", 2}}}}); }, 0, {},
         {{"hands_up_res", {{"window_id", ""}, {"operation", 2}}}}},
        {"a hand in the room",
         [&] { roomclient::push(service, kodec::HANDS_UP_BROADCAST, {{"hands_up_broadcast", QJsonObject{{"window_id", "w2"}, {"operation", 1}}}}); },
         0, {}, {{"hands_up_op", {{"window_id", "w2"}, {"operation", 1}}}}},
        // Registered types without a notification; WireLink builds no record for them either.
        {"the stage answer", [&] { roomclient::push(service, kodec::STAGE_UP_RES); }, 0, {}, {}},
        {"the stage-down notice", [&] { roomclient::push(service, kodec::STAGE_DOWN_P2P, {{"stage_down_p2p", QJsonObject{{"window_id", "w1"}}}}); },
         0, {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Both marks are taken before the action. Taken after it, a quick request or notification
        // could already lie behind the mark and be missed.
        const int since = service.nextSeq();
        const int from = recorder->seen.size();
        row.act();
        if (row.requestType) {
            // The mark keeps requests of the same type from before this row out of the count.
            const QJsonArray requests = roomclient::requestBodies(service, row.requestType, 1, since);
            // Any count but one ends the whole test rather than this row alone, because the rows
            // after it rely on what this request changed in the service.
            ASSERT_EQ(requests.size(), 1);
            EXPECT_TRUE(containsAll(requests.first(), row.request)) << text(requests.first()).toStdString();
        }
        // The recorder's list is never cleared, so the wait is for a total: with 3 seen before the
        // row and 1 expected, it waits for 4. Without an expected notification there is nothing to
        // wait for, and the drain below does the work.
        if (!row.expected.isEmpty()) {
            EXPECT_TRUE(recorder->waitFor(from + row.expected.size()));
        }
        // Lets whatever is still on its way arrive before the comparison. Without it a surplus
        // notification would show up in the next row, and rows that expect none would pass before
        // one could come.
        drain();
        // Takes everything from the row's mark to the end, so a surplus, repeated or reordered
        // notification fails as well as a missing one.
        EXPECT_EQ(recorder->seen.mid(from), row.expected);
    }
    // The id outlives the stage: the row that stopped it has already run, and the proxy still
    // returns the last id.
    EXPECT_EQ(proxy->stageId(), "stage-1");
    // Stays empty if the notification never came or came before the id was stored.
    EXPECT_EQ(stageIdAtNotice, "stage-1");
}

TEST_F(VideoProxyRoom, GoneProxyHearsNothing)
{
    // The recorder stays in place, so it would still hear a notification that anything else handed
    // on.
    proxy.reset();
    // The same command yields join_rtc_room_broadcast while a proxy exists, as the table above
    // shows, so the silence here comes from the proxy's absence.
    roomclient::control(service, "video_join", {{"user_id", "2003"}});
    // The empty list means something only once the service's message has had time to arrive.
    drain();
    EXPECT_TRUE(recorder->seen.isEmpty());
}
