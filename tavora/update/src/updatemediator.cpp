/*
 * Runs the update flow between the program's notifications and the update's forms. AppInit or
 * DoUpdateManual starts a check; the answer leads to a warning, an up-to-date note or an offer,
 * and an accepted offer goes to UpdateDownload, whose signals come back here. m_bManual separates
 * the two flows: at start-up, an ending that lets the program go on sends DoLogin, while a manual
 * check returns to the main window. Each open check has a timer in m_checkTimers, and removing
 * that entry settles whether the answer or the time-out counts.
 */
#include "updatemediator.h"

#include "dontneedupdatform.h"
#include "needupdatform.h"
#include "updatfailedform.h"
#include "updateproxy.h"

#include <app/appnotifications.h>
#include <app/notify.h>
#include <login/loginnotifications.h>
#include <update/updatenotifications.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/digests.h>
#include <corekit/httpsrequest.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>
#include <pulsekit/facade.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int CheckTimeoutMs = 8000;
const QString DomainKey = QStringLiteral("/http/domain");
const QString CheckPathKey = QStringLiteral("/http/update-check");

// Null while there is no main window: the callers that show or hide it test for that, and a
// NeedUpdatForm given a null parent centres itself on the screen.
QWidget *mainWindow()
{
    return DataSingleton::Instance()->m_pTopWidget;
}

} // namespace

// A proxy that isn't found leaves a null pointer, which is tested before each use. The request
// object is handed to m_pDownload and so must be declared before it in the class, since members
// are initialised in the order of their declaration.
UpdateMediator::UpdateMediator(const UpdateFolders &folders)
    : Mediator(QStringLiteral("UpdateMedia"))
    , m_pUpdateProxy(dynamic_cast<UpdateProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("UpdateProxy"))))
    , m_strCurrentVersion(totalcommon::getProductVersion())
    , m_pHttpRequest(new HTTPSRequest)
    , m_pDownload(new UpdateDownload(m_pHttpRequest, folders, this))
{
    QSettings *ini = CoreKit::Instance()->globalSettings();
    // No separator: the ini's path starts with its own slash.
    m_strCheckUrl = ini->value(DomainKey).toString() + ini->value(CheckPathKey).toString();

    appendNotification(notify::nameOf<notify::AppInit>(), 0);
    appendNotification(notify::nameOf<notify::DoUpdateManual>(), 0);
    appendNotification(notify::nameOf<notify::NotifyDownloadInstallStatus>(), 0);

    connect(m_pDownload, &UpdateDownload::sig_failed, this, &UpdateMediator::dealUpdateFailed);
    connect(m_pDownload, &UpdateDownload::sig_status, this, &UpdateMediator::sendStatus);
    connect(m_pDownload, &UpdateDownload::sig_startUpdater, this, &UpdateMediator::startUpdater);
    connect(m_pDownload, &UpdateDownload::sig_cancelled, this, &UpdateMediator::quitApplication);
    connect(m_pDownload, &UpdateDownload::sig_finishClosed, this, &UpdateMediator::goOn);
}

// m_pDownload is a QObject child and is deleted after this body, when the request object is
// already gone; its destructor doesn't touch that object. The timers have no parent, so those of
// checks still open are deleted here.
UpdateMediator::~UpdateMediator()
{
    delete m_pFailedForm;
    qDeleteAll(m_checkTimers);
    delete m_pHttpRequest;
}

void UpdateMediator::handleNotification(INotification *notification)
{
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("UpdateMediator::handleNotification"), notification->getName()});
    if (notify::is<notify::AppInit>(notification)) {
        startCheck(false);
    } else if (notify::is<notify::DoUpdateManual>(notification)) {
        startCheck(true);
    } else if (const int *status = notify::bodyOf<notify::NotifyDownloadInstallStatus>(notification)) {
        // sendStatus sends this same notification, so the statuses of the mediator's own downloads
        // are posted through here as well.
        if (m_pUpdateProxy)
            m_pUpdateProxy->postDownloadInstallStatus(*status);
    }
}

// -- the check ------------------------------------------------------------------------------------

void UpdateMediator::startCheck(bool manual)
{
    // A cancel left set would make UpdateDownload ignore the replies of the new flow.
    m_pDownload->resetCancel();
    m_pDownload->removeUpdateFolder();
    m_bManual = manual;
    requestVersionCheck(totalcommon::clientTypeToClientServerType(DataSingleton::Instance()->clientType()),
                        Mirrow::getInstance()->m_pJoinRoomInfo->user_id);
}

void UpdateMediator::requestVersionCheck(int clientType, const QString &userId)
{
    // Leftovers go before the request is made: old files in the folder would mix with those of the
    // new package and be checked along with them.
    m_pDownload->removeUpdateFolder();
    m_pDownload->restoreUpdaterBackup();
    const QString url = updaterules::checkUrl(
        m_strCheckUrl, updaterules::checkParameters(totalcommon::getSecretKey(totalcommon::AppId), clientType,
                                                    m_strCurrentVersion, QDateTime::currentMSecsSinceEpoch(), userId));
    QNetworkReply *reply = m_pHttpRequest->requestUrlByGet(url, true);
    connect(reply, &QNetworkReply::finished, this, &UpdateMediator::onRequestVersionFinished);
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    // The entry marks the check as open. Whichever of checkFinished and onCheckTimedOut comes
    // first removes it, and the other then has no effect.
    m_checkTimers.insert(reply, timer);
    connect(timer, &QTimer::timeout, this, [this, timer, reply] { onCheckTimedOut(timer, reply); });
    timer->start(CheckTimeoutMs);
}

void UpdateMediator::onCheckTimedOut(QTimer *timer, QNetworkReply *reply)
{
    timer->stop();
    if (!reply->isRunning() || !reply->isOpen())
        return; // finished meanwhile: its finished signal decides
    // Disconnected before abort(), which itself emits finished: the time-out would otherwise be
    // handled as an answer too.
    disconnect(reply, &QNetworkReply::finished, this, &UpdateMediator::onRequestVersionFinished);
    reply->abort();
    m_checkTimers.remove(reply);
    timer->deleteLater(); // inside its own signal
    // Unlike the timer, the reply is not the sender here and can be deleted at once.
    delete reply;
    // A check that times out doesn't hold up the start: the program goes on to the login, and only
    // a user who asked for the check sees the failure form.
    if (m_bManual)
        dealUpdateFailed();
    else
        notify::send<notify::DoLogin>();
}

void UpdateMediator::onRequestVersionFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    if (QTimer *timer = m_checkTimers.value(reply))
        timer->stop();
    checkFinished(reply);
}

void UpdateMediator::checkFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    reply->deleteLater();
    const auto found = m_checkTimers.find(reply);
    if (found == m_checkTimers.end())
        return; // its time-out came first
    // This runs in the reply's signal, not in the timer's, so the timer can be deleted directly.
    // It has to go before the dialogs below run event loops in which it could fire.
    delete found.value();
    m_checkTimers.erase(found);
    // The flow's kind as it was when the answer came: the questions below wait in loops of their own.
    const bool manual = m_bManual;

    if (reply->error() != QNetworkReply::NoError) {
        if (manual)
            dealUpdateFailed();
        else
            notify::send<notify::DoLogin>();
        return;
    }
    const QByteArray body = reply->readAll();
    qDebug().noquote() << "update check answer:" << body;
    // Every answered automatic check of a first start is reported, whatever the answer says.
    const auto firstStart = qScopeGuard([this, manual] {
        if (!manual && DataSingleton::Instance()->isFirstTimeOpenApp())
            sendStatus(UpdateProxy::FirstStart);
    });
    const updaterules::CheckAnswer answer = updaterules::readCheckAnswer(body);
    if (answer.code != 0) {
        showServerError(answer);
        return;
    }
    m_offer = answer.offer;
    if (m_pUpdateProxy)
        m_pUpdateProxy->setStrategyId(m_offer.strategyId);
    m_bSmartUpdate = m_offer.smartUpdate;
    // The offer and the progress form have to be ready before offerUpdate, because the update
    // button leads to UpdateDownload::start, which uses both.
    m_pDownload->setOffer(m_offer);
    m_pDownload->createUpdatingForm(m_bSmartUpdate);
    offerUpdate(updaterules::decide(totalcommon::productVersionToInt(m_strCurrentVersion), m_offer.versionNumber,
                                    m_offer.forceUpdateVersion));
}

void UpdateMediator::showServerError(const updaterules::CheckAnswer &answer)
{
    const QString text = tr("check update version error:\n%1, code:%2").arg(answer.msg, QString::number(answer.code));
    QPointer<KXConfirmDialog> dialog =
        new KXConfirmDialog(mainWindow(), tr("warning"), text, KXConfirmDialog::OkButton, true,
                            KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
    // Nothing waits for the warning in a manual check, so it is just shown. At start-up, exec
    // holds DoLogin back until the dialog is closed.
    if (m_bManual) {
        dialog->show(true);
        return;
    }
    dialog->exec();
    // Closed by its button it deletes itself; an exec ended otherwise leaves it to us.
    if (dialog)
        dialog->deleteLater();
    // The start-up goes on once the warning is read.
    notify::send<notify::DoLogin>();
}

// Up to date ends the flow with a note or, at start-up, silently with DoLogin. Otherwise the offer
// is shown, and its three signals decide how the flow goes on.
void UpdateMediator::offerUpdate(updaterules::Decision decision)
{
    if (decision == updaterules::Decision::UpToDate) {
        if (m_bManual)
            (new DontNeedUpdatForm(m_strCurrentVersion, m_bSmartUpdate, mainWindow()))->show(true);
        else
            notify::send<notify::DoLogin>();
        return;
    }
    const bool force = decision == updaterules::Decision::Forced;
    auto *form = new NeedUpdatForm(m_bSmartUpdate, force, m_strCurrentVersion, mainWindow());
    form->setVersionName(m_offer.versionName);
    form->setDescription(m_offer.description);
    form->show(true);
    // The form only reports the cancel, so it is closed here. A manual check needs nothing more,
    // as the main window is hidden only once an update is accepted.
    connect(form, &NeedUpdatForm::cancelUpdate, this, [this, form] {
        if (!m_bManual)
            notify::send<notify::DoLogin>();
        form->close();
    });
    // Only a forced offer has this close button, so turning it down ends the program, in a manual
    // check too.
    connect(form, &NeedUpdatForm::exitApp, this, [this, form] {
        form->hide();
        quitApplication();
    });
    // The form has closed itself.
    connect(form, &NeedUpdatForm::excuteUpdate, this,
            [this, force, form] { excuteUpdateOnWin(force, form, m_offer.size); });
}

void UpdateMediator::excuteUpdateOnWin(bool, NeedUpdatForm *, int nSize)
{
    // At start-up there may be no main window yet. One that is hidden here is shown again by goOn.
    if (QWidget *window = mainWindow())
        window->hide();
    m_pDownload->start(nSize);
}

// Ends a flow that leaves the program running: at start-up by going on to the login, in a manual
// check by bringing the main window back.
void UpdateMediator::goOn()
{
    if (!m_bManual) {
        notify::send<notify::DoLogin>();
        return;
    }
    // The main window was hidden for the download.
    if (QWidget *window = mainWindow())
        window->show();
}

// -- failure and hand-over ----------------------------------------------------------------------

void UpdateMediator::dealUpdateFailed()
{
    // Forgetting the progress form also silences UpdateDownload::onProgress, which returns when
    // there is none.
    m_pDownload->closeUpdatingForm();
    // Connected only when the form is made, so a click is handled once however many failures have
    // come before.
    if (!m_pFailedForm) {
        m_pFailedForm = new UpdatFailedForm(m_bSmartUpdate, nullptr);
        connect(m_pFailedForm, &UpdatFailedForm::manualUpdate, this, [this] {
            m_pDownload->removeUpdateFolder();
            CoreKit::Instance()->logReport(
                {QStringLiteral("function"), QStringLiteral("actionname"), QStringLiteral("url")},
                {QStringLiteral("UpdateMediator::dealUpdateFailed"), QStringLiteral("manualUpdate"), m_offer.installerUrl},
                QStringLiteral("ACTION"));
            // The browser gets the whole package's address only when it is the service's.
            if (UpdateDownload::isUpdateAddress(m_offer.installerUrl))
                QDesktopServices::openUrl(QUrl(m_offer.installerUrl, QUrl::TolerantMode));
        });
        // In the start-up flow this form appears only after a failed download, since a failed
        // check goes straight to the login; closing it then ends the program.
        connect(m_pFailedForm, &PopupDialog::sendClose, this, [this] {
            m_pDownload->removeUpdateFolder();
            if (m_bManual)
                goOn();
            else
                quitApplication();
        });
    }
    // A failing reply can signal twice, from onProgress and again from onFinished; the second
    // signal finds the form already on the screen.
    if (m_pFailedForm->isHidden())
        m_pFailedForm->show(true);
}

void UpdateMediator::startUpdater(bool restart)
{
    // quit() only asks the event loop to end, so the lines below still run. The updater is started
    // detached and outlives this program.
    quitApplication();
    const QString updater = m_pDownload->folders().installFolder + QLatin1Char('/')
                            + totalcommon::programFileName(ProgramName::UpdaterExe);
    QProcess::startDetached(updater, {restart ? QStringLiteral("StartTavoraExe:true") : QStringLiteral("StartTavoraExe:false")});
}

void UpdateMediator::quitApplication()
{
    // Sent before quit(), while the receivers can still act on it.
    notify::send<notify::AppEnded>();
    QCoreApplication::quit();
}

void UpdateMediator::sendStatus(int status)
{
    // The pointer is good only until this call returns, so a receiver has to take the number
    // itself, as handleNotification does, and not keep the pointer.
    notify::send<notify::NotifyDownloadInstallStatus>(&status);
}
