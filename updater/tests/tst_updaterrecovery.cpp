// Whole installations with the real main program: the updater cut short after staging and in the
// middle of its renames, undone by the next launcher start, and a complete update that ends the
// running main program and starts it again through the launcher with its stored arguments.
#include "updatertestsupport.h"

#include <testsupport/waituntil.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace updatertest;
using testinstallation::Installation;

namespace {

const QByteArray AppInit = "\"noticename\":\"app_init\"";
// The start-up goes on to the login once the version check at start is over.
const QByteArray LoginAsked = "\"noticename\":\"do_login\"";

// The main program of the installation, a new process of it that has come as far as "app_init".
// Its pid, 0 when none did in time.
qint64 waitForMainProgram(const Installation &installation, int initsBefore, qint64 notThisOne = 0)
{
    qint64 found = 0;
    testsupport::waitUntil(
        [&] {
            const QList<qint64> pids = testinstallation::processesOf(installation.filePath(QStringLiteral("tavora")));
            found = pids.isEmpty() || pids.last() == notThisOne ? 0 : pids.last();
            return found && installation.logLines(AppInit) > initsBefore;
        },
        60000);
    return found && installation.logLines(AppInit) > initsBefore ? found : 0;
}

// The installation without the ini file, which a main program that has started writes to.
QMap<QString, QString> programFiles(const Installation &installation)
{
    QMap<QString, QString> state = installedState(installation);
    state.remove(QStringLiteral("tavora.ini"));
    return state;
}

// A whole installation and, in its update folder, an update that would keep the main program from
// starting if it were left half-applied: three libraries broken, a changed file and a new one in a
// new folder.
class UpdaterRecovery : public ::testing::Test
{
protected:
    UpdaterRecovery()
        : update(Installation::Whole)
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(update.isValid());
        for (const QString &library : Libraries)
            ASSERT_TRUE(update.changeNewer(library, "not a library\n", true));
        ASSERT_TRUE(update.makeUsualIncrement());
        before = programFiles(update.installation);
    }

    // The launcher undoes the cut-short update: the installation as it was, which starts and runs.
    void expectRestoredAndStarting()
    {
        const int inits = update.installation.logLines(AppInit);
        const programrun::Outcome launched = runLauncher(update.installation);
        EXPECT_EQ(launched.exitCode, 0) << launched.output.toStdString();
        EXPECT_TRUE(launched.output.contains(QStringLiteral("an interrupted update was undone"))) << launched.output.toStdString();
        EXPECT_EQ(programFiles(update.installation), before);
        EXPECT_FALSE(QFileInfo::exists(update.installation.updateFolder()));
        EXPECT_FALSE(QFileInfo::exists(update.installation.filePath(QStringLiteral("update.journal"))));
        const qint64 main = waitForMainProgram(update.installation, inits);
        EXPECT_NE(main, 0);
        EXPECT_EQ(testinstallation::processArguments(main), QStringList{QString()}) << "the one empty stored argument";
    }

    const QStringList Libraries{QStringLiteral("libcorekit.so"), QStringLiteral("libwirelink.so"), QStringLiteral("libpulsekit.so")};
    UpdateCase update;
    QMap<QString, QString> before;
};

} // namespace

TEST_F(UpdaterRecovery, CutShortAfterStagingTheLauncherRestoresTheInstallation)
{
    const programrun::Outcome halted = runUpdaterCutShort(update.installation, QStringLiteral("staged"));
    ASSERT_EQ(halted.status, QProcess::CrashExit) << halted.output.toStdString();
    // Nothing renamed yet: the new files wait beside their targets, the new folder is made.
    EXPECT_TRUE(QFileInfo::exists(update.installation.filePath(QStringLiteral("libcorekit.so.UpdateSign.staged"))));
    EXPECT_TRUE(QFileInfo::exists(update.installation.filePath(QStringLiteral("newdir/deep/new.txt.UpdateSign.staged"))));
    EXPECT_EQ(update.installation.state().value(QStringLiteral("libcorekit.so")), before.value(QStringLiteral("libcorekit.so")));

    expectRestoredAndStarting();
}

TEST_F(UpdaterRecovery, CutShortAmidTheRenamesTheLauncherRestoresTheInstallation)
{
    // The top folder's five files come first (the three libraries, the description and the file
    // list): four are in place, the sub-folders' files not yet.
    const programrun::Outcome halted = runUpdaterCutShort(update.installation, QStringLiteral("renamed:4"));
    ASSERT_EQ(halted.status, QProcess::CrashExit) << halted.output.toStdString();
    int broken = 0;
    for (const QString &library : Libraries)
        broken += update.read(library) == "not a library\n" ? 1 : 0;
    EXPECT_GE(broken, 2);
    EXPECT_EQ(update.read(QStringLiteral("data/old.txt")), "old data\n");

    expectRestoredAndStarting();
}

TEST(UpdaterRestart, ACompleteUpdateRestartsTheMainProgramWithItsStoredArguments)
{
    UpdateCase update(Installation::Whole);
    ASSERT_TRUE(update.isValid());
    update.installation.setIni(QStringLiteral("startup/parameter"), QStringLiteral("first&&second"));
    // The newer installation has the same settings: the update carries none.
    ASSERT_TRUE(update.changeNewer(QStringLiteral("tavora.ini"), update.read(QStringLiteral("tavora.ini"))));
    ASSERT_TRUE(update.changeNewer(QStringLiteral("default.html"), "<html><body>newer</body></html>\n"));
    // Made from the installation as it is before the program runs and writes its own files into
    // it, and kept aside while the program's version check at start clears the update folder:
    // the program downloads its update after that check.
    ASSERT_TRUE(update.makeUsualIncrement());
    const QString updateFolder = update.installation.updateFolder();
    ASSERT_TRUE(QDir().rename(updateFolder, updateFolder + QStringLiteral(".aside")));

    // The main program runs, as the launcher started it.
    ASSERT_EQ(runLauncher(update.installation).exitCode, 0);
    const qint64 running = waitForMainProgram(update.installation, 0);
    ASSERT_NE(running, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return update.installation.logLines(LoginAsked) > 0; }, 30000))
        << "the check at start did not end";
    ASSERT_TRUE(QDir().rename(updateFolder + QStringLiteral(".aside"), updateFolder));
    const int inits = update.installation.logLines(AppInit);

    const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:true")});
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_FALSE(testinstallation::processesOf(update.installation.filePath(QStringLiteral("tavora"))).contains(running));
    EXPECT_EQ(update.read(QStringLiteral("default.html")), "<html><body>newer</body></html>\n");
    EXPECT_EQ(update.read(QStringLiteral("newdir/deep/new.txt")), "brand new\n");
    EXPECT_FALSE(QFileInfo::exists(update.installation.filePath(QStringLiteral("gone.txt"))));

    // Started again by the launcher, with the stored arguments.
    const qint64 restarted = waitForMainProgram(update.installation, inits, running);
    ASSERT_NE(restarted, 0);
    EXPECT_EQ(testinstallation::processArguments(restarted), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}
