/*
 * Keeps the live status in step between the teacher's views, the shared data and the server.
 * Notifications enter through handleNotification; a status asked for here goes through
 * changeLiveStatus, which stores it, announces it and passes it to the proxy, while one broadcast
 * by the server goes through onBroadcast and is not sent back. The begin and over slots wrap that
 * change with the switch between the class-begin and recording views. The views may be absent at
 * any time, so they are held in QPointers and tested before use.
 */
#include "livestatusmediator.h"

#include "cclassbegin.h"
#include "cvideorecording.h"
#include "livestatusproxy.h"
#include "livestatusrules.h"
#include "pushingtipform.h"

#include <app/appnotifications.h>
#include <app/notify.h>
#include <login/loginnotifications.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/fromjsontool.h>
#include <corekit/kxconfirmdialog.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <wirelink/liveconfiginfo.h>

#include <QDateTime>

namespace {

// Sent by features of their own: the video feature of class type 2 once its real-time room is
// joined, and the green-screen mode with a JSON envelope.
struct JoinRtcRoomSuccess { static constexpr const char *name = "join_rtc_room_success"; using Body = void; };
struct CommonNotifyJson { static constexpr const char *name = "Common_Notify_Json"; using Body = QString; };

// The mediator subscribes to these names in its constructor; a new branch in handleNotification
// also needs its name here.
const char *const Interests[] = {
    notify::LiveStatusChangeBroadcast::name, notify::LiveStatusChangeRes::name, notify::RequestLiveStatusChange::name,
    notify::EnterLiveroom::name,             notify::LeaveLiveroom::name,       JoinRtcRoomSuccess::name,
    CommonNotifyJson::name,
};

// The confirm box of the class over; its result (0 for the confirm button).
int ask(const QString &content, KXConfirmDialog::ButtonType buttons)
{
    // exec() runs a nested event loop in which the dialog can be deleted, and the QPointer then
    // turns null.
    QPointer<KXConfirmDialog> dialog =
        new KXConfirmDialog(DataSingleton::Instance()->m_pTopWidget, LiveStatusMediator::tr("tips"), content, buttons,
                            true, KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
    const int result = dialog->exec();
    if (dialog) // an exec ended otherwise leaves the dialog to us
        dialog->deleteLater();
    return result;
}

} // namespace

// The proxy must be registered already. If it is not found, m_pProxy is null and status changes
// stay local.
LiveStatusMediator::LiveStatusMediator()
    : Mediator(QStringLiteral("LiveStatusMediator"))
    , m_pProxy(dynamic_cast<LiveStatusProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("LiveStatusProxy"))))
{
    for (const char *name : Interests)
        appendNotification(QString::fromLatin1(name), 0);
}

// A view deleted elsewhere has left its QPointer null, and deleting null does nothing.
LiveStatusMediator::~LiveStatusMediator()
{
    delete m_pVideoRecording.data();
    delete m_pClassBegin.data();
    delete m_pPushingTipForm.data();
}

void LiveStatusMediator::handleNotification(INotification *notification)
{
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("LiveStatusMediator::handleNotification"), notification->getName()});
    if (const QString *json = notify::bodyOf<CommonNotifyJson>(notification)) {
        onCommonNotifyJson(*json);
    } else if (const Context *record = notify::bodyOf<notify::LiveStatusChangeBroadcast>(notification)) {
        onBroadcast(record->code);
    } else if (notify::is<notify::LiveStatusChangeRes>(notification)) {
        // A refused change is corrected by a later broadcast only.
    } else if (const int *status = notify::bodyOf<notify::RequestLiveStatusChange>(notification)) {
        changeLiveStatus(*status);
    } else if (notify::is<notify::EnterLiveroom>(notification)) {
        onEnterLiveroom();
    } else if (notify::is<notify::LeaveLiveroom>(notification)) {
        onLeaveLiveroom();
    } else if (notify::is<JoinRtcRoomSuccess>(notification)) {
        // Lifts the block that onEnterLiveroom puts on the class-begin view for ClassTypeOVS.
        if (m_pClassBegin)
            m_pClassBegin->setEnabled(true);
    }
}

// Lets other features begin or end the class by message type. Both calls go straight to the
// action, without the countdown or the confirm box; other types are ignored.
void LiveStatusMediator::onCommonNotifyJson(const QString &json)
{
    const QString type = FromJsonTool(json).getMsgType();
    if (type == QLatin1String("LiveStatusMediator::slot_sendClassBegin"))
        slot_sendClassBegin();
    else if (type == QLatin1String("LiveStatusMediator::dealClassOver"))
        dealClassOver();
}

// The status is stored before it is announced, so a receiver that reads DataSingleton finds the
// new value. The body points to the parameter and is valid only until this function returns.
void LiveStatusMediator::onBroadcast(int status)
{
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveStatus(status));
    notify::send<notify::LiveStatusChanged>(&status);
    // The switch below needs a teacher and both views; with either view absent, only the stored
    // status and the announcement change.
    if (!DataSingleton::Instance()->isTeacher() || !m_pVideoRecording || !m_pClassBegin)
        return;
    if (status == GlobalEnum::LiveBegun) {
        m_pVideoRecording->startAndShow();
        m_pClassBegin->hide();
    } else if (status == GlobalEnum::LiveFinished) {
        m_pVideoRecording->stopAndHide();
        m_pClassBegin->show();
    }
}

// The local status moves first and does not wait for the server. The proxy forwards only 1 and 4,
// so other values are stored and announced here but not requested.
void LiveStatusMediator::changeLiveStatus(int status)
{
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveStatus(status));
    notify::send<notify::LiveStatusChanged>(&status);
    if (m_pProxy)
        m_pProxy->changeLiveStatus(status);
    CoreKit::Instance()->logReport_STATUS(
        {QStringLiteral("LiveStatusMediator::changeLiveStatus"), livestatusrules::statusWord(status)});
}

int LiveStatusMediator::checkClassTime() const
{
    const DataSingleton *data = DataSingleton::Instance();
    return livestatusrules::classTime(
        livestatusrules::serverNow(QDateTime::currentMSecsSinceEpoch(), data->getDiffTimeWithMSNServer()),
        data->getStartTime(), data->getEndTime());
}

// With the assistant stage enabled, a begin outside the scheduled time, early or late, first runs
// a countdown. Within the schedule, or with the stage disabled, the class begins at once.
void LiveStatusMediator::slot_dealClassBegin()
{
    if (Mirrow::getInstance()->m_liveConfigInfo.is_assistant_stage_enabled && checkClassTime() != 0) {
        // The form is made once and reused, so its finished signal is connected once; a connection
        // for each countdown would begin the class several times.
        if (!m_pPushingTipForm) {
            m_pPushingTipForm = new PushingTipForm(DataSingleton::Instance()->m_pTopWidget);
            connect(m_pPushingTipForm, &PushingTipForm::pushingCountDownFinished, this,
                    [this] { slot_sendClassBegin(); });
        }
        m_pPushingTipForm->startCountDown();
        if (m_pProxy)
            m_pProxy->readyToStartClassReq(30);
        return; // the class begins when the countdown ends
    }
    slot_sendClassBegin();
}

// Reached from a click, the end of the countdown or a JSON message, so the views are not certain
// to exist.
void LiveStatusMediator::slot_sendClassBegin()
{
    changeLiveStatus(GlobalEnum::LiveBegun);
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("beginflag")},
                                   {QStringLiteral("LiveStatusMediator::slot_sendClassBegin"),
                                    QStringLiteral("**************beginLive***********")},
                                   QStringLiteral("FLAG"));
    if (m_pClassBegin)
        m_pClassBegin->hide();
    if (m_pVideoRecording)
        m_pVideoRecording->startAndShow();
    // Taken away here for an open class and added back by dealClassOver; the two must stay paired.
    if (DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOpen)
        notify::send<notify::ClassFrameRemove>();
    notify::send<notify::ClassBegin>();
}

// A running module blocks the end of the class, and only the first one is named. The flag picks
// the wording of the question and goes into the log; it does not change what happens after the
// confirmation.
void LiveStatusMediator::slot_sendClassOver(bool bOverClass)
{
    const QStringList busy = DataSingleton::Instance()->getFuncModulesStatus().getAllInOperatingModules();
    if (!busy.isEmpty()) {
        ask(tr("%1 action not finish, please finish it first").arg(busy.first()), KXConfirmDialog::OkButton);
        return;
    }
    const QString question = bOverClass ? tr("are you sure?") : tr("not on time, are you sure?");
    if (ask(question, KXConfirmDialog::OkCancelButton) != PopupDialog::Ok)
        return;
    // Events were handled while the box was open, and the room may have been left meanwhile;
    // dealClassOver therefore tests the views again.
    dealClassOver();
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("bOver")},
                                   {QStringLiteral("LiveStatusMediator::slot_sendClassOver"), bOverClass},
                                   QStringLiteral("FLAG"));
}

void LiveStatusMediator::dealClassOver()
{
    changeLiveStatus(GlobalEnum::LiveFinished);
    notify::send<notify::ResetInstrument>();
    if (m_pVideoRecording)
        m_pVideoRecording->stopAndHide();
    if (m_pClassBegin) {
        // A class ended before its scheduled start gets state 0, any other state 2. State and text
        // are set before the view is shown.
        m_pClassBegin->setClassState(livestatusrules::stateAfterClassOver(checkClassTime()));
        m_pClassBegin->setBtnText(false);
        m_pClassBegin->show();
    }
    if (DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOpen)
        notify::send<notify::ClassFrameAdd>();
}
