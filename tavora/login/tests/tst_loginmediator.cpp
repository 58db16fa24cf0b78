// The login mediator with its proxy against the classroom service: "app_init", the password login
// through the password key and the cipher to "login_success" and the user context, the caster
// rule, parent accounts, each refusal and failure with its text, the SMS code and its countdown,
// the automatic login and its refusal, both sign-outs, the dialog switch and the debug entry.
#include "kxpasswordlogindialog.h"
#include "kxverificationcodelogindialog.h"
#include "loginmediator.h"
#include "loginproxy.h"
#include "loginservice.h"
#include "logintestsupport.h"

#include <common/passwordcipher.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/systemutils.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <testsupport/notificationrecorder.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <wirelink/wirelink.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using logintest::click;
using logintest::label;
using logintest::type;

// Fixture that runs the mediator and its proxy as the application wires them, against a running
// service. A test sets ini values and the client type, calls start(), works the dialogs, then
// waits for a notification in the recorder or for a tip. The facade, the settings and the data
// singletons outlive a test, so SetUp() and TearDown() both put shared state back.
class LoginMediatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Port 0 means the service did not come up. A fatal failure here makes the framework skip
        // the test body but still run TearDown(), so TearDown() has to cope with a mediator that
        // was not created.
        ASSERT_NE(loginservice::service().httpsPort(), 0);
        loginservice::reset();
        // A saved automatic login left by an earlier test would make "do_login" sign in at once,
        // and tests that expect a dialog would fail.
        logintest::forgetSavedInfo();
        logintest::forgetUser();
        // Both client types get the same service, so a test may switch the type without touching
        // the domains. A later setIni() on the same key replaces the value.
        setIni(QStringLiteral("server/teacher-login-domain"), loginservice::loginDomain());
        setIni(QStringLiteral("server/student-login-domain"), loginservice::loginDomain());
        useClientType(2);
    }
    void TearDown() override
    {
        // The mediator and the proxy go first, while the settings and the main window they may use
        // still exist.
        stop();
        // The global settings are shared between tests, so a key left here would leak, for
        // instance "debug/enable" into a test that waits for a dialog. A key listed twice is
        // harmless: removing an absent key does nothing.
        for (const QString &key : std::as_const(m_iniKeys))
            CoreKit::Instance()->globalSettings()->remove(key);
        DataSingleton::Instance()->setClientType(2);
        logintest::forgetSavedInfo();
        // The singleton holds a plain pointer to the window, so it is cleared before the window is
        // destroyed.
        DataSingleton::Instance()->m_pTopWidget = nullptr;
        window.reset();
    }

    // Writes the key and notes it for TearDown(). Values meant for "app_init" or "do_login" must
    // be set before start(), which sends both.
    void setIni(const QString &key, const QVariant &value)
    {
        CoreKit::Instance()->globalSettings()->setValue(key, value);
        m_iniKeys.append(key);
    }
    // 1 is the student client, which opens with the code dialog; 2 is the teacher client, which
    // opens with the password dialog. Set it before start(), because "app_init" picks the login
    // domain by it.
    static void useClientType(int type) { DataSingleton::Instance()->setClientType(type); }

    // The login as the start command registers it, then "app_init" and "do_login".
    void start(bool doLogin = true)
    {
        // The fixture owns both objects through plain pointers, and stop() deletes them. A second
        // start() without a stop() between would lose the first pair while the facade still knew
        // it.
        proxy = new LoginProxy;
        Facade::getInstance()->registerProxy(proxy);
        mediator = new LoginMediator;
        Facade::getInstance()->registerMediator(mediator);
        Facade::getInstance()->sendNotification(QStringLiteral("app_init"), nullptr);
        if (doLogin)
            Facade::getInstance()->sendNotification(QStringLiteral("do_login"), nullptr);
    }
    void stop()
    {
        // Tests that restart the login call this themselves and TearDown() calls it again, so a
        // second call has to do nothing.
        if (!mediator)
            return;
        // Both are taken out of the facade before they are deleted, so that no later notification
        // reaches a dead object. The names are read from the objects, which therefore must still
        // exist here.
        Facade::getInstance()->removeMediator(mediator->getMediatorName());
        Facade::getInstance()->removeProxy(proxy->getProxyName());
        delete mediator;
        delete proxy;
        mediator = nullptr;
        proxy = nullptr;
        testsupport::waitUntil([] { return false; }, 50); // the dialogs' deferred deletion
    }

    // The dialogs belong to the mediator, so these two accessors may be used only between start()
    // and stop(), and a pointer taken from them does not outlive stop().
    KXPasswordLoginDialog *passwordDialog() const { return mediator->passwordDialog(); }
    KXVerificationCodeLoginDialog *codeDialog() const { return mediator->codeDialog(); }

    // Fills in the form and clicks as a user would. It returns before the server has answered, so
    // callers follow it with loggedIn() or tipOf().
    void logInWithPassword(const QString &phone, const QString &password = loginservice::Password)
    {
        type(passwordDialog(), QStringLiteral("account"), phone);
        type(passwordDialog(), QStringLiteral("password"), password);
        click(label(passwordDialog(), QStringLiteral("login")));
    }
    // The recorder keeps what it has seen, so an earlier "login_success" satisfies this at once. A
    // test that logs in twice must clear recorder.seen in between.
    bool loggedIn(int timeoutMs = 15000)
    {
        return testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("login_success")); }, timeoutMs);
    }
    // Waits for the tip of the visible dialog to show (a failure's message).
    QString tipOf(KXBaseLoginDialog *dialog, int timeoutMs = 15000)
    {
        testsupport::waitUntil([&] { return dialog->isVisible() && dialog->isTipVisible(); }, timeoutMs);
        // The marker text separates a tip that did not come from a tip that came with empty text,
        // which is a real outcome for a reply that is no JSON.
        return dialog->isTipVisible() ? dialog->tipText() : QStringLiteral("<no tip>");
    }
    // Makes the service answer a request on the path as the spec says: a fixed body, a status or a
    // delay. The tests count on the forced answer being used up by one request, so a later login
    // on the same path gets the ordinary reply.
    static void force(const QString &path, QJsonObject spec)
    {
        spec.insert(QStringLiteral("path"), path);
        loginservice::control(QStringLiteral("https_force"), spec);
    }
    // Returns what the service has logged on the path from `since` onwards, without waiting. It is
    // therefore asked after the reply has been handled.
    QJsonArray requests(const QString &path)
    {
        return loginservice::service().events(
            {{QStringLiteral("event"), QStringLiteral("https_request")}, {QStringLiteral("path"), path}}, since);
    }
    // A stand-in of the main window, as the application mediator keeps it.
    QWidget *mainWindow()
    {
        // The fixture owns the window and the singleton merely points to it. The sign-out tests
        // need it, because signing out hides it.
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        window->show();
        DataSingleton::Instance()->m_pTopWidget = window.get();
        return window.get();
    }

    LoginProxy *proxy = nullptr;
    LoginMediator *mediator = nullptr;
    testsupport::NotificationRecorder recorder{{QStringLiteral("login_success"), QStringLiteral("clear_layout_views")}};
    std::unique_ptr<QWidget> window;
    // Taken when the fixture is constructed, which happens anew for each test, so requests of
    // earlier tests are not counted. A test moves it forward to count from a later point.
    int since = loginservice::service().nextSeq();

private:
    QStringList m_iniKeys;
};

// Both the password login and the code login post to this path; their fields tell them apart.
const QString LoginPath = QStringLiteral("/api/auth/login.vpage");
const QString PwdKeyPath = QStringLiteral("/api/auth/pwdkey.vpage");
const QString SmsPath = QStringLiteral("/api/captcha/sms.vpage");

} // namespace

TEST_F(LoginMediatorTest, ItsInterestsInOrder)
{
    // Registration alone fills the interest list, so no login is started.
    start(false);
    const QStringList expected{
        "login_result", "app_started",     "enter_liveroom",    "leave_liveroom",       "do_login",
        "app_init",     "reConnect_success", "comunication_ok", "get_live_info",        "rejoin_room",
        "api_pwdkey",   "api_LoginByPwd",  "api_secnMessage",   "api_LoginByVerifiCode", "query_all_students",
        "login_out",    "do_join_room_by_web", "enterTempClassroom", "get_live_config_res",
    };
    // Equal priorities are kept newest first.
    QStringList interests = mediator->getListNotificationInterests().values(0);
    // values(0) gives the latest insertion first, so reversing it restores the order in which the
    // mediator added its interests.
    std::reverse(interests.begin(), interests.end());
    EXPECT_EQ(interests, expected);
    // The map's size counts entries of every priority. Equal to the 19 expected names, it shows
    // that no interest sits at a priority other than 0.
    EXPECT_EQ(mediator->getListNotificationInterests().size(), expected.size());
    EXPECT_EQ(mediator->getMediatorName(), QStringLiteral("login_media"));
}

TEST_F(LoginMediatorTest, AppInitSetsTheDomainsAndWritesTheSystemRecord)
{
    setIni(QStringLiteral("server/student-login-domain"), QStringLiteral("https://student.classroom.local"));
    setIni(QStringLiteral("server/teacher-login-domain"), QStringLiteral("https://teacher.classroom.local"));
    // Both domains are set in each round and differ, so the proxy's choice shows which client type
    // it followed.
    for (int clientType : {1, 2}) {
        SCOPED_TRACE(clientType);
        useClientType(clientType);
        // Marked before start(), because the record is written while "app_init" is handled.
        const qint64 mark = reportlog::mark();
        start(false);
        EXPECT_EQ(WireLink::studentLoginServeIp, QStringLiteral("https://student.classroom.local"));
        EXPECT_EQ(WireLink::teacherLoginServeIp, QStringLiteral("https://teacher.classroom.local"));
        EXPECT_EQ(proxy->loginDomain(), clientType == 1 ? QStringLiteral("https://student.classroom.local")
                                                        : QStringLiteral("https://teacher.classroom.local"));
        const QList<QJsonObject> flags = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                                                 QStringLiteral("LoginMediator::recordeSystemLog"));
        // Exactly one record per start; the assertion also guards the first() below against an
        // empty list.
        ASSERT_EQ(flags.size(), 1);
        const QJsonObject content = flags.first().value(QStringLiteral("content")).toObject();
        EXPECT_EQ(content.value(QStringLiteral("system_version")).toString(), QSysInfo::prettyProductName());
        // The processor text differs between machines, so its presence alone is checked.
        EXPECT_TRUE(content.contains(QStringLiteral("cputype")));
        // The next round starts a new pair, so this one must be unregistered and deleted first.
        stop();
    }
}

TEST_F(LoginMediatorTest, ATeacherLogsInWithThePasswordKeyAndTheCipher)
{
    start();
    ASSERT_TRUE(passwordDialog()->isVisible());
    EXPECT_FALSE(codeDialog()->isVisible());
    logInWithPassword(loginservice::CasterPhone);
    // Checked right after the click, with no waiting: the dialog hides before the first reply can
    // arrive.
    EXPECT_FALSE(passwordDialog()->isVisible()); // hidden while the server answers
    ASSERT_TRUE(loggedIn());

    // Only the phone number went out for the key; the password went enciphered under it.
    const QJsonArray keys = requests(PwdKeyPath);
    // One key request and, below, one login request: the key is fetched once and the login follows
    // from its reply without another click.
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys.first().toObject().value(QStringLiteral("fields")).toArray(),
              (QJsonArray{QJsonArray{"mobile", loginservice::CasterPhone}}));
    const QJsonArray logins = requests(LoginPath);
    ASSERT_EQ(logins.size(), 1);
    const QJsonArray fields = logins.first().toObject().value(QStringLiteral("fields")).toArray();
    ASSERT_EQ(fields.size(), 2);
    // Each field is a pair of name and value, so this is the value of the second field, after the
    // phone number.
    const QString cipher = fields.at(1).toArray().at(1).toString();
    // AES works in blocks of 16 bytes and a byte takes two hex digits, so one block gives 16 * 2 =
    // 32 characters.
    EXPECT_EQ(cipher.size(), 32); // 11 bytes: one block
    EXPECT_FALSE(logins.first().toObject().value(QStringLiteral("body")).toString().contains(QStringLiteral("w+rd")));

    const JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    EXPECT_EQ(room->user_id, QStringLiteral("1001"));
    EXPECT_EQ(room->nickname, QStringLiteral("Lin Wei"));
    EXPECT_EQ(room->avatar_url, QStringLiteral("https://cdn.classroom.local/avatar/1001.png"));
    // 3 is the user type of a teacher here; the student client's login gives 1.
    EXPECT_EQ(room->user_type, 3);
    EXPECT_EQ(room->token, mediator->session().ticket);
    EXPECT_TRUE(mediator->session().ticket.startsWith(QStringLiteral("tk-")));
    EXPECT_TRUE(mediator->session().landingPageUrl.startsWith(loginservice::loginDomain() + QStringLiteral("/pages/schedule")))
        << mediator->session().landingPageUrl.toStdString();
    // The persons are keyed by their numeric id; a teacher's login yields a single entry, the
    // teacher.
    EXPECT_EQ(mediator->session().persons.keys(), QList<int>{1001});
    EXPECT_FALSE(passwordDialog()->isVisible());
    EXPECT_FALSE(codeDialog()->isVisible());
    // The teacher client remembers no password.
    EXPECT_FALSE(totalcommon::isExistSavedAccountPwd());
}

TEST_F(LoginMediatorTest, OnlyCastersLogIntoTheTeacherClient)
{
    start();
    // Both accounts have the right password, so the refusal comes from the user's role after the
    // server accepted the login. They run in one session, which also shows that a refused login
    // leaves the form usable.
    for (const QString &phone : {loginservice::NonCasterPhone, loginservice::ParentPhone}) {
        SCOPED_TRACE(phone.toStdString());
        passwordDialog()->clearInputs();
        logInWithPassword(phone);
        EXPECT_EQ(tipOf(passwordDialog()), QStringLiteral("only support caster login!"));
        EXPECT_FALSE(recorder.seen.contains(QStringLiteral("login_success")));
        // The role is checked before anything is stored: a refusal leaves no persons in the
        // session and no teacher in the user context.
        EXPECT_TRUE(mediator->session().persons.isEmpty());
        EXPECT_NE(Mirrow::getInstance()->m_pJoinRoomInfo->user_type, 3);
    }
}

TEST_F(LoginMediatorTest, AParentsLastStudentBecomesTheUser)
{
    useClientType(1);
    start();
    ASSERT_TRUE(codeDialog()->isVisible()); // the student client starts with the code
    EXPECT_FALSE(passwordDialog()->isVisible());
    // Read before the switch, because the password dialog has to appear exactly where the code
    // dialog stood.
    const QPoint at = codeDialog()->pos();
    click(label(codeDialog(), QStringLiteral("m_pPasswordLogin")));
    ASSERT_TRUE(passwordDialog()->isVisible());
    EXPECT_FALSE(codeDialog()->isVisible());
    EXPECT_EQ(passwordDialog()->pos(), at);
    logInWithPassword(loginservice::ParentPhone);
    ASSERT_TRUE(loggedIn());
    const JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    // The parent has the students 2001, 2002 and 2003; the last of them becomes the current user,
    // while the session keeps all three.
    EXPECT_EQ(room->user_id, QStringLiteral("2003"));
    EXPECT_EQ(room->nickname, QStringLiteral("Li Hao"));
    EXPECT_EQ(room->user_type, 1);
    const QMap<int, QVariantMap> &persons = mediator->session().persons;
    // The map returns its keys sorted, so this shows which students are there and not the order in
    // which the reply listed them.
    EXPECT_EQ(persons.keys(), (QList<int>{2001, 2002, 2003}));
    EXPECT_EQ(persons.value(2002).value(QStringLiteral("realName")).toString(), QStringLiteral("Wang Fang"));
    EXPECT_EQ(persons.value(2001).value(QStringLiteral("avatar")).toString(),
              QStringLiteral("https://cdn.classroom.local/avatar/2001.png"));
}

TEST_F(LoginMediatorTest, EachRefusalShowsItsText)
{
    // The fixed text replaces the server's "info" when the password login's error code is the
    // string "90". The number 90 does not match, and then the "info" text itself is shown.
    const QString tooMany =
        QStringLiteral("There are too many password errors.Please contact customer service or try again tomorrow!");
    const struct
    {
        // The path decides which step fails. With the key's path the login request is not reached;
        // with the login's path the key has already been fetched.
        QString path;
        QJsonObject spec;
        // The expected tip; empty stands for a visible tip without text. In the network texts
        // "error" is the Qt error code and "status" the HTTP status, as in 203 and 404. A delay of
        // 7000 ms exceeds the 5000 ms time-out, which reports 90000 for both.
        QString tip;
    } cases[] = {
        {LoginPath, {{"error_code", "90"}, {"info", "locked"}}, tooMany},
        {LoginPath, {{"error_code", 90}, {"info", "locked by number"}}, QStringLiteral("locked by number")},
        {LoginPath, {{"error_code", "20"}, {"info", "wrong phone number or password"}}, QStringLiteral("wrong phone number or password")},
        {LoginPath, {{"body", "<html>busy</html>"}}, QString()},
        {PwdKeyPath, {{"error_code", "10"}, {"info", "this phone number has no account"}}, QStringLiteral("this phone number has no account")},
        {PwdKeyPath, {{"body", "not json"}}, QString()},
        {LoginPath, {{"status", 404}, {"body", "gone"}}, QStringLiteral("network content errors!\nerror:203, status:404\ngone")},
        {LoginPath, {{"status", 500}, {"body", ""}}, QStringLiteral("network server side errors!\nerror:401, status:500")},
        {PwdKeyPath, {{"delay_ms", 7000}},
         QStringLiteral("unknown network errors!\nerror:90000, status:90000\ntimeout(user defined:5000ms)")},
    };
    start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip.toStdString());
        // Forced before the click, because the key request leaves as soon as the button is
        // pressed.
        force(c.path, c.spec);
        passwordDialog()->clearInputs();
        logInWithPassword(loginservice::CasterPhone);
        // The click hides the dialog, so seeing it again means that the reply was handled. The
        // limit leaves room for the case that runs into the 5 s time-out.
        ASSERT_TRUE(testsupport::waitUntil([&] { return passwordDialog()->isVisible(); }, 20000)); // restored
        if (c.tip.isEmpty()) {
            // A body that is no JSON: the dialog comes back with an empty tip.
            ASSERT_TRUE(testsupport::waitUntil([&] { return passwordDialog()->isTipVisible(); }, 5000));
            EXPECT_EQ(passwordDialog()->tipText(), QString());
        } else {
            EXPECT_EQ(tipOf(passwordDialog()), c.tip);
        }
        // The recorder is not cleared between the rounds, so this covers the earlier refusals too.
        EXPECT_FALSE(recorder.seen.contains(QStringLiteral("login_success")));
    }
    // A success without "data" still logs in, and keeps the earlier session.
    force(LoginPath, {{"no_data", true}});
    passwordDialog()->clearInputs();
    logInWithPassword(loginservice::CasterPhone);
    ASSERT_TRUE(loggedIn());
    // None of the refusals above stored a session, so the one that is kept is still the empty one
    // from the start.
    EXPECT_TRUE(mediator->session().ticket.isEmpty());
}

TEST_F(LoginMediatorTest, NoAnswerAtAllIsANetworkAnomaly)
{
    setIni(QStringLiteral("server/teacher-login-domain"), QStringLiteral("https://127.0.0.1:1")); // nobody listens
    start();
    logInWithPassword(loginservice::CasterPhone);
    // Error 1 is Qt's ConnectionRefusedError, and the status is 0 because no HTTP answer existed.
    // This case has its own text, apart from the other network errors.
    EXPECT_EQ(tipOf(passwordDialog()), QStringLiteral("network anomaly, please check your network!\nerror:1, status:0"));
}

TEST_F(LoginMediatorTest, TheSmsCodeItsMessagesAndItsCountdown)
{
    useClientType(1);
    start();
    KXVerificationCodeLoginDialog *dialog = codeDialog();
    ASSERT_TRUE(dialog->isVisible());
    // The same label serves as the button and shows the countdown, so one pointer is enough for
    // the whole test.
    ClickableLabel *send = label(dialog, QStringLiteral("m_pSendVerificationCode"));

    click(send); // no phone number yet
    EXPECT_EQ(tipOf(dialog), QStringLiteral("Account can not be empty!"));
    // The empty number is caught in the client, before a request goes out.
    EXPECT_TRUE(requests(SmsPath).isEmpty());

    type(dialog, QStringLiteral("account"), loginservice::CasterPhone);
    const struct
    {
        // Here the numeric codes are the special ones, the reverse of the password login: the
        // number 50 with "cd_secs" 42 gives the text with 42 seconds, while the string "50" falls
        // back to the server's "info".
        QJsonObject spec;
        QString tip;
    } refusals[] = {
        {{{"error_code", 30}, {"info", "risk"}}, QStringLiteral("Account is at risk, please try again after 1 hour!")},
        {{{"error_code", 50}, {"info", "wait"}, {"cd_secs", 42}}, QStringLiteral("42 seconds left to send text messages again")},
        {{{"error_code", "50"}, {"info", "wait as text"}, {"cd_secs", 42}}, QStringLiteral("wait as text")},
        {{{"error_code", 12}, {"info", "no more codes today"}}, QStringLiteral("no more codes today")},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.tip.toStdString());
        // A tip still showing from the last round would be returned by tipOf() at once and
        // compared with the wrong text.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !dialog->isTipVisible(); }, 5000)); // the last tip went
        force(SmsPath, r.spec);
        click(send);
        EXPECT_EQ(tipOf(dialog), r.tip);
        // A refused request must not start the countdown, or the user could not try again.
        EXPECT_TRUE(dialog->isSendCodeEnabled());
    }

    // Started before the click, so the measured time includes the reply and can only be longer
    // than the first tick.
    QElapsedTimer clock;
    clock.start();
    click(send);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !dialog->isSendCodeEnabled(); }));
    // The button is disabled first and keeps its text until the first tick, which then shows 89
    // seconds.
    EXPECT_EQ(dialog->sendCodeText(), QStringLiteral("send code"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->sendCodeText() == QStringLiteral("resend(89s)"); }, 5000));
    // The first tick comes about one second later; 900 ms allows for a timer that fires a little
    // early.
    EXPECT_GE(clock.elapsed(), 900);

    // The code the service sent logs in; the button is reset after the reply.
    const QString code = loginservice::control(QStringLiteral("sms_code"), {{"mobile", loginservice::CasterPhone}})
                             .value(QStringLiteral("code"))
                             .toString();
    type(dialog, QStringLiteral("code"), code);
    // The Return key in the code field submits the form, so this path needs no click on the login
    // button.
    QTest::keyClick(logintest::field(dialog, QStringLiteral("code")), Qt::Key_Return);
    ASSERT_TRUE(loggedIn());
    // The countdown had most of its 89 seconds left, so it is the login's reply that enables the
    // button and restores its text.
    EXPECT_TRUE(dialog->isSendCodeEnabled());
    EXPECT_EQ(dialog->sendCodeText(), QStringLiteral("send code"));
    EXPECT_FALSE(dialog->isVisible());
    const QJsonArray logins = requests(LoginPath);
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins.first().toObject().value(QStringLiteral("fields")).toArray(),
              (QJsonArray{QJsonArray{"mobile", loginservice::CasterPhone}, QJsonArray{"loginType", "1"},
                          QJsonArray{"smsCaptcha", code}}));
    EXPECT_FALSE(totalcommon::isExistSavedAccountPwd()); // a code is never remembered
}

TEST_F(LoginMediatorTest, TheAutomaticLoginAndItsRefusal)
{
    useClientType(1);
    start();
    click(label(codeDialog(), QStringLiteral("m_pPasswordLogin")));
    // Ticked before the login, so that this login is the one that gets saved.
    click(label(passwordDialog(), QStringLiteral("autoLoginBox")));
    logInWithPassword(loginservice::ParentPhone);
    ASSERT_TRUE(loggedIn());

    // Remembered: for this user alone, enciphered under key text 2.
    const QString path = totalcommon::getSavedInfoFilePath();
    // The mask picks out the read and write rights of the group and of others; none may be set.
    // The owner's rights are not looked at.
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                           | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    {
        // The block ends this QSettings object before the next start works on the same file.
        QSettings saved(path, QSettings::IniFormat);
        EXPECT_EQ(saved.value(QStringLiteral("AutoLogin/isAutoLogin")).toInt(), 1);
        const QString cipher = saved.value(QStringLiteral("AccountPwd/") + loginservice::ParentPhone).toString();
        EXPECT_FALSE(cipher.isEmpty());
        EXPECT_FALSE(cipher.contains(loginservice::Password));
        // Decrypting must give back the very password, since the automatic login has to send it
        // again under a new key from the server.
        EXPECT_EQ(corekit::aesDecryptFromHex(cipher, loginservice::savedPasswordKey()), loginservice::Password);
    }

    // The next start logs in by itself, no dialog shown.
    stop();
    // Without this, loggedIn() would be satisfied by the first login.
    recorder.seen.clear();
    // Moved forward so that the single login request counted below is the automatic one.
    since = loginservice::service().nextSeq();
    start();
    ASSERT_TRUE(loggedIn());
    EXPECT_FALSE(passwordDialog()->isVisible());
    EXPECT_FALSE(codeDialog()->isVisible());
    EXPECT_EQ(requests(LoginPath).size(), 1);

    // Refused: the password dialog comes back with the saved account and password in it.
    stop();
    recorder.seen.clear();
    // Forced before start(), because the automatic login begins there and leaves no moment to do
    // it afterwards.
    force(LoginPath, {{"error_code", "20"}, {"info", "wrong phone number or password"}});
    start();
    EXPECT_EQ(tipOf(passwordDialog()), QStringLiteral("wrong phone number or password"));
    EXPECT_EQ(passwordDialog()->getAccount(), loginservice::ParentPhone);
    // The fields are filled from the saved data, so the user can correct the password instead of
    // typing everything again.
    EXPECT_EQ(passwordDialog()->getPassword(), loginservice::Password);
    EXPECT_TRUE(passwordDialog()->isAutoLoginChecked());
    EXPECT_FALSE(recorder.seen.contains(QStringLiteral("login_success")));
}

TEST_F(LoginMediatorTest, SigningOutFromAKickAndFromThePanel)
{
    start();
    // Signing out hides this window, and its visibility tells below whether the user is still
    // signed in.
    QWidget *window = mainWindow();
    logInWithPassword(loginservice::CasterPhone);
    ASSERT_TRUE(loggedIn());

    // The question: only its confirm button signs out.
    const struct
    {
        const char *answer;
        // The confirming answer comes last, because it ends the session that the three others must
        // leave untouched.
        bool signsOut;
    } answers[] = {{"cancel", false}, {"close", false}, {"hide", false}, {"confirm", true}};
    for (const auto &a : answers) {
        SCOPED_TRACE(a.answer);
        recorder.seen.clear();
        QString asked;
        // The call that asks the question does not return until it is answered, so the answer has
        // to come from a timer that runs while the question is open. It looks every 50 ms.
        QTimer answerer;
        answerer.setInterval(50);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            // The test gets no pointer to the question, so it is searched among the application's
            // top-level widgets by its type.
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *question = qobject_cast<KXConfirmDialog *>(top);
                if (!question || !question->isVisible())
                    continue;
                // Stopped before answering, so that one question gets one answer.
                answerer.stop();
                for (QLabel *text : question->findChildren<QLabel *>())
                    asked += text->text();
                const QString answer = QLatin1String(a.answer);
                if (answer == QLatin1String("close")) {
                    question->onCloseBtnClick();
                } else if (answer == QLatin1String("hide")) {
                    question->hide();
                } else {
                    // The confirm button sits left of the cancel button.
                    QList<ClickableLabel *> buttons;
                    for (ClickableLabel *b : question->findChildren<ClickableLabel *>()) {
                        // The dialog's clickable labels are told apart by position: the two answer
                        // buttons share the top edge at 230. A change of the dialog's layout has
                        // to be followed here.
                        if (b->geometry().top() == 230)
                            buttons.append(b);
                    }
                    // findChildren() promises no order from left to right, so the buttons are
                    // sorted by x: first is confirm, last is cancel.
                    std::sort(buttons.begin(), buttons.end(),
                              [](ClickableLabel *x, ClickableLabel *y) { return x->x() < y->x(); });
                    if (buttons.size() == 2)
                        click(answer == QLatin1String("confirm") ? buttons.first() : buttons.last());
                }
            }
        });
        answerer.start();
        // Returns once the question is gone, so the results can be checked without waiting.
        mediator->onLogOutToLoginForm();
        EXPECT_TRUE(asked.contains(QStringLiteral("Are you sure to sign out?"))) << asked.toStdString();
        EXPECT_EQ(recorder.seen.contains(QStringLiteral("clear_layout_views")), a.signsOut);
        // The main window and the login dialog change places: after the confirmation the window is
        // hidden and the password dialog shows, otherwise neither moves.
        EXPECT_EQ(window->isVisible(), !a.signsOut);
        EXPECT_EQ(passwordDialog()->isVisible(), a.signsOut);
    }
    EXPECT_TRUE(passwordDialog()->getAccount().isEmpty()); // cleared

    // A kick signs out without a question.
    passwordDialog()->hide();
    // Puts back the picture of a signed-in user, so that the kick has something to change.
    window->show();
    recorder.seen.clear();
    Facade::getInstance()->sendNotification(QStringLiteral("login_out"), nullptr);
    // Compared as a whole list, so the layout must be cleared exactly once and no login may
    // follow.
    EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("clear_layout_views")});
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(passwordDialog()->isVisible());
}

TEST_F(LoginMediatorTest, TheStudentClientForgetsItsPasswordOnSigningOut)
{
    useClientType(1);
    start();
    QWidget *window = mainWindow();
    click(label(codeDialog(), QStringLiteral("m_pPasswordLogin")));
    click(label(passwordDialog(), QStringLiteral("autoLoginBox")));
    logInWithPassword(loginservice::ParentPhone);
    ASSERT_TRUE(loggedIn());
    // The premise of the test: without a saved password its absence after the sign-out would prove
    // nothing.
    ASSERT_TRUE(totalcommon::isExistSavedAccountPwd());
    Facade::getInstance()->sendNotification(QStringLiteral("login_out"), nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(totalcommon::isExistSavedAccountPwd());
    // Read from the file with a new object, so it shows what was stored. A missing key counts as 0
    // too, so either removing or resetting the value passes.
    EXPECT_EQ(QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat).value(QStringLiteral("AutoLogin/isAutoLogin")).toInt(), 0);
    EXPECT_FALSE(passwordDialog()->isAutoLoginChecked());
    // The student client returns to its own first dialog, the code dialog, although the login was
    // made with the password.
    EXPECT_TRUE(codeDialog()->isVisible());
    EXPECT_TRUE(codeDialog()->getAccount().isEmpty());
}

TEST_F(LoginMediatorTest, TheDebugEntrySkipsTheDialogs)
{
    const struct
    {
        int enable;
        const char *entry;
        // The entry is used when the switch is 1 or 2 and the address is not empty. The last two
        // rows each take away one of these conditions.
        bool skips;
    } cases[] = {{2, "https://debug.classroom.local/landing", true}, {1, "https://debug.classroom.local", true},
                 {0, "https://debug.classroom.local", false}, {1, "", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.enable);
        // Both values have to be in the settings before start(), since "do_login" decides there
        // whether to show a dialog.
        setIni(QStringLiteral("debug/enable"), c.enable);
        setIni(QStringLiteral("debug/entry"), QLatin1String(c.entry));
        recorder.seen.clear();
        start();
        // Checked without waiting, because the debug entry reports its success while "do_login" is
        // being handled, with no server involved.
        EXPECT_EQ(recorder.seen.contains(QStringLiteral("login_success")), c.skips);
        EXPECT_EQ(passwordDialog()->isVisible(), !c.skips);
        stop();
    }
}
