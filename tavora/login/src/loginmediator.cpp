/*
 * Turns the notifications of the program into the steps of the login and hands replies to their
 * handlers. "app_init" sets the login domains and the bridge's hosts; "do_login" makes both
 * dialogs and then chooses between the debug entry, a web start, the automatic login and a dialog.
 * Control also comes in through signals of the dialogs and the proxy, connected where each is made
 * or looked up. The join data of a web start stays in m_webJoinData, so that a later notification
 * can join with it. Signing out takes the landing views down and goes back to a login dialog.
 */
#include "loginmediator.h"

#include "kxpasswordlogindialog.h"
#include "kxverificationcodelogindialog.h"
#include "loginproxy.h"
#include "loginrules.h"
#include "loginuser.h"
#include "personalinfowidget.h"
#include "schedulewidget.h"
#include "usericon.h"

#include <app/appnotifications.h>
#include <app/notify.h>
#include <login/loginnotifications.h>
#include <update/updatenotifications.h>

#include <common/classtitle.h>
#include <common/systeminfo.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/kxmaskingctrl.h>
#include <corekit/systemutils.h>

#include <pulsekit/facade.h>

#include <mirrow/mirrow.h>

#include <webhost/bridgeorigins.h>

#include <wirelink/joinroominfo.h>
#include <wirelink/liveconfiginfo.h>
#include <wirelink/wirelink.h>

#include <QSettings>
#include <QSysInfo>

namespace {

// The interests in the order they are declared, all with priority 0; the handlers below are
// asked in the order of the dispatch, which differs.
const char *const Interests[] = {
    "login_result",   "app_started",    "enter_liveroom",       "leave_liveroom",        "do_login",
    "app_init",       "reConnect_success", "comunication_ok",   "get_live_info",         "rejoin_room",
    "api_pwdkey",     "api_LoginByPwd", "api_secnMessage",      "api_LoginByVerifiCode", "query_all_students",
    "login_out",      "do_join_room_by_web", "enterTempClassroom", "get_live_config_res",
};

// Sent by the settings feature after its device check: the join of a web start goes on.
struct DoJoinRoomByWeb { static constexpr const char *name = "do_join_room_by_web"; using Body = void; };

// Client type 1 is the student client; every other value is treated as the teacher client in the
// choices below.
bool isStudentClient()
{
    return DataSingleton::Instance()->clientType() == 1;
}

// Accepts null, so the destructor can pass views that were never made or are already gone. The
// caller's pointer is not reset here.
template <class D>
void dropDialog(D *dialog)
{
    if (!dialog)
        return;
    // Hidden and disconnected at once, but deleted only when control is back in the event loop. So
    // it may be called while a signal of the same widget is still being handled, as when the
    // personal panel asks for the sign-out.
    dialog->hide();
    dialog->disconnect();
    dialog->deleteLater();
}

} // namespace

LoginMediator::LoginMediator()
    : Mediator(QStringLiteral("login_media"))
    , m_pLoginProxy(dynamic_cast<LoginProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("LoginProxy"))))
{
    // The cast gives null when no proxy of that name and type is registered. The signal then stays
    // unconnected, and the other uses of the proxy here test the pointer first.
    if (m_pLoginProxy)
        connect(m_pLoginProxy, &LoginProxy::sig_pevraJoinRoom, this, &LoginMediator::doJoinRoom_Before);
    for (const char *name : Interests)
        appendNotification(QString::fromLatin1(name), 0);
}

// The landing views are held by QPointer, so one that was already destroyed elsewhere reads as
// null and is passed over.
LoginMediator::~LoginMediator()
{
    dropDialog(m_pPasswordDialog);
    dropDialog(m_pCodeDialog);
    dropDialog(m_pPersonalPanel.data());
    dropDialog(m_pSchedulePage.data());
    dropDialog(m_pTitleBar.data());
}

// The branches are tried from top to bottom and the first match ends the search. A branch that
// takes a body is entered only with a non-null one, so the handlers can take it by reference.
void LoginMediator::handleNotification(INotification *notification)
{
    // Logged before the dispatch, so a notification that no branch handles, such as
    // "get_live_info", leaves a trace too.
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("LoginMediator::handleNotification"), notification->getName()});
    if (notify::is<notify::AppInit>(notification)) {
        onAppInit();
    } else if (notify::is<notify::DoLogin>(notification)) {
        onDoLogin();
    } else if (notify::is<notify::AppStarted>(notification)) {
        onAppStarted();
    } else if (const HttpResponseInfo *reply = notify::bodyOf<notify::ApiPwdkey>(notification)) {
        onPwdKey(*reply);
    } else if (const HttpResponseInfo *reply = notify::bodyOf<notify::ApiLoginByPwd>(notification)) {
        // Both ways to log in end in the same handler; the flag tells it whether a password or a
        // code was sent.
        onLoginReply(*reply, true);
    } else if (const HttpResponseInfo *reply = notify::bodyOf<notify::ApiLoginByVerifiCode>(notification)) {
        onLoginReply(*reply, false);
    } else if (const HttpResponseInfo *reply = notify::bodyOf<notify::ApiSecnMessage>(notification)) {
        onSmsReply(*reply);
    } else if (notify::is<notify::LoginOut>(notification)) {
        // A sign-out that comes as a notification asks nothing; the question belongs to the
        // personal panel's way through onLogOutToLoginForm.
        signOut(false);
    } else if (const QString *reply = notify::bodyOf<notify::QueryAllStudents>(notification)) {
        onQueryAllStudents(*reply);
    } else if (notify::is<notify::ComunicationOk>(notification)) {
        doJoinRoom(m_webJoinData); // every lookup joins with the data kept last
    } else if (notify::is<notify::ReConnectSuccess>(notification)) {
        if (m_pLoginProxy)
            m_pLoginProxy->reJoinRoom();
    } else if (const JoinRoomInfo *answer = notify::bodyOf<notify::RejoinRoom>(notification)) {
        onRejoinRoom(*answer);
    } else if (const JoinRoomInfo *answer = notify::bodyOf<notify::LoginResult>(notification)) {
        onLoginResult(*answer);
    } else if (notify::is<notify::EnterLiveroom>(notification)) {
        onEnterLiveroom();
    } else if (notify::is<notify::LeaveLiveroom>(notification)) {
        onLeaveLiveroom();
    } else if (notify::is<DoJoinRoomByWeb>(notification)) {
        // The join goes on with the data onAppStarted kept before it sent the device check.
        doJoinRoom_Before(m_webJoinData);
    } else if (const HttpResponseInfo *reply = notify::bodyOf<notify::EnterTempClassroom>(notification)) {
        onEnterTempClassroom(*reply);
    } else if (const LiveConfigInfo *config = notify::bodyOf<notify::GetLiveConfigRes>(notification)) {
        // The answer's record belongs to the sender: the room keeps a copy.
        Mirrow::getInstance()->m_liveConfigInfo = *config;
    }
    // "get_live_info" asks for nothing.
}

// Both domains are stored whatever the client type, but the proxy gets just the one that fits this
// client. A missing key gives an empty string.
void LoginMediator::onAppInit()
{
    QSettings *ini = CoreKit::Instance()->globalSettings();
    const QString group = IniKey::ServerGroup + QLatin1Char('/');
    WireLink::studentLoginServeIp = ini->value(group + IniKey::StudentLoginDomain).toString();
    WireLink::teacherLoginServeIp = ini->value(group + IniKey::TeacherLoginDomain).toString();
    if (m_pLoginProxy)
        m_pLoginProxy->setLoginDomain(isStudentClient() ? WireLink::studentLoginServeIp : WireLink::teacherLoginServeIp);
    // Only the service's pages may talk to the program through the bridge.
    QStringList hosts = BridgeOrigins::Instance().serviceHosts();
    // Adds to the hosts already set instead of replacing them, and skips duplicates: hosts a and b
    // joined with b and c give a, b, c.
    for (const QString &host : serviceHosts()) {
        if (!hosts.contains(host))
            hosts.append(host);
    }
    BridgeOrigins::Instance().setServiceHosts(hosts);
    recordeSystemLog();
}

void LoginMediator::recordeSystemLog()
{
    // The names in the first list and the values in the second belong together by position, so a
    // new field needs an entry in both.
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("system_version"), QStringLiteral("cputype")},
                                   {QStringLiteral("LoginMediator::recordeSystemLog"), QSysInfo::prettyProductName(),
                                    corekit::cpuBrandString()},
                                   QStringLiteral("FLAG"));
}

// A second "do_login" finds the dialog already made and keeps it, so its signals are not connected
// twice. It has no parent; the destructor disposes of it.
void LoginMediator::makePasswordDialog()
{
    if (m_pPasswordDialog)
        return;
    m_pPasswordDialog = new KXPasswordLoginDialog(false, nullptr);
    m_pPasswordDialog->hide();
    connect(m_pPasswordDialog, &KXPasswordLoginDialog::clickUseVerficationButton, this,
            &LoginMediator::onUsePasswordOrVerificationClick);
    connect(m_pPasswordDialog, &KXPasswordLoginDialog::checkNamePwd, this, &LoginMediator::onCheckNamePwd);
}

// Also called when the user switches over from the password dialog; the test makes the repeated
// call harmless.
void LoginMediator::makeCodeDialog()
{
    if (m_pCodeDialog)
        return;
    m_pCodeDialog = new KXVerificationCodeLoginDialog(false, nullptr);
    m_pCodeDialog->hide();
    connect(m_pCodeDialog, &KXVerificationCodeLoginDialog::clickUsePasswordButton, this,
            &LoginMediator::onUsePasswordOrVerificationClick);
    connect(m_pCodeDialog, &KXVerificationCodeLoginDialog::clickSecndMessageButton, this,
            &LoginMediator::onClickSecndMessageButton);
    connect(m_pCodeDialog, &KXVerificationCodeLoginDialog::loginByVerifiCode, this, &LoginMediator::onLoginByVerifiCode);
}

void LoginMediator::onDoLogin()
{
    // Both dialogs are made before the early returns below, so that a sign-out after a skipped
    // login still has a dialog to show.
    makePasswordDialog();
    makeCodeDialog();

    // The debug entry of a local configuration skips the login.
    QSettings *ini = CoreKit::Instance()->globalSettings();
    // Both settings are needed: with enable at 1 and an empty entry the normal login goes on.
    if (ini->value(QStringLiteral("/debug/enable")).toInt() != 0
        && !ini->value(QStringLiteral("/debug/entry")).toString().isEmpty()) {
        notify::send<notify::LoginSuccess>();
        return;
    }

    // A web start logs in with what its URL hands over; a URL that cannot log in shows the dialog.
    m_webStartAccepted = false;
    if (DataSingleton::Instance()->getAppStartType() == GlobalEnum::enStartFromWeb) {
        // The saved password and the automatic login are dropped before the URL is read, so they
        // are gone even when the URL is refused and a dialog follows.
        totalcommon::clearSavedPassward();
        setAutoLogin(false);
        if (updateLoginInfosFromWeb(DataSingleton::Instance()->getAwakeFromWebUrl())) {
            // Must be set before the notification goes out, because onAppStarted joins the room of
            // a web start only when this flag is set.
            m_webStartAccepted = true;
            notify::send<notify::LoginSuccess>();
            return;
        }
    }

    if (isStudentClient()) {
        // The choice is kept in the saved-info file, not in the global settings. A missing key
        // reads as 0, so a first start shows the code dialog.
        if (QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat)
                .value(QStringLiteral("/AutoLogin/isAutoLogin"))
                .toInt()
            != 0) {
            m_pPasswordDialog->hide();
            m_pCodeDialog->hide();
            m_pPasswordDialog->doLogin(); // with the remembered account the dialog holds
        } else {
            m_pCodeDialog->show(true);
        }
        return;
    }
    m_pCodeDialog->hide();
    m_pPasswordDialog->show(true);
}

void LoginMediator::onUsePasswordOrVerificationClick()
{
    // The direction of the switch follows from sender(), so this has to run as a slot of one of
    // the two dialogs.
    if (sender() == m_pPasswordDialog) {
        makeCodeDialog();
        m_pPasswordDialog->hide();
        // The new dialog takes over the position of the one just hidden, so the switch appears to
        // happen in place.
        m_pCodeDialog->move(m_pPasswordDialog->pos());
        m_pCodeDialog->raise();
        m_pCodeDialog->show(false);
    } else if (sender() == m_pCodeDialog && m_pPasswordDialog) {
        m_pCodeDialog->hide();
        m_pPasswordDialog->move(m_pCodeDialog->pos());
        m_pPasswordDialog->raise();
        m_pPasswordDialog->show(false);
    }
}

void LoginMediator::onLogOutToLoginForm()
{
    signOut(true);
}

// With ask set, nothing is changed until the question is confirmed. The teacher client then
// returns to the password dialog and the student client to the code dialog.
void LoginMediator::signOut(bool ask)
{
    QWidget *window = DataSingleton::Instance()->m_pTopWidget;
    if (ask) {
        auto *question = new KXConfirmDialog(window, tr("Tips"), tr("Are you sure to sign out?"),
                                             KXConfirmDialog::OkCancelButton, true, KXConfirmDialog::tr("confirm"),
                                             KXConfirmDialog::tr("cancel"), true, nullptr);
        // The question may already have deleted itself when exec returns; the guard is then null
        // and the delete does nothing.
        QPointer<KXConfirmDialog> guard(question);
        const PopupDialog::ExecResult result = question->exec();
        delete guard.data(); // destroyed when exec returns (deletion on close may not have run yet)
        // Only the confirm button goes on: cancel, close and any other end of the question cancel.
        if (result != PopupDialog::Ok)
            return;
    }
    notify::send<notify::ClearLayoutViews>();
    if (window) {
        if (KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(window))
            mask->hideMasking(nullptr);
        window->hide();
    }
    dropDialog(m_pPersonalPanel.data());
    // Cleared by hand because the panel lives on until the event loop runs. Otherwise showLanding
    // could take the old panel for a usable one and make none for the next login.
    m_pPersonalPanel.clear();
    dropDialog(m_pSchedulePage.data());
    m_pSchedulePage.clear();
    if (m_pPasswordDialog)
        m_pPasswordDialog->clearInputs();
    // The teacher client ends here; the steps on the saved password and the automatic login below
    // are for the student client alone.
    if (!isStudentClient()) {
        if (m_pPasswordDialog)
            m_pPasswordDialog->show(true);
        return;
    }
    totalcommon::clearSavedPassward();
    // If this setting stayed on, the next "do_login" would sign the student in again without
    // showing a dialog.
    setAutoLogin(false);
    if (m_pPasswordDialog)
        m_pPasswordDialog->setAutoLoginChecked(false);
    if (m_pCodeDialog) {
        m_pCodeDialog->clearInputs();
        m_pCodeDialog->show(true);
    }
}
