// The engine: API calls, the wanted media state and the callbacks' causes.
#include "rtcengine.h"

#include "engineinterfaces.h"
#include "profiles.h"
#include "quality.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>

using namespace agora::rtc;

namespace rtclayer {

namespace {

constexpr unsigned int kStatisticsMs = 2000;

std::string text(const char *value)
{
    return value ? value : "";
}

std::string quoted(const char *value)
{
    return value ? "\"" + std::string(value) + "\"" : "null";
}

std::string flag(bool value)
{
    return value ? "true" : "false";
}

// The relay is on the room's host: its IPv4 address (a name is resolved once).
std::string addressOf(const std::string &host)
{
    if (GInetAddress *address = g_inet_address_new_from_string(host.c_str())) {
        g_object_unref(address);
        return host;
    }
    GResolver *resolver = g_resolver_get_default();
    GList *found = g_resolver_lookup_by_name(resolver, host.c_str(), nullptr, nullptr);
    g_object_unref(resolver);
    std::string result = host;
    for (GList *item = found; item; item = item->next) {
        GInetAddress *address = G_INET_ADDRESS(item->data);
        if (g_inet_address_get_family(address) == G_SOCKET_FAMILY_IPV4) {
            gchar *text = g_inet_address_to_string(address);
            result = text;
            g_free(text);
            break;
        }
    }
    g_resolver_free_addresses(found);
    return result;
}

bool gstReady()
{
    static const bool ready = [] {
        GError *error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        g_clear_error(&error);
        return ok;
    }();
    return ready;
}

} // namespace

RtcEngine::RtcEngine()
{
    m_log.line("engine created");
}

RtcEngine::~RtcEngine() = default;

int RtcEngine::elapsedMs() const
{
    return m_joinStartUs ? static_cast<int>((g_get_monotonic_time() - m_joinStartUs) / 1000) : 0;
}

void RtcEngine::later(std::function<void(IRtcEngineEventHandler &)> callback)
{
    m_thread.post([this, callback = std::move(callback)] {
        if (m_handler && !m_releasing)
            callback(*m_handler);
    });
}

int RtcEngine::run(const std::string &api, const std::string &arguments, const std::function<int()> &work)
{
    return m_thread.call([&] {
        const int result = m_releasing ? -ERR_NOT_INITIALIZED : work();
        m_log.call(api, arguments, result);
        if (m_handler && api != "release")
            later([api, result](IRtcEngineEventHandler &h) { h.onApiCallExecuted(api.c_str(), result < 0 ? -result : 0); });
        return result;
    });
}

// -- life ----------------------------------------------------------------------------------------

int RtcEngine::initialize(const RtcEngineContext &context)
{
    m_thread.start();
    return run("initialize", "appId of " + std::to_string(text(context.appId).size()) + " characters", [&] {
        if (m_initialized)
            return 0;
        if (!context.eventHandler)
            return -ERR_INVALID_ARGUMENT;
        if (!gstReady())
            return -ERR_NOT_INITIALIZED;
        m_settings = Settings::fromEnvironment();
        m_handler = context.eventHandler;
        m_appId = text(context.appId);
        m_devices = std::make_unique<DeviceList>(
            m_thread.context(), m_settings.testDevices, [this](DeviceKind kind, const std::string &id, bool added) {
                const int state = added ? MEDIA_DEVICE_STATE_ACTIVE : MEDIA_DEVICE_STATE_UNPLUGGED;
                m_log.line("device " + std::string(added ? "added " : "removed ") + id);
                if (kind == DeviceKind::Camera)
                    later([id, state](IRtcEngineEventHandler &h) { h.onVideoDeviceStateChanged(id.c_str(), VIDEO_CAPTURE_DEVICE, state); });
                else
                    later([id, state, kind](IRtcEngineEventHandler &h) {
                        h.onAudioDeviceStateChanged(id.c_str(), kind == DeviceKind::Microphone ? AUDIO_RECORDING_DEVICE : AUDIO_PLAYOUT_DEVICE, state);
                    });
            });
        m_devices->start();
        m_peers = std::make_unique<RemotePeers>(m_thread.context(), *m_devices,
                                                [this](uint32_t uid, GstVideoFrame &frame) { onDecoded(uid, frame); });
        m_socket = std::make_unique<MediaSocket>(m_thread.context(), [this](const uint8_t *data, std::size_t size) {
            m_peers->receive(data, size);
        });
        m_relayHost = addressOf(m_settings.roomHost);
        if (!m_socket->open(m_relayHost))
            return -ERR_NOT_INITIALIZED;
        m_session = std::make_unique<RoomSession>(m_thread, *this, m_settings.roomHost, m_settings.roomPort,
                                                  m_settings.lostAfterMs);
        m_initialized = true;
        m_log.line("room " + m_settings.roomHost + ":" + std::to_string(m_settings.roomPort) + ", lost after " +
                   std::to_string(m_settings.lostAfterMs) + " ms");
        later([](IRtcEngineEventHandler &h) { h.onMediaEngineLoadSuccess(); });
        return 0;
    });
}

void RtcEngine::release(bool sync)
{
    if (m_thread.isCurrent()) {
        // From a callback: the thread cannot wait for itself; another one finishes the job.
        m_log.line("release called on the engine's thread: finished in the background");
        g_thread_unref(g_thread_new("rtc-release", [](gpointer self) -> gpointer {
            static_cast<RtcEngine *>(self)->release(true);
            return nullptr;
        }, this));
        return;
    }
    m_thread.call([&] {
        m_log.call("release", "sync=" + flag(sync), 0);
        teardown();
        return 0;
    });
    m_thread.stop();
    delete this;
}

void RtcEngine::teardown()
{
    m_releasing = true;
    {
        std::unique_lock<std::shared_mutex> lock(m_observerMutex);
        m_observer = nullptr;
    }
    if (m_session && m_session->active())
        m_session->leave();
    if (m_session)
        m_session->finishLeaving(1000);
    m_thread.cancel(m_statsTimer);
    m_thread.cancel(m_volumeTimer);
    m_video.stop();
    m_audio.stop();
    if (m_peers)
        m_peers->clear();
    m_session.reset();
    if (m_socket)
        m_socket->close();
    if (m_devices)
        m_devices->stop();
    m_handler = nullptr;
}

int RtcEngine::queryInterface(INTERFACE_ID_TYPE iid, void **inter)
{
    return run("queryInterface", std::to_string(iid), [&] {
        if (!inter)
            return -ERR_INVALID_ARGUMENT;
        *inter = nullptr;
        if (!m_initialized)
            return -ERR_NOT_INITIALIZED;
        switch (iid) {
        case AGORA_IID_RTC_ENGINE_PARAMETER: *inter = static_cast<IRtcEngineParameter *>(new EngineParameters(*this)); return 0;
        case AGORA_IID_AUDIO_DEVICE_MANAGER: *inter = static_cast<IAudioDeviceManager *>(new AudioDevices(*this)); return 0;
        case AGORA_IID_VIDEO_DEVICE_MANAGER: *inter = static_cast<IVideoDeviceManager *>(new VideoDevices(*this)); return 0;
        case AGORA_IID_MEDIA_ENGINE: *inter = static_cast<agora::media::IMediaEngine *>(new MediaEngine(*this)); return 0;
        }
        return -ERR_NOT_SUPPORTED;
    });
}

// -- channel -------------------------------------------------------------------------------------

int RtcEngine::setChannelProfile(CHANNEL_PROFILE_TYPE profile)
{
    return run("setChannelProfile", std::to_string(profile), [&] {
        if (profile != CHANNEL_PROFILE_COMMUNICATION && profile != CHANNEL_PROFILE_LIVE_BROADCASTING)
            return -ERR_INVALID_ARGUMENT;
        if (m_session && m_session->active())
            return -ERR_REFUSED;
        m_channelProfile = profile;
        return 0;
    });
}

int RtcEngine::setClientRole(CLIENT_ROLE_TYPE role, const char *permissionKey)
{
    return run("setClientRole", std::to_string(role) + ", " + (permissionKey ? "key" : "null"), [&] {
        if (role != CLIENT_ROLE_BROADCASTER && role != CLIENT_ROLE_AUDIENCE)
            return -ERR_INVALID_ARGUMENT;
        if (m_session && m_session->joined() && role != m_role) {
            m_session->setRole(role);   // the room's answer changes the role
            return 0;
        }
        m_role = role;
        reconcile();
        return 0;
    });
}

int RtcEngine::joinChannel(const char *token, const char *channelId, const char *info, uid_t uid)
{
    return run("joinChannel",
               std::string(token ? "token" : "null") + ", " + quoted(channelId) + ", " + quoted(info) + ", " +
                   std::to_string(uid),
               [&] {
                   if (!m_initialized)
                       return -ERR_NOT_INITIALIZED;
                   const std::string channel = text(channelId);
                   if (channel.empty() || channel.size() > 64)
                       return -ERR_INVALID_ARGUMENT;
                   if (m_session->active())
                       return -ERR_JOIN_CHANNEL_REJECTED;
                   JoinRequest request;
                   request.appId = m_appId;
                   request.channel = channel;
                   request.token = text(token);
                   request.info = text(info);
                   request.uid = uid;
                   request.role = m_role;
                   request.profile = m_channelProfile;
                   request.mediaPort = m_socket->port();
                   m_channel = channel;
                   m_joinStartUs = g_get_monotonic_time();
                   m_session->join(request);
                   return 0;
               });
}

int RtcEngine::leaveChannel()
{
    return run("leaveChannel", "", [&] {
        if (!m_initialized)
            return -ERR_NOT_INITIALIZED;
        if (!m_session->active())
            return 0;
        m_session->leave();
        RtcStats stats;
        stats.duration = m_joinedAtUs ? static_cast<unsigned int>((g_get_monotonic_time() - m_joinedAtUs) / 1000000) : 0;
        stats.txBytes = static_cast<unsigned int>(m_txBytes);
        stats.rxBytes = static_cast<unsigned int>(m_peers->receivedBytes());
        stats.users = static_cast<unsigned int>(m_remotes.size() + 1);
        endChannel();
        later([stats](IRtcEngineEventHandler &h) { h.onLeaveChannel(stats); });
        return 0;
    });
}

void RtcEngine::endChannel()
{
    m_inChannel = false;
    m_remotes.clear();
    m_qualities.clear();
    m_peers->clear();
    m_thread.cancel(m_statsTimer);
    m_mediaStarted = false;
    m_joinedAtUs = 0;
    m_txBytes = 0;
    m_rttMs = -1;
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
        m_frames.clear();
    }
    reconcile();
}

// -- room ----------------------------------------------------------------------------------------

void RtcEngine::roomJoined(const std::string &channel, uint32_t uid, unsigned short relayPort,
                           const std::vector<uint32_t> &members, bool rejoin)
{
    m_log.line(std::string(rejoin ? "rejoined " : "joined ") + channel + " as " + std::to_string(uid));
    m_uid = uid;
    m_relayPort = relayPort;
    m_socket->setRelayPort(relayPort);
    m_inChannel = true;
    if (!m_joinedAtUs)
        m_joinedAtUs = g_get_monotonic_time();
    const int elapsed = elapsedMs();
    if (rejoin)
        later([channel, uid, elapsed](IRtcEngineEventHandler &h) { h.onRejoinChannelSuccess(channel.c_str(), uid, elapsed); });
    else
        later([channel, uid, elapsed](IRtcEngineEventHandler &h) { h.onJoinChannelSuccess(channel.c_str(), uid, elapsed); });
    // Who is there now: newcomers join, those gone while the connection was down dropped.
    const std::set<uint32_t> now(members.begin(), members.end());
    for (uint32_t gone : std::set<uint32_t>(m_remotes)) {
        if (!now.count(gone))
            roomUserOffline(gone, USER_OFFLINE_DROPPED);
    }
    for (uint32_t member : now) {
        if (member != uid && !m_remotes.count(member))
            roomUserJoined(member);
    }
    if (!m_statsTimer)
        m_statsTimer = m_thread.addTimer(kStatisticsMs, [this] {
            tellStatistics();
            return true;
        });
    reconcile();
    if (!m_mediaStarted) {
        m_mediaStarted = true;
        later([](IRtcEngineEventHandler &h) { h.onMediaEngineStartCallSuccess(); });
    }
}

void RtcEngine::roomRefused(int code, const std::string &reason)
{
    m_log.line("refused: " + std::to_string(code) + " " + reason);
    later([code, reason](IRtcEngineEventHandler &h) { h.onError(code, reason.c_str()); });
    endChannel();
}

void RtcEngine::roomUserJoined(uint32_t uid)
{
    if (uid == m_uid || m_remotes.count(uid))
        return;
    m_remotes.insert(uid);
    m_peers->admit(uid);
    const int elapsed = elapsedMs();
    later([uid, elapsed](IRtcEngineEventHandler &h) { h.onUserJoined(uid, elapsed); });
}

void RtcEngine::roomUserOffline(uint32_t uid, int reason)
{
    if (!m_remotes.erase(uid))
        return;
    m_peers->remove(uid);
    m_qualities.erase(uid);
    m_volumes.erase(uid);
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
        m_frames.erase(uid);
    }
    later([uid, reason](IRtcEngineEventHandler &h) { h.onUserOffline(uid, static_cast<USER_OFFLINE_REASON_TYPE>(reason)); });
}

void RtcEngine::roomRoleChanged(int oldRole, int newRole)
{
    m_role = newRole;
    m_log.line("role " + std::to_string(oldRole) + " -> " + std::to_string(newRole));
    reconcile();
    later([oldRole, newRole](IRtcEngineEventHandler &h) {
        h.onClientRoleChanged(static_cast<CLIENT_ROLE_TYPE>(oldRole), static_cast<CLIENT_ROLE_TYPE>(newRole));
    });
}

void RtcEngine::roomQuality(const std::vector<MemberQuality> &members)
{
    for (const MemberQuality &member : members)
        m_qualities[member.uid] = member;
}

void RtcEngine::roomRoundTrip(int ms)
{
    m_rttMs = ms;
}

void RtcEngine::roomInterrupted()
{
    m_log.line("connection interrupted");
    later([](IRtcEngineEventHandler &h) { h.onConnectionInterrupted(); });
}

void RtcEngine::roomLost()
{
    m_log.line("connection lost");
    if (!m_inChannel)
        later([](IRtcEngineEventHandler &h) { h.onWarning(WARN_LOOKUP_CHANNEL_TIMEOUT, "the RTC room does not answer"); });
    later([](IRtcEngineEventHandler &h) { h.onConnectionLost(); });
}

// -- media state ---------------------------------------------------------------------------------

int RtcEngine::enableVideo()
{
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
                   m_canvasBound = canvas.view != nullptr;
                   reconcile();
                   return 0;
               });
}

int RtcEngine::setVideoProfile(VIDEO_PROFILE_TYPE profile, bool swapWidthAndHeight)
{
    return run("setVideoProfile", std::to_string(profile) + ", " + flag(swapWidthAndHeight), [&] {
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
        m_audioProfile = profile;
        reconcile();
        return 0;
    });
}

void RtcEngine::reconcile()
{
    if (!m_initialized || m_releasing)
        return;
    const bool broadcasting = m_inChannel && (m_channelProfile == CHANNEL_PROFILE_COMMUNICATION ||
                                              m_role == CLIENT_ROLE_BROADCASTER);
    const bool previewActive = m_previewing && m_canvasBound && m_localRender;
    // The screen replaces the camera and is shared even while the camera is disabled.
    const bool wantScreen = m_videoEnabled && m_screen.on && (broadcasting || previewActive);
    const bool wantCamera = m_videoEnabled && !m_screen.on && m_localCapture && (broadcasting || previewActive);
    const bool videoSending = broadcasting && !m_videoMuted && m_localSend && (wantScreen || wantCamera);
    const bool wantAudio = m_audioEnabled && broadcasting;

    std::string videoSpec;
    if (wantScreen || wantCamera) {
        VideoProfile profile{640, 360, 15, 400};
        videoProfile(m_videoProfile, m_swapWidthAndHeight, &profile);
        videoSpec = (wantScreen ? "screen:" + std::to_string(m_screen.windowId) + ":" + std::to_string(m_screen.fps) +
                                      (m_screen.area ? ":" + std::to_string(m_screen.left) + "," + std::to_string(m_screen.top) +
                                                           "," + std::to_string(m_screen.right) + "," + std::to_string(m_screen.bottom)
                                                     : std::string())
                                : "camera:" + m_cameraId) +
                    "|" + std::to_string(profile.width) + "x" + std::to_string(profile.height) + "@" +
                    std::to_string(profile.fps) + "|" + std::to_string(m_uid) + "@" + std::to_string(m_relayPort);
    }
    if (videoSpec != m_videoSpec) {
        m_video.stop();
        m_videoSpec.clear();
        if (videoSpec.empty()) {
            if (m_captureRunning) {
                m_captureRunning = false;
                m_firstLocalFrame = false;
                {
                    std::lock_guard<std::mutex> lock(m_framesMutex);
                    m_localFirstSeen = false;
                }
                later([](IRtcEngineEventHandler &h) { h.onVideoStopped(); });
            }
        } else if (videoSpec != m_failedVideoSpec) {
            startVideo(videoSpec);
        }
    }
    m_video.setSending(videoSending);

    std::string audioSpec;
    if (wantAudio)
        audioSpec = "microphone:" + m_microphoneId + "|" + std::to_string(m_audioProfile) + "|" + flag(m_loopback) + "|" +
                    std::to_string(m_uid) + "@" + std::to_string(m_relayPort);
    if (audioSpec != m_audioSpec) {
        m_audio.stop();
        m_audioSpec.clear();
        if (!audioSpec.empty() && audioSpec != m_failedAudioSpec)
            startAudio(audioSpec);
    }
    m_audio.setSending(wantAudio && !m_audioMuted);
}

void RtcEngine::startVideo(const std::string &spec)
{
    VideoProfile profile{640, 360, 15, 400};
    videoProfile(m_videoProfile, m_swapWidthAndHeight, &profile);
    VideoSender::Config config;
    std::string usedId;
    if (m_screen.on) {
        std::string description = "ximagesrc use-damage=false show-pointer=false";
        if (m_screen.windowId)
            description += " xid=" + std::to_string(m_screen.windowId);
        if (m_screen.area)
            description += " startx=" + std::to_string(m_screen.left) + " starty=" + std::to_string(m_screen.top) +
                           " endx=" + std::to_string(m_screen.right) + " endy=" + std::to_string(m_screen.bottom);
        GError *error = nullptr;
        config.source = gst_parse_launch(description.c_str(), &error);
        g_clear_error(&error);
        config.screen = true;
        config.fps = std::clamp(m_screen.fps, 1, 30);
    } else {
        config.source = m_devices->createElement(DeviceKind::Camera, m_cameraId, &usedId);
        config.fps = profile.fps;
    }
    config.width = profile.width;
    config.height = profile.height;
    config.kbps = profile.kbps;
    const Target target{m_socket->socket(), m_relayHost, m_relayPort, m_uid};
    m_log.line("video from " + spec + (usedId.empty() ? std::string() : " (device " + usedId + ")"));
    const bool screen = m_screen.on;
    auto failed = [this, spec, screen](const std::string &message) {
        // Bus errors come while the pipeline runs; they are handled after the current message.
        m_thread.post([this, spec, screen, message] {
            if (m_videoSpec != spec)
                return;
            m_log.line("video source failed: " + message);
            m_video.stop();
            m_videoSpec.clear();
            m_failedVideoSpec = spec;
            const int code = screen ? ERR_FAILED : ERR_START_CAMERA;
            later([code, message](IRtcEngineEventHandler &h) { h.onError(code, message.c_str()); });
        });
    };
    m_videoSpec = spec;
    m_captureRunning = true;
    if (!m_video.start(m_thread.context(), config, target, [this](GstVideoFrame &frame) { onCaptured(frame); }, failed))
        m_videoSpec = spec;   // the failure handler clears it
}

void RtcEngine::startAudio(const std::string &spec)
{
    AudioProfile profile{1, 32};
    audioProfile(m_audioProfile, &profile);
    AudioSender::Config config;
    std::string usedId;
    config.source = m_devices->createElement(DeviceKind::Microphone, m_microphoneId, &usedId);
    config.channels = profile.channels;
    config.kbps = profile.kbps;
    if (m_loopback) {
        config.monitor = m_devices->createMonitorSource();
        if (!config.monitor)
            m_log.line("loopback recording: no sound server monitor to mix in");
    }
    m_log.line("audio from " + spec + (usedId.empty() ? std::string() : " (device " + usedId + ")"));
    const Target target{m_socket->socket(), m_relayHost, m_relayPort, m_uid};
    auto failed = [this, spec](const std::string &message) {
        m_thread.post([this, spec, message] {
            if (m_audioSpec != spec)
                return;
            m_log.line("audio source failed: " + message);
            m_audio.stop();
            m_audioSpec.clear();
            m_failedAudioSpec = spec;
            later([message](IRtcEngineEventHandler &h) { h.onError(ERR_ADM_START_RECORDING, message.c_str()); });
        });
    };
    m_audioSpec = spec;
    m_audio.start(m_thread.context(), config, target, failed);
}

// -- frames (media threads) ----------------------------------------------------------------------

namespace {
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
    out.renderTimeMs = GST_CLOCK_TIME_IS_VALID(pts) ? static_cast<int64_t>(pts / GST_MSECOND) : 0;
    return out;
}
} // namespace

void RtcEngine::onCaptured(GstVideoFrame &frame)
{
    auto videoFrame = frameOf(frame);
    bool first = false;
    bool resized = false;
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
        first = !m_localFirstSeen;
        resized = !first && (videoFrame.width != m_localWidth || videoFrame.height != m_localHeight);
        m_localFirstSeen = true;
        m_localWidth = videoFrame.width;
        m_localHeight = videoFrame.height;
    }
    {
        std::shared_lock<std::shared_mutex> lock(m_observerMutex);
        if (m_observer)
            m_observer->onCaptureVideoFrame(videoFrame);
    }
    const int width = videoFrame.width;
    const int height = videoFrame.height;
    if (first)
        m_thread.post([this, width, height] {
            if (m_firstLocalFrame || !m_captureRunning)
                return;
            m_firstLocalFrame = true;
            const int elapsed = elapsedMs();
            const bool camera = !m_screen.on;
            later([width, height, elapsed, camera](IRtcEngineEventHandler &h) {
                if (camera)
                    h.onCameraReady();
                h.onFirstLocalVideoFrame(width, height, elapsed);
            });
        });
    if (resized)
        later([width, height](IRtcEngineEventHandler &h) { h.onVideoSizeChanged(0, width, height, 0); });
}

void RtcEngine::onDecoded(uint32_t uid, GstVideoFrame &frame)
{
    auto videoFrame = frameOf(frame);
    const int width = videoFrame.width;
    const int height = videoFrame.height;
    bool first = false;
    bool resized = false;
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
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
    bool firstRendered = false;
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
        FrameState &state = m_frames[uid];
        firstRendered = !state.rendered;
        state.rendered = true;
    }
    if (firstRendered)
        later([uid, width, height, elapsed](IRtcEngineEventHandler &h) { h.onFirstRemoteVideoFrame(uid, width, height, elapsed); });
}

int RtcEngine::registerVideoFrameObserver(agora::media::IVideoFrameObserver *observer)
{
    // Not on the engine's thread: the media threads may be waiting for it in a callback.
    std::unique_lock<std::shared_mutex> lock(m_observerMutex);
    m_observer = observer;
    lock.unlock();
    m_log.call("registerVideoFrameObserver", observer ? "observer" : "null", 0);
    return 0;
}

// -- statistics ------------------------------------------------------------------------------------

void RtcEngine::restartVolumeTimer()
{
    m_thread.cancel(m_volumeTimer);
    m_volumes.clear();
    if (m_volumeInterval <= 0)
        return;
    m_volumeTimer = m_thread.addTimer(static_cast<unsigned int>(std::max(m_volumeInterval, 10)), [this] {
        tellVolumes();
        return true;
    });
}

void RtcEngine::tellVolumes()
{
    if (!m_inChannel)
        return;
    std::vector<AudioVolumeInfo> speakers;
    if (m_audio.running()) {
        const double db = m_audio.takeLevel();
        const unsigned int reading = m_audioMuted ? 0 : volumeFromDb(db);
        unsigned int &volume = m_volumes[0];
        volume = smoothVolume(volume, reading, m_volumeSmooth);
        speakers.push_back({0, volume});
    }
    std::vector<unsigned int> remote;
    for (const auto &[uid, db] : m_peers->takeLevels()) {
        unsigned int &volume = m_volumes[uid];
        volume = smoothVolume(volume, volumeFromDb(db), m_volumeSmooth);
        speakers.push_back({uid, volume});
        remote.push_back(volume);
    }
    const int total = static_cast<int>(mixVolumes(remote.data(), static_cast<unsigned int>(remote.size())));
    later([speakers, total](IRtcEngineEventHandler &h) {
        h.onAudioVolumeIndication(speakers.data(), static_cast<unsigned int>(speakers.size()), total);
    });
}

void RtcEngine::tellStatistics()
{
    if (!m_inChannel)
        return;
    const std::vector<PeerStats> stats = m_peers->takeStats();
    std::vector<ReceiveReport> reports;
    int worstLoss = -1;
    for (const PeerStats &s : stats) {
        if (s.loss >= 0)
            worstLoss = std::max(worstLoss, s.loss);
        if (s.expected)
            reports.push_back({s.uid, s.expected, s.received});
        if (s.audio) {
            const int quality = qualityOf(s.audioLoss, m_rttMs);
            const auto delay = static_cast<unsigned short>(std::clamp(s.audioDelayMs, 0, 65535));
            const auto lost = static_cast<unsigned short>(s.audioLoss);
            const uint32_t uid = s.uid;
            later([uid, quality, delay, lost](IRtcEngineEventHandler &h) { h.onAudioQuality(uid, quality, delay, lost); });
        }
    }
    m_session->report(reports);

    // The local user: received from what came in, sent from what the room saw of us.
    const int rx = worstLoss >= 0 ? qualityOf(worstLoss, m_rttMs) : (m_rttMs >= 0 ? qualityOf(0, m_rttMs) : QUALITY_UNKNOWN);
    int tx = m_rttMs >= 0 ? qualityOf(0, m_rttMs) : QUALITY_UNKNOWN;
    if (auto own = m_qualities.find(m_uid); own != m_qualities.end() && own->second.tx != QUALITY_UNKNOWN)
        tx = std::max(tx, own->second.tx);
    later([tx, rx](IRtcEngineEventHandler &h) { h.onNetworkQuality(0, tx, rx); });
    for (const auto &[uid, quality] : m_qualities) {
        if (uid == m_uid || !m_remotes.count(uid))
            continue;
        const MemberQuality q = quality;
        later([q](IRtcEngineEventHandler &h) { h.onNetworkQuality(q.uid, q.tx, q.rx); });
    }
    if (m_rttMs >= 0) {
        const int lastmile = qualityOf(0, m_rttMs);
        later([lastmile](IRtcEngineEventHandler &h) { h.onLastmileQuality(lastmile); });
    }
    uint64_t bytes = 0, frames = 0;
    m_video.takeCounters(&bytes, &frames);
    m_txBytes += bytes;
    if (m_video.running() && bytes > 0) {
        LocalVideoStats local;
        local.sentBitrate = static_cast<int>(bytes * 8 / kStatisticsMs);   // kbit/s
        local.sentFrameRate = static_cast<int>(frames * 1000 / kStatisticsMs);
        later([local](IRtcEngineEventHandler &h) { h.onLocalVideoStats(local); });
    }
}

// -- parameters ----------------------------------------------------------------------------------

int RtcEngine::applyParameters(const std::string &call, const std::string &parameters)
{
    return m_thread.call([&] {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(parameters), &error);
        int result = 0;
        if (!document.isObject()) {
            result = -ERR_INVALID_ARGUMENT;
        } else {
            const QJsonObject object = document.object();
            for (auto it = object.begin(); it != object.end(); ++it) {
                const int one = setParameter(it.key().toStdString(), it.value());
                if (one != 0)
                    result = one;
            }
            reconcile();
        }
        m_log.line("param " + call + " " + parameters + " = " + std::to_string(result));
        return result;
    });
}

int RtcEngine::applyParameter(const std::string &call, const std::string &key, const QJsonValue &value,
                              const std::string &written)
{
    return m_thread.call([&] {
        const int result = value.isUndefined() ? -ERR_INVALID_ARGUMENT : setParameter(key, value);
        reconcile();
        m_log.line("param " + call + " " + key + " " + written + " = " + std::to_string(result));
        return result;
    });
}

int RtcEngine::setParameter(const std::string &key, const QJsonValue &value)
{
    if (m_releasing)
        return -ERR_NOT_INITIALIZED;
    auto boolean = [&](bool *target) {
        if (!value.isBool())
            return -ERR_INVALID_ARGUMENT;
        *target = value.toBool();
        return 0;
    };
    if (key == "rtc.log_file")
        return value.isString() ? m_log.setFile(value.toString().toStdString()) : -ERR_INVALID_ARGUMENT;
    if (key == "rtc.audio.mute_me" || key == "che.audio.mute_me")
        return boolean(&m_audioMuted);
    if (key == "rtc.video.mute_me")
        return boolean(&m_videoMuted);
    if (key == "che.video.local.send")
        return boolean(&m_localSend);
    if (key == "rtc.video.capture" || key == "che.video.local.capture")
        return boolean(&m_localCapture);
    if (key == "che.video.local.render")
        return boolean(&m_localRender);
    if (key == "che.audio.loopback.recording")
        return boolean(&m_loopback);
    if (key == "rtc.audio.mute_peers") {
        bool mute = false;
        const int result = boolean(&mute);
        if (result == 0)
            m_peers->setAllMuted(mute);
        return result;
    }
    if (key == "rtc.audio.mute_peer") {
        const QJsonObject peer = value.toObject();
        if (!peer.value("uid").isDouble() || !peer.value("mute").isBool())
            return -ERR_INVALID_ARGUMENT;
        m_peers->setMuted(static_cast<uint32_t>(peer.value("uid").toDouble()), peer.value("mute").toBool());
        return 0;
    }
    if (key == "che.video.start_screen_capture") {
        const QJsonObject capture = value.toObject();
        if (!capture.value("id").isDouble())
            return -ERR_INVALID_ARGUMENT;
        Screen screen;
        screen.on = true;
        screen.windowId = static_cast<unsigned int>(capture.value("id").toDouble());
        screen.fps = capture.value("captureFreq").toInt(15);
        screen.area = capture.contains("top") && capture.contains("left") && capture.contains("bottom") &&
                      capture.contains("right");
        if (screen.area) {
            screen.top = capture.value("top").toInt();
            screen.left = capture.value("left").toInt();
            screen.bottom = capture.value("bottom").toInt();
            screen.right = capture.value("right").toInt();
            if (screen.top < 0 || screen.left < 0 || screen.bottom < screen.top || screen.right < screen.left)
                return -ERR_INVALID_ARGUMENT;
        }
        m_screen = screen;
        m_failedVideoSpec.clear();
        return 0;
    }
    if (key == "che.video.stop_screen_capture") {
        m_screen.on = false;
        return 0;
    }
    if (key == "che.audio.volume_indication") {
        const QJsonObject indication = value.toObject();
        if (!indication.value("interval").isDouble())
            return -ERR_INVALID_ARGUMENT;
        m_volumeInterval = indication.value("interval").toInt();
        m_volumeSmooth = indication.value("smooth").toInt(3);
        restartVolumeTimer();
        return 0;
    }
    m_log.line("parameter " + key + " accepted; it changes nothing here");
    return 0;
}

// -- devices -------------------------------------------------------------------------------------

std::vector<Device> RtcEngine::devices(DeviceKind kind)
{
    std::vector<Device> result;
    m_thread.call([&] {
        if (m_devices)
            result = m_devices->devices(kind);
        return 0;
    });
    return result;
}

int RtcEngine::selectDevice(DeviceKind kind, const std::string &id)
{
    static const char *const names[] = {"setVideoDevice", "setRecordingDevice", "setPlaybackDevice"};
    return run(names[static_cast<int>(kind)], quoted(id.c_str()), [&] {
        if (!m_devices || !m_devices->has(kind, id))
            return -ERR_INVALID_ARGUMENT;
        switch (kind) {
        case DeviceKind::Camera: m_cameraId = id; m_failedVideoSpec.clear(); break;
        case DeviceKind::Microphone: m_microphoneId = id; m_failedAudioSpec.clear(); break;
        case DeviceKind::Speaker: m_speakerId = id; m_peers->setSpeaker(id); break;
        }
        reconcile();
        return 0;
    });
}

} // namespace rtclayer

extern "C" AGORA_API agora::rtc::IRtcEngine *createAgoraRtcEngine()
{
    return new rtclayer::RtcEngine();
}
