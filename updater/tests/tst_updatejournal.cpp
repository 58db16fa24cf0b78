// The update journal in the process: every kind of change undone newest first, a journal read back
// after its run was killed (its last line cut short), a committed one finished, an undo that
// cannot be done kept for the next attempt.
#include <packagecheck/updatejournal.h>

#include <testsupport/qtprinters.h>
#include <testsupport/testinstallation.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using packagecheck::UpdateJournal;
using Step = packagecheck::UpdateJournal::Step;

namespace {

class Journal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(write(QStringLiteral("replaced.txt"), "old\n"));
        ASSERT_TRUE(write(QStringLiteral("deleted.txt"), "deleted\n"));
        ASSERT_TRUE(write(QStringLiteral("update/replaced.txt"), "new\n"));
        before = testinstallation::folderState(dir.path());
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }
    bool write(const QString &relative, const QByteArray &content) const
    {
        return testinstallation::writeFile(path(relative), content);
    }

    // An update as the updater makes it, each change noted first: a new folder with a new file,
    // a replaced file, a file moved for deletion.
    void update(UpdateJournal &journal)
    {
        ASSERT_TRUE(journal.begin(path(QStringLiteral("update"))));
        ASSERT_TRUE(journal.note(Step::CreatedFolder, path(QStringLiteral("newdir"))));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("newdir/deep"))));
        const QString added = path(QStringLiteral("newdir/deep/added.txt"));
        const QString replaced = path(QStringLiteral("replaced.txt"));
        for (const QString &target : {added, replaced}) {
            ASSERT_TRUE(journal.note(Step::StagedFile, packagecheck::stagedName(target)));
            ASSERT_TRUE(testinstallation::writeFile(packagecheck::stagedName(target), "new\n"));
        }
        ASSERT_TRUE(journal.note(Step::AddedFile, added));
        ASSERT_TRUE(packagecheck::renameOver(packagecheck::stagedName(added), added));
        ASSERT_TRUE(journal.note(Step::ReplacedFile, replaced));
        ASSERT_EQ(::link(QFile::encodeName(replaced).constData(), QFile::encodeName(packagecheck::backupName(replaced)).constData()), 0);
        ASSERT_TRUE(packagecheck::renameOver(packagecheck::stagedName(replaced), replaced));
        const QString trashed = path(QStringLiteral("update/DeleteBackupFolder/deleted.txt"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(trashed).absolutePath()));
        ASSERT_TRUE(journal.note(Step::TrashedFile, path(QStringLiteral("deleted.txt")), trashed));
        ASSERT_TRUE(packagecheck::renameOver(path(QStringLiteral("deleted.txt")), trashed));
    }

    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QMap<QString, QString> before;
};

} // namespace

TEST_F(Journal, ARollBackUndoesEveryChange)
{
    UpdateJournal journal(dir.path());
    update(journal);
    EXPECT_EQ(journal.backupFiles(), QStringList{path(QStringLiteral("replaced.txt.BackupSign.backup"))});
    // A second update cannot start while this one is open.
    EXPECT_FALSE(UpdateJournal(dir.path()).begin(path(QStringLiteral("update"))));

    EXPECT_TRUE(journal.rollBack());
    QMap<QString, QString> expected = before;
    for (auto it = expected.begin(); it != expected.end();)
        it = it.key().startsWith(QLatin1String("update/")) ? expected.erase(it) : std::next(it);
    EXPECT_EQ(testinstallation::folderState(dir.path()), expected);
    EXPECT_EQ(read(QStringLiteral("replaced.txt")), "old\n");
}

TEST_F(Journal, AJournalLeftByAKilledRunIsUndoneAtTheNextStart)
{
    {
        UpdateJournal journal(dir.path());
        update(journal);
    }
    // The note the run was writing when it was killed: its change was never made.
    QFile file(UpdateJournal::filePath(dir.path()));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("{\"step\":\"replaced\",\"pa");
    file.close();

    EXPECT_EQ(packagecheck::recoverInterruptedUpdate(dir.path()), packagecheck::Recovery::RolledBack);
    EXPECT_EQ(read(QStringLiteral("replaced.txt")), "old\n");
    EXPECT_EQ(read(QStringLiteral("deleted.txt")), "deleted\n");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("newdir"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("update"))));
    EXPECT_FALSE(QFileInfo::exists(UpdateJournal::filePath(dir.path())));
    // Nothing left to do.
    EXPECT_EQ(packagecheck::recoverInterruptedUpdate(dir.path()), packagecheck::Recovery::Nothing);
}

TEST_F(Journal, ACommittedUpdateIsFinishedNeverUndone)
{
    {
        UpdateJournal journal(dir.path());
        update(journal);
        ASSERT_TRUE(journal.commit());
    }
    EXPECT_EQ(packagecheck::recoverInterruptedUpdate(dir.path()), packagecheck::Recovery::Finished);
    EXPECT_EQ(read(QStringLiteral("replaced.txt")), "new\n");
    EXPECT_EQ(read(QStringLiteral("newdir/deep/added.txt")), "new\n");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("replaced.txt.BackupSign.backup"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("deleted.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("update"))));
    EXPECT_FALSE(QFileInfo::exists(UpdateJournal::filePath(dir.path())));
}

TEST_F(Journal, AnUndoThatCannotBeDoneKeepsTheJournal)
{
    {
        UpdateJournal journal(dir.path());
        update(journal);
    }
    // A folder with content has taken the deleted file's place: it cannot come back there.
    ASSERT_TRUE(write(QStringLiteral("deleted.txt/inside"), "x\n"));

    EXPECT_EQ(packagecheck::recoverInterruptedUpdate(dir.path()), packagecheck::Recovery::Failed);
    EXPECT_TRUE(QFileInfo::exists(UpdateJournal::filePath(dir.path())));
    // What could be undone was.
    EXPECT_EQ(read(QStringLiteral("replaced.txt")), "old\n");

    ASSERT_TRUE(QDir(path(QStringLiteral("deleted.txt"))).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("update/DeleteBackupFolder"))));
    ASSERT_TRUE(write(QStringLiteral("update/DeleteBackupFolder/deleted.txt"), "deleted\n"));
    EXPECT_EQ(packagecheck::recoverInterruptedUpdate(dir.path()), packagecheck::Recovery::RolledBack);
    EXPECT_EQ(read(QStringLiteral("deleted.txt")), "deleted\n");
}
