// Resampling and encoding the mixed sound.
#include "audioencoder.h"

#include "layerlog.h"

#include <cstdlib>
#include <vector>

namespace castcore {

// Turns blocks of interleaved 16-bit mixed sound into AAC packets. open() sets up the encoder, the
// resampler and a sample queue; encode() places a block in time, resamples it and queues it, and
// encodeFrames() cuts the queue into encoder-sized frames whose packets go to the sink. The time
// stamp of the queue's first sample ties these steps together: it moves on by what is taken out.
// open() must succeed before encode(), and flush() comes last.
AudioEncoder::~AudioEncoder()
{
    swr_free(&m_resampler);
    if (m_fifo)
        av_audio_fifo_free(m_fifo);
}

bool AudioEncoder::open(const AudioSettings &settings, bool globalHeader, std::string *error)
{
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        *error = "no AAC encoder";
        return false;
    }
    int rate = settings.sampleRate;
    // A codec without a rate list takes any rate; otherwise the list ends with 0, which stops the
    // loop.
    bool supported = !codec->supported_samplerates;
    for (const int *r = codec->supported_samplerates; r && *r; ++r)
        supported = supported || *r == rate;
    if (!supported) {
        layerlog::line("the AAC encoder takes no sample rate of %d Hz: taking 48000 Hz", rate);
        rate = 48000;
    }
    m_context.reset(avcodec_alloc_context3(codec));
    AVCodecContext *context = m_context.get();
    context->sample_rate = rate;
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&context->ch_layout, settings.channels);
    // Widened before multiplying, so a large setting cannot overflow an int: 128 kbit/s gives
    // 128000.
    context->bit_rate = std::int64_t(settings.bitRateKbps) * 1000;
    context->time_base = {1, rate};
    if (globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(context, codec, nullptr);
    if (result < 0) {
        *error = "the audio encoder cannot be opened: " + errorText(result);
        return false;
    }
    AVChannelLayout mixLayout;
    av_channel_layout_default(&mixLayout, kMixChannels);
    result = swr_alloc_set_opts2(&m_resampler, &context->ch_layout, context->sample_fmt, rate, &mixLayout, AV_SAMPLE_FMT_S16,
                                 kMixRate, 0, nullptr);
    av_channel_layout_uninit(&mixLayout);
    if (result < 0 || swr_init(m_resampler) < 0) {
        *error = "the resampler cannot be made";
        return false;
    }
    // Room for one second to begin with; writing more makes the queue grow.
    m_fifo = av_audio_fifo_alloc(context->sample_fmt, context->ch_layout.nb_channels, rate);
    return m_fifo != nullptr;
}

bool AudioEncoder::encode(const AudioBlock &block, int skip, std::int64_t startPts, const PacketSink &sink)
{
    const AVCodecContext *context = m_context.get();
    const int inFrames = block.frames() - skip;
    if (inFrames <= 0)
        return true;
    // The time stamp the next queued sample would get: with m_fifoPts 48000 and 500 samples
    // waiting, 48500.
    const std::int64_t expected = m_fifoPts + av_audio_fifo_size(m_fifo);
    const std::int64_t tolerance = context->sample_rate / 20;
    // At 48000 Hz the tolerance is 2400 samples. With 10000 expected, a block at 7000 that lasts
    // 480 samples ends at 7480 and is dropped. Deviations within the tolerance are ignored and the
    // sound is appended seamlessly.
    if (m_fifoPts >= 0 && startPts < expected - tolerance) {
        // Sound from before what is encoded already: time stamps never go back.
        if (startPts + std::int64_t(inFrames) * context->sample_rate / kMixRate <= expected)
            return true;
    } else if (m_fifoPts < 0 || startPts > expected + tolerance) {
        if (m_fifoPts >= 0)
            layerlog::line("the sound of an output skips %lld ms", static_cast<long long>((startPts - expected) * 1000 / context->sample_rate));
        // One time stamp describes the whole queue, so samples from before the gap cannot stay in
        // it with those after.
        av_audio_fifo_reset(m_fifo);
        m_fifoPts = startPts;
    }
    // An upper bound that includes samples the resampler still holds back; swr_convert returns the
    // real count.
    const int outFrames = swr_get_out_samples(m_resampler, inFrames);
    std::vector<std::uint8_t *> planes(std::size_t(context->ch_layout.nb_channels));
    if (av_samples_alloc(planes.data(), nullptr, context->ch_layout.nb_channels, outFrames, context->sample_fmt, 0) < 0)
        return false;
    const auto *in = reinterpret_cast<const std::uint8_t *>(block.samples.data() + std::size_t(skip) * kMixChannels);
    const int converted = swr_convert(m_resampler, planes.data(), outFrames, &in, inFrames);
    if (converted > 0)
        av_audio_fifo_write(m_fifo, reinterpret_cast<void **>(planes.data()), converted);
    // All planes lie in one allocation that starts at the first, so this frees them all.
    av_freep(&planes[0]);
    return encodeFrames(sink, false);
}

bool AudioEncoder::encodeFrames(const PacketSink &sink, bool last)
{
    AVCodecContext *context = m_context.get();
    const int frameSize = context->frame_size > 0 ? context->frame_size : 1024;
    // With 2500 samples and frames of 1024, two frames go out and 452 samples wait for the next
    // block; only `last` sends them as a short frame.
    while (av_audio_fifo_size(m_fifo) >= frameSize || (last && av_audio_fifo_size(m_fifo) > 0)) {
        FramePtr frame(av_frame_alloc());
        frame->nb_samples = std::min(frameSize, av_audio_fifo_size(m_fifo));
        frame->format = context->sample_fmt;
        frame->sample_rate = context->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            return false;
        av_audio_fifo_read(m_fifo, reinterpret_cast<void **>(frame->data), frame->nb_samples);
        frame->pts = m_fifoPts;
        m_fifoPts += frame->nb_samples;
        // Packets are fetched after each frame, so the encoder's output cannot fill up and make it
        // refuse the next one.
        if (avcodec_send_frame(context, frame.get()) < 0 || !receivePackets(m_context.get(), sink))
            return false;
    }
    return true;
}

void AudioEncoder::flush(const PacketSink &sink)
{
    if (m_fifoPts < 0)
        return;
    encodeFrames(sink, true);
    // A null frame starts draining: the encoder hands out its delayed packets and accepts no more
    // sound.
    if (avcodec_send_frame(m_context.get(), nullptr) >= 0)
        receivePackets(m_context.get(), sink);
}

} // namespace castcore
