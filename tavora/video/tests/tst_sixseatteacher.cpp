// The six-seat mediator on a teacher's client, against the classroom service: its interests, the
// join answer's records and seats, the teacher taking the stage, users joining and leaving, the
// forbids, the grant, hands up, stage up past six students, a lost connection and the reenters.
#include "sixseatfixture.h"

#include "ovsixvideoview.h"
#include "studentmanagementview.h"
#include "stustatusinfo.h"
#include "videolistcomponent.h"
#include "videomediator1v6.h"
#include "videopartneragora.h"

#include <testsupport/gallery.h>
#include <testsupport/notificationrecorder.h>
#include <testsupport/waituntil.h>

#include <corekit/datasingleton.h>
#include <pulsekit/facade.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/rtcroomuserinfos.h>

#include <corekit/clickablelabel.h>

#include <QJsonArray>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

using namespace sixseat;

namespace {

constexpr int kForbidMicReq = 840;
constexpr int kForbidVideoReq = 860;
constexpr int kJoinRtcRoomReq = 780;
constexpr int kWindowListReq = 790;

class SixSeatTeacher : public SixSeatTest
{
};

RtcUserInfo member(const char *id, quint32 userType = 1)
{
    RtcUserInfo user;
    user.user_id = QString::fromLatin1(id);
    user.nickname = QStringLiteral("nick ") + user.user_id;
    user.channel_user_id = user.user_id.toUInt();
    user.user_type = userType;
    return user;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST_F(SixSeatTeacher, InterestsAndTheirPriorities)
{
    const QMultiMap<int, QString> &interests = mediator->getListNotificationInterests();
    EXPECT_EQ(interests.size(), 28);
    EXPECT_EQ(sorted(interests.values(10)), QStringList({"enter_liveroom", "leave_liveroom"}));
    EXPECT_EQ(sorted(interests.values(0)),
              sorted({"revoke_privilege", "grant_privilege", "addgrantusertolist", "teacher_temp_leave_room_broadcast",
                      "finish_get_students_rank_scores", "update_video_score", "leave_room_broadcast", "live_status_changed",
                      "forbid_rtc_mic_broadcast", "forbid_all_mic_broadcast", "join_rtc_room_res", "join_rtc_room_broadcast",
                      "rtc_hands_up_broadcast", "stand_out_window_move", "change_rtc_room_window_list_broadcast",
                      "forbid_rct_video", "open_setting", "stage_up_down", "student_management_open",
                      "grant_privilege_broadcast", "revoke_grant_privilege_broadcast", "reenter_liveroom",
                      "lost_connect_in_room", "change_device", "userlist_change", "open_media"}));
}

// The answer as the proxy hands it on: offline users dropped (ids compared exactly), the flags
// from the lists, the authorised element made the grant user, windows without a record left out
// and the cleaned lists published.
TEST_F(SixSeatTeacher, TheJoinAnswerKeepsTheOnlineUsersAndPublishesTheCleanedSeats)
{
    ASSERT_TRUE(enterRoom());
    const int since = service.nextSeq();
    testsupport::NotificationRecorder joined({QStringLiteral("join_rtc_room_success")});
    RtcRoomUserInfos answer;
    RtcUserInfo granted = member("2002");
    granted.is_authorized = true;
    answer.user_list = {member("1001", 3), member("2001"), granted, member("2003"), member("2004")};
    answer.offline_user_list = QStringList{QStringLiteral("2001"), QStringLiteral("2004 ")};
    answer.mic_disabled_list = QStringList{QStringLiteral("2002"), QStringLiteral("2003x")};
    answer.hands_up_list = QStringList{QStringLiteral("2003")};
    answer.video_disabled_list = QStringList{QStringLiteral("2004")};
    answer.window_list = {RtcRoomWindowInfo(QStringLiteral("0"), QStringLiteral("1001")),
                          RtcRoomWindowInfo(QStringLiteral("1"), QStringLiteral("2001")),
                          RtcRoomWindowInfo(QStringLiteral("2"), QStringLiteral("2999")),
                          RtcRoomWindowInfo(QStringLiteral("3"), QStringLiteral("2003"))};
    Facade::getInstance()->sendNotification(QStringLiteral("join_rtc_room_res"), &answer);

    EXPECT_EQ(joined.seen, QStringList({"join_rtc_room_success"}));
    QStringList kept;
    for (const stage_user_info *user : mediator->users())
        kept << QStringLiteral("%1 seat=%2 mic=%3 hand=%4 camera=%5 granted=%6")
                    .arg(user->user_id, user->window_id)
                    .arg(user->is_mic_disabled)
                    .arg(user->is_hands_up)
                    .arg(user->is_video_disabled)
                    .arg(user->is_authorized);
    EXPECT_EQ(kept, QStringList({"1001 seat=0 mic=0 hand=0 camera=0 granted=0", "2002 seat= mic=1 hand=0 camera=0 granted=1",
                                 "2003 seat=3 mic=0 hand=1 camera=0 granted=0", "2004 seat= mic=0 hand=0 camera=1 granted=0"}));
    EXPECT_EQ(DataSingleton::Instance()->getGrantUser(), QStringLiteral("2002"));
    EXPECT_EQ(clientSeats(), QStringList({"0:1001", "3:2003"}));
    EXPECT_TRUE(serviceSeatsAre({"0:1001", "3:2003"}));
    EXPECT_EQ(requests(kWindowListReq, since).size(), 1);
}

// Class has begun and the room holds no seats: the teacher takes seat "0", the students fill "1"
// on in the polling order, the list goes out, and the students' clients start sending.
TEST_F(SixSeatTeacher, DuringClassAnEmptyAnswerSeatsTheTeacherAndFillsTheSeats)
{
    for (const char *id : {"2001", "2002", "2003"})
        studentJoins(QString::fromLatin1(id));
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    ASSERT_TRUE(enterRoom());
    const QStringList seats{"0:1001", "1:2001", "2:2002", "3:2003"};
    EXPECT_TRUE(serviceSeatsAre(seats)) << serviceSeats().join(' ').toStdString();
    EXPECT_TRUE(clientSeatsAre(seats)) << clientSeats().join(' ').toStdString();
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole("1001") == 1 && rtcRole("2003") == 1; }, 15000));
    // The students' pictures reach their tiles; the own tile shows the own camera.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return showsVideo(tile(QStringLiteral("2001"))) && showsVideo(tile(QStringLiteral("2003")))
               && showsVideo(tile(QStringLiteral("1001")));
    }, 20000));
    EXPECT_EQ(rtcRole("2004"), 0) << "a student who never joined is nowhere";
}

// The teacher's client hears of the class begun twice, from its own change and from the server's
// broadcast: the second time the seated students keep their seats.
TEST_F(SixSeatTeacher, TheClassBegunTwiceKeepsTheSeatedStudents)
{
    for (const char *id : {"2001", "2002", "2003"})
        studentJoins(QString::fromLatin1(id));
    ASSERT_TRUE(enterRoom());
    setLiveStatus(GlobalEnum::LiveBegun);
    const QStringList seats{"0:1001", "1:2001", "2:2002", "3:2003"};
    ASSERT_TRUE(clientSeatsAre(seats)) << clientSeats().join(' ').toStdString();
    ASSERT_TRUE(serviceSeatsAre(seats)) << serviceSeats().join(' ').toStdString();
    const int since = service.nextSeq();
    setLiveStatus(GlobalEnum::LiveBegun);
    EXPECT_EQ(clientSeats(), seats);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !requests(kWindowListReq, since).isEmpty(); }, 10000));
    EXPECT_TRUE(serviceSeatsAre(seats)) << serviceSeats().join(' ').toStdString();
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole("2001") == 1 && rtcRole("2003") == 1; }, 15000))
        << "the students stay broadcasters";
}

// Users joining: every join asks the service to set the microphone (forbidden while the teacher
// muted all), a new user is staged up during class, a seated user who comes back keeps the seat.
TEST_F(SixSeatTeacher, JoinsAskForTheMicrophoneAndStageNewUsersUp)
{
    ASSERT_TRUE(enterRoom());
    setLiveStatus(GlobalEnum::LiveBegun);
    ASSERT_TRUE(serviceSeatsAre({"0:1001"}));
    int since = service.nextSeq();
    studentJoins(QStringLiteral("2001"));
    EXPECT_TRUE(serviceSeatsAre({"0:1001", "1:2001"}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !requests(kForbidMicReq, since).isEmpty(); }, 10000));
    EXPECT_EQ(requests(kForbidMicReq, since).first().value(QStringLiteral("operation")).toInt(), 0);

    // The mute-all button of the teacher's own tile forbids every seated student.
    OVSixVideoView *own = tile(QStringLiteral("1001"));
    ASSERT_TRUE(own);
    emit own->forbidAll(true);
    EXPECT_TRUE(mediator->teacherMutedAll());
    since = service.nextSeq();
    studentJoins(QStringLiteral("2002"));
    EXPECT_TRUE(serviceSeatsAre({"0:1001", "1:2001", "2:2002"}));
    // The mute-all's own request for 2001 may reach the service after the mark: look for 2002's.
    const auto forbidOf2002 = [&] {
        for (const QJsonObject &request : requests(kForbidMicReq, since)) {
            if (request.value(QStringLiteral("user_id")).toString() == QLatin1String("2002"))
                return request;
        }
        return QJsonObject();
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return !forbidOf2002().isEmpty(); }, 10000));
    EXPECT_EQ(forbidOf2002().value(QStringLiteral("operation")).toInt(), 1);

    // 2001 comes back while seated: its tile stays in seat "1", nobody is staged up anew.
    OVSixVideoView *before = tile(QStringLiteral("2001"));
    since = service.nextSeq();
    studentJoins(QStringLiteral("2001"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !requests(kForbidMicReq, since).isEmpty(); }, 10000));
    EXPECT_EQ(tile(QStringLiteral("2001")), before);
    EXPECT_EQ(clientSeats(), QStringList({"0:1001", "1:2001", "2:2002"}));
    EXPECT_TRUE(requests(kWindowListReq, since).isEmpty());
}

// Granting a second user first withdraws the first grant, without its nickname.
TEST_F(SixSeatTeacher, ASecondGrantWithdrawsTheFirst)
{
    studentJoins(QStringLiteral("2001"));
    studentJoins(QStringLiteral("2002"));
    ASSERT_TRUE(enterRoom());
    testsupport::NotificationRecorder grants({QStringLiteral("grant_up_down")}, [](void *body) {
        const auto *grant = static_cast<grant_user_info *>(body);
        return QStringLiteral("%1/%2/%3/%4").arg(grant->user_id, grant->nickname).arg(grant->type).arg(grant->granted);
    });
    ASSERT_TRUE(mediator->studentView());
    emit mediator->studentView()->sigAuthorize(QStringLiteral("2001"), true);
    emit mediator->studentView()->sigAuthorize(QStringLiteral("2002"), true);
    EXPECT_EQ(grants.seen, QStringList({"grant_up_down:2001/Chen Yu/1/1", "grant_up_down:2001//1/0",
                                        "grant_up_down:2002/Wang Fang/1/1"}));
    EXPECT_EQ(DataSingleton::Instance()->getGrantUser(), QStringLiteral("2002"));
    emit mediator->studentView()->sigAuthorize(QStringLiteral("2002"), false);
    EXPECT_EQ(grants.seen.last(), QStringLiteral("grant_up_down:2002/Wang Fang/1/0"));
    EXPECT_FALSE(DataSingleton::Instance()->hasGrantUser());
}

// A raised hand of a student without a seat tells the hidden student table's button; 2000 ms
// after the last word of that hand the hand is shown down again. A shown table is not told.
TEST_F(SixSeatTeacher, HandsUpTellTheHiddenStudentTableAndTimeOut)
{
    studentJoins(QStringLiteral("2001"));
    ASSERT_TRUE(enterRoom());
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    testsupport::NotificationRecorder button({QStringLiteral("student_management_button_status_changed")},
                                             [](void *body) { return QString::number(*static_cast<int *>(body)); });
    StudentManagementView *table = mediator->studentView();
    ASSERT_TRUE(table && !table->isVisible());
    control(QStringLiteral("video_hand"), {{QStringLiteral("user_id"), QStringLiteral("2001")}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !button.seen.isEmpty(); }, 10000));
    EXPECT_EQ(button.seen, QStringList({"student_management_button_status_changed:1"}));
    EXPECT_TRUE(table->students().at(0).handsUp);
    EXPECT_TRUE(testsupport::waitUntil([&] { return button.seen.size() == 2; }, 10000));
    EXPECT_EQ(button.seen.last(), QStringLiteral("student_management_button_status_changed:0"));
    EXPECT_FALSE(table->students().at(0).handsUp);

    Facade::getInstance()->sendNotification(QStringLiteral("student_management_open"), nullptr);
    EXPECT_TRUE(table->isVisible());
    control(QStringLiteral("video_hand"), {{QStringLiteral("user_id"), QStringLiteral("2001")}, {QStringLiteral("operation"), 0}});
    control(QStringLiteral("video_hand"), {{QStringLiteral("user_id"), QStringLiteral("2001")}});
    EXPECT_TRUE(testsupport::waitUntil([&] { return table->students().at(0).handsUp; }, 10000));
    testsupport::waitUntil([] { return false; }, 2500);
    EXPECT_EQ(button.seen.size(), 2) << "a shown table hears nothing";
}

// Six students seated; the seventh, staged up from the table, takes the first student seat of the
// strip; the teacher's seat "0" stays the teacher's.
TEST_F(SixSeatTeacher, ASeventhStudentTakesAStudentsSeatNeverTheTeachers)
{
    QStringList ids;
    for (int n = 1; n <= 7; ++n) {
        const QString id = QString::number(2000 + n);
        if (n > 4)
            control(QStringLiteral("enter"), {{QStringLiteral("user_id"), id}});
        ids << id;
    }
    for (int n = 0; n < 6; ++n)
        studentJoins(ids.at(n), QStringLiteral("none"), QStringLiteral("none"));
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    ASSERT_TRUE(enterRoom());
    ASSERT_TRUE(serviceSeatsAre({"0:1001", "1:2001", "2:2002", "3:2003", "4:2004", "5:2005", "6:2006"}))
        << serviceSeats().join(' ').toStdString();
    // A seventh who joins during class finds seven windows and is not staged up by itself.
    studentJoins(ids.at(6), QStringLiteral("none"), QStringLiteral("none"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->userById(QStringLiteral("2007")); }, 10000));
    EXPECT_EQ(clientSeats().size(), 7);

    emit mediator->studentView()->sigStageUp(QStringLiteral("2007"));
    EXPECT_FALSE(tile(QStringLiteral("2001")));
    EXPECT_TRUE(tile(QStringLiteral("2007")));
    EXPECT_EQ(mediator->userById(QStringLiteral("2007"))->window_id, QStringLiteral("1"));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return sorted(serviceSeats()) == QStringList({"0:1001", "1:2007", "2:2002", "3:2003", "4:2004", "5:2005", "6:2006"});
    }, 10000)) << serviceSeats().join(' ').toStdString();
    // Without a record nobody loses a seat.
    emit mediator->studentView()->sigStageUp(QStringLiteral("2999"));
    EXPECT_EQ(clientSeats().size(), 7);
    EXPECT_TRUE(tile(QStringLiteral("2002")));
}

// A seated student leaves the room: the teacher's client drops the tile and publishes the seats.
TEST_F(SixSeatTeacher, ASeatedLeaverLosesTheSeat)
{
    studentJoins(QStringLiteral("2001"));
    studentJoins(QStringLiteral("2002"));
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    ASSERT_TRUE(enterRoom());
    ASSERT_TRUE(serviceSeatsAre({"0:1001", "1:2001", "2:2002"}));
    QString leaver = QStringLiteral("2001");
    Facade::getInstance()->sendNotification(QStringLiteral("leave_room_broadcast"), &leaver);
    EXPECT_FALSE(tile(leaver));
    EXPECT_FALSE(mediator->userById(leaver));
    EXPECT_TRUE(serviceSeatsAre({"0:1001", "2:2002"}));
    // One without a seat only loses the record.
    studentJoins(QStringLiteral("2003"));
    setLiveStatus(GlobalEnum::LiveFinished);
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->userById(QStringLiteral("2003")); }, 10000));
    leaver = QStringLiteral("2003");
    Facade::getInstance()->sendNotification(QStringLiteral("leave_room_broadcast"), &leaver);
    EXPECT_FALSE(mediator->userById(leaver));
}

// Forbids from the staff: the microphone ban reaches the tile, the record and the partner; the
// camera ban the tile and the record only (on a teacher's client the partner keeps its camera).
TEST_F(SixSeatTeacher, ForbidsReachTheTilesAndOnlyTheMicrophoneTheTeachersPartner)
{
    studentJoins(QStringLiteral("2001"));
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    ASSERT_TRUE(enterRoom());
    ASSERT_TRUE(serviceSeatsAre({"0:1001", "1:2001"}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return showsVideo(tile(QStringLiteral("1001"))); }, 20000));

    // The table's camera click bans the student's camera at the service; the simulated
    // student's video stops at the relay.
    emit mediator->studentView()->sigVideoMute(QStringLiteral("2001"), true);
    EXPECT_TRUE(mediator->userById(QStringLiteral("2001"))->is_video_disabled);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const QJsonArray students = control(QStringLiteral("six_seat_students")).value(QStringLiteral("students")).toArray();
        return students.first().toObject().value(QStringLiteral("banned")).toArray().contains(QStringLiteral("video"));
    }, 10000));

    // The assistant bans the teacher's own camera: the tile shows it, the camera goes on.
    control(QStringLiteral("as_user"), {{QStringLiteral("user_id"), QStringLiteral("1002")},
                                        {QStringLiteral("msg_type"), kForbidVideoReq},
                                        {QStringLiteral("message"), QJsonObject{{QStringLiteral("forbid_rct_video"),
                                                                                 QJsonObject{{QStringLiteral("user_id"), QStringLiteral("1001")},
                                                                                             {QStringLiteral("operation"), 1}}}}}});
    EXPECT_TRUE(testsupport::waitUntil([&] { return mediator->userById(QStringLiteral("1001"))->is_video_disabled; }, 10000));
    auto *partner = qobject_cast<VideoPartnerAgora *>(mediator->partner());
    ASSERT_TRUE(partner);
    const int videoIn = [&] {
        for (const QJsonValue &m : control(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), channel()}})
                                       .value(QStringLiteral("members")).toArray()) {
            if (m.toObject().value(QStringLiteral("uid")).toInt() == 1001)
                return m.toObject().value(QStringLiteral("counters")).toObject().value(QStringLiteral("video_in")).toInt();
        }
        return -1;
    }();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        for (const QJsonValue &m : control(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), channel()}})
                                       .value(QStringLiteral("members")).toArray()) {
            if (m.toObject().value(QStringLiteral("uid")).toInt() == 1001)
                return m.toObject().value(QStringLiteral("counters")).toObject().value(QStringLiteral("video_in")).toInt()
                       > videoIn + 10;
        }
        return false;
    }, 15000)) << "the teacher's camera keeps sending";
}

// A lost connection empties the room's picture; reentering joins the RTC room again, with the
// request when the partner is still in its channel, else through the partner's rejoin.
TEST_F(SixSeatTeacher, ALostConnectionAndBothWaysBack)
{
    studentJoins(QStringLiteral("2001"));
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    // The engine gives an interrupted connection up soon (read when the partner makes it).
    qputenv("TAVORA_RTC_LOST_MS", "1500");
    const bool entered = enterRoom();
    qunsetenv("TAVORA_RTC_LOST_MS");
    ASSERT_TRUE(entered);
    ASSERT_TRUE(clientSeatsAre({"0:1001", "1:2001"}));

    Facade::getInstance()->sendNotification(QStringLiteral("lost_connect_in_room"), nullptr);
    EXPECT_FALSE(mediator->joinedRtcRoom());
    EXPECT_TRUE(mediator->users().isEmpty());
    EXPECT_TRUE(clientSeats().isEmpty());
    EXPECT_FALSE(tile(QStringLiteral("2001")));

    ASSERT_TRUE(mediator->partner()->isInChannel());
    int since = service.nextSeq();
    Facade::getInstance()->sendNotification(QStringLiteral("reenter_liveroom"), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return mediator->joinedRtcRoom(); }, 15000));
    EXPECT_EQ(requests(kJoinRtcRoomReq, since).size(), 1);
    // The service's seats come back with the answer.
    EXPECT_TRUE(clientSeatsAre({"0:1001", "1:2001"}));

    // Out of the channel: the partner joins it again, which ends in the join request.
    Facade::getInstance()->sendNotification(QStringLiteral("lost_connect_in_room"), nullptr);
    control(QStringLiteral("rtc_close"), {{QStringLiteral("channel"), channel()}, {QStringLiteral("uid"), 1001},
                                          {QStringLiteral("refuse_ms"), 4000}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !mediator->partner()->isInChannel(); }, 15000));
    since = service.nextSeq();
    Facade::getInstance()->sendNotification(QStringLiteral("reenter_liveroom"), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return mediator->joinedRtcRoom(); }, 30000));
    EXPECT_FALSE(service.events({{QStringLiteral("event"), QStringLiteral("rtc_join")}, {QStringLiteral("uid"), 1001}}, since).isEmpty());
    EXPECT_TRUE(clientSeatsAre({"0:1001", "1:2001"}));
}

namespace {

// The table's cell of a user (the hidden last column holds the user id).
ClickableLabel *tableButton(StudentManagementView *table, const QString &userId, int column)
{
    auto *cells = table->findChild<QTableWidget *>();
    for (int row = 0; cells && row < cells->rowCount(); ++row) {
        auto *id = qobject_cast<QLabel *>(cells->cellWidget(row, 8));
        if (id && id->text() == userId)
            return qobject_cast<ClickableLabel *>(cells->cellWidget(row, column));
    }
    return nullptr;
}

QStringList tableIds(StudentManagementView *table)
{
    QStringList ids;
    for (const StuStatusInfo &student : table->students())
        ids << student.userId;
    return ids;
}

} // namespace

// The student table end to end: the room's students, a microphone click that bans at the
// service (the broadcast keeps the button selected), a hand's mark, the polling staging the
// students off stage up in turn, and the tool bar's button opening it.
TEST_F(SixSeatTeacher, TheStudentTableEndToEnd)
{
    QStringList ids;
    for (int n = 1; n <= 8; ++n) {
        const QString id = QString::number(2000 + n);
        if (n > 4)
            control(QStringLiteral("enter"), {{QStringLiteral("user_id"), id}});
        studentJoins(id, QStringLiteral("none"), QStringLiteral("none"));
        ids << id;
    }
    ASSERT_TRUE(enterRoom());
    StudentManagementView *table = mediator->studentView();
    ASSERT_TRUE(table);
    EXPECT_EQ(tableIds(table), ids);
    Facade::getInstance()->sendNotification(QStringLiteral("student_management_open"), nullptr);
    ASSERT_TRUE(table->isVisible());

    ClickableLabel *mic = tableButton(table, QStringLiteral("2003"), 3);
    ASSERT_TRUE(mic);
    QTest::mouseClick(mic, Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const QJsonObject room = control(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
        return room.value(QStringLiteral("rtc_mic_disabled")).toArray().contains(QStringLiteral("2003"));
    }, 10000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return mediator->userById(QStringLiteral("2003"))->is_mic_disabled; }, 10000));
    EXPECT_TRUE(tableButton(table, QStringLiteral("2003"), 3)->getSelect());

    control(QStringLiteral("video_hand"), {{QStringLiteral("user_id"), QStringLiteral("2005")}});
    EXPECT_TRUE(testsupport::waitUntil([&] {
        for (const StuStatusInfo &student : table->students()) {
            if (student.userId == QLatin1String("2005"))
                return student.handsUp;
        }
        return false;
    }, 10000));

    // Class begins: six students sit. Each polling tick seats the student it proposes in the
    // first student seat of the strip, whose holder leaves, and moves the polling on once more.
    setLiveStatus(GlobalEnum::LiveBegun);
    ASSERT_TRUE(clientSeatsAre({"0:1001", "1:2001", "2:2002", "3:2003", "4:2004", "5:2005", "6:2006"}))
        << clientSeats().join(' ').toStdString();
    table->onVideoPollingChecked();
    table->onVideoPollingTimeout();
    EXPECT_EQ(mediator->userById(QStringLiteral("2007"))->window_id, QStringLiteral("1"));
    EXPECT_FALSE(tile(QStringLiteral("2001")));
    table->onVideoPollingTimeout();
    EXPECT_EQ(mediator->userById(QStringLiteral("2001"))->window_id, QStringLiteral("2"));
    EXPECT_FALSE(tile(QStringLiteral("2002")));
    EXPECT_FALSE(tile(QStringLiteral("2008"))) << "passed over by the polling's second step";
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return sorted(serviceSeats()) == QStringList({"0:1001", "1:2007", "2:2001", "3:2003", "4:2004", "5:2005", "6:2006"});
    }, 10000)) << serviceSeats().join(' ').toStdString();
}

// The picture of a class under way: the teacher's own camera (the engine's test picture on a
// machine without one) in seat "0" and three students' moving pictures in theirs.
TEST_F(SixSeatTeacher, PictureOfAClassUnderWay)
{
    const char *const patterns[] = {"ball", "smpte", "snow"};
    for (int n = 0; n < 3; ++n)
        studentJoins(QString::number(2001 + n), QString::fromLatin1(patterns[n]));
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    ASSERT_TRUE(enterRoom());
    ASSERT_TRUE(mediator->videoList());
    mediator->videoList()->setViewGeometry(20, 20, 1240, 140);
    ASSERT_TRUE(clientSeatsAre({"0:1001", "1:2001", "2:2002", "3:2003"}));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return showsVideo(tile(QStringLiteral("1001"))) && showsVideo(tile(QStringLiteral("2001")))
               && showsVideo(tile(QStringLiteral("2002"))) && showsVideo(tile(QStringLiteral("2003")));
    }, 20000));
    // A few frames more, so that every tile has drawn one.
    testsupport::waitUntil([] { return false; }, 1500);
    const QPixmap picture = top->grab(QRect(0, 0, 1280, 180));
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-six-seat-class"), picture).isEmpty());
}
