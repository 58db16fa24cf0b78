// Report records into "log.db": stored per second from 1, 4 and 8 threads beside raw SQLite batched
// inserts of the same rows, and what one report costs the thread that makes it.
#include <benchmark/benchmark.h>

#include <corekit/corekit.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <thread>
#include <vector>

namespace {

// Records one iteration of the throughput benchmarks writes, shared out among the threads.
constexpr int kBatch = 20000;
// Rows per transaction of the raw baseline, as the report writer commits them.
constexpr int kRowsPerCommit = 2000;

QString g_folder;

qint64 storedRecords()
{
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("bench_reader")));
    return query.exec(QStringLiteral("SELECT max(id) FROM log_table")) && query.next() ? query.value(0).toLongLong()
                                                                                      : 0;
}

void waitForRecords(qint64 count)
{
    while (storedRecords() < count)
        QThread::usleep(200);
}

void reportAction(int i)
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("Bench::run"), QStringLiteral("click"), i});
}

// From the first report to the last record in the file: the sustained rate of the whole road.
void BM_ReportsStored(benchmark::State &state)
{
    const int threads = int(state.range(0));
    qint64 expected = storedRecords();
    for (auto _ : state) {
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([t, threads] {
                for (int i = t; i < kBatch; i += threads)
                    reportAction(i);
            });
        }
        for (auto &writer : writers)
            writer.join();
        expected += kBatch;
        waitForRecords(expected);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_ReportsStored)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: the rows such reports become, inserted by one connection with the report
// writer's settings (write-ahead log, synchronous=NORMAL) and batch size.
void BM_RawSqliteBatched(benchmark::State &state)
{
    const QString path = g_folder + QStringLiteral("/raw.db");
    QFile::remove(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_raw"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        query.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS log_table (id integer PRIMARY KEY AUTOINCREMENT,content varchar(255));"));
        const QString time = QString::number(QDateTime::currentMSecsSinceEpoch());
        QStringList rows;
        for (int i = 0; i < kBatch; ++i) {
            rows.append(QStringLiteral("{\"category\":\"ACTION\",\"content\":{\"actionargv\":%1,\"actionname\":"
                                       "\"click\",\"function\":\"Bench::run\"},\"level\":\"debug\",\"log_time\":\"%2\"}")
                            .arg(i)
                            .arg(time));
        }
        for (auto _ : state) {
            for (int start = 0; start < kBatch; start += kRowsPerCommit) {
                query.exec(QStringLiteral("BEGIN IMMEDIATE"));
                query.prepare(QStringLiteral("INSERT INTO log_table(content) VALUES(?)"));
                for (int i = start; i < start + kRowsPerCommit; ++i) {
                    query.addBindValue(rows.at(i));
                    query.exec();
                }
                query.exec(QStringLiteral("COMMIT"));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_raw"));
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RawSqliteBatched)->UseRealTime()->Unit(benchmark::kMillisecond);

// What a report costs its caller. Every few thousand reports the clock stops until they are
// stored, so that each report is really queued (none meets a full queue) while the writer
// thread works beside the caller as in a program.
template <typename Report>
void callerCost(benchmark::State &state, Report report)
{
    constexpr int kStoreEvery = 4096;
    qint64 expected = storedRecords();
    int unstored = 0;
    int i = 0;
    for (auto _ : state) {
        report(i++);
        if (++unstored == kStoreEvery) {
            state.PauseTiming();
            expected += unstored;
            unstored = 0;
            waitForRecords(expected);
            state.ResumeTiming();
        }
    }
    waitForRecords(expected + unstored);
    state.SetItemsProcessed(state.iterations());
}

void BM_CallerCostAction(benchmark::State &state)
{
    callerCost(state, reportAction);
}
BENCHMARK(BM_CallerCostAction);

// The socket worker's report of a received package.
void BM_CallerCostKeyed(benchmark::State &state)
{
    callerCost(state, [](int) {
        CoreKit::Instance()->report(QStringLiteral("SOCKET"),
                                    {{QStringLiteral("function"), QStringLiteral("SocketWorker::procData")},
                                     {QStringLiteral("receiveType"), QStringLiteral("CHAT_BROADCAST")}});
    });
}
BENCHMARK(BM_CallerCostKeyed);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // BENCH_APP_DIR picks the folder (and so the disk) that holds "log.db".
    const QString base = qEnvironmentVariable("BENCH_APP_DIR");
    QTemporaryDir dir((base.isEmpty() ? QDir::tempPath() : base) + QStringLiteral("/corekit_bench-XXXXXX"));
    if (!dir.isValid())
        return 1;
    g_folder = dir.path();
    qputenv("TAVORA_APP_DIR", dir.path().toUtf8());
    // A burst of a whole batch fits the queue, so the throughput figures count no drops.
    {
        QFile ini(dir.path() + QStringLiteral("/tavora.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write("[logreport]\nqueuelimit=" + QByteArray::number(kBatch) + "\n");
    }

    // The first report starts the writer thread, which creates the file and its table.
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("Bench::main"), QStringLiteral("start")});
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_reader"));
    reader.setDatabaseName(dir.path() + QStringLiteral("/log.db"));
    reader.open();
    waitForRecords(1);

    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
