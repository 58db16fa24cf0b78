// Writing FLV to a file or an RTMP server.
#include "muxwriter.h"

#include "layerlog.h"
#include "streamsettings.h"

namespace castcore {
namespace {

// Time limits in milliseconds that setDeadline() and finish() turn into microseconds on the
// nowUs() clock.
constexpr std::int64_t kConnectMs = 10000;
constexpr std::int64_t kWriteMs = 5000;
constexpr std::int64_t kEndMs = 1500;
// A stream that falls this far behind drops what waits and goes on from the next key frame.
constexpr std::int64_t kMaxQueuedMs = 3000;

// The stream must be tested too: encoders also set the key flag on audio packets, which no picture
// can start from.
bool isVideoKey(const AVPacket &packet, int stream)
{
    return stream == MuxWriter::kVideo && (packet.flags & AV_PKT_FLAG_KEY);
}

} // namespace

MuxWriter::MuxWriter(Target target, std::string address)
    : m_target(target)
    , m_address(std::move(address))
{
}

// The thread has to be gone before the context it writes with is freed. finish(false) returns at
// once if the output was ended already. The I/O is still open here only if run() never closed it,
// as when a file was opened but start() was not called, and avformat_free_context() does not close
// it.
MuxWriter::~MuxWriter()
{
    finish(false);
    if (m_context) {
        if (m_context->pb)
            avio_closep(&m_context->pb);
        avformat_free_context(m_context);
    }
}

// The codec library polls this during blocking I/O, and a nonzero answer makes the call give up.
// Two limits count side by side: that of the current step and that of the whole ending. A limit of
// 0 is switched off, so a step without a deadline can still be cut short by m_abort.
int MuxWriter::interrupted(void *opaque)
{
    auto *writer = static_cast<MuxWriter *>(opaque);
    if (writer->m_abort.load())
        return 1;
    const std::int64_t now = nowUs();
    const std::int64_t deadline = writer->m_deadlineUs.load();
    const std::int64_t end = writer->m_finishDeadlineUs.load();
    return (deadline > 0 && now > deadline) || (end > 0 && now > end) ? 1 : 0;
}

// A span of 5000 ms becomes now + 5,000,000 us; zero or less clears the deadline.
void MuxWriter::setDeadline(std::int64_t fromNowMs)
{
    m_deadlineUs = fromNowMs > 0 ? nowUs() + fromNowMs * 1000 : 0;
}

bool MuxWriter::open(const AVCodecContext *video, const AVCodecContext *audio, std::string *error)
{
    if (avformat_alloc_output_context2(&m_context, nullptr, "flv", nullptr) < 0 || !m_context) {
        *error = "no FLV muxer";
        return false;
    }
    // Set before any I/O is opened, so that opening can be interrupted as well.
    m_context->interrupt_callback = {&MuxWriter::interrupted, this};
    // The order fixes the stream indexes: video becomes 0 and audio 1, matching kVideo and kAudio,
    // which writeItem() uses to index the streams.
    for (const AVCodecContext *encoder : {video, audio}) {
        AVStream *stream = avformat_new_stream(m_context, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0) {
            *error = "the muxer takes no stream";
            return false;
        }
        // Only a wish: writing the header may replace it with the muxer's own time base, which is
        // why writeItem() reads it back from the stream.
        stream->time_base = encoder->time_base;
    }
    // connect() opens the address later, on the writer thread. Until then packets may queue, but
    // the first one kept has to be a video key frame.
    if (m_target == Target::Network) {
        m_waitForKey = true;
        return true;
    }
    // The path is a path, whatever it looks like: the file protocol only.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int result = avio_open2(&m_context->pb, ("file:" + m_address).c_str(), AVIO_FLAG_WRITE, &m_context->interrupt_callback,
                            &options);
    av_dict_free(&options);
    if (result >= 0)
        result = avformat_write_header(m_context, nullptr);
    if (result < 0) {
        *error = "the file cannot be written: " + errorText(result);
        return false;
    }
    m_headerWritten = true;
    m_connected = true;
    return true;
}

void MuxWriter::start()
{
    m_thread = std::thread(&MuxWriter::run, this);
}

// Runs on the writer thread without m_mutex, so write() can go on queueing meanwhile. One deadline
// covers both opening the address and sending the header.
bool MuxWriter::connect()
{
    // The log lines use this form of the address, not the one that is opened.
    const std::string shown = addressForLog(m_address);
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "rtmp,rtmps,tcp,tls", 0);
    av_dict_set(&options, "tcp_nodelay", "1", 0);
    setDeadline(kConnectMs);
    int result = avio_open2(&m_context->pb, m_address.c_str(), AVIO_FLAG_WRITE, &m_context->interrupt_callback, &options);
    av_dict_free(&options);
    if (result >= 0) {
        // A live stream has no end to go back to for its length.
        av_dict_set(&options, "flvflags", "no_duration_filesize", 0);
        result = avformat_write_header(m_context, &options);
        av_dict_free(&options);
    }
    // Cleared on success and failure alike, or the expired limit would interrupt later I/O.
    setDeadline(0);
    if (result < 0) {
        // After an abort the error is only the interrupted call, so it is not logged.
        if (!m_abort)
            layerlog::line("the connection to %s failed: %s", shown.c_str(), errorText(result).c_str());
        return false;
    }
    m_headerWritten = true;
    // Pushes the header out now instead of leaving it in the I/O buffer until the first packet.
    avio_flush(m_context->pb);
    m_bytes = std::uint64_t(std::max<std::int64_t>(0, avio_tell(m_context->pb)));
    m_connected = true;
    layerlog::line("connected to %s", shown.c_str());
    return true;
}

// Nothing resets m_failed, so one error ends the output for good: run() keeps emptying the queue
// but writes no more, and finish() answers false.
void MuxWriter::failed(const char *what, int error)
{
    if (!m_abort)
        layerlog::line("%s: %s (%s)", addressForLog(m_address).c_str(), what, errorText(error).c_str());
    m_failed = true;
    m_connected = false;
}

// Called on the encoding thread; it only queues and never waits for I/O. The queue's length is
// measured in time, from the first to the last packet.
void MuxWriter::write(PacketPtr packet, int stream, AVRational timeBase)
{
    Item item;
    // Must be read before the packet is moved into the item. A dts of 90 in a time base of 1/30
    // gives 3000 ms.
    item.ms = av_rescale_q(packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts, timeBase, {1, 1000});
    item.packet = std::move(packet);
    item.stream = stream;
    item.timeBase = timeBase;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // While waiting, sound is dropped as well, but only video packets are counted.
        if (m_waitForKey && !isVideoKey(*item.packet, stream)) {
            if (stream == kVideo)
                ++m_videoDropped;
            return;
        }
        m_waitForKey = false;
        m_queue.push_back(std::move(item));
        const std::int64_t span = m_queue.back().ms - m_queue.front().ms;
        // With the front at 1000 ms and the new packet at 4040 ms the span is 3040 ms, over the
        // limit, so the whole queue goes, the new packet included.
        if (span > kMaxQueuedMs) {
            layerlog::line("%lld ms wait for %s: dropped, going on from the next key frame", static_cast<long long>(span),
                           addressForLog(m_address).c_str());
            dropQueuedLocked();
        }
        m_queuedMs = std::uint32_t(m_queue.empty() ? 0 : std::max<std::int64_t>(0, m_queue.back().ms - m_queue.front().ms));
    }
    m_wake.notify_one();
}

// The caller holds m_mutex. Dropping single packets would leave pictures that refer to missing
// ones, so everything goes until the next key frame.
void MuxWriter::dropQueuedLocked()
{
    for (const Item &item : m_queue)
        if (item.stream == kVideo)
            ++m_videoDropped;
    m_queue.clear();
    m_waitForKey = true;
}

// Called without m_mutex, since it may block for as long as the write deadline. False means that
// failed() has already recorded the error.
bool MuxWriter::writeItem(Item &item)
{
    AVPacket *packet = item.packet.get();
    packet->stream_index = item.stream;
    av_packet_rescale_ts(packet, item.timeBase, m_context->streams[item.stream]->time_base);
    if (m_target == Target::Network)
        setDeadline(kWriteMs);
    // Takes over the packet's data and may hold it back to put both streams in time order; the
    // item keeps only the emptied packet structure.
    int result = av_interleaved_write_frame(m_context, packet);
    if (result >= 0 && m_target == Target::Network) {
        // avio_flush() returns nothing, so a send error shows only in the context's error field.
        avio_flush(m_context->pb);
        result = m_context->pb->error;
    }
    setDeadline(0);
    if (result < 0) {
        failed(m_target == Target::Network ? "the connection broke" : "writing the file failed", result);
        return false;
    }
    m_bytes = std::uint64_t(std::max<std::int64_t>(0, avio_tell(m_context->pb)));
    if (item.stream == kVideo)
        ++m_videoPackets;
    return true;
}

void MuxWriter::run()
{
    // A failed connection does not end the thread: the loop below keeps taking packets, so the
    // queue cannot grow until finish() is called.
    if (m_target == Target::Network && !connect())
        m_failed = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Wakes for a packet or for the end. An abort leaves at once with packets still queued,
        // while a graceful end leaves only when the queue is empty.
        m_wake.wait(lock, [this] { return m_abort || m_finishing || !m_queue.empty(); });
        if (m_abort || (m_finishing && m_queue.empty()))
            break;
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        m_queuedMs = std::uint32_t(m_queue.empty() ? 0 : std::max<std::int64_t>(0, m_queue.back().ms - m_queue.front().ms));
        if (m_failed) {
            if (item.stream == kVideo)
                ++m_videoDropped;
            continue;
        }
        // Released during the write, so that a slow connection does not block write() on the
        // encoding thread.
        lock.unlock();
        writeItem(item);
        lock.lock();
    }
    const bool graceful = !m_abort;
    lock.unlock();
    // The trailer needs a header before it and also writes out packets held back for interleaving.
    // On a stream, m_finishDeadlineUs still limits it.
    if (graceful && m_headerWritten && !m_failed) {
        const int result = av_write_trailer(m_context);
        if (result < 0)
            failed("ending the output failed", result);
    }
    if (m_context->pb)
        avio_closep(&m_context->pb);
    m_connected = false;
}

// Without a running thread, because it was never started or has been joined, this only reports the
// result, so a second call does no harm.
bool MuxWriter::finish(bool graceful)
{
    if (!m_thread.joinable())
        return !m_failed && m_headerWritten;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so that run() cannot miss the change between testing its condition
        // and going to sleep.
        m_finishing = true;
        // A stream that never connected has nothing to end; a connected one gets its deadline.
        if (!graceful || (m_target == Target::Network && !m_connected))
            m_abort = true;
        else if (m_target == Target::Network)
            m_finishDeadlineUs = nowUs() + kEndMs * 1000;
    }
    m_wake.notify_all();
    m_thread.join();
    // join() has ended the only other user of m_failed and m_headerWritten, so they can be read
    // without a lock.
    return !m_failed && m_headerWritten && !m_abort;
}

} // namespace castcore
