// The six-seat class's road in tests: a classroom service of the test's own playing the room and
// its students, the process's WireLink joined as the teacher (or a student), the real facade
// with the video feature's mediator, which makes the six-seat mediator on "get_class_info", and
// the RTC partner in the service's RTC room.
#pragma once

#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QList>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class OVSixVideoView;
class VideoMediator;
class VideoMediator1V6;
class WireLink;

namespace sixseat {

class SixSeatTest : public ::testing::Test
{
protected:
    // The user the client joins as: "1001" the teacher, or a student "2001" ...
    explicit SixSeatTest(QString userId = QStringLiteral("1001"));

    void SetUp() override;
    void TearDown() override;

    // One control request of the service that must succeed.
    QJsonObject control(const QString &cmd, QJsonObject args = {});
    // A simulated student's client joins the RTC room (audience until a window list seats it).
    // video: a pattern name, #rrggbb or none; audio: tone, silence or none.
    void studentJoins(const QString &userId, const QString &video = QStringLiteral("ball"),
                      const QString &audio = QStringLiteral("silence"));
    // "enter_liveroom": the partner joins the channel and the RTC room; true once the answer came.
    bool enterRoom();
    void setLiveStatus(int status);
    // The service's seats and stood-out windows as (window id, user id) texts "0:1001".
    QStringList serviceSeats();
    // Waits until the service holds exactly these seats.
    bool serviceSeatsAre(const QStringList &seats, int timeoutMs = 15000);
    // (window id, user id) of the strip's and the stood-out tiles, as allWindowList gives them.
    QStringList clientSeats() const;
    bool clientSeatsAre(const QStringList &seats, int timeoutMs = 15000);
    // The role of a member of the lesson's channel at the service (1 broadcaster, 2 audience; 0 none).
    int rtcRole(const QString &userId);
    OVSixVideoView *tile(const QString &userId) const;
    // The bodies (the request's one member) of the requests of this type the client sent since.
    QList<QJsonObject> requests(int msgType, int since);
    // Whether the tile shows video (its no-video picture hidden).
    static bool showsVideo(OVSixVideoView *tile);
    QString channel() const;

    ClassroomService service;
    WireLink *link = nullptr;
    VideoMediator *videoMediator = nullptr; // registered while the test runs
    VideoMediator1V6 *mediator = nullptr;   // the six-seat mediator it made
    std::unique_ptr<QWidget> top;           // the top widget: the student table's parent

private:
    QString m_userId;
};

} // namespace sixseat
