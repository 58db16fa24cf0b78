// The stream watchdog.
#include <pusher/pushingdeamonthread.h>

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

#include <QDateTime>

#include <unistd.h>

namespace {

void report(const char *function, const QString &result)
{
    CoreKit::Instance()->report(ReportCategory::Pusher,
                                {{ReportKey::Function, QLatin1String(function)}, {QStringLiteral("result"), result}});
}

} // namespace

PushingDeamonThread::PushingDeamonThread(QObject *parent)
    : QThread(parent)
{
}

PushingDeamonThread::~PushingDeamonThread()
{
    // Never destroyed while it runs: the owner stops it first; this is the last guard.
    if (isRunning())
        stop();
}

void PushingDeamonThread::updateTime()
{
    QMutexLocker lock(&m_lock);
    m_lastProgressMs = QDateTime::currentMSecsSinceEpoch();
}

void PushingDeamonThread::reset()
{
    m_stopFlag = false;
    updateTime();
}

void PushingDeamonThread::stop()
{
    {
        // Set under the lock, so that the loop is either before its check of the flag or in
        // its wait, which the wake ends: it never misses the stop and never sleeps it out.
        QMutexLocker lock(&m_lock);
        m_stopFlag = true;
        m_wake.wakeAll();
    }
    wait();
    reset();
    report("PushingDeamonThread::stop", QStringLiteral("stop monitor pushing thread."));
}

void PushingDeamonThread::run()
{
    report("PushingDeamonThread::run", QStringLiteral("start monitor pushing thread..."));
    QMutexLocker lock(&m_lock);
    while (!m_stopFlag) {
        m_wake.wait(&m_lock, kCheckPeriodMs);
        if (m_stopFlag)
            return;
        if (QDateTime::currentMSecsSinceEpoch() - m_lastProgressMs < m_thresholdMs)
            continue;
        // Stalled: the lock stays held until the process is gone.
        report("PushingDeamonThread::run", QStringLiteral("pusher restart..."));
        CoreKit::Instance()->storeReportsBeforeExit();
        ::_exit(kStalledExitCode);
    }
}
