// Waiting in a test for a condition in a real event loop, so that messages between threads and processes
// flow at full speed (a polling loop that sleeps between rounds slows every hop down).
#include <testsupport/waituntil.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

namespace {

WaitStrategy g_strategy = nullptr;

} // namespace

void setWaitStrategy(WaitStrategy strategy)
{
    g_strategy = strategy;
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    if (g_strategy)
        return g_strategy(condition, timeoutMs);
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    const QDeadlineTimer deadline(timeoutMs);
    bool met = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || deadline.hasExpired())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return met;
}

} // namespace testsupport
