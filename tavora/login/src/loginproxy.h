// The proxy of the login: the HTTPS requests of the password and SMS-code login, a parent's
// students, the temporary classroom's session, and the course copy into a temporary room.
#pragma once

#include "pevradata.h"

#include <corekit/httpsrequest.h>

#include <pulsekit/proxy.h>

#include <wirelink/imessageprocesser.h>

#include <QJsonObject>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QLabel>

class HttpDnsUtil;
class WireLink;
struct JoinRoomInfo;

// Registered as "LoginProxy"; the login mediator is its only caller. GUI thread only. Each reply
// of the login channel becomes the notification named by its tag, with an HttpResponseInfo body;
// the course channel's replies end in sig_pevraJoinRoom or a message in the data-sync overlay.
// Towards the message server it finds the server's addresses ("comunication_ok") and forwards
// the room requests; the four room answers it registers for become notifications.
class LoginProxy : public QObject, public Proxy, public IMessageProcesser
{
    Q_OBJECT

public:
    LoginProxy();
    ~LoginProxy() override;

    // The base of the password, SMS and student-list addresses (scheme included).
    void setLoginDomain(const QString &domain);
    QString loginDomain() const { return m_loginDomain; }

    // Only the phone number is sent: the password is enciphered with the key that comes back.
    void getPwdKey(const QString &phone, const QString &password);
    void loginByPwd(const QString &phone, const QString &encryptedPassword);
    void loginByVerifiCode(const QString &phone, const QString &code);
    void sendSmsCaptcha(const QString &phone);
    void queryAllStudentInOneParent(const QString &studentId, const QString &authToken);
    void enterTempClassroom(const QString &nickname, const QString &userId, const QString &avatarUrl, int userType);

    // The course copy of a temporary room: synchronise, wait the time the service asks for,
    // copy, and hand the copied course's join data to sig_pevraJoinRoom.
    void pevraAyncCourse(const PevraData &data);
    void pevraCopyCourse();
    void showDataSyncTip(bool show);
    QLabel *dataSyncTip() const { return m_pDataSyncTip; }

    // The message server's addresses: by HTTP-DNS of "/msn/domain" (the fixed list when every
    // HTTP-DNS server fails), or the fixed list "/msn/ips" at once. Both end in "comunication_ok".
    void useHttpDns();
    void useBackMsnIps();

    // Room requests, forwarded to WireLink; the record stays the caller's.
    void joinRoom(JoinRoomInfo *info);
    void reJoinRoom();
    void leaveRoom();
    void getCourseInfo();
    void getLiveConfigInfo();

    void procMessage(kodec::MsgType type, Context *record) override;

signals:
    void sig_pevraJoinRoom(QJsonObject joinData);

private slots:
    void onDealRequestResponse(QVariant tag, QPair<int, int> codes, QString response);
    void onDealPevaRequestResponse(QVariant tag, QPair<int, int> codes, QString response);

private:
    void registerRoomAnswers();
    void onHostIps(const QStringList &ips);
    void onCourseFailure(const QString &tag, int qtCode, int httpCode, const QString &response);

    WireLink *m_pWireLink;
    HttpDnsUtil *m_pHttpDns = nullptr; // of the latest lookup; a child of the proxy
    HTTPSRequest m_loginChannel;  // every request but the course copy's
    HTTPSRequest m_courseChannel; // the course synchronisation and copy
    QString m_loginDomain;
    PevraData m_pevraData;        // of the last pevraAyncCourse
    QPointer<QLabel> m_pDataSyncTip; // a child of the main window
};
