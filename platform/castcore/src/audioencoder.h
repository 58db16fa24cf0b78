// The stream's AAC: blocks of the mixed sound resampled to the settings' rate and channels and
// encoded in the encoder's frames, their time stamps in samples since the output's start. One
// thread uses it.
#pragma once

#include <castcore/castcore_global.h>

#include "mediaframes.h"
#include "videoencoder.h"

#include <string>

namespace castcore {

class CASTCORE_EXPORT AudioEncoder
{
public:
    AudioEncoder() = default;
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder &) = delete;
    AudioEncoder &operator=(const AudioEncoder &) = delete;

    // A sample rate the encoder does not take becomes 48000 Hz, with a log line.
    bool open(const AudioSettings &settings, bool globalHeader, std::string *error);
    const AVCodecContext *context() const { return m_context.get(); }

    // Encodes frames of the block from its frame `skip` on, which belongs at startPts (samples of
    // the encoder's rate since the output's start). A gap of more than 50 ms after what came before
    // starts the time stamps anew there; a block from before it is left out.
    bool encode(const AudioBlock &block, int skip, std::int64_t startPts, const PacketSink &sink);
    void flush(const PacketSink &sink);

private:
    bool encodeFrames(const PacketSink &sink, bool last);

    CodecContextPtr m_context;
    SwrContext *m_resampler = nullptr;
    AVAudioFifo *m_fifo = nullptr;
    std::int64_t m_fifoPts = -1; // the time stamp of the first sample in m_fifo; -1 before the first block
};

} // namespace castcore
