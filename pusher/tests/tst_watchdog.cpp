// The stream watchdog. In programs of their own, which it ends, side by side: without progress it
// ends the process 10 to 11 s after its start, with a non-zero code and "pusher restart..."
// stored; progress keeps it alive; a stop and a start give the whole 10 s again. In this
// process: a stop in the middle of its wait returns at once, and a stop of an idle watchdog only
// resets it, each reported.
#include <pusher/pushingdeamonthread.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qint64 kThresholdMs = 10000;
// One check period after the threshold, and what a busy machine adds to it.
constexpr qint64 kLatestMs = kThresholdMs + PushingDeamonThread::kCheckPeriodMs + 5000;

// A probe program run in an application folder of its own.
class Probe
{
public:
    explicit Probe(const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVORA_APP_DIR"), m_folder.path());
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pusher_test_watchdog"), arguments);
        EXPECT_TRUE(m_process.waitForStarted(10000));
    }
    ~Probe()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Notes the end time once it has ended; whether it has.
    bool poll()
    {
        m_output += m_process.readAllStandardOutput();
        if (m_endMs < 0 && m_process.state() == QProcess::NotRunning) {
            m_endMs = QDateTime::currentMSecsSinceEpoch();
            m_output += m_process.readAllStandardOutput();
        }
        return m_endMs >= 0;
    }
    qint64 endMs() const { return m_endMs; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

    // The last time it printed for the word ("start", "progress").
    qint64 last(const char *word) const
    {
        qint64 at = -1;
        for (const QByteArray &line : m_output.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2 && fields.at(0) == word)
                at = fields.at(1).toLongLong();
        }
        return at;
    }
    int count(const char *word) const { return int(m_output.count(QByteArray(word) + ' ')); }

    // The texts of its watchdog's records, in order.
    QStringList records() const
    {
        QStringList texts;
        for (const reportlog::Row &row : reportlog::readRows(m_folder.path() + QStringLiteral("/log.db"))) {
            const QJsonObject content =
                QJsonDocument::fromJson(row.content.toUtf8()).object().value(QStringLiteral("content")).toObject();
            texts.append(content.value(QStringLiteral("result")).toString());
        }
        return texts;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QByteArray m_output;
    qint64 m_endMs = -1;
};

} // namespace

TEST(WatchdogProcess, WithoutProgressItEndsTheProcessAfterTheThresholdAndProgressOrARestartPutsItOff)
{
    Probe stalled({QStringLiteral("stall")});
    Probe fed({QStringLiteral("fed"), QStringLiteral("4000")});
    Probe restarted({QStringLiteral("restarted"), QStringLiteral("6000")});
    EXPECT_TRUE(testsupport::waitUntil([&] { return stalled.poll() & fed.poll() & restarted.poll(); },
                                       int(6000 + kLatestMs + 10000)));

    for (Probe *probe : {&stalled, &fed, &restarted}) {
        EXPECT_EQ(probe->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe->exitCode(), PushingDeamonThread::kStalledExitCode);
        // Its last words reached the log before the process was gone.
        const QStringList records = probe->records();
        ASSERT_FALSE(records.isEmpty());
        EXPECT_EQ(records.last(), QStringLiteral("pusher restart..."));
        EXPECT_EQ(records.count(QStringLiteral("pusher restart...")), 1);
    }

    const qint64 stallWaited = stalled.endMs() - stalled.last("start");
    EXPECT_GE(stallWaited, kThresholdMs);
    EXPECT_LE(stallWaited, kLatestMs);

    EXPECT_GE(fed.count("progress"), 10);
    const qint64 fedWaited = fed.endMs() - fed.last("progress");
    EXPECT_GE(fedWaited, kThresholdMs);
    EXPECT_LE(fedWaited, kLatestMs);

    EXPECT_EQ(restarted.count("start"), 2);
    const qint64 restartWaited = restarted.endMs() - restarted.last("start");
    EXPECT_GE(restartWaited, kThresholdMs) << "the second start has the whole threshold";
    EXPECT_LE(restartWaited, kLatestMs);
    EXPECT_EQ(restarted.records(), (QStringList{QStringLiteral("stop monitor pushing thread."),
                                                QStringLiteral("start monitor pushing thread..."),
                                                QStringLiteral("stop monitor pushing thread."),
                                                QStringLiteral("start monitor pushing thread..."),
                                                QStringLiteral("pusher restart...")}));
}

TEST(Watchdog, AStopInTheMiddleOfItsWaitReturnsAtOnceAndAStopOfAnIdleOneOnlyResetsIt)
{
    const qint64 mark = reportlog::mark();
    PushingDeamonThread watchdog;
    watchdog.stop(); // idle: a reset and its report
    watchdog.start(QThread::InheritPriority);
    ASSERT_TRUE(watchdog.isRunning());
    // Into its third wait, well before the threshold.
    testsupport::waitUntil([] { return false; }, 2400);
    QElapsedTimer stopping;
    stopping.start();
    watchdog.stop();
    EXPECT_LT(stopping.elapsed(), PushingDeamonThread::kCheckPeriodMs - 100) << "the wait was cut short";
    EXPECT_FALSE(watchdog.isRunning());

    QStringList texts;
    for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("PUSHER")))
        texts.append(record.value(QStringLiteral("content")).toObject().value(QStringLiteral("function")).toString()
                     + QStringLiteral(": ")
                     + record.value(QStringLiteral("content")).toObject().value(QStringLiteral("result")).toString());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("PushingDeamonThread::stop: stop monitor pushing thread."),
                                  QStringLiteral("PushingDeamonThread::run: start monitor pushing thread..."),
                                  QStringLiteral("PushingDeamonThread::stop: stop monitor pushing thread.")}));

    // Started again after the stop, it runs, and a stop ends it again.
    watchdog.start(QThread::InheritPriority);
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(watchdog.isRunning());
    watchdog.stop();
    EXPECT_FALSE(watchdog.isRunning());
}
