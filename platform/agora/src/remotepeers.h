// The remote broadcasters as the engine receives them: the relay's RTP is sorted by SSRC (the
// sender's uid) and payload type; per uid, VP8 is decoded into I420 frames for the render
// observer, and Opus into audio through a mute and a level meter to the chosen speaker (or a
// null sink). Sequence numbers give the loss, the jitter buffer the delay.
#pragma once

#include "pipelinewatch.h"
#include "quality.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace rtclayer {

class DeviceList;

struct PeerStats
{
    uint32_t uid;
    bool audio;            // heard in this period
    int audioLoss;         // percent
    int audioDelayMs;
    int loss;              // percent over both kinds; -1 when nothing was expected
    uint32_t expected;     // packets of both kinds, for the receive report
    uint32_t received;
};

class RemotePeers
{
public:
    // On a streaming thread, for each decoded frame of a peer.
    using Frame = std::function<void(uint32_t uid, GstVideoFrame &frame)>;

    RemotePeers(GMainContext *context, const DeviceList &devices, Frame frame);
    ~RemotePeers();

    // One datagram from the relay; packets of uids not admitted are dropped.
    void receive(const uint8_t *data, std::size_t size);
    void admit(uint32_t uid);
    void remove(uint32_t uid);
    void clear();
    bool has(uint32_t uid) const { return m_admitted.count(uid) != 0; }

    void setMuted(uint32_t uid, bool mute);
    void setAllMuted(bool mute);
    // The chosen speaker changed: every audio branch is built again.
    void setSpeaker(const std::string &id);

    // The loudest level per peer since the last take (dB), for the volume indicator.
    std::map<uint32_t, double> takeLevels();
    // Loss and delay per peer since the last take.
    std::vector<PeerStats> takeStats();
    uint64_t receivedBytes() const { return m_receivedBytes; }

private:
    struct Peer;
    Peer &peer(uint32_t uid);
    void startVideo(Peer &peer);
    void startAudio(Peer &peer);
    void applyMute(Peer &peer);
    static GstFlowReturn onSample(GstAppSink *sink, gpointer peer);

    GMainContext *m_context;
    const DeviceList &m_devices;
    Frame m_frame;
    std::string m_speaker;
    bool m_allMuted = false;
    std::set<uint32_t> m_admitted;
    std::map<uint32_t, std::unique_ptr<Peer>> m_peers;
    uint64_t m_receivedBytes = 0;
};

} // namespace rtclayer
