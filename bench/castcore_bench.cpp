// The streaming layer's road for 1280x720 at 15 fps: the screen grabbed, scaled, encoded as H.264
// (with the sound as AAC) and muxed as FLV, against the baseline of grabbing and scaling alone in
// the same run. A window of the benchmark's own shows moving pictures in the grabbed area
// meanwhile, so that the encoder has work as in a class.
// Goal: the whole road in real time (15 pictures a second out) with at most half of one core
// more than the baseline. Each benchmark reports the cores it used ("cores": the process's CPU
// time over the wall time) and the pictures a second it delivered; the end says the difference.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/castcore_bench
#include "castoutput.h"
#include "picturescaler.h"
#include "screencapture.h"
#include "soundmixer.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace castcore;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrameRate = 15;
constexpr int kSeconds = 4;

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A window over the grabbed area that shows a new picture 15 times a second: a slowly moving
// gradient with a moving block of noise, from pictures made beforehand (so that making them costs
// nothing while measuring).
class MovingPictures
{
public:
    bool start()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        if (screen->root_depth != 24)
            return false;
        m_window = xcb_generate_id(m_connection);
        const uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, kWidth, kHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        m_context = xcb_generate_id(m_connection);
        xcb_create_gc(m_connection, m_context, m_window, 0, nullptr);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);

        std::mt19937 random(7);
        m_pictures.resize(16);
        for (std::size_t n = 0; n < m_pictures.size(); ++n) {
            std::vector<uint32_t> &picture = m_pictures[n];
            picture.resize(std::size_t(kWidth) * kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const int shift = int(n) * 8;
                    picture[std::size_t(y) * kWidth + x] = uint32_t(((x + shift) & 0xff) << 16 | ((y + shift) & 0xff) << 8 | ((x + y) & 0xff));
                }
            const int blockX = 100 + int(n) * 40;
            for (int y = 200; y < 456; ++y)
                for (int x = blockX; x < blockX + 256; ++x)
                    picture[std::size_t(y) * kWidth + x] = random() & 0xffffff;
        }
        m_thread = std::thread([this] { run(); });
        return true;
    }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

    ~MovingPictures() { stop(); }

private:
    void run()
    {
        // Strips that fit into a request of the core protocol.
        constexpr int kRows = 45;
        auto next = std::chrono::steady_clock::now();
        for (std::size_t n = 0; !m_stop; n = (n + 1) % m_pictures.size()) {
            const std::vector<uint32_t> &picture = m_pictures[n];
            for (int y = 0; y < kHeight; y += kRows)
                xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_context, kWidth, kRows, 0, int16_t(y), 0, 24,
                              uint32_t(kWidth * kRows * 4), reinterpret_cast<const uint8_t *>(picture.data() + std::size_t(y) * kWidth));
            xcb_flush(m_connection);
            next += std::chrono::microseconds(1000000 / kFrameRate);
            std::this_thread::sleep_until(next);
        }
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_gcontext_t m_context = 0;
    std::vector<std::vector<uint32_t>> m_pictures;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

double baselineCores = -1;
double roadCores = -1;
double roadFps = -1;

CaptureConfig captureConfig()
{
    CaptureConfig config;
    config.display = processDisplay();
    config.area = {0, 0, kWidth, kHeight};
    config.frameRate = kFrameRate;
    config.drawPointer = false;
    return config;
}

// Runs for the benchmark's time and reports the cores used and the pictures a second; `delivered`
// counts the pictures that came out.
template <typename Delivered>
void measure(benchmark::State &state, Delivered &&delivered, double *cores, double *fps)
{
    for (auto _ : state) {
        const std::uint32_t before = delivered();
        const double cpuBefore = processCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        *cores = (processCpuSeconds() - cpuBefore) / wall;
        *fps = (delivered() - before) / wall;
    }
    state.counters["cores"] = *cores;
    state.counters["fps"] = *fps;
}

// The baseline: the screen grabbed and each picture scaled into a 4:2:0 picture of the output size.
void CaptureAndScale(benchmark::State &state)
{
    FramePtr out(av_frame_alloc());
    out->format = AV_PIX_FMT_YUV420P;
    out->width = kWidth;
    out->height = kHeight;
    av_frame_get_buffer(out.get(), 0);
    PictureScaler scaler;
    std::atomic<std::uint32_t> scaled{0};
    ScreenCapture capture([&](const VideoFrameRef &frame) {
        if (scaler.scale(*frame->frame, out.get()))
            ++scaled;
    });
    capture.start(captureConfig());
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the grab has begun
    double fps = 0;
    measure(state, [&] { return scaled.load(); }, &baselineCores, &fps);
    capture.stop();
}

// The whole road of a recording: grabbed, scaled, encoded (at the parameters' default 600 kbit/s)
// and muxed, with the sound (the mixer's synthetic silence: no sound server) encoded beside it,
// into a file that keeps nothing.
void CaptureScaleEncodeMux(benchmark::State &state)
{
    StreamSettings settings;
    settings.area = {0, 0, kWidth, kHeight};
    settings.video.width = kWidth;
    settings.video.height = kHeight;
    settings.video.frameRate = kFrameRate;
    settings.video.keyFrameInterval = 2 * kFrameRate;
    CastOutput output(CastOutput::Kind::Recording, settings, "/dev/null");
    std::string error;
    if (!output.open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    output.start(nowUs());
    ScreenCapture capture([&](const VideoFrameRef &frame) { output.pushVideo(frame); });
    SoundMixer sound([&](const AudioBlockRef &block) { output.pushAudio(block); });
    capture.start(captureConfig());
    sound.start();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    measure(state, [&] { return output.writer().videoPacketsWritten(); }, &roadCores, &roadFps);
    capture.stop();
    sound.stop();
    output.finish();
}

BENCHMARK(CaptureAndScale)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(CaptureScaleEncodeMux)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    // No session's sound server: the road's sound is the mixer's synthetic one.
    setenv("PULSE_SERVER", "unix:/nonexistent/castcore-bench", 1);
    avdevice_register_all();
    av_log_set_level(AV_LOG_WARNING); // the encoder's closing statistics are no figures of ours
    MovingPictures moving;
    if (!moving.start()) {
        std::fprintf(stderr, "castcore_bench needs an X display of 24 bits (xvfb-run -a -s \"-screen 0 1920x1080x24\")\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    moving.stop();
    if (baselineCores >= 0 && roadCores >= 0)
        std::printf("the road: %.1f pictures a second, %.2f cores above the baseline (goal: 15 at most 0.5 above)\n", roadFps,
                    roadCores - baselineCores);
    return 0;
}
