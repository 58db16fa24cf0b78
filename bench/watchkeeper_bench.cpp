// The log daemon's cycle over 10,000 rows of "log.db": read, delete and the form body built, beside
// the same rows only read and deleted. Goal: a whole cycle in at most 100 ms, far inside the
// daemon's sending period of 3000 ms.
#include <benchmark/benchmark.h>

#include "benchsupport.h"

#include <watchkeeper/reportform.h>

#include <corekit/logdbmanager.h>

#include <QStringList>

#include <memory>

namespace {

constexpr int kRows = 10000;

// Rows as the report writers store them: a compact record of a few hundred bytes each.
QStringList rows()
{
    QStringList records;
    records.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        records << QStringLiteral("{\"category\":\"ACTION\",\"content\":{\"actionname\":\"ChatForm::m_pSendBtn BtnClicked \","
                                  "\"function\":\"ChatForm::onSendClicked\",\"n\":%1},\"log_time\":\"2026-12-17 10:00:00.%2\","
                                  "\"live_id\":\"live-20483\",\"user_id\":\"1001\",\"user_type\":3,\"class_type\":3,"
                                  "\"level\":1,\"program\":\"tavora\"}")
                       .arg(i)
                       .arg(i % 1000, 3, 10, QLatin1Char('0'));
    }
    return records;
}

// One iteration: the rows stored while the clock stands, then the daemon's reader at work.
template <typename Cycle>
void cycles(benchmark::State &state, Cycle &&cycle)
{
    static const QStringList stored = rows();
    logDBManager writer;
    writer.createDB();
    const std::unique_ptr<logDBManager> reader(logDBManager::createReader(QStringLiteral("kxDeamon_logdb")));
    for (auto _ : state) {
        state.PauseTiming();
        writer.insertLogs(stored);
        state.ResumeTiming();
        QStringList records;
        reader->queryLogTexts(records);
        reader->clearLogData();
        cycle(records);
        if (records.size() < kRows)
            state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DaemonCycle(benchmark::State &state)
{
    const QString info = reportform::clientInfo(QStringLiteral("0000000000000000ABCD"), QStringLiteral("1.0.0.1"));
    cycles(state, [&info](const QStringList &records) {
        QString body = reportform::formBody(records, 1700000000000, info, QStringLiteral("10.0.0.7"));
        benchmark::DoNotOptimize(body);
    });
}
BENCHMARK(BM_DaemonCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DaemonReadAndClearOnly(benchmark::State &state)
{
    cycles(state, [](const QStringList &records) { benchmark::DoNotOptimize(records); });
}
BENCHMARK(BM_DaemonReadAndClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store's debug lines, one a query, would stand in the timings.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    return benchsupport::run(argc, argv);
}
