// Shared helpers of the corekit tests: the temporary application folder, database reads, waits.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

class QProcess;

namespace testsupport {

// The test process's application folder and its rows of log_table, shared with the other
// libraries' tests (as is testsupport::waitUntil).
using reportlog::appFolder;
using reportlog::readRows;
using reportlog::Row;

// Runs the reports, then a marker record, and returns the raw texts of the records written
// after the ones already there, up to (without) the marker. Records are stored by a worker
// thread, so the marker tells when the reports before it have landed.
QStringList recordsWrittenBy(const std::function<void()> &reports);

QJsonObject parseObject(const QString &text);

// The helper program beside the tests.
QString childProgram();

// Starts the helper program on the application folder; its output goes nowhere unless kept.
std::unique_ptr<QProcess> startChild(const QString &appFolder, const QStringList &args, bool keepOutput = false,
                                     const QMap<QString, QString> &environment = {});
// Waits for the helper program's normal end (unless it has ended) with exit code 0.
void finish(QProcess &child);

// Every line of the day files in the folder's "log" folder, in file-name order.
QStringList logLines(const QString &appFolder);

// Runs the helper program on the application folder with extra environment variables and
// returns the object of its "result:" line; a failed run fails the test and gives an empty object.
QJsonObject childResult(const QString &appFolder, const QStringList &args,
                        const QMap<QString, QString> &environment = {});

} // namespace testsupport
