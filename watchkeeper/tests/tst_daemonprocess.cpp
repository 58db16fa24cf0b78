// The built daemon in a test installation: it ends about 10 s after it first misses the main
// program of its own folder, with the exit code 0 and its leaving line; a main program of
// another folder does not keep it. Each suite is a process of its own, so they run side by side.
#include <testsupport/testinstallation.h>
#include <testsupport/waituntil.h>

#include <corekit/systemutils.h>

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The first watch step after 3000 ms, then the 7000 ms quit timer.
constexpr qint64 kEndAfterMs = 10000;
// A busy machine may end it later, never earlier.
constexpr qint64 kLateToleranceMs = 15000;
const QString kLeavingLine = QStringLiteral("CReportLog----kxDeamon exit");

// A stand-in main program: a copy of sleep named "tavora", a program of the folder it lies in.
std::unique_ptr<QProcess> startMainProgram(testinstallation::Installation &installation)
{
    const QString program = installation.addProgram(QStringLiteral("/bin/sleep"), QStringLiteral("tavora"));
    EXPECT_FALSE(program.isEmpty());
    auto process = std::make_unique<QProcess>();
    process->start(program, {QStringLiteral("300")});
    EXPECT_TRUE(process->waitForStarted());
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return totalcommon::isProcessRunningIn(QStringLiteral("tavora.exe"), installation.folder()); }, 10000));
    return process;
}

void stop(QProcess &process)
{
    process.kill();
    process.waitForFinished();
}

class Daemon
{
public:
    explicit Daemon(testinstallation::Installation &installation) : m_installation(installation)
    {
        const QString program = installation.addProgram(QStringLiteral("watchkeeper"));
        EXPECT_FALSE(program.isEmpty());
        m_process.setProcessEnvironment(installation.environment());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_started.start();
        m_process.start(program, QStringList());
        EXPECT_TRUE(m_process.waitForStarted());
    }
    ~Daemon()
    {
        if (m_process.state() != QProcess::NotRunning)
            stop(m_process);
    }

    // The milliseconds from the start to the end; -1 when it did not end in time.
    qint64 waitForEnd()
    {
        if (!m_process.waitForFinished(int(kEndAfterMs + kLateToleranceMs + 20000)))
            return -1;
        return m_started.elapsed();
    }
    QProcess &process() { return m_process; }
    qint64 elapsed() const { return m_started.elapsed(); }

    bool loggedItsLeaving() const { return m_installation.logLines(kLeavingLine.toUtf8()) > 0; }

private:
    testinstallation::Installation &m_installation;
    QProcess m_process;
    QElapsedTimer m_started;
};

} // namespace

TEST(DaemonEnd, WithoutAMainProgramItEndsAboutTenSecondsAfterItsStart)
{
    testinstallation::Installation installation;
    ASSERT_TRUE(installation.isValid());
    Daemon daemon(installation);
    const qint64 ended = daemon.waitForEnd();
    ASSERT_NE(ended, -1) << "the daemon did not end";
    EXPECT_GE(ended, kEndAfterMs * 95 / 100 - 100); // coarse timers may fire up to 5 % early
    EXPECT_LE(ended, kEndAfterMs + kLateToleranceMs);
    EXPECT_EQ(daemon.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(daemon.process().exitCode(), 0);
    EXPECT_TRUE(daemon.loggedItsLeaving());
}

TEST(DaemonOtherFolder, AMainProgramOfAnotherInstallationDoesNotKeepItAlive)
{
    testinstallation::Installation other;
    testinstallation::Installation installation;
    ASSERT_TRUE(other.isValid() && installation.isValid());
    const std::unique_ptr<QProcess> mainProgram = startMainProgram(other);
    Daemon daemon(installation);
    const qint64 ended = daemon.waitForEnd();
    stop(*mainProgram);
    ASSERT_NE(ended, -1) << "the daemon did not end";
    EXPECT_LE(ended, kEndAfterMs + kLateToleranceMs);
    EXPECT_EQ(daemon.process().exitCode(), 0);
}

TEST(DaemonOwnMain, ItsOwnMainProgramKeepsItUntilSevenSecondsAfterItIsGone)
{
    testinstallation::Installation installation;
    ASSERT_TRUE(installation.isValid());
    const std::unique_ptr<QProcess> mainProgram = startMainProgram(installation);
    Daemon daemon(installation);
    // Past two watch steps that find the main program (at 3 and 6 s); without it the daemon
    // would end at 10 s, only about 2 s after this.
    testsupport::waitUntil([] { return false; }, 8000);
    ASSERT_EQ(daemon.process().state(), QProcess::Running);
    stop(*mainProgram);
    const qint64 gone = daemon.elapsed();
    const qint64 ended = daemon.waitForEnd();
    ASSERT_NE(ended, -1) << "the daemon did not end";
    // The quit timer starts at the first watch step that misses it, at the earliest now (a
    // coarse timer may fire up to 5 % early).
    EXPECT_GE(ended - gone, 7000 * 95 / 100 - 100);
    EXPECT_EQ(daemon.process().exitCode(), 0);
    EXPECT_TRUE(daemon.loggedItsLeaving());
}
