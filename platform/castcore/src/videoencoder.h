// A picture size's H.264: screen pictures of any size scaled into the encoder's size (whole, their
// proportions kept, black around them) and encoded at the settings' bit rate, frame rate and
// key-frame interval. One thread uses it.
#pragma once

#include "ffmpeg.h"
#include "picturescaler.h"
#include "streamsettings.h"

#include <castcore/castcore_global.h>

#include <string>

namespace castcore {

class CASTCORE_EXPORT VideoEncoder
{
public:
    VideoEncoder() = default;
    ~VideoEncoder() = default;
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;

    bool open(const VideoSettings &settings, bool globalHeader, std::string *error);
    const AVCodecContext *context() const { return m_context.get(); }

    // Scales the picture into the encoder's frame; then encodes it as frame number index (in
    // frames of the frame rate since the output's start).
    bool encode(const AVFrame &picture, std::int64_t index, const PacketSink &sink);
    // The pictures still inside the encoder.
    void flush(const PacketSink &sink);

private:
    CodecContextPtr m_context;
    FramePtr m_frame; // the encoder's picture, yuv420p
    PictureScaler m_scaler;
};

} // namespace castcore
