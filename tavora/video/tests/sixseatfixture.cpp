/*
 * Brings up a whole six-seat lesson for a test and takes it down again. SetUp starts the service,
 * points the process's environment and settings at it, fills the shared DataSingleton, joins as
 * the user and then has the facade make the mediator; the port, the link and the mediator are each
 * needed by a later step, so the order matters. Tests act through control requests to the service
 * or through facade notifications, and compare the two sides' seats as texts by polling. TearDown
 * goes back from the mediator to the link and copes with a SetUp that stopped halfway.
 */
#include "sixseatfixture.h"

#include "ovsixvideoview.h"
#include "videolistcomponent.h"
#include "videomediator.h"
#include "videomediator1v6.h"

#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <mirrow/mirrow.h>
#include <pulsekit/facade.h>
#include <wirelink/joinroominfo.h>

#include <QSettings>

namespace sixseat {

namespace {

const char *const kAppId = "6b1d9f3e8c4e52a7b9f2d3c4e5f6a7b8";

QString seatText(const QJsonObject &window)
{
    return window.value(QStringLiteral("window_id")).toString() + QLatin1Char(':')
           + window.value(QStringLiteral("user_id")).toString();
}

} // namespace

SixSeatTest::SixSeatTest(QString userId)
    : m_userId(std::move(userId))
{
}

void SixSeatTest::SetUp()
{
    QString error;
    // A failed ASSERT leaves SetUp and the test body is not run, but TearDown still is; that is
    // why it checks the pointers.
    ASSERT_TRUE(service.start(&error, {QStringLiteral("--rtc-app-id"), QString::fromLatin1(kAppId)})) << error.toStdString();
    qputenv("TAVORA_RTC_ROOM", "127.0.0.1:" + QByteArray::number(service.rtcPort()));
    CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/agora/appid"), QString::fromLatin1(kAppId));
    control(QStringLiteral("set_room"), {{QStringLiteral("class_type"), 2}});

    DataSingleton *state = DataSingleton::Instance();
    top = std::make_unique<QWidget>();
    top->resize(1280, 720);
    top->show();
    state->m_pTopWidget = top.get();
    state->setClassType(GlobalEnum::ClassTypeOVS);
    state->setPartner(GlobalEnum::PartnerRtcEngine);
    state->setLiveStatus(GlobalEnum::LiveNotBegun);
    state->setSmallVideoSize(QSizeF(160, 120));
    state->removeGrantUser();

    link = roomclient::pointAt(service);
    ASSERT_TRUE(roomclient::joinAs(link, m_userId));
    videoMediator = new VideoMediator;
    // Registered before the notification goes out, or nobody would make the six-seat mediator that
    // is fetched next.
    Facade::getInstance()->registerMediator(videoMediator);
    Facade::getInstance()->sendNotification(QStringLiteral("get_class_info"), nullptr);
    mediator = dynamic_cast<VideoMediator1V6 *>(videoMediator->videoMediator());
    ASSERT_NE(mediator, nullptr) << "no six-seat mediator for class type 2";
}

void SixSeatTest::TearDown()
{
    if (videoMediator) {
        // The video feature's mediator drops the six-seat one on leaving.
        Facade::getInstance()->sendNotification(QStringLiteral("leave_liveroom"), nullptr);
        // Taken out of the facade before the delete, so that the facade holds no pointer to a
        // deleted mediator.
        Facade::getInstance()->removeMediator(videoMediator->getMediatorName());
        delete videoMediator;
        videoMediator = nullptr;
        mediator = nullptr;
    }
    // Cleared before the widget goes, so that the singleton is not left pointing at a deleted one.
    DataSingleton::Instance()->m_pTopWidget = nullptr;
    DataSingleton::Instance()->removeGrantUser();
    top.reset();
    if (link)
        roomclient::takeOff(link, service);
}

QJsonObject SixSeatTest::control(const QString &cmd, QJsonObject args)
{
    const QJsonObject answer = service.call(cmd, args);
    // A refusal is recorded but does not stop the test; the answer is returned either way, and its
    // missing fields read as empty or zero.
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

void SixSeatTest::studentJoins(const QString &userId, const QString &video, const QString &audio)
{
    control(QStringLiteral("six_seat_join"),
            {{QStringLiteral("user_id"), userId}, {QStringLiteral("video"), video}, {QStringLiteral("audio"), audio}});
}

bool SixSeatTest::enterRoom()
{
    Facade::getInstance()->sendNotification(QStringLiteral("enter_liveroom"), nullptr);
    return testsupport::waitUntil([&] { return mediator && mediator->joinedRtcRoom(); }, 20000);
}

void SixSeatTest::setLiveStatus(int status)
{
    // Stored first, so a receiver that reads the singleton during the notification finds the new
    // status. The body is the address of this parameter and is good only until this method
    // returns.
    DataSingleton::Instance()->setLiveStatus(static_cast<GlobalEnum::LiveStatus>(status));
    Facade::getInstance()->sendNotification(QStringLiteral("live_status_changed"), &status);
}

QStringList SixSeatTest::serviceSeats()
{
    const QJsonObject room = control(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
    QStringList seats;
    for (const QJsonValue &window : room.value(QStringLiteral("rtc_windows")).toArray())
        seats << seatText(window.toObject());
    for (const QJsonValue &window : room.value(QStringLiteral("rtc_stood_out")).toArray())
        seats << QStringLiteral("out ") + seatText(window.toObject());
    return seats;
}

bool SixSeatTest::serviceSeatsAre(const QStringList &seats, int timeoutMs)
{
    // Order counts too: the seats as the service lists them, then the stood-out ones. Every poll
    // is a control request, so one refused poll fails the test even if a later one matches.
    return testsupport::waitUntil([&] { return serviceSeats() == seats; }, timeoutMs);
}

QStringList SixSeatTest::clientSeats() const
{
    QStringList seats;
    if (mediator && mediator->videoList()) {
        for (const RtcRoomWindowInfo &window : mediator->videoList()->allWindowList())
            seats << window.window_id + QLatin1Char(':') + window.user_id;
    }
    return seats;
}

bool SixSeatTest::clientSeatsAre(const QStringList &seats, int timeoutMs)
{
    return testsupport::waitUntil([&] { return clientSeats() == seats; }, timeoutMs);
}

int SixSeatTest::rtcRole(const QString &userId)
{
    const QJsonObject answer = control(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), channel()}});
    for (const QJsonValue &value : answer.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        // JSON numbers are read as doubles, so the uid is brought back to an integer before it is
        // compared with the user id's digits: 2001.0 matches "2001".
        if (static_cast<qint64>(member.value(QStringLiteral("uid")).toDouble()) == userId.toLongLong())
            return member.value(QStringLiteral("role")).toInt();
    }
    return 0;
}

OVSixVideoView *SixSeatTest::tile(const QString &userId) const
{
    return mediator ? qobject_cast<OVSixVideoView *>(mediator->viewByUserId(userId)) : nullptr;
}

QList<QJsonObject> SixSeatTest::requests(int msgType, int since)
{
    QList<QJsonObject> bodies;
    const QJsonArray found = service.events({{QStringLiteral("event"), QStringLiteral("request")},
                                             {QStringLiteral("msg_type"), msgType},
                                             {QStringLiteral("from_user"), m_userId}},
                                            since);
    for (const QJsonValue &event : found) {
        const QJsonObject body = event.toObject().value(QStringLiteral("body")).toObject();
        // The event names the body's one member, and that name is the key under which the
        // request's fields lie.
        const QString member = event.toObject().value(QStringLiteral("member")).toString();
        bodies << body.value(member).toObject();
    }
    return bodies;
}

bool SixSeatTest::showsVideo(OVSixVideoView *tile)
{
    auto *noVideo = tile ? tile->findChild<QWidget *>(QStringLiteral("noVideoLabel")) : nullptr;
    // isHidden() tells the label's own state, so a label that is out of sight merely because its
    // window is not shown does not count as video.
    return noVideo && noVideo->isHidden();
}

QString SixSeatTest::channel() const
{
    return Mirrow::getInstance()->m_pJoinRoomInfo->live_id + QStringLiteral("-communication");
}

} // namespace sixseat
