// One source of the sound server read on a thread of its own into a sample queue, in the mix
// format: the microphone, or the monitor of the speaker. A device that cannot be opened gives way
// to the default one; without a server (or when the source ends) it tries again every 2 s.
//
// start() and stop() are called by the mixer's owner; the thread only writes the queue and the
// delivering flag.
#pragma once

#include "samplefifo.h"
#include "sounddevices.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct AVFormatContext;

namespace castcore {

class SoundReader
{
public:
    enum class Role { Microphone, Speaker };

    explicit SoundReader(Role role);
    ~SoundReader();

    void start(const DeviceChoice &choice);
    void stop();

    SampleFifo &fifo() { return m_fifo; }
    // True while samples of the server arrive.
    bool delivering() const { return m_delivering.load(); }

private:
    void run(DeviceChoice choice);
    // The source's server name for a choice, or empty for the default one.
    std::string sourceFor(const DeviceChoice &choice) const;
    AVFormatContext *open(const std::string &source, int *error);
    static int interrupted(void *reader);
    // Waits up to ms milliseconds; false once stop() was called.
    bool pause(int ms);
    const char *roleName() const;

    const Role m_role;
    SampleFifo m_fifo;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_delivering{false};
    std::mutex m_waitMutex;
    std::condition_variable m_wake; // stop() wakes the 2 s pause
};

} // namespace castcore
