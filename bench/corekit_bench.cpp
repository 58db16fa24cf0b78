// Report records into "log.db": stored per second from 1, 4 and 8 threads beside raw SQLite batched
// inserts of the same rows, and what one report costs the thread that makes it.
#include <benchmark/benchmark.h>

#include <corekit/corekit.h>

#include "benchsupport.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <thread>
#include <vector>

namespace {

// Records one iteration of the throughput benchmarks writes, shared out among the threads.
constexpr int kBatch = 20000;
// Rows per transaction of the raw baseline, as the report writer commits them.
constexpr int kRowsPerCommit = 2000;

void reportAction(int i)
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("Bench::run"), QStringLiteral("click"), i});
}

// From the first report to the last record in the file: the sustained rate of the whole road.
void BM_ReportsStored(benchmark::State &state)
{
    const int threads = int(state.range(0));
    qint64 expected = benchsupport::storedRecords();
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
        benchsupport::waitForRecords(expected);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_ReportsStored)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: the rows such reports become, inserted by one connection with the report
// writer's settings (write-ahead log, synchronous=NORMAL) and batch size.
void BM_RawSqliteBatched(benchmark::State &state)
{
    const QString path = benchsupport::appFolder() + QStringLiteral("/raw.db");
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
            rows.append(QStringLiteral("{\"category\":\"ACTION\",\"content\":{\"actionargv\":%1,"
                                       "\"actionname\":\"click\",\"function\":\"Bench::run\"},\"level\":\"debug\","
                                       "\"log_time\":\"%2\"}")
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

// What a report costs its caller.
void BM_CallerCostAction(benchmark::State &state)
{
    int i = 0;
    benchsupport::timedReports(state, [&i] { reportAction(i++); });
}
BENCHMARK(BM_CallerCostAction);

// The socket worker's report of a received package.
void BM_CallerCostKeyed(benchmark::State &state)
{
    benchsupport::timedReports(state, [] {
        CoreKit::Instance()->report(QStringLiteral("SOCKET"),
                                    {{QStringLiteral("function"), QStringLiteral("SocketWorker::procData")},
                                     {QStringLiteral("receiveType"), QStringLiteral("CHAT_BROADCAST")}});
    });
}
BENCHMARK(BM_CallerCostKeyed);

} // namespace

int main(int argc, char **argv)
{
    // A burst of a whole batch fits the queue, so the throughput figures count no drops.
    return benchsupport::run(argc, argv, [](const QString &folder) {
        QFile ini(folder + QStringLiteral("/tavora.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[logreport]\nqueuelimit=" + QByteArray::number(kBatch) + "\n");
    });
}
