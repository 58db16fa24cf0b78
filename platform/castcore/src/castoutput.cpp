// An output's encoding thread.
#include "castoutput.h"

#include <cmath>

namespace castcore {
namespace {

// Queues captured pictures and sound for one output and encodes them on its own thread, whose
// packets pass through two sinks to the writer. The pushing threads and run() share the queues and
// stop flags under one mutex, released while encoding so that pushes need not wait for it. open()
// comes before start(), and finish() joins the thread before closing the writer.
constexpr std::size_t kMaxBlocks = 300; // 3 s of sound

} // namespace

CastOutput::CastOutput(Kind kind, const StreamSettings &settings, std::string address)
    : m_kind(kind)
    , m_settings(settings)
    , m_writer(kind == Kind::Stream ? MuxWriter::Target::Network : MuxWriter::Target::File, std::move(address))
{
    // The time base is read for each packet, not here, since the encoder contexts exist only after
    // open().
    m_videoSink = [this](PacketPtr packet) { m_writer.write(std::move(packet), MuxWriter::kVideo, m_video.context()->time_base); };
    m_audioSink = [this](PacketPtr packet) { m_writer.write(std::move(packet), MuxWriter::kAudio, m_audio.context()->time_base); };
}

CastOutput::~CastOutput()
{
    // Still joinable means finish() was not called after start(); destroying a joinable
    // std::thread would end the process.
    if (m_thread.joinable())
        finish();
}

bool CastOutput::open(std::string *error)
{
    // FLV keeps the codecs' set-up in its headers.
    return m_video.open(m_settings.video, true, error) && m_audio.open(m_settings.audio, true, error) &&
           m_writer.open(m_video.context(), m_audio.context(), error);
}

void CastOutput::start(std::int64_t startUs)
{
    // Written before the thread exists, so run() can read it without the lock.
    m_startUs = startUs;
    m_writer.start();
    m_thread = std::thread(&CastOutput::run, this);
}

bool CastOutput::finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_drain = m_kind == Kind::Recording;
    }
    m_wake.notify_all();
    // The thread flushes both encoders into the writer on its way out, so it must end before the
    // writer is finished.
    if (m_thread.joinable())
        m_thread.join();
    return m_writer.finish(true);
}

void CastOutput::pushVideo(const VideoFrameRef &frame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second of pictures at most: the oldest go when the encoder is behind.
        if (int(m_frames.size()) >= m_settings.video.frameRate) {
            m_frames.pop_front();
            ++m_dropped;
        }
        m_frames.push_back(frame);
    }
    m_wake.notify_one();
}

void CastOutput::pushAudio(const AudioBlockRef &block)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_blocks.size() >= kMaxBlocks)
            m_blocks.pop_front();
        m_blocks.push_back(block);
    }
    m_wake.notify_one();
}

void CastOutput::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_frames.empty() || !m_blocks.empty(); });
        // A stream leaves with its queues unencoded; a recording goes on until both are empty.
        if (m_stop && (!m_drain || (m_frames.empty() && m_blocks.empty())))
            break;
        AudioBlockRef block;
        VideoFrameRef frame;
        if (!m_blocks.empty()) {
            block = std::move(m_blocks.front());
            m_blocks.pop_front();
        }
        if (!m_frames.empty()) {
            frame = std::move(m_frames.front());
            m_frames.pop_front();
        }
        lock.unlock();
        if (block)
            encodeAudio(*block);
        if (frame)
            encodeVideo(*frame);
        lock.lock();
    }
    lock.unlock();
    m_video.flush(m_videoSink);
    m_audio.flush(m_audioSink);
}

void CastOutput::encodeVideo(const VideoFrame &frame)
{
    if (frame.timeUs < m_startUs)
        return;
    // The picture's place in frames of the output's rate: pictures taken faster (for another
    // output) than this rate fall onto an index already taken and are left out.
    const std::int64_t index = std::llround(double(frame.timeUs - m_startUs) * m_settings.video.frameRate / 1e6);
    if (index <= m_lastIndex)
        return;
    m_lastIndex = index;
    m_video.encode(*frame.frame, index, m_videoSink);
}

void CastOutput::encodeAudio(const AudioBlock &block)
{
    int skip = 0;
    // The added 1 rounds up, so the first kept frame is never before the start and its time stamp
    // not negative. At a mix rate of 48000, a block 5000 µs early skips 241 frames.
    if (block.timeUs < m_startUs)
        skip = int((m_startUs - block.timeUs) * kMixRate / 1000000 + 1);
    if (skip >= block.frames())
        return;
    const std::int64_t firstUs = block.timeUs + std::int64_t(skip) * 1000000 / kMixRate;
    const std::int64_t startPts = (firstUs - m_startUs) * m_audio.context()->sample_rate / 1000000;
    m_audio.encode(block, skip, startPts, m_audioSink);
}

} // namespace castcore
