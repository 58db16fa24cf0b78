// The whiteboard's arithmetic on the paths that run per page and per pen sample: a page of 1000
// strokes of 100 points written as cache lines and read back at another size, the pressure curve
// and the speed width per sample. The page drawn on screen is measured in whiteboardsurface_bench.cpp,
// which holds the program's main.
#include "pagecacheline.h"
#include "pressurecurve.h"
#include "strokefunctions.h"
#include "strokesamplering.h"

#include <benchmark/benchmark.h>

#include <wirelink/device_struct.h>

#include <QByteArrayList>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kStrokes = 1000;
constexpr int kPoints = 100;

// Pencil strokes as a drawing surface samples them: sub-pixel positions, a width and a time at each.
std::vector<std::unique_ptr<device_struct>> page()
{
    std::mt19937 random(7);
    std::vector<std::unique_ptr<device_struct>> strokes;
    for (int s = 0; s < kStrokes; ++s) {
        auto stroke = std::make_unique<device_struct>();
        stroke->type = ElementPencil;
        stroke->ppt_id = QStringLiteral("ppt-501");
        stroke->color = QColor(238, 43, 35);
        stroke->line_width = 3;
        stroke->width = 1280;
        stroke->height = 720;
        stroke->pencil_id = s + 1;
        double x = random() % 1280, y = random() % 720;
        for (int p = 0; p < kPoints; ++p) {
            x += (int(random() % 700) - 350) / 100.0;
            y += (int(random() % 700) - 350) / 100.0;
            stroke->points.append({x, y, 1.5f + float(random() % 100) / 100.0f, 100000 + (s * kPoints + p) * 8});
        }
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

QByteArrayList pageLines()
{
    QByteArrayList lines;
    for (const auto &stroke : page())
        lines << pagecache::penToCacheLine(stroke.get()).toLatin1() + '\n';
    return lines;
}

void BM_WritePageLines(benchmark::State &state)
{
    const auto strokes = page();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const auto &stroke : strokes)
            bytes += pagecache::penToCacheLine(stroke.get()).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["strokes"] = kStrokes;
}
BENCHMARK(BM_WritePageLines)->Unit(benchmark::kMillisecond);

void BM_ReadPageLines(benchmark::State &state)
{
    const QByteArrayList lines = pageLines();
    qint64 total = 0;
    for (const QByteArray &line : lines)
        total += line.size();
    for (auto _ : state) {
        int read = 0;
        for (const QByteArray &line : lines)
            read += pagecache::penFromCacheLine(line, 1920, 1080) != nullptr;
        if (read != kStrokes)
            state.SkipWithError("not every line was read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * total);
    state.counters["strokes"] = kStrokes;
}
BENCHMARK(BM_ReadPageLines)->Unit(benchmark::kMillisecond);

void BM_PressureCurveValue(benchmark::State &state)
{
    PressureCurve curve;
    curve.fromString(QStringLiteral("0,0;0.0349794,0.0717822;0.105848,0.0907353;0.205837,0.109142;"
                                    "0.329745,0.321319;0.437506,0.61487;0.610961,0.855278;1,1;"));
    double pressure = 0.0;
    for (auto _ : state) {
        pressure += 0.001;
        if (pressure > 1.0)
            pressure = 0.0;
        benchmark::DoNotOptimize(curve.value(pressure));
    }
}
BENCHMARK(BM_PressureCurveValue);

// What the pencil does per mouse sample: the keep rule, the width and the smoothing ring.
void BM_MouseSample(benchmark::State &state)
{
    StrokeSampleRing ring;
    ring.reset(10);
    PenPoint last{0, 0, 3.0f, 0};
    int samples = 0;
    for (auto _ : state) {
        const PenPoint next{last.x + 3.5, last.y + 1.25, 0.0f, last.time + 16};
        if (stroke::isSampleWorthKeeping(last, next, 2, 10)) {
            PenPoint kept = next;
            kept.pressure = stroke::strokeWidthForSpeed(last, next, ++samples, 3.0);
            ring.push(StrokeSample{QPointF(kept.x, kept.y), kept.pressure});
            benchmark::DoNotOptimize(ring.average());
            last = kept;
        }
    }
}
BENCHMARK(BM_MouseSample);

} // namespace
