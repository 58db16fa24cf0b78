// The local media out: the camera or the screen as I420 to the capture observer and on as
// VP8/RTP, and the microphone (with the sound server's monitor mixed in for loopback recording)
// through a level meter as Opus/RTP, both through the engine's media socket to the relay. A
// sender runs while capture is wanted; its valve opens only while the engine sends.
#pragma once

#include "pipelinewatch.h"

#include <gio/gio.h>
#include <gst/video/video.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace rtclayer {

constexpr int kVideoPayload = 96;
constexpr int kAudioPayload = 111;

struct Target
{
    GSocket *socket = nullptr;
    std::string relayHost;
    unsigned short relayPort = 0;
    uint32_t ssrc = 0;
};

// What both senders share: a pipeline ending in the valve "send", the payloader "pay" and the
// udpsink "out"; the next pipeline continues the last one's sequence numbers, so a switch of
// source looks like no loss to the receivers.
class RtpOut
{
public:
    // Takes the pipeline over, aims it at the target, lets `prepare` add to it and plays it; false
    // (failed told) when it does not start.
    bool start(GstElement *pipeline, GMainContext *context, Pipeline::Handlers handlers, const Target &target,
               const std::function<void(const std::string &)> &failed, const char *what,
               const std::function<void()> &prepare = {});
    void stop();
    void setSending(bool on);
    bool running() const { return static_cast<bool>(m_pipeline); }
    Pipeline &pipeline() { return m_pipeline; }

private:
    Pipeline m_pipeline;
    bool m_sending = false;
    uint32_t m_nextSequence = 0;
    bool m_haveSequence = false;
};

class VideoSender
{
public:
    struct Config
    {
        GstElement *source = nullptr;   // taken over
        bool screen = false;            // screen frames keep the captured size
        int width = 0;
        int height = 0;
        int fps = 15;
        int kbps = 400;
    };
    // Called on a streaming thread for each captured frame (writable for the observer).
    using FrameProbe = std::function<void(GstVideoFrame &frame)>;
    using Failed = std::function<void(const std::string &message)>;

    bool start(GMainContext *context, Config config, const Target &target, FrameProbe probe, Failed failed);
    void stop() { m_out.stop(); }
    bool running() const { return m_out.running(); }
    bool screen() const { return m_screen; }

    void setSending(bool on) { m_out.setSending(on); }
    // Bytes and frames sent since the last take.
    void takeCounters(uint64_t *bytes, uint64_t *frames);

private:
    static GstPadProbeReturn onFrame(GstPad *, GstPadProbeInfo *info, gpointer self);
    static GstPadProbeReturn onSent(GstPad *, GstPadProbeInfo *info, gpointer self);
    void count(GstBuffer *packet);

    RtpOut m_out;
    FrameProbe m_probe;
    bool m_screen = false;
    std::atomic<uint64_t> m_bytes{0};
    std::atomic<uint64_t> m_frames{0};
};

class AudioSender
{
public:
    struct Config
    {
        GstElement *source = nullptr;    // taken over
        GstElement *monitor = nullptr;   // taken over; mixed in when not null
        int channels = 1;
        int kbps = 32;
    };
    using Failed = std::function<void(const std::string &message)>;

    bool start(GMainContext *context, Config config, const Target &target, Failed failed);
    void stop();
    bool running() const { return m_out.running(); }
    bool loopback() const { return m_loopback; }

    void setSending(bool on) { m_out.setSending(on); }
    // The loudest level since the last take, in dB (-inf when nothing was measured).
    double takeLevel();

private:
    RtpOut m_out;
    bool m_loopback = false;
    double m_level = -1000.0;
};

// The loudest channel's RMS of a "level" element message, in dB; false for other messages.
bool levelOf(const GstStructure *message, double *db);

} // namespace rtclayer
