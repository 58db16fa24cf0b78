// The engine's media: the wanted state turned into running senders, and the frames on their way.
#include "rtcengine.h"

#include "apitext.h"
#include "profiles.h"

#include <algorithm>

using namespace agora::rtc;

namespace rtclayer {

// -- media state ---------------------------------------------------------------------------------

int RtcEngine::enableVideo()
{
    // This and the five calls after it only record a wish and let reconcile() work out what has to
    // run. They can therefore come in any order, and enabling video outside a channel and without
    // a preview starts nothing.
    return run("enableVideo", "", [&] { m_videoEnabled = true; reconcile(); return 0; });
}

int RtcEngine::disableVideo()
{
    return run("disableVideo", "", [&] { m_videoEnabled = false; reconcile(); return 0; });
}

int RtcEngine::enableAudio()
{
    return run("enableAudio", "", [&] { m_audioEnabled = true; reconcile(); return 0; });
}

int RtcEngine::disableAudio()
{
    return run("disableAudio", "", [&] { m_audioEnabled = false; reconcile(); return 0; });
}

int RtcEngine::startPreview()
{
    // A preview also needs a view from setupLocalVideo() and m_localRender; whichever comes last
    // starts the camera.
    return run("startPreview", "", [&] { m_previewing = true; reconcile(); return 0; });
}

int RtcEngine::stopPreview()
{
    return run("stopPreview", "", [&] { m_previewing = false; reconcile(); return 0; });
}

int RtcEngine::setupLocalVideo(const VideoCanvas &canvas)
{
    return run("setupLocalVideo", std::string(canvas.view ? "view" : "null") + ", " + std::to_string(canvas.renderMode) +
                                      ", " + std::to_string(canvas.uid),
               [&] {
                   // Only the presence of a view is kept. Binding null ends a preview, but does
                   // not stop the capture while broadcasting.
                   m_canvasBound = canvas.view != nullptr;
                   reconcile();
                   return 0;
               });
}

int RtcEngine::setVideoProfile(VIDEO_PROFILE_TYPE profile, bool swapWidthAndHeight)
{
    return run("setVideoProfile", std::to_string(profile) + ", " + flag(swapWidthAndHeight), [&] {
        // Filled only to test that the table knows the profile. An unknown one is refused before
        // anything is stored, so the running video stays as it is.
        VideoProfile known;
        if (!videoProfile(profile, swapWidthAndHeight, &known))
            return -ERR_INVALID_ARGUMENT;
        m_videoProfile = profile;
        m_swapWidthAndHeight = swapWidthAndHeight;
        reconcile();
        return 0;
    });
}

int RtcEngine::setAudioProfile(AUDIO_PROFILE_TYPE profile, AUDIO_SCENARIO_TYPE scenario)
{
    return run("setAudioProfile", std::to_string(profile) + ", " + std::to_string(scenario), [&] {
        AudioProfile known;
        if (!audioProfile(profile, &known) || scenario < AUDIO_SCENARIO_DEFAULT || scenario > AUDIO_SCENARIO_CHATROOM_GAMING)
            return -ERR_INVALID_ARGUMENT;
        // The profile is part of the audio setup text, so reconcile() restarts a running
        // microphone when it changes.
        m_audioProfile = profile;
        reconcile();
        return 0;
    });
}

// Compares what should run with what does run. The wanted sources are worked out from the flags
// and written as a setup text; a sender is restarted only if its text differs from that of the
// running one. Calling it again with nothing changed does not disturb the media, so each setter
// can simply call it.
void RtcEngine::reconcile()
{
    // Before initialization and during release the flags are still stored by the callers, but
    // nothing is started.
    if (!m_initialized || m_releasing)
        return;
    // In the communication profile everyone in the channel sends; in live broadcasting only a
    // broadcaster does, so an audience member captures for a preview at most.
    const bool broadcasting = m_inChannel && (m_channelProfile == CHANNEL_PROFILE_COMMUNICATION ||
                                              m_role == CLIENT_ROLE_BROADCASTER);
    const bool previewActive = m_previewing && m_canvasBound && m_localRender;
    // The screen replaces the camera and is shared even while the camera is disabled.
    const bool wantScreen = m_videoEnabled && m_screen.on && (broadcasting || previewActive);
    const bool wantCamera = m_videoEnabled && !m_screen.on && m_localCapture && (broadcasting || previewActive);
    // Muting is kept out of the setup text on purpose: capture and preview go on and only the
    // sending stops, so unmuting does not have to reopen the camera.
    const bool videoSending = broadcasting && !m_videoMuted && m_localSend && (wantScreen || wantCamera);
    const bool wantAudio = m_audioEnabled && broadcasting;

    std::string videoSetup;
    if (wantScreen || wantCamera) {
        // These values are the fallback if videoProfile() does not fill the structure.
        VideoProfile profile{640, 360, 15, 400};
        videoProfile(m_videoProfile, m_swapWidthAndHeight, &profile);
        // Everything that calls for a restart goes into this text. For the default camera at
        // 640x360 and 15 frames, uid 7 and relay port 4000 it is "camera:|640x360@15|7@4000". For
        // a shared area of the whole screen the first part reads like "screen:0:15:0,0,800,600".
        videoSetup = (wantScreen ? "screen:" + std::to_string(m_screen.windowId) + ":" + std::to_string(m_screen.fps) +
                                      (m_screen.area ? ":" + std::to_string(m_screen.left) + "," + std::to_string(m_screen.top) +
                                                           "," + std::to_string(m_screen.right) + "," + std::to_string(m_screen.bottom)
                                                     : std::string())
                                : "camera:" + m_cameraId) +
                    "|" + std::to_string(profile.width) + "x" + std::to_string(profile.height) + "@" +
                    std::to_string(profile.fps) + "|" + std::to_string(m_uid) + "@" + std::to_string(m_relayPort);
    }
    if (videoSetup != m_videoSetup) {
        // The old source is stopped before a new one starts, so the same camera can be opened
        // again with other settings.
        m_video.stop();
        m_videoSetup.clear();
        if (videoSetup.empty()) {
            // Only a full stop is reported and resets the first-frame flags. A switch from camera
            // to screen keeps them, so a new picture size is then told as onVideoSizeChanged and
            // not as a first frame.
            if (m_captureRunning) {
                m_captureRunning = false;
                m_firstLocalFrame = false;
                {
                    // This flag is also used by onCaptured() on a media thread, unlike
                    // m_firstLocalFrame, which is handled on the engine's thread.
                    std::lock_guard<std::mutex> lock(m_framesMutex);
                    m_localFirstSeen = false;
                }
                later([](IRtcEngineEventHandler &h) { h.onVideoStopped(); });
            }
        } else if (videoSetup != m_failedVideoSetup) {
            // A setup that has failed is not tried again while m_failedVideoSetup holds it.
            // Otherwise each later reconcile() would open the broken camera again and repeat the
            // error. Any change, such as another camera or size, gives a different text and a new
            // try.
            startVideo(videoSetup);
        }
    }
    // Set on every pass and outside the comparison, so muting takes effect without a restart.
    m_video.setSending(videoSending);

    // Audio follows the same scheme, but there is no preview for it: the microphone opens only
    // while broadcasting. With the default device and profile, uid 7 and port 4000 the text is
    // "microphone:|0|false|7@4000".
    std::string audioSetup;
    if (wantAudio)
        audioSetup = "microphone:" + m_microphoneId + "|" + std::to_string(m_audioProfile) + "|" + flag(m_loopback) + "|" +
                    std::to_string(m_uid) + "@" + std::to_string(m_relayPort);
    if (audioSetup != m_audioSetup) {
        m_audio.stop();
        m_audioSetup.clear();
        if (!audioSetup.empty() && audioSetup != m_failedAudioSetup)
            startAudio(audioSetup);
    }
    m_audio.setSending(wantAudio && !m_audioMuted);
}

// Builds the source, screen or camera, and hands it to m_video with the profile's size and bit
// rate. The setup text serves as the identity of this start, by which a late failure is matched to
// it.
void RtcEngine::startVideo(const std::string &setup)
{
    VideoProfile profile{640, 360, 15, 400};
    videoProfile(m_videoProfile, m_swapWidthAndHeight, &profile);
    VideoSender::Config config;
    std::string usedId;
    if (m_screen.on) {
        std::string description = "ximagesrc use-damage=false show-pointer=false";
        // Without an xid ximagesrc captures the whole screen, so a windowId of 0 means just that.
        if (m_screen.windowId)
            description += " xid=" + std::to_string(m_screen.windowId);
        if (m_screen.area)
            description += " startx=" + std::to_string(m_screen.left) + " starty=" + std::to_string(m_screen.top) +
                           " endx=" + std::to_string(m_screen.right) + " endy=" + std::to_string(m_screen.bottom);
        GError *error = nullptr;
        config.source = gst_parse_launch(description.c_str(), &error);
        g_clear_error(&error);
        config.screen = true;
        // A shared screen has its own frame rate, held between 1 and 30: 0 becomes 1 and 60
        // becomes 30. Size and bit rate still come from the video profile.
        config.fps = std::clamp(m_screen.fps, 1, 30);
    } else {
        config.source = m_devices->createElement(DeviceKind::Camera, m_cameraId, &usedId);
        config.fps = profile.fps;
    }
    config.width = profile.width;
    config.height = profile.height;
    config.kbps = profile.kbps;
    const Target target{m_socket->socket(), m_relayHost, m_relayPort, m_uid};
    m_log.line("video from " + setup + (usedId.empty() ? std::string() : " (device " + usedId + ")"));
    // Copied now, because m_screen may have changed by the time a failure is handled.
    const bool screen = m_screen.on;
    auto failed = [this, setup, screen](const std::string &message) {
        // Bus errors come while the pipeline runs; they are handled after the current message.
        m_thread.post([this, setup, screen, message] {
            // Drops a failure of a source that has been replaced meanwhile. It also drops further
            // errors from the same source, since the first one clears m_videoSetup, so the program
            // gets one onError per start.
            if (m_videoSetup != setup)
                return;
            m_log.line("video source failed: " + message);
            m_video.stop();
            m_videoSetup.clear();
            // Remembered so that reconcile() does not start the same setup again at once.
            m_failedVideoSetup = setup;
            const int code = screen ? ERR_FAILED : ERR_START_CAMERA;
            later([code, message](IRtcEngineEventHandler &h) { h.onError(code, message.c_str()); });
        });
    };
    // Recorded before start(), so that a failure reported from within it finds its own setup when
    // the posted handler runs.
    m_videoSetup = setup;
    m_captureRunning = true;
    if (!m_video.start(m_thread.context(), config, target, [this](GstVideoFrame &frame) { onCaptured(frame); }, failed))
        m_videoSetup = setup;   // the failure handler clears it
}

// The audio counterpart of startVideo(), with the same matching of failures by setup text.
void RtcEngine::startAudio(const std::string &setup)
{
    AudioProfile profile{1, 32};
    audioProfile(m_audioProfile, &profile);
    AudioSender::Config config;
    std::string usedId;
    config.source = m_devices->createElement(DeviceKind::Microphone, m_microphoneId, &usedId);
    config.channels = profile.channels;
    config.kbps = profile.kbps;
    if (m_loopback) {
        // Loopback is optional: without a monitor source the microphone is sent alone, and the log
        // tells why.
        config.monitor = m_devices->createMonitorSource();
        if (!config.monitor)
            m_log.line("loopback recording: no sound server monitor to mix in");
    }
    m_log.line("audio from " + setup + (usedId.empty() ? std::string() : " (device " + usedId + ")"));
    const Target target{m_socket->socket(), m_relayHost, m_relayPort, m_uid};
    auto failed = [this, setup](const std::string &message) {
        m_thread.post([this, setup, message] {
            // As for video, an error of a replaced microphone or a repeated one is ignored.
            if (m_audioSetup != setup)
                return;
            m_log.line("audio source failed: " + message);
            m_audio.stop();
            m_audioSetup.clear();
            m_failedAudioSetup = setup;
            later([message](IRtcEngineEventHandler &h) { h.onError(ERR_ADM_START_RECORDING, message.c_str()); });
        });
    };
    m_audioSetup = setup;
    m_audio.start(m_thread.context(), config, target, failed);
}

// -- frames (media threads) ----------------------------------------------------------------------

namespace {
// Describes the frame without copying pixels: the three pointers lead into the mapped
// GstVideoFrame and are valid only as long as it stays mapped. The planes are taken in the order
// Y, U, V, so the frame has to be planar 4:2:0 in that order.
agora::media::IVideoFrameObserver::VideoFrame frameOf(GstVideoFrame &frame)
{
    agora::media::IVideoFrameObserver::VideoFrame out{};
    out.type = agora::media::IVideoFrameObserver::FRAME_TYPE_YUV420;
    out.width = GST_VIDEO_FRAME_WIDTH(&frame);
    out.height = GST_VIDEO_FRAME_HEIGHT(&frame);
    out.yStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    out.uStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 1);
    out.vStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 2);
    out.yBuffer = GST_VIDEO_FRAME_PLANE_DATA(&frame, 0);
    out.uBuffer = GST_VIDEO_FRAME_PLANE_DATA(&frame, 1);
    out.vBuffer = GST_VIDEO_FRAME_PLANE_DATA(&frame, 2);
    out.rotation = 0;
    const GstClockTime pts = GST_BUFFER_PTS(frame.buffer);
    // Timestamps are in nanoseconds, so 2000000000 becomes 2000 ms. A buffer without a timestamp
    // gives 0.
    out.renderTimeMs = GST_CLOCK_TIME_IS_VALID(pts) ? static_cast<int64_t>(pts / GST_MSECOND) : 0;
    return out;
}

// A decoded frame as a renderer reads it; valid during the delivery only.
class RenderedFrame final : public agora::media::IVideoFrame
{
public:
    explicit RenderedFrame(const agora::media::IVideoFrameObserver::VideoFrame &frame) : m_frame(frame) {}
    ~RenderedFrame() override = default;
    const unsigned char *buffer(PLANE_TYPE type) const override
    {
        switch (type) {
        case Y_PLANE: return static_cast<const unsigned char *>(m_frame.yBuffer);
        case U_PLANE: return static_cast<const unsigned char *>(m_frame.uBuffer);
        case V_PLANE: return static_cast<const unsigned char *>(m_frame.vBuffer);
        // NUM_OF_PLANES is a value of the enum but not a plane, so it gets null here and -1 from
        // stride().
        default: return nullptr;
        }
    }
    int stride(PLANE_TYPE type) const override
    {
        switch (type) {
        case Y_PLANE: return m_frame.yStride;
        case U_PLANE: return m_frame.uStride;
        case V_PLANE: return m_frame.vStride;
        default: return -1;
        }
    }
    int width() const override { return m_frame.width; }
    int height() const override { return m_frame.height; }
    bool IsZeroSize() const override { return m_frame.width <= 0 || m_frame.height <= 0; }

private:
    // A reference, not a copy: the frame passed in must outlive this object, and a renderer that
    // needs the picture later has to copy the pixels.
    const agora::media::IVideoFrameObserver::VideoFrame &m_frame;
};
} // namespace

// Runs on a media thread for each captured frame. It notes the size, shows the frame to the
// observer and then reports a first frame or a new size. No lock is held while the events are
// queued.
void RtcEngine::onCaptured(GstVideoFrame &frame)
{
    auto videoFrame = frameOf(frame);
    bool first = false;
    bool resized = false;
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
        first = !m_localFirstSeen;
        // The first frame is not a change of size. If 360x640 follows 640x360, the size is
        // reported once, as the new one is stored right below.
        resized = !first && (videoFrame.width != m_localWidth || videoFrame.height != m_localHeight);
        m_localFirstSeen = true;
        m_localWidth = videoFrame.width;
        m_localHeight = videoFrame.height;
    }
    {
        // A shared lock lets the capture and decoding threads be in the observer at the same time,
        // while registerVideoFrameObserver() has to wait for both.
        std::shared_lock<std::shared_mutex> lock(m_observerMutex);
        if (m_observer)
            m_observer->onCaptureVideoFrame(videoFrame);
    }
    const int width = videoFrame.width;
    const int height = videoFrame.height;
    if (first)
        m_thread.post([this, width, height] {
            // Checked on the engine's thread, where capture is started and stopped: if it was
            // stopped after the frame was posted, the report would come after onVideoStopped.
            if (m_firstLocalFrame || !m_captureRunning)
                return;
            m_firstLocalFrame = true;
            const int elapsed = elapsedMs();
            const bool camera = !m_screen.on;
            later([width, height, elapsed, camera](IRtcEngineEventHandler &h) {
                // A shared screen gives a first frame too, but no camera became ready.
                if (camera)
                    h.onCameraReady();
                h.onFirstLocalVideoFrame(width, height, elapsed);
            });
        });
    // Uid 0 stands for the local user here.
    if (resized)
        later([width, height](IRtcEngineEventHandler &h) { h.onVideoSizeChanged(0, width, height, 0); });
}

// Runs on a media thread for each decoded frame of a remote user. The order is fixed: the decoded
// event is queued, the observer sees the frame, then the renderer draws it, and only then is the
// first rendered frame reported. The observer thus comes before the picture is drawn.
void RtcEngine::onDecoded(uint32_t uid, GstVideoFrame &frame)
{
    auto videoFrame = frameOf(frame);
    const int width = videoFrame.width;
    const int height = videoFrame.height;
    bool first = false;
    bool resized = false;
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
        // Creates the entry when a uid is seen for the first time, so no earlier registration of
        // the user is needed.
        FrameState &state = m_frames[uid];
        first = !state.decoded;
        resized = state.decoded && (state.width != width || state.height != height);
        state.decoded = true;
        state.width = width;
        state.height = height;
    }
    const int elapsed = elapsedMs();
    if (first)
        later([uid, width, height, elapsed](IRtcEngineEventHandler &h) { h.onFirstRemoteVideoDecoded(uid, width, height, elapsed); });
    if (resized)
        later([uid, width, height](IRtcEngineEventHandler &h) { h.onVideoSizeChanged(uid, width, height, 0); });
    {
        std::shared_lock<std::shared_mutex> lock(m_observerMutex);
        if (m_observer)
            m_observer->onRenderVideoFrame(uid, videoFrame);
    }
    {
        // Held during the whole delivery, so setupRemoteVideo() cannot release a renderer that is
        // drawing. A renderer must therefore not call setupRemoteVideo() from deliverFrame().
        std::lock_guard<std::mutex> lock(m_renderMutex);
        const auto render = m_renders.find(uid);
        if (render != m_renders.end())
            render->second->deliverFrame(RenderedFrame(videoFrame), videoFrame.rotation, false);
    }
    bool firstRendered = false;
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
        // Looked up anew, because the lock was given up in between and the earlier reference may
        // no longer be valid.
        FrameState &state = m_frames[uid];
        firstRendered = !state.rendered;
        state.rendered = true;
    }
    if (firstRendered)
        later([uid, width, height, elapsed](IRtcEngineEventHandler &h) { h.onFirstRemoteVideoFrame(uid, width, height, elapsed); });
}

// Only later calls of setupRemoteVideo() use the new factory; renderers already bound stay as they
// are.
int RtcEngine::registerVideoRenderFactory(agora::media::IExternalVideoRenderFactory *factory)
{
    std::lock_guard<std::mutex> lock(m_renderMutex);
    m_renderFactory = factory;
    m_log.call("registerVideoRenderFactory", factory ? "factory" : "null", 0);
    return 0;
}

int RtcEngine::setupRemoteVideo(const VideoCanvas &canvas)
{
    // On the caller's thread (the program's views live there); the media threads wait meanwhile.
    std::lock_guard<std::mutex> lock(m_renderMutex);
    // Each uid has at most one renderer. The old one is released before a new one is made, so the
    // same view can be bound again; a null view just unbinds.
    const auto bound = m_renders.find(canvas.uid);
    if (bound != m_renders.end()) {
        bound->second->release();
        m_renders.erase(bound);
    }
    int result = 0;
    if (canvas.view && m_renderFactory) {
        // The fields not set here keep their defaults, with edges from 0 to 1.
        agora::media::ExternalVideoRenderContext context;
        context.view = canvas.view;
        context.renderMode = canvas.renderMode;
        agora::media::IExternalVideoRender *render = m_renderFactory->createRenderInstance(context);
        // A renderer is kept only if initialize() returns 0; otherwise it is released at once. As
        // the old entry is already erased, the count below is then 0 and the result -1. With no
        // factory or no view nothing is tried and the result is 0.
        if (render && render->initialize() == 0)
            m_renders[canvas.uid] = render;
        else if (render)
            render->release();
        result = m_renders.count(canvas.uid) ? 0 : -1;
    }
    m_log.call("setupRemoteVideo", "uid=" + std::to_string(canvas.uid) + ", view=" + (canvas.view ? "set" : "null"), result);
    return result;
}

// Forgets the factory as well, so no renderer can be made until the program registers one again.
void RtcEngine::releaseRenders()
{
    std::lock_guard<std::mutex> lock(m_renderMutex);
    for (auto &render : m_renders)
        render.second->release();
    m_renders.clear();
    m_renderFactory = nullptr;
}

int RtcEngine::registerVideoFrameObserver(agora::media::IVideoFrameObserver *observer)
{
    // Not on the engine's thread: the media threads may be waiting for it in a callback.
    std::unique_lock<std::shared_mutex> lock(m_observerMutex);
    m_observer = observer;
    // Released before logging, so frames do not wait for the file to be written.
    lock.unlock();
    m_log.call("registerVideoFrameObserver", observer ? "observer" : "null", 0);
    return 0;
}

} // namespace rtclayer
