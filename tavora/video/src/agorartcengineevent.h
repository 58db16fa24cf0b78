// The RTC engine's event handler: each callback, on the engine's thread, becomes a report record
// and a signal of the wrapper that owns the handler.
#pragma once

#include <agora/eventhandler.h>

// Passes the callbacks of an IRtcEngineEventHandler on to one AgoraRtcEngine, which each override
// reaches through m_engine. That reference is the only state here, so whatever has to outlast a
// callback must be kept in the wrapper. The header only binds a reference and never looks inside
// the wrapper, so a forward declaration is enough; code that uses the wrapper's members needs its
// full definition.
class AgoraRtcEngine;

// Texts the engine owns (channel names, device ids) are copied before anything is emitted, and
// every quality record is a fresh heap object.
class AgoraRtcEngineEvent : public agora::rtc::IRtcEngineEventHandler
{
public:
    // Binds the reference and calls nothing on the engine, so a wrapper can build its handler
    // while its own constructor is still running.
    explicit AgoraRtcEngineEvent(AgoraRtcEngine &engine) : m_engine(engine) {}

    // With override here and below, a signature that stops matching the SDK's breaks the build
    // instead of leaving a callback that is never called.
    void onJoinChannelSuccess(const char *channel, agora::rtc::uid_t uid, int elapsed) override;
    void onRejoinChannelSuccess(const char *channel, agora::rtc::uid_t uid, int elapsed) override;
    void onWarning(int warn, const char *msg) override;
    void onError(int err, const char *msg) override;
    void onAudioQuality(agora::rtc::uid_t uid, int quality, unsigned short delay, unsigned short lost) override;
    // speakers points at speakerNumber entries: the count bounds every read, and with 0 there is
    // no entry to look at.
    void onAudioVolumeIndication(const agora::rtc::AudioVolumeInfo *speakers, unsigned int speakerNumber, int totalVolume) override;
    void onLeaveChannel(const agora::rtc::RtcStats &stats) override;
    void onAudioDeviceStateChanged(const char *deviceId, int deviceType, int deviceState) override;
    void onVideoDeviceStateChanged(const char *deviceId, int deviceType, int deviceState) override;
    void onNetworkQuality(agora::rtc::uid_t uid, int txQuality, int rxQuality) override;
    void onLastmileQuality(int quality) override;
    void onFirstLocalVideoFrame(int width, int height, int elapsed) override;
    void onFirstRemoteVideoDecoded(agora::rtc::uid_t uid, int width, int height, int elapsed) override;
    void onVideoSizeChanged(agora::rtc::uid_t uid, int width, int height, int rotation) override;
    void onFirstRemoteVideoFrame(agora::rtc::uid_t uid, int width, int height, int elapsed) override;
    void onUserJoined(agora::rtc::uid_t uid, int elapsed) override;
    void onUserOffline(agora::rtc::uid_t uid, agora::rtc::USER_OFFLINE_REASON_TYPE reason) override;
    void onApiCallExecuted(const char *api, int error) override;
    void onLocalVideoStats(const agora::rtc::LocalVideoStats &stats) override;
    void onCameraReady() override;
    void onVideoStopped() override;
    void onConnectionLost() override;
    void onConnectionInterrupted() override;
    void onRefreshRecordingServiceStatus(int status) override;
    // The payload is length bytes, not a C string: it may hold zero bytes and need not end in one.
    void onStreamMessage(agora::rtc::uid_t uid, int streamId, const char *data, std::size_t length) override;
    void onStreamMessageError(agora::rtc::uid_t uid, int streamId, int code, int missed, int cached) override;
    void onMediaEngineLoadSuccess() override;
    void onMediaEngineStartCallSuccess() override;
    void onRequestChannelKey() override;
    // Both roles have the same type, so swapping them compiles without complaint; the old one
    // comes first.
    void onClientRoleChanged(agora::rtc::CLIENT_ROLE_TYPE oldRole, agora::rtc::CLIENT_ROLE_TYPE newRole) override;

private:
    // Not owned. The wrapper must outlive this handler and any callback still running on it.
    AgoraRtcEngine &m_engine;
};
