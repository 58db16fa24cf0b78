// The pusher's tests' keys, home, service, log lines and processes.
#include "pusherfixture.h"

#include <testsupport/ownhome.h>
#include <testsupport/reportlog.h>
#include <testsupport/testinstallation.h>

#include <corekit/corekit.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace pushertest {

namespace {

// Gives the tests a home, keys and a service of their own, runs the built pusher as a child
// process against them, and reads back what it left in the logs and the report database. The
// environment prepares home and keys before the first test. The first service() call starts the
// service and writes its address to the ini file, so a test that expects notices calls it before
// it starts a pusher.
std::unique_ptr<ClassroomService> g_service;

// The keys and a home of the program's own before any test runs; the service ends while the
// application object still exists.
class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_home = std::make_unique<testsupport::OwnHome>();
        // A home that is not valid ends the set-up here, before the keys are set.
        ASSERT_TRUE(m_home->isValid());
        // Child processes inherit the environment, so the service and the pushers started later
        // see these keys too.
        qputenv("TAVORA_KEY_0", appId().toUtf8());
        qputenv("TAVORA_KEY_1", signKey().toUtf8());
    }
    void TearDown() override
    {
        g_service.reset();
        m_home.reset();
    }

private:
    std::unique_ptr<testsupport::OwnHome> m_home;
};
// Registered during static initialisation, before main runs the tests. The test framework owns the
// object and deletes it, so nothing here may.
const auto *const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

// The programs' folder the pushers run from: a copy of the built pusher beside links to the rest of
// the built programs' folder (its libraries, images, translations). A main program that starts ends
// the stray pushers of its own folder, and other tests start the built one side by side with these.
QString programsFolder()
{
    static QTemporaryDir folder;
    // The folder is filled once, on the first call. A failure is remembered as well, and each
    // later call reports it again.
    static const bool made = [] {
        if (!folder.isValid())
            return false;
        const QDir built(testinstallation::binFolder());
        for (const QString &name : built.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString to = folder.filePath(name);
            // The pusher has to be a real copy: on Linux a program started through a link finds
            // the link's target as its own path, and would count as one from the built folder.
            const bool placed = name == QLatin1String("pusher") ? QFile::copy(built.filePath(name), to)
                                                                : QFile::link(built.filePath(name), to);
            if (!placed)
                return false;
        }
        return true;
    }();
    // An EXPECT, because the fatal ASSERT forms can only be used in functions that return nothing.
    EXPECT_TRUE(made) << "no programs' folder of the tests' own";
    return folder.path();
}

} // namespace

QString appId()
{
    return QStringLiteral("app-pusher-test");
}

QString signKey()
{
    return QStringLiteral("sign-key-of-the-pusher-tests");
}

ClassroomService &service()
{
    if (!g_service) {
        const QString folder = reportlog::appFolder();
        const QString keys = folder + QStringLiteral("/service-keys.ini");
        QFile file(keys);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[keys]\n0=%1\n1=%2\n").arg(appId(), signKey()).toUtf8());
        // Closed before the service starts, so that the keys are written out when it reads the
        // file.
        file.close();
        g_service = std::make_unique<ClassroomService>();
        QString error;
        const bool started = g_service->start(&error, {QStringLiteral("--ca-dir"), folder + QStringLiteral("/ca"),
                                                       QStringLiteral("--keys-file"), keys});
        EXPECT_TRUE(started) << error.toStdString();
        CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/http/domain"), g_service->httpsUrl());
        // setValue may change only the settings in memory; another process sees the address once
        // it is synced to the file.
        syncIni();
    }
    return *g_service;
}

QJsonArray recordNotices(int since, int count, int timeoutMs)
{
    return service().waitEvents({{QStringLiteral("event"), QStringLiteral("record_notice")}}, count, since, timeoutMs);
}

QList<QPair<QString, QString>> noticeFields(const QJsonObject &notice)
{
    // A list of pairs rather than a map, so that the sent order and any repeated name stay visible
    // to the test.
    QList<QPair<QString, QString>> fields;
    for (const QJsonValue &pair : notice.value(QStringLiteral("fields")).toArray())
        fields.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
    return fields;
}

QStringList logLines(const QString &text)
{
    QStringList lines;
    const QDir folder(reportlog::appFolder() + QStringLiteral("/log"));
    // The files are read in name order and the lines in file order; a file that cannot be opened
    // is left out without failing the test.
    for (const QString &name : folder.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.contains(text))
                lines.append(line);
        }
    }
    return lines;
}

void syncIni()
{
    CoreKit::Instance()->globalSettings()->sync();
}

QStringList pusherSteps(qint64 mark)
{
    QStringList steps;
    for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db"), mark)) {
        const QJsonObject record = QJsonDocument::fromJson(row.content.toUtf8()).object();
        const QString category = record.value(QStringLiteral("category")).toString();
        if (category != QLatin1String("PUSHER") && category != QLatin1String("castcore"))
            continue;
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        QString text;
        // The last key present wins: a record with both "result" and "localIP" shows the address,
        // and one with none of the three has an empty text.
        for (const char *key : {"result", "argv", "localIP"}) {
            if (content.contains(QLatin1String(key)))
                text = content.value(QLatin1String(key)).toString();
        }
        steps.append(content.value(QStringLiteral("function")).toString() + QStringLiteral(": ") + text);
    }
    return steps;
}

PusherProcess::PusherProcess(const QStringList &arguments)
{
    syncIni();
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Started before the process, so ranMs() includes the time the launch takes.
    m_clock.start();
    m_process.start(programsFolder() + QStringLiteral("/pusher"), arguments);
    m_started = m_process.waitForStarted(10000);
}

PusherProcess::~PusherProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits for the killed process, so that no pusher of one test runs on into the next.
        m_process.waitForFinished(10000);
    }
}

// Waits in steps of 20 ms and collects the output between them, so the call can overrun its limit
// by about one step. It may be called again after a timeout; the output adds up.
bool PusherProcess::waitForEnd(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (m_process.state() != QProcess::NotRunning && waited.elapsed() < timeoutMs) {
        m_process.waitForFinished(20);
        m_output += m_process.readAll();
    }
    // Picks up what was written between the last step and the end.
    m_output += m_process.readAll();
    if (m_process.state() != QProcess::NotRunning)
        return false;
    // Only the first call that sees the end sets the time; later calls leave it alone.
    if (m_ranMs < 0)
        m_ranMs = m_clock.elapsed();
    return true;
}

StandInParent::StandInParent()
{
    // Sleeps for 600 seconds, so a test that needs a living parent has to be done within ten
    // minutes.
    m_process.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    EXPECT_TRUE(m_process.waitForStarted(10000));
}

StandInParent::~StandInParent()
{
    end();
}

void StandInParent::end()
{
    // Makes a second call harmless: a test may end the parent itself, and the destructor calls
    // this again.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // The wait also reaps the child. Until then a killed process keeps its pid as a zombie, and a
    // check by pid could still find it.
    m_process.waitForFinished(10000);
}

} // namespace pushertest
