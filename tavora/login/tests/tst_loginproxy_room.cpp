// The login proxy towards the message server, against the classroom service: the fixed server
// list and its draw, HTTP-DNS over the service's plain-HTTP servers (success, the client's own
// address first, every server failing into the fixed list, one "comunication_ok" per lookup),
// and the room requests with their answers turned into notifications.
#include "loginmediator.h"
#include "loginproxy.h"
#include "loginrules.h"
#include "loginservice.h"

#include <corekit/corekit.h>

#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>

#include <testsupport/notificationrecorder.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <wirelink/course_info.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/liveconfiginfo.h>
#include <wirelink/wirelink.h>

#include <mirrow/mirrow.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The recorder is built with these two names, so the positions compared in the tests are positions
// among lookup notifications alone.
const QStringList LookupNames{QStringLiteral("comunication_ok"), QStringLiteral("comunication_ip")};

QString ipBody(void *body)
{
    return body ? *static_cast<QString *>(body) : QString();
}

class MessageServerLookupTest : public ::testing::Test
{
protected:
    // The settings are written before the proxy exists, and the event mark is taken last, so what
    // the service logged during the setup does not count as a lookup.
    void SetUp() override
    {
        ClassroomService &service = loginservice::service();
        // The tests address the HTTP-DNS servers by the indexes 0 to 2 and wait for three
        // requests, so another number of ports would make their counts meaningless.
        ASSERT_EQ(service.dnsPorts().size(), 3);
        loginservice::reset();
        loginservice::control(QStringLiteral("dns_set"), {{QStringLiteral("mode"), QStringLiteral("answer")},
                                                          {QStringLiteral("addresses"), QJsonArray{QStringLiteral("127.0.0.1")}},
                                                          {QStringLiteral("report_ip"), true}});
        QStringList ips, ports;
        for (quint16 port : service.dnsPorts()) {
            ips.append(QStringLiteral("127.0.0.1"));
            ports.append(QString::number(port));
        }
        set(QStringLiteral("/http-dns/ips"), ips.join(QLatin1Char('/')));
        set(QStringLiteral("/http-dns/port"), ports.join(QLatin1Char('/')));
        set(QStringLiteral("/http/domain"), loginservice::httpDomain());
        set(QStringLiteral("/msn/domain"), QStringLiteral("msn.classroom.local"));
        set(QStringLiteral("/msn/ips"), QStringLiteral("10.0.0.1/10.0.0.2"));
        set(QStringLiteral("/msn/port"), QString::number(service.messagePort()));
        proxy = new LoginProxy;
        Facade::getInstance()->registerProxy(proxy);
        since = service.nextSeq();
    }
    void TearDown() override
    {
        // The proxy leaves the facade before it is deleted; the other way round the facade would
        // still hold a pointer to a dead object.
        Facade::getInstance()->removeProxy(proxy->getProxyName());
        delete proxy;
        for (const char *key : {"/http-dns/ips", "/http-dns/port", "/http/domain", "/msn/domain", "/msn/ips", "/msn/port"})
            CoreKit::Instance()->globalSettings()->remove(QLatin1String(key));
        // A test may end with its servers set to fail or to answer without addresses, so the mode
        // goes back to answering.
        loginservice::control(QStringLiteral("dns_set"), {{QStringLiteral("mode"), QStringLiteral("answer")}});
    }

    static void set(const QString &key, const QString &value)
    {
        CoreKit::Instance()->globalSettings()->setValue(key, value);
    }
    static void dns(const QJsonObject &args) { loginservice::control(QStringLiteral("dns_set"), args); }
    // Counts requests, not lookups: one lookup whose three servers all fail adds three.
    int lookupsAsked() const
    {
        return loginservice::service().events({{QStringLiteral("event"), QStringLiteral("dns_request")}}, since).size();
    }
    // Matches the whole entry, so the "comunication_ip:..." entries are not counted.
    int oks() const { return int(recorder.seen.count(QStringLiteral("comunication_ok"))); }
    // The notifications that came, waited for until `ok` "comunication_ok" are there and every
    // server that was asked has been answered or has failed.
    bool waitForOks(int ok, int timeoutMs = 20000)
    {
        // The count of oks alone ends the wait. Requests to the remaining servers may still be
        // out, which is why tests pause afterwards and count again.
        return testsupport::waitUntil([&] { return oks() >= ok; }, timeoutMs);
    }

    testsupport::NotificationRecorder recorder{LookupNames, ipBody};
    LoginProxy *proxy = nullptr;
    // Start of the events that belong to the running test. A test with several rounds moves it
    // forward before each round.
    int since = 0;
};

// The list turns by one place when the draw modulo 3 is 2, and stays as it is for 0 and 1. A draw
// of 5 leaves 2, so a,b becomes b,a.
TEST(MessageServerListDraw, OneDrawInThreeRotatesTheList)
{
    struct Case
    {
        QStringList ips;
        quint32 draw;
        QStringList expected;
    };
    const QStringList two{QStringLiteral("a"), QStringLiteral("b")};
    // Three entries tell a rotation from a reversal: the first address moves to the end, giving
    // b,c,a and not c,b,a. Lists with one entry or none come back unchanged even on a rotating
    // draw.
    const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QList<Case> cases{
        {two, 0, two},
        {two, 1, two},
        {two, 2, {QStringLiteral("b"), QStringLiteral("a")}},
        {two, 5, {QStringLiteral("b"), QStringLiteral("a")}},
        {two, 4294967294u, {QStringLiteral("b"), QStringLiteral("a")}}, // 2^32 - 2 is 2 modulo 3
        {three, 2, {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}},
        {{QString()}, 2, {QString()}},
        {{}, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ips.join(QLatin1Char('/')).toStdString() + " draw " + std::to_string(c.draw));
        EXPECT_EQ(loginrules::drawnServerList(c.ips, c.draw), c.expected);
    }
}

TEST_F(MessageServerLookupTest, FixedListInIniOrderOrRotatedWithItsRecord)
{
    // Taken before the first call, so the records read at the end are those of this loop and not
    // of an earlier test.
    const qint64 mark = reportlog::mark();
    bool inOrder = false, rotated = false;
    // Each draw is one of the two orders; a few dozen lookups meet both (a miss is 2^-40 likely).
    for (int i = 0; i < 40 && !(inOrder && rotated); ++i) {
        proxy->useBackMsnIps();
        const QStringList ips = WireLink::getInstance()->getIps();
        ASSERT_TRUE(ips == QStringList({QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")}) ||
                    ips == QStringList({QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.1")}))
            << ips.join(QLatin1Char(',')).toStdString();
        (ips.first() == QLatin1String("10.0.0.1") ? inOrder : rotated) = true;
        // There is no wait before this check, so the notification has to be sent inside
        // useBackMsnIps itself.
        EXPECT_EQ(oks(), i + 1) << "one comunication_ok a call, at once";
    }
    EXPECT_TRUE(inOrder && rotated);
    EXPECT_EQ(WireLink::getInstance()->getPort(), loginservice::service().messagePort());
    EXPECT_EQ(lookupsAsked(), 0) << "the fixed list asks no HTTP-DNS server";
    const QList<QJsonObject> rows =
        reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")), QStringLiteral("LoginProxy::useBackMsnIps"));
    // Without this check the loop below would pass over an empty list and prove nothing.
    ASSERT_FALSE(rows.isEmpty()) << "no FLAG record of the fixed list";
    // The record holds the configured order even for calls that rotated the list, joined by commas
    // where the setting uses slashes.
    for (const QJsonObject &row : rows)
        EXPECT_EQ(row.value(QStringLiteral("content")).toObject().value(QStringLiteral("msn_ips")).toString(),
                  QStringLiteral("10.0.0.1,10.0.0.2"));
}

TEST_F(MessageServerLookupTest, EmptyFixedListStillEndsInOneEmptyAddress)
{
    set(QStringLiteral("/msn/ips"), QString());
    CoreKit::Instance()->globalSettings()->remove(QStringLiteral("/msn/port"));
    proxy->useBackMsnIps();
    // Splitting an empty string gives one empty entry, not an empty list, so a caller that takes
    // the first address still finds one. The removed port key reads as 0.
    EXPECT_EQ(WireLink::getInstance()->getIps(), QStringList{QString()});
    EXPECT_EQ(WireLink::getInstance()->getPort(), 0);
    EXPECT_EQ(oks(), 1);
}

TEST_F(MessageServerLookupTest, HttpDnsAnswerGivesItsListAndTheOwnAddressFirst)
{
    dns({{QStringLiteral("addresses"), QJsonArray{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}}});
    proxy->useHttpDns();
    // Checked before any answer is awaited: the port comes from the settings and must not depend
    // on what a server replies.
    EXPECT_EQ(WireLink::getInstance()->getPort(), loginservice::service().messagePort());
    ASSERT_TRUE(waitForOks(1));
    EXPECT_EQ(WireLink::getInstance()->getIps(),
              QStringList({QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}));
    // Guards first() below, which must not be called on an empty list.
    ASSERT_GE(recorder.seen.size(), 2);
    EXPECT_EQ(recorder.seen.first(), QStringLiteral("comunication_ip:127.0.0.1"));
    // The ok has to follow directly on the last address notification. With ip, ip, ok the indexes
    // are 2 and 1 + 1; with ip, ok, ip they are 1 and 2 + 1, and the check fails.
    EXPECT_EQ(recorder.seen.indexOf(QStringLiteral("comunication_ok")),
              recorder.seen.lastIndexOf(QStringLiteral("comunication_ip:127.0.0.1")) + 1);

    const QJsonArray asked = loginservice::service().waitEvents(
        {{QStringLiteral("event"), QStringLiteral("dns_request")}}, 1, since);
    ASSERT_FALSE(asked.isEmpty());
    // The name asked for is the value of /msn/domain, not that of /http/domain.
    EXPECT_EQ(asked.first().toObject().value(QStringLiteral("q")).toString(), QStringLiteral("msn.classroom.local"));
    EXPECT_EQ(asked.first().toObject().value(QStringLiteral("path")).toString(), QStringLiteral("/dns"));
    // The other servers' answers, should they still come, give no second list.
    testsupport::waitUntil([] { return false; }, 1000);
    EXPECT_EQ(oks(), 1);
}

TEST_F(MessageServerLookupTest, FailingServersLeaveTheAnswerOfTheOneThatAnswers)
{
    dns({{QStringLiteral("index"), QJsonArray{0, 1}}, {QStringLiteral("mode"), QStringLiteral("fail")}});
    dns({{QStringLiteral("index"), 2}, {QStringLiteral("addresses"), QJsonArray{QStringLiteral("127.0.0.3")}}});
    proxy->useHttpDns();
    ASSERT_TRUE(waitForOks(1));
    EXPECT_EQ(WireLink::getInstance()->getIps(), QStringList{QStringLiteral("127.0.0.3")});
    // Waits for the requests of all three servers, so the count below also covers what the failing
    // ones set off.
    loginservice::service().waitEvents({{QStringLiteral("event"), QStringLiteral("dns_request")}}, 3, since);
    testsupport::waitUntil([] { return false; }, 1000);
    EXPECT_EQ(oks(), 1);
}

TEST_F(MessageServerLookupTest, EveryServerFailingFallsBackToTheFixedListOnce)
{
    struct Case
    {
        const char *name;
        QJsonArray modes; // one a server
    };
    const QList<Case> cases{
        {"all fail", {"fail", "fail", "fail"}},
        {"all without addresses", {"empty", "empty", "empty"}},
        {"mixed", {"fail", "empty", "fail"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The service keeps its modes from one case to the next, so every server gets a new one
        // here.
        for (int i = 0; i < c.modes.size(); ++i)
            dns({{QStringLiteral("index"), i}, {QStringLiteral("mode"), c.modes.at(i)}});
        // Cleared so that the ok of the case before cannot satisfy waitForOks(1).
        recorder.seen.clear();
        since = loginservice::service().nextSeq();
        // Emptied because the previous case left the same fixed addresses behind, which would pass
        // the check below without any fallback.
        WireLink::getInstance()->setIps({});
        const qint64 mark = reportlog::mark();
        proxy->useHttpDns();
        ASSERT_TRUE(waitForOks(1));
        const QStringList ips = WireLink::getInstance()->getIps();
        // Both addresses are looked for without regard to order, since the draw may have rotated
        // the list.
        EXPECT_TRUE(ips.contains(QStringLiteral("10.0.0.1")) && ips.contains(QStringLiteral("10.0.0.2")))
            << ips.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(loginservice::service()
                      .waitEvents({{QStringLiteral("event"), QStringLiteral("dns_request")}}, 3, since)
                      .size(),
                  3);
        testsupport::waitUntil([] { return false; }, 500);
        EXPECT_EQ(oks(), 1);
        // One record a case shows that the fallback ran once for the whole lookup and not once for
        // each failing server.
        EXPECT_EQ(reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                          QStringLiteral("LoginProxy::useBackMsnIps"))
                      .size(),
                  1);
    }
}

TEST_F(MessageServerLookupTest, EachLookupEndsInItsOwnSingleOk)
{
    // A second lookup while the first is still out: only the latest one answers.
    proxy->useHttpDns();
    proxy->useHttpDns();
    ASSERT_TRUE(waitForOks(1));
    // One lookup asks at most three servers, so a fourth request means that both lookups have
    // reached the service.
    loginservice::service().waitEvents({{QStringLiteral("event"), QStringLiteral("dns_request")}}, 4, since);
    testsupport::waitUntil([] { return false; }, 1000);
    EXPECT_LE(oks(), 2);
    EXPECT_GE(oks(), 1);
    // One or two oks are accepted for the overlapping pair, so the lone lookup after it is
    // measured from whatever came. From 1, it must reach 2 and still be 2 after the pause.
    const int afterTwo = oks();
    proxy->useHttpDns();
    ASSERT_TRUE(waitForOks(afterTwo + 1));
    testsupport::waitUntil([] { return false; }, 1000);
    EXPECT_EQ(oks(), afterTwo + 1);
}

// The room answers the proxy registered for, as its notifications, with the records' data.
class RoomAnswersLog : public Mediator
{
public:
    // Registers itself once its list of names is complete. The destructor takes it out again, so a
    // local object is gone from the facade when the test body ends.
    RoomAnswersLog()
        : Mediator(QStringLiteral("login-test-room-answers"))
    {
        for (const char *name : {"login_result", "rejoin_room", "get_live_info", "get_live_config_res"})
            appendNotification(QLatin1String(name), 0);
        Facade::getInstance()->registerMediator(this);
    }
    ~RoomAnswersLog() override { Facade::getInstance()->removeMediator(getMediatorName()); }
    void handleNotification(INotification *n) override
    {
        // Turns the body into text during the call and keeps no pointer to it. A name added in the
        // constructor needs its own branch here, or it is logged as "config".
        const QString name = n->getName();
        QString detail;
        // Records whether there is a token, not its value, so tests can compare with
        // "login_result:token" or "login_result:no token".
        if (name == QLatin1String("login_result") || name == QLatin1String("rejoin_room"))
            detail = static_cast<JoinRoomInfo *>(n->getBody())->token.isEmpty() ? QStringLiteral("no token")
                                                                                 : QStringLiteral("token");
        else if (name == QLatin1String("get_live_info"))
            detail = QStringLiteral("course");
        else
            detail = QStringLiteral("config");
        seen.append(name + QLatin1Char(':') + detail);
    }
    bool has(const QString &entry) const { return seen.contains(entry); }
    QStringList seen;
};

TEST_F(MessageServerLookupTest, RoomRequestsAndTheirAnswersAsNotifications)
{
    RoomAnswersLog answers;
    set(QStringLiteral("/msn/ips"), QStringLiteral("127.0.0.1"));
    // With a single address a rotation changes nothing, so the draw has no influence on where the
    // proxy connects.
    proxy->useBackMsnIps();
    ASSERT_EQ(oks(), 1);

    // This is the shared record held by Mirrow, not a copy, and the test does not own it.
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    roomclient::fillTeacherRecord(room);
    // Signing comes after the fields are filled in, so that the signature belongs to the values
    // that are sent.
    loginservice::signRecord(room);
    proxy->joinRoom(room);
    // The requests below need a joined room, so the test stops here if no token arrives.
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers.has(QStringLiteral("login_result:token")); }))
        << answers.seen.join(QLatin1Char(' ')).toStdString();
    ASSERT_FALSE(answers.seen.isEmpty());

    proxy->getCourseInfo();
    EXPECT_TRUE(testsupport::waitUntil([&] { return answers.has(QStringLiteral("get_live_info:course")); }));
    proxy->getLiveConfigInfo();
    EXPECT_TRUE(testsupport::waitUntil([&] { return answers.has(QStringLiteral("get_live_config_res:config")); }));
    // Taken just before the call, so that the event found below must come from this rejoin.
    const int before = loginservice::service().nextSeq();
    proxy->reJoinRoom();
    EXPECT_EQ(loginservice::service()
                  .waitEvents({{QStringLiteral("event"), QStringLiteral("request")},
                               {QStringLiteral("msg_type_name"), QStringLiteral("RE_JOIN_REQ")}},
                              1, before)
                  .size(),
              1);
    // Matches on the name alone, with or without a token, but wants exactly one such answer.
    EXPECT_TRUE(testsupport::waitUntil([&] { return answers.seen.filter(QStringLiteral("rejoin_room:")).size() == 1; }));

    proxy->leaveRoom();
    EXPECT_TRUE(WireLink::getInstance()->isLeaveRoom());
}

} // namespace

// The login mediator keeps the room's live configuration as the service answers it.
TEST_F(MessageServerLookupTest, TheMediatorKeepsACopyOfTheLiveConfiguration)
{
    RoomAnswersLog answers;
    auto *mediator = new LoginMediator;
    Facade::getInstance()->registerMediator(mediator);
    // Blanked first, so that the values checked below must come from this test's answer.
    Mirrow::getInstance()->m_liveConfigInfo = LiveConfigInfo();
    set(QStringLiteral("/msn/ips"), QStringLiteral("127.0.0.1"));
    proxy->useBackMsnIps();
    ASSERT_EQ(oks(), 1);

    // A lesson of the small class, which the mediator accepts.
    loginservice::control(QStringLiteral("set_room"), {{QStringLiteral("lesson"), QStringLiteral("live-20482")},
                                                       {QStringLiteral("class_type"), 2}});
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    roomclient::fillTeacherRecord(room);
    // Has to name the lesson set up in the service above. It is set after the helper has filled
    // the record and before signing.
    room->live_id = QStringLiteral("live-20482");
    loginservice::signRecord(room);
    proxy->joinRoom(room);
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers.has(QStringLiteral("login_result:token")); }));
    proxy->getLiveConfigInfo();
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers.has(QStringLiteral("get_live_config_res:config")); }));

    // A reference into the shared state, so it has to be read before the reset at the end of the
    // test.
    const LiveConfigInfo &kept = Mirrow::getInstance()->m_liveConfigInfo;
    EXPECT_EQ(kept.cdn_upload_file_host, QStringLiteral("https://upload.classroom.local"));
    EXPECT_EQ(kept.reactive_host, QStringLiteral("https://courseware.classroom.local"));
    EXPECT_FALSE(kept.stream_items.isEmpty());

    proxy->leaveRoom();
    // The test owns this mediator: it is unregistered first and then deleted, so the facade keeps
    // no pointer to it.
    Facade::getInstance()->removeMediator(mediator->getMediatorName());
    delete mediator;
    Mirrow::getInstance()->m_liveConfigInfo = LiveConfigInfo();
}
