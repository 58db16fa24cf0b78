// The callbacks of the RTC engine. The engine calls them on its own thread, one at a time, in
// the order their causes happened; every callback does nothing unless the program overrides it.
#pragma once

#include <agora/types.h>

namespace agora {
namespace rtc {

struct AudioVolumeInfo
{
    uid_t uid;             // 0 for the local user
    unsigned int volume;   // 0 (silent) to 255
};

struct RtcStats
{
    unsigned int duration = 0;   // seconds in the channel
    unsigned int txBytes = 0;
    unsigned int rxBytes = 0;
    unsigned short txKBitRate = 0;
    unsigned short rxKBitRate = 0;
    unsigned int users = 0;      // members seen in the channel, the local user included
};

struct LocalVideoStats
{
    int sentBitrate = 0;         // kbit/s over the last period
    int sentFrameRate = 0;       // frames per second over the last period
};

class IRtcEngineEventHandler
{
public:
    virtual ~IRtcEngineEventHandler() = default;

    virtual void onJoinChannelSuccess(const char *channel, uid_t uid, int elapsed) { (void)channel; (void)uid; (void)elapsed; }
    virtual void onRejoinChannelSuccess(const char *channel, uid_t uid, int elapsed) { (void)channel; (void)uid; (void)elapsed; }
    virtual void onWarning(int warn, const char *msg) { (void)warn; (void)msg; }
    virtual void onError(int err, const char *msg) { (void)err; (void)msg; }
    // Every two seconds per remote broadcaster heard: quality, jitter-buffer delay in ms, loss in percent.
    virtual void onAudioQuality(uid_t uid, int quality, unsigned short delay, unsigned short lost) { (void)uid; (void)quality; (void)delay; (void)lost; }
    // At the interval set by "che.audio.volume_indication"; totalVolume is the mix of the remote users.
    virtual void onAudioVolumeIndication(const AudioVolumeInfo *speakers, unsigned int speakerNumber, int totalVolume) { (void)speakers; (void)speakerNumber; (void)totalVolume; }
    virtual void onLeaveChannel(const RtcStats &stats) { (void)stats; }
    virtual void onAudioDeviceStateChanged(const char *deviceId, int deviceType, int deviceState) { (void)deviceId; (void)deviceType; (void)deviceState; }
    virtual void onVideoDeviceStateChanged(const char *deviceId, int deviceType, int deviceState) { (void)deviceId; (void)deviceType; (void)deviceState; }
    // Every two seconds: uid 0 for the local user, then each remote broadcaster.
    virtual void onNetworkQuality(uid_t uid, int txQuality, int rxQuality) { (void)uid; (void)txQuality; (void)rxQuality; }
    virtual void onLastmileQuality(int quality) { (void)quality; }
    virtual void onFirstLocalVideoFrame(int width, int height, int elapsed) { (void)width; (void)height; (void)elapsed; }
    virtual void onFirstRemoteVideoDecoded(uid_t uid, int width, int height, int elapsed) { (void)uid; (void)width; (void)height; (void)elapsed; }
    virtual void onVideoSizeChanged(uid_t uid, int width, int height, int rotation) { (void)uid; (void)width; (void)height; (void)rotation; }
    virtual void onFirstRemoteVideoFrame(uid_t uid, int width, int height, int elapsed) { (void)uid; (void)width; (void)height; (void)elapsed; }
    virtual void onUserJoined(uid_t uid, int elapsed) { (void)uid; (void)elapsed; }
    virtual void onUserOffline(uid_t uid, USER_OFFLINE_REASON_TYPE reason) { (void)uid; (void)reason; }
    virtual void onApiCallExecuted(const char *api, int error) { (void)api; (void)error; }
    virtual void onLocalVideoStats(const LocalVideoStats &stats) { (void)stats; }
    virtual void onCameraReady() {}
    virtual void onVideoStopped() {}
    virtual void onConnectionLost() {}
    virtual void onConnectionInterrupted() {}
    // Declared for handlers that implement them; this engine has no recording service, data
    // streams or channel keys, so it never calls these four.
    virtual void onRefreshRecordingServiceStatus(int status) { (void)status; }
    virtual void onStreamMessage(uid_t uid, int streamId, const char *data, std::size_t length) { (void)uid; (void)streamId; (void)data; (void)length; }
    virtual void onStreamMessageError(uid_t uid, int streamId, int code, int missed, int cached) { (void)uid; (void)streamId; (void)code; (void)missed; (void)cached; }
    virtual void onRequestChannelKey() {}
    virtual void onMediaEngineLoadSuccess() {}
    virtual void onMediaEngineStartCallSuccess() {}
    virtual void onClientRoleChanged(CLIENT_ROLE_TYPE oldRole, CLIENT_ROLE_TYPE newRole) { (void)oldRole; (void)newRole; }
};

} // namespace rtc
} // namespace agora
