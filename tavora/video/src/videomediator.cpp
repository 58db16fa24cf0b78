/*
 * Turns the application's room and class notifications into three things: the video mediator of
 * the current class type, the live-status file and the commands to the pusher. "get_class_info"
 * makes that mediator and registers it with the Facade, so it hears the "enter_liveroom" that
 * follows. Leaving the room, or the destructor, takes it away again. File and pusher steps run
 * only on the recording client, while the class type's mediator is made and dropped on every
 * client.
 */
#include "videomediator.h"

#include "videomediator1v6.h"
#include "videomediatoropenclass.h"

#include <pusherlink/pusherhelper.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/livestatusfilehelper.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>

#include <QDateTime>
#include <QSettings>

namespace {

// The interests and their priorities: the class type's mediator goes late on leaving, after
// whoever still needs it.
const struct
{
    const char *name;
    int priority;
} kInterests[] = {
    {"app_started", 0},       {"app_ended", 0},      {"enter_liveroom", 0},
    {"leave_liveroom", 99},   {"reConnect_success", 0}, {"record_mouse", 0},
    {"unrecord_mouse", 0},    {"live_status_changed", 0}, {"get_class_info", 0},
};

// Written to the file on entering and leaving the room; "live_status_changed" steers only the
// pusher and leaves the file alone.
const int kLiveStatusEntered = 999;
const int kLiveStatusLeft = 1000;

// The recording client: the one that writes the live-status file and drives the pusher.
bool isRecordingClient()
{
    return DataSingleton::Instance()->clientType() == 3;
}

void writeLiveStatus(int status)
{
    LiveStatusFileHelper file(LiveStatusFileHelper::defaultFilePath());
    file.setLiveStatus(Mirrow::getInstance()->m_pJoinRoomInfo->live_id, status, QDateTime::currentMSecsSinceEpoch());
}

// A missing key or a text that is no number counts as off, since toInt() then gives 0: "1" and "2"
// switch on, "0" and "true" from an ini file do not.
bool iniSwitch(const char *key)
{
    return CoreKit::Instance()->globalSettings()->value(QString::fromLatin1(key)).toInt() != 0;
}

// Local recording and the push, each by its ini key of this moment.
void requestRecordingAndPush(bool start)
{
    if (iniSwitch("/recoder/use-local-record"))
        PusherHelper::getInstance()->notifyPusherRecordVideoOrNot(start);
    if (iniSwitch("/recoder/enable"))
        PusherHelper::getInstance()->notifyPusherStartPushOrNot(start);
}

} // namespace

VideoMediator::VideoMediator()
    : Mediator(QStringLiteral("VideoMediatorTyped"))
{
    for (const auto &interest : kInterests)
        appendNotification(QString::fromLatin1(interest.name), interest.priority);
}

VideoMediator::~VideoMediator()
{
    dropVideoMediator();
}

// A new notification needs both an entry in kInterests and a branch here; a name with no branch is
// only logged.
void VideoMediator::handleNotification(INotification *notification)
{
    const QString name = notification->getName();
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("VideoMediator::handleNotification"), name});
    if (name == QLatin1String("app_started"))
        onAppStarted();
    else if (name == QLatin1String("get_class_info"))
        onGetClassInfo();
    else if (name == QLatin1String("enter_liveroom"))
        onEnterLiveroom();
    else if (name == QLatin1String("leave_liveroom"))
        onLeaveLiveroom();
    else if (name == QLatin1String("app_ended"))
        onAppEnded();
    else if (name == QLatin1String("reConnect_success"))
        onReConnectSuccess();
    else if (name == QLatin1String("record_mouse"))
        onRecordMouse(true);
    else if (name == QLatin1String("unrecord_mouse"))
        onRecordMouse(false);
    else if (name == QLatin1String("live_status_changed"))
        onLiveStatusChanged();
}

void VideoMediator::onAppStarted()
{
    if (isRecordingClient())
        PusherHelper::getInstance();
}

// A class type with no case leaves the program without a video mediator, because the earlier one
// is dropped before the type is looked at.
void VideoMediator::onGetClassInfo()
{
    // A second class information without leaving in between: the earlier mediator goes first,
    // or its proxy would hand on every video result twice.
    dropVideoMediator();
    Mediator *made = nullptr;
    switch (DataSingleton::Instance()->getClassType()) {
    case GlobalEnum::ClassTypeOpen:
        made = new VideoMediatorOpenClass;
        break;
    case GlobalEnum::ClassTypeOVS: {
        m_partner = DataSingleton::Instance()->getPartner();
        auto *sixSeat = new VideoMediator1V6(QStringLiteral("VideoMediator1V6"));
        // Set before registerMediator, from which point notifications can reach the mediator.
        sixSeat->setPartner(int(m_partner));
        made = sixSeat;
        break;
    }
    default:
        return;
    }
    m_pVideoMediator = made;
    Facade::getInstance()->registerMediator(made);
}

void VideoMediator::onEnterLiveroom()
{
    if (!isRecordingClient())
        return;
    writeLiveStatus(kLiveStatusEntered);
    requestRecordingAndPush(true);
    // Says that the start step ran, not that a push is running: it is set even when both ini
    // switches are off. onRecordMouse sends nothing before it.
    m_pusherStarted = true;
}

void VideoMediator::onLeaveLiveroom()
{
    if (isRecordingClient()) {
        requestRecordingAndPush(false);
        writeLiveStatus(kLiveStatusLeft);
    }
    dropVideoMediator();
}

void VideoMediator::onAppEnded()
{
    if (isRecordingClient())
        PusherHelper::getInstance()->writeToPusher(QStringLiteral("QUIT"));
}

void VideoMediator::onReConnectSuccess()
{
    if (isRecordingClient())
        PusherHelper::getInstance()->writeToPusher(QStringLiteral("RE_PUSH"));
}

// Sends "SET_MOUSE<****>1<-->" to start and "SET_MOUSE<****>0<-->" to stop.
void VideoMediator::onRecordMouse(bool record)
{
    if (!m_pusherStarted || !isRecordingClient())
        return;
    // Ends in its terminator already: the link adds none.
    PusherHelper::getInstance()->writeToPusher(QStringLiteral("%1%2%3%4")
                                                   .arg(QStringLiteral("SET_MOUSE"), QStringLiteral("<****>"),
                                                        record ? QStringLiteral("1") : QStringLiteral("0"),
                                                        QStringLiteral("<-->")));
}

void VideoMediator::onLiveStatusChanged()
{
    if (!isRecordingClient())
        return;
    switch (DataSingleton::Instance()->getLiveStatus()) {
    case GlobalEnum::LiveBegun:
        requestRecordingAndPush(true);
        m_pusherStarted = true;
        break;
    case GlobalEnum::LiveFinished:
        requestRecordingAndPush(false);
        break;
    default:
        break;
    }
}

// The name is read from the mediator and the Facade lets go of it before the delete, so no
// notification can reach a deleted object. The null afterwards makes a second call, such as the
// destructor's after "leave_liveroom", do nothing.
void VideoMediator::dropVideoMediator()
{
    if (!m_pVideoMediator)
        return;
    Facade::getInstance()->removeMediator(m_pVideoMediator->getMediatorName());
    delete m_pVideoMediator;
    m_pVideoMediator = nullptr;
}
