// The engine behind createRtcEngine(): API calls run on the engine's thread (LayerThread),
// where the room session, the device list, the media socket and the pipelines live; reconcile()
// turns the wanted state (video and audio enabled, preview, role, mutes, screen capture, chosen
// devices) into running senders after every change.
#pragma once

#include "apilog.h"
#include "devicelist.h"
#include "layerthread.h"
#include "mediasocket.h"
#include "remotepeers.h"
#include "roomsession.h"
#include "senders.h"
#include "settings.h"

#include <agora/mediaengine.h>
#include <agora/rtcengine.h>

#include <QJsonValue>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>

namespace rtclayer {

// The period of the quality callbacks and the receive reports.
constexpr unsigned int kStatisticsMs = 2000;

class RtcEngine final : public agora::rtc::IRtcEngine, public RoomSession::Listener
{
public:
    RtcEngine();

    void release(bool sync) override;
    int initialize(const agora::rtc::RtcEngineContext &context) override;
    int queryInterface(agora::rtc::INTERFACE_ID_TYPE iid, void **inter) override;
    int setChannelProfile(agora::rtc::CHANNEL_PROFILE_TYPE profile) override;
    int setClientRole(agora::rtc::CLIENT_ROLE_TYPE role, const char *permissionKey) override;
    int joinChannel(const char *token, const char *channelId, const char *info, agora::rtc::uid_t uid) override;
    int leaveChannel() override;
    int enableVideo() override;
    int disableVideo() override;
    int enableAudio() override;
    int disableAudio() override;
    int startPreview() override;
    int stopPreview() override;
    int setupLocalVideo(const agora::rtc::VideoCanvas &canvas) override;
    int setVideoProfile(agora::rtc::VIDEO_PROFILE_TYPE profile, bool swapWidthAndHeight) override;
    int setAudioProfile(agora::rtc::AUDIO_PROFILE_TYPE profile, agora::rtc::AUDIO_SCENARIO_TYPE scenario) override;
    int setupRemoteVideo(const agora::rtc::VideoCanvas &canvas) override;

    // For the engine's own interfaces: a call on the engine's thread, logged as `api`.
    int run(const std::string &api, const std::string &arguments, const std::function<int()> &work);
    // A parameter text (a JSON object of keys) or one key, logged as written.
    int applyParameters(const std::string &call, const std::string &text);
    int applyParameter(const std::string &call, const std::string &key, const QJsonValue &value,
                       const std::string &written);

    std::vector<Device> devices(DeviceKind kind);
    int selectDevice(DeviceKind kind, const std::string &id);
    int registerVideoFrameObserver(agora::media::IVideoFrameObserver *observer);
    int registerVideoRenderFactory(agora::media::IExternalVideoRenderFactory *factory);

private:
    ~RtcEngine() override;

    struct Screen
    {
        bool on = false;
        unsigned int windowId = 0;
        int fps = 15;
        bool area = false;
        int top = 0, left = 0, bottom = 0, right = 0;
    };
    struct FrameState
    {
        bool decoded = false;
        bool rendered = false;
        int width = 0;
        int height = 0;
    };

    int elapsedMs() const;
    int setParameter(const std::string &key, const QJsonValue &value);
    void reconcile();
    void startVideo(const std::string &setup);
    void startAudio(const std::string &setup);
    void onCaptured(GstVideoFrame &frame);
    void onDecoded(uint32_t uid, GstVideoFrame &frame);
    void tellVolumes();
    void tellStatistics();
    void restartVolumeTimer();
    void endChannel();
    void teardown();
    // Runs on the engine's thread after the current work, while a handler is set.
    void later(std::function<void(agora::rtc::IRtcEngineEventHandler &)> callback);

    // RoomSession::Listener
    void roomJoined(const std::string &channel, uint32_t uid, unsigned short relayPort,
                    const std::vector<uint32_t> &members, bool rejoin) override;
    void roomRefused(int code, const std::string &reason) override;
    void roomUserJoined(uint32_t uid) override;
    void roomUserOffline(uint32_t uid, int reason) override;
    void roomRoleChanged(int oldRole, int newRole) override;
    void roomQuality(const std::vector<MemberQuality> &members) override;
    void roomRoundTrip(int ms) override;
    void roomInterrupted() override;
    void roomLost() override;

    LayerThread m_thread;
    ApiLog m_log;
    Settings m_settings;

    // Everything below is touched on the engine's thread only, unless said otherwise.
    agora::rtc::IRtcEngineEventHandler *m_handler = nullptr;
    bool m_initialized = false;
    bool m_releasing = false;
    std::string m_appId;
    std::unique_ptr<DeviceList> m_devices;
    std::unique_ptr<MediaSocket> m_socket;
    std::unique_ptr<RemotePeers> m_peers;
    std::unique_ptr<RoomSession> m_session;
    VideoSender m_video;
    AudioSender m_audio;
    std::string m_videoSetup;         // what the running video sender was built from
    std::string m_audioSetup;
    std::string m_failedVideoSetup;   // a source that failed is not tried again until something changes
    std::string m_failedAudioSetup;

    int m_channelProfile = agora::rtc::CHANNEL_PROFILE_COMMUNICATION;
    int m_role = agora::rtc::CLIENT_ROLE_BROADCASTER;
    bool m_videoEnabled = false;
    bool m_audioEnabled = true;
    bool m_previewing = false;
    bool m_canvasBound = false;
    bool m_localCapture = true;
    bool m_localRender = true;
    bool m_localSend = true;
    bool m_videoMuted = false;
    bool m_audioMuted = false;
    bool m_loopback = false;
    Screen m_screen;
    int m_videoProfile = agora::rtc::VIDEO_PROFILE_DEFAULT;
    bool m_swapWidthAndHeight = false;
    int m_audioProfile = agora::rtc::AUDIO_PROFILE_DEFAULT;
    std::string m_cameraId;
    std::string m_microphoneId;
    std::string m_speakerId;

    int m_volumeInterval = 0;
    int m_volumeSmooth = 3;
    guint m_volumeTimer = 0;
    guint m_statsTimer = 0;
    std::map<uint32_t, unsigned int> m_volumes;   // smoothed, 0 for the local user

    bool m_inChannel = false;
    std::string m_channel;
    uint32_t m_uid = 0;
    std::string m_relayHost;                        // the room's IPv4 address
    unsigned short m_relayPort = 0;
    std::atomic<int64_t> m_joinStartUs{0};     // read by the media threads too
    int64_t m_joinedAtUs = 0;
    std::set<uint32_t> m_remotes;                  // broadcasters the room announced
    std::map<uint32_t, MemberQuality> m_qualities;  // the room's last word on each member
    int m_rttMs = -1;
    bool m_mediaStarted = false;
    bool m_firstLocalFrame = false;                // told since capture started
    bool m_captureRunning = false;
    uint64_t m_txBytes = 0;

    std::mutex m_framesMutex;                      // guards m_frames and m_localSize (media threads)
    std::map<uint32_t, FrameState> m_frames;
    int m_localWidth = 0;
    int m_localHeight = 0;
    bool m_localFirstSeen = false;

    std::shared_mutex m_observerMutex;             // held shared by media threads while they call the observer
    agora::media::IVideoFrameObserver *m_observer = nullptr;
    // Held by media threads while they deliver to a renderer, and while renderers are made or released.
    std::mutex m_renderMutex;
    agora::media::IExternalVideoRenderFactory *m_renderFactory = nullptr;     // guarded by m_renderMutex
    std::map<uint32_t, agora::media::IExternalVideoRender *> m_renders;        // guarded by m_renderMutex
    void releaseRenders();
};

} // namespace rtclayer
