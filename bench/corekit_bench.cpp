// Report records per second through CoreKit::logReport_ACTION into "log.db", from 1 and from 4 threads.
// Each iteration writes a batch and ends when the last record of the batch is in the file.
#include <benchmark/benchmark.h>

#include <corekit/corekit.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kBatch = 400;

QString g_dbPath;

qint64 rowCount()
{
    qint64 count = -1;
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench_reader"));
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT max(id) FROM log_table")) && query.next())
            count = query.value(0).toLongLong();
    }
    return count;
}

void BM_ReportAction(benchmark::State &state)
{
    const int threads = static_cast<int>(state.range(0));
    CoreKit *kit = CoreKit::Instance();
    qint64 expected = rowCount();
    for (auto _ : state) {
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([kit, t, threads] {
                for (int i = t; i < kBatch; i += threads)
                    kit->logReport_ACTION({QStringLiteral("Bench::run"), QStringLiteral("click"), i});
            });
        }
        for (auto &writer : writers)
            writer.join();
        expected += kBatch;
        while (rowCount() < expected)
            QThread::usleep(500);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_ReportAction)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // BENCH_APP_DIR picks the folder (and so the disk) that holds "log.db".
    const QString base = qEnvironmentVariable("BENCH_APP_DIR");
    QTemporaryDir dir(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/corekit_bench-XXXXXX")
                                     : base + QStringLiteral("/corekit_bench-XXXXXX"));
    if (!dir.isValid())
        return 1;
    qputenv("TAVORA_APP_DIR", dir.path().toUtf8());
    g_dbPath = dir.path() + QStringLiteral("/log.db");

    // The first report starts the writer thread, which creates the file and its table.
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("Bench::main"), QStringLiteral("start")});
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_reader"));
    reader.setDatabaseName(g_dbPath);
    reader.open();
    while (rowCount() < 1)
        QThread::msleep(1);

    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
