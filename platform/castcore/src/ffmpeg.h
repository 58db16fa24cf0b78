// The codec library's headers, included once as C, and the small helpers every part uses.
#pragma once

#include <castcore/castcore_global.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace castcore {

// The layer's one clock: microseconds of the steady clock. Pictures and sound are stamped with it
// where they are taken, and every output counts its time from its own start on it.
inline std::int64_t nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The text of a codec library error code.
CASTCORE_EXPORT std::string errorText(int code);

struct FrameFree
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

struct PacketFree
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

struct CodecContextFree
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;

// Takes an encoded packet (time stamps in the encoder's time base); the packet is the sink's.
using PacketSink = std::function<void(PacketPtr)>;

// Hands every packet the encoder has ready to the sink; false on an encoder error.
CASTCORE_EXPORT bool receivePackets(AVCodecContext *encoder, const PacketSink &sink);

} // namespace castcore
