// The RTC partner over the engine wrapper: joins the room's channel, switches roles and devices,
// mutes the local streams, shares the screen, copies every frame into a KXVideoFrame and passes
// the engine's quality samples on as notifications.
#pragma once

#include "videopartnerbase.h"

#include <agora/mediaengine.h>

#include <QList>
#include <QMutex>
#include <QTimer>

#include <optional>

class AgoraRtcEngine;
class QRect;

// Lives in the GUI thread: the wrapper's event signals reach it queued; the two frame slots run
// on the engine's video thread and touch nothing of the partner but the local user id, which
// they read under its lock. Every operation that reaches the engine does nothing without one
// (before init, after release).
class VideoPartnerAgora : public VideoPartnerBase
{
    Q_OBJECT

public:
    VideoPartnerAgora();
    // Releases an engine it still holds: a holder that deletes its partner leaves no engine and
    // no engine thread behind.
    ~VideoPartnerAgora() override;

    // Creates the wrapper and wires its signals; nothing when the partner already has one.
    void init() override;
    void release() override;
    // The channel "<live id>-communication" of the current room, as audience, with the user id
    // as uid (0, the room's choice, for an id that is no decimal number); false without an engine
    // or a user id, or when the engine refused.
    bool join() override;
    int leave() override;
    int becomeBroadcaster() override;
    int becomeAudience() override;
    void setDevice(int deviceType, QString deviceGuid) override;
    DeviceSetting::DeviceMap deviceLists() override;
    uint uid() override { return m_localUid; }
    void clearVideoView(QString userId, uint channelUid) override;
    bool rejoin() override;
    // Only the local uid's streams are muted; other uids are ignored.
    void muteLocalAudio(bool mute, uint channelUid, QString userId) override;
    void muteLocalVideo(QString userId, uint channelUid, bool mute) override;

    int setupLocalVideo(void *view);
    void enablePreview(bool enable);
    int muteRemoteAudio(uint uid, bool mute);
    int muteAllRemoteAudio(bool mute);
    int enableVideo(bool enable);
    int setVideoProfile(int profile, bool swapWidthAndHeight);
    int enableLoopbackRecording(bool enable);
    QList<uint> joinedUsers() const { return m_joinedUsers; }
    void addJoinedUser(uint uid) { m_joinedUsers.append(uid); }
    // Starts or stops sharing the window (0: the screen) or an area of it; with a profile, that
    // video profile is applied 2000 ms later. The engine's verdict.
    bool shareScreen(uint windowId, bool start, const QRect *area, const int *profileAfter);
    // The wrapper, for holders that wire more of it; null before init and after release.
    AgoraRtcEngine *engine() const { return m_pEngine; }

signals:
    void firstAgoraRemoteVideoDecoded(uint uid, int width, int height, int elapsed);
    void agoraAudioVolumeIndication(uint speakerNumber, int totalVolume);
    void agoraUserOffline(uint uid, int reason);

public slots:
    void onShareScreenTimeOut();
    void renderVideo(uint uid, agora::media::IVideoFrameObserver::VideoFrame &frame);
    void captureVideo(agora::media::IVideoFrameObserver::VideoFrame &frame);

private slots:
    void onJoinChannelSucess(QString channel, uint uid, int elapsed);
    void onReJoinChannelSucess(QString channel, uint uid, int elapsed);
    void onConnectionLost();

private:
    void releaseEngine();

    AgoraRtcEngine *m_pEngine = nullptr;   // owned
    QList<uint> m_joinedUsers;
    uint m_localUid = 0;
    bool m_localAudioMuted = false;
    QTimer m_shareScreenTimer;
    std::optional<int> m_profileAfterSharing;
    mutable QMutex m_userIdLock;
    QString m_localUserId;                 // guarded by m_userIdLock: the frames' uid of the local camera
};
