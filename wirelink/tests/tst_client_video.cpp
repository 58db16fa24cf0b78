// The video family against the classroom service: the requests' bytes and reports, the records of its answers and
// broadcasts, the types nobody parses, the second SDK's signature kept out of every log, and an open class's stage.
#include "clientfixture.h"
#include "fieldbytes.h"
#include "recordfields.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/publicclassuserstageupinfo.h>
#include <wirelink/rtcroomstageoutwindowinfo.h>
#include <wirelink/rtcroomwindowinfo.h>
#include <wirelink/rtcuserinfo.h>
#include <wirelink/tencentconfig.h>

#include <mirrow/mirrow.h>

#include <QJsonDocument>

#include <functional>

using namespace fieldbytes;

namespace {

// The window comes first and the user second, the reverse of standing() below. Both are plain
// text, so swapped arguments would still compile. The ids are read as Latin-1, which suffices for
// the ASCII ids used here.
RtcRoomWindowInfo seat(const char *window, const char *user)
{
    RtcRoomWindowInfo info;
    info.window_id = QString::fromLatin1(window);
    info.user_id = QString::fromLatin1(user);
    return info;
}

// Builds a window that stands outside its seat. The user comes before the window here, unlike in
// seat(). Width and height are unsigned, as in the record.
RtcRoomStageOutWindowInfo standing(const char *user, const char *window, QPoint position, quint32 width,
                                   quint32 height)
{
    RtcRoomStageOutWindowInfo info;
    info.user_id = QString::fromLatin1(user);
    info.window_id = QString::fromLatin1(window);
    info.position = position;
    info.width = width;
    info.height = height;
    return info;
}

// A point on the wire: x and y, each left out when 0.
QByteArray point(int x, int y)
{
    // Each coordinate is written only when it is not 0, as protobuf does with a default value. For
    // (120, -80) both fields appear, for (0, 0) the content stays empty.
    QByteArray out;
    if (x)
        out += signedField(1, x);
    if (y)
        out += signedField(2, y);
    // The result is wrapped as field 2 even when it is empty, so a position of (0, 0) is still
    // there with length 0. The messages that use this helper have their position in field 2,
    // between the window id in field 1 and the width in field 3.
    return bytesField(2, out);
}

// A member of the room as the records name it.
QJsonObject member(const char *id, const char *nickname, int userType)
{
    // The avatar address is made by putting the id into a common template, so it follows from the
    // id and need not be spelled out for each person. In this file a user_type of 1 marks the
    // students and 3 the teacher.
    return jsonFields({{"user_id", QString::fromLatin1(id)},
                   {"nickname", QString::fromLatin1(nickname)},
                   {"avatar_url", kAvatar.arg(QString::fromLatin1(id))},
                   {"user_type", userType}});
}

// The object is taken by value, so the caller's copy stays as it was and one person can serve as
// the base of several expectations. A key that is already there is replaced by the new value.
QJsonObject with(QJsonObject object, std::initializer_list<std::pair<const char *, QJsonValue>> more)
{
    for (const auto &field : more)
        object.insert(QString::fromLatin1(field.first), field.second);
    return object;
}

} // namespace

// Adds what the tests need to drive the people the service plays. The three aliases below all name
// this class, so the tests share one fixture but are listed under separate suite names.
class VideoTest : public ClientTest
{
protected:
    // A member the service plays runs a control command; its answer.
    QJsonObject control(const char *cmd, const QJsonObject &args)
    {
        // The ok flag tells whether the service carried out the command, not whether the played
        // person's request was granted. A failure is recorded with EXPECT because the ASSERT
        // macros cannot be used in a function that returns a value. The test goes on and the
        // caller still gets the answer.
        const QJsonObject answer = service.call(QString::fromLatin1(cmd), args);
        EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << cmd << ": " << text(answer, "error").toStdString();
        return answer;
    }
    // The argument object for those commands that need nothing but the user's id.
    static QJsonObject user(const char *id) { return {{QStringLiteral("user_id"), QString::fromLatin1(id)}}; }
};

using ClientVideoRequests = VideoTest;

// The calls are made first, in one go. The table then lists what each must have produced, in the
// order of the calls, and the comparison with the service and the report log comes last. A new
// call therefore needs its entry at the same place in the table.
TEST_F(ClientVideoRequests, EachRequestCarriesItsMemberAndItsReport)
{
    joinRoom();
    // Two marks are needed because there are two logs: this one counts the service's events, the
    // next one the program's own report records. Both are taken after the join, so its traffic
    // stays out.
    const int since = service.nextSeq();
    const qint64 mark = reportlog::mark();

    link->addVideoList(2002);
    link->changeVideoList({QStringLiteral("video-2"), QStringLiteral("video-1")});
    link->changeVideoList({});
    link->sendStageUpSimple(QStringLiteral("w1"), QPoint(120, -80), 320, 180);
    // Edge values for one message: a point at the origin, a negative width and a height of 0. The
    // request and the report treat them differently, as the table shows.
    link->sendStageUpSimple(QStringLiteral("w2"), QPoint(0, 0), -1, 0);
    link->sendStageDownSimple(QStringLiteral("w1"));
    link->sendStageMoveSimple(QStringLiteral("w2"), QPoint(5, 6), 640, 360);
    link->get1v6StageUserList();
    link->forbidAllMic(true);
    link->forbidAllMic(false);
    // The number lies above 2147483647, the largest signed 32-bit value. If the id passed through
    // a signed integer on its way, it would come out negative in the request or in the report.
    link->joinRtcRoom(4000000000u);
    // Seat 2 is put before seat 1 on purpose, while the windows standing out start with seat 1. A
    // list that got sorted on the way would no longer match the bytes.
    link->changeRtcRoomWindowList({seat("seat-2", "2002"), seat("seat-1", "2001")},
                                  {standing("2001", "seat-1", QPoint(1200, 3400), 320, 240),
                                   standing("2002", "seat-2", QPoint(0, 0), 160, 120)});
    link->changeRtcRoomWindowList({}, {});
    link->rtcRoomWindowStandOut(QStringLiteral("2001"), QStringLiteral("seat-1"), QPoint(1200, 3400), 320, 240);
    link->rtcRoomWindowRecover(QStringLiteral("2001"), QStringLiteral("seat-1"));
    link->rtcRoomWindowMove(QStringLiteral("2001"), QStringLiteral("seat-1"), QPoint(-5, 12));
    // This call joins two risks, a nickname outside ASCII and a channel id above the signed range.
    // The next one is the plain case with the ban lifted.
    link->forbidMic(QStringLiteral("2002"), QStringLiteral("王芳"), 3000000000u, true);
    link->forbidMic(QStringLiteral("2002"), QStringLiteral("Wang Fang"), 2002, false);
    link->broadRaiseHands(true);
    link->broadRaiseHands(false);
    link->videoMute(QStringLiteral("2003"), QStringLiteral("李浩"), 2003, true);
    link->videoMute(QStringLiteral("2003"), QStringLiteral("Li Hao"), 2003, false);
    link->getTencentConfig();
    link->publicClassStartStageUpReq();
    link->publicClassQueryHandsUpUserList(QStringLiteral("stage-1"), 1, 20);
    // The page and the page size are both -1, to fix what happens to negative numbers: they go out
    // as 4294967295, the unsigned 32-bit pattern, and are neither refused nor clamped.
    link->publicClassQueryHandsUpUserList(QStringLiteral("stage-1"), -1, -1);
    link->publicClassPickHandsUpUserToStage(QStringLiteral("s1"), QStringLiteral("u7"), 1234);
    // The channel id of -2 goes out as 4294967294. Together with the -1 above it shows that the
    // bits are kept as they are.
    link->publicClassPickHandsUpUserToStage(QStringLiteral("s1"), QStringLiteral("u7"), -2);
    link->publicClassLetUserStageDown(QStringLiteral("s1"), QStringLiteral("u7"));
    link->publicClassStopStageUp(QStringLiteral("s1"));
    // The two calls set one switch each. True for the microphone must fill field 1 and true for
    // the camera field 2. The false one is left out, so exchanged arguments would show at once.
    link->openClassSetMicCameraStatus(true, false);
    link->openClassSetMicCameraStatus(false, true);
    link->openClassGetMicCameraStatus();

    // The report's form of a window: the position is a text of the form "x,y" and the sizes are
    // plain signed numbers. A width of -1 is therefore logged as -1, although the request carries
    // 4294967295.
    const auto place = [](const char *window, int x, int y, int width, int height) {
        return jsonFields({{"window_id", QString::fromLatin1(window)}, {"position", QStringLiteral("%1,%2").arg(x).arg(y)},
                       {"width", width}, {"height", height}});
    };
    // Each entry holds the type, the name of the member, its exact bytes and the report. Comparing
    // bytes and not parsed values makes the difference between an absent field and an empty one
    // visible. Where a type occurs more than once, its entries stand in the order of the calls. An
    // empty member name with no bytes means that the request has no member.
    const QList<RequestCase> cases{
        {kodec::ADD_VIDEO_LIST_REQ, "add_video_list", bytesField(45, numberField(1, 2002)), msgReport("ADD_VIDEO_LIST_REQ", 440)},
        {kodec::CHANGE_VIDEO_LIST_REQ, "change_video_list",
         bytesField(46, textField(1, QStringLiteral("video-2")) + textField(1, QStringLiteral("video-1"))),
         msgReport("CHANGE_VIDEO_LIST_REQ", 450)},
        // An empty list: the member is there, with length 0.
        {kodec::CHANGE_VIDEO_LIST_REQ, "change_video_list", bytesField(46, {}), msgReport("CHANGE_VIDEO_LIST_REQ", 450)},
        // A negative y goes out sign-extended; the report writes the position as "x,y".
        {kodec::STAGE_UP_1V6_REQ, "stage_up_simple",
         bytesField(48, textField(1, QStringLiteral("w1")) + point(120, -80) + numberField(3, 320) + numberField(4, 180)),
         msgReport("STAGE_UP_1V6_REQ", 470, place("w1", 120, -80, 320, 180))},
        // (0, 0) is a present, empty point; a width of -1 its unsigned pattern; a height of 0 absent.
        {kodec::STAGE_UP_1V6_REQ, "stage_up_simple",
         bytesField(48, textField(1, QStringLiteral("w2")) + point(0, 0) + numberField(3, 0xFFFFFFFFu)),
         msgReport("STAGE_UP_1V6_REQ", 470, place("w2", 0, 0, -1, 0))},
        // Only the window id.
        {kodec::STAGE_DOWN_1V6_REQ, "stage_down_simple", bytesField(49, textField(1, QStringLiteral("w1"))),
         msgReport("STAGE_DOWN_1V6_REQ", 480, jsonFields({{"window_id", QStringLiteral("w1")}}))},
        {kodec::STAGE_MOVE_1V6_REQ, "stage_move_simple",
         bytesField(50, textField(1, QStringLiteral("w2")) + point(5, 6) + numberField(3, 640) + numberField(4, 360)),
         msgReport("STAGE_MOVE_1V6_REQ", 490, place("w2", 5, 6, 640, 360))},
        {kodec::GET_STAGE_USER_LIST_1V6_REQ, "", {}, msgReport("GET_STAGE_USER_LIST_1V6_REQ", 500)},
        // Booleans are logged as booleans; operation 0 is absent.
        {kodec::FORBID_MIC_ALL_REQ, "forbid_mic_all", bytesField(54, numberField(1, 1)),
         msgReport("FORBID_MIC_ALL_REQ", 540, jsonFields({{"isForbid", true}}))},
        {kodec::FORBID_MIC_ALL_REQ, "forbid_mic_all", bytesField(54, {}),
         msgReport("FORBID_MIC_ALL_REQ", 540, jsonFields({{"isForbid", false}}))},
        // Channel ids are unsigned, in the report too.
        {kodec::JOIN_RTC_ROOM_REQ, "join_rtc_room", bytesField(78, numberField(1, 4000000000u)),
         msgReport("JOIN_RTC_ROOM_REQ", 780, jsonFields({{"channel_user_id", 4000000000.0}}))},
        // The seats, then the stood-out windows, each in the caller's order; a point at (0, 0) is there, empty.
        {kodec::CHANGE_RTC_ROOM_WINDOW_LIST_REQ, "change_rtc_room_window_list",
         bytesField(79, bytesField(1, textField(1, QStringLiteral("seat-2")) + textField(2, QStringLiteral("2002")))
                            + bytesField(1, textField(1, QStringLiteral("seat-1")) + textField(2, QStringLiteral("2001")))
                            + bytesField(2, textField(1, QStringLiteral("seat-1")) + point(1200, 3400) + numberField(3, 320)
                                                + numberField(4, 240) + textField(5, QStringLiteral("2001")))
                            + bytesField(2, textField(1, QStringLiteral("seat-2")) + point(0, 0) + numberField(3, 160)
                                                + numberField(4, 120) + textField(5, QStringLiteral("2002")))),
         msgReport("CHANGE_RTC_ROOM_WINDOW_LIST_REQ", 790)},
        {kodec::CHANGE_RTC_ROOM_WINDOW_LIST_REQ, "change_rtc_room_window_list", bytesField(79, {}),
         msgReport("CHANGE_RTC_ROOM_WINDOW_LIST_REQ", 790)},
        {kodec::RTC_ROOM_WINDOW_STAND_OUT_REQ, "rtc_room_window_stand_out",
         bytesField(80, textField(1, QStringLiteral("seat-1")) + point(1200, 3400) + numberField(3, 320) + numberField(4, 240)
                            + textField(5, QStringLiteral("2001"))),
         msgReport("RTC_ROOM_WINDOW_STAND_OUT_REQ", 800,
                   with(place("seat-1", 1200, 3400, 320, 240), {{"user_id", QStringLiteral("2001")}}))},
        {kodec::RTC_ROOM_WINDOW_RECOVER_REQ, "rtc_room_window_recover",
         bytesField(81, textField(1, QStringLiteral("seat-1")) + textField(2, QStringLiteral("2001"))),
         msgReport("RTC_ROOM_WINDOW_RECOVER_REQ", 810,
                   jsonFields({{"user_id", QStringLiteral("2001")}, {"window_id", QStringLiteral("seat-1")}}))},
        // No width or height: the window keeps its size.
        {kodec::STAND_OUT_WINDOW_MOVE_REQ, "stand_out_window_move",
         bytesField(82, textField(1, QStringLiteral("seat-1")) + point(-5, 12) + textField(5, QStringLiteral("2001"))),
         msgReport("STAND_OUT_WINDOW_MOVE_REQ", 820,
                   jsonFields({{"user_id", QStringLiteral("2001")}, {"window_id", QStringLiteral("seat-1")},
                           {"position", QStringLiteral("-5,12")}}))},
        // The RTC room's ban; the nickname in UTF-8.
        {kodec::FORBID_RTC_MIC_REQ, "forbid_rct_mic",
         bytesField(84, numberField(1, 1) + textField(2, QStringLiteral("2002")) + textField(3, QStringLiteral("王芳"))
                            + numberField(4, 3000000000u)),
         msgReport("FORBID_RTC_MIC_REQ", 840,
                   jsonFields({{"user_id", QStringLiteral("2002")}, {"user_name", QStringLiteral("王芳")},
                           {"agoraid", 3000000000.0}, {"isForbid", true}}))},
        // Allowing again: the ids and the nickname, no operation.
        {kodec::FORBID_RTC_MIC_REQ, "forbid_rct_mic",
         bytesField(84, textField(2, QStringLiteral("2002")) + textField(3, QStringLiteral("Wang Fang")) + numberField(4, 2002)),
         msgReport("FORBID_RTC_MIC_REQ", 840,
                   jsonFields({{"user_id", QStringLiteral("2002")}, {"user_name", QStringLiteral("Wang Fang")},
                           {"agoraid", 2002}, {"isForbid", false}}))},
        {kodec::RTC_HANDS_UP_REQ, "rtc_hands_up", bytesField(85, numberField(1, 1)),
         msgReport("RTC_HANDS_UP_REQ", 850, jsonFields({{"isRaise", true}}))},
        {kodec::RTC_HANDS_UP_REQ, "rtc_hands_up", bytesField(85, {}), msgReport("RTC_HANDS_UP_REQ", 850, jsonFields({{"isRaise", false}}))},
        {kodec::FORBID_RTC_VIDEO_REQ, "forbid_rct_video",
         bytesField(86, numberField(1, 1) + textField(2, QStringLiteral("2003")) + textField(3, QStringLiteral("李浩"))
                            + numberField(4, 2003)),
         msgReport("FORBID_RTC_VIDEO_REQ", 860)},
        {kodec::FORBID_RTC_VIDEO_REQ, "forbid_rct_video",
         bytesField(86, textField(2, QStringLiteral("2003")) + textField(3, QStringLiteral("Li Hao")) + numberField(4, 2003)),
         msgReport("FORBID_RTC_VIDEO_REQ", 860)},
        // A present, empty member.
        {kodec::GET_TENCENT_CONFIG_REQ, "get_tenctent_config", bytesField(96, {}), msgReport("GET_TENCENT_CONFIG_REQ", 960)},
        // The public class: no argument is reported.
        {kodec::PUBLIC_CLASS_START_STAGE_UP_REQ, "", {}, msgReport("PUBLIC_CLASS_START_STAGE_UP_REQ", 1040)},
        {kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ, "public_class_query_hands_up_user_list_req",
         bytesField(106, textField(1, QStringLiteral("stage-1")) + numberField(2, 1) + numberField(3, 20)),
         msgReport("PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ", 1060)},
        {kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ, "public_class_query_hands_up_user_list_req",
         bytesField(106, textField(1, QStringLiteral("stage-1")) + numberField(2, 4294967295u) + numberField(3, 4294967295u)),
         msgReport("PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ", 1060)},
        // The stage id is the first argument, its field the third.
        {kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ, "public_class_pick_hands_up_user_to_stage_req",
         bytesField(107, textField(1, QStringLiteral("u7")) + numberField(2, 1234) + textField(3, QStringLiteral("s1"))),
         msgReport("PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ", 1070)},
        {kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ, "public_class_pick_hands_up_user_to_stage_req",
         bytesField(107, textField(1, QStringLiteral("u7")) + numberField(2, 4294967294u) + textField(3, QStringLiteral("s1"))),
         msgReport("PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ", 1070)},
        {kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ, "public_class_let_user_stage_down_req",
         bytesField(109, textField(1, QStringLiteral("s1")) + textField(2, QStringLiteral("u7"))),
         msgReport("PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ", 1090)},
        {kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, "public_class_stop_stage_up_req", bytesField(110, textField(1, QStringLiteral("s1"))),
         msgReport("PUBLIC_CLASS_STOP_STAGE_UP_REQ", 1100)},
        {kodec::MEDIA_DEVICE_SET_REQ, "media_device_set_req", bytesField(121, numberField(1, 1)), msgReport("MEDIA_DEVICE_SET_REQ", 1210)},
        {kodec::MEDIA_DEVICE_SET_REQ, "media_device_set_req", bytesField(121, numberField(2, 1)), msgReport("MEDIA_DEVICE_SET_REQ", 1210)},
        // The member has no fields: present, with length 0.
        {kodec::QUERY_MEDIA_DEVICE_STATUS_REQ, "query_media_device_status_req", bytesField(122, {}),
         msgReport("QUERY_MEDIA_DEVICE_STATUS_REQ", 1220)},
    };

    // The device query is the last call above, so once the service has it, the requests sent
    // before it on the same connection are there too and can be compared without further waiting.
    ASSERT_EQ(waitRequests(kodec::QUERY_MEDIA_DEVICE_STATUS_REQ, 1, since).size(), 1) << "the last request";
    expectRequests(cases, since, mark);
    // Read from the mark taken after the join, so that records of the same types made earlier do
    // not count.
    const QList<QJsonObject> logged = reportlog::since(mark, QStringLiteral("MSG"));
    // Counts the calls per type from the table, so the expected numbers follow it when entries are
    // added. CHANGE_VIDEO_LIST_REQ comes to 2, for instance, and JOIN_RTC_ROOM_REQ to 1. QHash
    // starts a new key at 0.
    QHash<int, int> seen;
    for (const RequestCase &c : cases)
        ++seen[c.type];
    // One record of its own a call, each type's as many as it was called.
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        // The name in the report is the name of the protobuf enum value, so it is looked up from
        // the type and not written out a second time.
        const QString name = QString::fromStdString(kodec::MsgType_Name(kodec::MsgType(it.key())));
        // The count must match exactly: a lower one means a call that was not logged, a higher one
        // a call that was logged twice.
        EXPECT_EQ(builderReports(logged, name).size(), it.value()) << name.toStdString();
    }
}

using ClientVideoAnswers = VideoTest;

// The steps form one story about one room. Each starts from the state that the earlier ones left
// behind, and the two joins of the teacher check the sum of it. Moving, adding or removing a step
// changes what those later records must contain.
TEST_F(ClientVideoAnswers, TheRtcRoomsAnswersAndBroadcastsBecomeTheirRecords)
{
    joinRoom();
    // The same list serves for registering the processor and for runSteps(). The last six types
    // are answers that must stay silent, and no step expects them.
    const QVector<kodec::MsgType> types{
        kodec::FORBID_MIC_BROADCAST, kodec::FORBID_MIC_ALL_BROADCAST, kodec::JOIN_RTC_ROOM_RES,
        kodec::JOIN_RTC_ROOM_BROADCAST, kodec::CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST,
        kodec::RTC_ROOM_WINDOW_STAND_OUT_BROADCAST, kodec::RTC_ROOM_WINDOW_RECOVER_BROADCASET,
        kodec::STAND_OUT_WINDOW_MOVE_BROADCASET, kodec::FORBID_RTC_MIC_BROADCAST, kodec::RTC_HANDS_UP_BROADCAST,
        kodec::FORBID_RTC_VIDEO_BROADCAST, kodec::QUERY_MEDIA_DEVICE_STATUS_RES,
        // Answers that no case reads: they reach nobody.
        kodec::FORBID_RTC_MIC_RES, kodec::FORBID_RTC_VIDEO_RES, kodec::FORBID_MIC_ALL_RES, kodec::RTC_HANDS_UP_RES,
        kodec::CHANGE_RTC_ROOM_WINDOW_LIST_RES, kodec::RTC_ROOM_WINDOW_STAND_OUT_RES};
    processor(QStringLiteral("P"), types);

    // Returns an action to be run later, when this call is long over. The id and the operation are
    // therefore captured by value in the inner lambda. The id is a pointer, which is fine for the
    // string literals passed here, as they live as long as the program.
    const auto hand = [&](const char *id, int operation) {
        return [this, id, operation] {
            control("video_hand", {{QStringLiteral("user_id"), QString::fromLatin1(id)}, {QStringLiteral("operation"), operation}});
        };
    };
    // The people as their records name them. The steps below derive from these three, so a changed
    // name or type is corrected in one place.
    const QJsonObject chen = member("2001", "Chen Yu", 1);
    const QJsonObject wang = member("2002", "Wang Fang", 1);
    const QJsonObject lin = member("1001", "Lin Wei", 3);
    // Adds what the room knows of someone who joined: the channel id and a number that rises with
    // each new member, 1 for the first student, 2 for the second and 3 for the teacher. The person
    // is passed by value, so the base object stays unchanged.
    const auto rtcUser = [](QJsonObject who, qint64 channel, int seq) {
        return with(who, {{"channel_user_id", channel}, {"seq", seq}});
    };
    // The record form of a seat, with its arguments in the same order as in seat().
    const auto seatOf = [](const char *window, const char *user) {
        return jsonFields({{"window_id", QString::fromLatin1(window)}, {"user_id", QString::fromLatin1(user)}});
    };
    // The record form of a window standing out, with its arguments in the same order as in
    // standing(). A coordinate of 0 is left out and a position without coordinates disappears:
    // (1200, 3400) gives both numbers, while (0, 0) gives no position at all. The request differs
    // here, as it keeps an empty point.
    const auto out = [](const char *user, const char *window, int x, int y, int width, int height) {
        QJsonObject position;
        if (x)
            position.insert(QStringLiteral("x"), x);
        if (y)
            position.insert(QStringLiteral("y"), y);
        QJsonObject o = jsonFields({{"user_id", QString::fromLatin1(user)}, {"window_id", QString::fromLatin1(window)},
                                {"width", width}, {"height", height}});
        if (!position.isEmpty())
            o.insert(QStringLiteral("position"), position);
        return o;
    };

    // Each step has a text for failures, an action, the type it waits for, the expected record and
    // the expected report. Steps with an empty text and no action check further messages that the
    // action before them has already caused.
    const std::vector<Step> steps{
        // Students join the RTC room; each takes the next free seat.
        {"a student joins the RTC room", [&] { control("video_join", user("2001")); }, kodec::JOIN_RTC_ROOM_BROADCAST,
         expectedRecord("RtcUserInfo", rtcUser(chen, 2001, 1)), msgReport("JOIN_RTC_ROOM_BROADCAST", 782)},
        {"another one", [&] { control("video_join", user("2002")); }, kodec::JOIN_RTC_ROOM_BROADCAST,
         expectedRecord("RtcUserInfo", rtcUser(wang, 2002, 2)), msgReport("JOIN_RTC_ROOM_BROADCAST", 782)},
        {"a hand goes up", hand("2002", 1), kodec::RTC_HANDS_UP_BROADCAST,
         expectedRecord("RtcHandsUp", jsonFields({{"user_id", QStringLiteral("2002")}, {"is_hands_up", true}})),
         msgReport("RTC_HANDS_UP_BROADCAST", 852, jsonFields({{"user_id", QStringLiteral("2002")}, {"operation", true}}))},
        // Any operation but 0 is a hand up.
        {"an operation the schema does not name", hand("2003", 5), kodec::RTC_HANDS_UP_BROADCAST,
         expectedRecord("RtcHandsUp", jsonFields({{"user_id", QStringLiteral("2003")}, {"is_hands_up", true}})),
         msgReport("RTC_HANDS_UP_BROADCAST", 852, jsonFields({{"user_id", QStringLiteral("2003")}, {"operation", true}}))},
        {"a hand goes down", hand("2003", 0), kodec::RTC_HANDS_UP_BROADCAST,
         expectedRecord("RtcHandsUp", jsonFields({{"user_id", QStringLiteral("2003")}})),
         msgReport("RTC_HANDS_UP_BROADCAST", 852, jsonFields({{"user_id", QStringLiteral("2003")}, {"operation", false}}))},
        // The bans: the answers reach nobody, the broadcasts come back to the teacher too.
        {"a microphone banned", [&] { link->forbidMic(QStringLiteral("2001"), QStringLiteral("Chen Yu"), 2001, true); },
         kodec::FORBID_RTC_MIC_BROADCAST,
         expectedRecord("forbid_mic", jsonFields({{"user_id", QStringLiteral("2001")}, {"nickname", QStringLiteral("Chen Yu")},
                                      {"is_forbid", true}, {"channel_user_id", 2001}})),
         msgReport("FORBID_RTC_MIC_BROADCAST", 842,
                   jsonFields({{"user_id", QStringLiteral("2001")}, {"isForbid", true}, {"name", QStringLiteral("Chen Yu")}}))},
        {"a camera banned, the nickname in Chinese",
         [&] { link->videoMute(QStringLiteral("2002"), QStringLiteral("王芳"), 2002, true); }, kodec::FORBID_RTC_VIDEO_BROADCAST,
         expectedRecord("RtcVideoMute", jsonFields({{"user_id", QStringLiteral("2002")}, {"nickname", QStringLiteral("王芳")},
                                        {"is_forbid", true}, {"channel_user_id", 2002}})),
         msgReport("FORBID_RTC_VIDEO_BROADCAST", 862,
                   jsonFields({{"user_id", QStringLiteral("2002")}, {"isForbid", true}, {"name", QStringLiteral("王芳")}}))},
        // Everybody's microphone: nobody is named.
        {"every microphone banned", [&] { link->forbidAllMic(true); }, kodec::FORBID_MIC_ALL_BROADCAST,
         expectedRecord("forbid_mic", jsonFields({{"is_forbid", true}})), msgReport("FORBID_MIC_ALL_BROADCAST", 542, jsonFields({{"isForbid", true}}))},
        // The wire's ban of every camera leaves no trace in the record.
        {"the teacher joins: the room as it stands",
         [&] {
             // Set on the service before the join, so that the answer carries it. The expected
             // record still has no entry for it, while the ban of every microphone made in the
             // step before does appear as is_mic_disabled_all.
             service.call(QStringLiteral("set_room"), {{QStringLiteral("rtc_video_disabled_all"), true}});
             // The answer sums up the steps so far. The two students hold the seats they got on
             // joining, and the teacher is listed as third member but takes no seat. Student 2001
             // is without microphone and 2002 without camera. Of the raised hands just that of
             // 2002 is left, because 2003 has lowered theirs.
             link->joinRtcRoom(1001);
         },
         kodec::JOIN_RTC_ROOM_RES,
         expectedRecord("RtcRoomUserInfos",
                jsonFields({{"window_list", QJsonArray{seatOf("seat-1", "2001"), seatOf("seat-2", "2002")}},
                        {"user_list", QJsonArray{rtcUser(chen, 2001, 1), rtcUser(wang, 2002, 2), rtcUser(lin, 1001, 3)}},
                        {"mic_disabled_list", QJsonArray{QStringLiteral("2001")}},
                        {"hands_up_list", QJsonArray{QStringLiteral("2002")}},
                        {"is_mic_disabled_all", true},
                        {"video_disabled_list", QJsonArray{QStringLiteral("2002")}}})),
         msgReport("JOIN_RTC_ROOM_RES", 781)},
        {"a window stood out", [&] {
             // Student 2001 still sits in seat-1 from the first step, so the window moved out is
             // one that the service knows.
             link->rtcRoomWindowStandOut(QStringLiteral("2001"), QStringLiteral("seat-1"), QPoint(1200, 3400), 320, 240);
         },
         kodec::RTC_ROOM_WINDOW_STAND_OUT_BROADCAST, expectedRecord("RtcRoomStageOutWindowInfo", out("2001", "seat-1", 1200, 3400, 320, 240)),
         msgReport("RTC_ROOM_WINDOW_STAND_OUT_BROADCAST", 802)},
        // The move carries no size; the service's broadcast says the size it keeps.
        {"and moved", [&] { link->rtcRoomWindowMove(QStringLiteral("2001"), QStringLiteral("seat-1"), QPoint(-5, 12)); },
         kodec::STAND_OUT_WINDOW_MOVE_BROADCASET, expectedRecord("RtcRoomStageOutWindowInfo", out("2001", "seat-1", -5, 12, 320, 240)),
         msgReport("STAND_OUT_WINDOW_MOVE_BROADCASET", 822,
                   jsonFields({{"userId", QStringLiteral("2001")}, {"windowId", QStringLiteral("seat-1")},
                           {"position", QStringLiteral("-5,12")}, {"width", 320}, {"height", 240}}))},
        {"and put back", [&] { link->rtcRoomWindowRecover(QStringLiteral("2001"), QStringLiteral("seat-1")); },
         kodec::RTC_ROOM_WINDOW_RECOVER_BROADCASET, expectedRecord("RtcRoomWindowInfo", seatOf("seat-1", "2001")),
         msgReport("RTC_ROOM_WINDOW_RECOVER_BROADCASET", 812,
                   jsonFields({{"user_id", QStringLiteral("2001")}, {"window_id", QStringLiteral("seat-1")}}))},
        // The whole list in the teacher's order; the stood-out window at (0, 0) keeps no position.
        {"the seats rearranged",
         [&] {
             // The two students change places, and the window of 2002 stands out at (0, 0). The
             // request carries an empty point for it, and the record that comes back has none.
             link->changeRtcRoomWindowList({seat("seat-1", "2002"), seat("seat-2", "2001")},
                                           {standing("2002", "seat-1", QPoint(0, 0), 160, 120)});
         },
         kodec::CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST,
         expectedRecord("RtcRoomWindowListChangeInfo", jsonFields({{"window_list", QJsonArray{seatOf("seat-1", "2002"), seatOf("seat-2", "2001")}},
                                                       {"stage_list", QJsonArray{out("2002", "seat-1", 0, 0, 160, 120)}}})),
         msgReport("CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST", 792)},
        {"the assistant empties them",
         [&] { play(QStringLiteral("1002"), kodec::CHANGE_RTC_ROOM_WINDOW_LIST_REQ, {{QStringLiteral("change_rtc_room_window_list"), QJsonObject{}}}); },
         kodec::CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST, expectedRecord("RtcRoomWindowListChangeInfo"),
         msgReport("CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST", 792)},
        // A student who left is listed offline and no longer a member; the lists empty again.
        {"after a student left, the teacher joins again",
         [&] {
             // The student leaves before the next join. The answer then lists 2002 as offline, and
             // their raised hand is gone too, though no step has lowered it.
             control("video_leave", user("2002"));
             // The bans are lifted one after the other, each the counterpart of an earlier step.
             // That is why the lists and the flag are missing from the next join's record. The
             // three broadcasts they cause are checked by the steps without an action.
             link->forbidAllMic(false);
             link->forbidMic(QStringLiteral("2001"), QStringLiteral("Chen Yu"), 2001, false);
             // Student 2002 has already left, yet lifting their camera ban still brings a
             // broadcast, which one of the following steps expects.
             link->videoMute(QStringLiteral("2002"), QStringLiteral("Wang Fang"), 2002, false);
             // Takes back the room setting made before the first join, so the room is left without
             // it for the second.
             service.call(QStringLiteral("set_room"), {{QStringLiteral("rtc_video_disabled_all"), false}});
             // The join comes last so that its answer reflects every change above. The seats are
             // missing because the assistant has emptied them. The teacher keeps number 3 and the
             // first student number 1: the gap left by 2002 is not closed.
             link->joinRtcRoom(1001);
         },
         kodec::JOIN_RTC_ROOM_RES,
         expectedRecord("RtcRoomUserInfos", jsonFields({{"user_list", QJsonArray{rtcUser(chen, 2001, 1), rtcUser(lin, 1001, 3)}},
                                            {"offline_user_list", QJsonArray{QStringLiteral("2002")}}})),
         msgReport("JOIN_RTC_ROOM_RES", 781)},
        {"", nullptr, kodec::FORBID_MIC_ALL_BROADCAST, expectedRecord("forbid_mic"),
         msgReport("FORBID_MIC_ALL_BROADCAST", 542, jsonFields({{"isForbid", false}}))},
        {"", nullptr, kodec::FORBID_RTC_MIC_BROADCAST,
         expectedRecord("forbid_mic", jsonFields({{"user_id", QStringLiteral("2001")}, {"nickname", QStringLiteral("Chen Yu")},
                                      {"channel_user_id", 2001}})),
         msgReport("FORBID_RTC_MIC_BROADCAST", 842,
                   jsonFields({{"user_id", QStringLiteral("2001")}, {"isForbid", false}, {"name", QStringLiteral("Chen Yu")}}))},
        {"", nullptr, kodec::FORBID_RTC_VIDEO_BROADCAST,
         expectedRecord("RtcVideoMute", jsonFields({{"user_id", QStringLiteral("2002")}, {"nickname", QStringLiteral("Wang Fang")},
                                        {"channel_user_id", 2002}})),
         msgReport("FORBID_RTC_VIDEO_BROADCAST", 862,
                   jsonFields({{"user_id", QStringLiteral("2002")}, {"isForbid", false}, {"name", QStringLiteral("Wang Fang")}}))},
        // The older microphone ban has no request here; the test plays the server.
        {"the older microphone ban",
         [&] {
             // The channel id is written as a double because 3000000000 does not fit a signed
             // 32-bit int. The report of this type has keys of its own, userID and channeluid,
             // where the newer ban writes user_id and no channel id.
             push(kodec::FORBID_MIC_BROADCAST,
                  {{QStringLiteral("forbid_mic_broadcast"),
                    QJsonObject{{QStringLiteral("operation"), 1}, {QStringLiteral("user_id"), QStringLiteral("2004")},
                                {QStringLiteral("nickname"), QStringLiteral("周杰")}, {QStringLiteral("channel_user_id"), 3000000000.0}}}});
         },
         kodec::FORBID_MIC_BROADCAST,
         expectedRecord("forbid_mic", jsonFields({{"user_id", QStringLiteral("2004")}, {"nickname", QStringLiteral("周杰")},
                                      {"is_forbid", true}, {"channel_user_id", 3000000000.0}})),
         msgReport("FORBID_MIC_BROADCAST", 532,
                   jsonFields({{"userID", QStringLiteral("2004")}, {"name", QStringLiteral("周杰")}, {"isForbid", true},
                           {"channeluid", 3000000000.0}}))},
        // The open class's switches: the setting's answer reaches nobody, the query's names both.
        {"the open class's switches",
         [&] {
             // The setting goes first and the query after it, so the answer shows the new state.
             // Just the microphone is off, and the camera's flag, being false, is left out of the
             // record.
             link->openClassSetMicCameraStatus(true, false);
             link->openClassGetMicCameraStatus();
         },
         kodec::QUERY_MEDIA_DEVICE_STATUS_RES, expectedRecord("QueryMediaStatusInfo", jsonFields({{"is_mic_disabled", true}})),
         msgReport("QUERY_MEDIA_DEVICE_STATUS_RES", 1221)},
        {"and again",
         [&] {
             // The reverse pair. It shows that a setting replaces both switches, since the
             // microphone's flag is gone again, and that the two are not exchanged on the way
             // back.
             link->openClassSetMicCameraStatus(false, true);
             link->openClassGetMicCameraStatus();
         },
         kodec::QUERY_MEDIA_DEVICE_STATUS_RES, expectedRecord("QueryMediaStatusInfo", jsonFields({{"is_camera_disabled", true}})),
         msgReport("QUERY_MEDIA_DEVICE_STATUS_RES", 1221)},
    };
    runSteps(steps, types);

    // A record of the RTC room's member reached the processor through its Context part.
    const Delivery joined = deliveriesOf(kodec::JOIN_RTC_ROOM_BROADCAST).first();
    // Checked before use, as the next line reads through the pointer.
    ASSERT_NE(joined.as<RtcUserInfo>(), nullptr);
    // The first join broadcast is the one from the first step, so it must name student 2001.
    EXPECT_EQ(joined.as<RtcUserInfo>()->user_id, QStringLiteral("2001"));
}

// Silence proves something only if the message was really sent. So each type is first made to
// reach this client, nine through real requests and ten through pushes. At the end the service's
// log must show it sent while the program's side shows nothing.
TEST_F(ClientVideoAnswers, TypesThatNoCaseParsesReachNobody)
{
    joinRoom();
    const QVector<kodec::MsgType> unparsed{
        kodec::STAGE_UP_RES, kodec::STAGE_UP_BROADCAST, kodec::STAGE_UP_P2P, kodec::STAGE_DOWN_RES,
        kodec::STAGE_DOWN_P2P, kodec::WINDOW_MOVE_BROADCAST, kodec::GET_STAGE_USER_LIST_RES,
        kodec::STAGE_NOTIFICATION_BROADCAST, kodec::REFUSE_STAGE_UP_P2P, kodec::ADD_VIDEO_LIST_RES,
        kodec::ADD_VIDEO_LIST_BROADCAST, kodec::CHANGE_VIDEO_LIST_BROADCAST, kodec::STAGE_UP_1V6_BROADCAST,
        kodec::GET_STAGE_USER_LIST_1V6_RES, kodec::PUBLIC_CLASS_START_STAGE_UP_BROADCAST,
        kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_P2P, kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_BROADCAST,
        kodec::PUBLIC_CLASS_STOP_STAGE_UP_BROADCAST, kodec::MEDIA_DEVICE_SET_RES};
    // The hand broadcast is added to the registered types because it does have a parser. It serves
    // as the marker that ends the wait.
    processor(QStringLiteral("P"), unparsed + QVector<kodec::MsgType>{kodec::RTC_HANDS_UP_BROADCAST});
    const int since = service.nextSeq();

    // The video family's that the service sends on real requests: the teacher's and the
    // assistant's, and a student's that the service plays.
    link->addVideoList(1001);
    // The client's own request and this one from a played student must together give one answer
    // and one broadcast on the client's session, as each type is counted exactly once below.
    play(QStringLiteral("2001"), kodec::ADD_VIDEO_LIST_REQ, {{QStringLiteral("add_video_list"), QJsonObject{{QStringLiteral("channel_user_id"), 2001}}}});
    link->changeVideoList({QStringLiteral("video-2"), QStringLiteral("video-1")});
    link->sendStageUpSimple(QStringLiteral("w1"), QPoint(10, 20), 320, 180);
    link->get1v6StageUserList();
    // The assistant opens the stage, not the teacher, because this client is meant to receive the
    // broadcast of the opening and not the answer to it.
    play(QStringLiteral("1002"), kodec::PUBLIC_CLASS_START_STAGE_UP_REQ);
    // The stage has to be open before its id is read from the room below. Waiting for the
    // broadcast ensures that the played request has been handled.
    ASSERT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("sent")},
                                  {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_START_STAGE_UP_BROADCAST)}},
                                 1, since)
                  .size(),
              1);
    // The id is taken from the service's own state. The client cannot supply it here, since the
    // broadcast that announces the stage is one of those it does not parse.
    const QString stage = text(object(service.call(QStringLiteral("room")), "room").value(QStringLiteral("open_stage")).toObject(),
                               "stage_id");
    // The student is let down before the stage is stopped, as both requests name the open stage
    // and the stop closes it.
    link->publicClassLetUserStageDown(stage, QStringLiteral("2001"));
    link->publicClassStopStageUp(stage);
    link->openClassSetMicCameraStatus(true, true);
    // The rest as the test plays the server.
    for (const kodec::MsgType type : {kodec::STAGE_UP_RES, kodec::STAGE_UP_BROADCAST, kodec::STAGE_UP_P2P, kodec::STAGE_DOWN_RES,
                                      kodec::STAGE_DOWN_P2P, kodec::WINDOW_MOVE_BROADCAST, kodec::GET_STAGE_USER_LIST_RES,
                                      kodec::STAGE_NOTIFICATION_BROADCAST, kodec::REFUSE_STAGE_UP_P2P,
                                      kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_P2P})
        push(type);
    // Packages arrive in order: once this one is in, every one before it has been dispatched.
    control("video_hand", user("2002"));
    // Without this wait the empty lists checked below could simply mean that the messages had not
    // arrived yet.
    ASSERT_TRUE(waitForDeliveries(kodec::RTC_HANDS_UP_BROADCAST));

    // Session 1 is this client's connection. The filter matters because the service logs what it
    // sends to the played people under the same event, and such a message would say nothing about
    // this client.
    for (const kodec::MsgType type : unparsed) {
        EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("sent")}, {QStringLiteral("msg_type"), int(type)},
                                  {QStringLiteral("session"), 1}},
                                 since)
                      .size(),
                  1)
            << int(type) << " reached the client once";
        // Neither a delivery nor a dispatch report is allowed. This is stricter than for the
        // answer to letting a student down, which is not delivered either but is logged.
        EXPECT_TRUE(deliveriesOf(type).isEmpty()) << int(type);
        EXPECT_TRUE(dispatchReports(type).isEmpty()) << int(type) << ": no parser names it";
    }
}

// Two sides are checked: the processor must get the signature in full, while neither the report
// log nor the service's event log may contain it. The second half depends on the first, because
// the searches look for the very text that was delivered.
TEST_F(ClientVideoAnswers, TheSdkSignatureReachesTheProcessorAndNoLog)
{
    joinRoom();
    processor(QStringLiteral("P"), {kodec::GET_TENCENT_CONFIG_RES});
    // Taken before the first query, so that the event searches below cover both answers.
    const int since = service.nextSeq();
    link->getTencentConfig();
    ASSERT_TRUE(waitForDeliveries(kodec::GET_TENCENT_CONFIG_RES));
    const TencentConfig *config = deliveries.first().as<TencentConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->sdk_appid, 1400123456u);
    EXPECT_EQ(config->account_type, 36862u);
    // A copy is kept for two uses: to compare it with the second answer's signature, and to search
    // the logs for it at the end.
    const QString signature = config->user_sig;
    // With at least 32 characters, a match in a log could hardly be a coincidence, and an answer
    // without a signature stops the test here, before the searches.
    ASSERT_GE(signature.size(), 32);
    // The whole report is compared, so an additional entry with the signature would fail here. The
    // application id and the account type are meant to be logged.
    EXPECT_EQ(content(dispatchReports(kodec::GET_TENCENT_CONFIG_RES).first()),
              msgReport("GET_TENCENT_CONFIG_RES", 961, jsonFields({{"sdk_appid", 1400123456}, {"account_type", 36862}})));

    // A second answer, a new signature.
    link->getTencentConfig();
    ASSERT_TRUE(waitForDeliveries(kodec::GET_TENCENT_CONFIG_RES, 2));
    // Each query gets a signature of its own, so one that was delivered earlier does not stand for
    // the current one.
    EXPECT_NE(deliveries.at(1).as<TencentConfig>()->user_sig, signature);

    // Neither the program's report records, of any category, nor the service's event log hold
    // it (the frame's bytes were withheld); the service noted that it sent one.
    reports(QStringLiteral("MSG")); // once every record made so far has landed
    // The rows are read straight from the log's database and not through the helper for MSG
    // records, so that records of other categories are searched as well.
    for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db"), reportMark))
        EXPECT_FALSE(row.content.contains(signature)) << "a report record holds it";
    // The empty filter returns the events of every kind since the mark, not just the sent frames.
    const QJsonArray events = service.events({}, since);
    // The events are turned into one text, so the search reaches nested values and keys that this
    // test does not know by name.
    EXPECT_FALSE(QString::fromUtf8(QJsonDocument(events).toJson()).contains(signature));
    // The service logs the frames it sends as hex, so the plain text alone would miss a signature
    // inside such a dump. The second search uses the hex form of the same bytes.
    EXPECT_FALSE(QString::fromUtf8(QJsonDocument(events).toJson()).contains(QString::fromLatin1(signature.toUtf8().toHex())));
    const QJsonArray sent = service.events({{QStringLiteral("event"), QStringLiteral("secret_sent")}}, since);
    // Two queries, hence two notes. They prove that the signature did leave the service, without
    // which its absence from the log would mean little.
    ASSERT_EQ(sent.size(), 2);
    // The note names the kind of value and not the value itself.
    EXPECT_EQ(text(sent.first().toObject(), "what"), QStringLiteral("user_sig"));
    const QJsonArray frames = service.events({{QStringLiteral("event"), QStringLiteral("sent")},
                                              {QStringLiteral("msg_type"), int(kodec::GET_TENCENT_CONFIG_RES)}},
                                             since);
    ASSERT_EQ(frames.size(), 2);
    // The frame's event is still logged, but marked as withheld and without the hex entry. Other
    // tests rely on that entry for the messages that are not withheld.
    EXPECT_TRUE(frames.first().toObject().value(QStringLiteral("withheld")).toBool());
    EXPECT_FALSE(frames.first().toObject().contains(QStringLiteral("hex")));
}

using ClientOpenClassStage = VideoTest;

// The open class's stage from the teacher's side, a student played by the service: open, a hand,
// the list, the pick, the student up (the room's broadcast), offline on the stage, let down, stop.
TEST_F(ClientOpenClassStage, AStudentComesOnTheStageAndDropsOffIt)
{
    // The frames are taken from the event log and parsed as plain protobuf after their first six
    // bytes, which would not work on a compressed body. The setting is made before the client
    // joins.
    service.call(QStringLiteral("set"), {{QStringLiteral("compress"), QStringLiteral("never")}}); // frames read below
    joinRoom();
    // The last two types are broadcasts that must not be delivered. One of them, the stop's, is
    // used on the service's side to tell when the story is over.
    const QVector<kodec::MsgType> types{
        kodec::PUBLIC_CLASS_START_STAGE_UP_RES, kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES,
        kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES, kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST,
        kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P, kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_RES,
        kodec::PUBLIC_CLASS_STOP_STAGE_UP_RES,
        // Broadcasts no case reads.
        kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_BROADCAST, kodec::PUBLIC_CLASS_STOP_STAGE_UP_BROADCAST};
    processor(QStringLiteral("P"), types);
    const int since = service.nextSeq();
    // The service marks one student; another has been on a stage before.
    service.call(QStringLiteral("set_room"), {{QStringLiteral("stage_marked"), QJsonArray{QStringLiteral("2004")}},
                                              {QStringLiteral("stage_times"), QJsonObject{{QStringLiteral("2001"), 2}}}});

    // Empty until the second step fills it. The actions capture it by reference, so it is declared
    // before the list of steps and lives until they have run. A copy taken when the list is built
    // would still be empty.
    QString stage;
    // An entry in the list of raised hands, made from a member's record. The extra fields are
    // those that differ from a new entry, such as the mark or the number of earlier times on a
    // stage. A student without them is listed with the member's data alone.
    const auto hands = [](const char *id, const char *nickname, QJsonObject more = {}) {
        QJsonObject student = member(id, nickname, 1);
        student.remove(QStringLiteral("user_type")); // 1, as a new entry starts
        for (auto it = more.begin(); it != more.end(); ++it)
            student.insert(it.key(), it.value());
        return student;
    };
    // The order is the one the service demands: a stage, a hand, a pick, then going up. A step
    // moved forward would be refused. The two steps with an empty record wait for no delivery and
    // check the report alone.
    const std::vector<Step> steps{
        // The stage's id comes in the base's first text.
        {"the teacher opens a stage", [&] { link->publicClassStartStageUpReq(); }, kodec::PUBLIC_CLASS_START_STAGE_UP_RES,
         expectedRecord("Context", jsonFields({{"msg", QStringLiteral("stage-1")}})), msgReport("PUBLIC_CLASS_START_STAGE_UP_RES", 1041)},
        {"three students raise a hand, the teacher asks for the first page of two",
         [&] {
             // The id comes from the delivery of the step before, so it can be read only when this
             // action runs, not while the list is being built. The later steps use the same
             // variable.
             stage = deliveriesOf(kodec::PUBLIC_CLASS_START_STAGE_UP_RES).first().copy->msg;
             // The order of the hands decides the pages. With two to a page, 2003 and 2004 make up
             // the first and 2001 the second, while total_num stays at 3 on both. The ids are not
             // in ascending order, so a list sorted by id would fail.
             for (const char *id : {"2003", "2004", "2001"})
                 control("stage_hand", user(id));
             link->publicClassQueryHandsUpUserList(stage, 1, 2);
         },
         kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES,
         expectedRecord("PublicClassQueryHandsUpUserList",
                jsonFields({{"user_list", QJsonArray{hands("2003", "Li Hao"), hands("2004", "Zhou Jie", jsonFields({{"is_marked", true}}))}},
                        {"stage_id", QStringLiteral("stage-1")},
                        {"total_num", 3}})),
         msgReport("PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES", 1061)},
        {"and for the second", [&] { link->publicClassQueryHandsUpUserList(stage, 2, 2); },
         kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES,
         expectedRecord("PublicClassQueryHandsUpUserList",
                jsonFields({{"user_list", QJsonArray{hands("2001", "Chen Yu", jsonFields({{"on_stage_times", 2}}))}},
                        {"stage_id", QStringLiteral("stage-1")},
                        {"total_num", 3}})),
         msgReport("PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES", 1061)},
        // Nothing to read in the pick's answer: an empty Context.
        {"the teacher picks one", [&] { link->publicClassPickHandsUpUserToStage(stage, QStringLiteral("2003"), 1001); },
         kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES, expectedRecord("Context"),
         msgReport("PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES", 1071)},
        {"the student goes up", [&] { control("stage_up", user("2003")); }, kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST,
         expectedRecord("PublicClassUserStageUpInfo", jsonFields({{"stage_id", QStringLiteral("stage-1")}, {"channel_user_id", 2003},
                                                      {"user", member("2003", "Li Hao", 1)}})),
         msgReport("PUBLIC_CLASS_USER_STAGE_UP_BROADCAST", 1082)},
        // The stage and the user id only; the report's name ends in a blank.
        {"and drops off", [&] { control("stage_offline", user("2003")); }, kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P,
         expectedRecord("PublicClassUserStageUpInfo", jsonFields({{"stage_id", QStringLiteral("stage-1")},
                                                      {"user", jsonFields({{"user_id", QStringLiteral("2003")}})}})),
         msgReport("PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P ", 1083)},
        // Logged only: nothing reaches a processor.
        {"the teacher lets the student down", [&] { link->publicClassLetUserStageDown(stage, QStringLiteral("2003")); },
         kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_RES, {}, msgReport("PUBLIC_CLASS_LET_USER_STAGE_DOWN_RES", 1091)},
        {"and stops the stage", [&] { link->publicClassStopStageUp(stage); }, kodec::PUBLIC_CLASS_STOP_STAGE_UP_RES, {},
         msgReport("PUBLIC_CLASS_STOP_STAGE_UP_RES", 1101)},
    };
    // The last answer is in once the service has sent the stop's broadcast to the teacher.
    std::vector<Step> all = steps;
    // The last two steps deliver nothing to a processor, so there is no record to wait for. This
    // extra step provides an end: it waits for the service's last message and then pushes one that
    // is delivered.
    all.push_back({"", [&] {
                       // A failed ASSERT leaves just this lambda and not the whole test. The
                       // marker is then not pushed, so the step fails as well for want of its
                       // delivery.
                       ASSERT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("sent")},
                                                     {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_STOP_STAGE_UP_BROADCAST)},
                                                     {QStringLiteral("session"), 1}},
                                                    1, since)
                                     .size(),
                                 1);
                       // The teacher's session gets nothing after it; a marker from this test
                       // playing the server follows it on the same connection.
                       push(kodec::PUBLIC_CLASS_START_STAGE_UP_RES,
                            {{QStringLiteral("public_class_start_stage_up_res"), QJsonObject{{QStringLiteral("stage_id"), QStringLiteral("marker")}}}});
                   },
                   kodec::PUBLIC_CLASS_START_STAGE_UP_RES, expectedRecord("Context", jsonFields({{"msg", QStringLiteral("marker")}})),
                   msgReport("PUBLIC_CLASS_START_STAGE_UP_RES", 1041)});
    // When this returns, the whole story has been played and the service's log can be read without
    // further waiting.
    runSteps(all, types);

    // The service's side of the road: the pick told the student who picked, the go-up reached
    // the teacher, the drop went to the teacher alone, and the stage is closed.
    const QJsonArray pick = service.events({{QStringLiteral("event"), QStringLiteral("sent")},
                                            {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_P2P)}},
                                           since);
    // Asserted because the element is read right after, and because a single pick must lead to a
    // single notice.
    ASSERT_EQ(pick.size(), 1);
    EXPECT_TRUE(pick.first().toObject().value(QStringLiteral("played")).toBool()) << "to the student the service plays";
    kodec::ResponsePackage told;
    // The event holds the frame as hex text. After decoding, the protobuf package starts at the
    // seventh byte, so the first six are skipped and the length is reduced by the same six.
    const QByteArray frame = QByteArray::fromHex(text(pick.first().toObject(), "hex").toLatin1());
    // The members read below would hold default values if the parse had failed, so the test stops
    // here instead.
    ASSERT_TRUE(told.ParseFromArray(frame.constData() + 6, frame.size() - 6));
    // The head names the receiver. It is the student who was picked, not the teacher who sent the
    // request.
    EXPECT_EQ(told.head_frame().msg_to_user_id(), "2003");
    EXPECT_EQ(told.logical_frame().public_class_pick_hands_up_user_to_stage_p2p().stage_id(), "stage-1");
    // The 1001 passed as the pick's last argument arrives here as the channel id. The teacher's
    // user id is a separate text field with the same digits.
    EXPECT_EQ(told.logical_frame().public_class_pick_hands_up_user_to_stage_p2p().channel_teacher_id(), 1001u);
    EXPECT_EQ(told.logical_frame().public_class_pick_hands_up_user_to_stage_p2p().teacher_id(), "1001");
    const QJsonArray up = requests(kodec::PUBLIC_CLASS_USER_STAGE_UP_REQ, since);
    EXPECT_TRUE(up.isEmpty()) << "the student's request is played, not sent by the client";
    const QJsonArray dropped = service.events({{QStringLiteral("event"), QStringLiteral("sent")},
                                               {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P)}},
                                              since);
    ASSERT_EQ(dropped.size(), 1);
    // The session shows who got the message: the one notice of the drop went to the teacher's
    // connection.
    EXPECT_EQ(dropped.first().toObject().value(QStringLiteral("session")).toInt(), 1);
    // The room is asked again after the stop. A null entry means that no stage is open, which the
    // client itself cannot tell from the deliveries.
    EXPECT_TRUE(object(service.call(QStringLiteral("room")), "room").value(QStringLiteral("open_stage")).isNull());
}

// What the service refuses on the stage's road: another stage's id, a pick without a hand, a
// go-up without a pick; and a student may not open a stage.
TEST_F(ClientOpenClassStage, TheServiceRefusesWhatTheStagesRoadDoesNotAllow)
{
    // The result codes are read from the logged frames, whose bodies are parsed without being
    // decompressed. The setting is made before the client joins.
    service.call(QStringLiteral("set"), {{QStringLiteral("compress"), QStringLiteral("never")}}); // frames read below
    joinRoom();
    const int since = service.nextSeq();
    link->publicClassStartStageUpReq();
    // The stage must be open before the bad requests follow. Otherwise they could be refused
    // because there is no stage at all, and the codes below would not show the reasons that are
    // meant.
    ASSERT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("sent")},
                                  {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_START_STAGE_UP_RES)}},
                                 1, since)
                  .size(),
              1);
    // Three refusals with three causes: an id that is not the open stage's, a pick of a student
    // who raised no hand, and a student going up without having been picked.
    link->publicClassQueryHandsUpUserList(QStringLiteral("stage-9"), 1, 20);
    link->publicClassPickHandsUpUserToStage(QStringLiteral("stage-1"), QStringLiteral("2002"), 1001);
    // The command itself must succeed, as control() checks its ok flag. What is refused is the
    // request that the played student sends because of it, and this shows in the code of the
    // answer.
    control("stage_up", user("2002"));
    // Student 2001 tries to open a stage while the teacher's is open. The result is read from the
    // room's state at the end.
    play(QStringLiteral("2001"), kodec::PUBLIC_CLASS_START_STAGE_UP_REQ);

    // Gets the code from the frame that the service logged, because the answer to the played
    // student does not come to this client. The negative results stand for failures of the test
    // itself: -1 for no answer in time, -2 for a frame that cannot be parsed. They differ from the
    // codes expected below.
    const auto answerCode = [&](kodec::MsgType answerType) {
        const QJsonArray sent = service.waitEvents({{QStringLiteral("event"), QStringLiteral("sent")},
                                                    {QStringLiteral("msg_type"), int(answerType)}},
                                                   1, since);
        if (sent.isEmpty())
            return -1;
        // The last event is taken, so the newest answer of the type counts. As in the test above,
        // the package follows the first six bytes of the frame.
        const QByteArray frame = QByteArray::fromHex(text(sent.last().toObject(), "hex").toLatin1());
        kodec::ResponsePackage answer;
        if (!answer.ParseFromArray(frame.constData() + 6, frame.size() - 6))
            return -2;
        // The cast gives the three return statements the same type, which a lambda without a
        // declared return type needs.
        return int(answer.result_frame().code());
    };
    // Each cause has a code of its own: 4040 for the wrong stage, 4041 for the missing hand and
    // 4042 for the missing pick. The checks would notice if two of them were mixed up.
    EXPECT_EQ(answerCode(kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES), 4040);
    EXPECT_EQ(answerCode(kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES), 4041);
    EXPECT_EQ(answerCode(kodec::PUBLIC_CLASS_USER_STAGE_UP_RES), 4042) << "to the student the service plays";
    // The teacher's own opening was answered with the same message type. The played flag narrows
    // the events to answers that went to people the service plays, so the one found is the
    // student's.
    const QJsonArray opened = service.events({{QStringLiteral("event"), QStringLiteral("sent")},
                                              {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_START_STAGE_UP_RES)},
                                              {QStringLiteral("played"), true}},
                                             since);
    ASSERT_EQ(opened.size(), 1);
    // The room still has the teacher's stage. Had the student's request been carried out, there
    // would be another id here.
    EXPECT_EQ(text(object(service.call(QStringLiteral("room")), "room").value(QStringLiteral("open_stage")).toObject(), "stage_id"),
              QStringLiteral("stage-1"))
        << "the student's open was refused";
}
