// The launcher run as a process: the stored arguments split at "&&" after its own, a missing key,
// no main program to start, and the real main program started with its arguments.
#include <testsupport/programrun.h>
#include <testsupport/qtprinters.h>
#include <testsupport/testinstallation.h>
#include <testsupport/waituntil.h>

#include <QFile>

#include <gtest/gtest.h>

using testinstallation::Installation;

namespace {

// The arguments the installation's stand-in main program was started with by the launcher.
QStringList launched(const Installation &installation, const QStringList &own)
{
    const QString tavora = installation.filePath(QStringLiteral("tavora"));
    const programrun::Outcome outcome = programrun::run(installation.filePath(QStringLiteral("launcher")), own);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    // The launcher starts the main program detached and exits without waiting for it, so the file
    // may appear only after the launcher has ended.
    testsupport::waitUntil([&] { return QFile::exists(tavora + QStringLiteral(".args")); }, 10000);
    return testinstallation::standInArguments(tavora);
}

} // namespace

TEST(Launcher, TheStoredArgumentsAfterItsOwn)
{
    // Separators are taken from the left and empty parts are kept. "a&&&b" is cut after "a" and
    // leaves "&b"; "a&&&&b" holds two separators with nothing between them and gives "a", "" and
    // "b".
    const struct
    {
        const char *what;
        QStringList own;
        QString stored;
        QStringList expected;
    } cases[] = {
        {"two parts", {}, QStringLiteral("a&&b"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"three ampersands: the second part begins with one", {}, QStringLiteral("a&&&b"), {QStringLiteral("a"), QStringLiteral("&b")}},
        {"four ampersands: an empty argument between", {}, QStringLiteral("a&&&&b"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"empty parts at both ends", {}, QStringLiteral("&&a&&"), {QString(), QStringLiteral("a"), QString()}},
        {"one ampersand is no separator", {}, QStringLiteral("a&b"), {QStringLiteral("a&b")}},
        {"an empty value: one empty argument", {}, QString(), {QString()}},
        {"commas and blanks kept", {}, QStringLiteral("--name=a,b&&two words"), {QStringLiteral("--name=a,b"), QStringLiteral("two words")}},
        {"its own first", {QStringLiteral("--first"), QStringLiteral("tavora://login?x=1")}, QStringLiteral("a&&b"),
         {QStringLiteral("--first"), QStringLiteral("tavora://login?x=1"), QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const auto &c : cases) {
        // Each case gets a fresh installation, so an arguments file left by the previous case
        // cannot end the wait too early.
        Installation installation(Installation::Maintenance);
        ASSERT_TRUE(installation.isValid());
        ASSERT_TRUE(testinstallation::placeStandIn(installation.filePath(QStringLiteral("tavora"))));
        installation.setIni(QStringLiteral("startup/parameter"), c.stored);
        EXPECT_EQ(launched(installation, c.own), c.expected) << c.what;
    }
}

TEST(Launcher, AMissingKeyGivesOneEmptyArgument)
{
    Installation installation(Installation::Maintenance);
    ASSERT_TRUE(installation.isValid());
    ASSERT_TRUE(testinstallation::placeStandIn(installation.filePath(QStringLiteral("tavora"))));
    // Nothing was stored, so the launcher reads an empty text. Splitting that gives one empty
    // part, which follows the launcher's own argument.
    EXPECT_EQ(launched(installation, {QStringLiteral("own")}), (QStringList{QStringLiteral("own"), QString()}));
}

TEST(Launcher, NoMainProgramStartsNothing)
{
    Installation installation(Installation::Maintenance);
    ASSERT_TRUE(installation.isValid());
    ASSERT_FALSE(QFile::exists(installation.filePath(QStringLiteral("tavora"))));
    const programrun::Outcome outcome = programrun::run(installation.filePath(QStringLiteral("launcher")), {});
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, QProcess::NormalExit);
    // The launcher does not look at whether the start worked, so its exit code is 0 here too.
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.tips.isEmpty());
}

TEST(Launcher, TheMainProgramRunsWithItsArguments)
{
    Installation installation(Installation::Whole);
    ASSERT_TRUE(installation.isValid());
    // The separator at the end adds an empty last argument, which must reach the real program as
    // well.
    installation.setIni(QStringLiteral("startup/parameter"), QStringLiteral("stored&&"));
    const programrun::Outcome outcome = programrun::run(installation.filePath(QStringLiteral("launcher")), {QStringLiteral("own")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();

    // The main program of this installation, on its own, as far as its first notification.
    qint64 main = 0;
    // The process is looked up anew at each try, and the wait ends only when it exists and has
    // logged "app_init". Its arguments are read from the running process, so an id of 0, meaning
    // none found, must not get past this point.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            const QList<qint64> pids = testinstallation::processesOf(installation.filePath(QStringLiteral("tavora")));
            main = pids.isEmpty() ? 0 : pids.first();
            return main != 0 && installation.logLines("\"noticename\":\"app_init\"") > 0;
        },
        60000));
    // The launcher's own argument comes first, then the two parts of "stored&&".
    EXPECT_EQ(testinstallation::processArguments(main), (QStringList{QStringLiteral("own"), QStringLiteral("stored"), QString()}));
}
