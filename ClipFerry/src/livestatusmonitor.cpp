// The live-status loop: read the file, report a changed status that is fresh enough, sleep.
#include "livestatusmonitor.h"

#include "clipferryrules.h"

#include <corekit/livestatusfilehelper.h>

#include <QDateTime>

LiveStatusMonitor::LiveStatusMonitor()
    : QThread(nullptr)
{
}

void LiveStatusMonitor::run()
{
    while (m_running) {
        QString liveId;
        int status = 0;
        qint64 timestamp = 0;
        readLiveStatus(liveId, status, timestamp);
        if (isFresh(timestamp) && status != m_lastStatus) {
            m_lastStatus = status;
            emit sigLiveStatusChanged(liveId, status);
        }
        // Asleep in short steps, so that stop() ends the loop without waiting out the interval.
        for (int slept = 0; slept < PollIntervalMs && m_running; slept += 50)
            msleep(50);
    }
}

void LiveStatusMonitor::readLiveStatus(QString &liveId, int &status, qint64 &timestamp) const
{
    // Opened afresh each time: the main program rewrites the file between readings.
    LiveStatusFileHelper file(LiveStatusFileHelper::defaultFilePath());
    file.getLiveStatus(liveId, status, timestamp);
}

bool LiveStatusMonitor::isFresh(qint64 timestamp)
{
    return ClipFerry::isFreshReading(&m_firstReading, m_autoStart, timestamp, QDateTime::currentMSecsSinceEpoch());
}
