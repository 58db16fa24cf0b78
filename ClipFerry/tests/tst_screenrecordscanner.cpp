// The recording scanner on real folders under the process's own movies folder: listings, the
// last file's time, empty folders, repeated scans, expiry with the emptied root, the service's
// file list and the status across records.
#include "clipferrytestsupport.h"
#include "screenrecordscanner.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using clipferrytest::makeRecording;

// Every test starts and ends without recordings, as the listings are compared whole and a folder
// left by another test would appear in them. The scanners are local to the tests, so no records
// carry over either.
class ScreenRecordScannerTest : public ::testing::Test
{
protected:
    void SetUp() override { clipferrytest::cleanRecordings(); }
    void TearDown() override { clipferrytest::cleanRecordings(); }

    // Keeps the order of the record, so comparing the result checks the sorting as well as the
    // content.
    static QStringList names(const ClipFerry::ScreenRecordFolder &folder)
    {
        QStringList out;
        for (const ClipFerry::ScreenRecordFileInfo &file : folder.files)
            out.append(file.fileName);
        return out;
    }
    // Repeated ids are kept, which is how the tests see that a folder was recorded twice.
    static QStringList liveIds(const QList<ClipFerry::ScreenRecordFolder> &folders)
    {
        QStringList out;
        for (const ClipFerry::ScreenRecordFolder &folder : folders)
            out.append(folder.liveId);
        return out;
    }
};

TEST_F(ScreenRecordScannerTest, RootIsTheMoviesFoldersTavora)
{
    // The paths are compared as text, including the trailing slash: file names are appended to the
    // root directly.
    EXPECT_EQ(ScreenRecordScanner::recordingsRoot(), clipferrytest::recordingsRoot());
    EXPECT_TRUE(ScreenRecordScanner::recordingsRoot().startsWith(qEnvironmentVariable("HOME")));
    ScreenRecordScanner scanner;
    // A missing root makes both scans return false and adds no record.
    EXPECT_FALSE(scanner.scanAll()) << "no recordings root yet";
    EXPECT_FALSE(scanner.scanLive(QStringLiteral("123")));
    EXPECT_TRUE(scanner.folders().isEmpty());
}

TEST_F(ScreenRecordScannerTest, TwoLivesListedByNameWithTheLastFilesTime)
{
    const QString t1 = QStringLiteral("1700000000000"), t2 = QStringLiteral("1700000900000");
    // Created in the reverse of the expected order, both lives and files, so a listing in order of
    // creation would fail.
    for (const QString &live : {QStringLiteral("b-live"), QStringLiteral("A-live")}) {
        makeRecording(live, t2 + QStringLiteral(".flv"), 10);
        makeRecording(live, t1 + QStringLiteral(".flv"), 10);
    }
    // A subfolder is neither searched nor listed as a file of the live.
    makeRecording(QStringLiteral("A-live/sub"), QStringLiteral("ignored.flv"), 10);
    // The temporary QFile creates an empty file and closes it at the end of the statement. A file
    // directly in the root is no live and must not give a record.
    QFile(clipferrytest::recordingsRoot() + QStringLiteral("stray.flv")).open(QIODevice::WriteOnly);

    ScreenRecordScanner scanner;
    ASSERT_TRUE(scanner.scanAll());
    const QList<ClipFerry::ScreenRecordFolder> folders = scanner.folders();
    ASSERT_EQ(liveIds(folders), (QStringList{QStringLiteral("A-live"), QStringLiteral("b-live")}));
    for (const ClipFerry::ScreenRecordFolder &folder : folders) {
        EXPECT_EQ(names(folder), (QStringList{t1 + QStringLiteral(".flv"), t2 + QStringLiteral(".flv")}));
        // The time is the last file's name read as a number: "1700000900000.flv" gives
        // 1700000900000. The files' own timestamps, which are only moments old, play no part.
        EXPECT_EQ(folder.lastFileTime, t2.toLongLong());
        const ClipFerry::ScreenRecordFileInfo &file = folder.files.first();
        EXPECT_EQ(file.liveId, folder.liveId);
        EXPECT_EQ(file.filePath, clipferrytest::recordingsRoot() + folder.liveId + QStringLiteral("/") + file.fileName);
        EXPECT_EQ(file.status, 0);
    }
}

TEST_F(ScreenRecordScannerTest, ALetterNamedLastFileGivesTimeZero)
{
    // Digits sort before letters, so notes.txt comes last. Its name is no number, and the time
    // becomes 0 instead of falling back to the earlier, numbered file. The listing also shows that
    // files aren't picked by extension.
    makeRecording(QStringLiteral("9"), QStringLiteral("notes.txt"), 3);
    makeRecording(QStringLiteral("9"), QStringLiteral("1700000000000.flv"), 3);
    ScreenRecordScanner scanner;
    ASSERT_TRUE(scanner.scanLive(QStringLiteral("9")));
    ClipFerry::ScreenRecordFolder folder;
    ASSERT_TRUE(scanner.findFolder(QStringLiteral("9"), folder));
    EXPECT_EQ(names(folder), (QStringList{QStringLiteral("1700000000000.flv"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(folder.lastFileTime, 0);
}

TEST_F(ScreenRecordScannerTest, EmptyFoldersAndRepeatedScans)
{
    QDir().mkpath(clipferrytest::recordingsRoot() + QStringLiteral("empty"));
    makeRecording(QStringLiteral("full"), QStringLiteral("1.flv"), 3);

    ScreenRecordScanner all;
    // scanAll records a folder without files too, with time 0, unlike scanLive below.
    ASSERT_TRUE(all.scanAll());
    ClipFerry::ScreenRecordFolder empty;
    ASSERT_TRUE(all.findFolder(QStringLiteral("empty"), empty));
    EXPECT_TRUE(empty.files.isEmpty());
    EXPECT_EQ(empty.lastFileTime, 0);
    // A second scanAll appends to the records and replaces none, so each live is then listed
    // twice.
    ASSERT_TRUE(all.scanAll());
    EXPECT_EQ(liveIds(all.folders()), (QStringList{QStringLiteral("empty"), QStringLiteral("full"),
                                                   QStringLiteral("empty"), QStringLiteral("full")}));

    ScreenRecordScanner single;
    EXPECT_FALSE(single.scanLive(QStringLiteral("empty")));
    EXPECT_TRUE(single.folders().isEmpty()) << "an empty folder is not appended";
    EXPECT_TRUE(single.scanLive(QStringLiteral("full")));
    makeRecording(QStringLiteral("full"), QStringLiteral("2.flv"), 3);
    // scanLive, in contrast, replaces the record it already has and picks up the file added in
    // between.
    EXPECT_TRUE(single.scanLive(QStringLiteral("full")));
    ASSERT_EQ(single.folders().size(), 1) << "the record is replaced";
    EXPECT_EQ(names(single.folders().first()), (QStringList{QStringLiteral("1.flv"), QStringLiteral("2.flv")}));
    // A folder emptied since replaces its record too, with no files.
    QFile::remove(clipferrytest::recordingsRoot() + QStringLiteral("full/1.flv"));
    QFile::remove(clipferrytest::recordingsRoot() + QStringLiteral("full/2.flv"));
    // False here means that no files were found, not that nothing changed: the old record has been
    // emptied.
    EXPECT_FALSE(single.scanLive(QStringLiteral("full")));
    ASSERT_EQ(single.folders().size(), 1);
    EXPECT_TRUE(single.folders().first().files.isEmpty());
}

TEST_F(ScreenRecordScannerTest, ExpiryDeletesOnlyPastSevenDaysAndKeepsTheMoviesFolder)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 sevenDays = 604800000;
    // One minute inside the limit, so a slow run can't carry the file past seven days.
    makeRecording(QStringLiteral("young"), QString::number(now - sevenDays + 60000) + QStringLiteral(".flv"), 5);
    makeRecording(QStringLiteral("old"), QString::number(now - 2 * sevenDays) + QStringLiteral(".flv"), 5);
    // The folder's last file decides. It is one millisecond past the limit, and the one of
    // fourteen days sorts before it.
    const QString oldLast = makeRecording(QStringLiteral("old"), QString::number(now - sevenDays - 1) + QStringLiteral(".flv"), 5);
    makeRecording(QStringLiteral("old"), QStringLiteral(".hidden"), 5);

    ScreenRecordScanner scanner;
    ASSERT_TRUE(scanner.scanAll());
    // The result tells whether the live has a record, not whether anything was deleted: false for
    // an unknown id, but true for "young", which stays on disk.
    EXPECT_FALSE(scanner.deleteIfExpired(QStringLiteral("unknown")));
    EXPECT_TRUE(scanner.deleteIfExpired(QStringLiteral("young")));
    EXPECT_TRUE(QFileInfo::exists(clipferrytest::recordingsRoot() + QStringLiteral("young")));
    EXPECT_TRUE(scanner.deleteIfExpired(QStringLiteral("old")));
    EXPECT_FALSE(QFileInfo::exists(oldLast));
    EXPECT_FALSE(QFileInfo::exists(clipferrytest::recordingsRoot() + QStringLiteral("old"))) << "hidden files go too";
    ClipFerry::ScreenRecordFolder gone;
    EXPECT_FALSE(scanner.findFolder(QStringLiteral("old"), gone));
    EXPECT_TRUE(QFileInfo::exists(clipferrytest::recordingsRoot())) << "another live still holds recordings";

    // The last live folder going empties the root, which goes too; the movies folder stays.
    ClipFerry::ScreenRecordFolder young;
    ASSERT_TRUE(scanner.findFolder(QStringLiteral("young"), young));
    // findFolder filled a copy, so this ages only the copy; the scanner's own record keeps its
    // time. The deletion works from the folder it is handed and still drops the scanner's record.
    young.lastFileTime = now - sevenDays - 1;
    scanner.deleteFolderFiles(young);
    EXPECT_FALSE(QFileInfo::exists(clipferrytest::recordingsRoot()));
    EXPECT_TRUE(QFileInfo(clipferrytest::moviesFolder()).isDir());
    EXPECT_TRUE(scanner.folders().isEmpty());
}

TEST_F(ScreenRecordScannerTest, AFolderWithSubfoldersKeepsThemAndItself)
{
    // The name "0" gives time 0, the start of 1970, which is long expired.
    makeRecording(QStringLiteral("7"), QStringLiteral("0.flv"), 5);
    makeRecording(QStringLiteral("7/keep"), QStringLiteral("other.flv"), 5);
    ScreenRecordScanner scanner;
    ASSERT_TRUE(scanner.scanLive(QStringLiteral("7")));
    EXPECT_TRUE(scanner.deleteIfExpired(QStringLiteral("7")));
    EXPECT_FALSE(QFileInfo::exists(clipferrytest::recordingsRoot() + QStringLiteral("7/0.flv")));
    // Only the files directly in the folder are deleted. The subfolder and its content stay, and
    // so "7" itself has to stay.
    EXPECT_TRUE(QFileInfo::exists(clipferrytest::recordingsRoot() + QStringLiteral("7/keep/other.flv")));
}

TEST_F(ScreenRecordScannerTest, ServerListAndStatusesAcrossRecords)
{
    makeRecording(QStringLiteral("5"), QStringLiteral("1.flv"), 3);
    makeRecording(QStringLiteral("5"), QStringLiteral("2.flv"), 3);
    QDir().mkpath(clipferrytest::recordingsRoot() + QStringLiteral("none"));
    ScreenRecordScanner scanner;
    ASSERT_TRUE(scanner.scanAll());
    // The doubled records show which calls below act on all records of a live and which on one.
    ASSERT_TRUE(scanner.scanAll()); // every record twice

    struct Case
    {
        const char *name;
        QString liveId;
        QList<QPair<QString, int>> server;
        bool uploaded;
    };
    // A live counts as uploaded when each of its local files is in the service's list with status
    // 2; the order of the list doesn't matter. Status 1 or a file absent from the list gives
    // false. A recorded folder without files passes with nothing to check, while a live without a
    // record doesn't.
    const Case cases[] = {
        {"all held", QStringLiteral("5"), {{QStringLiteral("2.flv"), 2}, {QStringLiteral("1.flv"), 2}}, true},
        {"one not held yet", QStringLiteral("5"), {{QStringLiteral("1.flv"), 2}, {QStringLiteral("2.flv"), 1}}, false},
        {"one unknown", QStringLiteral("5"), {{QStringLiteral("1.flv"), 2}}, false},
        {"a folder without files", QStringLiteral("none"), {}, true},
        {"no record", QStringLiteral("absent"), {{QStringLiteral("1.flv"), 2}}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scanner.isUploadedOnServer(c.liveId, c.server), c.uploaded) << c.name;

    // Sets the status in both records of the live, so the loop below finds 2.flv marked twice.
    scanner.setFileStatus(QStringLiteral("5"), QStringLiteral("2.flv"), 2);
    int marked = 0;
    for (const ClipFerry::ScreenRecordFolder &folder : scanner.folders()) {
        for (const ClipFerry::ScreenRecordFileInfo &file : folder.files)
            marked += file.status == 2 ? 1 : 0;
    }
    EXPECT_EQ(marked, 2) << "both records of the live id";
    // Counts within a single record: one uploaded file, although two records hold it.
    EXPECT_EQ(scanner.uploadedCount(QStringLiteral("5")), 1);
    EXPECT_EQ(scanner.uploadedCount(QStringLiteral("absent")), 0);
    // Each call takes away one record, so the third finds none and returns false.
    EXPECT_TRUE(scanner.removeFolder(QStringLiteral("5")));
    EXPECT_TRUE(scanner.removeFolder(QStringLiteral("5")));
    EXPECT_FALSE(scanner.removeFolder(QStringLiteral("5")));
}

} // namespace
