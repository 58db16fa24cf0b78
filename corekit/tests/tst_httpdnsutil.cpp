// HttpDnsUtil against local HTTP-DNS and get-IP servers: first answer wins, one error after the last failure.
#include <corekit/corekit.h>
#include <corekit/httpdnsutil.h>

#include "httptestsupport.h"
#include "testsupport.h"

#include <testsupport/localhttpserver.h>

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testsupport::waitUntil;

namespace {

// The ini keys the fixture and its helpers write. TearDown removes exactly these, so a key added
// to set() calls must be listed here too, or its value stays in the global settings for the tests
// that follow.
const QStringList kKeys{QStringLiteral("/http-dns/ips"), QStringLiteral("/http-dns/port"),
                        QStringLiteral("/http/domain"), QStringLiteral("/http/get-ip")};

// Holds the servers that play both sides of a lookup: getIp reports the public address and dns
// answers the HTTP-DNS queries. HttpDnsUtil finds them through the global settings, so the tests
// call makeServers before they start a lookup.
class HttpDnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::recordsWrittenBy([] {}); // earlier tests' records land first
        ASSERT_TRUE(getIp.start());
        // The address given here is the one the tests expect back as the uid field of the HTTP-DNS
        // queries.
        getIp.route(QStringLiteral("/api/getip"), {200, R"({"code":0,"data":{"ip":"203.0.113.9"}})"});
        set(QStringLiteral("/http/domain"), getIp.url(QString()));
        set(QStringLiteral("/http/get-ip"), QStringLiteral("/api/getip"));
    }
    void TearDown() override
    {
        for (const QString &key : kKeys)
            CoreKit::Instance()->globalSettings()->remove(key);
    }

    static void set(const QString &key, const QString &value)
    {
        CoreKit::Instance()->globalSettings()->setValue(key, value);
    }

    // n HTTP-DNS servers, written to the ini as addresses and ports joined by "/".
    void makeServers(const std::vector<LocalHttpServer::Reply> &replies, const QString &extraIps = QString(),
                     const QString &extraPorts = QString())
    {
        QStringList ips, ports;
        for (const LocalHttpServer::Reply &reply : replies) {
            auto server = std::make_unique<LocalHttpServer>();
            // A failed ASSERT leaves this helper but not the calling test, which then goes on
            // without the settings being written.
            ASSERT_TRUE(server->start());
            server->route(QStringLiteral("/dns"), reply);
            ips << QStringLiteral("127.0.0.1");
            ports << QString::number(server->serverPort());
            dns.push_back(std::move(server));
        }
        set(QStringLiteral("/http-dns/ips"), ips.join(QLatin1Char('/')) + extraIps);
        set(QStringLiteral("/http-dns/port"), ports.join(QLatin1Char('/')) + extraPorts);
    }

    static QByteArray query(const char *domain, const char *uid)
    {
        // Starting from a QByteArray makes each + append text; two plain char pointers could not
        // be added. The field order is part of what is compared.
        return QByteArray("q=") + domain + "&uid=" + uid + "&output=json";
    }

    LocalHttpServer getIp;
    // The index follows the order of the replies passed to makeServers, so dns[1] is the server
    // with the second reply.
    std::vector<std::unique_ptr<LocalHttpServer>> dns;
};

// QSignalSpy counts the emissions of one signal but can't tell how two signals interleave, so
// order notes the sequence across the three. The lambdas hold this and stay connected until util
// is destroyed, so util must not emit once a Spies object is gone.
struct Spies
{
    explicit Spies(HttpDnsUtil &util)
        : hostIps(&util, &HttpDnsUtil::getHostIps)
        , localIp(&util, &HttpDnsUtil::getLocalIp)
        , error(&util, &HttpDnsUtil::error)
    {
        QObject::connect(&util, &HttpDnsUtil::getHostIps, [this] { order << QStringLiteral("hosts"); });
        QObject::connect(&util, &HttpDnsUtil::getLocalIp, [this] { order << QStringLiteral("local"); });
        QObject::connect(&util, &HttpDnsUtil::error, [this] { order << QStringLiteral("error"); });
    }
    QSignalSpy hostIps;
    QSignalSpy localIp;
    QSignalSpy error;
    QStringList order;
};

} // namespace

TEST_F(HttpDnsTest, FirstGoodAnswerWinsAndTheOthersAreAborted)
{
    makeServers({{200, QByteArray(), 0, true},
                 {200, R"({"ip":"198.51.100.7","addressList":["10.0.0.2","10.0.0.1"],"ttl":60})"},
                 {200, R"({"addressList":["10.9.9.9"]})", 300}});
    HttpDnsUtil util;
    Spies spies(util);
    const QStringList records = testsupport::recordsWrittenBy([&] {
        util.getHttpDns(QStringLiteral("msn.tavora.com"));
        EXPECT_TRUE(httptest::waitCount(spies.hostIps, 1));
    });
    ASSERT_EQ(spies.hostIps.count(), 1);
    EXPECT_EQ(spies.hostIps.first().first().toStringList(), (QStringList{"10.0.0.2", "10.0.0.1"}));
    ASSERT_EQ(spies.localIp.count(), 1);
    EXPECT_EQ(spies.localIp.first().first().toString(), QStringLiteral("198.51.100.7"));
    EXPECT_EQ(spies.order, (QStringList{"local", "hosts"}));

    // One get-IP request first, then one form POST to each server with the fetched address.
    ASSERT_EQ(getIp.requests().size(), 1);
    EXPECT_EQ(getIp.requests().first().method, QByteArray("GET"));
    EXPECT_EQ(getIp.requests().first().target, QByteArray("/api/getip"));
    // A definite count is asked of the winner alone. The other two may be cut off before their
    // request is read, so the loop checks whatever they did receive.
    ASSERT_EQ(dns[1]->requests().size(), 1);
    for (const auto &server : dns) {
        for (const LocalHttpServer::Request &r : server->requests()) {
            EXPECT_EQ(r.method, QByteArray("POST"));
            EXPECT_EQ(r.target, QByteArray("/dns"));
            EXPECT_EQ(r.body, query("msn.tavora.com", "203.0.113.9"));
            EXPECT_EQ(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        }
    }

    // The silent and the slow server lose their clients; the slow answer never arrives.
    ASSERT_TRUE(waitUntil([&] {
        // Comparing with the number of requests received, not with 1, also holds for a server that
        // got none.
        return dns[0]->abandoned() == dns[0]->requests().size() && dns[2]->abandoned() == dns[2]->requests().size();
    }));
    EXPECT_EQ(dns[2]->answered(), 0);
    EXPECT_EQ(spies.hostIps.count(), 1);
    EXPECT_EQ(spies.error.count(), 0);

    bool lookupRecord = false, answerRecord = false;
    for (const QJsonObject &content : httptest::httpContents(records)) {
        const QString function = content.value(QStringLiteral("function")).toString();
        if (function == QLatin1String("HttpDnsUtil::getHttpDns")) {
            lookupRecord = true;
            EXPECT_EQ(content.value(QStringLiteral("domain")).toString(), QStringLiteral("msn.tavora.com"));
        } else if (function == QLatin1String("HttpDnsUtil::onHttpdnsResponse")) {
            answerRecord = true;
            // The default of -1 keeps a missing error_code from passing as 0.
            EXPECT_EQ(content.value(QStringLiteral("error_code")).toInt(-1), 0);
            EXPECT_EQ(content.value(QStringLiteral("status_code")).toInt(), 200);
            EXPECT_TRUE(content.value(QStringLiteral("resMsg")).toString().contains(QStringLiteral("10.0.0.2")));
        }
    }
    EXPECT_TRUE(lookupRecord);
    EXPECT_TRUE(answerRecord);

    // The address is known now: a second lookup asks the servers at once, without get-IP.
    util.getHttpDns(QStringLiteral("push.tavora.com"));
    ASSERT_TRUE(httptest::waitCount(spies.hostIps, 2));
    EXPECT_EQ(getIp.requests().size(), 1);
    EXPECT_EQ(dns[1]->requests().last().body, query("push.tavora.com", "203.0.113.9"));
}

TEST_F(HttpDnsTest, EveryServerFailingGivesOneError)
{
    struct Case
    {
        const char *name;
        std::vector<LocalHttpServer::Reply> replies;
        QString extraIps;
        QString extraPorts;
        int localIps; // getLocalIp emissions expected on the way
    };
    // In the first case the 404 carries a usable list that must still be ignored, and the last
    // server's empty list counts as a failure although its "ip" is reported, hence one getLocalIp.
    // The second case has nobody to ask, and the error must come all the same.
    const std::vector<Case> cases = {
        {"HTTP error, not JSON, empty list, trailing '/'",
         {{404, R"({"addressList":["10.0.0.1"]})"},
          {200, "nope"},
          {200, R"({"ip":"198.51.100.7","addressList":[]})"}},
         QStringLiteral("/"), QStringLiteral("/"), 1},
        {"no server in the ini", {}, QString(), QString(), 0},
        {"an address without a port", {{200, "[]"}}, QStringLiteral("/127.0.0.1"), QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's servers, so the answered() check below looks at this case's
        // servers alone.
        dns.clear();
        makeServers(c.replies, c.extraIps, c.extraPorts);
        HttpDnsUtil util;
        Spies spies(util);
        util.getHttpDns(QStringLiteral("msn.tavora.com"));
        ASSERT_TRUE(httptest::waitCount(spies.error, 1));
        // Every server has answered, so nothing can come after the error.
        ASSERT_TRUE(waitUntil([&] {
            // With no servers the loop has nothing to check and the wait ends at once.
            for (const auto &server : dns) {
                if (server->answered() != 1)
                    return false;
            }
            return true;
        }));
        EXPECT_EQ(spies.error.count(), 1);
        EXPECT_EQ(spies.hostIps.count(), 0);
        EXPECT_EQ(spies.localIp.count(), c.localIps);
    }
}

TEST_F(HttpDnsTest, PublicAddressFallsBackToLoopback)
{
    // Pairs a get-IP reply with the uid the query must then carry. The 404 and the code 5 replies
    // hold a well-formed address, which shows that status and code are judged before the address
    // is used.
    const std::pair<LocalHttpServer::Reply, const char *> cases[] = {
        {{404, R"({"code":0,"data":{"ip":"1.2.3.4"}})"}, "127.0.0.1"},
        {{200, R"({"code":0,"data":{"ip":""}})"}, "127.0.0.1"},
        {{200, R"({"code":5,"data":{"ip":"1.2.3.4"}})"}, "127.0.0.1"},
        {{200, "not json"}, "127.0.0.1"},
        {{200, R"({"data":{"ip":"192.0.2.5"}})"}, "192.0.2.5"}, // no "code" counts as 0
    };
    makeServers({{200, R"({"addressList":["10.0.0.1"]})"}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.second);
        getIp.route(QStringLiteral("/api/getip"), c.first);
        // dns[0] serves all the cases and its request list keeps growing, so the check is for one
        // more than before.
        const int before = dns[0]->requests().size();
        // An object that knows the public address does not ask again, so each case needs a fresh
        // one to make it fetch the new reply.
        HttpDnsUtil util;
        Spies spies(util);
        util.getHttpDns(QStringLiteral("d.tavora.com"));
        ASSERT_TRUE(httptest::waitCount(spies.hostIps, 1));
        ASSERT_EQ(dns[0]->requests().size(), before + 1);
        EXPECT_EQ(dns[0]->requests().last().body, query("d.tavora.com", c.second));
    }
}

TEST_F(HttpDnsTest, QueriesWaitForThePublicAddress)
{
    makeServers({{200, R"({"addressList":["10.0.0.1"]})"}});
    // The 200 ms delay keeps the address unknown while both lookups are issued and while the check
    // below finds dns[0] still unasked.
    getIp.route(QStringLiteral("/api/getip"), {200, R"({"code":0,"data":{"ip":"203.0.113.9"}})", 200});
    HttpDnsUtil util;
    Spies spies(util);
    // Two lookups before the address is known: two get-IP requests, one lookup of the last domain.
    util.getHttpDns(QStringLiteral("first.tavora.com"));
    util.getHttpDns(QStringLiteral("second.tavora.com"));
    ASSERT_TRUE(waitUntil([&] { return getIp.requests().size() == 2; }));
    EXPECT_TRUE(dns[0]->requests().isEmpty());
    ASSERT_TRUE(httptest::waitCount(spies.hostIps, 1));
    ASSERT_TRUE(waitUntil([&] { return getIp.answered() == 2; }));

    // A marker lookup: the second get-IP answer ran no lookup of its own before it.
    util.getHttpDns(QStringLiteral("marker.tavora.com"));
    ASSERT_TRUE(httptest::waitCount(spies.hostIps, 2));
    // A lookup started by the second get-IP answer would give a third request or push the marker
    // away from index 1.
    ASSERT_EQ(dns[0]->requests().size(), 2);
    EXPECT_EQ(dns[0]->requests()[0].body, query("second.tavora.com", "203.0.113.9"));
    EXPECT_EQ(dns[0]->requests()[1].body, query("marker.tavora.com", "203.0.113.9"));
}
