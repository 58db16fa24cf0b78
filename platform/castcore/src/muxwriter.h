// One FLV output: a file, or a stream to an RTMP server over the codec library's own RTMP. The
// encoders' packets are queued and written on a thread of its own, so that a slow or hanging
// connection never holds up the encoding. Every blocking step of the codec library has a
// deadline (connecting 10 s, a write 5 s, the end of a stream 1.5 s) and gives up at once when the
// output is ended; a failed connection is not made again.
//
// open(), start() and finish() come from the output's owner; write() from its encoding thread.
#pragma once

#include <castcore/castcore_global.h>

#include "ffmpeg.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace castcore {

class CASTCORE_EXPORT MuxWriter
{
public:
    enum class Target { File, Network };
    static constexpr int kVideo = 0;
    static constexpr int kAudio = 1;

    // address: a path of the local file system, or an rtmp:// or rtmps:// address.
    MuxWriter(Target target, std::string address);
    ~MuxWriter();
    MuxWriter(const MuxWriter &) = delete;
    MuxWriter &operator=(const MuxWriter &) = delete;

    // Makes the muxer with the encoders' streams. A file is opened and its header written here
    // (false with the reason); a stream connects on the writer thread.
    bool open(const AVCodecContext *video, const AVCodecContext *audio, std::string *error);
    void start();
    // Queues a packet of the stream kVideo or kAudio, its time stamps in the encoder's time base.
    void write(PacketPtr packet, int stream, AVRational timeBase);
    // Ends the output. Graceful: the queued packets and the end of the file or stream are written
    // (for a connected stream within its deadline); else the thread stops at once. True when the
    // output was written whole.
    bool finish(bool graceful);

    bool connected() const { return m_connected.load(); }
    std::uint64_t bytesWritten() const { return m_bytes.load(); }
    std::uint32_t videoPacketsWritten() const { return m_videoPackets.load(); }
    std::uint32_t videoPacketsDropped() const { return m_videoDropped.load(); }
    std::uint32_t queuedMilliseconds() const { return m_queuedMs.load(); }

private:
    struct Item
    {
        PacketPtr packet;
        int stream = kVideo;
        AVRational timeBase{1, 1000};
        std::int64_t ms = 0; // its time, for the queue's length
    };

    void run();
    bool connect();
    bool writeItem(Item &item);
    void failed(const char *what, int error);
    void dropQueuedLocked();
    static int interrupted(void *writer);
    void setDeadline(std::int64_t fromNowMs);

    const Target m_target;
    const std::string m_address;
    AVFormatContext *m_context = nullptr; // the writer thread's once started
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Item> m_queue;   // guarded by m_mutex
    bool m_finishing = false;   // guarded by m_mutex
    bool m_waitForKey = false;  // guarded by m_mutex: drop until a video key frame

    std::atomic<bool> m_abort{false};
    std::atomic<std::int64_t> m_deadlineUs{0};       // the current step's, 0 none
    std::atomic<std::int64_t> m_finishDeadlineUs{0}; // the end's, 0 none
    bool m_failed = false;      // writer thread only (and open() before it starts)
    bool m_headerWritten = false;

    std::atomic<bool> m_connected{false};
    std::atomic<std::uint64_t> m_bytes{0};
    std::atomic<std::uint32_t> m_videoPackets{0};
    std::atomic<std::uint32_t> m_videoDropped{0};
    std::atomic<std::uint32_t> m_queuedMs{0};
};

} // namespace castcore
