// The daily log file: line format, name and change of day, encoding, two writing processes, local-log switch.
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include "testsupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testsupport::finish;
using testsupport::logLines;
using testsupport::startChild;

namespace {

// Anchored at the start only: each test appends the expected text and its own "$". The digits are
// checked by shape, not as a real date, so the day-change test spells out its own patterns with
// fixed dates.
const QString kLinePrefix = QStringLiteral(R"(^\[DEBUG\]\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3}\] : )");

} // namespace

TEST(LogFile, DailyFileNameAndLineFormat)
{
    // The date is taken before and after the two writes, so a run that crosses midnight still
    // passes: a file under either day's name is accepted.
    const QDate firstDay = QDate::currentDate();
    CoreKit::Instance()->logMsg(QStringLiteral("x"), QStringLiteral("CLogHelper"));
    CoreKit::Instance()->logMsg(QStringLiteral("first line\nsecond line"), QStringLiteral("CLogHelper"));
    const QDate lastDay = QDate::currentDate();

    const QString folder = testsupport::appFolder() + QStringLiteral("/log/");
    const QString name = QStringLiteral("tavora-%1.log");
    EXPECT_TRUE(QFile::exists(folder + name.arg(firstDay.toString(QStringLiteral("yyyy-MM-dd"))))
                || QFile::exists(folder + name.arg(lastDay.toString(QStringLiteral("yyyy-MM-dd")))))
        << "no day file in " << folder.toStdString();

    const QStringList lines = logLines(testsupport::appFolder());
    // The line is searched for rather than expected first, because the log of this program's own
    // folder may hold other lines. The result is -1 when nothing matches, and the assertion below
    // stops the test before that is used as an index.
    const int at = lines.indexOf(QRegularExpression(kLinePrefix + QStringLiteral("x$")));
    ASSERT_GE(at, 0) << lines.join(QLatin1Char('\n')).toStdString();
    // The second argument of logMsg must leave no trace in the line.
    EXPECT_FALSE(lines.at(at).contains(QStringLiteral("CLogHelper")));
    // A text with a line break is written unchanged.
    ASSERT_GT(lines.size(), at + 2);
    // One call gives two lines in the file, and only the first carries the prefix. Anything that
    // reads the log line by line has to expect lines without a time stamp.
    EXPECT_TRUE(lines.at(at + 1).contains(QRegularExpression(kLinePrefix + QStringLiteral("first line$"))));
    EXPECT_EQ(lines.at(at + 2), QStringLiteral("second line"));
}

// The file holds the text as UTF-8 whatever the program's locale; a program started without
// LANG runs in the "C" locale.
TEST(LogFile, NonAsciiTextIsWrittenWholeInEveryLocale)
{
    // Characters of two, three and four bytes in UTF-8; the last one also takes two QChar units,
    // so code that handles single units would break it.
    const QString text = QString::fromUtf8("\u4e0a\u8bfe\u4e86 caf\u00e9 \u2014 \U0001F600");
    for (const char *locale : {"C", "C.UTF-8"}) {
        // A new folder for each locale, so that the count of one line below covers this child
        // alone.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The text travels as hex, which keeps the command line pure ASCII: the locale under test
        // cannot damage the argument before it reaches the log.
        auto child = startChild(dir.path(), {QStringLiteral("text"), QString::fromLatin1(text.toUtf8().toHex())},
                                false, {{QStringLiteral("LC_ALL"), QString::fromLatin1(locale)},
                                        {QStringLiteral("LANG"), QString::fromLatin1(locale)}});
        finish(*child);
        const QStringList lines = logLines(dir.path());
        ASSERT_EQ(lines.size(), 1) << locale;
        EXPECT_TRUE(lines.first().contains(QRegularExpression(kLinePrefix + QRegularExpression::escape(text) + "$")))
            << locale << ": " << lines.first().toStdString();
    }
}

// The child's wall clock starts shortly before midnight; the old day's file, written before by
// another process, keeps what it had plus the child's line from before midnight.
TEST(LogFile, TheFirstLineAfterMidnightGoesToTheNewDaysFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDate oldDay(2030, 3, 4);
    const QString logFolder = dir.filePath(QStringLiteral("log"));
    ASSERT_TRUE(QDir().mkpath(logFolder));
    const QString oldFile = logFolder + QStringLiteral("/tavora-2030-03-04.log");
    const QString newFile = logFolder + QStringLiteral("/tavora-2030-03-05.log");
    const QByteArray earlier = "[DEBUG][2030-03-04 08:00:00,000] : written earlier\n";
    {
        // The inner block closes the file, so the earlier line is on disk before the child starts.
        QFile file(oldFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }

    // Local time, 1.5 seconds before midnight. That is the room the child has to start and write
    // its first line on the old day.
    const qint64 start = QDateTime(oldDay, QTime(23, 59, 58, 500)).toMSecsSinceEpoch();
    // The dynamic loader loads the preloaded library ahead of the child's other libraries. It is
    // taken from the test program's own folder, and its start time is passed in the environment as
    // milliseconds since the epoch.
    auto child = startChild(dir.path(), {QStringLiteral("day-change")}, false,
                            {{QStringLiteral("LD_PRELOAD"), QCoreApplication::applicationDirPath()
                                                                + QStringLiteral("/libcorekit_clockshift.so")},
                             {QStringLiteral("TAVORA_TEST_CLOCK_START_MS"), QString::number(start)}});
    finish(*child);

    QFile oldDayFile(oldFile);
    ASSERT_TRUE(oldDayFile.open(QIODevice::ReadOnly));
    const QByteArray oldText = oldDayFile.readAll();
    // Must hold before the next step, which cuts off exactly this many bytes to leave only what
    // the child added.
    ASSERT_TRUE(oldText.startsWith(earlier)) << oldText.toStdString();
    const QStringList oldLines = QString::fromUtf8(oldText.mid(earlier.size())).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(oldLines.size(), 1) << oldText.toStdString();
    EXPECT_TRUE(oldLines.first().contains(QRegularExpression(
        QStringLiteral(R"(^\[DEBUG\]\[2030-03-04 23:59:5\d,\d{3}\] : before-midnight$)"))))
        << oldLines.first().toStdString();

    QFile newDayFile(newFile);
    ASSERT_TRUE(newDayFile.open(QIODevice::ReadOnly)) << "no file for the new day";
    const QStringList newLines = QString::fromUtf8(newDayFile.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(newLines.size(), 1);
    EXPECT_TRUE(newLines.first().contains(QRegularExpression(
        QStringLiteral(R"(^\[DEBUG\]\[2030-03-05 00:00:0\d,\d{3}\] : after-midnight$)"))))
        << newLines.first().toStdString();
    // Just the two days' files: a line filed under some other date would make a third.
    EXPECT_EQ(QDir(logFolder).entryList({QStringLiteral("tavora-*.log")}, QDir::Files).size(), 2);
}

TEST(LogFile, TwoProcessesWriteWholeLines)
{
    constexpr int kLines = 2000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString go = dir.filePath(QStringLiteral("go"));

    auto first = startChild(dir.path(), {QStringLiteral("lines"), QStringLiteral("A"), QString::number(kLines), go});
    auto second = startChild(dir.path(), {QStringLiteral("lines"), QStringLiteral("B"), QString::number(kLines), go});
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(second->waitForStarted());
    // Both wait for this file, so their writes overlap.
    QFile goFile(go);
    ASSERT_TRUE(goFile.open(QIODevice::WriteOnly));
    goFile.close();
    finish(*first);
    finish(*second);

    // The letter, the number and exactly 300 x up to the line end: a line that was cut, or has
    // part of another inside it, does not match.
    const QRegularExpression whole(kLinePrefix + QStringLiteral("([AB])-(\\d+)-x{300}$"));
    const QStringList lines = logLines(dir.path());
    QHash<QString, int> seen;
    int torn = 0;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = whole.match(line);
        if (!match.hasMatch()) {
            ++torn;
            continue;
        }
        // Keyed by letter and number, such as "A17", so a line written twice adds no second key.
        ++seen[match.captured(1) + match.captured(2)];
    }
    // The three checks complement each other. With 2000 lines from each child, 4000 lines and 4000
    // keys are due; one line lost and another doubled would still give 4000 lines, but only 3999
    // keys.
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lines.size(), 2 * kLines);
    EXPECT_EQ(seen.size(), 2 * kLines);
}

// The writer lock itself, with a critical section that a second process would visibly split.
TEST(LogFile, WriterLockExcludesOtherProcesses)
{
    constexpr int kRounds = 300;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lockFile = dir.filePath(QStringLiteral("ForAllProcessLocker.lock"));
    const QString trace = dir.filePath(QStringLiteral("trace"));
    const QString go = dir.filePath(QStringLiteral("go"));
    // The children are owned here, so an assertion that leaves the test early also destroys the
    // QProcess objects, which ends processes still running.
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char *tag : {"A", "B", "C"}) {
        children.push_back(startChild(dir.path(), {QStringLiteral("lock"), lockFile, trace, QString::fromLatin1(tag),
                                                   QString::number(kRounds), go}));
        ASSERT_TRUE(children.back()->waitForStarted());
    }
    QFile goFile(go);
    ASSERT_TRUE(goFile.open(QIODevice::WriteOnly));
    goFile.close();
    for (auto &child : children)
        finish(*child);

    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // 3 children with 300 rounds of two lines each make 1800 lines, and split() adds the empty
    // tail: 1801.
    ASSERT_EQ(lines.size(), 2 * 3 * kRounds + 1); // plus the empty tail after the last line end
    int split = 0;
    // Lines are taken in pairs; the last pair is 1798 and 1799, and the bound keeps the empty tail
    // at 1800 out.
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray &enter = lines.at(i);
        const QByteArray &leave = lines.at(i + 1);
        // A round is intact when its "+" line is followed directly by the same text with "-". If a
        // second process entered in between, the next line would end in "+" or carry other text.
        if (!enter.endsWith('+') || leave != enter.left(enter.size() - 1) + '-')
            ++split;
    }
    EXPECT_EQ(split, 0) << "critical sections of different processes overlapped";
}

TEST(LogFile, LinesOfTheModuleFileStayOffTheConsole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto child = startChild(dir.path(), {QStringLiteral("modules")}, true);
    finish(*child);
    const QString console = QString::fromUtf8(child->readAllStandardOutput());
    // This positive check gives the next one its meaning: with no console output at all, the
    // absence of the other text would prove nothing.
    EXPECT_TRUE(console.contains(QStringLiteral("in-file-and-console")));
    EXPECT_FALSE(console.contains(QStringLiteral("only-in-file")));

    const QString file = logLines(dir.path()).join(QLatin1Char('\n'));
    EXPECT_TRUE(file.contains(QStringLiteral("only-in-file")));
    EXPECT_TRUE(file.contains(QStringLiteral("in-file-and-console")));
}

// Each case is a fresh program in a fresh folder: the switch is read once per process.
TEST(LogFile, LocalLogSwitchWritesOneReadableLinePerRecord)
{
    // The whole readable line after the prefix. Fields without a value keep their label with
    // nothing after the colon, and the version comes from the same function the library offers, so
    // a new version needs no change here.
    const QString expectedLine = QString::fromUtf8(
        R"({"actionargv":0,"actionname":"click","function":"Child::main"})"
        "------ACTION---liveid:---classType:0---userID:---userType:0---version:")
        + totalcommon::getProductVersion();
    struct Case
    {
        const char *value; // nullptr: no ini file at all
        bool lineExpected;
    };
    // Only "true" and "1" switch the line on; "false" in either case, "0", an empty value and a
    // missing file leave it off.
    const Case cases[] = {{"true", true}, {"1", true}, {"false", false}, {"FALSE", false}, {"0", false},
                          {"", false}, {nullptr, false}};
    for (const Case &c : cases) {
        // A std::string must not be built from a null pointer, so the case without an ini file
        // gets its own label.
        const std::string label = c.value ? c.value : "(no ini)";
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (c.value) {
            // QSettings writes its file at the latest when it is destroyed, here at the end of the
            // block and so before the child reads it.
            QSettings ini(dir.filePath(QStringLiteral("tavora.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("/logreport/locallog"), QString::fromLatin1(c.value));
        }
        auto child = startChild(dir.path(), {QStringLiteral("report"), QStringLiteral("1")});
        finish(*child);

        // A fresh folder: the first record made "log.db" and is row 1.
        const QList<testsupport::Row> rows = testsupport::readRows(dir.filePath(QStringLiteral("log.db")));
        // The database row is expected in every case: the switch governs only the extra line in
        // the log file.
        ASSERT_EQ(rows.size(), 1) << label;
        EXPECT_EQ(rows.at(0).id, 1) << label;
        EXPECT_TRUE(rows.at(0).content.startsWith(QStringLiteral(R"({"category":"ACTION","content":{)")))
            << rows.at(0).content.toStdString();

        const QStringList lines = logLines(dir.path());
        const QStringList readable = lines.filter(QStringLiteral("------ACTION"));
        ASSERT_EQ(readable.size(), c.lineExpected ? 1 : 0) << label;
        if (c.lineExpected) {
            EXPECT_TRUE(readable.first().contains(QRegularExpression(
                kLinePrefix + QRegularExpression::escape(expectedLine) + QStringLiteral("$"))))
                << readable.first().toStdString();
        }
    }
}

TEST(LogFile, RecordsQueuedAtANormalExitAreStored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto child = startChild(dir.path(), {QStringLiteral("report"), QStringLiteral("300")});
    finish(*child);
    // All 300 records must be there once the child has ended, so its normal exit may not drop what
    // is still queued.
    EXPECT_EQ(testsupport::readRows(dir.filePath(QStringLiteral("log.db"))).size(), 300);
}
