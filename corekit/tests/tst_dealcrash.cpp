// Crash handling in child processes that really crash: the dump writer leaves its file, the
// stand-in helper records the arguments it was started with.
#include <corekit/dealcrash.h>

#include "systemtestsupport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Expected in both upload texts below. crash() does not hand it to the crashing program as an
// argument, so the two sides must agree on the same text.
const QString kService = QStringLiteral("http://127.0.0.1:9/svc");

// Text makes crash() point PATH at a folder without gdb. Core leaves PATH as copyEnvironment()
// gave it, so such a case needs gdb installed.
enum class DumpKind { Text, Core };

// One crash to provoke. crash() does not read the signal field; the tests compare it with the
// signal that came back.
struct CrashCase
{
    const char *kind;
    int signal;
    bool upload;
    bool tip;
    // False leaves the folder without a "dumper" link, so the dump writer cannot be started from
    // there.
    bool dumperThere;
    DumpKind dump;
};

// What one crash left behind. The bytes of the first dump are copied here because crash() deletes
// the dump files before it returns.
struct CrashRun
{
    // Stays -1 when the child's answer holds no number under "signal", which matches no real
    // signal.
    int signal = -1;
    QStringList dumps;        // names of the "*.dmp" files of the crash folder
    QByteArray firstDump;     // the first one's bytes
    QStringList otherFiles;   // anything else left there
    QStringList helperCalls;  // one argument text per start of the helper
};

// Lists compared as text, so that a failure reads well.
std::string text(const QStringList &list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

QByteArray readDumpFile(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file; the content checks
    // of the tests then fail.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CrashTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(app.isValid()); }

    // Prepares the folder, lets the copied program crash, then collects the signal, the files and
    // the helper's starts. The copy is called "crashkid", the name the dump checks look for. A
    // test may call this several times on the same folder, so leftovers of the previous run are
    // cleared on the way.
    CrashRun crash(const CrashCase &c)
    {
        const QString folder = app.path();
        const QString kid = systemtest::copyChild(folder, QStringLiteral("crashkid"));
        EXPECT_FALSE(kid.isEmpty());
        // QFile::link() does not replace an existing name, and a case without the dump writer must
        // not find the link of an earlier case.
        QFile::remove(folder + QStringLiteral("/dumper"));
        if (c.dumperThere) {
            EXPECT_TRUE(QFile::link(systemtest::binFolder() + QStringLiteral("/dumper"),
                                    folder + QStringLiteral("/dumper")));
        }
        // The helper is the test's child program under another name. On a second call the link
        // already exists and stays in use, so the result is not checked.
        QFile::link(testsupport::childProgram(), folder + QStringLiteral("/helper"));
        const QString record = folder + QStringLiteral("/helper-calls.txt");
        // Without this, the starts recorded for an earlier case of the same test would be counted
        // again.
        QFile::remove(record);

        QMap<QString, QString> env = systemtest::copyEnvironment();
        env.insert(QStringLiteral("TAVORA_TEST_HELPER_RECORD"), record);
        if (c.dump == DumpKind::Text)
            env.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent")); // no gdb: the text dump
        // The crash happens one process further down: the "reap" child is given the program with
        // its arguments and answers with a JSON object, from which the signal is read below.
        const QJsonObject result = testsupport::childResult(
            folder,
            {QStringLiteral("reap"), kid, QStringLiteral("crash"), QString::fromLatin1(c.kind), folder,
             c.upload ? QStringLiteral("1") : QStringLiteral("0"), c.tip ? QStringLiteral("1") : QStringLiteral("0")},
            env);

        CrashRun run;
        run.signal = result.value(QStringLiteral("signal")).toInt(-1);
        const QDir crashFolder(folder + QStringLiteral("/crash"));
        // Hidden files are listed too, so a leftover dot file shows up in otherFiles. A missing
        // crash folder gives an empty list, the same as no dump.
        for (const QString &name : crashFolder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            if (name.endsWith(QLatin1String(".dmp")))
                run.dumps << name;
            else
                run.otherFiles << name;
        }
        QFile calls(record);
        // No record file means that no start was recorded, and helperCalls stays empty.
        if (calls.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : calls.readAll().split('\n')) {
                // The newline after the last record leaves an empty piece behind the split.
                if (line.isEmpty())
                    continue;
                const QJsonArray args = QJsonDocument::fromJson(line).array();
                EXPECT_EQ(args.size(), 1) << line.toStdString(); // exactly one argument per start
                run.helperCalls << args.at(0).toString();
            }
        }
        // Makes the comparison independent of the order in which the helpers wrote. Expected lists
        // must therefore be in text order: "showCrashTip", "uploadDump", "uploadLog".
        run.helperCalls.sort();
        if (!run.dumps.isEmpty())
            run.firstDump = readDumpFile(crashFolder.filePath(run.dumps.first()));
        // The next crash in this folder must find its own dump alone, or the checks for exactly
        // one dump would fail.
        for (const QString &dump : run.dumps)
            QFile::remove(crashFolder.filePath(dump));
        return run;
    }

    QString dumpArgument() const
    {
        // Both values go into one arg() call, so a percent sign inside the service or the path is
        // not taken for a place marker.
        return QStringLiteral("uploadDump<****>%1<****>1<****>42<****>%2").arg(kService, app.path());
    }
    QString logArgument() const
    {
        // The folder is used twice: with /tmp/x the text ends in "/tmp/x<****>/tmp/x/log<****>1".
        return QStringLiteral("uploadLog<****>%1<****>1<****>42<****>%2<****>%2/log<****>1").arg(kService, app.path());
    }

    QTemporaryDir app;
};

} // namespace

TEST_F(CrashTest, EveryCrashSignalWritesADumpAndStartsBothUploads)
{
    const CrashCase cases[] = {
        {"segv", SIGSEGV, true, false, true, DumpKind::Text},
        {"bus", SIGBUS, true, false, true, DumpKind::Text},
        {"ill", SIGILL, true, false, true, DumpKind::Text},
        {"fpe", SIGFPE, true, false, true, DumpKind::Text},
        {"abort", SIGABRT, true, false, true, DumpKind::Text},
        {"overflow", SIGSEGV, true, false, true, DumpKind::Text}, // handled on the alternate stack
    };
    for (const CrashCase &c : cases) {
        SCOPED_TRACE(c.kind);
        const CrashRun run = crash(c);
        EXPECT_EQ(run.signal, c.signal); // the process still ends by its signal
        // Guards the following checks, and on failure ends the whole test, including the cases
        // still to come.
        ASSERT_EQ(run.dumps.size(), 1);
        EXPECT_TRUE(run.otherFiles.isEmpty()) << run.otherFiles.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(text(run.helperCalls), text(QStringList{dumpArgument(), logArgument()}));
    }
}

TEST_F(CrashTest, TextDumpWithoutUploads)
{
    const CrashRun run = crash({"segv", SIGSEGV, false, false, true, DumpKind::Text});
    ASSERT_EQ(run.signal, SIGSEGV);
    EXPECT_TRUE(run.helperCalls.isEmpty()); // uploads off: the dump writer alone
    ASSERT_EQ(run.dumps.size(), 1);
    // Named by time first, so that text order is time order.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_crashkid_\\d+\\.dmp$"))
                    .match(run.dumps.first())
                    .hasMatch())
        << run.dumps.first().toStdString();

    const QString dump = QString::fromUtf8(run.firstDump);
    EXPECT_TRUE(dump.startsWith(QStringLiteral("TAVORA CRASH DUMP (text)\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("program: crashkid\n")));
    // On Linux, code 1 of SIGSEGV is SEGV_MAPERR, an access to an unmapped address, which fits the
    // fault address 0 checked next.
    EXPECT_TRUE(dump.contains(QStringLiteral("signal: 11 (SIGSEGV) code 1\n"))) << dump.left(2000).toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("fault address: 0x0000000000000000\n")));
#if defined(__x86_64__)
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n  rip +0x[0-9a-f]{16}\\n")).match(dump).hasMatch());
    // On x86-64 the cr2 register holds the address of the page fault, so it must show the same
    // null address in sixteen digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n  cr2 +0x0{16}\\n")).match(dump).hasMatch());
#endif
    EXPECT_TRUE(dump.contains(QStringLiteral("(crashed)")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("stack from 0x[0-9a-f]{16} \\(2048 bytes\\)")).match(dump).hasMatch());
    EXPECT_TRUE(dump.contains(QStringLiteral("memory map:\n")));
    EXPECT_TRUE(dump.contains(app.path() + QStringLiteral("/crashkid"))); // the program's own mapping
}

TEST_F(CrashTest, CrashOnAnotherThreadNamesThatThread)
{
    const CrashRun run = crash({"thread", SIGSEGV, true, false, true, DumpKind::Text});
    ASSERT_EQ(run.signal, SIGSEGV);
    ASSERT_EQ(run.dumps.size(), 1);
    EXPECT_EQ(text(run.helperCalls), text(QStringList{dumpArgument(), logArgument()}));

    // The dump writer was given the worker's id, not the process's, and found the record.
    const QString dump = QString::fromUtf8(run.firstDump);
    const QRegularExpressionMatch process = QRegularExpression(QStringLiteral("\\nprocess: (\\d+)\\n")).match(dump);
    const QRegularExpressionMatch thread = QRegularExpression(QStringLiteral("\\nthread: (\\d+)\\n")).match(dump);
    ASSERT_TRUE(process.hasMatch() && thread.hasMatch()) << dump.left(500).toStdString();
    // On Linux the main thread's id equals the process id, so differing numbers prove that a
    // worker was recorded.
    EXPECT_NE(thread.captured(1), process.captured(1));
    EXPECT_TRUE(dump.contains(QStringLiteral("\n  ") + thread.captured(1) + QStringLiteral(" (crashed) ")))
        << dump.left(3000).toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("signal: 11 (SIGSEGV) code 1\n")));
}

TEST_F(CrashTest, CoreThroughGdbWhenItIsThere)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        GTEST_SKIP() << "gdb is not installed";
    const CrashRun run = crash({"abort", SIGABRT, true, false, true, DumpKind::Core});
    EXPECT_EQ(run.signal, SIGABRT);
    ASSERT_EQ(run.dumps.size(), 1);
    EXPECT_TRUE(run.otherFiles.isEmpty()); // no temporary file left
    // The literal is in two parts because E is a hex digit: written together, the escape would run
    // on and read \x7fE.
    EXPECT_TRUE(run.firstDump.startsWith("\x7f" "ELF"));
    // Makes sure that the two-byte type field at offset 16 of the ELF header is there before it is
    // read.
    ASSERT_GT(run.firstDump.size(), 18);
    EXPECT_EQ(quint8(run.firstDump.at(16)), 4); // ET_CORE
    EXPECT_EQ(text(run.helperCalls), text(QStringList{dumpArgument(), logArgument()}));
}

TEST_F(CrashTest, BreakpointDoesNothingButEnds)
{
    // Uploads and message are both switched on, so their absence comes from the signal and not
    // from the settings.
    const CrashRun run = crash({"trap", SIGTRAP, true, true, true, DumpKind::Text});
    EXPECT_EQ(run.signal, SIGTRAP);
    EXPECT_TRUE(run.dumps.isEmpty());
    EXPECT_TRUE(run.helperCalls.isEmpty()); // no upload and no message either
}

TEST_F(CrashTest, MessageIsTheHelpersJob)
{
    const QString tip = QStringLiteral("showCrashTip<****>1<****>crashed, restarting");
    // Without uploads: the dump, then the message.
    CrashRun run = crash({"segv", SIGSEGV, false, true, true, DumpKind::Text});
    EXPECT_EQ(run.dumps.size(), 1);
    EXPECT_EQ(text(run.helperCalls), text(QStringList{tip}));

    // With uploads: all three.
    run = crash({"fpe", SIGFPE, true, true, true, DumpKind::Text});
    EXPECT_EQ(run.dumps.size(), 1);
    // The message stands first because the recorded calls are sorted, not because it was started
    // first.
    EXPECT_EQ(text(run.helperCalls), text(QStringList{tip, dumpArgument(), logArgument()}));

    // A dump writer that cannot be started: no dump and no uploads, but the message still.
    run = crash({"segv", SIGSEGV, true, true, false, DumpKind::Text});
    EXPECT_EQ(run.signal, SIGSEGV);
    EXPECT_TRUE(run.dumps.isEmpty());
    EXPECT_EQ(text(run.helperCalls), text(QStringList{tip}));
}

TEST(CoreDumps, LimitRaisedToTheHardLimit)
{
    QFile pattern(QStringLiteral("/proc/sys/kernel/core_pattern"));
    const bool hasPattern = pattern.open(QIODevice::ReadOnly) && !pattern.readLine().trimmed().isEmpty();
    // Runs in a child, so that the changed limit does not stay with the test process.
    const QJsonObject r = testsupport::childResult(testsupport::appFolder(), {QStringLiteral("core-dumps")});
    EXPECT_TRUE(r.value(QStringLiteral("raised")).toBool());
    // Core dumps count as on when the kernel has a pattern and the hard limit is not zero; raising
    // the soft limit to a hard limit of zero still allows no core file.
    EXPECT_EQ(r.value(QStringLiteral("on")).toBool(), hasPattern && !r.value(QStringLiteral("hardZero")).toBool());
}
