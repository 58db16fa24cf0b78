// The application mediator's answers to the main window's buttons and keys: closing (with its
// questions inside a room), the settings, screen shots and the open phonetic question.
#include "applicatinmediator.h"

#include "applicationrules.h"

#include <app/appnotifications.h>
#include <app/notify.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <corekit/kxconfirmdialog.h>

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

using applicationrules::CloseOutcome;
using applicationrules::CloseQuestion;

namespace {

// A question over the main window with both buttons and the close button; its PopupDialog result.
int ask(const QString &content, const QString &first, const QString &second)
{
    QPointer<KXConfirmDialog> dialog =
        new KXConfirmDialog(DataSingleton::Instance()->m_pTopWidget, ApplicatinMediator::tr("Tips"), content,
                            KXConfirmDialog::OkCancelButton, true, first, second, true, nullptr);
    const int result = dialog->exec();
    // Closed by a button it deletes itself; an exec ended otherwise leaves it to us.
    if (dialog)
        dialog->deleteLater();
    return result;
}

} // namespace

void ApplicatinMediator::onClose()
{
    DataSingleton *data = DataSingleton::Instance();
    const CloseQuestion question = applicationrules::closeQuestion(m_inRoom, data->isTeacher(), data->getLiveStatus());
    if (question == CloseQuestion::None) {
        CoreKit::Instance()->logReport_ACTION(
            {QStringLiteral("ApplicatinMediator::onClose"), QStringLiteral("doclose BtnClicked ***************************Exit APP")});
        notify::send<notify::AppEnded>();
        QCoreApplication::quit();
        return;
    }

    int result = -1;
    if (question == CloseQuestion::ClassOver)
        result = ask(tr("Are you sure class over?"), tr("leave quit"), tr("temp quit"));
    else if (question == CloseQuestion::LeaveRoom)
        result = ask(tr("Are you sure to leave room?"), tr("confirm"), tr("cancel"));
    // Re-entrancy point: the room may have been left while the question was open (a kick, the
    // reconnecting tip's button); then it is not left a second time.
    if (!m_inRoom)
        return;

    switch (applicationrules::closeOutcome(question, result)) {
    case CloseOutcome::Stay:
        return;
    case CloseOutcome::EndClass: {
        const QStringList running = data->getFuncModulesStatus().getAllInOperatingModules();
        if (!running.isEmpty()) {
            auto *notice = new KXConfirmDialog(data->m_pTopWidget, tr("tips"),
                                               tr("%1 action not finish, please finish it first").arg(running.first()),
                                               KXConfirmDialog::OkButton, true, QStringLiteral("confirm"),
                                               QStringLiteral("cancel"), true, nullptr);
            notice->show(true);
            return;
        }
        int finished = GlobalEnum::LiveFinished;
        notify::send<notify::RequestLiveStatusChange>(&finished);
        data->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
        leaveRoom();
        return;
    }
    case CloseOutcome::Leave:
        leaveRoom();
        return;
    }
}

void ApplicatinMediator::leaveRoom()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("ApplicatinMediator::onClose"), QStringLiteral("doclose BtnClicked ***************************Exit room!")});
    notify::send<notify::LeaveLiveroom>();
}

void ApplicatinMediator::onSetting()
{
    notify::send<notify::OpenSetting>();
}

void ApplicatinMediator::onScreenShot(bool hideOtherWidget)
{
    notify::ScreenShotRequest request;
    request.hideOtherWidgets = hideOtherWidget;
    notify::send<notify::DoScreenShot>(&request);
}

void ApplicatinMediator::onShowOpenPhoneticQues()
{
    DataSingleton *data = DataSingleton::Instance();
    if (applicationrules::phoneticQuestionAllowed(data->getLiveStatus(), data->getFuncModulesStatus()))
        notify::send<notify::PhoneticQuestion>();
}
