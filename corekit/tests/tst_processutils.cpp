// Processes by id and by name: spawned copies of the test child are found, counted and ended.
#include <corekit/systemutils.h>

#include "systemtestsupport.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <unistd.h>

namespace {

class ProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        name = systemtest::uniqueName(QStringLiteral("kc"));
        program = systemtest::copyChild(dir.path(), name);
        ASSERT_FALSE(program.isEmpty());
    }
    void TearDown() override
    {
        for (auto &p : waiters) {
            p->kill();
            p->waitForFinished(5000);
        }
    }

    // A copy that waits to be killed, already visible under its name.
    QProcess *startWaiter()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QMap<QString, QString> extra = systemtest::copyEnvironment();
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            env.insert(it.key(), it.value());
        process->setProcessEnvironment(env);
        process->start(program, {QStringLiteral("wait-killed")});
        EXPECT_TRUE(process->waitForStarted());
        waiters.push_back(std::move(process));
        return waiters.back().get();
    }

    int runningCount()
    {
        int count = -1;
        totalcommon::isProcessRunning(name, &count);
        return count;
    }

    QTemporaryDir dir;
    QString name;
    QString program;
    std::vector<std::unique_ptr<QProcess>> waiters;
};

} // namespace

TEST(ProcessById, ExistingAndGone)
{
    EXPECT_TRUE(totalcommon::isProcessRunning(int(::getpid())));
    EXPECT_FALSE(totalcommon::isProcessRunning(0));  // a process group, not a process
    EXPECT_FALSE(totalcommon::isProcessRunning(-1));

    QProcess child;
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_FALSE(totalcommon::isProcessRunning(int(child.processId())));
}

TEST_F(ProcessTest, FoundByNameWithOrWithoutExeAndCounted)
{
    EXPECT_FALSE(totalcommon::isProcessRunning(name));
    EXPECT_EQ(runningCount(), 0);
    QProcess *first = startWaiter();
    startWaiter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return runningCount() == 2; }));
    EXPECT_TRUE(totalcommon::isProcessRunning(name));
    EXPECT_TRUE(totalcommon::isProcessRunning(name + QStringLiteral(".exe")));
    EXPECT_TRUE(totalcommon::isProcessRunning(name.toUpper() + QStringLiteral(".EXE")));
    EXPECT_FALSE(totalcommon::isProcessRunning(name + QStringLiteral("x")));
    EXPECT_FALSE(totalcommon::isProcessRunning(name.left(name.size() - 1)));

    // An ended process that nobody has reaped yet is a zombie: it no longer runs.
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(testsupport::waitUntil([&] { return runningCount() == 1; }));
}

TEST_F(ProcessTest, KillByNameEndsTheOthersAndSparesTheCaller)
{
    QProcess *a = startWaiter();
    QProcess *b = startWaiter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return runningCount() == 2; }));

    // A third instance of the same program ends the two others and goes on itself.
    const QMap<QString, QString> env = systemtest::copyEnvironment();
    QProcess killer;
    QProcessEnvironment processEnv = QProcessEnvironment::systemEnvironment();
    processEnv.insert(QStringLiteral("LD_LIBRARY_PATH"), env.value(QStringLiteral("LD_LIBRARY_PATH")));
    killer.setProcessEnvironment(processEnv);
    killer.start(program, {QStringLiteral("kill-name"), name + QStringLiteral(".exe"), QStringLiteral("1")});
    ASSERT_TRUE(killer.waitForFinished(20000));
    EXPECT_EQ(killer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(killer.exitCode(), 0);
    EXPECT_TRUE(killer.readAllStandardOutput().contains("result:{\"survived\":true}"));

    ASSERT_TRUE(a->waitForFinished(10000));
    ASSERT_TRUE(b->waitForFinished(10000));
    EXPECT_EQ(a->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(b->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(runningCount(), 0);

    // Not spared, the caller ends too, after the others.
    QProcess *c = startWaiter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return runningCount() == 1; }));
    killer.start(program, {QStringLiteral("kill-name"), name, QStringLiteral("0")});
    ASSERT_TRUE(killer.waitForFinished(20000));
    EXPECT_EQ(killer.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(killer.readAllStandardOutput().isEmpty());
    ASSERT_TRUE(c->waitForFinished(10000));
    EXPECT_EQ(c->exitStatus(), QProcess::CrashExit);

    // From another program: the test itself is untouched.
    QProcess *d = startWaiter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return runningCount() == 1; }));
    totalcommon::killProcessByName(name, false);
    ASSERT_TRUE(d->waitForFinished(10000));
    EXPECT_EQ(d->exitStatus(), QProcess::CrashExit);
    totalcommon::killProcessByName(name, false); // none left: nothing happens
}

TEST_F(ProcessTest, CountIsLogged)
{
    startWaiter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return runningCount() == 1; }));
    QTemporaryDir appFolder;
    const QJsonObject r = testsupport::childResult(appFolder.path(), {QStringLiteral("count"), name},
                                                   systemtest::copyEnvironment());
    EXPECT_TRUE(r.value(QStringLiteral("running")).toBool());
    EXPECT_EQ(r.value(QStringLiteral("count")).toInt(), 1);

    QByteArray log;
    const QDir logs(appFolder.path() + QStringLiteral("/log"));
    for (const QString &file : logs.entryList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile f(logs.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            log += f.readAll();
    }
    EXPECT_TRUE(log.contains("totalcommon::isProcessRunning--nRunningCount:1")) << log.toStdString();
}

TEST_F(ProcessTest, KillInAFolderLeavesTheSameNameElsewhere)
{
    // The same program in a second folder, a sub-folder of the first and a folder beside it:
    // another installation, a program deeper inside this one.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    const QString elsewhere = systemtest::copyChild(other.path(), name);
    const QString deeper = systemtest::copyChild(dir.path() + QStringLiteral("/sub"), name);
    ASSERT_FALSE(elsewhere.isEmpty());
    ASSERT_FALSE(deeper.isEmpty());
    QProcess *here = startWaiter();
    program = deeper;
    QProcess *inside = startWaiter();
    program = elsewhere;
    QProcess *beside = startWaiter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return runningCount() == 3; }));

    // The folder named through a link: /proc shows real paths.
    QTemporaryDir links;
    const QString linked = links.path() + QStringLiteral("/installation");
    ASSERT_TRUE(QFile::link(dir.path(), linked));
    EXPECT_TRUE(totalcommon::killProcessByName(name + QStringLiteral(".exe"), linked, 10000));
    // Waited for: both are gone when the call returns.
    EXPECT_FALSE(totalcommon::isProcessRunning(int(here->processId())));
    EXPECT_FALSE(totalcommon::isProcessRunning(int(inside->processId())));
    EXPECT_TRUE(totalcommon::isProcessRunning(int(beside->processId())));
    EXPECT_EQ(runningCount(), 1);

    // Nothing of the name left there, or no such folder: nothing to wait for.
    EXPECT_TRUE(totalcommon::killProcessByName(name, dir.path(), 0));
    EXPECT_TRUE(totalcommon::killProcessByName(name, dir.path() + QStringLiteral("/missing"), 0));
    EXPECT_EQ(runningCount(), 1);
}
