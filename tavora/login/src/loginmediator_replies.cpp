// The login mediator's password and SMS-code logins: the requests, the replies and their messages.
#include "loginmediator.h"

#include "kxpasswordlogindialog.h"
#include "kxverificationcodelogindialog.h"
#include "loginproxy.h"
#include "loginrules.h"
#include "loginuser.h"

#include <login/httpresponseinfo.h>
#include <login/loginnotifications.h>

#include <app/notify.h>

#include <common/passwordcipher.h>

#include <corekit/datasingleton.h>
#include <corekit/systemutils.h>

// First half of the password login: this only asks for the key. When it arrives, onPwdKey reads
// the account and password from the dialog again instead of using the values passed here.
void LoginMediator::onCheckNamePwd(QString account, QString password)
{
    if (m_pLoginProxy)
        m_pLoginProxy->getPwdKey(account, password);
}

void LoginMediator::onPwdKey(const HttpResponseInfo &reply)
{
    if (handleHttpFailure(reply))
        return;
    const loginrules::PwdKeyReply key = loginrules::judgePwdKeyReply(reply.response);
    if (key.kind == loginrules::PwdKeyReply::Refused) {
        restoreLoginDialog();
        showLoginTip(key.info);
        return;
    }
    // The dialog supplies both the account and the password, so once it is gone there is nothing
    // to send. A verdict that is neither Refused nor Key ends here without a tip.
    if (key.kind != loginrules::PwdKeyReply::Key || !m_pPasswordDialog || !m_pLoginProxy)
        return;
    // The password as typed (not trimmed) travels enciphered with the server's key only.
    const QString cipher = corekit::aesEncryptToHex(m_pPasswordDialog->getPassword(), key.pwdkey);
    m_pLoginProxy->loginByPwd(m_pPasswordDialog->getAccount(), cipher);
}

void LoginMediator::onClickSecndMessageButton(QString phone)
{
    if (phone.isEmpty()) {
        showLoginTip(tr("Account can not be empty!"));
        return;
    }
    if (m_pLoginProxy)
        m_pLoginProxy->sendSmsCaptcha(phone);
}

void LoginMediator::onSmsReply(const HttpResponseInfo &reply)
{
    if (handleHttpFailure(reply))
        return;
    const loginrules::SmsReply sms = loginrules::judgeSmsReply(reply.response);
    // The resend countdown waits for a confirmed send. A failure that carries no message shows
    // nothing.
    if (sms.sent) {
        if (m_pCodeDialog)
            m_pCodeDialog->startResendCountdown();
        return;
    }
    if (!sms.message.isEmpty())
        showLoginTip(sms.message);
}

void LoginMediator::onLoginByVerifiCode(QString phone, QString code)
{
    if (m_pLoginProxy)
        m_pLoginProxy->loginByVerifiCode(phone, code);
}

void LoginMediator::onLoginReply(const HttpResponseInfo &reply, bool byPassword)
{
    // This has to run first: on success it has already stored the session and the user, so
    // observers of LoginSuccess find them in place.
    if (!judgeLoginReply(reply))
        return;
    notify::send<notify::LoginSuccess>();
    if (byPassword)
        rememberPassword();
    if (m_pPasswordDialog)
        m_pPasswordDialog->hide();
    if (m_pCodeDialog)
        m_pCodeDialog->hide();
}

// Returns true when the login may go on. On false the user has been told, as far as a dialog is
// there to show it, and the caller must stop.
bool LoginMediator::judgeLoginReply(const HttpResponseInfo &reply)
{
    if (handleHttpFailure(reply))
        return false;
    const int clientType = DataSingleton::Instance()->clientType();
    const loginrules::LoginReply login = loginrules::judgeLoginReply(reply.response, clientType);
    if (login.kind == loginrules::LoginReply::Refused) {
        restoreLoginDialog();
        showLoginTip(login.message);
        return false;
    }
    if (m_pCodeDialog) {
        m_pCodeDialog->hide();
        m_pCodeDialog->resetSendCodeButton();
    }
    if (login.kind == loginrules::LoginReply::NoData)
        return true; // the session of the last login stays
    // The session is replaced before the NotCaster check, so that refusal also leaves the new
    // session in place.
    m_session = login.session;
    if (login.kind == loginrules::LoginReply::NotCaster) {
        if (m_pPasswordDialog) {
            // The code dialog was hidden above, so the password dialog must be visible before
            // showLoginTip looks for a place for the text.
            m_pPasswordDialog->show(true);
            showLoginTip(login.message);
        }
        return false;
    }
    if (login.kind == loginrules::LoginReply::LoggedIn)
        setLoginUser(login.userId, login.name, login.avatar, login.userType, m_session.ticket);
    return true;
}

void LoginMediator::rememberPassword()
{
    if (!m_pPasswordDialog)
        return;
    const bool keep = m_pPasswordDialog->isAutoLoginChecked();
    // Stored in both cases, so clearing the check box also switches automatic login off.
    setAutoLogin(keep);
    if (!keep || DataSingleton::Instance()->clientType() != 1)
        return;
    totalcommon::clearSavedPassward();
    savePassword(m_pPasswordDialog->getAccount(), m_pPasswordDialog->getPassword());
}

// True means the failure was dealt with and the caller must return. Only the Qt code decides; the
// HTTP code merely goes into the text.
bool LoginMediator::handleHttpFailure(const HttpResponseInfo &reply)
{
    if (reply.qtCode == 0)
        return false;
    // The dialog comes back first because showLoginTip writes to a visible dialog and drops the
    // text otherwise.
    restoreLoginDialog();
    showLoginTip(networkErrorText(reply.qtCode, reply.httpCode, reply.response));
    return true;
}

QString LoginMediator::networkErrorText(int qtCode, int httpCode, const QString &response)
{
    return loginrules::networkErrorText(qtCode, httpCode, response);
}

// One dialog at most gets the text, the password dialog first.
void LoginMediator::showLoginTip(const QString &text)
{
    if (m_pPasswordDialog && m_pPasswordDialog->isVisible())
        m_pPasswordDialog->showTip(text);
    else if (m_pCodeDialog && m_pCodeDialog->isVisible())
        m_pCodeDialog->showTip(text);
}

void LoginMediator::restoreLoginDialog()
{
    if (!m_pPasswordDialog)
        return;
    if (isAutoLogin())
        m_pPasswordDialog->loadSavedAccount();
    if (m_pPasswordDialog->isHidden())
        m_pPasswordDialog->show(true);
}
