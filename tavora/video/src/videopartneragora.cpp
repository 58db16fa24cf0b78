// The RTC partner over the engine wrapper.
#include "videopartneragora.h"

#include "agoramediaobserver.h"
#include "agorartcengine.h"

#include <video/videonotifications.h>

#include <app/notify.h>

#include <corekit/corekit.h>
#include <mirrow/mirrow.h>

#include <QRect>
#include <QtDebug>

using agora::media::IVideoFrameObserver;

namespace {

// The wrapper takes channel profile and role as plain ints, so these values go to it unchanged.
constexpr int kChannelProfileLive = 1;
constexpr int kRoleBroadcaster = 1;
constexpr int kRoleAudience = 2;
constexpr int kProfileDelayMs = 2000;

// The frame's three planes copied: Y of stride x height bytes, U and V of stride x height / 2.
KXVideoFrame copyOf(const IVideoFrameObserver::VideoFrame &frame)
{
    // The strides are taken over as they are, so padded rows stay padded and a reader must step by
    // stride, not by width. A 640 x 360 frame with strides 640, 320 and 320 copies 230400 bytes of
    // Y and 57600 each of U and V.
    KXVideoFrame copy;
    copy.allocate(frame.width, frame.height, frame.yStride, frame.uStride, frame.vStride);
    copy.copyPlane(0, frame.yBuffer, copy.planeSize(0));
    copy.copyPlane(1, frame.uBuffer, copy.planeSize(1));
    copy.copyPlane(2, frame.vBuffer, copy.planeSize(2));
    return copy;
}

} // namespace

VideoPartnerAgora::VideoPartnerAgora()
    : VideoPartnerBase(QStringLiteral("VideoPartnerAgora"))
{
    // The timer is not single-shot; the slot stops it itself.
    connect(&m_shareScreenTimer, &QTimer::timeout, this, &VideoPartnerAgora::onShareScreenTimeOut);
}

VideoPartnerAgora::~VideoPartnerAgora()
{
    // The engine goes here, in the destructor body, while the lock and user id its frame slots
    // read still exist; members are destroyed only after the body ends.
    m_shareScreenTimer.stop();
    m_joinedUsers.clear();
    releaseEngine();
}

void VideoPartnerAgora::init()
{
    if (m_pEngine)
        return;
    m_pEngine = new AgoraRtcEngine;
    // Queued connections can carry only registered types: without these lines a queued role change
    // or frame would be dropped at run time.
    qRegisterMetaType<agora::rtc::CLIENT_ROLE_TYPE>("agora::rtc::CLIENT_ROLE_TYPE");
    // Frames may also be taken queued; each such copy owns its planes.
    qRegisterMetaType<KXVideoFrame>("KXVideoFrame");

    connect(m_pEngine, &AgoraRtcEngine::joinedChannelSuccess, this, &VideoPartnerAgora::onJoinChannelSucess);
    connect(m_pEngine, &AgoraRtcEngine::rejoinChannelSuccess, this, &VideoPartnerAgora::onReJoinChannelSucess);
    connect(m_pEngine, &AgoraRtcEngine::connectionLost, this, &VideoPartnerAgora::onConnectionLost);
    connect(m_pEngine, &AgoraRtcEngine::audioVolumeIndication, this, &VideoPartnerAgora::agoraAudioVolumeIndication);
    connect(m_pEngine, &AgoraRtcEngine::firstRemoteVideoDecoded, this, &VideoPartnerAgora::firstAgoraRemoteVideoDecoded);
    connect(m_pEngine, &AgoraRtcEngine::userJoined, this, [this](uint uid, int) { m_joinedUsers.append(uid); });
    // The signal goes out before the uid is removed, so a directly connected receiver still finds
    // it in joinedUsers(). removeAll also takes out duplicates, which arise when addJoinedUser and
    // userJoined both append the same uid.
    connect(m_pEngine, &AgoraRtcEngine::userOffline, this, [this](uint uid, int reason) {
        emit agoraUserOffline(uid, reason);
        m_joinedUsers.removeAll(uid);
    });
    // Applies a mute that was asked for earlier, possibly before there was an engine. The pointer
    // is tested because a call already queued can still arrive after releaseEngine has set it to
    // null.
    connect(m_pEngine, &AgoraRtcEngine::firstLocalVideoFrame, this, [this](int, int, int) {
        if (m_pEngine)
            m_pEngine->muteLocalAudioStream(m_localAudioMuted);
    });
    // Stepping down to audience detaches the local view; a change to broadcaster does nothing
    // here.
    connect(m_pEngine, &AgoraRtcEngine::sigClientRoleChanged, this,
            [this](agora::rtc::CLIENT_ROLE_TYPE, agora::rtc::CLIENT_ROLE_TYPE newRole) {
                if (newRole == agora::rtc::CLIENT_ROLE_AUDIENCE && m_pEngine)
                    m_pEngine->setupLocalVideo(nullptr);
            });
    // The statistics delete the first three records; nobody takes the last mile's.
    connect(m_pEngine, &AgoraRtcEngine::sig_NetworkQuality, this, [this](AgoraNetworkQuality *quality) {
        sendNotification(notify::nameOf<notify::AgoraNetworkQuality>(), quality);
    });
    connect(m_pEngine, &AgoraRtcEngine::sig_AudioQuality, this, [this](AgoraAudioQuality *quality) {
        sendNotification(notify::nameOf<notify::AgoraAudioQuality>(), quality);
    });
    connect(m_pEngine, &AgoraRtcEngine::sig_LastmileQuality, this, [this](AgoraLastmileQuality *quality) {
        sendNotification(notify::nameOf<notify::AgoraLastmileQuality>(), quality);
        // The record is gone once sendNotification has returned, so a receiver must copy what it
        // needs and not keep the pointer.
        delete quality;
    });
    connect(m_pEngine, &AgoraRtcEngine::sig_LocalVideoStat, this, [this](AgoraVideoStats *stats) {
        sendNotification(notify::nameOf<notify::AgoraLocalVideoStats>(), stats);
    });
}

// Shared by release and the destructor; the second call finds no engine and returns. View and
// preview end first, then the channel is left, and only then is the engine released and its
// wrapper deleted. The null pointer turns later operations into no-ops and lets init build a new
// engine.
void VideoPartnerAgora::releaseEngine()
{
    if (!m_pEngine)
        return;
    m_pEngine->setupLocalVideo(nullptr);
    m_pEngine->enablePreview(false);
    m_pEngine->leaveChannel();
    m_pEngine->release();
    delete m_pEngine;
    m_pEngine = nullptr;
}

void VideoPartnerAgora::release()
{
    // m_localAudioMuted is kept on purpose of no reset here: an engine made later by init takes it
    // over with its first local frame.
    releaseEngine();
    m_localUid = 0;
    m_joinedUsers.clear();
}

bool VideoPartnerAgora::join()
{
    if (!m_pEngine)
        return false;
    AgoraMediaObserver *observer = m_pEngine->mediaObserver();
    // Direct, because the slots get a reference to the engine's frame and must copy it during the
    // callback. Unique, because rejoin runs this code again: a second connection would deliver
    // each frame twice.
    const auto unique = static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection);
    connect(observer, &AgoraMediaObserver::sigRenderVideoFrame, this, &VideoPartnerAgora::renderVideo, unique);
    connect(observer, &AgoraMediaObserver::sigCaptureVideoFrame, this, &VideoPartnerAgora::captureVideo, unique);

    const JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    const QString channel = QStringLiteral("%1%2").arg(room->live_id, QStringLiteral("-communication"));
    // Set before joining, so the channel is entered as audience; becomeBroadcaster raises the role
    // later.
    m_pEngine->setClientRole(kRoleAudience);
    // Nobody signed in: nothing is joined.
    if (room->user_id.isEmpty())
        return false;
    // "10023" asks for uid 10023. "u77" and "5000000000", which overflows 32 bits, fail to convert
    // and ask for 0; the uid really given arrives in onJoinChannelSucess.
    bool decimal = false;
    uint requested = room->user_id.toUInt(&decimal, 10);
    if (!decimal)
        requested = 0;
    {
        // Stored before joinChannel, so frames captured after the join carry the new id. The block
        // ends the lock before the engine is called, so the video thread never waits on it for the
        // length of a join.
        QMutexLocker lock(&m_userIdLock);
        m_localUserId = room->user_id;
    }
    // True means only that the request was accepted. m_localUid and m_inChannel change later, when
    // the engine reports success.
    return m_pEngine->joinChannel(channel, requested, kChannelProfileLive, QString()) == 0;
}

int VideoPartnerAgora::leave()
{
    // Each int operation of this class returns -7 when there is no engine; any other value is the
    // wrapper's own.
    return m_pEngine ? m_pEngine->leaveChannel() : -7;
}

bool VideoPartnerAgora::rejoin()
{
    // Does not leave first; the unique connections in join make the repetition harmless for the
    // frame slots.
    return join();
}

int VideoPartnerAgora::becomeBroadcaster()
{
    return m_pEngine ? m_pEngine->setClientRole(kRoleBroadcaster) : -7;
}

int VideoPartnerAgora::becomeAudience()
{
    qDebug() << "change agora role CLIENT_ROLE_AUDIENCE:" << m_localUid;
    return m_pEngine ? m_pEngine->setClientRole(kRoleAudience) : -7;
}

void VideoPartnerAgora::setDevice(int deviceType, QString deviceGuid)
{
    if (!m_pEngine)
        return;
    switch (deviceType) {
    case DeviceSetting::Camera: m_pEngine->setVideoDevice(deviceGuid); break;
    case DeviceSetting::Speaker: m_pEngine->setPlaybackDevice(deviceGuid); break;
    case DeviceSetting::Microphone: m_pEngine->setRecordingDevice(deviceGuid); break;
    default: break;
    }
}

DeviceSetting::DeviceMap VideoPartnerAgora::deviceLists()
{
    DeviceSetting::DeviceMap lists;
    if (!m_pEngine)
        return lists;
    // With an engine, each of the three types gets an entry, even an empty one. Without one the
    // map itself is empty, and applyDevice stops at its lookup.
    for (int type : {DeviceSetting::Camera, DeviceSetting::Speaker, DeviceSetting::Microphone}) {
        const QVariantMap raw = type == DeviceSetting::Camera    ? m_pEngine->videoDevices()
                                : type == DeviceSetting::Speaker ? m_pEngine->playbackDevices()
                                                                 : m_pEngine->recordingDevices();
        QMap<QString, QString> byGuid;
        DeviceSetting::parseDeviceList(raw, byGuid);
        QList<DeviceSetting::Device> devices;
        for (auto it = byGuid.cbegin(); it != byGuid.cend(); ++it)   // ascending guid order
            devices.append({it.key(), it.value()});
        lists.insert(type, devices);
    }
    return lists;
}

void VideoPartnerAgora::clearVideoView(QString userId, uint channelUid)
{
    qDebug() << "VideoPartnerAgora::clearVideoView:" << userId << channelUid << m_localUid;
    if (channelUid == m_localUid && m_pEngine)
        m_pEngine->setupLocalVideo(nullptr);
}

void VideoPartnerAgora::muteLocalAudio(bool mute, uint channelUid, QString userId)
{
    Q_UNUSED(userId)
    if (channelUid != m_localUid)
        return;
    // Remembered even without an engine; the firstLocalVideoFrame handler in init applies it
    // later.
    m_localAudioMuted = mute;
    if (m_pEngine)
        m_pEngine->muteLocalAudioStream(mute);
}

void VideoPartnerAgora::muteLocalVideo(QString userId, uint channelUid, bool mute)
{
    Q_UNUSED(userId)
    if (channelUid != m_localUid || !m_pEngine)
        return;
    // The two calls have opposite senses: mute true gives muteLocalVideoStream(true) and
    // enableLocalVideo(false). Unlike the audio mute, the wish is not remembered, so a call
    // without an engine is lost.
    m_pEngine->muteLocalVideoStream(mute);
    m_pEngine->enableLocalVideo(!mute);
}

int VideoPartnerAgora::setupLocalVideo(void *view)
{
    return m_pEngine ? m_pEngine->setupLocalVideo(view) : -7;
}

void VideoPartnerAgora::enablePreview(bool enable)
{
    if (m_pEngine)
        m_pEngine->enablePreview(enable);
}

int VideoPartnerAgora::muteRemoteAudio(uint uid, bool mute)
{
    return m_pEngine ? m_pEngine->muteRemoteAudioStream(uid, mute) : -7;
}

int VideoPartnerAgora::muteAllRemoteAudio(bool mute)
{
    return m_pEngine ? m_pEngine->muteAllRemoteAudioStreams(mute) : -7;
}

int VideoPartnerAgora::enableVideo(bool enable)
{
    return m_pEngine ? m_pEngine->enableVideo(enable) : -7;
}

int VideoPartnerAgora::setVideoProfile(int profile, bool swapWidthAndHeight)
{
    return m_pEngine ? m_pEngine->setVideoProfile(profile, swapWidthAndHeight) : -7;
}

int VideoPartnerAgora::enableLoopbackRecording(bool enable)
{
    return m_pEngine ? m_pEngine->enableLoopbackRecording(enable) : -7;
}

bool VideoPartnerAgora::shareScreen(uint windowId, bool start, const QRect *area, const int *profileAfter)
{
    // The profile is kept by value: the caller's variable may be gone when the timer fires.
    m_profileAfterSharing = profileAfter ? std::optional<int>(*profileAfter) : std::nullopt;
    const bool accepted = m_pEngine && m_pEngine->setScreenCapture(windowId, start, area);
    // Starting a running timer begins the 2000 ms anew, so of two quick calls only the later
    // profile is applied. A later call without a profile clears the pending one, and the timer
    // then fires without effect.
    if (m_profileAfterSharing)
        m_shareScreenTimer.start(kProfileDelayMs);
    return accepted;
}

void VideoPartnerAgora::onShareScreenTimeOut()
{
    // QTimer repeats until stopped; otherwise the profile would be set again every 2000 ms.
    m_shareScreenTimer.stop();
    if (m_profileAfterSharing && m_pEngine)
        m_pEngine->setVideoProfile(*m_profileAfterSharing, false);
}

void VideoPartnerAgora::renderVideo(uint uid, IVideoFrameObserver::VideoFrame &frame)
{
    // The copy is made before the signal leaves, so receivers never see the engine's own buffers.
    emit videoFrame(copyOf(frame), QString::number(uid));
}

void VideoPartnerAgora::captureVideo(IVideoFrameObserver::VideoFrame &frame)
{
    QString userId;
    {
        // The id is copied out and the lock dropped before the signal, so a slow receiver cannot
        // hold up join.
        QMutexLocker lock(&m_userIdLock);
        userId = m_localUserId;
    }
    emit videoFrame(copyOf(frame), userId);
}

void VideoPartnerAgora::onJoinChannelSucess(QString channel, uint uid, int elapsed)
{
    // Uid and flag are set before roomJoined, so receivers can already rely on uid() and
    // isInChannel(). The signal carries an int: uid 3000000000 arrives as -1294967296 and must be
    // cast back to uint.
    m_localUid = uid;
    m_inChannel = true;
    emit roomJoined(static_cast<int>(uid));
    CoreKit::Instance()->logReport(
        {QStringLiteral("function"), QStringLiteral("channel"), QStringLiteral("uid"), QStringLiteral("elapsed")},
        {QStringLiteral("VideoPartnerAgora::onJoinChannelSucess"), channel, uid, elapsed}, QStringLiteral("FLAG"));
}

void VideoPartnerAgora::onReJoinChannelSucess(QString channel, uint uid, int elapsed)
{
    // The uid may have changed and is taken anew, but roomJoined is not emitted: work tied to a
    // first join does not run again.
    m_localUid = uid;
    m_inChannel = true;
    CoreKit::Instance()->logReport(
        {QStringLiteral("function"), QStringLiteral("channel"), QStringLiteral("uid"), QStringLiteral("elapsed")},
        {QStringLiteral("VideoPartnerAgora::onReJoinChannelSucess"), channel, uid, elapsed}, QStringLiteral("FLAG"));
}

void VideoPartnerAgora::onConnectionLost()
{
    CoreKit::Instance()->logReport({QStringLiteral("function")}, {QStringLiteral("VideoPartnerAgora::onConnectionLost")},
                                   QStringLiteral("FLAG"));
    // m_localUid stays, so the local mutes still match while the connection is down; a successful
    // rejoin sets the flag again.
    m_inChannel = false;
}
