// The live-status mediator's views: the class-begin and recording bars of a teacher's room, made
// on entering it and taken away on leaving it or entering the next one.
#include "livestatusmediator.h"

#include "moduleviewsend.h"

#include "cclassbegin.h"
#include "cvideorecording.h"
#include "livestatusrules.h"
#include "pushingtipform.h"

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/notify.h>

#include <corekit/datasingleton.h>

#include <QDateTime>

void LiveStatusMediator::removeModuleViews()
{
    if (m_pVideoRecording) {
        sendModuleView(false, m_pVideoRecording.data(), ModuleId::RecordingTime);
        delete m_pVideoRecording.data();
    }
    if (m_pClassBegin) {
        sendModuleView(false, m_pClassBegin.data(), ModuleId::ClassBegin);
        delete m_pClassBegin.data();
    }
}

void LiveStatusMediator::onEnterLiveroom()
{
    removeModuleViews();
    DataSingleton *data = DataSingleton::Instance();
    if (data->isTeacher())
        makeViews();
    if (data->getLiveStatus() == GlobalEnum::LiveBegun && m_pVideoRecording) {
        m_pVideoRecording->startAndShow();
    } else if (m_pClassBegin) {
        // Class type 2 begins only once its real-time room is joined ("join_rtc_room_success").
        if (data->getClassType() == GlobalEnum::ClassTypeOVS)
            m_pClassBegin->setEnabled(false);
        m_pClassBegin->show();
    }
}

void LiveStatusMediator::makeViews()
{
    DataSingleton *data = DataSingleton::Instance();
    QWidget *top = data->m_pTopWidget;
    m_pVideoRecording = new CVideoRecording(data->getEndTime(), data->getDiffTimeWithMSNServer(), top);
    connect(m_pVideoRecording, &CVideoRecording::sig_sendClassOver, this, &LiveStatusMediator::slot_sendClassOver);
    sendModuleView(true, m_pVideoRecording.data(), ModuleId::RecordingTime);
    m_pVideoRecording->stopAndHide();

    // A room whose class is online or paused (2, 3) gets no class-begin view.
    const std::optional<livestatusrules::BeginView> begin =
        livestatusrules::beginViewFor(data->getLiveStatus(), checkClassTime());
    if (!begin)
        return;
    const int seconds = livestatusrules::secondsToStart(
        data->getStartTime(), QDateTime::currentSecsSinceEpoch(), data->getDiffTimeWithMSNServer());
    m_pClassBegin = new CClassBegin(seconds, begin->state, top);
    if (!begin->firstText)
        m_pClassBegin->setBtnText(false);
    connect(m_pClassBegin, &CClassBegin::sig_sendClassBegin, this, &LiveStatusMediator::slot_dealClassBegin);
    sendModuleView(true, m_pClassBegin.data(), ModuleId::ClassBegin);
    m_pClassBegin->hide();
}

void LiveStatusMediator::onLeaveLiveroom()
{
    removeModuleViews();
    if (m_pPushingTipForm) {
        m_pPushingTipForm->hide();
        m_pPushingTipForm->disconnect();
        m_pPushingTipForm->deleteLater();
        m_pPushingTipForm.clear();
    }
}
