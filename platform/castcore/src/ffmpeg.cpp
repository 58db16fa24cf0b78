// The codec library helpers.
#include "ffmpeg.h"

namespace castcore {

// Turns library error codes into text and collects an encoder's finished packets for a sink.
std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

bool receivePackets(AVCodecContext *encoder, const PacketSink &sink)
{
    for (;;) {
        PacketPtr packet(av_packet_alloc());
        const int result = avcodec_receive_packet(encoder, packet.get());
        // Neither is a failure: the encoder wants more input, or it is fully drained after a
        // flush.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        sink(std::move(packet));
    }
}

} // namespace castcore
