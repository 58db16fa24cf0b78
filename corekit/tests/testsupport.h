// Shared helpers of the corekit tests: the temporary application folder, database reads, waits.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

// The application folder of this test process (TAVORA_APP_DIR, set before any test runs).
QString appFolder();

struct Row
{
    qint64 id = 0;
    QString content;
};

// Every row of log_table in the file, read through a connection of the test's own.
QList<Row> readRows(const QString &dbPath);
qint64 highestId(const QString &dbPath);

// Spins the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000);

// Runs the reports, then a marker record, and returns the raw texts of the records written
// after the ones already there, up to (without) the marker. Records are stored by a worker
// thread, so the marker tells when the reports before it have landed.
QStringList recordsWrittenBy(const std::function<void()> &reports);

QJsonObject parseObject(const QString &text);

// The helper program beside the tests.
QString childProgram();

// Runs the helper program on the application folder with extra environment variables and
// returns the object of its "result:" line; a failed run fails the test and gives an empty object.
QJsonObject childResult(const QString &appFolder, const QStringList &args,
                        const QMap<QString, QString> &environment = {});

} // namespace testsupport
