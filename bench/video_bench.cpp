// The frame path from the engine to the screen: an I420 frame handed to the external renderer on
// the engine's thread until it is painted in a tile's widget, and its steps alone (the partner's
// and the renderer's copies, the widget's copy, the upload and draw of the YUV renderer), for a
// six-seat tile's frame, 640x360 and 720p.
// Goal: 30 fps at 1280x720 on one core using at most half of it: FramePathToScreen below 16 ms of
// the process's CPU time a frame (its threads and the renderer's together).
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" env LP_NUM_THREADS=0 taskset -c 0 build/bench/video_bench
#include "avideowidget.h"
#include "kxvideoframe.h"
#include "videopartneragora.h"
#include "videorendereropengl.h"
#include "videorenderimpl.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// An I420 frame of one colour as the engine hands it to a renderer.
class EngineFrame : public agora::media::IVideoFrame
{
public:
    EngineFrame(int width, int height)
        : m_frame(width, height, width, width / 2, width / 2)
    {
        std::vector<unsigned char> y(m_frame.planeSize(0), 81), u(m_frame.planeSize(1), 90), v(m_frame.planeSize(2), 240);
        m_frame.copyPlane(0, y.data(), y.size());
        m_frame.copyPlane(1, u.data(), u.size());
        m_frame.copyPlane(2, v.data(), v.size());
    }
    ~EngineFrame() override = default;
    const unsigned char *buffer(PLANE_TYPE type) const override { return m_frame.buffer(type); }
    int stride(PLANE_TYPE type) const override { return m_frame.stride(type); }
    int width() const override { return m_frame.width(); }
    int height() const override { return m_frame.height(); }
    bool IsZeroSize() const override { return m_frame.isEmpty(); }
    const KXVideoFrame &record() const { return m_frame; }

private:
    KXVideoFrame m_frame;
};

int64_t frameBytes(int width, int height)
{
    return int64_t(width) * height * 3 / 2;
}

void FrameHandOver(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<unsigned char> y(std::size_t(width) * height, 81);
    std::vector<unsigned char> u(std::size_t(width / 2) * height / 2, 90);
    std::vector<unsigned char> v(std::size_t(width / 2) * height / 2, 240);
    agora::media::IVideoFrameObserver::VideoFrame frame{};
    frame.width = width;
    frame.height = height;
    frame.yStride = width;
    frame.uStride = width / 2;
    frame.vStride = width / 2;
    frame.yBuffer = y.data();
    frame.uBuffer = u.data();
    frame.vBuffer = v.data();

    // As a tile's owner wires them: the partner's frames straight into the widget. The widget is
    // not shown, so its repaint request costs nothing here.
    VideoPartnerAgora partner;
    AVideoWidget widget(320, 180);
    QObject::connect(&partner, &VideoPartnerBase::videoFrame, &widget,
                     [&widget](const KXVideoFrame &copy, const QString &) { widget.deliverFrame(copy, 0, false); },
                     Qt::DirectConnection);
    for (auto _ : state)
        partner.renderVideo(2001, frame);
    state.SetBytesProcessed(state.iterations() * frameBytes(width, height));
}
BENCHMARK(FrameHandOver)->Args({320, 180})->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

// The external renderer's copy and the widget's copy (not shown: no painting).
void RendererCopies(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const EngineFrame frame(width, height);
    AVideoWidget widget(320, 180);
    agora::media::ExternalVideoRenderContext context;
    context.view = &widget;
    VideoRenderImpl render(context, &widget);
    for (auto _ : state)
        benchmark::DoNotOptimize(render.deliverFrame(frame, 0, false));
    state.SetBytesProcessed(state.iterations() * frameBytes(width, height));
}
BENCHMARK(RendererCopies)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

// The YUV renderer alone: upload of the three planes and the draw, into an offscreen target of a
// tile's size, finished before the next.
void UploadAndDraw(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const EngineFrame frame(width, height);
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    {
        QOpenGLFramebufferObject target(320, 180);
        target.bind();
        VideoRendererOpenGL renderer(320, 180, 1.0);
        renderer.initialise(320, 180);
        renderer.setRotation(180, false);
        QOpenGLFunctions *gl = context.functions();
        if (renderer.renderFrame(frame.record()) != 0) {
            state.SkipWithError("the renderer draws nothing (shader files beside the program?)");
        } else {
            for (auto _ : state) {
                renderer.renderFrame(frame.record());
                gl->glFinish();
            }
        }
        renderer.releaseGL();
        target.release();
    }
    context.doneCurrent();
    state.SetBytesProcessed(state.iterations() * frameBytes(width, height));
}
BENCHMARK(UploadAndDraw)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

// The whole path: the engine's thread hands the frame to the renderer, the widget's queued signal
// brings it to the GUI thread, which paints it in a shown tile-sized widget (until the frame is
// swapped).
void FramePathToScreen(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const EngineFrame frame(width, height);
    AVideoWidget widget(320, 180);
    widget.show();
    QElapsedTimer shown;
    shown.start();
    int swapped = 0;
    QObject::connect(&widget, &QOpenGLWidget::frameSwapped, [&swapped] { ++swapped; });
    while (!widget.isVisible() && shown.elapsed() < 5000)
        QCoreApplication::processEvents();
    agora::media::ExternalVideoRenderContext context;
    context.view = &widget;
    auto *render = new VideoRenderImpl(context, &widget);

    std::mutex lock;
    std::condition_variable wake;
    int requested = 0;
    bool stop = false;
    std::thread engine([&] {
        int handled = 0;
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [&] { return stop || requested > handled; });
            if (stop)
                return;
            ++handled;
            guard.unlock();
            render->deliverFrame(frame, 0, false);
            guard.lock();
        }
    });
    // One frame from the engine's thread until it is on the screen.
    const auto handOne = [&] {
        const int before = swapped;
        {
            std::lock_guard<std::mutex> guard(lock);
            ++requested;
        }
        wake.notify_one();
        QElapsedTimer waited;
        waited.start();
        while (swapped == before && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return swapped != before;
    };
    // The first frame builds the program and the textures: not part of the steady path.
    if (!handOne())
        state.SkipWithError("the frame was never painted");
    for (auto _ : state) {
        if (!handOne()) {
            state.SkipWithError("the frame was never painted");
            break;
        }
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
    }
    wake.notify_one();
    engine.join();
    render->release();
    state.SetBytesProcessed(state.iterations() * frameBytes(width, height));
}
BENCHMARK(FramePathToScreen)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    // The renderer's records go to a log.db of a folder of the benchmark's own.
    QTemporaryDir folder;
    qputenv("TAVORA_APP_DIR", folder.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
