// The co-streaming tests' fixture.
#include "costreamfixture.h"

#include "openclassvideoviewstudent.h"
#include "videomediator.h"
#include "videomediatoropenclass.h"

#include <video/videonotifications.h>

#include <app/appnotifications.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <mirrow/mirrow.h>
#include <ppt/pptnotifications.h>
#include <pulsekit/facade.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>
#include <wirelink/handsupuserinfo.h>
#include <wirelink/joinroominfo.h>

#include <msg_type.pb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QSettings>

namespace costream {

namespace {

// Runs the co-streaming feature against a local classroom service and records what it sends. SetUp
// starts the service, fills the process-wide state, joins the room and then registers the note
// taker and the video mediator, in that order; TearDown undoes it. The helpers act from two sides:
// control() and raiseHand() drive the service, while clickCoStreaming() and pick() send the
// notifications of the user interface. Results are read back by polling the notes, the service's
// event log or its list of channel members.
const char *const kCoStreamAppId = "3e7a1c5b9d2f4068a1b3c5d7e9f1a2b4";

// A notification must be named here to be noted at all. Its body shows up only if
// handleNotification has a branch for it; the others are noted by name alone.
const char *const kNotedNames[] = {
    notify::HideOrShowLianmaiTab::name, notify::LianmaiShow::name, notify::LianmaiHide::name,
    notify::BeiginOrEndLianmaiStatus::name, notify::LianMaiQueryList::name, notify::PublicClassLianMaiSuccessOrEnd::name,
    notify::AddModuleView::name, notify::RemoveModuleView::name, notify::PublicClassLetStudentStageDownBtnClicked::name,
};

// One entry per user, joined by commas: 2001 without marks and 2002 on stage and greyed give
// "2001,2002+on+grey". An empty page gives an empty string. listedAs() takes this form apart
// again, so the two must change together.
QString pageNote(const PublicClassQueryHandsUpUserList &page)
{
    QStringList entries;
    for (const HandsUpUserInfo &entry : page.user_list)
        entries << entry.user_id + (entry.is_on_stage ? QStringLiteral("+on") : QString())
                       + (entry.is_greyed ? QStringLiteral("+grey") : QString());
    return entries.join(QLatin1Char(','));
}

QString trueOrFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// -- the notes -------------------------------------------------------------------------------

SentNotes::SentNotes()
    : Mediator(QStringLiteral("CoStreamSentNotes"))
{
    // Before every other observer: a notification is noted before what it leads to.
    for (const char *name : kNotedNames)
        appendNotification(QString::fromLatin1(name), -1);
    Facade::getInstance()->registerMediator(this);
}

SentNotes::~SentNotes()
{
    Facade::getInstance()->removeMediator(getMediatorName());
}

void SentNotes::handleNotification(INotification *notification)
{
    QString entry = notification->getName();
    if (const int *shown = notify::bodyOf<notify::HideOrShowLianmaiTab>(notification)) {
        entry += QLatin1Char(':') + QString::number(*shown);
    } else if (const bool *status = notify::bodyOf<notify::BeiginOrEndLianmaiStatus>(notification)) {
        entry += QLatin1Char(':') + trueOrFalse(*status);
    } else if (const auto *change = notify::bodyOf<notify::PublicClassLianMaiSuccessOrEnd>(notification)) {
        entry += QLatin1Char(':') + change->first + QLatin1Char(',') + trueOrFalse(change->second);
    } else if (const ModuleViewInfo *module = notify::bodyOf<notify::AddModuleView>(notification)) {
        entry += QLatin1Char(':') + QString::number(module->moduleId)
                 + (module->relayoutNeeded ? QString() : QStringLiteral(",no-layout"));
    } else if (const ModuleViewInfo *removed = notify::bodyOf<notify::RemoveModuleView>(notification)) {
        entry += QLatin1Char(':') + QString::number(removed->moduleId);
    } else if (const auto *page = notify::bodyOf<notify::LianMaiQueryList>(notification)) {
        entry += QLatin1Char(':') + pageNote(*page);
        pages << *page;
    }
    // The entry is stored before whenSeen runs, so the callback finds it as the last one in seen.
    seen << entry;
    if (whenSeen)
        whenSeen(entry);
}

// -- the fixture -----------------------------------------------------------------------------

CoStreamTest::CoStreamTest(QString userId)
    : m_userId(std::move(userId))
{
}

void CoStreamTest::SetUp()
{
    QString error;
    // The service gets the same app id that is written to the client's settings below. A failed
    // assertion here ends SetUp with videoMediator and link still null, which TearDown checks for.
    ASSERT_TRUE(service.start(&error, {QStringLiteral("--rtc-app-id"), QString::fromLatin1(kCoStreamAppId)}))
        << error.toStdString();
    // The port is known only once the service has started, and the variable has to be set before
    // the mediator makes its RTC partner.
    qputenv("TAVORA_RTC_ROOM", "127.0.0.1:" + QByteArray::number(service.rtcPort()));
    CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/agora/appid"), QString::fromLatin1(kCoStreamAppId));
    control(QStringLiteral("set_room"), {{QStringLiteral("class_type"), 3}});

    // This state is shared by the whole process and outlives a test, so what the feature reads is
    // set afresh here, before "get_class_info" makes the open-class mediator.
    DataSingleton *state = DataSingleton::Instance();
    top = std::make_unique<QWidget>();
    top->resize(1280, 720);
    top->show();
    state->m_pTopWidget = top.get();
    state->setClassType(GlobalEnum::ClassTypeOpen);
    state->setClassRecordingMode(GlobalEnum::RecordingWindow);
    state->setRectScreenRecording(QRect(0, 0, 1280, 720));
    state->setPartner(GlobalEnum::PartnerRtcEngine);
    state->setLiveStatus(GlobalEnum::LiveBegun);
    state->getFuncModulesStatus().clearAllStatus();

    link = roomclient::pointAt(service);
    ASSERT_TRUE(roomclient::joinAs(link, m_userId));
    // Registered ahead of the video mediator, so that what the mediator sends while it is being
    // set up is noted too.
    notes = std::make_unique<SentNotes>();
    videoMediator = new VideoMediator;
    Facade::getInstance()->registerMediator(videoMediator);
    Facade::getInstance()->sendNotification(QStringLiteral("get_class_info"), nullptr);
    // The cast gives null if no mediator was made or one for another class type. The pointer is
    // borrowed: it is good only while videoMediator lives.
    mediator = dynamic_cast<VideoMediatorOpenClass *>(videoMediator->videoMediator());
    ASSERT_NE(mediator, nullptr) << "no open-class mediator for class type 3";
}

void CoStreamTest::TearDown()
{
    if (videoMediator) {
        // The feature's mediator drops the open-class one on leaving.
        Facade::getInstance()->sendNotification(QStringLiteral("leave_liveroom"), nullptr);
        Facade::getInstance()->removeMediator(videoMediator->getMediatorName());
        delete videoMediator;
        videoMediator = nullptr;
        mediator = nullptr;
    }
    // The notes go after the mediator, so notifications sent on leaving are still recorded.
    notes.reset();
    // The windows and the partner it let go are deleted later: now, before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The shared pointer is cleared before the widget is deleted, so that it never points at a
    // dead window.
    DataSingleton::Instance()->m_pTopWidget = nullptr;
    DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
    top.reset();
    if (link)
        roomclient::takeOff(link, service);
}

// A refused request is recorded as a test failure but does not stop the test; the caller still
// gets the answer.
QJsonObject CoStreamTest::control(const QString &cmd, QJsonObject args)
{
    const QJsonObject answer = service.call(cmd, args);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

void CoStreamTest::enterRoom()
{
    Facade::getInstance()->sendNotification(QStringLiteral("enter_liveroom"), nullptr);
}

void CoStreamTest::clickCoStreaming(bool begin)
{
    // The body is the address of this local, so it is valid only until the function returns.
    int value = begin ? 1 : 0;
    notify::send<notify::LianMaiBtnClicked>(&value);
}

bool CoStreamTest::beginAndJoin()
{
    // Counted before the click, so that a page left from an earlier round does not end the wait.
    // The result is false if the three conditions have not held together within 20 seconds.
    const int pages = notes->pages.size();
    clickCoStreaming(true);
    const uint self = m_userId.toUInt();
    return testsupport::waitUntil([&] { return mediator->partner() && rtcRole(self) == 1 && notes->pages.size() > pages; },
                                  20000);
}

void CoStreamTest::raiseHand(const QString &userId, const QString &video, const QString &audio)
{
    QJsonObject args{{QStringLiteral("user_id"), userId}};
    // An empty argument is left out of the request, not sent as an empty string.
    if (!video.isEmpty())
        args.insert(QStringLiteral("video"), video);
    if (!audio.isEmpty())
        args.insert(QStringLiteral("audio"), audio);
    control(QStringLiteral("stage_hand"), args);
}

QString CoStreamTest::listedAs(const QString &userId, int from, int timeoutMs)
{
    QString found;
    testsupport::waitUntil([&] {
        for (const QString &entry : notes->since(from)) {
            if (!entry.startsWith(QLatin1String(notify::LianMaiQueryList::name)))
                continue;
            // What follows the first colon is the page's note. With "2001+on,2002" in it, asking
            // for 2001 gives "2001+on".
            const QString list = entry.mid(entry.indexOf(QLatin1Char(':')) + 1);
            for (const QString &listed : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // The part before the first plus is compared whole, so 200 does not match 2001.
                // The loops do not stop at a match: of several pages that list the user, the
                // latest one's entry is kept. If the time runs out, the result is empty.
                if (listed.section(QLatin1Char('+'), 0, 0) == userId)
                    found = listed;
            }
        }
        return !found.isEmpty();
    }, timeoutMs);
    return found;
}

void CoStreamTest::pick(const QString &userId)
{
    HandsUpUserInfo entry;
    entry.user_id = userId;
    entry.nickname = nickname(userId);
    notify::send<notify::PublicClassPickHandsUpUserToStage>(&entry);
}

bool CoStreamTest::pickAndWaitOnStage(const QString &userId, const QString &video, const QString &audio)
{
    // Both marks are taken before the hand is raised, so neither a fast page nor a fast broadcast
    // is missed, and those of earlier students are not counted.
    const int since = service.nextSeq();
    const int from = notes->seen.size();
    raiseHand(userId, video, audio);
    if (listedAs(userId, from).isEmpty())
        return false;
    pick(userId);
    const QJsonArray up = service.waitEvents({{QStringLiteral("event"), QStringLiteral("sent")},
                                              {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST)},
                                              {QStringLiteral("session"), 1}},
                                             1, since, 20000);
    if (up.isEmpty())
        return false;
    // The event says only that the service sent the broadcast; draining makes sure the client has
    // handled it before stagedUsers() is read.
    drain();
    return rtcRole(userId.toUInt()) == 1 && mediator->stagedUsers().contains(userId);
}

QList<QJsonObject> CoStreamTest::requests(int msgType, int since)
{
    QList<QJsonObject> bodies;
    const QJsonArray found = service.events({{QStringLiteral("event"), QStringLiteral("request")},
                                             {QStringLiteral("msg_type"), msgType},
                                             {QStringLiteral("from_user"), m_userId}},
                                            since);
    for (const QJsonValue &event : found) {
        const QJsonObject body = event.toObject().value(QStringLiteral("body")).toObject();
        const QString member = event.toObject().value(QStringLiteral("member")).toString();
        // The event names the body's one member, and the object under that name is returned,
        // without the wrapper around it.
        bodies << body.value(member).toObject();
    }
    return bodies;
}

QList<QJsonObject> CoStreamTest::waitRequests(int msgType, int count, int since, int timeoutMs)
{
    QList<QJsonObject> bodies;
    testsupport::waitUntil([&] {
        // Each poll reads the whole log from `since` again and replaces the list, so nothing is
        // counted twice. The result may hold more than `count` bodies.
        bodies = requests(msgType, since);
        return bodies.size() >= count;
    }, timeoutMs);
    return bodies;
}

// Does not wait: it returns what the log holds now, a user once per request. Wait with
// waitRequests() first if a request may still be on its way.
QStringList CoStreamTest::letDowns(int since)
{
    QStringList users;
    for (const QJsonObject &body : requests(kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ, since))
        users << body.value(QStringLiteral("user_id")).toString();
    return users;
}

int CoStreamTest::rtcRole(uint uid)
{
    const QJsonObject answer = control(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), channel()}});
    for (const QJsonValue &value : answer.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        // Read as a double because a uid may exceed the range of int: for 3000000000, toInt()
        // would give its default of 0.
        if (static_cast<uint>(member.value(QStringLiteral("uid")).toDouble()) == uid)
            return member.value(QStringLiteral("role")).toInt();
    }
    return 0;
}

void CoStreamTest::drain()
{
    EXPECT_TRUE(roomclient::drain(link, service));
}

QString CoStreamTest::channel() const
{
    // A live id of 42 gives "42-communication". The join info must be there, so call this after
    // the room has been joined.
    return Mirrow::getInstance()->m_pJoinRoomInfo->live_id + QStringLiteral("-communication");
}

OpenClassVideoViewStudent *CoStreamTest::studentView() const
{
    return mediator ? mediator->studentView() : nullptr;
}

QString CoStreamTest::nickname(const QString &userId)
{
    static const QMap<QString, QString> names{{QStringLiteral("2001"), QStringLiteral("Chen Yu")},
                                              {QStringLiteral("2002"), QStringLiteral("Wang Fang")},
                                              {QStringLiteral("2003"), QStringLiteral("Li Hao")},
                                              {QStringLiteral("2004"), QStringLiteral("Zhou Jie")}};
    // An id outside the table is its own nickname: "1001" gives "1001".
    return names.value(userId, userId);
}

} // namespace costream
