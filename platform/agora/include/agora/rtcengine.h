// The RTC engine: one object from createRtcEngine(), initialised with an App ID and an event
// handler; it joins one channel of the RTC room at a time, captures and sends the local camera (or
// the screen) and microphone, and receives the other broadcasters. Further interfaces (parameters,
// device managers, media engine) come from queryInterface and are released by their holders.
//
// Calls may come from any thread; they run in order on the engine's own thread. Callbacks come on
// that thread too, frames on the media threads. A callback may call the engine, except release.
#pragma once

#include <agora/eventhandler.h>
#include <agora/types.h>

namespace agora {
namespace rtc {

struct RtcEngineContext
{
    IRtcEngineEventHandler *eventHandler = nullptr;
    const char *appId = nullptr;     // 32 lower-case hexadecimal digits; the room refuses another
};

struct VideoCanvas
{
    view_t view = nullptr;           // the preview binding: capture runs while a view is bound and previewing
    int renderMode = RENDER_MODE_HIDDEN;
    uid_t uid = 0;
    void *priv = nullptr;

    VideoCanvas() = default;
    VideoCanvas(view_t v, int mode, uid_t u) : view(v), renderMode(mode), uid(u) {}
};

class IRtcEngine
{
public:
    // Stops every pipeline and the engine's thread, then frees the engine. With sync the call
    // returns once no callback or frame can arrive any more; it must not be called from a callback.
    virtual void release(bool sync = false) = 0;

    virtual int initialize(const RtcEngineContext &context) = 0;
    virtual int queryInterface(INTERFACE_ID_TYPE iid, void **inter) = 0;

    virtual int setChannelProfile(CHANNEL_PROFILE_TYPE profile) = 0;
    virtual int setClientRole(CLIENT_ROLE_TYPE role, const char *permissionKey) = 0;
    // The token is passed to the room, which admits channels by App ID only.
    virtual int joinChannel(const char *token, const char *channelId, const char *info, uid_t uid) = 0;
    virtual int leaveChannel() = 0;

    virtual int enableVideo() = 0;
    virtual int disableVideo() = 0;
    virtual int enableAudio() = 0;
    virtual int disableAudio() = 0;
    virtual int startPreview() = 0;
    virtual int stopPreview() = 0;
    virtual int setupLocalVideo(const VideoCanvas &canvas) = 0;
    virtual int setVideoProfile(VIDEO_PROFILE_TYPE profile, bool swapWidthAndHeight) = 0;
    virtual int setAudioProfile(AUDIO_PROFILE_TYPE profile, AUDIO_SCENARIO_TYPE scenario) = 0;
    // Binds the broadcaster canvas.uid to a renderer the registered render factory makes for
    // canvas.view (the whole view: edges 0, 0, 1, 1); a null view, or none made, unbinds it. The
    // engine releases its renderers when it is rebound, unbound or released.
    virtual int setupRemoteVideo(const VideoCanvas &canvas) = 0;

protected:
    virtual ~IRtcEngine() = default;
};

} // namespace rtc
} // namespace agora

// The one exported factory. The engine reads two settings from the environment when it is
// initialised: TAVORA_RTC_ROOM (host:port of the RTC room's signalling, default 127.0.0.1:7410)
// and TAVORA_RTC_LOST_MS (how long a broken connection is interrupted before it counts as lost,
// default 10000); TAVORA_RTC_TEST_DEVICES=1 adds synthetic cameras, microphones and a speaker.
extern "C" AGORA_API agora::rtc::IRtcEngine *createRtcEngine();
