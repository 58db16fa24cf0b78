// One output of the layer, a stream or a recording: its own encoders of the settings' picture
// size and sound, fed with the shared pictures and sound blocks on an encoding thread of its own,
// and its FLV writer. Its time counts from its start: what was taken before is not in it.
//
// pushVideo() and pushAudio() come from the capture threads and never wait; the rest from the
// engine.
#pragma once

#include <castcore/castcore_global.h>

#include "audioencoder.h"
#include "mediaframes.h"
#include "muxwriter.h"
#include "streamsettings.h"
#include "videoencoder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace castcore {

class CASTCORE_EXPORT CastOutput
{
public:
    enum class Kind { Stream, Recording };

    CastOutput(Kind kind, const StreamSettings &settings, std::string address);
    ~CastOutput();
    CastOutput(const CastOutput &) = delete;
    CastOutput &operator=(const CastOutput &) = delete;

    // Opens the encoders and the writer (a recording's file is opened here); false with the reason.
    bool open(std::string *error);
    void start(std::int64_t startUs);
    // A stream ends at once (a connected one with the end of the stream); a recording encodes what
    // is queued and finishes its file. True when the output was written whole.
    bool finish();

    void pushVideo(const VideoFrameRef &frame);
    void pushAudio(const AudioBlockRef &block);

    Kind kind() const { return m_kind; }
    const StreamSettings &settings() const { return m_settings; }
    const MuxWriter &writer() const { return m_writer; }
    // Pictures dropped because the encoder was behind, and those the writer dropped.
    std::uint32_t framesDropped() const { return m_dropped.load() + m_writer.videoPacketsDropped(); }

private:
    void run();
    void encodeVideo(const VideoFrame &frame);
    void encodeAudio(const AudioBlock &block);

    const Kind m_kind;
    const StreamSettings m_settings;
    VideoEncoder m_video;
    AudioEncoder m_audio;
    MuxWriter m_writer;
    PacketSink m_videoSink;
    PacketSink m_audioSink;
    std::int64_t m_startUs = 0;       // set before the thread starts
    std::int64_t m_lastIndex = -1;    // encoding thread only

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<VideoFrameRef> m_frames; // guarded by m_mutex
    std::deque<AudioBlockRef> m_blocks; // guarded by m_mutex
    bool m_stop = false;                // guarded by m_mutex
    bool m_drain = false;               // guarded by m_mutex: encode what is queued before stopping
    std::atomic<std::uint32_t> m_dropped{0};
};

} // namespace castcore
