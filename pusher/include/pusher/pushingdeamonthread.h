// The stream watchdog: while a stream is pushed, a stream that shows no progress for 10 s ends
// the pusher, so that the main program starts a fresh one.
#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// run() checks once a second; updateTime() (any positive bit rate) marks progress. Its end of
// the process reports "pusher restart...", makes sure the record is stored, and exits with
// kStalledExitCode from the watchdog's thread, without returning to the event loop. stop() ends
// the loop at once, also in the middle of its wait, and resets it, so that the next start has the
// whole threshold. updateTime, reset and stop are for the GUI thread.
class PushingDeamonThread : public QThread
{
    Q_OBJECT

public:
    // A stall is no success: the main program starts a new pusher whatever the code.
    static constexpr int kStalledExitCode = 1;
    static constexpr qint64 kCheckPeriodMs = 1000;

    explicit PushingDeamonThread(QObject *parent = nullptr);
    ~PushingDeamonThread() override;

    void updateTime();
    // Clears the stop flag and marks progress now.
    void reset();
    // Ends the loop and waits for the thread, then resets; reported every time.
    void stop();

protected:
    void run() override;

private:
    std::atomic<bool> m_stopFlag{false};
    qint64 m_lastProgressMs = 0; // guarded by m_lock; ms since the epoch, the system clock
    const qint64 m_thresholdMs = 10000;
    QMutex m_lock;
    QWaitCondition m_wake;       // with m_lock: stop() wakes the loop's wait
};
