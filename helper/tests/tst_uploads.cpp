// The helper's uploads against the classroom service's log service: the log folder in copy and
// direct mode (what the archive holds, the working folder gone after success and kept after a
// failure), the newest dump, a refused upload, and the crash report in a temporary HOME.
#include "helperfixture.h"

#include <helper/helperrun.h>
#include <helper/uploadfiles.h>

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <thread>

namespace {

// Joins the fields in a fixed order: word, server, client type, user id, application folder, then
// whatever the word needs besides. For "uploadLog" these are the folder and "1" for copy mode or
// "0" for direct mode. The user id is fixed at 1001, the value a later test looks for in the
// upload's fields.
QString uploadArgument(const char *word, const QString &server, const QString &clientType, const QString &application,
                       const QStringList &more = {})
{
    return (QStringList{QString::fromLatin1(word), server, clientType, QStringLiteral("1001"), application} + more)
        .join(QStringLiteral("<****>"));
}

// Makes the parent folders first, since QFile does not create them. It has to return void because
// ASSERT_TRUE uses a plain return, which leaves only this helper: the calling test goes on. The
// file is closed when the function ends, so a run started afterwards finds the whole text.
void writeText(const QString &path, const QByteArray &text = "a line of the log\n")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Dates are relative to the current day because copy mode treats today's main log differently from
// older ones. On 2024-03-01, day(-1) gives "2024-02-29".
QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

// The folders beside the log folder that a copy made ("<log folder>-{uuid}").
QStringList copyFolders(const QString &application)
{
    // The log folder itself does not match, as the pattern needs the hyphen and the braces. An
    // application folder without copies gives an empty list.
    return QDir(application).entryList({QStringLiteral("log-{*}")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// Gives each test its own temporary application folder, so logs, dumps and copies of one test
// cannot be found by the next.
class Uploads : public HelperFixture
{
protected:
    void SetUp() override
    {
        HelperFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on the
        // folder.
        ASSERT_TRUE(m_app.isValid());
    }

    QString app() const { return m_app.path(); }

    // Runs the argument to its end; false when it started nothing.
    bool runToEnd(const QString &argument, int timeoutMs = 30000)
    {
        HelperRun run(argument);
        // The spy is connected before start(), so that an end signalled during start() is counted
        // too.
        QSignalSpy ended(&run, &HelperRun::ended);
        if (!run.start())
            return false;
        // A timeout is recorded as a failure, but the result is still true: true says that the run
        // was started, not that its upload succeeded.
        EXPECT_TRUE(testsupport::waitUntil([&] { return ended.count() == 1; }, timeoutMs)) << "the run did not end";
        return true;
    }

    QTemporaryDir m_app;
};

// Copy mode takes a main log only if it carries today's date. With yesterday's as the sole file
// nothing is left to send, so start() returns false and no copy may stay behind.
TEST_F(Uploads, CopyModeWithOnlyYesterdaysMainLogSendsNothingAndRemovesTheCopy)
{
    writeText(app() + QStringLiteral("/log/tavora-%1.log").arg(day(-1)));
    // Taken before the run, so that the query below sees only events recorded from here on and not
    // those of earlier tests.
    const int since = s_service->nextSeq();
    EXPECT_FALSE(runToEnd(uploadArgument("uploadLog", server(), QStringLiteral("2"), app(),
                                         {app() + QStringLiteral("/log"), QStringLiteral("1")})));
    EXPECT_TRUE(copyFolders(app()).isEmpty());
    EXPECT_TRUE(QFile::exists(app() + QStringLiteral("/log/tavora-%1.log").arg(day(-1))));
    EXPECT_TRUE(s_service->events({{QStringLiteral("event"), QStringLiteral("device_log_upload")}}, since).isEmpty());
}

TEST_F(Uploads, CopyModeSendsTodaysMainLogAndTheOthersAndRemovesOnlyTheCopy)
{
    const QString log = app() + QStringLiteral("/log");
    // Of the five files three should be sent. The main log of two days ago and notes.txt are left
    // out, while the pusher log goes although it is three days old: the date rule holds for the
    // main log alone.
    writeText(log + QStringLiteral("/tavora-%1.log").arg(day(-2)));
    writeText(log + QStringLiteral("/tavora-%1.log").arg(day(0)), "today's lines\n");
    writeText(log + QStringLiteral("/pusher-%1.log").arg(day(-3)));
    writeText(log + QStringLiteral("/.hidden.log"));
    writeText(log + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(runToEnd(uploadArgument("uploadLog", server(), QStringLiteral("2"), app(), {log, QStringLiteral("1")})));

    const QList<QJsonObject> kept = uploads(1);
    // This must be a fatal check, because first() may not be called on an empty list.
    ASSERT_EQ(kept.size(), 1);
    const QJsonObject &upload = kept.first();
    EXPECT_TRUE(upload.value(QStringLiteral("sign_ok")).toBool()) << upload.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_TRUE(upload.value(QStringLiteral("md5_ok")).toBool());
    EXPECT_TRUE(upload.value(QStringLiteral("file_name")).toString().endsWith(QStringLiteral("_logs.zip")));
    EXPECT_TRUE(upload.value(QStringLiteral("file_name")).toString().startsWith(day(0)));
    EXPECT_EQ(entries(upload), (QStringList{QStringLiteral(".hidden.log"), QStringLiteral("pusher-%1.log").arg(day(-3)),
                                            QStringLiteral("tavora-%1.log").arg(day(0))}));
    // Today's log has a text different from writeText's default, so these bytes show that the
    // entry holds this very file.
    EXPECT_EQ(uploadedBytes(0, QStringLiteral("tavora-%1.log").arg(day(0))), QByteArray("today's lines\n"));
    EXPECT_EQ(field(upload, QStringLiteral("user_id")), QStringLiteral("1001"));
    EXPECT_EQ(field(upload, QStringLiteral("client_type")), QStringLiteral("2"));
    // The copy went with its success; the log folder itself stays as it was.
    EXPECT_TRUE(testsupport::waitUntil([&] { return copyFolders(app()).isEmpty(); }, 5000));
    // QDir::Hidden is needed to count .hidden.log; without it the untouched folder would give 4.
    EXPECT_EQ(QDir(log).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

TEST_F(Uploads, DirectModeSendsTheNewestMainLogWhateverItsDateAndRemovesTheFolder)
{
    // In direct mode the helper works in the given folder itself, here one named like a copy, and
    // removes that folder after success.
    const QString folder = app() + QStringLiteral("/log-{left-over}");
    writeText(folder + QStringLiteral("/tavora-2020-01-01.log"));
    // This log is the newest both by the date in its name and by the order of writing, so the test
    // does not settle which of the two decides.
    writeText(folder + QStringLiteral("/tavora-2020-01-02.log"));
    writeText(folder + QStringLiteral("/clipferry.log"));
    ASSERT_TRUE(runToEnd(uploadArgument("uploadLog", server(), QStringLiteral("3"), app(), {folder, QStringLiteral("0")})));
    const QList<QJsonObject> kept = uploads(1);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(entries(kept.first()), (QStringList{QStringLiteral("clipferry.log"), QStringLiteral("tavora-2020-01-02.log")}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !QFileInfo::exists(folder); }, 5000));
}

TEST_F(Uploads, AFailedUploadKeepsTheWorkingFolder)
{
    // Makes the service answer the log upload with status 500, so the run starts and ends normally
    // but its upload fails.
    control(QStringLiteral("https_force"), {{QStringLiteral("path"), QStringLiteral("/i/device/log/upload")},
                                            {QStringLiteral("status"), 500}, {QStringLiteral("body"), QStringLiteral("down")}});
    const QString folder = app() + QStringLiteral("/log-{kept}");
    writeText(folder + QStringLiteral("/tavora-2020-01-01.log"));
    ASSERT_TRUE(runToEnd(uploadArgument("uploadLog", server(), QStringLiteral("2"), app(), {folder, QStringLiteral("0")})));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/tavora-2020-01-01.log")));
    // The archive is built inside the working folder, so after a failure it is still there beside
    // the log.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*_logs.zip")}, QDir::Files).size(), 1);
}

TEST_F(Uploads, TheNewestDumpGoesAndAClientTypeThatIsNoNumberIsZero)
{
    const QString crash = app() + QStringLiteral("/crash");
    // The dumps are deliberately not written in date order: February's comes last, so a choice by
    // writing time would pick "middle dump" instead of March's.
    writeText(crash + QStringLiteral("/tavora_2024-01-01.dmp"), "old dump");
    writeText(crash + QStringLiteral("/tavora_2024-03-01.dmp"), "newest dump");
    writeText(crash + QStringLiteral("/tavora_2024-02-01.dmp"), "middle dump");
    // This file and the folder below would come after March's dump in name order. They show that
    // the suffix and the kind of entry are checked as well as the name.
    writeText(crash + QStringLiteral("/zz.crash"), "not a dump");
    QDir().mkpath(crash + QStringLiteral("/tavora_2025.dmp")); // a folder, not a dump
    ASSERT_TRUE(runToEnd(uploadArgument("uploadDump", server(), QStringLiteral("teacher"), app())));
    const QList<QJsonObject> kept = uploads(1);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().value(QStringLiteral("file_name")).toString(), QStringLiteral("tavora_2024-03-01.dmp"));
    EXPECT_EQ(uploadedBytes(0), QByteArray("newest dump"));
    EXPECT_TRUE(kept.first().value(QStringLiteral("sign_ok")).toBool());
    // Client type 0 is the service's kind 1.
    EXPECT_EQ(field(kept.first(), QStringLiteral("client_type")), QStringLiteral("1"));
}

TEST_F(Uploads, NothingToSendEndsAtOnceAndARefusedUploadEndsThroughItsReply)
{
    // Neither the crash folder nor the named log folder exists here, so both runs stop in start().
    EXPECT_FALSE(runToEnd(uploadArgument("uploadDump", server(), QStringLiteral("2"), app())));
    EXPECT_FALSE(runToEnd(uploadArgument("uploadLog", server(), QStringLiteral("2"), app(),
                                         {app() + QStringLiteral("/no-such-log"), QStringLiteral("1")})));
    // The uploader refuses to post without an address: its refusal ends the run at once.
    writeText(app() + QStringLiteral("/crash/a.dmp"), "dump");
    QElapsedTimer clock;
    clock.start();
    // The empty server still keeps its place between two separators, so the later fields do not
    // shift. The result is true because the run was started and then ended by the refusal.
    EXPECT_TRUE(runToEnd(uploadArgument("uploadDump", QString(), QStringLiteral("2"), app()), 10000));
    EXPECT_LT(clock.elapsed(), 10000);
}

// Points HOME at a temporary folder, so that the search for crash reports sees only what a test
// puts there. The variable belongs to the whole test process, hence the saved old value.
class CrashReport : public Uploads
{
protected:
    void SetUp() override
    {
        Uploads::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }
    void TearDown() override { qputenv("HOME", m_oldHome); }

    // Only builds the path. A test that needs the folder has to create it.
    QString reports() const { return m_home.path() + QStringLiteral("/Library/Logs/DiagnosticReports"); }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

TEST_F(CrashReport, WithoutTheReportFolderItEndsAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(runToEnd(uploadArgument("uploadCrash", server(), QStringLiteral("2"), app())));
    // The short limit shows that a missing report folder is not waited for.
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(CrashReport, AReportThatAppearsWhileItWaitsIsCopiedAndSent)
{
    // Without this folder the run would end at once, as in the test above, before the report could
    // appear.
    ASSERT_TRUE(QDir().mkpath(reports()));
    writeText(reports() + QStringLiteral("/other_2020-01-01-120000.crash"), "not ours");
    const QDateTime crashed = QDateTime::currentDateTime().addSecs(-2);
    const QString name = QStringLiteral("tavora_%1_host.crash").arg(crashed.toString(QStringLiteral("yyyy-MM-dd-hhmmss")));
    // The system's crash reporter writes the report a moment after the wait began.
    std::thread reporter([path = reports() + QLatin1Char('/') + name] {
        // A thread of its own can write the report while runToEnd occupies the test's thread. It
        // holds its own copy of the path.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("Process: tavora\n");
    });
    // The result is kept and checked only after join(): a failing ASSERT_TRUE returns from the
    // test, and destroying a thread not yet joined would terminate the program.
    const bool started = runToEnd(uploadArgument("uploadCrash", server(), QStringLiteral("2"), app()));
    reporter.join();
    ASSERT_TRUE(started);
    // The copy is renamed from the time in the report's name:
    // "tavora_2024-05-01-101500_host.crash" becomes "2024-05-01_10-15-00_crashMac.crash". The
    // upload uses the new name too.
    const QString copied = crashed.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral("_crashMac.crash");
    EXPECT_TRUE(QFileInfo::exists(app() + QStringLiteral("/crash/") + copied));
    const QList<QJsonObject> kept = uploads(1);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().value(QStringLiteral("file_name")).toString(), copied);
    EXPECT_EQ(uploadedBytes(0), QByteArray("Process: tavora\n"));

    // The same report again: its copy exists, so nothing is sent.
    std::thread again([path = reports() + QStringLiteral("/pusher_x.crash")] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("no time in the name\n");
    });
    // False means that neither the report already copied nor the new one, whose name holds no
    // time, led to an upload.
    EXPECT_FALSE(runToEnd(uploadArgument("uploadCrash", server(), QStringLiteral("2"), app())));
    again.join();
}

// The time needs an underscore before the date and six digits after it, and the first match
// counts: the second name gives May, not June. Four digits, or a hyphen before the date, give no
// time.
TEST(CrashReportName, TheDateAndTimePartOfAName)
{
    const struct
    {
        const char *name;
        const char *time;
    } cases[] = {
        {"tavora_2024-05-01-101500_host.crash", "2024-05-01T10:15:00"},
        {"pusher_x_2024-05-01-101500_2024-06-01-000000.crash", "2024-05-01T10:15:00"},
        {"tavora_2024-05-01-1015_host.crash", ""},
        {"tavora-2024-05-01-101500.crash", ""},
        {"tavora_2024-13-01-101500_host.crash", ""}, // matches the pattern, but no such date
        {"", ""},
    };
    for (const auto &c : cases) {
        const QDateTime time = helper::crashReportTime(QString::fromLatin1(c.name));
        // An invalid time is turned into an empty text, which equals the "" in the table.
        EXPECT_EQ(time.isValid() ? time.toString(Qt::ISODate) : QString(), QString::fromLatin1(c.time)) << c.name;
    }
}
