// Mixing the microphone and the speaker's monitor into the stream's sound.
#include "soundmixer.h"

#include "layerlog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace castcore {
namespace {

// Mixes two sound sources into blocks that follow the clock, whether or not the sources deliver.
// start() launches both readers and then the mixing thread; each tick of run() works out how many
// frames are due, lets fill() take them from each reader's queue, mixes them and passes the block
// to the sink. The device choices have a mutex of their own, apart from the one that guards the
// stop flag.
constexpr std::int64_t kBehindUs = 60000;
constexpr int kTickMs = 10;
// A source may run ahead of the clock by this much before its oldest samples go.
constexpr int kMaxAheadFrames = kMixRate / 5;

} // namespace

void mixSamples(const std::int16_t *mic, float gain, const std::int16_t *speaker, std::int16_t *out, int n)
{
    for (int i = 0; i < n; ++i) {
        // Summed as float so that loud input cannot wrap: 30000 + 10000 gives 40000, which is
        // clipped to 32767.
        const float sum = float(mic[i]) * gain + float(speaker[i]);
        out[i] = std::int16_t(std::lround(std::clamp(sum, -32768.0f, 32767.0f)));
    }
}

SoundMixer::SoundMixer(Sink sink)
    : m_sink(std::move(sink))
{
}

SoundMixer::~SoundMixer()
{
    stop();
}

void SoundMixer::start()
{
    if (m_running)
        return;
    const char *tone = std::getenv("CASTCORE_SYNTHETIC_TONE");
    m_toneHz = tone ? std::clamp(std::atoi(tone), 0, kMixRate / 2) : 0;
    m_tonePhase = 0;
    m_sourceKind = 0;
    {
        std::lock_guard<std::mutex> lock(m_devicesMutex);
        m_microphone.start(m_microphoneChoice);
        m_speaker.start(m_speakerChoice);
    }
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_stop = false;
    }
    m_running = true;
    m_thread = std::thread(&SoundMixer::run, this);
}

void SoundMixer::stop()
{
    if (!m_running)
        return;
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The mixing thread goes first because it still takes samples from both readers.
    m_thread.join();
    m_microphone.stop();
    m_speaker.stop();
    m_running = false;
}

void SoundMixer::setMicrophone(const DeviceChoice &choice)
{
    std::lock_guard<std::mutex> lock(m_devicesMutex);
    m_microphoneChoice = choice;
    if (m_running)
        m_microphone.start(choice);
}

void SoundMixer::setSpeaker(const DeviceChoice &choice)
{
    std::lock_guard<std::mutex> lock(m_devicesMutex);
    m_speakerChoice = choice;
    if (m_running)
        m_speaker.start(choice);
}

void SoundMixer::fill(SoundReader &reader, std::int16_t *out, int frames, bool tone)
{
    SampleFifo &fifo = reader.fifo();
    // Keeps this block's frames plus a fifth of a second, which bounds the delay when a source
    // runs faster than the clock.
    fifo.trim(frames + kMaxAheadFrames);
    const int taken = fifo.take(out, frames);
    // A source that has too few samples is padded with silence, so the block keeps its full
    // length.
    std::fill(out + std::size_t(taken) * kMixChannels, out + std::size_t(frames) * kMixChannels, std::int16_t(0));
    if (!tone || reader.delivering())
        return;
    // Half of full scale, as a sound server's sine.
    for (int i = taken; i < frames; ++i, ++m_tonePhase) {
        // m_tonePhase goes on counting from block to block, so the sine has no jump at the block
        // edges.
        const auto value = std::int16_t(16384.0 * std::sin(2.0 * M_PI * double(m_toneHz) * double(m_tonePhase) / kMixRate));
        std::fill(out + std::size_t(i) * kMixChannels, out + std::size_t(i + 1) * kMixChannels, value);
    }
}

void SoundMixer::run()
{
    const std::int64_t startUs = nowUs();
    std::int64_t emitted = 0;
    std::vector<std::int16_t> mic;
    std::vector<std::int16_t> speaker;
    std::unique_lock<std::mutex> lock(m_waitMutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(kTickMs), [this] { return m_stop; })) {
        // Frames due since the start, less the 60 ms of delay: after 160 ms, 100 ms of sound are
        // due. The value is negative at first, and those ticks emit nothing.
        const std::int64_t due = (nowUs() - startUs - kBehindUs) * kMixRate / 1000000;
        // After a long stall a block holds one second at most; the rest follows in the next ticks.
        const int frames = int(std::min<std::int64_t>(due - emitted, kMixRate));
        if (frames <= 0)
            continue;
        const std::size_t n = std::size_t(frames) * kMixChannels;
        mic.resize(n);
        speaker.resize(n);
        fill(m_microphone, mic.data(), frames, m_toneHz > 0);
        fill(m_speaker, speaker.data(), frames, false);
        m_sourceKind = m_microphone.delivering() || m_speaker.delivering() ? 1 : 2;

        auto block = std::make_shared<AudioBlock>();
        block->samples.resize(n);
        // Muting only sets the gain to zero; the microphone's queue is still emptied, so no old
        // sound comes out when it is unmuted.
        mixSamples(mic.data(), m_muted ? 0.0f : m_gain.load(), speaker.data(), block->samples.data(), int(n));
        // The stamp comes from the frames already emitted, not from the current time, so blocks
        // join without gaps or overlaps despite uneven ticks.
        block->timeUs = startUs + emitted * 1000000 / kMixRate;
        emitted += frames;
        // Without the lock, stop() can set its flag while the sink is busy.
        lock.unlock();
        m_sink(block);
        lock.lock();
    }
}

} // namespace castcore
