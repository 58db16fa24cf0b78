// The CPU and memory sampler with real child processes running under the watched file names.
#include <corekit/logsystemsrcstatus.h>

#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <unistd.h>

using testsupport::waitUntil;

namespace {

const QVector<QString> kWatched{QStringLiteral("tavora.exe"), QStringLiteral("pusher.exe"),
                                QStringLiteral("cefclient.exe")};

// Copies of the child program under chosen file names, killed when the set goes.
class Children
{
public:
    Children()
    {
        // Readable by nobody too, for the children that run as that user.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                | QFile::ExeOther);
    }
    ~Children()
    {
        for (auto &child : m_children) {
            child->kill();
            child->waitForFinished(5000);
        }
    }

    bool start(const QString &fileName, const QStringList &args)
    {
        const QString program = m_dir.filePath(fileName);
        if (!QFile::exists(program)
            && !QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/corekit_sampler_child"), program))
            return false;
        auto child = std::make_unique<QProcess>();
        child->start(program, args);
        if (!child->waitForStarted(10000))
            return false;
        while (!child->canReadLine()) {
            if (!child->waitForReadyRead(10000))
                return false;
        }
        m_children.push_back(std::move(child));
        return true;
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_children;
};

// The samples of a sampler as they reach this thread.
class Samples : public QObject
{
public:
    explicit Samples(LogSystemSrcStatus &sampler)
    {
        connect(&sampler, &LogSystemSrcStatus::updateStatus, this,
                [this](const QList<SysStatus> &statuses, double total) {
                    lists.append(statuses);
                    totals.append(total);
                });
    }
    QList<QList<SysStatus>> lists;
    QList<double> totals;
};

QList<SysStatus> named(const QList<SysStatus> &statuses, const QString &name)
{
    QList<SysStatus> found;
    for (const SysStatus &status : statuses) {
        if (status.name == name)
            found.append(status);
    }
    return found;
}

QList<QJsonObject> cpuMemContents(const QStringList &records)
{
    QList<QJsonObject> contents;
    for (const QString &text : records) {
        const QJsonObject record = testsupport::parseObject(text);
        if (record.value(QStringLiteral("category")).toString() == QLatin1String("CPUMEM"))
            contents.append(record.value(QStringLiteral("content")).toObject());
    }
    return contents;
}

} // namespace

TEST(LogSystemSrcStatus, MeasuresTheWatchedProcessesAndReportsThem)
{
    Children children;
    ASSERT_TRUE(children.start(QStringLiteral("tavora"), {QStringLiteral("hold"), QStringLiteral("40")}));
    ASSERT_TRUE(children.start(QStringLiteral("tavora"), {QStringLiteral("hold"), QStringLiteral("8")}));
    ASSERT_TRUE(children.start(QStringLiteral("pusher"), {QStringLiteral("spin")}));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(children.start(QStringLiteral("cefclient"), {QStringLiteral("hold"), QStringLiteral("10")}));

    std::unique_ptr<LogSystemSrcStatus> sampler;
    std::unique_ptr<Samples> samples;
    const QStringList records = testsupport::recordsWrittenBy([&] {
        sampler = std::make_unique<LogSystemSrcStatus>(kWatched, 300, true);
        samples = std::make_unique<Samples>(*sampler);
        // The report of a sample follows its signal: once the second signal is here, the
        // first report has been handed over.
        EXPECT_TRUE(waitUntil([&] { return samples->lists.size() >= 2; }, 20000));
    });
    sampler.reset();
    ASSERT_GE(samples->lists.size(), 2);

    // Other programs of this user may run under the same names: the checks look for the
    // children among the entries, not at the entries alone.
    const QList<SysStatus> statuses = samples->lists.at(1);
    const double oneProcessor = 100.0 / QThread::idealThreadCount();

    // Both main programs, each with its own memory.
    const QList<SysStatus> mains = named(statuses, QStringLiteral("tavora.exe"));
    ASSERT_GE(mains.size(), 2);
    int big = 0;
    int small = 0;
    for (const SysStatus &status : mains) {
        big += status.memory >= 40.0 ? 1 : 0;
        small += status.memory >= 8.0 && status.memory < 20.0 ? 1 : 0;
    }
    EXPECT_GE(big, 1);
    EXPECT_GE(small, 1);

    // The spinning one is busy and the holders are not; one thread never takes more than
    // one processor's share of the machine.
    const QList<SysStatus> pushers = named(statuses, QStringLiteral("pusher.exe"));
    ASSERT_GE(pushers.size(), 1);
    double busiest = 0.0;
    for (const SysStatus &status : pushers) {
        busiest = qMax(busiest, status.cpu);
        EXPECT_LE(status.cpu, 1.2 * oneProcessor + 1.0);
    }
    EXPECT_GT(busiest, 0.0);
    double idlest = 100.0;
    for (const SysStatus &status : mains)
        idlest = qMin(idlest, status.cpu);
    EXPECT_LT(idlest, busiest);

    // The browser processes as one entry, last, with their memory summed.
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last().name, QStringLiteral("cefclient.exe"));
    ASSERT_EQ(named(statuses, QStringLiteral("cefclient.exe")).size(), 1);
    EXPECT_GE(statuses.last().memory, 30.0);
    EXPECT_TRUE(named(statuses, QStringLiteral("total")).isEmpty());
    EXPECT_GT(samples->totals.at(1), 0.0);
    EXPECT_LE(samples->totals.at(1), 100.0);

    // The first record is the first sample, with the machine's entry added; of several
    // entries of one name the last one's values stand.
    const QList<QJsonObject> reports = cpuMemContents(records);
    ASSERT_FALSE(reports.isEmpty());
    const QJsonObject report = reports.first();
    QStringList keys = report.keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("cefclient.exe_cpu"), QStringLiteral("cefclient.exe_mem"),
                                 QStringLiteral("pusher.exe_cpu"), QStringLiteral("pusher.exe_mem"),
                                 QStringLiteral("tavora.exe_cpu"), QStringLiteral("tavora.exe_mem"),
                                 QStringLiteral("total_cpu"), QStringLiteral("total_mem")}));
    const QList<SysStatus> firstMains = named(samples->lists.at(0), QStringLiteral("tavora.exe"));
    ASSERT_FALSE(firstMains.isEmpty());
    EXPECT_EQ(report.value(QStringLiteral("tavora.exe_mem")).toDouble(), firstMains.last().memory);
    EXPECT_EQ(report.value(QStringLiteral("tavora.exe_cpu")).toDouble(), firstMains.last().cpu);
    EXPECT_EQ(report.value(QStringLiteral("total_cpu")).toDouble(), samples->totals.at(0));
    EXPECT_EQ(report.value(QStringLiteral("total_mem")).toDouble(), 0.0);
}

TEST(LogSystemSrcStatus, OnlyTheExactNamesOfRunningProcessesAreReported)
{
    Children children;
    ASSERT_TRUE(children.start(QStringLiteral("tavora"), {QStringLiteral("hold"), QStringLiteral("8")}));
    ASSERT_TRUE(children.start(QStringLiteral("cefclient"), {QStringLiteral("hold"), QStringLiteral("8")}));

    struct Case
    {
        const char *what;
        QVector<QString> names;
    };
    const Case cases[] = {
        {"no watched process runs", {QStringLiteral("corekit-no-such-program.exe")}},
        {"other letter case", {QStringLiteral("TAVORA.EXE"), QStringLiteral("CefClient.exe")}},
        {"names without .exe", {QStringLiteral("tavora"), QStringLiteral("cefclient")}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<LogSystemSrcStatus> sampler;
        std::unique_ptr<Samples> samples;
        const QStringList records = testsupport::recordsWrittenBy([&] {
            sampler = std::make_unique<LogSystemSrcStatus>(c.names, 200, true);
            samples = std::make_unique<Samples>(*sampler);
            EXPECT_TRUE(waitUntil([&] { return samples->lists.size() >= 2; }, 20000)) << c.what;
        });
        sampler.reset();
        ASSERT_GE(samples->lists.size(), 2) << c.what;

        const QList<SysStatus> statuses = samples->lists.first();
        ASSERT_EQ(statuses.size(), 1) << c.what;
        EXPECT_EQ(statuses.first().name, QStringLiteral("cefclient.exe")) << c.what;
        EXPECT_EQ(statuses.first().cpu, 0.0) << c.what;
        EXPECT_EQ(statuses.first().memory, 0.0) << c.what;

        const QList<QJsonObject> reports = cpuMemContents(records);
        ASSERT_FALSE(reports.isEmpty()) << c.what;
        QStringList keys = reports.first().keys();
        keys.sort();
        EXPECT_EQ(keys, (QStringList{QStringLiteral("cefclient.exe_cpu"), QStringLiteral("cefclient.exe_mem"),
                                     QStringLiteral("total_cpu"), QStringLiteral("total_mem")}))
            << c.what;
    }
}

TEST(LogSystemSrcStatus, TheEngineSubprocessCountsAsTheBrowser)
{
    // The browser engine here starts QtWebEngineProcess where the other platform starts
    // cefclient.exe; the record keeps the name "cefclient.exe".
    Children children;
    ASSERT_TRUE(children.start(QStringLiteral("QtWebEngineProcess"), {QStringLiteral("hold"), QStringLiteral("24")}));

    LogSystemSrcStatus sampler({QStringLiteral("cefclient.exe")}, 200, false);
    Samples samples(sampler);
    ASSERT_TRUE(waitUntil([&] { return !samples.lists.isEmpty(); }, 20000));
    const QList<SysStatus> statuses = samples.lists.first();
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.first().name, QStringLiteral("cefclient.exe"));
    EXPECT_GE(statuses.first().memory, 24.0);
}

TEST(LogSystemSrcStatus, ProcessesOfOtherUsersAreNotWatched)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to start a process as another user";
    // A name of this test's own: processes of this user under a common name (another test run
    // on the machine) would otherwise be counted as well.
    const QString name = QStringLiteral("watched%1").arg(::getpid());
    Children children;
    ASSERT_TRUE(children.start(name, {QStringLiteral("nobody"), QStringLiteral("hold"), QStringLiteral("16")}));

    LogSystemSrcStatus sampler({name + QStringLiteral(".exe")}, 200, false);
    Samples samples(sampler);
    ASSERT_TRUE(waitUntil([&] { return !samples.lists.isEmpty(); }, 20000));
    const QList<SysStatus> statuses = samples.lists.first();
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.first().memory, 0.0) << "a process of another user was counted";
}
