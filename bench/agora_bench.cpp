// The RTC engine's receive path: decoded frames per second from one and from six senders of the
// RTC room at the six-seat size (320x180 at 15 fps each), relay and decoding included.
//
//   build/bench/agora_bench                      (taskset -c 0,1 build/bench/agora_bench: two cores)
#include <agora/mediaengine.h>
#include <agora/rtcengine.h>

#include <testsupport/classroomservice.h>
#include <testsupport/waituntil.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>

#include <atomic>
#include <ctime>
#include <map>
#include <mutex>

namespace {

double processCpuSeconds()
{
    // This clock adds up the CPU time of every thread in the process, so two threads busy for one
    // second advance it by two. Only the difference between two calls means anything here.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

const char *const kAppId = "00112233445566778899aabbccddeeff";

// One object receives both the engine's events and its decoded frames. The frame figures are
// guarded by m_mutex and the join flag is atomic, because the benchmark polls them while the
// engine calls in. It must outlive the engine that holds its address.
class Counter : public agora::rtc::IRtcEngineEventHandler, public agora::media::IVideoFrameObserver
{
public:
    bool onCaptureVideoFrame(VideoFrame &) override { return true; }
    bool onRenderVideoFrame(unsigned int uid, VideoFrame &frame) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The first frame of a uid creates its entry, so the size of the map is the number of
        // distinct senders heard so far.
        ++m_frames[uid];
        m_pixels += static_cast<long>(frame.width) * frame.height;
        return true;
    }
    void onJoinChannelSuccess(const char *, agora::rtc::uid_t, int) override { m_joined = true; }

    // Returns a copy made under the lock, so the caller can compare and iterate while frames keep
    // being counted.
    std::map<unsigned int, long> frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    std::atomic<bool> m_joined{false};

private:
    std::mutex m_mutex;
    std::map<unsigned int, long> m_frames;
    long m_pixels = 0;
};

// The first call starts the service and later calls return the same one. A failed start ends the
// program through qFatal, so callers need no null check.
ClassroomService *service()
{
    static ClassroomService *started = [] {
        auto *s = new ClassroomService;
        QString error;
        if (!s->start(&error, {QStringLiteral("--rtc-app-id"), QString::fromLatin1(kAppId)}))
            qFatal("the classroom service did not start: %s", qPrintable(error));
        qputenv("TAVORA_RTC_ROOM", "127.0.0.1:" + QByteArray::number(s->rtcPort()));
        return s;
    }();
    return started;
}

void ReceiveFrames(benchmark::State &state)
{
    const int senders = static_cast<int>(state.range(0));
    // Each run gets a channel of its own ("bench-1", then "bench-2"), so one run's senders are not
    // heard in the next.
    static int round = 0;
    const QString channel = QStringLiteral("bench-%1").arg(++round);
    service();   // the room first: the engine reads its address when it is initialised
    Counter counter;
    agora::rtc::IRtcEngine *engine = createRtcEngine();
    agora::rtc::RtcEngineContext context;
    context.eventHandler = &counter;
    context.appId = kAppId;
    engine->initialize(context);
    agora::media::IMediaEngine *media = nullptr;
    engine->queryInterface(agora::rtc::IID_MEDIA_ENGINE, reinterpret_cast<void **>(&media));
    media->registerVideoFrameObserver(&counter);
    media->release();
    engine->setChannelProfile(agora::rtc::CHANNEL_PROFILE_LIVE_BROADCASTING);
    engine->setClientRole(agora::rtc::CLIENT_ROLE_AUDIENCE, nullptr);
    engine->enableVideo();
    // The receiver's uid 1 stays clear of the senders, which take 100 to 105 at six seats.
    engine->joinChannel(nullptr, channel.toUtf8().constData(), nullptr, 1);
    testsupport::waitUntil([&] { return counter.m_joined.load(); }, 10000);
    for (int i = 0; i < senders; ++i)
        service()->call(QStringLiteral("rtc_join"), {{QStringLiteral("channel"), channel}, {QStringLiteral("uid"), 100 + i},
                                                     {QStringLiteral("video"), QStringLiteral("ball")},
                                                     {QStringLiteral("audio"), QStringLiteral("tone")},
                                                     {QStringLiteral("width"), 320}, {QStringLiteral("height"), 180},
                                                     {QStringLiteral("fps"), 15}});
    // Measured once every sender's picture comes.
    testsupport::waitUntil([&] { return static_cast<int>(counter.frames().size()) == senders; }, 15000);
    // The condition never holds, so this lasts the full second and lets the stream settle before
    // measuring.
    testsupport::waitUntil([] { return false; }, 1000);

    long frames = 0;
    double seconds = 0;
    double cpu = 0;
    for (auto _ : state) {
        // The counts keep growing from the join on, so a window's frames are the difference
        // between two snapshots.
        const auto before = counter.frames();
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = processCpuSeconds();
        testsupport::waitUntil([] { return false; }, 2000);
        const auto after = counter.frames();
        seconds += timer.nsecsElapsed() / 1e9;
        cpu += processCpuSeconds() - cpuBefore;
        // A sender first heard inside the window has no earlier entry and counts from 0. Six
        // senders at 15 fps should add about 180 frames in a 2 second window.
        for (const auto &[uid, count] : after)
            frames += count - (before.count(uid) ? before.at(uid) : 0);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    // Totals over all iterations are divided, not averages of averages: 540 frames in 6 seconds
    // give 90 here and, with six senders, 15 per sender below.
    state.counters["decoded_fps"] = benchmark::Counter(frames / seconds);
    state.counters["fps_per_sender"] = benchmark::Counter(frames / seconds / senders);
    // The engine's threads only: the senders are processes of the service.
    state.counters["engine_cpu_percent"] = benchmark::Counter(100.0 * cpu / seconds);
    state.counters["senders_heard"] = static_cast<double>(counter.frames().size());

    engine->leaveChannel();
    // The synchronous release comes before counter leaves scope, since the engine still holds its
    // address.
    engine->release(true);
    for (int i = 0; i < senders; ++i)
        service()->call(QStringLiteral("rtc_leave"), {{QStringLiteral("channel"), channel}, {QStringLiteral("uid"), 100 + i}});
}
// The time reported is the one set by SetIterationTime, so joining and waiting for pictures stay
// out of it.
BENCHMARK(ReceiveFrames)->Arg(1)->Arg(6)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static pointer has no destructor to stop the service, so it is deleted here while the
    // application object still exists.
    delete service();
    return 0;
}
