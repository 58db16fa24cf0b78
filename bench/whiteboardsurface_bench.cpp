// The whiteboard's page on screen: a page of 10,000 pencil strokes read from its cache file and
// drawn by the image worker, beside the same curve pieces drawn straight with QPainter; and the
// GUI thread's share of showing a page: composing the worker's two images under the board, and
// one repaint of a full surface. The program's own main: the surface needs an application.
#include "imageworker.h"
#include "pencilinstrument.h"

#include <whiteboard/imagearea.h>
#include <whiteboard/pagecache.h>

#include <corekit/totalcommon.h>
#include <wirelink/device_struct.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 32; // a word's stroke as the pencil keeps it: 3 at the press, 28 moves, the release
const QSize kStored(1280, 720);
const QSize kSurface(1920, 1080);

// Mouse strokes as the pencil keeps them: three samples at the press, then one every few pixels
// with the speed width, ending at half a pixel.
std::vector<std::unique_ptr<device_struct>> pencilPage(int strokes)
{
    std::mt19937 random(11);
    std::vector<std::unique_ptr<device_struct>> page;
    page.reserve(size_t(strokes));
    for (int s = 0; s < strokes; ++s) {
        auto stroke = std::make_unique<device_struct>();
        stroke->type = ElementPencil;
        stroke->ppt_id = QStringLiteral("c91f");
        stroke->color = QColor(238, 43, 35);
        stroke->line_width = 3;
        stroke->width = kStored.width();
        stroke->height = kStored.height();
        stroke->pencil_id = s + 1;
        double x = 40 + random() % (kStored.width() - 80);
        double y = 40 + random() % (kStored.height() - 80);
        double heading = (random() % 628) / 100.0;
        PenPoint press{x, y, 3.0f, 0};
        stroke->points << press << press << press;
        for (int p = 0; p < kPoints - 4; ++p) {
            heading += (int(random() % 100) - 50) / 120.0;
            x = qBound(2.0, x + 5 * std::cos(heading), kStored.width() - 2.0);
            y = qBound(2.0, y + 5 * std::sin(heading), kStored.height() - 2.0);
            stroke->points.append({x, y, 1.5f + float(random() % 450) / 100.0f, 25 * (p + 1)});
        }
        stroke->points.append({x + 2, y + 1, 0.5f, 25 * kPoints});
        page.push_back(std::move(stroke));
    }
    return page;
}

// A page file of that many strokes in the application folder, once per size.
QString pageKey(int strokes)
{
    const QString key = QStringLiteral("/pptImage-bench-c91f-%1-0").arg(strokes);
    const QString path = pagecache::cacheFilePath(key);
    if (QFile::exists(path))
        return key;
    pagecache::ensureCacheFolder(pagecache::cacheFolder());
    for (const auto &stroke : pencilPage(strokes))
        pagecache::appendPenToPageCache(stroke.get(), key);
    return key;
}

// The worker's images of a page, as they reach the surface.
struct PageImages
{
    std::unique_ptr<QImage> board;
    std::unique_ptr<QImage> lower;
};

PageImages drawnPage(int strokes)
{
    ImageWorker worker;
    worker.setSize(kSurface);
    PageImages images;
    QObject::connect(&worker, &ImageWorker::imageFinish, [&](QImage *image, int) {
        (images.board ? images.lower : images.board).reset(image);
    });
    worker.slot_receiveLoadOf(pageKey(strokes), QStringLiteral("c91f"), 3, 0, false);
    return images;
}

// The worker's whole road: the file read line by line, each element rebuilt at the surface's
// size and drawn into the two images by its instrument.
void BM_WorkerDrawsACachedPage(benchmark::State &state)
{
    const int strokes = int(state.range(0));
    const QString key = pageKey(strokes);
    ImageWorker worker;
    worker.setSize(kSurface);
    int images = 0;
    QObject::connect(&worker, &ImageWorker::imageFinish, [&](QImage *image, int) {
        delete image;
        ++images;
    });
    for (auto _ : state)
        worker.slot_receiveLoadOf(key, QStringLiteral("c91f"), 3, 0, false);
    if (images != 2 * int(state.iterations()))
        state.SkipWithError("the worker did not draw every page");
    state.counters["strokes"] = strokes;
}
BENCHMARK(BM_WorkerDrawsACachedPage)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same curve pieces, dots and tails on one painter, from strokes already in memory at the
// surface's size: the floor the worker is measured against.
void BM_PlainPainterDrawsTheSameStrokes(benchmark::State &state)
{
    const int strokes = int(state.range(0));
    auto page = pencilPage(strokes);
    const double sx = double(kSurface.width()) / kStored.width();
    const double sy = double(kSurface.height()) / kStored.height();
    for (auto &stroke : page) {
        for (PenPoint &point : stroke->points) {
            point.x = std::trunc(point.x * sx);
            point.y = std::trunc(point.y * sy);
        }
    }
    auto mid = [](const PenPoint &a, const PenPoint &b) { return QPointF((a.x + b.x) / 2, (a.y + b.y) / 2); };
    for (auto _ : state) {
        QImage board(kSurface, QImage::Format_ARGB32_Premultiplied);
        board.fill(Qt::transparent);
        QPainter painter(&board);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto &stroke : page) {
            const QVector<PenPoint> &p = stroke->points;
            QPointF lastMid;
            float lastWidth = 0;
            for (int j = 0; j + 2 < p.size(); ++j) {
                const float width = (p[j].pressure + p[j + 1].pressure + p[j + 2].pressure) / 3;
                painter.setPen(QPen(QBrush(stroke->color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                if (p[j].x == p[j + 2].x && p[j].y == p[j + 2].y && p[j].x == p[j + 1].x && p[j].y == p[j + 1].y) {
                    painter.drawPoint(QPointF(p[j].x, p[j].y));
                    continue;
                }
                QPainterPath piece(mid(p[j], p[j + 1]));
                piece.cubicTo(mid(p[j], p[j + 1]), QPointF(p[j + 1].x, p[j + 1].y), mid(p[j + 1], p[j + 2]));
                painter.drawPath(piece);
                lastMid = mid(p[j + 1], p[j + 2]);
                lastWidth = width;
            }
            drawStrokeTail(painter, lastMid, QPointF(p.last().x, p.last().y), lastWidth, stroke->color);
        }
        painter.end();
        benchmark::DoNotOptimize(board.constBits());
    }
    state.counters["strokes"] = strokes;
}
BENCHMARK(BM_PlainPainterDrawsTheSameStrokes)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The GUI thread's share of a page: the worker's two images put under a full board that already
// holds drawing. It does not depend on the number of strokes.
void BM_GuiComposesTheWorkersImages(benchmark::State &state)
{
    const PageImages images = drawnPage(int(state.range(0)));
    ImageArea surface;
    surface.resizeImages(kSurface);
    const QImage drawn = images.board->copy(0, 0, kSurface.width() / 2, kSurface.height());
    for (auto _ : state) {
        state.PauseTiming();
        surface.clearImages();
        {
            QPainter painter(&surface.getImage());
            painter.drawImage(0, 0, drawn);
        }
        state.ResumeTiming();
        surface.drawImageUnder(*images.board);
        surface.drawImageUnder(*images.lower);
    }
    state.counters["strokes"] = double(state.range(0));
}
BENCHMARK(BM_GuiComposesTheWorkersImages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One repaint of a full surface on screen: both layers over the whole widget.
void BM_GuiRepaintsAFullSurface(benchmark::State &state)
{
    const PageImages images = drawnPage(int(state.range(0)));
    ImageArea surface;
    surface.resizeImages(kSurface);
    surface.drawImageUnder(*images.board);
    surface.setLowerImage(*images.lower);
    surface.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        surface.repaint();
    state.counters["strokes"] = double(state.range(0));
}
BENCHMARK(BM_GuiRepaintsAFullSurface)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A display is used when there is one; without, the off-screen platform paints the same way.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    totalcommon::setApplicationFolder(folder.path());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
