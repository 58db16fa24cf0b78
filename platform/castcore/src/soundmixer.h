// The stream's sound: the microphone, scaled by the gain (silence while muted), mixed with the
// monitor of the chosen speaker, cut into blocks on the layer's clock every 10 ms on a thread of
// its own, 60 ms behind it so that the sources' fragments are there. Where the server gives
// nothing, the sources' place is silence, or for the microphone a tone when the environment
// variable CASTCORE_SYNTHETIC_TONE names a frequency in Hz (for tests without a sound server).
#pragma once

#include <castcore/castcore_global.h>

#include "mediaframes.h"
#include "soundreader.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace castcore {

// Adds mic * gain to speaker into out, n samples, clipped to 16 bits.
CASTCORE_EXPORT void mixSamples(const std::int16_t *mic, float gain, const std::int16_t *speaker, std::int16_t *out, int n);

class CASTCORE_EXPORT SoundMixer
{
public:
    using Sink = std::function<void(const AudioBlockRef &)>;

    explicit SoundMixer(Sink sink);
    ~SoundMixer();

    // Starts the readers and the mixing thread; stop() ends them, no block comes after it.
    void start();
    void stop();
    bool running() const { return m_running.load(); }

    // The devices; a running reader starts anew with its new device.
    void setMicrophone(const DeviceChoice &choice);
    void setSpeaker(const DeviceChoice &choice);
    void setGain(float gain) { m_gain = gain; }
    void setMuted(bool muted) { m_muted = muted; }

    // What the sound comes from: 0 nothing yet, 1 the sound server, 2 synthetic.
    std::uint32_t sourceKind() const { return m_sourceKind.load(); }

private:
    void run();
    void fill(SoundReader &reader, std::int16_t *out, int frames, bool tone);

    const Sink m_sink;
    SoundReader m_microphone{SoundReader::Role::Microphone};
    SoundReader m_speaker{SoundReader::Role::Speaker};
    std::mutex m_devicesMutex; // guards the two choices
    DeviceChoice m_microphoneChoice;
    DeviceChoice m_speakerChoice;
    std::atomic<float> m_gain{1.0f};
    std::atomic<bool> m_muted{false};
    std::atomic<std::uint32_t> m_sourceKind{0};
    std::atomic<bool> m_running{false};
    int m_toneHz = 0;         // written by start() before the thread runs
    std::int64_t m_tonePhase = 0; // mixing thread only

    std::thread m_thread;
    std::mutex m_waitMutex;
    std::condition_variable m_wake;
    bool m_stop = false; // guarded by m_waitMutex
};

} // namespace castcore
