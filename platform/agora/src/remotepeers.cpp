// Receiving the remote broadcasters.
#include "remotepeers.h"

#include "devicelist.h"
#include "senders.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>

#include <algorithm>

namespace rtclayer {

// Decodes the RTP of admitted uids, with one Peer per uid holding a video and an audio pipeline.
// receive() checks the header, counts the sequence number and pushes the packet into the matching
// appsrc, building that pipeline on first need. Decoded frames leave through onSample on a
// streaming thread, while level messages arrive on the context's thread and raise Peer::level.
// takeLevels() and takeStats() read what has gathered and start a new period.
struct RemotePeers::Peer
{
    RemotePeers *owner = nullptr;
    uint32_t uid = 0;
    bool muted = false;
    Pipeline video;
    Pipeline audio;
    GstElement *videoIn = nullptr;   // the appsrcs, references held while their pipeline runs
    GstElement *audioIn = nullptr;
    SequenceTracker videoSequence;
    SequenceTracker audioSequence;
    double level = -1000.0;

    ~Peer() { stop(); }
    // Both pipelines stop before the rest of the Peer goes, because their callbacks hold a plain
    // pointer to it.
    void stop()
    {
        video.reset();
        audio.reset();
        if (videoIn)
            gst_object_unref(videoIn);
        if (audioIn)
            gst_object_unref(audioIn);
        videoIn = audioIn = nullptr;
    }
};

RemotePeers::RemotePeers(GMainContext *context, const DeviceList &devices, Frame frame)
    : m_context(context)
    , m_devices(devices)
    , m_frame(std::move(frame))
{
}

RemotePeers::~RemotePeers()
{
    clear();
}

void RemotePeers::admit(uint32_t uid)
{
    m_admitted.insert(uid);
}

void RemotePeers::remove(uint32_t uid)
{
    m_admitted.erase(uid);
    // Destroying the Peer stops its pipelines. With the uid no longer admitted, late packets
    // cannot bring it back.
    m_peers.erase(uid);
}

void RemotePeers::clear()
{
    m_admitted.clear();
    m_peers.clear();
}

// Creates the entry on first use, so a mute can be stored before any packet arrives. The Peer
// stays at one address until erased, which the pipeline callbacks rely on.
RemotePeers::Peer &RemotePeers::peer(uint32_t uid)
{
    auto &slot = m_peers[uid];
    if (!slot) {
        slot = std::make_unique<Peer>();
        slot->owner = this;
        slot->uid = uid;
        slot->muted = m_allMuted;
    }
    return *slot;
}

void RemotePeers::receive(const uint8_t *data, std::size_t size)
{
    // 12 bytes is the fixed RTP header, and the top two bits must hold version 2. The reads below
    // depend on this length check.
    if (size < 12 || (data[0] >> 6) != 2)
        return;
    // The top bit is the marker, not part of the type: 0xE0 gives 96.
    const int payload = data[1] & 0x7f;
    const uint16_t sequence = static_cast<uint16_t>((data[2] << 8) | data[3]);
    const uint32_t ssrc = (uint32_t(data[8]) << 24) | (uint32_t(data[9]) << 16) | (uint32_t(data[10]) << 8) | data[11];
    // Checked before peer(), so unknown senders create no entries or pipelines.
    if (!m_admitted.count(ssrc))
        return;
    m_receivedBytes += size;
    Peer &p = peer(ssrc);
    GstElement *in = nullptr;
    if (payload == kVideoPayload) {
        p.videoSequence.add(sequence);
        // If the start fails, the pipeline stays empty and the next packet tries again. Meanwhile
        // packets are counted but not played.
        if (!p.video)
            startVideo(p);
        in = p.videoIn;
    } else if (payload == kAudioPayload) {
        p.audioSequence.add(sequence);
        if (!p.audio)
            startAudio(p);
        in = p.audioIn;
    }
    // The appsrc takes over the new buffer. The bytes are copied because data belongs to the
    // caller.
    if (in)
        gst_app_src_push_buffer(GST_APP_SRC(in), gst_buffer_new_memdup(data, size));
}

void RemotePeers::startVideo(Peer &p)
{
    GError *error = nullptr;
    // Packets are stamped on arrival. Both ends are bounded and drop old data when full: 4000000
    // bytes of packets going in, 4 frames coming out. With sync=false frames are handed over as
    // soon as they are decoded.
    GstElement *pipeline = gst_parse_launch(
        "appsrc name=in is-live=true format=time do-timestamp=true max-bytes=4000000 leaky-type=downstream "
        "caps=application/x-rtp,media=video,clock-rate=90000,encoding-name=VP8,payload=96 ! "
        "rtpjitterbuffer name=jitter latency=100 ! rtpvp8depay ! vp8dec ! videoconvert ! "
        "video/x-raw,format=I420 ! appsink name=frames sync=false max-buffers=4 drop=true",
        &error);
    g_clear_error(&error);
    if (!pipeline)
        return;
    p.video.adopt(pipeline, m_context, {});
    p.videoIn = p.video.byName("in");
    if (GstElement *sink = p.video.byName("frames")) {
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = &RemotePeers::onSample;
        // No destroy notify is given: the Peer owns the pipeline and outlives its callbacks.
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, &p, nullptr);
        gst_object_unref(sink);
    }
    p.video.play();
}

void RemotePeers::startAudio(Peer &p)
{
    std::string usedId;
    GstElement *speaker = m_devices.createElement(DeviceKind::Speaker, m_speaker, &usedId);
    GstElement *head = binFromDescription(
        "appsrc name=in is-live=true format=time do-timestamp=true max-bytes=1000000 leaky-type=downstream "
        "caps=application/x-rtp,media=audio,clock-rate=48000,encoding-name=OPUS,payload=111 ! "
        "rtpjitterbuffer name=jitter latency=60 ! rtpopusdepay ! opusdec ! audioconvert ! audioresample ! "
        "volume name=mute ! level name=level interval=50000000 post-messages=true");
    // Either part may be missing, so the other is freed here. p.audio stays empty and the next
    // audio packet tries again.
    if (!speaker || !head) {
        if (speaker)
            gst_object_unref(speaker);
        if (head)
            gst_object_unref(head);
        return;
    }
    GstElement *pipeline = gst_pipeline_new(nullptr);
    // From here the pipeline owns head and speaker, so the failure path below frees just the
    // pipeline.
    gst_bin_add_many(GST_BIN(pipeline), head, speaker, nullptr);
    if (!gst_element_link(head, speaker)) {
        gst_object_unref(pipeline);
        return;
    }
    // The meter posts every 50 ms, and the loudest reading since the last takeLevels() is kept:
    // -30 then -18 leaves -18.
    p.audio.adopt(pipeline, m_context,
                  {{}, [&p](const GstStructure *message, GstObject *) {
                       double db;
                       if (levelOf(message, &db))
                           p.level = std::max(p.level, db);
                   }});
    p.audioIn = p.audio.byName("in");
    // Applied before playing, so a muted peer is not heard at the start.
    applyMute(p);
    p.audio.play();
}

GstFlowReturn RemotePeers::onSample(GstAppSink *sink, gpointer data)
{
    auto *p = static_cast<Peer *>(data);
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    GstVideoInfo info;
    GstVideoFrame frame;
    // Mapping is tried only once the caps have parsed. The frame is unmapped right after the
    // callback, which must therefore copy any pixels it keeps.
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        if (p->owner->m_frame)
            p->owner->m_frame(p->uid, frame);
        gst_video_frame_unmap(&frame);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void RemotePeers::applyMute(Peer &p)
{
    // With no audio pipeline this finds nothing; startAudio applies the stored flags later.
    if (GstElement *volume = p.audio.byName("mute")) {
        g_object_set(volume, "mute", (p.muted || m_allMuted) ? TRUE : FALSE, nullptr);
        gst_object_unref(volume);
    }
}

void RemotePeers::setMuted(uint32_t uid, bool mute)
{
    Peer &p = peer(uid);
    p.muted = mute;
    applyMute(p);
}

void RemotePeers::setAllMuted(bool mute)
{
    m_allMuted = mute;
    for (auto &entry : m_peers)
        applyMute(*entry.second);
}

void RemotePeers::setSpeaker(const std::string &id)
{
    m_speaker = id;
    for (auto &entry : m_peers) {
        Peer &p = *entry.second;
        if (!p.audio)
            continue;
        p.audio.reset();
        // This separate reference keeps the old appsrc alive after the reset and must go before
        // startAudio stores a new one. Mute and sequence counts stay in the Peer.
        gst_object_unref(p.audioIn);
        p.audioIn = nullptr;
        startAudio(p);
    }
}

std::map<uint32_t, double> RemotePeers::takeLevels()
{
    std::map<uint32_t, double> levels;
    for (auto &entry : m_peers) {
        Peer &p = *entry.second;
        if (!p.audio)
            continue;
        // A muted peer is silent whatever the meter caught before the mute took effect.
        levels[entry.first] = (p.muted || m_allMuted) ? -1000.0 : p.level;
        // Back to the silent floor, which volumeFromDb turns into 0, so a loud moment counts in
        // one period.
        p.level = -1000.0;
    }
    return levels;
}

std::vector<PeerStats> RemotePeers::takeStats()
{
    std::vector<PeerStats> stats;
    for (auto &entry : m_peers) {
        Peer &p = *entry.second;
        uint32_t videoExpected, videoReceived, audioExpected, audioReceived;
        // take() clears its counts, so a second caller of takeStats() would split the period with
        // the first.
        p.videoSequence.take(&videoExpected, &videoReceived);
        p.audioSequence.take(&audioExpected, &audioReceived);
        PeerStats s{};
        s.uid = entry.first;
        s.audio = audioExpected > 0;
        s.audioLoss = lossPercent(audioExpected, audioReceived);
        s.audioDelayMs = 0;
        if (GstElement *jitter = p.audio.byName("jitter")) {
            guint latency = 0;
            GstStructure *jitterStats = nullptr;
            g_object_get(jitter, "latency", &latency, "stats", &jitterStats, nullptr);
            guint64 averageJitter = 0;
            if (jitterStats) {
                gst_structure_get_uint64(jitterStats, "avg-jitter", &averageJitter);
                gst_structure_free(jitterStats);
            }
            // The average jitter is in nanoseconds: latency 60 with 5400000 gives 60 + 5 = 65 ms.
            s.audioDelayMs = static_cast<int>(latency + averageJitter / GST_MSECOND);
            gst_object_unref(jitter);
        }
        const uint32_t expected = videoExpected + audioExpected;
        // Summing packets weighs the kinds by traffic: 190 of 200 video and 50 of 50 audio is 10
        // lost of 250, so 4 percent.
        s.loss = expected ? lossPercent(expected, videoReceived + audioReceived) : -1;
        s.expected = expected;
        s.received = videoReceived + audioReceived;
        stats.push_back(s);
    }
    return stats;
}

} // namespace rtclayer
