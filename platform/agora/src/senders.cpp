// The local media pipelines.
#include "senders.h"

#include <gst/rtp/rtp.h>

#include <algorithm>
#include <cmath>

namespace rtclayer {

namespace {

// Builds source ! tail into a pipeline; false (and nothing kept) when linking fails.
GstElement *assemble(GstElement *source, const std::string &tail)
{
    GstElement *bin = binFromDescription(tail);
    // The source is taken over in every case: on failure it is released here, on success the
    // pipeline owns it. The caller must not use or release it afterwards.
    if (!source || !bin) {
        if (source)
            gst_object_unref(source);
        if (bin)
            gst_object_unref(bin);
        return nullptr;
    }
    GstElement *pipeline = gst_pipeline_new(nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, bin, nullptr);
    if (!gst_element_link(source, bin)) {
        // Both elements already belong to the pipeline, so dropping the pipeline releases them
        // too.
        gst_object_unref(pipeline);
        return nullptr;
    }
    return pipeline;
}

} // namespace

// -- both --------------------------------------------------------------------------------------

bool RtpOut::start(GstElement *pipeline, GMainContext *context, Pipeline::Handlers handlers, const Target &target,
                   const std::function<void(const std::string &)> &failed, const char *what,
                   const std::function<void()> &prepare)
{
    // The pipeline is adopted first because the lookups below go through m_pipeline. Everything up
    // to play() has to happen before data flows: the socket, the sequence number, the valve and
    // the caller's probes.
    m_pipeline.adopt(pipeline, context, std::move(handlers));
    if (GstElement *sink = m_pipeline.byName("out")) {
        // The socket is only lent to the sink, so close-socket must be off or stopping a sender
        // would close it for its other users. With sync off packets leave at once instead of
        // waiting for the clock. With async off the sink does not wait for a first packet before
        // it plays, which would never come while the valve is shut.
        g_object_set(sink, "socket", target.socket, "close-socket", FALSE, "host", target.relayHost.c_str(), "port",
                     static_cast<int>(target.relayPort), "sync", FALSE, "async", FALSE, nullptr);
        gst_object_unref(sink);
    }
    if (GstElement *pay = m_pipeline.byName("pay")) {
        // Carries on the numbering of the previous pipeline, so a receiver sees no jump when a
        // sender is rebuilt with the same ssrc. On the first start the payloader picks its own
        // beginning.
        if (m_haveSequence)
            g_object_set(pay, "seqnum-offset", static_cast<int>(m_nextSequence & 0xffff), nullptr);
        gst_object_unref(pay);
    }
    // The descriptions create the valve shut; this applies what was last asked for to the new
    // pipeline.
    setSending(m_sending);
    if (prepare)
        prepare();
    if (!m_pipeline.play()) {
        // The pipeline is dropped before failed() is called, so the callback finds nothing half
        // started. The stored sequence number is not touched and serves the next attempt.
        m_pipeline.reset();
        failed(std::string("the ") + what + " source does not start");
        return false;
    }
    return true;
}

void RtpOut::stop()
{
    if (!m_pipeline)
        return;
    // The last number used has to be read while the payloader still exists. RTP sequence numbers
    // have 16 bits, so 65535 is followed by 0.
    if (GstElement *pay = m_pipeline.byName("pay")) {
        guint sequence = 0;
        g_object_get(pay, "seqnum", &sequence, nullptr);
        gst_object_unref(pay);
        m_nextSequence = (sequence + 1) & 0xffff;
        m_haveSequence = true;
    }
    m_pipeline.reset();
}

void RtpOut::setSending(bool on)
{
    // Remembered as well as applied, so the choice outlives the pipeline. The valve sits before
    // the encoder: shut, it spares the encoding, while the frame probe and the level meter ahead
    // of it go on working.
    m_sending = on;
    if (GstElement *valve = m_pipeline.byName("send")) {
        g_object_set(valve, "drop", on ? FALSE : TRUE, nullptr);
        gst_object_unref(valve);
    }
}

// -- video -------------------------------------------------------------------------------------

bool VideoSender::start(GMainContext *context, Config config, const Target &target, FrameProbe probe, Failed failed)
{
    // Ends a running pipeline first, which also saves its sequence number for the new one.
    stop();
    m_screen = config.screen;
    m_probe = std::move(probe);
    std::string caps = "video/x-raw,format=I420,framerate=" + std::to_string(config.fps) + "/1";
    std::string scale;
    // A camera picture is scaled to the configured size with square pixels; a screen keeps the
    // size it was captured in.
    if (!config.screen) {
        caps += ",width=" + std::to_string(config.width) + ",height=" + std::to_string(config.height) +
                ",pixel-aspect-ratio=1/1";
        scale = "videoscale ! ";
    }
    // The leaky queue holds two frames and throws away old ones, so a slow encoder costs frames
    // rather than delay. Key frames are at most one second apart, since their distance in frames
    // equals the rate: 15 at 15 fps. The bitrate is given in bits, 600 kbps becoming 600000.
    const std::string tail =
        "queue max-size-buffers=2 leaky=downstream ! videoconvert ! " + scale + "videorate ! " + caps +
        " ! identity name=frames ! valve name=send drop=true ! "
        "vp8enc deadline=1 cpu-used=8 end-usage=cbr lag-in-frames=0 threads=1 error-resilient=partitions "
        "keyframe-max-dist=" + std::to_string(config.fps) + " target-bitrate=" + std::to_string(config.kbps * 1000) +
        " ! rtpvp8pay name=pay mtu=1200 pt=" + std::to_string(kVideoPayload) + " ssrc=" + std::to_string(target.ssrc) +
        " ! udpsink name=out";
    GstElement *pipeline = assemble(config.source, tail);
    if (!pipeline) {
        failed("the video pipeline cannot be built");
        return false;
    }
    // The probes get the bare sender as their data, so the sender must outlive its pipeline. Both
    // references taken here are given back; the probe stays with the pad.
    auto watch = [this](const char *name, const char *padName, GstPadProbeType type, GstPadProbeCallback callback) {
        if (GstElement *element = m_out.pipeline().byName(name)) {
            GstPad *pad = gst_element_get_static_pad(element, padName);
            gst_pad_add_probe(pad, type, callback, this, nullptr);
            gst_object_unref(pad);
            gst_object_unref(element);
        }
    };
    return m_out.start(
        pipeline, context, {[failed](GError *error, const std::string &) { failed(error ? error->message : "error"); }, {}},
        target, failed, "video",
        // Before it plays: every frame passes the observer, and every packet sent is counted
        // (payloaders push lists of packets as well as single ones).
        [&] {
            watch("frames", "src", GST_PAD_PROBE_TYPE_BUFFER, &VideoSender::onFrame);
            watch("out", "sink", GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                  &VideoSender::onSent);
        });
}

// Gives what was counted since the last call. Each exchange reads and clears in one step, so a
// packet counted meanwhile on the streaming thread goes into the next period instead of getting
// lost.
void VideoSender::takeCounters(uint64_t *bytes, uint64_t *frames)
{
    *bytes = m_bytes.exchange(0);
    *frames = m_frames.exchange(0);
}

// Runs on the streaming thread for each raw frame, ahead of the valve, so frames are seen even
// when nothing is sent. A frame whose format is unknown or that cannot be mapped passes on without
// the probe.
GstPadProbeReturn VideoSender::onFrame(GstPad *pad, GstPadProbeInfo *info, gpointer self)
{
    auto *sender = static_cast<VideoSender *>(self);
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        return GST_PAD_PROBE_OK;
    GstVideoInfo videoInfo;
    const bool parsed = gst_video_info_from_caps(&videoInfo, caps);
    gst_caps_unref(caps);
    if (!parsed)
        return GST_PAD_PROBE_OK;
    // This may replace a shared buffer by a copy and uses up the old reference, so the new pointer
    // has to go back into the probe info. The probe can then change the picture in place before it
    // is encoded.
    GstBuffer *buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    GstVideoFrame frame;
    if (gst_video_frame_map(&frame, &videoInfo, buffer, GST_MAP_READWRITE)) {
        if (sender->m_probe)
            sender->m_probe(frame);
        gst_video_frame_unmap(&frame);
    }
    return GST_PAD_PROBE_OK;
}

void VideoSender::count(GstBuffer *buffer)
{
    // The size includes the RTP header but not UDP or IP. A frame in packets of 1200, 1200 and 400
    // bytes adds 2800 bytes and one frame, counted at the third.
    m_bytes += gst_buffer_get_size(buffer);
    // The payloader marks the last packet of each frame.
    GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
    if (gst_rtp_buffer_map(buffer, GST_MAP_READ, &rtp)) {
        if (gst_rtp_buffer_get_marker(&rtp))
            ++m_frames;
        gst_rtp_buffer_unmap(&rtp);
    }
}

GstPadProbeReturn VideoSender::onSent(GstPad *, GstPadProbeInfo *info, gpointer self)
{
    auto *sender = static_cast<VideoSender *>(self);
    // The data of the probe is either a list or a single buffer, and the type has to be checked
    // before it is read as one or the other.
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER_LIST) {
        GstBufferList *list = GST_PAD_PROBE_INFO_BUFFER_LIST(info);
        for (guint i = 0; i < gst_buffer_list_length(list); ++i)
            sender->count(gst_buffer_list_get(list, i));
    } else {
        sender->count(GST_PAD_PROBE_INFO_BUFFER(info));
    }
    return GST_PAD_PROBE_OK;
}

// -- audio -------------------------------------------------------------------------------------

bool AudioSender::start(GMainContext *context, Config config, const Target &target, Failed failed)
{
    stop();
    m_loopback = config.monitor != nullptr;
    // -1000 dB stands for nothing measured; real levels lie far above it, so the first one
    // replaces it.
    m_level = -1000.0;
    const std::string format =
        "audio/x-raw,format=S16LE,rate=48000,channels=" + std::to_string(config.channels);
    // The level is posted every 50 ms and measured before the valve, so it is known while sending
    // is off. Each Opus frame holds 20 ms, which is 960 samples per channel at 48 kHz.
    const std::string encode =
        "level name=level interval=50000000 post-messages=true ! valve name=send drop=true ! "
        "opusenc bitrate=" + std::to_string(config.kbps * 1000) + " frame-size=20 ! rtpopuspay name=pay pt=" +
        std::to_string(kAudioPayload) + " ssrc=" + std::to_string(target.ssrc) + " ! udpsink name=out";
    GstElement *pipeline = nullptr;
    if (!config.monitor) {
        pipeline = assemble(config.source, "audioconvert ! audioresample ! " + format + " ! " + encode);
    } else {
        // Microphone and monitor into one mixer; each branch converted to the mixer's format.
        GstElement *mixer = gst_element_factory_make("audiomixer", "mix");
        GstElement *tail = binFromDescription("audioconvert ! " + format + " ! " + encode);
        GstElement *micTail = binFromDescription("audioconvert ! audioresample ! " + format);
        GstElement *monitorTail = binFromDescription("audioconvert ! audioresample ! " + format);
        pipeline = gst_pipeline_new(nullptr);
        // The pipeline takes both sources over at this point, so dropping it after a failed link
        // releases them with everything else.
        gst_bin_add_many(GST_BIN(pipeline), config.source, config.monitor, mixer, tail, micTail, monitorTail, nullptr);
        const bool linked = gst_element_link(config.source, micTail) && gst_element_link(config.monitor, monitorTail) &&
                            gst_element_link(micTail, mixer) && gst_element_link(monitorTail, mixer) &&
                            gst_element_link(mixer, tail);
        if (!linked) {
            gst_object_unref(pipeline);
            pipeline = nullptr;
        }
    }
    if (!pipeline) {
        failed("the audio pipeline cannot be built");
        return false;
    }
    return m_out.start(pipeline, context,
                       {[failed](GError *error, const std::string &) { failed(error ? error->message : "error"); },
                        [this](const GstStructure *message, GstObject *) {
                            // Keeps the loudest level until takeLevel() fetches it, so a short
                            // peak between two fetches is not missed. Other element messages are
                            // passed over.
                            double db;
                            if (levelOf(message, &db))
                                m_level = std::max(m_level, db);
                        }},
                       target, failed, "audio");
}

void AudioSender::stop()
{
    m_out.stop();
    m_level = -1000.0;
}

// Gives the loudest level since the last call and starts afresh; -1000 means that no level came in
// between.
double AudioSender::takeLevel()
{
    const double level = m_level;
    m_level = -1000.0;
    return level;
}

bool levelOf(const GstStructure *message, double *db)
{
    if (!gst_structure_has_name(message, "level"))
        return false;
    const GValue *rms = gst_structure_get_value(message, "rms");
    if (!rms)
        return false;
    // The rms value holds one level in dB per channel, and the loudest counts: -32.5 and -20.0
    // give -20.0. An empty array leaves -1000. *db is written only when the result is true.
    double loudest = -1000.0;
    // The level element delivers a GValueArray, a type GLib has deprecated, so the warnings are
    // silenced for just these lines.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GValueArray *values = static_cast<GValueArray *>(g_value_get_boxed(rms));
    for (guint i = 0; values && i < values->n_values; ++i)
        loudest = std::max(loudest, g_value_get_double(g_value_array_get_nth(values, i)));
    G_GNUC_END_IGNORE_DEPRECATIONS
    *db = loudest;
    return true;
}

} // namespace rtclayer
