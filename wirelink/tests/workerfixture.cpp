// The fixture of the socket worker's tests: a classroom service, a test owner and the report mark.
#include "workerfixture.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include "msg_type.pb.h"

#include <QElapsedTimer>

// Gives each test its own service and owner, with the worker pointed at the service's address and
// port. The service starts first because its port is known only then. The report mark is set
// before the owner exists, so reports() covers the worker's whole life but no earlier test. If the
// start fails, the test body is skipped, yet TearDown still runs.
void WorkerTest::SetUp()
{
    QString error;
    ASSERT_TRUE(service.start(&error)) << error.toStdString();
    reportMark = reportlog::mark();
    owner = std::make_unique<TestOwner>();
    owner->worker()->setIps({loopback()});
    owner->worker()->setPort(service.messagePort());
}

void WorkerTest::TearDown()
{
    // The owner goes first: a worker still joined would take the stopping service for a lost
    // connection and try again.
    owner.reset();
    service.stop();
}

bool WorkerTest::waitForPackage(int msgType, int timeoutMs, int from)
{
    return testsupport::waitUntil(
        [&] {
            for (int i = from; i < owner->received.size(); ++i) {
                if (owner->received.at(i).msgType == msgType)
                    return true;
            }
            return false;
        },
        timeoutMs);
}

void WorkerTest::joinRoom(const QString &msgNo)
{
    // Packages received earlier are skipped, so an old join answer can't satisfy a second call.
    const int from = owner->received.size();
    owner->join(msgNo);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(waitForPackage(kodec::JOIN_ROOM_RES, 10000, from)) << "no join-room answer";
    ASSERT_TRUE(testsupport::waitUntil([&] { return owner->worker()->isJoined(); }, 5000));
}

QJsonArray WorkerTest::requests(int msgType, int since)
{
    return service.events({{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), msgType}},
                          since);
}

QList<QJsonObject> WorkerTest::reports(const QString &function)
{
    return reportlog::withFunction(reportlog::since(reportMark), function);
}

bool WorkerTest::waitForReports(const QString &function, int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (reports(function).size() < count) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // The condition is never true, so this waits 100 ms between two looks at the log; the time
        // limit can be overrun by about that much.
        testsupport::waitUntil([] { return false; }, 100); // keeps the event loop running
    }
    return true;
}
