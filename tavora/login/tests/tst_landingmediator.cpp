// The landing side of the login mediator with the application mediator's real main window,
// against the classroom service: after a login the title bar, the personal panel and the
// schedule page with the person's lessons in the real engine; "enter" hands the service's
// signed join data to the join; a parent's people and the person switch; the auth token; the
// debug entry; and the web start with its refusals.
#include "applicatinmediator.h"
#include "basemainwindow.h"
#include "mainwindowstate.h"

#include "kxpasswordlogindialog.h"
#include "kxverificationcodelogindialog.h"
#include "landingtestsupport.h"
#include "loginmediator.h"
#include "loginproxy.h"
#include "loginservice.h"
#include "logintestsupport.h"
#include "personalinfowidget.h"
#include "schedulewidget.h"
#include "settingbgwidget.h"
#include "studenticonwidget.h"

#include <app/moduleids.h>

#include <common/classtitle.h>

#include <player/kxwebengineview.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <testsupport/gallery.h>
#include <testsupport/notificationrecorder.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <wirelink/joinroominfo.h>

#include <QJsonArray>
#include <QSettings>
#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using logintest::click;
using logintest::label;
using logintest::type;

// SetUp prepares only the service, settings and start data; the mediators and the proxy are
// created by start(), so that a test can first set the client type, the start type or the start
// URL. From then on the fixture owns them and TearDown deletes them.
class LandingMediator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A service without a port fails here and the test body is skipped. TearDown still runs,
        // which is one reason it checks its pointers.
        ASSERT_NE(loginservice::service().httpsPort(), 0);
        loginservice::reset();
        logintest::forgetSavedInfo();
        logintest::forgetUser();
        // The teacher and the student domain both lead to the local service, so a login goes there
        // whichever client type a test picks.
        setIni(QStringLiteral("server/teacher-login-domain"), loginservice::loginDomain());
        setIni(QStringLiteral("server/student-login-domain"), loginservice::loginDomain());
        setIni(QStringLiteral("http/domain"), loginservice::httpDomain());
        // Type 2 is the teacher side, whose page tokens carry the app id "qt_teacher"; the parent
        // test switches to 1 and gets "qt_stu".
        DataSingleton::Instance()->setClientType(2);
        DataSingleton::Instance()->setAppStartType(GlobalEnum::enStartNormal);
        DataSingleton::Instance()->setAwakeFromWebUrl(QString());
    }
    void TearDown() override
    {
        // The names for the removal come from the objects themselves, so both are taken out of the
        // facade before either is deleted. One check covers the pair, as start() creates them
        // together; both are null if it never ran.
        if (mediator) {
            Facade::getInstance()->removeMediator(mediator->getMediatorName());
            Facade::getInstance()->removeProxy(proxy->getProxyName());
            delete mediator;
            delete proxy;
        }
        if (app) {
            Facade::getInstance()->removeMediator(app->getMediatorName());
            delete app;
        }
        // Deleting the main window also deletes its child widgets, the schedule page among them.
        // The pointer is cleared so that nothing later reaches the deleted window.
        delete DataSingleton::Instance()->m_pTopWidget;
        DataSingleton::Instance()->m_pTopWidget = nullptr;
        // The entries refer to widgets of the landing screen, so they must not outlive it into the
        // next test.
        mainwindowstate::moduleViews().clear();
        // The condition is never true, so this spends the full 50 ms and lets events still queued
        // run before the settings are taken away.
        testsupport::waitUntil([] { return false; }, 50);
        // A key may be listed several times, as "debug/enable" is in the debug test; removing a
        // key that is already gone does nothing in QSettings.
        for (const QString &key : std::as_const(m_iniKeys))
            CoreKit::Instance()->globalSettings()->remove(key);
        DataSingleton::Instance()->setClientType(2);
        DataSingleton::Instance()->setAppStartType(GlobalEnum::enStartNormal);
        DataSingleton::Instance()->setAwakeFromWebUrl(QString());
        logintest::forgetSavedInfo();
    }

    // Settings go through here so that TearDown can remove them again. A value written directly to
    // the global settings would stay behind for the following tests.
    void setIni(const QString &key, const QVariant &value)
    {
        CoreKit::Instance()->globalSettings()->setValue(key, value);
        m_iniKeys.append(key);
    }

    // The program's order: the application mediator, the login's proxy and mediator, "app_init".
    void start(bool doLogin = true)
    {
        app = new ApplicatinMediator;
        Facade::getInstance()->registerMediator(app);
        proxy = new LoginProxy;
        Facade::getInstance()->registerProxy(proxy);
        mediator = new LoginMediator;
        Facade::getInstance()->registerMediator(mediator);
        // The handlers have run by the time sendNotification returns, so the web start tests read
        // their results directly after start() without waiting.
        Facade::getInstance()->sendNotification(QStringLiteral("app_init"), nullptr);
        if (doLogin)
            Facade::getInstance()->sendNotification(QStringLiteral("do_login"), nullptr);
    }
    // Needs start() to have run with its login step. If the password dialog is not the visible
    // one, the code dialog's link switches to it first. Returns false when no "login_success"
    // arrives within 20 seconds. The recorder keeps what it has seen, so a second login in the
    // same test needs its list cleared first, or the old entry would satisfy the wait.
    bool logIn(const QString &phone)
    {
        KXPasswordLoginDialog *dialog = mediator->passwordDialog();
        if (!dialog->isVisible())
            click(label(mediator->codeDialog(), QStringLiteral("m_pPasswordLogin")));
        type(dialog, QStringLiteral("account"), phone);
        type(dialog, QStringLiteral("password"), loginservice::Password);
        click(label(dialog, QStringLiteral("login")));
        return testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("login_success")); }, 20000);
    }
    // Null when there is no top widget or when it is of another class.
    BaseMainWindow *window() const { return dynamic_cast<BaseMainWindow *>(DataSingleton::Instance()->m_pTopWidget); }
    // The schedule page as the service served it for the person: its lessons' live ids.
    QJsonObject servedFor(const QString &uid)
    {
        // The filter includes the uid, so a page loaded earlier for another person does not match.
        // The wait ends with the first match or after 30 seconds; a timeout gives an empty object,
        // which callers test with isEmpty().
        const QJsonArray served = loginservice::service().waitEvents(
            {{QStringLiteral("event"), QStringLiteral("page_served")},
             {QStringLiteral("path"), QStringLiteral("/pages/schedule")},
             {QStringLiteral("uid"), uid}},
            1, since, 30000);
        return served.isEmpty() ? QJsonObject() : served.first().toObject();
    }

    gallery::Translation english{QStringLiteral("tavora_en_US")}; // the pictures show the program's texts
    ApplicatinMediator *app = nullptr;
    LoginProxy *proxy = nullptr;
    LoginMediator *mediator = nullptr;
    // Exists before start() is called, so notifications sent during the start-up itself are caught
    // too.
    testsupport::NotificationRecorder recorder{
        {QStringLiteral("login_success"), QStringLiteral("do_system_check")}};
    // The service's event number when the fixture is built. Searches begin from it, which keeps
    // page loads and clicks of earlier tests out of the results.
    int since = loginservice::service().nextSeq();

private:
    QStringList m_iniKeys;
};

// The token is Base64 text holding a JSON object. Full decoding is needed because characters such
// as "=" may be percent-encoded in the URL. A missing or malformed token ends as an empty object,
// so a uid read from it is 0 and the comparisons with real ids fail.
QJsonObject tokenFields(const QString &url)
{
    const QString token = QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("auth_token"), QUrl::FullyDecoded);
    return QJsonDocument::fromJson(QByteArray::fromBase64(token.toUtf8())).object();
}

} // namespace

TEST_F(LandingMediator, AfterTheLoginTheSchedulePageListsTheLessonsAndEnterJoinsWithTheSignedData)
{
    // Asked from the service up front, so the live id is known independently of what the page or
    // the mediator later reports.
    const QJsonObject room = loginservice::control(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
    start();
    ASSERT_TRUE(logIn(loginservice::CasterPhone));
    BaseMainWindow *main = window();
    ASSERT_NE(main, nullptr);

    // The landing screen: the title bar, the personal panel and the schedule page in the window.
    ASSERT_NE(mediator->titleBar(), nullptr);
    ASSERT_NE(mediator->personalPanel(), nullptr);
    ASSERT_NE(mediator->schedulePage(), nullptr);
    const ModuleViewTable &views = mainwindowstate::moduleViews();
    EXPECT_EQ(views.value(ModuleId::ClassTitle), mediator->titleBar());
    EXPECT_EQ(views.value(ModuleId::PersonalPanel), mediator->personalPanel());
    EXPECT_EQ(views.value(ModuleId::SchedulePage), mediator->schedulePage());
    EXPECT_EQ(mediator->schedulePage()->parentWidget(), main);
    // A normal login asks for the system check; a repeated web start, tested below, does not.
    EXPECT_TRUE(recorder.seen.contains(QStringLiteral("do_system_check")));
    EXPECT_EQ(mediator->personalPanel()->currentPerson().uid, 1001);

    // The page, from the service behind the auth token, in the real engine.
    const QJsonObject served = servedFor(QStringLiteral("1001"));
    ASSERT_FALSE(served.isEmpty()) << "the schedule page was not served";
    // Compares the whole array, so the page must list this one lesson and nothing besides it.
    EXPECT_EQ(served.value(QStringLiteral("lessons")).toArray(), QJsonArray{room.value(QStringLiteral("live_id"))});
    KxWebEngineView *view = mediator->schedulePage()->webView();
    // Being served does not mean being painted. The wait looks for the colour of the enter button
    // in the view, so the picture and the script click below meet a finished page.
    ASSERT_TRUE(landingtest::waitForColour(view, landingtest::EnterOrange)) << "the page did not show";
    const QJsonObject fields = tokenFields(mediator->schedulePage()->url());
    EXPECT_EQ(fields.value(QStringLiteral("app_id")).toString(), QStringLiteral("qt_teacher"));
    EXPECT_EQ(fields.value(QStringLiteral("uid")).toInt(), 1001);

    // The landing screen with the settings menu open.
    click(mediator->personalPanel()->settingButton());
    ASSERT_TRUE(mediator->personalPanel()->settingMenu()->isVisible());
    // A plain pause of 200 ms that gives the opened menu time to be painted before the screenshot.
    testsupport::waitUntil([] { return false; }, 200);
    landingtest::saveScreenshot(QStringLiteral("landing-teacher"), main);
    click(mediator->personalPanel()->settingButton());

    // "enter" in the page: the join starts with what the service signed.
    view->ExecuteJavaScript(QStringLiteral("document.querySelector('button.enter').click();"));
    // The service's own record of the click carries the data it signed, which gives the test a
    // second source to hold against what the mediator received.
    const QJsonArray clicks = loginservice::service().waitEvents(
        {{QStringLiteral("event"), QStringLiteral("page_click")}, {QStringLiteral("msg_type"), QStringLiteral("enterLive")}},
        1, since, 20000);
    ASSERT_EQ(clicks.size(), 1);
    const QJsonObject signedData = clicks.first().toObject().value(QStringLiteral("data")).toObject();
    // The data reaches the mediator from the page asynchronously, so the test waits for equality
    // with the service's copy instead of checking once. On a timeout the failure message prints
    // what the mediator holds.
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->webJoinData() == signedData; }, 20000))
        << QJsonDocument(mediator->webJoinData()).toJson().toStdString();
    EXPECT_EQ(signedData.value(QStringLiteral("live_id")), room.value(QStringLiteral("live_id")));
    // The signature cannot be predicted here, so it only has to be present.
    EXPECT_FALSE(signedData.value(QStringLiteral("sign")).toString().isEmpty());
}

TEST_F(LandingMediator, AParentsPeopleAndThePersonSwitch)
{
    // Set after SetUp, which puts the type back to 2, and before start().
    DataSingleton::Instance()->setClientType(1);
    start();
    ASSERT_TRUE(logIn(loginservice::ParentPhone));
    PersonalInfoWidget *panel = mediator->personalPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->changeAccountPopup()->persons().size(), 3);
    QList<int> uids;
    for (const auto &person : panel->changeAccountPopup()->persons())
        uids.append(person.uid);
    // Compared as a list, so the order counts too: the first person is the default, and the third
    // entry is clicked below.
    EXPECT_EQ(uids, (QList<int>{2001, 2002, 2003}));
    EXPECT_TRUE(panel->changeAccountButton()->isVisible());
    // Nothing saved yet: the panel takes the first, and the room record follows.
    EXPECT_EQ(panel->currentPerson().uid, 2001);
    EXPECT_EQ(Mirrow::getInstance()->m_pJoinRoomInfo->user_id, QStringLiteral("2001"));
    ASSERT_FALSE(servedFor(QStringLiteral("2001")).isEmpty());

    // The account's list again, the current user the second.
    Mirrow::getInstance()->m_pJoinRoomInfo->user_id = QStringLiteral("2002");
    // Built by hand, so that the panel can be tested against a chosen current user without another
    // request. The list sits under data.studentList.
    QString reply = QString::fromUtf8(QJsonDocument(QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("data"), QJsonObject{{QStringLiteral("studentList"),
                                              QJsonArray{QJsonObject{{QStringLiteral("uid"), 2001}, {QStringLiteral("realName"), QStringLiteral("Chen Yu")}},
                                                         QJsonObject{{QStringLiteral("uid"), 2002}, {QStringLiteral("realName"), QStringLiteral("Wang Fang")}},
                                                         QJsonObject{{QStringLiteral("uid"), 2003}, {QStringLiteral("realName"), QStringLiteral("Li Hao")}}}}}}})
                                          .toJson());
    // The body travels as an untyped pointer to the QString, so the text has to stay alive until
    // the call returns.
    Facade::getInstance()->sendNotification(QStringLiteral("query_all_students"), &reply);
    // The person named by the room record is kept when the list contains it: with 2002 in the
    // record the panel shows the second entry and does not fall back to 2001.
    EXPECT_EQ(panel->currentPerson().uid, 2002);
    // A failed reply changes nothing.
    QString failed = QStringLiteral("{\"success\":false}");
    Facade::getInstance()->sendNotification(QStringLiteral("query_all_students"), &failed);
    EXPECT_EQ(panel->currentPerson().uid, 2002);

    // The list open, for the picture; then the third person from it.
    click(panel->changeAccountButton());
    ASSERT_TRUE(panel->changeAccountPopup()->isVisible());
    // The result is not checked, since the wait serves only the picture.
    landingtest::waitForColour(mediator->schedulePage()->webView(), landingtest::EnterOrange);
    testsupport::waitUntil([] { return false; }, 200);
    landingtest::saveScreenshot(QStringLiteral("landing-parent-persons"), window());
    // Entries count from zero, so index 2 is the person with uid 2003.
    click(panel->changeAccountPopup()->entries().at(2));
    EXPECT_EQ(panel->currentPerson().uid, 2003);
    const JoinRoomInfo *record = Mirrow::getInstance()->m_pJoinRoomInfo;
    EXPECT_EQ(record->user_id, QStringLiteral("2003"));
    EXPECT_EQ(record->nickname, QStringLiteral("Li Hao"));
    // The switch must rebuild the page address as well: its token now names 2003, while the app id
    // stays that of client type 1.
    EXPECT_EQ(tokenFields(mediator->schedulePage()->url()).value(QStringLiteral("uid")).toInt(), 2003);
    EXPECT_EQ(tokenFields(mediator->schedulePage()->url()).value(QStringLiteral("app_id")).toString(), QStringLiteral("qt_stu"));
    // Events of the first person's page are still in range, but the uid filter accepts only a page
    // served for 2003.
    EXPECT_FALSE(servedFor(QStringLiteral("2003")).isEmpty());
}

TEST_F(LandingMediator, ANewAuthTokenEachTimeAndTheDebugEntry)
{
    start();
    ASSERT_TRUE(logIn(loginservice::CasterPhone));
    const QString first = mediator->landingPageUrl();
    const QString token = mediator->authTokenText();
    // Keeps the two addresses from being asked for in the same millisecond.
    testsupport::waitUntil([] { return false; }, 5);
    const QString second = mediator->landingPageUrl();
    EXPECT_NE(first, second);
    // The signature itself must change, not merely some other field of the token.
    EXPECT_NE(tokenFields(first).value(QStringLiteral("sign")), tokenFields(second).value(QStringLiteral("sign")));
    EXPECT_TRUE(first.startsWith(mediator->session().landingPageUrl + QStringLiteral("?auth_token=")));
    // The mediator keeps the text of the latest token, so the copy taken after the first call no
    // longer matches after the second.
    EXPECT_NE(token, mediator->authTokenText());

    // Only compared as text; nothing is loaded from this address.
    const QString entry = QStringLiteral("https://127.0.0.1:1/debug-entry");
    setIni(QStringLiteral("debug/entry"), entry);
    setIni(QStringLiteral("debug/enable"), 2); // only exactly 1 takes the entry
    EXPECT_NE(mediator->landingPageUrl(), entry);
    setIni(QStringLiteral("debug/enable"), 1);
    // Read only now, because the call with the value 2 above still built an ordinary address and
    // with it a new token.
    const QString kept = mediator->authTokenText();
    EXPECT_EQ(mediator->landingPageUrl(), entry);
    EXPECT_EQ(mediator->authTokenText(), kept); // no token computed
    setIni(QStringLiteral("debug/enable"), 0);
}

TEST_F(LandingMediator, AWebStartLogsInOnlyWithTicketAndUser)
{
    const QString httpsPage = loginservice::httpDomain() + QStringLiteral("/pages/schedule");
    // Ends with an open "landing_page=", to which each accepted row appends its own address. The
    // ticket contains "=" on purpose, to test how the pairs are split.
    const QString query = QStringLiteral("live_id=L-7&app_id=app&sign=s&nickname=Lin Wei&user_id=1001&user_type=3&"
                                         "room_index=2&timestamp=1700000000123&ticket=tk=x=y&landing_page=");
    const struct
    {
        const char *name;
        QString url;
        bool loggedIn;
        QString landing; // the session's landing page afterwards (when logged in)
    } cases[] = {
        {"percent-encoded with an https landing page",
         QStringLiteral("tavora://") + QString::fromLatin1(QUrl::toPercentEncoding(query + httpsPage)), true, httpsPage},
        {"Base64 with an http landing page, which is ignored",
         QStringLiteral("tavora://") + QString::fromLatin1((query + QStringLiteral("http://127.0.0.1/x")).toUtf8().toBase64()),
         true, QString()},
        {"without a ticket",
         QStringLiteral("tavora://") + QString::fromLatin1(QStringLiteral("user_id=1001&live_id=L-7").toUtf8().toBase64()),
         false, QString()},
        {"without a user",
         QStringLiteral("tavora://") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("ticket=abc&live_id=L-7"))),
         false, QString()},
        {"no start URL", QStringLiteral("ticket=abc&user_id=1001"), false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand to give each row new mediators and a new window. On the first row there
        // is nothing started to remove, and the last row is cleaned up by the framework's own
        // TearDown.
        TearDown();
        SetUp();
        // The recorder belongs to the fixture and outlives the rows, so a login from the row
        // before would otherwise count for this one.
        recorder.seen.clear();
        // The start data must come after SetUp, which resets the type and the URL, and before
        // start(), which reads them.
        DataSingleton::Instance()->setAppStartType(GlobalEnum::enStartFromWeb);
        DataSingleton::Instance()->setAwakeFromWebUrl(c.url);
        DataSingleton::Instance()->setFirstTimeOpenApp(false);
        const qint64 mark = reportlog::mark();
        start();
        EXPECT_EQ(recorder.seen.contains(QStringLiteral("login_success")), c.loggedIn);
        // An accepted URL logs in without the dialog; a refused one leaves the user at the
        // ordinary password login.
        EXPECT_EQ(mediator->passwordDialog()->isVisible(), !c.loggedIn);
        const QList<QJsonObject> records = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                                                   QStringLiteral("LoginMediator::updateLoginInfosFromWeb"));
        if (!c.loggedIn) {
            // A refusal must leave no trace of the URL: in the row without a user the ticket was
            // present, yet the session may not keep it.
            EXPECT_EQ(mediator->session().ticket, QString());
            EXPECT_EQ(mediator->schedulePage(), nullptr);
            continue;
        }
        const JoinRoomInfo *record = Mirrow::getInstance()->m_pJoinRoomInfo;
        EXPECT_EQ(mediator->session().ticket, QStringLiteral("tk=x=y")); // split at the first "=" only
        EXPECT_EQ(record->user_id, QStringLiteral("1001"));
        EXPECT_EQ(record->live_id, QStringLiteral("L-7"));
        EXPECT_EQ(record->room_index, 2);
        // The value is far beyond 32 bits, so this also shows that the timestamp is not cut down
        // on its way into the record.
        EXPECT_EQ(record->timestamp, 1700000000123LL);
        EXPECT_EQ(record->user_type, 3);
        EXPECT_EQ(mediator->session().landingPageUrl, c.landing);
        EXPECT_TRUE(mediator->session().persons.contains(1001));
        // A "landing_page" entry is expected exactly when the address was dropped: the https row
        // must have none, the http row at least one.
        bool ignoredNoted = false;
        for (const QJsonObject &r : records)
            ignoredNoted = ignoredNoted || r.value(QStringLiteral("content")).toObject().contains(QStringLiteral("landing_page"));
        EXPECT_EQ(ignoredNoted, c.landing.isEmpty());
        // "app_started" of a web start joins at once with the URL's join data (the value keeps its "=").
        const QJsonObject join = mediator->webJoinData();
        EXPECT_EQ(join.value(QStringLiteral("ticket")).toString(), QStringLiteral("tk=x=y"));
        EXPECT_EQ(join.value(QStringLiteral("room_index")).toInt(), 2);
        EXPECT_EQ(join.value(QStringLiteral("user_id")).toString(), QStringLiteral("1001"));
        // The first-time flag is off in these rows, so the join goes ahead without the device
        // check.
        EXPECT_FALSE(recorder.seen.contains(QStringLiteral("do_system_check")));
    }
}

TEST_F(LandingMediator, AFirstWebStartChecksTheDevicesBeforeItJoins)
{
    DataSingleton::Instance()->setAppStartType(GlobalEnum::enStartFromWeb);
    DataSingleton::Instance()->setAwakeFromWebUrl(
        QStringLiteral("tavora://") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("ticket=abc&user_id=1001&live_id=L-9"))));
    // The one difference that matters from the web starts above: with the flag on, the check is
    // asked for.
    DataSingleton::Instance()->setFirstTimeOpenApp(true);
    bool checkAsked = false;
    // The body is read inside the callback, while the notification is being delivered, because the
    // pointer need not be valid afterwards. The value is copied out, so the test sees both that
    // the request came and that it carried true.
    testsupport::NotificationRecorder checks({QStringLiteral("do_system_check")}, [&](void *body) {
        checkAsked = *static_cast<bool *>(body);
        return QString();
    });
    start();
    EXPECT_TRUE(checkAsked);
    // The join data from the URL must be kept although the check was asked for, as the join
    // depends on it.
    EXPECT_EQ(mediator->webJoinData().value(QStringLiteral("live_id")).toString(), QStringLiteral("L-9"));
    // Put back by hand, since neither SetUp nor TearDown touches this flag and later tests would
    // inherit it.
    DataSingleton::Instance()->setFirstTimeOpenApp(false);
}
