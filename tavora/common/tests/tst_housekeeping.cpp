// Housekeeping of the log and crash folders, and the log upload through a helper program of ours.
#include <common/housekeeping.h>

#include "commontestsupport.h"

#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>
#include <wirelink/wirelink.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <gtest/gtest.h>

using commontest::fileNames;
using commontest::IniValue;
using commontest::writeFile;

namespace {

// A fixed moment in UTC, so the file times depend neither on the clock nor on the time zone of the
// machine.
const QDateTime Base(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);

// A file and its modification time in minutes after Base; a negative time makes a folder.
struct Entry
{
    const char *name;
    // A 7 stands for 08:07; two entries may share a number, which gives files of equal age.
    int minutes;
};

QStringList namesOf(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    // Lists are compared position by position, so sorting lets a case name its files in whatever
    // order reads best.
    list.sort();
    return list;
}

} // namespace

// Logs whose names begin with tavora form one group and the other logs a second, and each group is
// counted by itself. Every case fills a folder of its own, cleans it once and compares what is
// left.
TEST(CleanLogFolder, KeepsTheSixNewestOfEachGroup)
{
    struct Case
    {
        const char *what;
        std::vector<Entry> entries;
        // Files only; folders are checked separately after the cleaning.
        QStringList kept;
    };
    // In the last case the two upper-case names count with o3 to o7. That makes seven in the
    // second group, so TAVORA-1.log, the oldest, is the one to go.
    const Case cases[] = {
        {"seven of the program, three others: only the oldest of the seven goes",
         {{"tavora-1.log", 1}, {"tavora-2.log", 2}, {"tavora-3.log", 3}, {"tavora-4.log", 4}, {"tavora-5.log", 5},
          {"tavora-6.log", 6}, {"tavora-7.log", 7}, {"pusher-1.log", 0}, {"pusher-2.log", 1}, {"helper.log", 2}},
         namesOf({"tavora-2.log", "tavora-3.log", "tavora-4.log", "tavora-5.log", "tavora-6.log", "tavora-7.log",
                  "pusher-1.log", "pusher-2.log", "helper.log"})},
        {"six of each stay whole",
         {{"tavora-a.log", 1}, {"tavora-b.log", 2}, {"tavora-c.log", 3}, {"tavora-d.log", 4}, {"tavora-e.log", 5},
          {"tavora-f.log", 6}, {"o1.log", 1}, {"o2.log", 2}, {"o3.log", 3}, {"o4.log", 4}, {"o5.log", 5}, {"o6.log", 6}},
         namesOf({"tavora-a.log", "tavora-b.log", "tavora-c.log", "tavora-d.log", "tavora-e.log", "tavora-f.log", "o1.log",
                  "o2.log", "o3.log", "o4.log", "o5.log", "o6.log"})},
        {"by time, not by name; the newest is oldest by name",
         {{"tavora-z.log", 1}, {"tavora-y.log", 2}, {"tavora-x.log", 3}, {"tavora-w.log", 4}, {"tavora-v.log", 5},
          {"tavora-u.log", 6}, {"tavora-a.log", 7}, {"tavora-b.log", 8}},
         namesOf({"tavora-x.log", "tavora-w.log", "tavora-v.log", "tavora-u.log", "tavora-a.log", "tavora-b.log"})},
        {"equal times: the paths decide, the lowest go first",
         {{"tavora-h.log", 5}, {"tavora-g.log", 5}, {"tavora-f.log", 5}, {"tavora-e.log", 5}, {"tavora-d.log", 5},
          {"tavora-c.log", 5}, {"tavora-b.log", 5}, {"tavora-a.log", 5}},
         namesOf({"tavora-c.log", "tavora-d.log", "tavora-e.log", "tavora-f.log", "tavora-g.log", "tavora-h.log"})},
        {"the name is compared with its case; other suffixes and folders are no logs",
         {{"TAVORA-1.log", 1}, {"TAVORA-2.log", 2}, {"o3.log", 3}, {"o4.log", 4}, {"o5.log", 5}, {"o6.log", 6},
          {"o7.log", 7}, {"tavora-old.txt", 0}, {"tavora-old.log.1", 0}, {"folder.log", -1}},
         namesOf({"TAVORA-2.log", "o3.log", "o4.log", "o5.log", "o6.log", "o7.log", "tavora-old.txt",
                  "tavora-old.log.1"})},
    };
    for (const Case &c : cases) {
        // A new folder for each case, removed with its contents at the end of the round, so no
        // case sees the files of another.
        QTemporaryDir folder;
        for (const Entry &entry : c.entries) {
            const QString path = folder.filePath(QString::fromLatin1(entry.name));
            if (entry.minutes < 0)
                QDir().mkpath(path);
            else
                writeFile(path, Base.addSecs(entry.minutes * 60));
        }
        corekit::cleanLogFolder(folder.path());
        // An expectation rather than an assertion, so the remaining cases still run after a
        // failure, and c.what tells which one it was.
        EXPECT_EQ(fileNames(folder.path()), c.kept) << c.what;
        for (const Entry &entry : c.entries) {
            if (entry.minutes < 0) {
                EXPECT_TRUE(QDir(folder.filePath(QString::fromLatin1(entry.name))).exists()) << c.what;
            }
        }
    }
}

TEST(CleanLogFolder, DebugInstallationsKeepEverything)
{
    // Has to live until the cleaning is done, since the setting is meant to hold only as long as
    // this object.
    IniValue debug(QStringLiteral("/debug/enable"), 1);
    QTemporaryDir folder;
    // Nine files of one group are three more than a normal cleaning would keep, so the count shows
    // whether anything was deleted.
    for (int i = 0; i < 9; ++i)
        writeFile(folder.filePath(QStringLiteral("tavora-%1.log").arg(i)), Base.addSecs(i * 60));
    corekit::cleanLogFolder(folder.path());
    EXPECT_EQ(fileNames(folder.path()).size(), 9);
}

TEST(CleanCrashFolder, KeepsTheLastSixInPathOrder)
{
    const QString crash = reportlog::appFolder() + QStringLiteral("/crash");
    // The cleaning takes no path and works on the application's own folder, so files left there by
    // an earlier run would count among the six.
    QDir(crash).removeRecursively();
    // Times run against the names: only the path order counts.
    const char *names[] = {"a.dmp", "b.crash", "c.dmp", "d.crash", "e.dmp", "f.crash", "g.dmp", "h.crash"};
    // a.dmp gets minute 8 and is the newest, h.crash gets minute 1 and is the oldest. Cleaning by
    // age would delete g and h instead of a and b.
    for (int i = 0; i < 8; ++i)
        writeFile(crash + QLatin1Char('/') + QString::fromLatin1(names[i]), Base.addSecs((8 - i) * 60));
    // The 0 sorts before the letters, so this file and the folder below would be the first to go
    // if they were counted.
    writeFile(crash + QStringLiteral("/0-notes.txt"));
    QDir().mkpath(crash + QStringLiteral("/0-folder.dmp"));

    {
        // In a block of its own, so that the setting ends before the second cleaning. Nine files
        // are the eight crash files and the notes.
        IniValue debug(QStringLiteral("/debug/enable"), 1);
        corekit::cleanCrashFolder();
        EXPECT_EQ(fileNames(crash).size(), 9) << "a debug installation deleted crash files";
    }
    // Both suffixes count as one group: of eight files the first two by path, a.dmp and b.crash,
    // are deleted.
    corekit::cleanCrashFolder();
    EXPECT_EQ(fileNames(crash),
              namesOf({"0-notes.txt", "c.dmp", "d.crash", "e.dmp", "f.crash", "g.dmp", "h.crash"}));
    EXPECT_TRUE(QDir(crash + QStringLiteral("/0-folder.dmp")).exists());
}

// The helper program of the application folder, in our own form: it writes the argument it got
// to a file, one line a start.
class LogUpload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = reportlog::appFolder();
        m_calls = m_app + QStringLiteral("/helper-calls.txt");
        // The helper only appends, so lines from an earlier test would be counted as starts of
        // this one.
        QFile::remove(m_calls);
        QFile helper(m_app + QStringLiteral("/helper"));
        ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
        // The script finds its output file from its own path, which has to agree with m_calls. It
        // appends, so helpers started one after another do not overwrite each other's lines.
        helper.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/helper-calls.txt\"\n");
        helper.close();
        // Without the execute permission the script could not be started as a program.
        helper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QDir(m_app).mkpath(QStringLiteral("log"));
        QDir(m_app).mkpath(QStringLiteral("pusher_log-1"));
        QDir(m_app).mkpath(QStringLiteral("clipferrylog-2"));
        writeFile(m_app + QStringLiteral("/notes_log-3.txt")); // a file, not a folder

        // The server address, client type and user id set here turn up again as fixed texts in
        // field(), so the two places have to change together.
        WireLink::client_serverIp = QStringLiteral("svc.classroom.local");
        DataSingleton::Instance()->setClientType(2);
        Mirrow::getInstance()->m_pJoinRoomInfo->user_id = QStringLiteral("teacher-1");
    }
    void TearDown() override
    {
        QFile::remove(m_app + QStringLiteral("/helper"));
        QDir(m_app + QStringLiteral("/pusher_log-1")).removeRecursively();
        QDir(m_app + QStringLiteral("/clipferrylog-2")).removeRecursively();
        QFile::remove(m_app + QStringLiteral("/notes_log-3.txt"));
    }

    // The helpers run as processes of their own, so their lines may come late and in any order.
    // This waits for the number asked for, then sorts. When the time runs out it returns what
    // there is, and the caller's comparison fails with it.
    QStringList calls(int atLeast)
    {
        QStringList lines;
        testsupport::waitUntil(
            [&] {
                QFile file(m_calls);
                // Each try reads the file from its start, so the lines of the try before have to
                // go.
                lines.clear();
                if (file.open(QIODevice::ReadOnly))
                    lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                return lines.size() >= atLeast;
            },
            10000);
        lines.sort();
        return lines;
    }

    // The one argument the helper is expected to get: seven parts joined by the separator, with
    // the folder sixth and the flag last. The flag is 1 for the folder named log and 0 for the
    // other two.
    QString field(const QString &folder, const char *mainFlag) const
    {
        return QStringList{QStringLiteral("uploadLog"), QStringLiteral("svc.classroom.local"), QStringLiteral("2"),
                           QStringLiteral("teacher-1"), m_app, folder, QString::fromLatin1(mainFlag)}
            .join(QStringLiteral("<****>"));
    }

    QString m_app;
    QString m_calls;
};

TEST_F(LogUpload, OneHelperStartForEachLogFolder)
{
    {
        // Started first, so a helper it started would write first.
        IniValue debug(QStringLiteral("/debug/enable"), 1);
        corekit::uploadLogFolders();
    }
    corekit::uploadLogFolders();
    QStringList expected{field(m_app + QStringLiteral("/log"), "1"), field(m_app + QStringLiteral("/clipferrylog-2"), "0"),
                         field(m_app + QStringLiteral("/pusher_log-1"), "0")};
    expected.sort();
    // The whole list is compared, so a line for the notes file, which is no folder, would fail the
    // test as well as a missing one.
    EXPECT_EQ(calls(3), expected);
}

TEST_F(LogUpload, TheEndOfTheProgramUploadsThenCleansTheCrashes)
{
    const QString crash = m_app + QStringLiteral("/crash");
    QDir(crash).removeRecursively();
    // Seven files, one more than the cleaning keeps, so that six remaining files show that it ran.
    for (int i = 0; i < 7; ++i)
        writeFile(crash + QStringLiteral("/%1.dmp").arg(i));
    corekit::uploadLogsAndCleanCrashes();
    EXPECT_EQ(calls(3).size(), 3);
    EXPECT_EQ(fileNames(crash).size(), 6);
}
