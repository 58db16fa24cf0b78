/*
 * Sends the login, student-list and temporary-session requests as HTTPS calls and turns their
 * replies into notifications. Each request carries a tag; the channel hands it back with the
 * reply, and onDealRequestResponse uses it as the notification name, so a changed tag must be
 * changed for its observers too. Replies are not judged here, since observers receive the Qt code,
 * the HTTP code and the raw body. The login domain must be set before the login and student
 * requests, while the temporary session goes to the message server's address.
 */
#include "loginproxy.h"

#include "loginrules.h"

#include <login/httpresponseinfo.h>
#include <login/loginnotifications.h>

#include <app/notify.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/digests.h>
#include <corekit/systemutils.h>

#include <wirelink/wirelink.h>

#include <QDateTime>
#include <QLabel>

namespace {

// Tags, which name the notifications of the replies too.
const QString PwdKeyTag = QStringLiteral("api_pwdkey");
const QString LoginByPwdTag = QStringLiteral("api_LoginByPwd");
const QString LoginByCodeTag = QStringLiteral("api_LoginByVerifiCode");
const QString SmsTag = QStringLiteral("api_secnMessage");
const QString StudentsTag = QStringLiteral("queryAllStudentInOneParent");
const QString TempClassroomTag = QStringLiteral("enterTempClassroom");

constexpr int LoginTimeoutMs = 5000;
constexpr int AccountTimeoutMs = 30000;
constexpr int TipMs = 3000;

QString timestampText()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The fields with "sign" put in at its place, signed over the others' raw values.
loginrules::Fields signedFields(loginrules::Fields fields, int signAt)
{
    const QString sign = totalcommon::signParameters(loginrules::fieldMap(fields));
    // With signAt 5 and six fields, the signature lands between user_type and timestamp. It is
    // computed before the insertion, so it does not cover itself.
    fields.insert(signAt, {QStringLiteral("sign"), sign});
    return fields;
}

} // namespace

LoginProxy::LoginProxy()
    : Proxy(QStringLiteral("LoginProxy"))
    , m_pWireLink(WireLink::getInstance())
{
    registerRoomAnswers();
    // Two channels with a slot each keep the course copy's replies away from the tag
    // notifications.
    connect(&m_loginChannel, &HTTPSRequest::postRequestFinished, this, &LoginProxy::onDealRequestResponse);
    connect(&m_courseChannel, &HTTPSRequest::postRequestFinished, this, &LoginProxy::onDealPevaRequestResponse);
}

LoginProxy::~LoginProxy()
{
    // WireLink outlives the proxy: it must not call a processor that is gone.
    m_pWireLink->unregisterMsgResponseCall(this);
    // The label is a child of the main window and would outlive the proxy. If the window has
    // already destroyed it, the pointer is null and the delete does nothing.
    delete m_pDataSyncTip.data();
}

void LoginProxy::setLoginDomain(const QString &domain)
{
    m_loginDomain = domain;
}

void LoginProxy::getPwdKey(const QString &phone, const QString & /*password*/)
{
    m_loginChannel.requestUrlByPost(m_loginDomain + QStringLiteral("/api/auth/pwdkey.vpage"),
                                    loginrules::formText({{QStringLiteral("mobile"), phone}}), PwdKeyTag,
                                    LoginTimeoutMs);
}

// Expects the password already enciphered; it is sent on as given, apart from the form encoding.
void LoginProxy::loginByPwd(const QString &phone, const QString &encryptedPassword)
{
    m_loginChannel.requestUrlByPost(
        m_loginDomain + QStringLiteral("/api/auth/login.vpage"),
        loginrules::formText({{QStringLiteral("mobile"), phone}, {QStringLiteral("password"), encryptedPassword}}),
        LoginByPwdTag, LoginTimeoutMs);
}

// Uses the same address as loginByPwd. The loginType field and the code in place of a password
// tell the service which login is meant, and the separate tag keeps the replies apart.
void LoginProxy::loginByVerifiCode(const QString &phone, const QString &code)
{
    m_loginChannel.requestUrlByPost(m_loginDomain + QStringLiteral("/api/auth/login.vpage"),
                                    loginrules::formText({{QStringLiteral("mobile"), phone},
                                                          {QStringLiteral("loginType"), QStringLiteral("1")},
                                                          {QStringLiteral("smsCaptcha"), code}}),
                                    LoginByCodeTag, LoginTimeoutMs);
}

void LoginProxy::sendSmsCaptcha(const QString &phone)
{
    m_loginChannel.requestUrlByPost(m_loginDomain + QStringLiteral("/api/captcha/sms.vpage"),
                                    loginrules::formText({{QStringLiteral("mobile"), phone}}), SmsTag,
                                    LoginTimeoutMs);
}

void LoginProxy::queryAllStudentInOneParent(const QString &studentId, const QString &authToken)
{
    // A Base64 token holds "+", "/" and "=": encoded, they reach the service as they are.
    const QString query = loginrules::formText(
        {{QStringLiteral("studentId"), studentId}, {QStringLiteral("auth_token"), authToken}});
    // A GET request, so the parameters travel in the address and the body stays empty.
    m_loginChannel.requestUrlByGet1(m_loginDomain + QStringLiteral("/api/profile/loadstudents.vpage?") + query,
                                    StudentsTag, AccountTimeoutMs);
}

void LoginProxy::enterTempClassroom(const QString &nickname, const QString &userId, const QString &avatarUrl,
                                    int userType)
{
    // Without a user id no request goes out, so no reply notification follows; the tip is the only
    // answer.
    if (userId.isEmpty()) {
        QWidget *window = DataSingleton::Instance()->m_pTopWidget;
        const QSize size = window ? window->size() : QSize();
        totalcommon::showAutoClosedTip(tr("user id can't be empty!"), QSize(300, 200), TipMs,
                                       QPoint((size.width() - 400) / 2, (size.height() - 200) / 2), window);
        return;
    }
    const loginrules::Fields fields = signedFields(
        {{QStringLiteral("app_id"), totalcommon::getSecretKey(totalcommon::AppId)},
         {QStringLiteral("nickname"), nickname},
         {QStringLiteral("user_id"), userId},
         {QStringLiteral("avatar_url"), avatarUrl},
         {QStringLiteral("user_type"), QString::number(userType)},
         {QStringLiteral("timestamp"), timestampText()}},
        5);
    // The signature was made over the raw values; formText encodes them only now, for the
    // transport.
    m_loginChannel.requestUrlByPost(WireLink::client_serverIp + QStringLiteral("/i/session/get"),
                                    loginrules::formText(fields), TempClassroomTag, AccountTimeoutMs);
}

void LoginProxy::onDealRequestResponse(QVariant tag, QPair<int, int> codes, QString response)
{
    // Lives on the stack for the length of this call, so an observer must copy what it wants to
    // keep.
    HttpResponseInfo info{codes.first, codes.second, response};
    const QString name = tag.toString();
    sendNotification(name, &info);
    // The student list goes out a second time as a typed notification, but only when the request
    // got through. Network failures are reported by the tagged notification alone.
    if (name == StudentsTag && codes.first == 0)
        notify::send<notify::QueryAllStudents>(&response);
}
