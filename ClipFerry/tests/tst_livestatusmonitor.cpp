// The live-status monitor on its thread against "live_status.data" written as tavora writes it:
// an attended run's old status reported once, an unattended run's fresh writes only, two quick
// writes, and the same status for another live id.
#include "clipferrytestsupport.h"
#include "livestatusmonitor.h"

#include <corekit/livestatusfilehelper.h>

#include <testsupport/waituntil.h>

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QPair>

#include <gtest/gtest.h>

#include <memory>

namespace {

void writeStatus(const QString &liveId, int status, qint64 ageMs = 0)
{
    LiveStatusFileHelper file(LiveStatusFileHelper::defaultFilePath());
    file.setLiveStatus(liveId, status, QDateTime::currentMSecsSinceEpoch() - ageMs);
}

class LiveStatusMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override { QFile::remove(LiveStatusFileHelper::defaultFilePath()); }
    void TearDown() override
    {
        if (m_monitor) {
            m_monitor->stop();
            EXPECT_TRUE(m_monitor->wait(5000));
        }
    }

    void startMonitor(bool autoStart)
    {
        m_monitor = std::make_unique<LiveStatusMonitor>();
        m_monitor->setAutoStart(autoStart);
        // Queued onto the test's thread: the reports arrive as the window would get them.
        QObject::connect(m_monitor.get(), &LiveStatusMonitor::sigLiveStatusChanged, &m_receiver,
                         [this](const QString &liveId, int status) { m_reports.append({liveId, status}); });
        m_monitor->start();
    }
    bool waitForReports(int count, int timeoutMs = 8000)
    {
        return testsupport::waitUntil([&] { return m_reports.size() >= count; }, timeoutMs);
    }
    // Lets the monitor read the file more than once more.
    static void overTwoReadings() { testsupport::waitUntil([] { return false; }, 2 * LiveStatusMonitor::PollIntervalMs + 500); }

    QObject m_receiver;
    std::unique_ptr<LiveStatusMonitor> m_monitor;
    QList<QPair<QString, int>> m_reports;
};

using Reports = QList<QPair<QString, int>>;

TEST_F(LiveStatusMonitorTest, AttendedRunReportsAnOldStatusOnce)
{
    writeStatus(QStringLiteral("live-1"), 1000, 3600000);
    startMonitor(false);
    ASSERT_TRUE(waitForReports(1));
    overTwoReadings();
    EXPECT_EQ(m_reports, (Reports{{QStringLiteral("live-1"), 1000}}));
}

TEST_F(LiveStatusMonitorTest, UnattendedRunReportsOnlyFreshWrites)
{
    writeStatus(QStringLiteral("live-1"), 1000, 3600000);
    startMonitor(true);
    overTwoReadings();
    EXPECT_TRUE(m_reports.isEmpty());
    writeStatus(QStringLiteral("live-2"), 999);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(m_reports, (Reports{{QStringLiteral("live-2"), 999}}));
}

// A written value stays fresh for 4000 ms and the file is read every 2000 ms: both are seen.
TEST_F(LiveStatusMonitorTest, TwoQuickWritesAreBothReported)
{
    startMonitor(true);
    writeStatus(QStringLiteral("live-3"), 999);
    ASSERT_TRUE(waitForReports(1));
    testsupport::waitUntil([] { return false; }, 2500);
    writeStatus(QStringLiteral("live-3"), 1000);
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(m_reports, (Reports{{QStringLiteral("live-3"), 999}, {QStringLiteral("live-3"), 1000}}));
}

TEST_F(LiveStatusMonitorTest, TheSameStatusForAnotherLiveIsNoChange)
{
    startMonitor(false);
    ASSERT_TRUE(waitForReports(1)) << "the attended first reading of a missing file";
    EXPECT_EQ(m_reports.first(), qMakePair(QString(), 0));
    writeStatus(QStringLiteral("live-4"), 999);
    ASSERT_TRUE(waitForReports(2));
    writeStatus(QStringLiteral("live-5"), 999);
    overTwoReadings();
    EXPECT_EQ(m_reports, (Reports{{QString(), 0}, {QStringLiteral("live-4"), 999}}));
}

TEST_F(LiveStatusMonitorTest, StopEndsTheLoopWithinOneInterval)
{
    startMonitor(true);
    testsupport::waitUntil([&] { return m_monitor->isRunning(); }, 2000);
    m_monitor->stop();
    EXPECT_TRUE(m_monitor->wait(LiveStatusMonitor::PollIntervalMs + 1000));
}

} // namespace
