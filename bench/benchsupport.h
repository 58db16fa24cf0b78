// What the benchmarks that report share: a temporary application folder and the records in its "log.db".
#pragma once

#include <benchmark/benchmark.h>

#include <QString>

#include <functional>

namespace benchsupport {

// Runs the registered benchmarks with a temporary application folder (below BENCH_APP_DIR when
// that is set, which picks the disk of "log.db"); `prepare` may write into it before the first
// report starts the report writer.
int run(int argc, char **argv, const std::function<void(const QString &folder)> &prepare = {});

// The folder run() made.
QString appFolder();

// The highest row id of "log.db": the records stored so far.
qint64 storedRecords();
void waitForRecords(qint64 count);

// Runs `work` (one report each) as the benchmark's loop. Every few thousand iterations the
// clock stops until the records are stored, so that each report is really queued (none
// meets a full queue) while the writer thread works beside the loop as in a program.
template <typename Work>
void timedReports(benchmark::State &state, Work &&work)
{
    constexpr int kStoreEvery = 4096;
    qint64 expected = storedRecords();
    int unstored = 0;
    for (auto _ : state) {
        work();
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

} // namespace benchsupport
