// The program's one owner of an RTC engine: creates and initialises it, joins and leaves the
// channel, sets roles, profiles, devices, the local preview and screen capture, and mutes through
// the engine's parameter texts. Every operation returns the engine's result (0 = success) unless
// said otherwise; without an engine (after release) each returns -7 and does nothing.
#pragma once

#include <video/agoraquality.h>

#include <agora/rtcengine.h>
#include <agora/videorender.h>

#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <set>

class AgoraMediaObserver;
class AgoraRtcEngineEvent;
class QRect;

namespace agora {
namespace rtc {
class IAudioDeviceManager;
class IDeviceCollection;
class IRtcEngineParameter;
class IVideoDeviceManager;
} // namespace rtc
} // namespace agora

// The operations run on the GUI thread. The signals come from the engine's thread (the event
// handler emits them there), except joiningChannel and leavingChannel, which come on the caller's:
// receivers living in the GUI thread get them queued. The quality records are fresh heap objects
// that the one receiver of each signal deletes; a record that nobody is connected to take is not
// made at all.
class AgoraRtcEngine : public QObject, public agora::media::IExternalVideoRenderFactory
{
    Q_OBJECT

public:
    explicit AgoraRtcEngine(QObject *parent = nullptr);
    // Releases the engine when that has not been done.
    ~AgoraRtcEngine() override;

    int joinChannel(const QString &channel, uint uid, int channelProfile, QString addition);
    int leaveChannel();
    // Disconnects everything from the wrapper's and its media observer's signals, then releases the
    // engine synchronously: once it returns no callback or frame arrives any more.
    void release();

    int setClientRole(int role, const char *permissionKey = nullptr);
    int enableVideo(bool enable);
    void enablePreview(bool enable);
    int setupLocalVideo(void *view);
    // Shows the broadcaster's video in the view (a native window handle of an AVideoWidget)
    // through a renderer of this engine's render factory; a null view stops it.
    int setupRemoteVideo(uint uid, void *view);
    int setVideoProfile(int profile, bool swapWidthAndHeight);
    // Always 0.
    int setVideoAudioProfile(int videoProfile, int audioProfile);
    // Screen capture of the window (0: the whole screen) or of an area of it (its last row and
    // column included); true when the engine accepted.
    bool setScreenCapture(uint windowId, bool on, const QRect *area);

    int muteLocalAudioStream(bool mute);
    int muteRemoteAudioStream(uint uid, bool mute);
    int muteAllRemoteAudioStreams(bool mute);
    int muteLocalVideoStream(bool mute);
    int enableLocalVideo(bool enable);
    int enableLoopbackRecording(bool enable);

    // "name" and "guid" (parallel lists of texts) and "length" (their count); an empty map when the
    // device manager cannot be had or no device is listed.
    QVariantMap recordingDevices();
    QVariantMap playbackDevices();
    QVariantMap videoDevices();
    // -1 for an empty id or without a device manager.
    int setRecordingDevice(const QString &guid);
    int setPlaybackDevice(const QString &guid);
    int setVideoDevice(const QString &guid);

    AgoraMediaObserver *mediaObserver() const { return m_pMediaObserver; }

    // The external render factory: a renderer for a context whose view is the native window of an
    // AVideoWidget that has a renderer, null otherwise. Called on the GUI thread; no engine is
    // handed this factory.
    agora::media::IExternalVideoRender *createRenderInstance(const agora::media::ExternalVideoRenderContext &context) override;

signals:
    void joiningChannel();
    void leavingChannel();
    void videoStopped();
    void connectionLost();
    void connectionInterrupted();
    void joinedChannelSuccess(QString channel, uint uid, int elapsed);
    void rejoinChannelSuccess(QString channel, uint uid, int elapsed);
    void userJoined(uint uid, int elapsed);
    void userOffline(uint uid, int reason);
    void firstLocalVideoFrame(int width, int height, int elapsed);
    void firstRemoteVideoDecoded(uint uid, int width, int height, int elapsed);
    void firstRemoteVideoFrame(uint uid, int width, int height, int elapsed);
    void audioVolumeIndication(uint speakerNumber, int totalVolume);
    void audioDeviceStateChanged(QString deviceId, int deviceType, int deviceState);
    void videoDeviceStateChanged(QString deviceId, int deviceType, int deviceState);
    void cameraReady();
    void sig_NetworkQuality(AgoraNetworkQuality *quality);
    void sig_AudioQuality(AgoraAudioQuality *quality);
    void sig_LocalVideoStat(AgoraVideoStats *stats);
    void sig_LastmileQuality(AgoraLastmileQuality *quality);
    void sigClientRoleChanged(agora::rtc::CLIENT_ROLE_TYPE oldRole, agora::rtc::CLIENT_ROLE_TYPE newRole);

private:
    friend class AgoraRtcEngineEvent;

    // Emits the record to its receiver, or frees it when nobody is connected to take it.
    template <class Record>
    void handOver(void (AgoraRtcEngine::*signal)(Record *), std::unique_ptr<Record> record)
    {
        if (isSignalConnected(QMetaMethod::fromSignal(signal)))
            emit(this->*signal)(record.release());
    }

    // The parameter interface for one call; -7 without it.
    int withParameters(const std::function<int(agora::rtc::IRtcEngineParameter &)> &apply);
    int setParameterText(const QString &text);
    QVariantMap deviceList(agora::rtc::IDeviceCollection *collection);
    agora::rtc::IAudioDeviceManager *audioDevices();
    agora::rtc::IVideoDeviceManager *videoDeviceManager();

    AgoraMediaObserver *m_pMediaObserver = nullptr;    // owned
    agora::rtc::IRtcEngine *m_pEngine = nullptr;       // released by release()
    AgoraRtcEngineEvent *m_pEventHandler = nullptr;    // owned
    bool m_renderFactoryRegistered = false;
    std::set<uint> m_remoteViews;                      // broadcasters bound to a view
};

Q_DECLARE_METATYPE(AgoraNetworkQuality *)
Q_DECLARE_METATYPE(AgoraAudioQuality *)
Q_DECLARE_METATYPE(AgoraVideoStats *)
Q_DECLARE_METATYPE(AgoraLastmileQuality *)
Q_DECLARE_METATYPE(agora::rtc::CLIENT_ROLE_TYPE)
