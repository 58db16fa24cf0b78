// The temporary application folder of the test process and the helpers around it.
#include "testsupport.h"

#include <corekit/corekit.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

qint64 highestId(const QString &dbPath)
{
    const QList<Row> rows = readRows(dbPath);
    // Takes the last row's id as the highest, which relies on readRows returning rows in ascending
    // id order.
    return rows.isEmpty() ? 0 : rows.last().id;
}

} // namespace

QStringList recordsWrittenBy(const std::function<void()> &reports)
{
    const QString dbPath = appFolder() + QStringLiteral("/log.db");
    // The first report starts the writer, which creates the file.
    const qint64 before = QFile::exists(dbPath) ? highestId(dbPath) : 0;
    reports();
    // A fresh UUID for each call keeps markers stored by earlier calls from matching.
    const QString marker = QUuid::createUuid().toString();
    CoreKit::Instance()->logReport({QStringLiteral("marker")}, {marker}, QStringLiteral("TEST"));

    QStringList texts;
    const bool landed = waitUntil([&] {
        // Each poll reads the table again from the start; without clearing, rows seen by an
        // earlier poll would be returned twice.
        texts.clear();
        for (const Row &row : readRows(dbPath)) {
            // With 7 as the highest id before, reports stored as 8 and 9 and the marker as 10,
            // rows up to 7 are skipped, 8 and 9 are collected, and 10 ends the wait.
            if (row.id <= before)
                continue;
            if (row.content.contains(marker))
                return true;
            texts.append(row.content);
        }
        return false;
    });
    // Does not stop the function: after a timeout the caller still gets the texts gathered by the
    // last poll.
    EXPECT_TRUE(landed) << "the marker record never reached log.db";
    return texts;
}

QJsonObject parseObject(const QString &text)
{
    // Text that is not a JSON object gives an empty object, not an error.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString childProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/corekit_test_child");
}

std::unique_ptr<QProcess> startChild(const QString &appFolder, const QStringList &args, bool keepOutput,
                                     const QMap<QString, QString> &environment)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVORA_APP_DIR"), appFolder);
    // Inserted last, so an entry given by the caller replaces an inherited variable or even
    // TAVORA_APP_DIR.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    child->setProcessEnvironment(env);
    // Only standard output is discarded; standard error stays readable for the message in
    // finish(). The redirection must be set before start().
    if (!keepOutput)
        child->setStandardOutputFile(QProcess::nullDevice());
    child->start(childProgram(), args);
    return child;
}

void finish(QProcess &child)
{
    // waitForFinished() returns false for a process that has already ended, hence the state check
    // before it. A failed ASSERT leaves only this function, so the calling test goes on.
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(120000)) << "child did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}

QStringList logLines(const QString &appFolder)
{
    QStringList lines;
    const QDir logDir(appFolder + QStringLiteral("/log"));
    for (const QString &name : logDir.entryList({QStringLiteral("tavora-*.log")}, QDir::Files, QDir::Name)) {
        QFile file(logDir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // Skipping empty parts drops the piece after the final newline, and blank lines with it.
        lines += text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

QJsonObject childResult(const QString &appFolder, const QStringList &args, const QMap<QString, QString> &environment)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVORA_APP_DIR"), appFolder);
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    child.setProcessEnvironment(env);
    child.start(childProgram(), args);
    const bool finished = child.waitForFinished(60000);
    // A timeout is recorded but the output is still searched; a child still running is killed when
    // the local QProcess is destroyed.
    EXPECT_TRUE(finished) << "child did not end: " << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("result:"))
            return QJsonDocument::fromJson(line.mid(7)).object();
    }
    ADD_FAILURE() << "child printed no result: " << args.join(QLatin1Char(' ')).toStdString();
    return QJsonObject();
}

} // namespace testsupport
