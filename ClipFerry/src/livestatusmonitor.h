// Follows the main program's classes through "live_status.data", polled on a thread of its own.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>

// Threading: the loop runs on the monitor's thread and touches only the fields marked so and the
// file; sigLiveStatusChanged is emitted there (connect it queued). The owner calls stop() and
// wait() before deleting a started monitor.
class LiveStatusMonitor : public QThread
{
    Q_OBJECT

public:
    LiveStatusMonitor();

    // Before start(): an unattended run ignores an outdated first reading.
    void setAutoStart(bool autoStart) { m_autoStart = autoStart; }
    // The loop ends at its next check, within one poll interval.
    void stop() { m_running = false; }

    static constexpr int PollIntervalMs = 2000;

signals:
    void sigLiveStatusChanged(QString liveID, int status);

protected:
    void run() override;

private:
    void readLiveStatus(QString &liveId, int &status, qint64 &timestamp) const;
    bool isFresh(qint64 timestamp);

    std::atomic<bool> m_running{true}; // written by the owner, read by the loop
    int m_lastStatus = -1;             // the loop's
    bool m_firstReading = true;        // the loop's
    bool m_autoStart = false;          // written before the thread starts
};
