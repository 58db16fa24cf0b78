// Scaling and encoding the screen pictures.
#include "videoencoder.h"

#include "layerlog.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace castcore {

// Turns pictures into H.264 packets: open sets up the codec context and the one frame the encoder
// is fed from, encode scales a picture into that frame, stamps it with its index and sends it, and
// flush draws out what the encoder still holds. All three work on the same context, so open must
// have returned true before encode or flush is called. Packets reach the caller's sink through
// receivePackets in both cases.
bool VideoEncoder::open(const VideoSettings &settings, bool globalHeader, std::string *error)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(settings.encoder.c_str());
    if (!codec) {
        layerlog::line("the encoder %s is missing: taking the codec library's H.264 encoder", settings.encoder.c_str());
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    }
    if (!codec) {
        *error = "no H.264 encoder";
        return false;
    }
    m_context.reset(avcodec_alloc_context3(codec));
    AVCodecContext *context = m_context.get();
    context->width = settings.width;
    context->height = settings.height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, which lets encode use the index as the timestamp: at 15 fps, index 30
    // lies at 2 seconds.
    context->time_base = {1, settings.frameRate};
    context->framerate = {settings.frameRate, 1};
    context->bit_rate = std::int64_t(settings.bitRateKbps) * 1000;
    // A buffer of one second keeps the rate even, as a live connection needs.
    context->rc_max_rate = context->bit_rate;
    context->rc_buffer_size = int(context->bit_rate);
    context->gop_size = settings.keyFrameInterval;
    context->keyint_min = settings.keyFrameInterval;
    context->max_b_frames = 0;
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1,
    // and 16 cores into 4.
    context->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary *options = nullptr;
    if (std::string(codec->name) == "libx264") {
        // Pictures leave the encoder as they come: no look-ahead, no reordering; key frames only
        // at the interval.
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, "tune", "zerolatency", 0);
        av_dict_set(&options, "x264-params", "scenecut=0", 0);
    }
    const int result = avcodec_open2(context, codec, &options);
    // avcodec_open2 leaves the options it did not find in the dictionary, so it is freed before
    // the result is looked at, on both paths.
    av_dict_free(&options);
    if (result < 0) {
        *error = "the video encoder cannot be opened: " + errorText(result);
        return false;
    }
    m_frame.reset(av_frame_alloc());
    // av_frame_get_buffer works out the planes from format, width and height, so they are set
    // first.
    m_frame->format = AV_PIX_FMT_YUV420P;
    m_frame->width = settings.width;
    m_frame->height = settings.height;
    if (av_frame_get_buffer(m_frame.get(), 0) < 0) {
        *error = "no memory for the video frame";
        return false;
    }
    return true;
}

bool VideoEncoder::encode(const AVFrame &picture, std::int64_t index, const PacketSink &sink)
{
    if (!m_scaler.scale(picture, m_frame.get()))
        return false;
    m_frame->pts = index;
    if (avcodec_send_frame(m_context.get(), m_frame.get()) < 0)
        return false;
    return receivePackets(m_context.get(), sink);
}

void VideoEncoder::flush(const PacketSink &sink)
{
    // A null frame tells the encoder that no more pictures come; it then gives out those it holds.
    if (avcodec_send_frame(m_context.get(), nullptr) >= 0)
        receivePackets(m_context.get(), sink);
}

} // namespace castcore
