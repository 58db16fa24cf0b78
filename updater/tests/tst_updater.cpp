// The updater run as a process on test installations: complete updates, every failure of its
// table, refused packages, deletions kept inside, the programs it ends and the ones it leaves.
#include "updatertestsupport.h"

#include <testsupport/waituntil.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using namespace updatertest;
using testinstallation::Installation;

namespace {

// The expected messages are compared whole, including the space before the line break. The
// placeholder takes the bare file name without its folder: a failure at data/old.txt is reported
// as 'old.txt'.
const QString FailedRename = QStringLiteral("update failed! \n reason: rename '%1' failed!");
const QString FailedCopy = QStringLiteral("update failed! \n reason: copy '%1' failed!");
const QString FailedDelete = QStringLiteral("deleteNotNeededFiles failed! \n reason: delete file %1 failed!");

// Every path under the folder whose name holds the text.
QStringList namesHolding(const QString &folder, const QString &text)
{
    QStringList found;
    // Hidden and System are needed to list dot files and broken links as well. Links to folders
    // are not entered, because FollowSymlinks is not given.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Just the last part of the path is compared, so a file with a plain name inside a folder
        // whose name matches is not reported; the folder itself is.
        if (QFileInfo(path).fileName().contains(text))
            found.append(QDir(folder).relativeFilePath(path));
    }
    // The paths come in the order of the directory listing, which is not sorted. The callers
    // therefore compare with an empty list or a list of one.
    return found;
}

// The update folder's description with the delete section given.
bool describeDeletions(UpdateCase &update, const QStringList &entries)
{
    // Replaces the whole description, so the sections the increment came with are gone and the
    // delete section is the one that remains. The package has to be signed again after the write;
    // otherwise the run would end at the package check and not reach the deletions.
    return testinstallation::writeFile(update.installation.updateFolder() + QStringLiteral("/description.txt"),
                                       "<****>delete_file_list<****>\n" + entries.join(QLatin1Char('\n')).toLocal8Bit() + '\n')
           && update.resign();
}

} // namespace

// Runs one update that replaces, adds and deletes, with leftovers and running programs in the way,
// and compares the whole installation with a state worked out beforehand.
TEST(UpdaterRun, ACompleteIncrementUpdate)
{
    UpdateCase update;
    ASSERT_TRUE(update.isValid());
    // Changed in the newer installation before the increment is made from it, so that the package
    // carries the script. The last argument makes it executable, which the checks at the end look
    // for in the updated installation.
    ASSERT_TRUE(update.changeNewer(QStringLiteral("tools/run.sh"), "#!/bin/sh\necho run\n", true));
    ASSERT_TRUE(update.makeUsualIncrement());
    // A backup an earlier run left, and the previous updater the main program kept.
    ASSERT_TRUE(update.write(QStringLiteral("data/keep.txt.BackupSign.backup"), "leftover\n"));
    // This backup must survive the clean-up of leftovers, as it is what a failed run goes back to,
    // and must be gone after a complete run.
    ASSERT_TRUE(update.write(QStringLiteral("updater.BackupSign.backup"), "previous updater\n", true));
    ASSERT_TRUE(testinstallation::placeStandIn(update.installation.filePath(QStringLiteral("launcher"))));
    for (const QString &program : {QStringLiteral("tavora"), QStringLiteral("pusher"), QStringLiteral("helper")})
        ASSERT_NE(startStandIn(update.installation, program), 0) << program.toStdString();
    // Taken after the two backups and the launcher were put there, so the backups are part of it
    // and have to be removed from the expectation below. installedState leaves out the update
    // folder, whereas state(), used after the run, includes it; the comparison thus also proves
    // that the folder is gone.
    QMap<QString, QString> expected = installedState(update.installation);

    const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:true")});
    ASSERT_TRUE(outcome.finished) << outcome.output.toStdString();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.tips.isEmpty()) << outcome.tips.join(QLatin1Char('|')).toStdString();

    // The programs of the installation were ended before anything was copied.
    for (const QString &program : {QStringLiteral("tavora"), QStringLiteral("pusher"), QStringLiteral("helper")})
        EXPECT_FALSE(runs(update.installation, program)) << program.toStdString();
    // The launcher, once, without arguments.
    const QString launcher = update.installation.filePath(QStringLiteral("launcher"));
    // The launcher is started detached, so it may come up a little after the updater has ended.
    // The wait gives it up to ten seconds, and the count below then shows that there is one
    // process and not two.
    ASSERT_TRUE(testsupport::waitUntil([&] { return runs(update.installation, QStringLiteral("launcher")); }, 10000));
    EXPECT_EQ(testinstallation::standInArguments(launcher), QStringList());
    EXPECT_EQ(testinstallation::processesOf(launcher).size(), 1);

    // Replaced, added in a new sub-folder (modes kept), deleted; the rest as it was; no backup,
    // staged file, journal, description or update folder left; the file list came with the files.
    const QString newer = update.newer + QLatin1Char('/');
    // The expected state is taken from the newer installation and not from the package, so a wrong
    // mode or content shows up wherever on the way it was lost.
    expected.insert(QStringLiteral("data/old.txt"), testinstallation::fileState(newer + QStringLiteral("data/old.txt")));
    // Folders stand in the state map under a key with a slash at the end and the value "folder".
    // They need entries of their own, as the comparison covers the keys too.
    for (const QString &folder : {QStringLiteral("newdir/"), QStringLiteral("newdir/deep/"), QStringLiteral("tools/")})
        expected.insert(folder, QStringLiteral("folder"));
    for (const QString &file : {QStringLiteral("newdir/deep/new.txt"), QStringLiteral("tools/run.sh")})
        expected.insert(file, testinstallation::fileState(newer + file));
    expected.remove(QStringLiteral("gone.txt"));
    expected.remove(QStringLiteral("data/keep.txt.BackupSign.backup"));
    expected.remove(QStringLiteral("updater.BackupSign.backup"));
    const QMap<QString, QString> after = update.installation.state();
    ASSERT_TRUE(after.contains(QStringLiteral("filelist.md5")));
    // The file list is made with the package and has no counterpart in the newer folder, so its
    // state is copied over to keep it out of the comparison. Its content is tested by one line
    // further down.
    expected.insert(QStringLiteral("filelist.md5"), after.value(QStringLiteral("filelist.md5")));
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(QFileInfo(update.installation.filePath(QStringLiteral("tools/run.sh"))).isExecutable());
    EXPECT_EQ(update.read(QStringLiteral("data/old.txt")), "new data\n");
    EXPECT_TRUE(update.read(QStringLiteral("filelist.md5")).contains("  newdir/deep/new.txt\n"));
    EXPECT_EQ(namesHolding(update.installation.folder(), QStringLiteral("UpdateSign")), QStringList());
}

// The description decides about deletions and nothing else. In the first case it names just
// data/old.txt, yet newdir/deep/new.txt must arrive too, because the copying goes by the files in
// the update folder.
TEST(UpdaterRun, WhatTheDescriptionDeletes)
{
    // The outcome differs in gone.txt alone. It is deleted when it stands in the delete section,
    // even after an entry that does not exist, and it stays when it stands before the first
    // section or is not named.
    const struct
    {
        const char *what;
        QByteArray description;
        bool goneDeleted;
    } cases[] = {
        {"no delete section", "<****>modify_file_list<****>\ndata/old.txt\n", false},
        {"an entry for a file that is not there", "<****>delete_file_list<****>\nnever/was.txt\ngone.txt\n", true},
        {"entries before the first section", "gone.txt\n<****>add_file_list<****>\nnewdir/deep/new.txt\n", false},
    };
    for (const auto &c : cases) {
        UpdateCase update;
        ASSERT_TRUE(update.isValid()) << c.what;
        ASSERT_TRUE(update.makeUsualIncrement()) << c.what;
        // The increment's own description, which lists gone.txt for deletion, is overwritten. The
        // new signature keeps the package check from refusing the changed file.
        ASSERT_TRUE(testinstallation::writeFile(update.installation.updateFolder() + QStringLiteral("/description.txt"),
                                                c.description)
                    && update.resign())
            << c.what;
        const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:false")});
        EXPECT_EQ(outcome.exitCode, 0) << c.what << outcome.output.toStdString();
        EXPECT_TRUE(outcome.tips.isEmpty()) << c.what;
        EXPECT_EQ(QFileInfo::exists(update.installation.filePath(QStringLiteral("gone.txt"))), !c.goneDeleted) << c.what;
        EXPECT_EQ(update.read(QStringLiteral("newdir/deep/new.txt")), "brand new\n") << c.what;
    }
}

// A whole package carries every file of the newer installation and no deletions. The expectation
// is therefore simply the newer folder's state, without the steps the increment test needs.
TEST(UpdaterRun, AWholePackage)
{
    UpdateCase update;
    ASSERT_TRUE(update.isValid());
    ASSERT_TRUE(update.changeNewer(QStringLiteral("data/old.txt"), "new data\n"));
    ASSERT_TRUE(update.changeNewer(QStringLiteral("newdir/deep/new.txt"), "brand new\n"));
    ASSERT_TRUE(testinstallation::makeWhole(update.newer, keys().privateKey, update.installation.updateFolder()));
    QMap<QString, QString> expected = testinstallation::folderState(update.newer);

    const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:false")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    // Every file of the newer installation in place, modes kept; nothing deleted.
    QMap<QString, QString> after = update.installation.state();
    // The file list comes with the package and is not in the newer folder. Its presence is checked
    // first, then it is taken out so that the rest can be compared as a whole.
    EXPECT_TRUE(after.contains(QStringLiteral("filelist.md5")));
    after.remove(QStringLiteral("filelist.md5"));
    EXPECT_EQ(after, expected);
}

// The argument has to match exactly, in letter case and with nothing after "true", but it may
// stand at any place in the list. In all these cases the update itself must succeed; just the
// start of the launcher depends on the argument.
TEST(UpdaterRun, TheLauncherOnlyForItsArgument)
{
    const struct
    {
        QStringList arguments;
        bool launcher;
    } cases[] = {
        {{QStringLiteral("StartTavoraExe:true")}, true},
        {{QStringLiteral("--first"), QStringLiteral("StartTavoraExe:true")}, true},
        {{QStringLiteral("StartTavoraExe:false")}, false},
        {{QStringLiteral("StartTavoraExe:TRUE")}, false},
        {{QStringLiteral("StartTavoraExe:true:again")}, false},
        {{QStringLiteral("StartTavoraExe:")}, false},
        {{QStringLiteral("startTavoraExe:true")}, false},
        // No "StartTavoraExe" at all is no error: the update runs, the launcher does not start.
        {{QStringLiteral("--other")}, false},
    };
    for (const auto &c : cases) {
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        UpdateCase update;
        ASSERT_TRUE(update.isValid());
        // A single changed file is enough here: it shows that the update was carried out,
        // whichever way the launcher question is answered.
        ASSERT_TRUE(update.changeNewer(QStringLiteral("data/old.txt"), "new data\n") && update.makeIncrement());
        ASSERT_TRUE(testinstallation::placeStandIn(update.installation.filePath(QStringLiteral("launcher"))));

        const programrun::Outcome outcome = runUpdater(update.installation, c.arguments);
        ASSERT_TRUE(outcome.finished) << what;
        EXPECT_EQ(outcome.exitCode, 0) << what << outcome.output.toStdString();
        EXPECT_EQ(update.read(QStringLiteral("data/old.txt")), "new data\n") << what;
        // The launcher is started detached before the updater ends: it runs now, or never will.
        if (c.launcher)
            EXPECT_TRUE(testsupport::waitUntil([&] { return runs(update.installation, QStringLiteral("launcher")); }, 10000)) << what;
        else
            EXPECT_FALSE(runs(update.installation, QStringLiteral("launcher"))) << what;
    }
}

// Breaks one thing per case, each time in a new installation, and checks the same four results:
// the exit code, exactly one message, an unchanged installation and no launcher. The cases follow
// the run from its arguments to the deletions, so the later ones also test the undoing of work
// already done.
TEST(UpdaterFailure, EveryFailureOfTheTableLeavesTheInstallationAsItWas)
{
    // updateFolderStays tells how far the run came. With wrong arguments or no folder in the ini
    // file it ends before it has a folder to work on, so that is left as it was; in the later
    // failures the folder must be gone afterwards.
    const struct
    {
        const char *what;
        std::function<bool(UpdateCase &)> arrange;
        QStringList arguments;
        QString message;
        bool updateFolderStays;
    } cases[] = {
        {"no argument", [](UpdateCase &) { return true; }, {},
         QStringLiteral("update failed! reason: the arguments of updter.exe is wrong!"), true},
        {"no update folder in the ini file",
         [](UpdateCase &u) { u.installation.removeIni(QStringLiteral("http/update-forder")); return true; },
         {QStringLiteral("StartTavoraExe:true")}, QStringLiteral("update failed! reason: updater folder is not exist!"), true},
        {"an empty update folder in the ini file",
         [](UpdateCase &u) { u.installation.setIni(QStringLiteral("http/update-forder"), QString()); return true; },
         {QStringLiteral("StartTavoraExe:true")}, QStringLiteral("update failed! reason: updater folder is not exist!"), true},
        {"no update folder", [](UpdateCase &u) { return QDir(u.installation.updateFolder()).removeRecursively(); },
         {QStringLiteral("StartTavoraExe:true")}, QStringLiteral("update failed! reason: updater package is empty!"), false},
        {"an empty update folder",
         [](UpdateCase &u) {
             // Removes the folder with its content and makes it again, so that it exists but holds
             // nothing. The message is the same as for a folder that is missing.
             return QDir(u.installation.updateFolder()).removeRecursively() && QDir().mkpath(u.installation.updateFolder());
         },
         {QStringLiteral("StartTavoraExe:true")}, QStringLiteral("update failed! reason: updater package is empty!"), false},
        // A folder has the backup's name: the file to replace cannot take it.
        {"a file that cannot become its backup",
         [](UpdateCase &u) { return QDir().mkpath(u.installation.filePath(QStringLiteral("data/old.txt.BackupSign.backup"))); },
         {QStringLiteral("StartTavoraExe:true")}, FailedRename.arg(QStringLiteral("old.txt")), false},
        // A file has the name of the new folder.
        {"a file that cannot be copied",
         [](UpdateCase &u) { return u.write(QStringLiteral("newdir"), "in the way\n"); },
         {QStringLiteral("StartTavoraExe:true")}, FailedCopy.arg(QStringLiteral("new.txt")), false},
        // Its publisher left the description out.
        {"no description",
         [](UpdateCase &u) {
             // Signed again without the description, the package passes the check. The failure
             // then comes at the deletions, when the new files are already in place, so the run
             // has to take them all back.
             return QFile::remove(u.installation.updateFolder() + QStringLiteral("/description.txt")) && u.resign();
         },
         {QStringLiteral("StartTavoraExe:true")},
         QStringLiteral("deleteNotNeededFiles failed! \n reason: description file not exist or open failed!"), false},
        // Two files of one name in different folders: the second cannot go into the trash folder.
        {"a file that cannot be moved for deletion",
         [](UpdateCase &u) {
             // Deleted files go into one trash folder under their bare names. gone.txt and
             // a/dup.txt are moved there first, then b/dup.txt finds its name taken, so the
             // failure comes with two moves to undo besides the copied files.
             return u.write(QStringLiteral("a/dup.txt"), "a\n") && u.write(QStringLiteral("b/dup.txt"), "b\n")
                    && describeDeletions(u, {QStringLiteral("gone.txt"), QStringLiteral("a/dup.txt"), QStringLiteral("b/dup.txt")});
         },
         {QStringLiteral("StartTavoraExe:true")}, FailedDelete.arg(QStringLiteral("dup.txt")), false},
    };
    for (const auto &c : cases) {
        UpdateCase update;
        ASSERT_TRUE(update.isValid()) << c.what;
        ASSERT_TRUE(update.makeUsualIncrement()) << c.what;
        ASSERT_TRUE(c.arrange(update)) << c.what;
        ASSERT_TRUE(testinstallation::placeStandIn(update.installation.filePath(QStringLiteral("launcher")))) << c.what;
        // Both snapshots are taken after the arrangement and after the launcher was placed, so
        // that the changes made by the case itself do not count as changes made by the run.
        const QMap<QString, QString> before = installedState(update.installation);
        const QMap<QString, QString> updateFolderBefore = testinstallation::folderState(update.installation.updateFolder());

        const programrun::Outcome outcome = runUpdater(update.installation, c.arguments);
        ASSERT_TRUE(outcome.finished) << c.what << outcome.output.toStdString();
        EXPECT_EQ(outcome.exitCode, -1) << c.what;
        // The list must hold this one message and no other: a second box from the undoing or from
        // a later step would fail the case too.
        EXPECT_EQ(outcome.tips, QStringList{c.message}) << c.what << outcome.output.toStdString();
        EXPECT_EQ(installedState(update.installation), before) << c.what;
        if (c.updateFolderStays)
            EXPECT_EQ(testinstallation::folderState(update.installation.updateFolder()), updateFolderBefore) << c.what;
        else
            EXPECT_FALSE(QFileInfo::exists(update.installation.updateFolder())) << c.what;
        EXPECT_FALSE(runs(update.installation, QStringLiteral("launcher"))) << c.what;
    }
}

// After a failure the updater itself has to go back to the version before the update, which the
// running program leaves to a script. The test therefore has two stages: the end of the updater,
// then the change the script makes.
TEST(UpdaterFailure, AFailureWithTheUpdatersBackupPutsThePreviousUpdaterBack)
{
    UpdateCase update;
    ASSERT_TRUE(update.isValid());
    ASSERT_TRUE(update.makeUsualIncrement());
    // A folder under the backup's name makes the replacement of data/old.txt fail, which is a
    // failure after the package check and with the updater's backup present.
    ASSERT_TRUE(QDir().mkpath(update.installation.filePath(QStringLiteral("data/old.txt.BackupSign.backup"))));
    ASSERT_TRUE(update.write(QStringLiteral("updater.BackupSign.backup"), "#!/bin/sh\necho previous\n", true));
    QMap<QString, QString> expected = installedState(update.installation);
    // take() removes the backup's entry and returns its state, which is then stored under
    // "updater". The expected installation so has the previous updater in place and no backup any
    // more, with everything else unchanged.
    expected.insert(QStringLiteral("updater"), expected.take(QStringLiteral("updater.BackupSign.backup")));

    const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:true")});
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, -1);
    EXPECT_EQ(outcome.tips, QStringList{FailedRename.arg(QStringLiteral("old.txt"))});
    // "updater.sh" waits for the updater to end, then puts the previous one in place.
    EXPECT_TRUE(testsupport::waitUntil([&] { return installedState(update.installation) == expected; }, 20000));
    EXPECT_EQ(update.read(QStringLiteral("updater")), "#!/bin/sh\necho previous\n");
}

// The refusal comes before the installation is touched, so there is nothing to undo. Each kind of
// refusal has a message of its own, and those about a single file name it by its path within the
// package, such as 'data/old.txt', not by its bare name.
TEST(UpdaterFailure, APackageThatFailsTheCheckChangesNothing)
{
    const struct
    {
        const char *what;
        std::function<bool(UpdateCase &)> tamper;
        QString message;
    } cases[] = {
        {"a file changed after signing",
         [](UpdateCase &u) {
             // Appending leaves the file listed and in its place, so that its digest is the one
             // thing wrong.
             QFile file(u.installation.updateFolder() + QStringLiteral("/data/old.txt"));
             return file.open(QIODevice::Append) && file.write("and more\n") > 0;
         },
         QStringLiteral("update failed! \n reason: the digest of 'data/old.txt' is wrong!")},
        {"a manifest signed with another key", [](UpdateCase &u) { return u.resign(foreignKeys()); },
         QStringLiteral("update failed! \n reason: the package signature is wrong!")},
        {"an unlisted extra file",
         [](UpdateCase &u) {
             // The extra file lies in a folder of its own, which shows that the search for
             // unlisted files goes into sub-folders the manifest does not know.
             return testinstallation::writeFile(u.installation.updateFolder() + QStringLiteral("/extra/run.sh"),
                                                "#!/bin/sh\n", true);
         },
         QStringLiteral("update failed! \n reason: 'extra/run.sh' is not listed in the package!")},
        {"a missing signature",
         [](UpdateCase &u) { return QFile::remove(u.installation.updateFolder() + QStringLiteral("/package.manifest.sig")); },
         QStringLiteral("update failed! \n reason: the package signature is missing!")},
        {"no key in the installation",
         [](UpdateCase &u) { return QFile::remove(u.installation.filePath(QStringLiteral("update-key.pem"))); },
         QStringLiteral("update failed! \n reason: the update key of the installation is missing or unusable!")},
    };
    for (const auto &c : cases) {
        UpdateCase update;
        ASSERT_TRUE(update.isValid()) << c.what;
        ASSERT_TRUE(update.makeUsualIncrement()) << c.what;
        ASSERT_TRUE(c.tamper(update)) << c.what;
        // Taken after the tampering, because the last case removes the key from the installation
        // itself and that must not count as a change by the run.
        const QMap<QString, QString> before = installedState(update.installation);

        const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:false")});
        ASSERT_TRUE(outcome.finished) << c.what;
        EXPECT_EQ(outcome.exitCode, -1) << c.what;
        EXPECT_EQ(outcome.tips, QStringList{c.message}) << c.what << outcome.output.toStdString();
        EXPECT_EQ(installedState(update.installation), before) << c.what;
        // A refused package is removed with its whole folder, even when the reason lies in the
        // installation, as with the missing key.
        EXPECT_FALSE(QFileInfo::exists(update.installation.updateFolder())) << c.what;
    }
}

// Covers the two ways a package with a new updater can reach the run: the new program still lies
// in the update folder, or it has already been exchanged. In both cases the updater leaves the
// installed program as it finds it.
TEST(UpdaterRun, TheUpdaterOfThePackageIsNeverCopied)
{
    // A newer build of the updater: the same program with bytes of its own at the end.
    UpdateCase update;
    ASSERT_TRUE(update.isValid());
    // Bytes after the end of the program do not keep it from running, but they change its digest
    // and content. A copy over the installed updater would therefore be noticed.
    const QByteArray newUpdater = update.read(QStringLiteral("updater")) + "\nnewer build\n";
    ASSERT_TRUE(update.changeNewer(QStringLiteral("updater"), newUpdater, true));
    ASSERT_TRUE(update.makeUsualIncrement());
    // Makes sure of the premise: without an updater in the package neither half of the test would
    // prove anything.
    ASSERT_TRUE(QFileInfo::exists(update.installation.updateFolder() + QStringLiteral("/updater")));

    // Left in the update folder, it is not copied over the running one.
    {
        // A second case with the same package, as the run uses up its update folder and the one
        // made above is still needed for the exchange below.
        UpdateCase untouched;
        ASSERT_TRUE(untouched.isValid());
        ASSERT_TRUE(untouched.changeNewer(QStringLiteral("updater"), newUpdater, true) && untouched.makeUsualIncrement());
        const QString installed = untouched.installation.state().value(QStringLiteral("updater"));
        const programrun::Outcome outcome = runUpdater(untouched.installation, {QStringLiteral("StartTavoraExe:false")});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        EXPECT_EQ(untouched.installation.state().value(QStringLiteral("updater")), installed);
        EXPECT_EQ(untouched.read(QStringLiteral("data/old.txt")), "new data\n");
    }

    // Put in place by the main program before the hand-over (the old one kept as its backup): the
    // package lacks it, and the installed one has the listed digest.
    const QString updater = update.installation.filePath(QStringLiteral("updater"));
    // The old updater has to move away first, since QFile::rename does not overwrite an existing
    // file. Its new name is the backup name the updater looks for.
    ASSERT_TRUE(QFile::rename(updater, updater + QStringLiteral(".BackupSign.backup")));
    ASSERT_TRUE(QFile::rename(update.installation.updateFolder() + QStringLiteral("/updater"), updater));
    const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:false")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    // The exchanged program is still there after the run, so the missing file in the package was
    // not taken as a reason to replace or remove it.
    EXPECT_EQ(update.read(QStringLiteral("updater")), newUpdater);
    EXPECT_EQ(update.read(QStringLiteral("data/old.txt")), "new data\n");
    // Complete: the updater's backup is gone.
    EXPECT_FALSE(QFileInfo::exists(updater + QStringLiteral(".BackupSign.backup")));
}

// Tries to reach a file outside the installation through the delete list. Each attempt must fail
// the whole run and not just skip the entry, and the file must still exist.
TEST(UpdaterFailure, DeletionsStayInsideTheInstallation)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString victim = outside.filePath(QStringLiteral("outside.txt"));
    // The first entry mixes both directions: "data/.." leads back to the installation's folder,
    // the second ".." to its parent, and from there the path goes down into the outside folder. A
    // test of the first path part alone would let it through.
    const struct
    {
        const char *what;
        QString entry;
    } cases[] = {
        {"climbing out", QStringLiteral("data/../../") + QFileInfo(outside.path()).fileName() + QStringLiteral("/outside.txt")},
        {"climbing out from the top", QStringLiteral("../outside.txt")},
        {"an absolute path", victim},
        {"through a link to a folder outside", QStringLiteral("linked/outside.txt")},
    };
    for (const auto &c : cases) {
        // Written anew in each round, so that a case in which the file was lost does not spoil the
        // ones after it.
        ASSERT_TRUE(testinstallation::writeFile(victim, "not the installation's\n"));
        UpdateCase update;
        ASSERT_TRUE(update.isValid()) << c.what;
        ASSERT_TRUE(update.makeUsualIncrement()) << c.what;
        // The link is made in every case but used by the last one alone. There the entry looks
        // like a path inside the installation, and it is the folder behind the link that lies
        // outside.
        ASSERT_TRUE(QFile::link(outside.path(), update.installation.filePath(QStringLiteral("linked")))) << c.what;
        // gone.txt stands first and may be deleted, so the refused entry comes when a move has
        // already been made. The comparison below then shows that this move was undone too.
        ASSERT_TRUE(describeDeletions(update, {QStringLiteral("gone.txt"), c.entry})) << c.what;
        const QMap<QString, QString> before = installedState(update.installation);

        const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:false")});
        EXPECT_EQ(outcome.exitCode, -1) << c.what;
        EXPECT_EQ(outcome.tips, QStringList{FailedDelete.arg(QStringLiteral("outside.txt"))}) << c.what;
        EXPECT_EQ(installedState(update.installation), before) << c.what;
        EXPECT_TRUE(QFileInfo::exists(victim)) << c.what;
    }
}

// Backups from earlier runs are cleared away before the new files are put in place, as they would
// hold the names the new backups need. The updater's own backup is the exception and goes when the
// run is complete.
TEST(UpdaterRun, LeftoverBackupsGoWhileTheUpdatersStaysToTheEnd)
{
    UpdateCase update;
    ASSERT_TRUE(update.isValid());
    ASSERT_TRUE(update.makeUsualIncrement());
    ASSERT_TRUE(update.write(QStringLiteral("keep.txt.BackupSign.backup"), "leftover\n"));
    // The marker stands in the middle of this name, with ".old" after it, and the file lies in a
    // sub-folder. The clean-up must find it all the same.
    ASSERT_TRUE(update.write(QStringLiteral("data/deeper.BackupSign.backup.old"), "leftover too\n"));
    ASSERT_TRUE(update.write(QStringLiteral("updater.BackupSign.backup"), "previous updater\n", true));

    // Cut short once everything is staged: the clean-up is done, the updater's backup still there.
    const programrun::Outcome halted = runUpdaterCutShort(update.installation, QStringLiteral("staged"));
    ASSERT_TRUE(halted.finished);
    // The crash status shows that the run was really cut off at the chosen point. A normal end
    // would mean that the point was not reached and the check below looked at a finished run.
    EXPECT_EQ(halted.status, QProcess::CrashExit);
    EXPECT_EQ(namesHolding(update.installation.folder(), QStringLiteral("BackupSign")),
              QStringList{QStringLiteral("updater.BackupSign.backup")});

    // The launcher undoes the cut-short run; the next update completes and takes the updater's
    // backup last.
    EXPECT_EQ(runLauncher(update.installation).exitCode, 0);
    // Undoing the cut-short run removed its update folder, so a new package has to be made before
    // the updater can run again.
    ASSERT_TRUE(update.makeIncrement());
    const programrun::Outcome complete = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:false")});
    EXPECT_EQ(complete.exitCode, 0) << complete.output.toStdString();
    EXPECT_EQ(update.read(QStringLiteral("data/old.txt")), "new data\n");
    EXPECT_EQ(namesHolding(update.installation.folder(), QStringLiteral("BackupSign")), QStringList());
}

// A run that was cut off leaves its journal behind, and the next start of the updater has to undo
// it before it looks for a package of its own.
TEST(UpdaterRun, TheNextUpdaterUndoesARunCutShortFirst)
{
    UpdateCase update;
    ASSERT_TRUE(update.isValid());
    ASSERT_TRUE(update.makeUsualIncrement());
    const QMap<QString, QString> before = installedState(update.installation);
    const programrun::Outcome halted = runUpdaterCutShort(update.installation, QStringLiteral("renamed:1"));
    ASSERT_EQ(halted.status, QProcess::CrashExit) << halted.output.toStdString();
    // Proves that the cut came after something had been changed; without this, the comparison at
    // the end would hold even if nothing were undone.
    ASSERT_NE(installedState(update.installation), before);

    // Undone before anything else; its update folder went with it.
    const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:false")});
    // The failure is expected. The undoing takes the update folder along, so this run finds no
    // package and says so, although the installation has been restored.
    EXPECT_EQ(outcome.exitCode, -1);
    EXPECT_EQ(outcome.tips, QStringList{QStringLiteral("update failed! reason: updater package is empty!")});
    EXPECT_EQ(installedState(update.installation), before);
    EXPECT_FALSE(QFileInfo::exists(update.installation.filePath(QStringLiteral("update.journal"))));
}

// The same program names run from two installations at once. The updater must go by where a
// program lies and not by its name, or it would end the programs of the other installation.
TEST(UpdaterRun, AnotherInstallationsProgramsRunOn)
{
    // Not its pusher: any main program's start, another test's too, ends stray pushers by name.
    const QStringList programs{QStringLiteral("tavora"), QStringLiteral("helper")};
    Installation other(Installation::Maintenance, keys());
    ASSERT_TRUE(other.isValid());
    UpdateCase update;
    ASSERT_TRUE(update.isValid());
    ASSERT_TRUE(update.makeUsualIncrement());
    // Both copies are started before the run and each start is checked, so a program missing
    // afterwards must have been ended during the test.
    for (const QString &program : programs) {
        ASSERT_NE(startStandIn(other, program), 0);
        ASSERT_NE(startStandIn(update.installation, program), 0);
    }

    const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:false")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    for (const QString &program : programs) {
        EXPECT_FALSE(runs(update.installation, program)) << program.toStdString();
        EXPECT_TRUE(runs(other, program)) << program.toStdString();
    }
}

// A program stuck in the kernel outlives its kill: here one of a frozen group (the cgroup v1
// freezer, which holds even a killed process until it thaws). Skipped where no freezer can be made.
TEST(UpdaterFailure, AProgramThatDoesNotEndFailsTheRunUntouched)
{
    UpdateCase update;
    ASSERT_TRUE(update.isValid());
    ASSERT_TRUE(update.makeUsualIncrement());
    // The process number is needed to move this one program into the frozen group below.
    const qint64 helper = startStandIn(update.installation, QStringLiteral("helper"));
    ASSERT_NE(helper, 0);

    // The test's own process number is part of the name, so that two test runs at the same time do
    // not share a group.
    const QString freezer = QStringLiteral("/sys/fs/cgroup/freezer/tavora-updater-test-%1").arg(::getpid());
    // The value counts as written when all its bytes were taken and the flush worked. QFile
    // buffers, so a refusal by the kernel may show at the flush and not at the write.
    const auto control = [&freezer](const char *file, const QByteArray &value) {
        QFile control(freezer + QLatin1Char('/') + QLatin1String(file));
        return control.open(QIODevice::WriteOnly) && control.write(value) == value.size() && control.flush();
    };
    if (!QDir().mkpath(freezer))
        GTEST_SKIP() << "no cgroup freezer to hold a program";
    // Thawed first when the test ends, so that the killed program can go.
    struct Thaw
    {
        // The destructor runs on each way out of the test, a skip or a failed assertion included.
        // As the object is declared after the update case, it is destroyed first, so the program
        // is released before the installation is cleared away.
        std::function<void()> thaw;
        ~Thaw() { thaw(); }
    } thaw{[&] {
        control("freezer.state", "THAWED\n");
        // The kernel does not remove a group that still holds a process. The removal is therefore
        // repeated for up to ten seconds, until the thawed program has gone.
        testsupport::waitUntil([&] { return QDir().rmdir(freezer); }, 10000);
    }};
    // The program has to be in the group before the group is frozen. If either write is refused,
    // the test cannot hold the program and is skipped instead of failing.
    if (!control("tasks", QByteArray::number(helper)) || !control("freezer.state", "FROZEN\n"))
        GTEST_SKIP() << "the freezer does not take the program";
    // Uses state() and not installedState(), so that the update folder is part of the comparison:
    // this failure comes before the package is touched, and the folder has to stay.
    const QMap<QString, QString> before = update.installation.state();

    const programrun::Outcome outcome = runUpdater(update.installation, {QStringLiteral("StartTavoraExe:true")});
    EXPECT_EQ(outcome.exitCode, -1);
    EXPECT_EQ(outcome.tips, QStringList{QStringLiteral("update failed! \n reason: 'helper' did not end!")});
    // Nothing touched, the update folder included.
    EXPECT_EQ(update.installation.state(), before);
}
