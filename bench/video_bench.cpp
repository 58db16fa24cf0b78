// The hand-over of one video frame from the engine to a tile: the RTC partner's copy of the engine's
// frame into a KXVideoFrame and the video widget's copy of that (AVideoWidget::deliverFrame), for a
// six-seat tile's frame and a 720p frame.
// Goal: far below one frame's time at 30 fps (33 ms) on one core, for both sizes.
//
//   build/bench/video_bench                      (taskset -c 0 build/bench/video_bench: one core)
#include "avideowidget.h"
#include "kxvideoframe.h"
#include "videopartneragora.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

namespace {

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
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * int64_t(y.size() + u.size() + v.size()));
}
BENCHMARK(FrameHandOver)->Args({320, 180})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
