// The log daemon's fixture: the service, the ini file, the writer and the captured debug output.
#include "reportlogfixture.h"

#include <corekit/totalcommon.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QMutex>
#include <QSettings>

// Shares one service and one writer across the suite and gives each test a fresh start: the
// service's device logs reset, the report domain set again, the table emptied and the debug lines
// dropped. A test stores rows through the writer, runs a daemon's cycles by hand, then looks at
// the rows left, the posts received and the captured debug lines. The domain must be set before
// makeDaemon, because the daemon reads it only in its constructor.
std::unique_ptr<ClassroomService> ReportLogFixture::s_service;
std::unique_ptr<logDBManager> ReportLogFixture::s_writer;

namespace {

QMutex g_linesLock;
QStringList g_debugLines; // guarded by g_linesLock
QtMessageHandler g_previousHandler = nullptr;

void keepDebugLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // The inner block gives the lock back before the previous handler runs, so debugShowed and
        // messages of other threads need not wait for that handler's output.
        QMutexLocker lock(&g_linesLock);
        g_debugLines << message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QString iniPath()
{
    return totalcommon::applicationFolder() + QStringLiteral("/tavora.ini");
}

} // namespace

void ReportLogFixture::SetUpTestSuite()
{
    s_service = std::make_unique<ClassroomService>();
    QString error;
    ASSERT_TRUE(s_service->start(&error, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca")}))
        << error.toStdString();
    s_writer = std::make_unique<logDBManager>();
    ASSERT_TRUE(s_writer->createDB());
    g_previousHandler = qInstallMessageHandler(keepDebugLine);
}

void ReportLogFixture::TearDownTestSuite()
{
    // The previous handler returns first, so messages logged while the writer and the service go
    // down are no longer collected.
    qInstallMessageHandler(g_previousHandler);
    s_writer.reset();
    s_service.reset();
}

void ReportLogFixture::SetUp()
{
    control(QStringLiteral("device_logs_reset"));
    setReportDomain(true);
    // Rows left by an earlier test are read and deleted by a reader of the test's own.
    std::unique_ptr<logDBManager> cleaner(logDBManager::createReader(QStringLiteral("fixture_cleaner")));
    QJsonArray ignored;
    // The result is ignored but the read is needed: clearLogData deletes only the rows its own
    // reader has read.
    cleaner->queryLogData(ignored);
    cleaner->clearLogData();
    QMutexLocker lock(&g_linesLock);
    g_debugLines.clear();
}

std::unique_ptr<CReportLog> ReportLogFixture::makeDaemon()
{
    CReportLog::Periods never;
    // One hour (3,600,000 ms) for all three periods, far longer than a test runs.
    never.sendingMs = never.quitMs = never.watchMs = 3600 * 1000;
    return std::make_unique<CReportLog>(never);
}

void ReportLogFixture::setReportDomain(bool present)
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    if (present)
        ini.setValue(QStringLiteral("/logreport/domain"), s_service->httpsUrl());
    else
        ini.remove(QStringLiteral("/logreport/domain"));
    ini.sync();
}

void ReportLogFixture::store(const QStringList &records)
{
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(s_writer->insertLogs(records));
}

QList<QString> ReportLogFixture::rowsLeft()
{
    QList<QString> left;
    for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db")))
        left << row.content;
    return left;
}

QList<QJsonObject> ReportLogFixture::reports(int count, int timeoutMs)
{
    QList<QJsonObject> found;
    for (const QJsonValue &post : s_service->waitForList(QStringLiteral("log_reports"), QStringLiteral("reports"), count, timeoutMs))
        found << post.toObject();
    return found;
}

bool ReportLogFixture::debugShowed(const QString &line, int timeoutMs)
{
    return testsupport::waitUntil(
        [&] {
            QMutexLocker lock(&g_linesLock);
            // Compares whole lines, so the expected text must be complete.
            return g_debugLines.contains(line);
        },
        timeoutMs);
}

QJsonObject ReportLogFixture::control(const QString &cmd, const QJsonObject &args)
{
    const QJsonObject answer = s_service->call(cmd, args);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}
