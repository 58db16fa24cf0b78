// The login proxy against the classroom service over TLS: each request's method, address, fields
// in order, tag and time-out; the course copy with its wait, its success and each failure; the
// student list's extra notification; failures that still give the tag's notification; a server
// whose CA the client does not know; and no secret in the report records.
#include "loginproxy.h"
#include "loginservice.h"

#include <login/httpresponseinfo.h>

#include <common/passwordcipher.h>

#include <corekit/datasingleton.h>
#include <corekit/digests.h>

#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>
#include <pulsekit/mediator.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <wirelink/wirelink.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The names the log listens to. The bodies are untyped pointers that handleNotification() casts by
// name, so a new name whose body is not an HttpResponseInfo needs its own branch there.
const QStringList ReplyNames{QStringLiteral("api_pwdkey"),           QStringLiteral("api_LoginByPwd"),
                             QStringLiteral("api_LoginByVerifiCode"), QStringLiteral("api_secnMessage"),
                             QStringLiteral("queryAllStudentInOneParent"), QStringLiteral("enterTempClassroom"),
                             QStringLiteral("query_all_students")};

// The proxy's notifications as they come: the name, the reply (or the student list's text), and
// when it came.
class ReplyLog : public Mediator
{
public:
    // One notification, with its body copied so that it can be read after the sender's object is
    // gone. Depending on the name, either `info` or `text` is filled and the other stays empty.
    struct Entry
    {
        QString name;
        HttpResponseInfo info;
        QString text; // "query_all_students"
        // Milliseconds on the log's clock. The time-out test restarts that clock just before it
        // sends, so there the value is the time the request took.
        qint64 atMs = 0;
    };

    ReplyLog()
        : Mediator(QStringLiteral("login-test-replies"))
    {
        for (const QString &name : ReplyNames)
            appendNotification(name, 0);
        // The facade knows the log by its address for as long as the log lives; the destructor
        // takes it out again. The log is a member of the fixture, so each test starts with an
        // empty one.
        Facade::getInstance()->registerMediator(this);
        clock.start();
    }
    ~ReplyLog() override { Facade::getInstance()->removeMediator(getMediatorName()); }

    void handleNotification(INotification *notification) override
    {
        // The time is taken first, before the body is copied.
        Entry entry{notification->getName(), {}, {}, clock.elapsed()};
        // This name alone carries a plain text; the casts do not check the type, so the name has
        // to be tested before the body is touched.
        if (entry.name == QLatin1String("query_all_students"))
            entry.text = *static_cast<QString *>(notification->getBody());
        else
            entry.info = *static_cast<HttpResponseInfo *>(notification->getBody());
        entries.append(entry);
    }

    // Gives the oldest entry of that name, so a test that repeats a request clears the entries in
    // between. The pointer leads into the list: it must not be used after a clear or after a
    // further notification has been appended.
    const Entry *find(const QString &name) const
    {
        for (const Entry &entry : entries) {
            if (entry.name == name)
                return &entry;
        }
        return nullptr;
    }
    // Returns at once if the notification has already come, and a null pointer after the time-out,
    // which the callers assert against before they read the entry.
    const Entry *waitFor(const QString &name, int timeoutMs = 20000) const
    {
        testsupport::waitUntil([&] { return find(name) != nullptr; }, timeoutMs);
        return find(name);
    }
    // In the order of arrival, which is how the tests check both the order and that nothing
    // further came.
    QStringList names() const
    {
        QStringList out;
        for (const Entry &entry : entries)
            out.append(entry.name);
        return out;
    }

    QList<Entry> entries;
    QElapsedTimer clock;
};

// A text that is no JSON, or whose top level is no object, gives an empty object. Lookups in it
// then fail softly, so callers assert on the values they need.
QJsonObject object(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

using testsupport::fieldsOf;
using testsupport::keysOf;

// Fixture for the proxy alone, without the mediator: it sets the domains by hand, calls the proxy
// directly, and compares what the service saw with what the reply log received. A visible window
// stands in for the main window, because the proxy puts its overlays on it.
class LoginProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a running service the test body is skipped, since a fatal failure in SetUp()
        // stops the test.
        ASSERT_NE(loginservice::service().httpsPort(), 0);
        loginservice::reset();
        window = std::make_unique<QWidget>();
        // The tests of the overlays calculate with this size.
        window->resize(900, 600);
        window->show();
        DataSingleton::Instance()->m_pTopWidget = window.get();
        WireLink::client_serverIp = loginservice::httpDomain();
        proxy = new LoginProxy;
        proxy->setLoginDomain(loginservice::loginDomain());
        Facade::getInstance()->registerProxy(proxy);
        // Taken last, so that nothing sent while setting up counts as a request of the test.
        since = loginservice::service().nextSeq();
    }
    void TearDown() override
    {
        // Out of the facade before the deletion, because the facade would otherwise keep the
        // address of a dead object.
        Facade::getInstance()->removeProxy(proxy->getProxyName());
        delete proxy;
        // The singleton's plain pointer is cleared before the window goes. Overlays that are still
        // children of the window are deleted with it.
        DataSingleton::Instance()->m_pTopWidget = nullptr;
        window.reset();
        WireLink::client_serverIp.clear();
    }

    // The next request the service saw on the path.
    QJsonObject requestOn(const QString &path)
    {
        // Waits for one event after `since` and takes the first. A time-out gives an empty object.
        // Because it is the first, a test that sends to the same path twice must move `since`
        // forward in between.
        const QJsonArray found = loginservice::service().waitEvents(
            {{QStringLiteral("event"), QStringLiteral("https_request")}, {QStringLiteral("path"), path}}, 1, since);
        return found.isEmpty() ? QJsonObject() : found.first().toObject();
    }
    // Sets the service's answer for a request on the path. The spec is taken by value, so adding
    // the path leaves the caller's table as it was.
    static void force(const QString &path, QJsonObject spec)
    {
        spec.insert(QStringLiteral("path"), path);
        loginservice::control(QStringLiteral("https_force"), spec);
    }
    // What the report records of the test process hold since the mark, as one text.
    static QString recordsSince(qint64 mark)
    {
        reportlog::since(mark, QStringLiteral("HTTP")); // waits until everything reported has landed
        QString all;
        // Reads the rows from the log's own database, so what is searched is the text that was
        // really stored.
        for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db"), mark))
            all += row.content + QLatin1Char('\n');
        return all;
    }

    std::unique_ptr<QWidget> window;
    LoginProxy *proxy = nullptr;
    ReplyLog replies;
    int since = 0;
};

// One row per request: how to send it and what must arrive. Two tests use the same rows, one for
// the content and one for the time-outs.
struct RequestCase
{
    // The name of the notification that brings the reply. It is unique per row, unlike the path,
    // which the two logins share.
    const char *tag;
    // Takes the proxy as an argument, because the table is built once while each test has a proxy
    // of its own.
    std::function<void(LoginProxy *)> call;
    const char *method;
    const char *path;
    QList<QPair<QString, QString>> fields; // "sign" and "timestamp" are checked apart
    // True for the login domain, false for the classroom service's domain.
    bool onLoginDomain;
    // The time-out the proxy is expected to use. It is not handed to the proxy; the test compares
    // it with the delay to know which outcome to expect.
    int timeoutMs;
};

// Values with the characters a form gives a meaning to, to show that they arrive as they were.
const QString Nickname = QStringLiteral("Lin & Wei=1+2");
const QString Avatar = QStringLiteral("https://cdn.classroom.local/a.png?x=1&y=2");

const QList<RequestCase> &requestCases()
{
    // Built on the first call and not at program start, so the constants of other source files
    // that it copies are initialised by then.
    static const QList<RequestCase> cases{
        {"api_pwdkey", [](LoginProxy *p) { p->getPwdKey(loginservice::CasterPhone, loginservice::Password); }, "POST",
         "/api/auth/pwdkey.vpage", {{"mobile", loginservice::CasterPhone}}, true, 5000},
        {"api_LoginByPwd", [](LoginProxy *p) { p->loginByPwd(loginservice::CasterPhone, QStringLiteral("0a1b+/=")); },
         "POST", "/api/auth/login.vpage", {{"mobile", loginservice::CasterPhone}, {"password", "0a1b+/="}}, true, 5000},
        {"api_LoginByVerifiCode",
         [](LoginProxy *p) { p->loginByVerifiCode(loginservice::CasterPhone, QStringLiteral("123456")); }, "POST",
         "/api/auth/login.vpage",
         {{"mobile", loginservice::CasterPhone}, {"loginType", "1"}, {"smsCaptcha", "123456"}}, true, 5000},
        {"api_secnMessage", [](LoginProxy *p) { p->sendSmsCaptcha(loginservice::ParentPhone); }, "POST",
         "/api/captcha/sms.vpage", {{"mobile", loginservice::ParentPhone}}, true, 5000},
        {"queryAllStudentInOneParent",
         [](LoginProxy *p) { p->queryAllStudentInOneParent(QStringLiteral("2003"), QStringLiteral("eyJh+b/c==")); },
         "GET", "/api/profile/loadstudents.vpage", {{"studentId", "2003"}, {"auth_token", "eyJh+b/c=="}}, true, 30000},
        {"enterTempClassroom", [](LoginProxy *p) { p->enterTempClassroom(Nickname, QStringLiteral("1001"), Avatar, 3); },
         "POST", "/i/session/get",
         {{"app_id", loginservice::appId()}, {"nickname", Nickname}, {"user_id", "1001"}, {"avatar_url", Avatar},
          {"user_type", "3"}, {"sign", ""}, {"timestamp", ""}},
         false, 30000},
    };
    return cases;
}

} // namespace

TEST_F(LoginProxyTest, EachRequestItsAddressFieldsAndTag)
{
    for (const RequestCase &c : requestCases()) {
        SCOPED_TRACE(c.tag);
        // The password login and the code login share a path, so without this step the code login
        // would be compared with the request of the password login.
        since = loginservice::service().nextSeq();
        c.call(proxy);
        const QJsonObject request = requestOn(QLatin1String(c.path));
        ASSERT_FALSE(request.isEmpty());
        EXPECT_EQ(request.value(QStringLiteral("method")).toString(), QLatin1String(c.method));
        const QString host = request.value(QStringLiteral("host")).toString();
        // The port changes from run to run, so only the host name and the colon are compared.
        EXPECT_TRUE(host.startsWith(c.onLoginDomain ? QStringLiteral("localhost:") : QStringLiteral("127.0.0.1:"))) << host.toStdString();
        // The one GET request carries its fields in the address and has no form body, so no
        // content type is expected for it.
        if (QLatin1String(c.method) == QLatin1String("POST")) {
            EXPECT_EQ(request.value(QStringLiteral("content_type")).toString(),
                      QStringLiteral("application/x-www-form-urlencoded"));
        }

        QList<QPair<QString, QString>> fields = fieldsOf(request);
        // The keys are compared before the values, so a missing or misplaced field is reported as
        // such.
        EXPECT_EQ(keysOf(fields), keysOf(c.fields));
        if (keysOf(fields).contains(QStringLiteral("sign"))) {
            // Signed over the raw values of every other field, sorted by key, with the signing key.
            QMap<QString, QString> signedPart;
            // The signature cannot cover itself, so it is kept apart from the fields it is
            // calculated over.
            QString sign;
            for (const auto &field : fields) {
                if (field.first == QLatin1String("sign"))
                    sign = field.second;
                else
                    signedPart.insert(field.first, field.second);
            }
            // The map sorts by key, so the text begins with app_id, avatar_url and nickname
            // although user_id was sent before avatar_url. The signature is calculated again from
            // the values that arrived, which also shows that characters such as "&" and "+" were
            // signed in their raw form.
            EXPECT_EQ(sign, totalcommon::hMacSha256(totalcommon::signingText(signedPart), loginservice::signKey(), false));
            const qint64 stamp = signedPart.value(QStringLiteral("timestamp")).toLongLong();
            // Both are milliseconds, so the stamp may differ from the present by less than one
            // minute.
            EXPECT_LT(qAbs(QDateTime::currentMSecsSinceEpoch() - stamp), 60000);
            // The two values change with every run and have been checked, so they are emptied to
            // match the empty strings in the table.
            for (auto &field : fields) {
                if (field.first == QLatin1String("sign") || field.first == QLatin1String("timestamp"))
                    field.second.clear();
            }
        }
        EXPECT_EQ(fields, c.fields);

        const ReplyLog::Entry *reply = replies.waitFor(QLatin1String(c.tag));
        ASSERT_NE(reply, nullptr);
        // 0 and 200 together mean an ordinary reply: no Qt network error and a successful HTTP
        // status.
        EXPECT_EQ(reply->info.qtCode, 0);
        EXPECT_EQ(reply->info.httpCode, 200);
        EXPECT_FALSE(object(reply->info.response).isEmpty()) << reply->info.response.toStdString();
        // Ends the round, and with it the pointer `reply`, which must not be used after this.
        replies.entries.clear();
    }
    // The signed session request passed the service's check.
    since = loginservice::service().nextSeq();
    // The loop compared the signature with the test's own calculation; this request shows that the
    // service accepts it as well.
    proxy->enterTempClassroom(Nickname, QStringLiteral("1001"), Avatar, 3);
    const ReplyLog::Entry *session = replies.waitFor(QStringLiteral("enterTempClassroom"));
    ASSERT_NE(session, nullptr);
    const QJsonObject answer = object(session->info.response);
    // A missing "code" reads as -1 and not as 0, so a reply without the field cannot pass for a
    // success.
    EXPECT_EQ(answer.value(QStringLiteral("code")).toInt(-1), 0) << session->info.response.toStdString();
    EXPECT_FALSE(answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("session_id")).toString().isEmpty());
}

TEST_F(LoginProxyTest, TimeOutsOfTheRequests)
{
    // Every reply comes 9 s late: the 5 s requests give up, the 30 s ones wait for it.
    constexpr int DelayMs = 9000;
    for (const RequestCase &c : requestCases())
        force(QLatin1String(c.path), {{QStringLiteral("delay_ms"), DelayMs}});
    force(QStringLiteral("/api/auth/login.vpage"), {{QStringLiteral("delay_ms"), DelayMs}}); // it serves two
    replies.clock.restart();
    // The requests go out together, so the delays overlap and the test takes about nine seconds
    // instead of the sum of them.
    for (const RequestCase &c : requestCases())
        c.call(proxy);
    // Looks by tag and not by count, so it makes no assumption about the order in which the
    // replies arrive.
    const auto allCame = [&] {
        for (const RequestCase &c : requestCases()) {
            if (!replies.find(QLatin1String(c.tag)))
                return false;
        }
        return true;
    };
    // Longer than the longest time-out of 30 s, so even a request that gave up there would be
    // seen. On failure the message names the replies that did come.
    ASSERT_TRUE(testsupport::waitUntil(allCame, 40000)) << replies.names().join(QLatin1Char(',')).toStdString();
    for (const RequestCase &c : requestCases()) {
        SCOPED_TRACE(c.tag);
        const ReplyLog::Entry *reply = replies.find(QLatin1String(c.tag));
        ASSERT_NE(reply, nullptr);
        // 5000 is less than 9000, so these requests end by themselves; a row with 30000 outlasts
        // the delay and takes the other branch.
        if (c.timeoutMs < DelayMs) {
            // A time-out puts 90000 in both codes, a value outside the range of HTTP statuses, and
            // a fixed text takes the place of the body.
            EXPECT_EQ(reply->info.qtCode, 90000);
            EXPECT_EQ(reply->info.httpCode, 90000);
            EXPECT_EQ(reply->info.response, QStringLiteral("timeout(user defined:5000ms)"));
            EXPECT_GE(reply->atMs, 4500); // a coarse timer may end 5 % early
        } else {
            EXPECT_EQ(reply->info.qtCode, 0);
            EXPECT_EQ(reply->info.httpCode, 200);
            // At least 8900 ms: the reply was waited for, with 100 ms allowed for the difference
            // between the two clocks.
            EXPECT_GE(reply->atMs, DelayMs - 100);
        }
    }
}

TEST_F(LoginProxyTest, FailuresStillGiveTheTagsNotification)
{
    struct Failure
    {
        // What the service is told to answer; the three values below are what the listener must
        // receive for it.
        QJsonObject spec;
        // Qt's own error number: 203 for content not found, 401 for an internal server error, 403
        // for an unavailable service. The last row has 0, because a body that is no JSON is no
        // network error and judging it is left to the listener.
        int qtCode;
        int httpCode;
        QString response;
    } failures[] = {
        {{{"status", 404}, {"body", "no such page"}}, 203, 404, QStringLiteral("no such page")},
        {{{"status", 500}, {"body", "{\"success\":false}"}}, 401, 500, QStringLiteral("{\"success\":false}")},
        {{{"status", 503}, {"body", ""}}, 403, 503, QString()},
        {{{"body", "<html>not json</html>"}}, 0, 200, QStringLiteral("<html>not json</html>")},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.httpCode);
        // The same tag comes back in each round, and waitFor() would otherwise return the reply of
        // the round before.
        replies.entries.clear();
        force(QStringLiteral("/api/auth/pwdkey.vpage"), f.spec);
        proxy->getPwdKey(loginservice::CasterPhone, loginservice::Password);
        const ReplyLog::Entry *reply = replies.waitFor(QStringLiteral("api_pwdkey"));
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->info.qtCode, f.qtCode);
        EXPECT_EQ(reply->info.httpCode, f.httpCode);
        // The body is handed on unchanged even with an error status, so a listener can still show
        // what the server said.
        EXPECT_EQ(reply->info.response, f.response);
    }
}

TEST_F(LoginProxyTest, TheStudentListGivesItsOwnNotificationOnlyWithoutNetworkError)
{
    // A parent logs in; the auth token is made from the ticket as the landing screen makes it.
    proxy->getPwdKey(loginservice::ParentPhone, QString());
    // A real login is needed first, because the token for the student list is made from the ticket
    // that the login returns.
    const ReplyLog::Entry *pwdkey = replies.waitFor(QStringLiteral("api_pwdkey"));
    ASSERT_NE(pwdkey, nullptr);
    const QString hexKey = object(pwdkey->info.response).value(QStringLiteral("data")).toObject().value(QStringLiteral("pwdkey")).toString();
    // A key of 16 bytes as hex digits. Without it the encryption below would have nothing proper
    // to work with, so the test stops here.
    ASSERT_EQ(hexKey.size(), 32);
    proxy->loginByPwd(loginservice::ParentPhone, corekit::aesEncryptToHex(loginservice::Password, hexKey));
    const ReplyLog::Entry *login = replies.waitFor(QStringLiteral("api_LoginByPwd"));
    ASSERT_NE(login, nullptr);
    // Copied out of the entry, because the entries are cleared before the list is asked for.
    const QString ticket = object(login->info.response).value(QStringLiteral("data")).toObject().value(QStringLiteral("ticket")).toString();
    ASSERT_FALSE(ticket.isEmpty()) << login->info.response.toStdString();

    // Used twice, in the signed text and in the token. The same value has to stand in both for the
    // signature to fit.
    const QString time = QString::number(QDateTime::currentMSecsSinceEpoch());
    // The signature is the MD5 of the parameters joined in a fixed order with the key appended
    // directly after the uid.
    const QString sign = totalcommon::toMD5(QStringLiteral("app_id=qt_stu&ticket=%1&time=%2&uid=2003").arg(ticket, time)
                                            + loginservice::studentTokenKey());
    // The token is a small JSON text in Base64. In it the uid and the time are numbers, whereas
    // the signed text simply contains their digits.
    const QString token = corekit::toBase64(
        QStringLiteral("{\"app_id\":\"qt_stu\",\"uid\":2003,\"time\":%1,\"sign\":\"%2\"}").arg(time, sign));
    // Leaves out the notifications of the login, so that the list of names below holds those of
    // this request alone.
    replies.entries.clear();
    proxy->queryAllStudentInOneParent(QStringLiteral("2003"), token);
    ASSERT_NE(replies.waitFor(QStringLiteral("query_all_students")), nullptr);
    // The tag's own notification comes first and the extra one second. Waiting for the second
    // above means that both have arrived.
    EXPECT_EQ(replies.names(), (QStringList{QStringLiteral("queryAllStudentInOneParent"), QStringLiteral("query_all_students")}));
    const QJsonObject list = object(replies.find(QStringLiteral("query_all_students"))->text);
    EXPECT_TRUE(list.value(QStringLiteral("success")).toBool());
    // The three students of this parent; the text is the complete reply, from which the listener
    // takes the list itself.
    EXPECT_EQ(list.value(QStringLiteral("data")).toObject().value(QStringLiteral("studentList")).toArray().size(), 3);

    // A network error: the tag's notification alone.
    replies.entries.clear();
    force(QStringLiteral("/api/profile/loadstudents.vpage"), {{QStringLiteral("status"), 502}, {QStringLiteral("body"), "bad gateway"}});
    proxy->queryAllStudentInOneParent(QStringLiteral("2003"), token);
    const ReplyLog::Entry *failed = replies.waitFor(QStringLiteral("queryAllStudentInOneParent"));
    ASSERT_NE(failed, nullptr);
    EXPECT_NE(failed->info.qtCode, 0);
    // Gives an extra notification time to arrive, since its absence cannot be shown right after
    // the first one.
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(replies.names(), QStringList{QStringLiteral("queryAllStudentInOneParent")});
}

// The course copy's suite runs apart: its failures stay on screen for seconds each.
class CourseCopyTest : public LoginProxyTest
{
};

TEST_F(CourseCopyTest, TheCopyWaitsThenHandsOverTheJoinData)
{
    // The service's reply to the synchronisation names this wait in seconds, and the proxy sends
    // the copy request after it has passed.
    loginservice::control(QStringLiteral("https_set"), {{QStringLiteral("wait_time"), 2}});
    // Set up before the call, because a signal emitted earlier would not be recorded.
    QSignalSpy joins(proxy, &LoginProxy::sig_pevraJoinRoom);
    QElapsedTimer clock;
    clock.start();
    proxy->pevraAyncCourse({QStringLiteral("live-20481"), Nickname, QStringLiteral("1001"), Avatar});
    // The overlay stands as soon as the call returns, before a reply has come.
    ASSERT_NE(proxy->dataSyncTip(), nullptr);
    EXPECT_EQ(proxy->dataSyncTip()->parentWidget(), window.get());
    // It covers the whole window, so the user sees that the classroom is not ready yet.
    EXPECT_EQ(proxy->dataSyncTip()->size(), window->size());
    EXPECT_EQ(proxy->dataSyncTip()->text(), QStringLiteral("please wait a moment,and data sync..."));

    // The synchronisation's text puts "sign" between "live_id" and "timestamp".
    const QJsonObject aync = requestOn(QStringLiteral("/i/temporary-room/aync-course"));
    EXPECT_EQ(keysOf(fieldsOf(aync)), (QStringList{"app_id", "live_id", "sign", "timestamp"}));
    // Waits until the copy request is there, so the time read next includes the two seconds of
    // waiting.
    const QJsonObject copy = requestOn(QStringLiteral("/i/temporary-room/copy-course"));
    EXPECT_GE(clock.elapsed(), 1900); // the service's wait_time
    EXPECT_EQ(keysOf(fieldsOf(copy)), (QStringList{"app_id", "avatar_url", "live_id", "nickname", "sign", "timestamp", "user_id"}));

    // The join may have come while the service was asked about the requests.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !joins.isEmpty(); }));
    // The first argument of the first emission.
    const QJsonObject join = joins.first().first().toJsonObject();
    // Compared with the fields of the copy request, the join data also holds room_index and
    // user_type. The keys of a JSON object come sorted, so this order says nothing about how they
    // were inserted.
    EXPECT_EQ(join.keys(), (QStringList{"app_id", "avatar_url", "live_id", "nickname", "room_index", "sign", "timestamp",
                                        "user_id", "user_type"}));
    EXPECT_EQ(join.value(QStringLiteral("nickname")).toString(), Nickname);
    EXPECT_EQ(join.value(QStringLiteral("avatar_url")).toString(), Avatar);
    EXPECT_EQ(join.value(QStringLiteral("live_id")).toString(), QStringLiteral("live-20481"));
    EXPECT_EQ(join.value(QStringLiteral("user_type")).toInt(), 3);
    // Shows that the stamp counts milliseconds: a present time in seconds has ten digits and would
    // be far below this number.
    EXPECT_GT(join.value(QStringLiteral("timestamp")).toVariant().toLongLong(), 1600000000000LL);
    // The overlay is already gone when the join data has been handed over.
    EXPECT_EQ(proxy->dataSyncTip(), nullptr);

    // A wait of 0 copies at once; an empty live id or service domain asks nothing.
    loginservice::control(QStringLiteral("https_set"), {{QStringLiteral("wait_time"), 0}});
    // The first run's signal has to go, or the wait below would end at once.
    joins.clear();
    clock.restart();
    proxy->pevraAyncCourse({QStringLiteral("live-20481"), Nickname, QStringLiteral("1001"), Avatar});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !joins.isEmpty(); }));
    EXPECT_LT(clock.elapsed(), 5000);
    // From here on the service must not see a request, so the count starts anew.
    since = loginservice::service().nextSeq();
    proxy->pevraAyncCourse({QString(), Nickname, QStringLiteral("1001"), Avatar});
    // Takes away the service's domain. The live id is valid again in the next call, so the empty
    // domain alone has to stop it, and the copy called directly as well.
    WireLink::client_serverIp.clear();
    proxy->pevraAyncCourse({QStringLiteral("live-20481"), Nickname, QStringLiteral("1001"), Avatar});
    proxy->pevraCopyCourse();
    testsupport::waitUntil([] { return false; }, 300);
    // The filter names no path, so a request to any address would be noticed.
    EXPECT_TRUE(loginservice::service().events({{QStringLiteral("event"), QStringLiteral("https_request")}}, since).isEmpty());
    EXPECT_EQ(proxy->dataSyncTip(), nullptr);
}

TEST_F(CourseCopyTest, EachFailureShowsItsTextThenGoes)
{
    const QString aync = QStringLiteral("/i/temporary-room/aync-course");
    const QString copy = QStringLiteral("/i/temporary-room/copy-course");
    // With no wait between the two steps, a failing copy request shows its result at once.
    loginservice::control(QStringLiteral("https_set"), {{QStringLiteral("wait_time"), 0}});
    struct Failure
    {
        // Chooses the step that fails. A failure of the first one means that no copy follows; a
        // failure of the second comes after a successful synchronisation.
        QString path;
        QJsonObject spec;
        // Built from the step's name, the two codes and the body as it came. Even a reply with
        // status 200 counts as failed when its "code" is not 0 or when it is no JSON object, such
        // as "[1, 2]". The delay of 7000 ms exceeds the time-out of 5000 ms and gives 90000 twice.
        QString text; // the overlay's text
    } failures[] = {
        {aync, {{"code", 7}, {"msg", "busy"}}, "synchronism course http error, qt code:0, http code:200, resopnse:{\"code\": 7, \"msg\": \"busy\"}"},
        {aync, {{"body", "not json"}}, "synchronism course http error, qt code:0, http code:200, resopnse:not json"},
        {aync, {{"body", "[1, 2]"}}, "synchronism course http error, qt code:0, http code:200, resopnse:[1, 2]"},
        {aync, {{"status", 500}, {"body", "down"}}, "synchronism course http error, qt code:401, http code:500, resopnse:down"},
        {aync, {{"delay_ms", 7000}}, "synchronism course http error, qt code:90000, http code:90000, resopnse:timeout(user defined:5000ms)"},
        {copy, {{"code", 1}, {"msg", "full"}}, "copy course http error, qt code:0, http code:200, resopnse:{\"code\": 1, \"msg\": \"full\"}"},
        {copy, {{"status", 404}, {"body", "gone"}}, "copy course http error, qt code:203, http code:404, resopnse:gone"},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.text.toStdString());
        force(f.path, f.spec);
        // A new spy in each round, so the check for no join concerns this failure alone.
        QSignalSpy joins(proxy, &LoginProxy::sig_pevraJoinRoom);
        const qint64 mark = reportlog::mark();
        proxy->pevraAyncCourse({QStringLiteral("live-20481"), Nickname, QStringLiteral("1001"), Avatar});
        // The overlay first shows the waiting text, so the wait is for a different one. The
        // pointer is tested first, because the overlay may be absent.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return proxy->dataSyncTip() && proxy->dataSyncTip()->text() != QStringLiteral("please wait a moment,and data sync..."); },
            20000));
        EXPECT_EQ(proxy->dataSyncTip()->text(), f.text);
        QElapsedTimer shown;
        // Started once the text has been seen, so a little of the display time is already over;
        // the lower limit of 2500 ms leaves room for that.
        shown.start();
        // The overlay goes by itself, without a click, and the next round begins with none on
        // screen.
        ASSERT_TRUE(testsupport::waitUntil([&] { return proxy->dataSyncTip() == nullptr; }, 15000));
        EXPECT_GE(shown.elapsed(), 2500);
        EXPECT_TRUE(joins.isEmpty());
        const QList<QJsonObject> flags = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                                                 QStringLiteral("LoginProxy::onDealPevaRequestResponse"));
        // One record per failure, with the same text the user saw, so that a report can be matched
        // with the screen.
        ASSERT_EQ(flags.size(), 1);
        EXPECT_EQ(flags.first().value(QStringLiteral("content")).toObject().value(QStringLiteral("pevra error")).toString(), f.text);
    }
}

TEST_F(CourseCopyTest, OneOverlayAtATime)
{
    proxy->showDataSyncTip(true);
    // A guarded pointer turns null when the label is deleted, so it can be asked afterwards where
    // a plain pointer could not.
    QPointer<QLabel> first = proxy->dataSyncTip();
    proxy->showDataSyncTip(true);
    // The old label is allowed to go a little later, so the event loop runs until it has.
    testsupport::waitUntil([&] { return first.isNull(); }, 2000);
    EXPECT_TRUE(first.isNull());
    // Counted on the window itself, so a leftover label would be found even if the proxy no longer
    // knew it.
    EXPECT_EQ(window->findChildren<QLabel *>().size(), 1);
    proxy->showDataSyncTip(false);
    // Hiding the overlay has to delete it, since a label that was merely hidden would still be
    // found among the children.
    testsupport::waitUntil([&] { return window->findChildren<QLabel *>().isEmpty(); }, 2000);
    EXPECT_TRUE(window->findChildren<QLabel *>().isEmpty());
}

TEST_F(LoginProxyTest, AnEmptyUserIdAsksNothing)
{
    proxy->enterTempClassroom(Nickname, QString(), Avatar, 3);
    // The message is there when the call returns, as no reply is needed for it.
    const QList<QLabel *> tips = window->findChildren<QLabel *>();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.first()->text(), QStringLiteral("user id can't be empty!"));
    EXPECT_EQ(tips.first()->size(), QSize(300, 200));
    // In the window of 900 by 600 this is the point 250, 200.
    EXPECT_EQ(tips.first()->pos(), QPoint((900 - 400) / 2, (600 - 200) / 2));
    // A request sent by mistake would need a moment to reach the service, so the check waits
    // before it looks for one.
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(loginservice::service().events({{QStringLiteral("event"), QStringLiteral("https_request")}}, since).isEmpty());
    EXPECT_TRUE(replies.entries.isEmpty());
}

TEST_F(LoginProxyTest, AServerOfAnotherCaIsRefused)
{
    // A second service whose CA went to a folder the client never read.
    QTemporaryDir elsewhere;
    // It runs beside the common service, with a port and a certificate of its own.
    ClassroomService stranger;
    QString error;
    ASSERT_TRUE(stranger.start(&error, {QStringLiteral("--ca-dir"), elsewhere.path()})) << error.toStdString();
    // Only the address changes; what the client accepts as a CA stays as it was set up for the
    // common service.
    proxy->setLoginDomain(stranger.httpsUrl());
    // The second service numbers its events by itself, so the fixture's `since` cannot be used for
    // it.
    const int strangerSince = stranger.nextSeq();
    proxy->getPwdKey(loginservice::CasterPhone, loginservice::Password);
    const ReplyLog::Entry *reply = replies.waitFor(QStringLiteral("api_pwdkey"));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->info.qtCode, 6); // QNetworkReply::SslHandshakeFailedError
    // No HTTP status exists, because the connection ended before HTTP began. The listener is still
    // notified, so the login does not wait for ever.
    EXPECT_EQ(reply->info.httpCode, 0);
    // The request with the phone number did not leave the client: it follows the handshake, and
    // the handshake failed.
    EXPECT_TRUE(stranger.events({{QStringLiteral("event"), QStringLiteral("https_request")}}, strangerSince).isEmpty());
}

TEST_F(LoginProxyTest, NoSecretReachesTheRecords)
{
    // Set before the first request, so that the records of all requests in this test are searched.
    const qint64 mark = reportlog::mark();
    proxy->sendSmsCaptcha(loginservice::CasterPhone);
    ASSERT_NE(replies.waitFor(QStringLiteral("api_secnMessage")), nullptr);
    const QString code = loginservice::control(QStringLiteral("sms_code"), {{QStringLiteral("mobile"), loginservice::CasterPhone}})
                             .value(QStringLiteral("code"))
                             .toString();
    proxy->loginByVerifiCode(loginservice::CasterPhone, code);
    const ReplyLog::Entry *login = replies.waitFor(QStringLiteral("api_LoginByVerifiCode"));
    ASSERT_NE(login, nullptr);
    // The ticket and the key below are copied at once, since later replies are appended to the
    // same list and the pointers may then be stale.
    const QString ticket = object(login->info.response).value(QStringLiteral("data")).toObject().value(QStringLiteral("ticket")).toString();
    ASSERT_FALSE(ticket.isEmpty()) << login->info.response.toStdString();
    proxy->getPwdKey(loginservice::CasterPhone, loginservice::Password);
    const ReplyLog::Entry *pwdkey = replies.waitFor(QStringLiteral("api_pwdkey"));
    ASSERT_NE(pwdkey, nullptr);
    const QString hexKey = object(pwdkey->info.response).value(QStringLiteral("data")).toObject().value(QStringLiteral("pwdkey")).toString();
    // Enciphered here, because the proxy only sends what it is given; the value is needed again
    // for the search.
    const QString cipher = corekit::aesEncryptToHex(loginservice::Password, hexKey);
    proxy->loginByPwd(loginservice::CasterPhone, cipher);
    ASSERT_NE(replies.waitFor(QStringLiteral("api_LoginByPwd")), nullptr);
    // A made-up token with the ticket inside. Whether the service accepts it does not matter, as
    // long as the request is made and recorded.
    proxy->queryAllStudentInOneParent(QStringLiteral("2003"), QStringLiteral("token-") + ticket);
    ASSERT_NE(replies.waitFor(QStringLiteral("queryAllStudentInOneParent")), nullptr);

    // Read after the last reply, when the records of requests and replies are due to be there.
    const QString records = recordsSince(mark);
    // Without this, the checks for absence below would also pass on empty records.
    EXPECT_TRUE(records.contains(QStringLiteral("/api/auth/login.vpage"))); // the requests are recorded
    // The six digits of the code could stand in a time by chance: looked for as the field.
    EXPECT_TRUE(records.contains(QStringLiteral("smsCaptcha=***")));
    // The field's name must stand in the records with the stars behind it, and not with the code.
    EXPECT_FALSE(records.contains(QStringLiteral("smsCaptcha=") + code));
    // These values are long enough not to turn up by accident, so they are searched for in the
    // whole text, in addresses and bodies alike.
    for (const QString &secret : {ticket, hexKey, cipher, QStringLiteral("token-") + ticket})
        EXPECT_FALSE(records.contains(secret)) << secret.toStdString();
}
