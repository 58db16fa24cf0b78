// The six-seat mediator on a student's client, the classroom service playing the teacher: the
// window lists make the own client broadcaster and audience again and return a stood-out tile
// to the strip, a seated leaver's tile waits for the teacher's list, the camera ban stops the
// own camera, and an empty answer during class changes nothing.
#include "sixseatfixture.h"

#include "ovsixvideoview.h"
#include "videolistcomponent.h"
#include "videomediator1v6.h"

#include <testsupport/waituntil.h>

#include <corekit/datasingleton.h>
#include <pulsekit/facade.h>

#include <QJsonArray>

using namespace sixseat;

namespace {

constexpr int kJoinRtcRoomReq = 780;
constexpr int kWindowListReq = 790;
constexpr int kForbidVideoReq = 860;

class SixSeatStudent : public SixSeatTest
{
protected:
    SixSeatStudent() : SixSeatTest(QStringLiteral("2002")) {}

    void SetUp() override
    {
        SixSeatTest::SetUp();
        // The teacher, whom the service plays, is in the room and in its RTC room.
        control(QStringLiteral("enter"), {{QStringLiteral("user_id"), QStringLiteral("1001")}});
        asTeacher(kJoinRtcRoomReq, QStringLiteral("join_rtc_room"), {{QStringLiteral("channel_user_id"), 1001}});
    }

    void asTeacher(int msgType, const QString &member, const QJsonObject &fields)
    {
        control(QStringLiteral("as_user"), {{QStringLiteral("user_id"), QStringLiteral("1001")},
                                            {QStringLiteral("msg_type"), msgType},
                                            {QStringLiteral("message"), QJsonObject{{member, fields}}}});
    }

    // "0:1001" strip seats; "out 1:2002" stood out at a fixed place.
    void publish(const QStringList &seats)
    {
        QJsonArray strip;
        QJsonArray stoodOut;
        for (QString seat : seats) {
            const bool out = seat.startsWith(QStringLiteral("out "));
            seat.remove(QStringLiteral("out "));
            QJsonObject window{{QStringLiteral("window_id"), seat.section(':', 0, 0)},
                               {QStringLiteral("user_id"), seat.section(':', 1)}};
            if (out) {
                window.insert(QStringLiteral("width"), 320);
                window.insert(QStringLiteral("height"), 240);
                window.insert(QStringLiteral("point"), QJsonObject{{QStringLiteral("x"), 2500}, {QStringLiteral("y"), 3000}});
                stoodOut.append(window);
            } else {
                strip.append(window);
            }
        }
        asTeacher(kWindowListReq, QStringLiteral("change_rtc_room_window_list"),
                  {{QStringLiteral("window_list"), strip}, {QStringLiteral("stage_list"), stoodOut}});
    }

    int counterOf(const QString &userId, const QString &key)
    {
        for (const QJsonValue &m : control(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), channel()}})
                                       .value(QStringLiteral("members")).toArray()) {
            if (m.toObject().value(QStringLiteral("uid")).toInt() == userId.toInt())
                return m.toObject().value(QStringLiteral("counters")).toObject().value(key).toInt();
        }
        return -1;
    }
};

} // namespace

TEST_F(SixSeatStudent, AnEmptyAnswerDuringClassChangesNothing)
{
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    const int since = service.nextSeq();
    ASSERT_TRUE(enterRoom());
    setLiveStatus(GlobalEnum::LiveBegun);
    testsupport::waitUntil([] { return false; }, 500);
    EXPECT_TRUE(clientSeats().isEmpty());
    EXPECT_TRUE(requests(kWindowListReq, since).isEmpty());
    EXPECT_EQ(rtcRole(QStringLiteral("2002")), 2);
}

TEST_F(SixSeatStudent, WindowListsMakeTheOwnClientBroadcasterAndAudience)
{
    ASSERT_TRUE(enterRoom());
    publish({"0:1001", "1:2002"});
    ASSERT_TRUE(clientSeatsAre({"0:1001", "1:2002"})) << clientSeats().join(' ').toStdString();
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(QStringLiteral("2002")) == 1; }, 15000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return showsVideo(tile(QStringLiteral("2002"))); }, 20000))
        << "the own camera in the own tile";

    // Stood out, then back in the strip under the same seat: the same tile returns.
    OVSixVideoView *own = tile(QStringLiteral("2002"));
    publish({"0:1001", "out 1:2002"});
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->videoList()->standOutList().contains(own); }, 10000));
    EXPECT_EQ(clientSeats(), QStringList({"1:2002", "0:1001"}));
    publish({"0:1001", "1:2002"});
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->videoList()->standOutList().isEmpty(); }, 10000));
    EXPECT_EQ(tile(QStringLiteral("2002")), own);
    EXPECT_TRUE(mediator->videoList()->stripList().contains(own));

    // Dropped from the list: audience again, the own tile gone.
    publish({"0:1001"});
    EXPECT_TRUE(clientSeatsAre({"0:1001"}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(QStringLiteral("2002")) == 2; }, 15000));
    EXPECT_FALSE(tile(QStringLiteral("2002")));
}

TEST_F(SixSeatStudent, ASeatedLeaversTileWaitsForTheTeachersList)
{
    studentJoins(QStringLiteral("2003"));
    ASSERT_TRUE(enterRoom());
    publish({"0:1001", "1:2002", "2:2003"});
    ASSERT_TRUE(clientSeatsAre({"0:1001", "1:2002", "2:2003"}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return showsVideo(tile(QStringLiteral("2003"))); }, 20000));

    QString leaver = QStringLiteral("2003");
    Facade::getInstance()->sendNotification(QStringLiteral("leave_room_broadcast"), &leaver);
    ASSERT_TRUE(tile(leaver));
    EXPECT_FALSE(showsVideo(tile(leaver)));
    EXPECT_TRUE(mediator->userById(leaver)->is_offline);
    const int since = service.nextSeq();
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(requests(kWindowListReq, since).isEmpty()) << "a student publishes nothing";

    publish({"0:1001", "1:2002"});
    EXPECT_TRUE(clientSeatsAre({"0:1001", "1:2002"}));
    EXPECT_FALSE(tile(leaver));
    EXPECT_FALSE(mediator->userById(leaver));
}

// On a student's client the camera ban of the own user reaches the partner: the own camera stops.
TEST_F(SixSeatStudent, TheCameraBanStopsTheOwnCamera)
{
    ASSERT_TRUE(enterRoom());
    publish({"0:1001", "1:2002"});
    ASSERT_TRUE(testsupport::waitUntil([&] { return rtcRole(QStringLiteral("2002")) == 1; }, 15000));
    const int start = counterOf(QStringLiteral("2002"), QStringLiteral("video_in"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return counterOf(QStringLiteral("2002"), QStringLiteral("video_in")) > start + 10; }, 15000));

    asTeacher(kForbidVideoReq, QStringLiteral("forbid_rct_video"),
              {{QStringLiteral("user_id"), QStringLiteral("2002")}, {QStringLiteral("operation"), 1}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->userById(QStringLiteral("2002"))->is_video_disabled; }, 10000));
    // The counter settles: a second without packets.
    int last = -1;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const int now = counterOf(QStringLiteral("2002"), QStringLiteral("video_in"));
        const bool still = now == last;
        last = now;
        if (!still)
            testsupport::waitUntil([] { return false; }, 1000);
        return still;
    }, 20000)) << "the own camera goes on sending";
}
