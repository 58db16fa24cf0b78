// The mediator of the login: from "app_init" to a signed-in user, the login dialogs, the login
// replies and the sign-out; the spine of the class life cycle.
#pragma once

#include "changeaccountwidget.h"
#include "loginsession.h"
#include "personalinfowidget.h"
#include "schedulewidget.h"
#include "usericon.h"

#include <common/classtitle.h>

#include <pulsekit/mediator.h>

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

struct HttpResponseInfo;
struct JoinRoomInfo;
class KXBaseLoginDialog;
class KXPasswordLoginDialog;
class KXVerificationCodeLoginDialog;
class LoginProxy;
class QWidget;


// Registered as "login_media" after its proxy, which its constructor looks up. GUI thread only;
// the phase of the program follows from the last notification, no state variable holds it. The
// dialogs live from the first "do_login" to the end and are only hidden and shown.
class LoginMediator : public QObject, public Mediator
{
    Q_OBJECT

public:
    LoginMediator();
    ~LoginMediator() override;

    void handleNotification(INotification *notification) override;

    // Signs out, after asking when ask is set (the personal panel) and not for a kick.
    void signOut(bool ask);
    // True when the reply failed at the network or HTTP level, after telling the user.
    bool handleHttpFailure(const HttpResponseInfo &reply);
    static QString networkErrorText(int qtCode, int httpCode, const QString &response);
    // In the tip of the visible login dialog (the password dialog's first).
    void showLoginTip(const QString &text);
    // Brings the password dialog back after a failure, with the saved account for an automatic login.
    void restoreLoginDialog();
    void recordeSystemLog();

    KXPasswordLoginDialog *passwordDialog() const { return m_pPasswordDialog; }
    KXVerificationCodeLoginDialog *codeDialog() const { return m_pCodeDialog; }
    const LoginSession &session() const { return m_session; }

    // The landing screen: the schedule page (made anew) and the personal panel (made once a login).
    void showLanding();
    // The schedule page's address: the debug entry, or the session's landing page with a new auth token.
    QString landingPageUrl();
    QString updateAuthToken();
    // Reads a web start's URL into the session and the room record; false (nothing read) when it
    // is no "tavora://" URL or lacks "ticket" or "user_id".
    bool updateLoginInfosFromWeb(const QString &startUrl);
    QJsonObject webUrlToJoinData(const QString &startUrl);
    void queryStudents(const QString &userId, const QString &authToken);
    void enterMomentRoom();

    // The room: the join request with the data (into the room record first), and the refusals of
    // a join answer, each told by its dialog (true: the room is refused).
    void doJoinRoom(QJsonObject joinData);
    bool isInValidCase(const JoinRoomInfo &answer);
    UserIcon *userIcon() const { return m_pUserIcon; }

    PersonalInfoWidget *personalPanel() const { return m_pPersonalPanel; }
    ScheduleWidget *schedulePage() const { return m_pSchedulePage; }
    ClassTitle *titleBar() const { return m_pTitleBar; }
    QString authTokenText() const { return m_auth_token; }
    QJsonObject webJoinData() const { return m_webJoinData; }

public slots:
    void doJoinRoom_Before(QJsonObject joinData);
    void onPrepare4Live(QJsonObject data);
    void onUsePasswordOrVerificationClick();
    void onCheckNamePwd(QString account, QString password);
    void onClickSecndMessageButton(QString phone);
    void onLoginByVerifiCode(QString phone, QString code);
    void onLogOutToLoginForm();

private:
    void onAppInit();
    void onDoLogin();
    void makePasswordDialog();
    void makeCodeDialog();
    void onPwdKey(const HttpResponseInfo &reply);
    void onSmsReply(const HttpResponseInfo &reply);
    void onLoginReply(const HttpResponseInfo &reply, bool byPassword);
    bool judgeLoginReply(const HttpResponseInfo &reply);
    void rememberPassword();
    void onAppStarted();
    void onQueryAllStudents(const QString &response);
    void onPersonChanged(const ChangeAccountWidget::PersonInfo &person);
    void makePersonalPanel();
    QStringList serviceHosts() const;
    void onLoginResult(const JoinRoomInfo &joinAnswer);
    void showRoomTitle(const JoinRoomInfo &answer);
    // The class mode of an open class, or the green-screen refusal (false: the room is left).
    bool decideClassMode();
    void onRejoinRoom(const JoinRoomInfo &answer);
    void onEnterLiveroom();
    void onLeaveLiveroom();
    void onEnterTempClassroom(const HttpResponseInfo &reply);

    KXPasswordLoginDialog *m_pPasswordDialog = nullptr;     // owned
    KXVerificationCodeLoginDialog *m_pCodeDialog = nullptr; // owned
    LoginProxy *m_pLoginProxy = nullptr;                    // the facade's
    QPointer<UserIcon> m_pUserIcon;          // the room's badge (one a process)
    QPointer<PersonalInfoWidget> m_pPersonalPanel; // the landing screen's, made after the login
    QPointer<ScheduleWidget> m_pSchedulePage;
    QPointer<ClassTitle> m_pTitleBar;
    LoginSession m_session;
    QString m_auth_token;
    QJsonObject m_webJoinData;
    bool m_webStartAccepted = false; // the web start's URL logged in
};
