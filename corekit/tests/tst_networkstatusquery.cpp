// The network probe against a local UDP echo server that drops, doubles or delays chosen packets.
#include <corekit/networkstatusquery.h>

#include "testsupport.h"
#include "udpechoserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using testsupport::UdpEchoServer;
using testsupport::waitUntil;

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

// The interval of the tests that count answers exactly: an echo is counted only if it is back
// before the next tick, and on a busy machine the echo server's thread can be late by a lot.
constexpr int kCountingInterval = 1000;

// Both signals of a query in arrival order; loss and delay of a tick come as one pair.
class QueryReports : public QObject
{
public:
    struct Event
    {
        bool isLoss = false;
        double rate = 0.0;
        qint64 delay = 0;
    };

    explicit QueryReports(NetworkStatusQuery &query)
    {
        connect(&query, &NetworkStatusQuery::reportNetworkLostRate, this,
                [this](double rate) { events.append({true, rate, 0}); });
        connect(&query, &NetworkStatusQuery::reportNetworkDelay, this,
                [this](qint64 delay) { events.append({false, 0.0, delay}); });
    }

    int ticks() const { return events.size() / 2; }
    double rate(int tick) const { return events.at(2 * tick).rate; }
    qint64 delay(int tick) const { return events.at(2 * tick + 1).delay; }
    bool pairedInOrder() const
    {
        for (int i = 0; i < events.size(); ++i) {
            if (events.at(i).isLoss != (i % 2 == 0))
                return false;
        }
        return true;
    }

    QList<Event> events;
};

// Drops the packets whose index within their burst is below the count.
std::function<UdpEchoServer::Reply(const QByteArray &)> dropFirst(int count)
{
    return [count](const QByteArray &data) {
        const UdpEchoServer::Probe probe = UdpEchoServer::parseProbe(data);
        return probe.index < count ? UdpEchoServer::Reply::Drop : UdpEchoServer::Reply::Echo;
    };
}

QSet<quint16> sourcePorts(const QList<UdpEchoServer::Datagram> &datagrams)
{
    QSet<quint16> ports;
    for (const UdpEchoServer::Datagram &datagram : datagrams)
        ports.insert(datagram.fromPort);
    return ports;
}

int entriesIn(const char *folder)
{
    return int(QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Keeps the event loop turning for a while: for checks that nothing happens in it.
void idle(int ms)
{
    waitUntil([] { return false; }, ms);
}

} // namespace

TEST(NetworkStatusQuery, BurstsOfNumberedPacketsWithOneIdEach)
{
    UdpEchoServer server;
    NetworkStatusQuery query(kLoopback, server.port());
    QElapsedTimer sinceStart;
    sinceStart.start();
    qint64 firstArrival = -1;
    query.startQuery(250, 12);

    ASSERT_TRUE(waitUntil([&] {
        if (firstArrival < 0 && !server.received().isEmpty())
            firstArrival = sinceStart.elapsed();
        return server.burstIds().size() >= 3 && server.burst(2).size() == 12;
    }));
    // Nothing goes out at start: the first burst waits for the first tick.
    EXPECT_GE(firstArrival, 225);

    const QStringList ids = server.burstIds();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "an id was used twice";
    for (int b = 0; b < 3; ++b) {
        const QList<UdpEchoServer::Datagram> packets = server.burst(b);
        ASSERT_EQ(packets.size(), 12) << "burst " << b;
        for (int i = 0; i < packets.size(); ++i) {
            const UdpEchoServer::Probe probe = UdpEchoServer::parseProbe(packets.at(i).data);
            EXPECT_EQ(probe.index, i) << "burst " << b;
            EXPECT_EQ(packets.at(i).data.size(), i < 10 ? 39 : 40);
        }
    }
    for (const UdpEchoServer::Datagram &datagram : server.received())
        EXPECT_TRUE(UdpEchoServer::parseProbe(datagram.data).valid) << datagram.data.constData();
}

TEST(NetworkStatusQuery, EchoedBurstsReportNoLossAndTheMeanDelay)
{
    UdpEchoServer server;
    server.setEchoDelayMs(40);
    NetworkStatusQuery query(kLoopback, server.port());
    QueryReports reports(query);
    query.startQuery(kCountingInterval, 10);

    ASSERT_TRUE(waitUntil([&] { return reports.ticks() >= 3; }));
    EXPECT_TRUE(reports.pairedInOrder());
    for (int t = 0; t < reports.ticks(); ++t) {
        EXPECT_EQ(reports.rate(t), 0.0) << "tick " << t;
        EXPECT_GE(reports.delay(t), 40) << "tick " << t;
        EXPECT_LT(reports.delay(t), kCountingInterval) << "tick " << t;
    }
}

// Loss up to the threshold is reported burst after burst, on the same socket (no restart).
class NetworkStatusLoss : public ::testing::TestWithParam<int>
{
};

TEST_P(NetworkStatusLoss, IsTheShareOfUnansweredPackets)
{
    const int dropped = GetParam();
    UdpEchoServer server;
    server.setPolicy(dropFirst(dropped));
    NetworkStatusQuery query(kLoopback, server.port());
    QueryReports reports(query);
    query.startQuery(kCountingInterval, 10);

    ASSERT_TRUE(waitUntil([&] { return reports.ticks() >= 3; }));
    for (int t = 0; t < reports.ticks(); ++t) {
        EXPECT_DOUBLE_EQ(reports.rate(t), dropped / 10.0) << "tick " << t;
        EXPECT_GE(reports.delay(t), 0) << "tick " << t;
    }
    EXPECT_EQ(sourcePorts(server.received()).size(), 1) << "the probe was rebuilt";
}

INSTANTIATE_TEST_SUITE_P(UpToTheRestartThreshold, NetworkStatusLoss, ::testing::Values(0, 4, 6));

TEST(NetworkStatusQuery, EchoesOutsideTheBurstCountForNothing)
{
    UdpEchoServer server;
    // Half the packets lost, the others echoed twice, and packet 5 of the burst before
    // echoed once more when the new burst's packet 5 comes in.
    QByteArray previousFifth;
    server.setPolicy([&](const QByteArray &data) {
        const UdpEchoServer::Probe probe = UdpEchoServer::parseProbe(data);
        if (probe.index < 5)
            return UdpEchoServer::Reply::Drop;
        if (probe.index == 5) {
            if (!previousFifth.isEmpty())
                server.send(previousFifth, server.received().last().fromPort);
            previousFifth = data;
        }
        return UdpEchoServer::Reply::Twice;
    });
    NetworkStatusQuery query(kLoopback, server.port());
    QueryReports reports(query);
    query.startQuery(kCountingInterval, 10);

    ASSERT_TRUE(waitUntil([&] { return reports.ticks() >= 3; }));
    for (int t = 0; t < reports.ticks(); ++t)
        EXPECT_DOUBLE_EQ(reports.rate(t), 0.5) << "tick " << t;
}

TEST(NetworkStatusQuery, ASilentServerGivesNoSignal)
{
    UdpEchoServer server;
    server.setPolicy([](const QByteArray &) { return UdpEchoServer::Reply::Drop; });
    NetworkStatusQuery query(kLoopback, server.port());
    QueryReports reports(query);
    query.startQuery(150, 5);

    ASSERT_TRUE(waitUntil([&] { return server.burstIds().size() >= 4; }));
    EXPECT_TRUE(reports.events.isEmpty());
}

TEST(NetworkStatusQuery, AnEmptyHostStartsNothing)
{
    UdpEchoServer server;
    NetworkStatusQuery query(QString(), server.port());
    const int threads = entriesIn("/proc/self/task");
    const int files = entriesIn("/proc/self/fd");
    query.startQuery(150, 5);
    EXPECT_EQ(entriesIn("/proc/self/task"), threads);
    EXPECT_EQ(entriesIn("/proc/self/fd"), files);

    // With an address it runs.
    query.updateServerInfo(kLoopback, server.port());
    query.startQuery(150, 5);
    EXPECT_EQ(entriesIn("/proc/self/task"), threads + 1);
    EXPECT_TRUE(waitUntil([&] { return server.burst(0).size() == 5; }));
}

TEST(NetworkStatusQuery, StopHoldsTheBurstsAndStartRebuildsWithNewValues)
{
    UdpEchoServer server;
    NetworkStatusQuery query(kLoopback, server.port());
    QueryReports reports(query);
    query.startQuery(400, 10);
    // Stopped between bursts, once the burst after the first report is back whole: a
    // burst cut short would make the first report after the start a high loss, and the
    // restart spacing is shared by the whole process.
    ASSERT_TRUE(waitUntil([&] { return reports.ticks() >= 1 && server.burst(1).size() == 10; }));
    idle(60);

    query.stopQuery();
    idle(100); // a burst under way may still be on the wire
    const int sent = server.received().size();
    const int reported = reports.events.size();
    idle(700);
    EXPECT_EQ(server.received().size(), sent) << "bursts went on after the stop";
    EXPECT_EQ(reports.events.size(), reported) << "reports went on after the stop";

    const QSet<quint16> oldPorts = sourcePorts(server.received());
    const int burstsBefore = server.burstIds().size();
    query.startQuery(600, 7);
    ASSERT_TRUE(waitUntil([&] { return server.burst(burstsBefore + 1).size() == 7 && reports.ticks() >= 3; }));
    for (int b = burstsBefore; b < burstsBefore + 2; ++b) {
        const QList<UdpEchoServer::Datagram> packets = server.burst(b);
        ASSERT_FALSE(packets.isEmpty());
        EXPECT_EQ(packets.size(), 7) << "burst " << b;
        EXPECT_FALSE(oldPorts.contains(packets.first().fromPort)) << "the old socket was kept";
    }
    for (int t = 0; t < reports.ticks(); ++t) {
        EXPECT_GE(reports.rate(t), 0.0) << "tick " << t;
        EXPECT_LE(reports.rate(t), 1.0) << "tick " << t;
    }
    EXPECT_EQ(reports.rate(reports.ticks() - 1), 0.0);
}

TEST(NetworkStatusQuery, AServerChangeTakesTheNextBursts)
{
    UdpEchoServer first;
    UdpEchoServer second;
    // No echoes: those of the old server lost in the change would count as a high loss.
    for (UdpEchoServer *server : {&first, &second})
        server->setPolicy([](const QByteArray &) { return UdpEchoServer::Reply::Drop; });
    NetworkStatusQuery query(kLoopback, first.port());
    query.startQuery(150, 5);
    ASSERT_TRUE(waitUntil([&] { return first.burst(0).size() == 5; }));

    query.updateServerInfo(kLoopback, second.port());
    ASSERT_TRUE(waitUntil([&] { return second.received().size() >= 5; }));
    const int atFirst = first.received().size();
    ASSERT_TRUE(waitUntil([&] { return second.burstIds().size() >= 3; }));
    EXPECT_EQ(first.received().size(), atFirst) << "bursts still went to the old server";
}

// The only test that lets loss pass the threshold: the restart spacing is shared by the
// whole process, and the test ends on a burst without loss, as the others expect.
TEST(NetworkStatusQuery, HighLossRestartsAtMostOncePerSpacing)
{
    UdpEchoServer server;
    // Bursts 0 (before the restart) and 2 (after it): 7 of 10 lost, then nothing at all.
    server.setPolicy([&](const QByteArray &data) {
        const int ordinal = server.burstOrdinal(data);
        const UdpEchoServer::Probe probe = UdpEchoServer::parseProbe(data);
        if (ordinal == 0 && probe.index < 7)
            return UdpEchoServer::Reply::Drop;
        if (ordinal == 2)
            return UdpEchoServer::Reply::Drop;
        return UdpEchoServer::Reply::Echo;
    });

    std::unique_ptr<NetworkStatusQuery> query;
    std::unique_ptr<QueryReports> reports;
    const QStringList records = testsupport::recordsWrittenBy([&] {
        query = std::make_unique<NetworkStatusQuery>(kLoopback, server.port());
        reports = std::make_unique<QueryReports>(*query);
        query->startQuery(800, 10);
        EXPECT_TRUE(waitUntil([&] { return reports->ticks() >= 4; }, 20000));
        query->stopQuery();
    });

    ASSERT_GE(reports->ticks(), 4);
    // 0.7 restarts; the burst after the restart comes back whole; the silent one after it
    // is 1.0 and -1 but restarts nothing within the spacing; then whole again.
    EXPECT_DOUBLE_EQ(reports->rate(0), 0.7);
    EXPECT_EQ(reports->rate(1), 0.0);
    EXPECT_EQ(reports->rate(2), 1.0);
    EXPECT_EQ(reports->delay(2), -1);
    EXPECT_EQ(reports->rate(3), 0.0);

    ASSERT_GE(server.burstIds().size(), 4);
    const QSet<quint16> before = sourcePorts(server.burst(0));
    ASSERT_EQ(before.size(), 1);
    for (int b = 1; b < 4; ++b) {
        const QSet<quint16> after = sourcePorts(server.burst(b));
        EXPECT_EQ(after.size(), 1);
        EXPECT_FALSE(after.contains(*before.begin())) << "burst " << b << " came from the old socket";
        EXPECT_EQ(after, sourcePorts(server.burst(1))) << "a second restart within the spacing";
    }

    // One record for the first answer after the start and one after the restart.
    int flags = 0;
    for (const QString &text : records) {
        const QJsonObject record = testsupport::parseObject(text);
        if (record.value(QStringLiteral("category")).toString() != QLatin1String("FLAG"))
            continue;
        ++flags;
        const QJsonObject body = record.value(QStringLiteral("content")).toObject();
        EXPECT_EQ(body.value(QStringLiteral("function")).toString(), QStringLiteral("NetworkStatusQuery::onReceiveData"));
        EXPECT_EQ(body.value(QStringLiteral("result")).toString(), QStringLiteral("corekit--lose rate udp receive data"));
        EXPECT_TRUE(body.contains(QStringLiteral("executableName")));
    }
    EXPECT_EQ(flags, 2);
}
