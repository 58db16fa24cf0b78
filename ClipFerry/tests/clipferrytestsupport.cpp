// The service, the movies folder and the log reads of the upload program's tests.
#include "clipferrytestsupport.h"

#include <testsupport/ownhome.h>
#include <testsupport/reportlog.h>

#include <wirelink/wirelink.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace clipferrytest {

namespace {

// Gives the tests a home folder of their own, one shared classroom service, recordings to work on
// and the process's log output. The environment creates the home before the first test and ends
// the service and the home after the last. The service starts only when service() is first called,
// which control() does as well, and that call also points WireLink at it. Failures inside the
// helpers are recorded as test failures, but the helpers still return.
std::unique_ptr<ClassroomService> g_service;

// A HOME of the process's own whose movies folder the user-dirs file names, before any test
// looks for recordings; the service ends while the application object still exists.
class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_home = std::make_unique<testsupport::OwnHome>();
        ASSERT_TRUE(m_home->isValid());
    }
    void TearDown() override
    {
        // The service is stopped first, so it never runs on after the home has been released.
        g_service.reset();
        m_home.reset();
    }

private:
    std::unique_ptr<testsupport::OwnHome> m_home;
};
// Registered during static initialisation, hence before the tests run. GoogleTest owns the object
// and deletes it, so nothing here may.
const auto *const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

} // namespace

QString appId() { return QStringLiteral("app-clipferry-test"); }
QString signKey() { return QStringLiteral("sign-key-of-the-clipferry-tests"); }

ClassroomService &service()
{
    if (!g_service) {
        const QString folder = reportlog::appFolder();
        const QString keys = folder + QStringLiteral("/keys.ini");
        QFile file(keys);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Entry 0 is the app id and entry 1 its sign key. The file is closed before the service
        // starts, so that the text is written out by then.
        file.write(QStringLiteral("[keys]\n0=%1\n1=%2\n").arg(appId(), signKey()).toUtf8());
        file.close();
        g_service = std::make_unique<ClassroomService>();
        QString error;
        const bool started = g_service->start(&error, {QStringLiteral("--ca-dir"), folder + QStringLiteral("/ca"),
                                                       QStringLiteral("--keys-file"), keys});
        // EXPECT and not ASSERT, since ASSERT needs a void function. After a failed start
        // g_service stays set, so later calls do not try again.
        EXPECT_TRUE(started) << error.toStdString();
        // Set on the first call only; a test that changes the address has to put it back.
        WireLink::client_serverIp = g_service->httpsUrl();
    }
    return *g_service;
}

QJsonObject control(const QString &cmd, const QJsonObject &args)
{
    const QJsonObject answer = service().call(cmd, args);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

QString moviesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

QString recordingsRoot()
{
    return moviesFolder() + QStringLiteral("/tavora/");
}

void cleanRecordings()
{
    // A root that does not exist is fine: there is nothing to remove.
    QDir(recordingsRoot()).removeRecursively();
}

QString makeRecording(const QString &liveId, const QString &fileName, qint64 size, bool sparse)
{
    const QString folder = recordingsRoot() + liveId;
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + fileName);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
    if (sparse) {
        // Only sets the length, so a file of over 2 GiB is made quickly and without filling
        // memory.
        EXPECT_TRUE(file.resize(size));
    } else {
        // The bytes start uninitialised and the loop sets each one. The size is cut to an int
        // here, so larger files need the sparse way.
        QByteArray bytes(int(size), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(QRandomGenerator::global()->generate());
        file.write(bytes);
    }
    return file.fileName();
}

QStringList logFileLines()
{
    QStringList lines;
    const QDir logDir(reportlog::appFolder() + QStringLiteral("/log"));
    for (const QString &name : logDir.entryList(QDir::Files, QDir::Name)) {
        QFile file(logDir.filePath(name));
        // A file that cannot be opened is skipped without a failure; the others still give their
        // lines, in order of file name.
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

QStringList reportRows()
{
    reportlog::since(reportlog::mark()); // everything reported so far has landed
    QStringList rows;
    for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db")))
        rows.append(row.content);
    return rows;
}

} // namespace clipferrytest
