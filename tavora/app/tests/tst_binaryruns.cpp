// The built program, run in an installation of its own under the display: what a start leaves
// in "log.db", its exit codes, the single instance across processes and the start from the web.
#include "apptestsupport.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <gtest/gtest.h>

#include <csignal>

using apptest::Installation;

namespace {

const QString GoodIni = QStringLiteral("[msn]\ndomain=127.0.0.1\n[appInfo]\nclient-type=2\n[logreport]\nlocallog=1\n");

QString content(const QJsonObject &record, const char *key)
{
    return record.value(QStringLiteral("content")).toObject().value(QLatin1String(key)).toVariant().toString();
}

bool isFunction(const QJsonObject &record, const char *function)
{
    return content(record, "function") == QLatin1String(function);
}

qint64 idOf(const QJsonObject &record)
{
    return record.value(QStringLiteral("id")).toVariant().toLongLong();
}

// Waits until a start has reached the features (one more "app_init" notice than before) or has
// ended; true for the first.
bool reachesAppInit(const Installation &installation, int before, QProcess &process)
{
    testsupport::waitUntil(
        [&] { return installation.appInitCount() > before || process.state() == QProcess::NotRunning; }, 60000);
    return installation.appInitCount() > before;
}

// Starts the program, which must refuse: it shows its dialog, which is closed, and ends with -1.
// Returns the refusal's record, which names the result.
QJsonObject expectRefused(const Installation &installation, const QStringList &arguments, const char *result)
{
    auto process = installation.start(arguments);
    EXPECT_TRUE(apptest::closeDialogOf(process->processId())) << result << ": no dialog came";
    EXPECT_TRUE(process->waitForFinished(30000)) << result;
    EXPECT_EQ(process->exitCode(), 255) << result << ": the exit code -1";
    const QJsonObject refusal = installation.waitForRecord(QStringLiteral("FLAG"), [result](const QJsonObject &r) {
        return isFunction(r, "analysisArguments") && content(r, "result") == QLatin1String(result);
    });
    EXPECT_FALSE(refusal.isEmpty()) << "no record of " << result;
    return refusal;
}

QString webStart(const char *query)
{
    return QStringLiteral("tavora://") + QString::fromLatin1(QByteArray(query).toBase64());
}

} // namespace

TEST(BadIniRun, TheWarningThenMinusOneAndNothingElse)
{
    struct Case
    {
        const char *what;
        const char *ini; // null: no file
    };
    const Case cases[] = {{"no ini file", nullptr}, {"an empty /msn/domain", "[msn]\ndomain=\n"}};
    for (const Case &c : cases) {
        Installation installation;
        if (c.ini)
            installation.writeIni(QString::fromLatin1(c.ini));
        installation.writeOldLogs(9);
        auto process = installation.start({});
        ASSERT_TRUE(apptest::closeDialogOf(process->processId())) << c.what << ": no warning came";
        ASSERT_TRUE(process->waitForFinished(30000)) << c.what;
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(process->exitCode(), 255) << c.what << ": the exit code -1";
        EXPECT_EQ(installation.logNames().size(), 9) << c.what << ": the log folder was cleaned";
        EXPECT_TRUE(installation.daemonStarts().isEmpty()) << c.what << ": the daemon was started";
        EXPECT_TRUE(installation.records().isEmpty()) << c.what << ": something was reported";
    }
}

TEST(NormalRun, TheStepsInTheirOrder)
{
    Installation installation;
    installation.writeIni(GoodIni);
    installation.writeOldLogs(9);
    auto process = installation.start({QStringLiteral("--alpha"), QString()});
    ASSERT_TRUE(reachesAppInit(installation, 0, *process));
    // The resource monitor's first sample comes a period (3 s) after it starts.
    const QJsonObject sample = installation.waitForRecord(QStringLiteral("CPUMEM"), [](const QJsonObject &) { return true; });
    apptest::stop(*process);

    const QList<QJsonObject> records = installation.records();
    auto first = [&](const QString &category, const std::function<bool(const QJsonObject &)> &test) {
        for (const QJsonObject &record : records) {
            if (record.value(QStringLiteral("category")).toString() == category && test(record))
                return record;
        }
        return QJsonObject();
    };
    const QJsonObject starting = first(QStringLiteral("STARTING"), [](const QJsonObject &) { return true; });
    const QJsonObject arguments = first(QStringLiteral("FLAG"), [](const QJsonObject &r) { return isFunction(r, "logArguments"); });
    const QJsonObject appInit = first(QStringLiteral("NOTIFY"), [](const QJsonObject &r) { return content(r, "noticename") == "app_init"; });
    ASSERT_FALSE(starting.isEmpty());
    ASSERT_FALSE(arguments.isEmpty());
    ASSERT_FALSE(appInit.isEmpty());
    ASSERT_FALSE(sample.isEmpty());
    EXPECT_LT(idOf(starting), idOf(arguments));
    EXPECT_LT(idOf(arguments), idOf(appInit));
    EXPECT_LT(idOf(appInit), idOf(sample));

    EXPECT_EQ(content(starting, "appType"), QStringLiteral("2"));
    EXPECT_FALSE(content(starting, "version").isEmpty());
    EXPECT_EQ(content(arguments, "arg1"), QStringLiteral("--alpha"));
    EXPECT_TRUE(arguments.value(QStringLiteral("content")).toObject().contains(QStringLiteral("arg2")));
    const QJsonObject cpu = sample.value(QStringLiteral("content")).toObject();
    EXPECT_TRUE(cpu.contains(QStringLiteral("cefclient.exe_mem")));

    // The daemon beside the programs was started, without arguments; the log folder was cleaned
    // before the day's log file began, which tells that the features were reached.
    EXPECT_EQ(installation.daemonStarts(), QStringList{QStringLiteral("started ")});
    const QString todayName = QStringLiteral("tavora-%1.log").arg(QDate::currentDate().toString(Qt::ISODate));
    QStringList expectedLogs{todayName};
    for (int day = 4; day <= 9; ++day)
        expectedLogs.append(QStringLiteral("tavora-2020-01-0%1.log").arg(day));
    expectedLogs.sort();
    EXPECT_EQ(installation.logNames(), expectedLogs);
    QFile today(installation.appFolder() + QStringLiteral("/log/") + todayName);
    ASSERT_TRUE(today.open(QIODevice::ReadOnly));
    EXPECT_TRUE(today.readAll().contains("\"noticename\":\"app_init\""));
}

TEST(SecondStart, RefusedWhileTheFirstRunsAndNotAfterItWasKilled)
{
    Installation installation;
    installation.writeIni(GoodIni);
    auto first = installation.start({});
    ASSERT_TRUE(reachesAppInit(installation, 0, *first));

    const QJsonObject refusal = expectRefused(installation, {}, "start failed: tavora already exist");
    EXPECT_EQ(content(refusal, "starttype"), QStringLiteral("enStartNormal"));
    EXPECT_EQ(first->state(), QProcess::Running) << "the refused start touched the running one";

    // A crashed instance leaves its lock behind; it does not keep the next start out.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    auto third = installation.start({});
    EXPECT_TRUE(reachesAppInit(installation, 1, *third));
    apptest::stop(*third);
}

TEST(WebStart, ChecksTheUserTypeAndReplacesTheRunningInstance)
{
    Installation installation;
    installation.writeIni(GoodIni); // a teacher client
    auto running = installation.start({});
    ASSERT_TRUE(reachesAppInit(installation, 0, *running));

    // A student's start URL is refused and leaves the running instance alone.
    expectRefused(installation, {webStart("live_id=20481&nickname=Chen")}, "start failed: awake user type is rong");
    EXPECT_EQ(running->state(), QProcess::Running);

    // A teacher's ends the running instance and goes on, its login data kept out of the records.
    auto teacher = installation.start({webStart("user_type=3&live_id=20481&ticket=s3cr3t")});
    EXPECT_TRUE(running->waitForFinished(30000)) << "the running instance was not ended";
    EXPECT_TRUE(reachesAppInit(installation, 1, *teacher));
    const QJsonObject arguments = installation.waitForRecord(QStringLiteral("FLAG"), [](const QJsonObject &r) {
        return isFunction(r, "logArguments");
    });
    EXPECT_EQ(content(arguments, "arg1"), QStringLiteral("tavora://user_type=***&live_id=***&ticket=***"));

    // It holds the single instance now.
    expectRefused(installation, {}, "start failed: tavora already exist");
    apptest::stop(*teacher);
}
