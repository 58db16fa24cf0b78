// The event handler of the RTC engine wrapper.
#include "agorartcengineevent.h"

#include "agorartcengine.h"

#include <corekit/corekit.h>

#include <QDateTime>
#include <QString>
#include <QtDebug>

using namespace agora::rtc;

namespace {

// A report record of the callback: its name, "AGORA" and the message when there is one.
void report(const char *callback, const QString &message = QString())
{
    // The list has two values without a message and three with one: onUserJoined for uid 7 after
    // 120 adds "uid:7,elapsed:120".
    QList<QVariant> values{QStringLiteral("AgoraRtcEngineEvent::") + QLatin1String(callback), QStringLiteral("AGORA")};
    // The test is for null, not empty, so a message that is empty but not null would still be
    // added.
    if (!message.isNull())
        values.append(message);
    CoreKit::Instance()->logReport_SDK(values);
}

// The text is copied, so it can travel in a queued signal after the engine's buffer is gone; a
// null pointer becomes a null QString.
QString textOf(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

qint64 now()
{
    // Milliseconds since the epoch in UTC, so the gather times do not shift with the time zone.
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// The engine's confirmation of a join that joinChannel() requested. The name is converted once and
// shared by the report and the signal.
void AgoraRtcEngineEvent::onJoinChannelSuccess(const char *channel, uid_t uid, int elapsed)
{
    const QString name = textOf(channel);
    report("onJoinChannelSuccess", QStringLiteral("channel:%1,uid:%2,elapsed:%3").arg(name).arg(uid).arg(elapsed));
    emit m_engine.joinedChannelSuccess(name, uid, elapsed);
}

void AgoraRtcEngineEvent::onRejoinChannelSuccess(const char *channel, uid_t uid, int elapsed)
{
    const QString name = textOf(channel);
    report("onRejoinChannelSuccess", QStringLiteral("channel:%1,uid:%2,elapsed:%3").arg(name).arg(uid).arg(elapsed));
    emit m_engine.rejoinChannelSuccess(name, uid, elapsed);
}

// Warnings and errors end in the report; no signal of the wrapper tells its receivers about them.
void AgoraRtcEngineEvent::onWarning(int warn, const char *msg)
{
    report("onWarning", QStringLiteral("warn:%1,msg:%2").arg(warn).arg(textOf(msg)));
}

void AgoraRtcEngineEvent::onError(int err, const char *msg)
{
    report("onError", QStringLiteral("err:%1,msg:%2").arg(err).arg(textOf(msg)));
}

void AgoraRtcEngineEvent::onAudioQuality(uid_t uid, int quality, unsigned short delay, unsigned short lost)
{
    auto record = std::make_unique<AgoraAudioQuality>();
    record->uid = uid;
    record->quality = quality;
    record->delay = delay;
    record->lost = lost;
    // The time is that of this callback on the local clock, not a time supplied by the engine.
    record->gatherTime = now();
    // Ownership moves into handOver(), which either releases the record to the connected receiver
    // or lets the unique_ptr free it. The record must not be used after this line.
    m_engine.handOver(&AgoraRtcEngine::sig_AudioQuality, std::move(record));
}

// The details of the single speakers are dropped; only their number and the total volume go on.
// The callback is not reported.
void AgoraRtcEngineEvent::onAudioVolumeIndication(const AudioVolumeInfo *, unsigned int speakerNumber, int totalVolume)
{
    emit m_engine.audioVolumeIndication(speakerNumber, totalVolume);
}

// The statistics are ignored and no signal is emitted: leavingChannel has already come from
// leaveChannel() when the request was accepted.
void AgoraRtcEngineEvent::onLeaveChannel(const RtcStats &)
{
    report("onLeaveChannel");
}

void AgoraRtcEngineEvent::onAudioDeviceStateChanged(const char *deviceId, int deviceType, int deviceState)
{
    emit m_engine.audioDeviceStateChanged(textOf(deviceId), deviceType, deviceState);
}

void AgoraRtcEngineEvent::onVideoDeviceStateChanged(const char *deviceId, int deviceType, int deviceState)
{
    emit m_engine.videoDeviceStateChanged(textOf(deviceId), deviceType, deviceState);
}

void AgoraRtcEngineEvent::onNetworkQuality(uid_t uid, int txQuality, int rxQuality)
{
    // Only the local user's quality is passed on.
    if (uid != 0)
        return;
    auto record = std::make_unique<AgoraNetworkQuality>();
    record->uid = 0;
    record->txQuality = txQuality;
    record->rxQuality = rxQuality;
    record->gatherTime = now();
    m_engine.handOver(&AgoraRtcEngine::sig_NetworkQuality, std::move(record));
}

void AgoraRtcEngineEvent::onLastmileQuality(int quality)
{
    auto record = std::make_unique<AgoraLastmileQuality>();
    record->quality = quality;
    // This record keeps its time as a double. Current epoch milliseconds have 13 digits, far below
    // 2^53, so the conversion loses nothing.
    record->gatherTime = static_cast<double>(now());
    m_engine.handOver(&AgoraRtcEngine::sig_LastmileQuality, std::move(record));
}

void AgoraRtcEngineEvent::onFirstLocalVideoFrame(int width, int height, int elapsed)
{
    report("onFirstLocalVideoFrame", QStringLiteral("width:%1,height:%2,elapsed:%3").arg(width).arg(height).arg(elapsed));
    emit m_engine.firstLocalVideoFrame(width, height, elapsed);
}

void AgoraRtcEngineEvent::onFirstRemoteVideoDecoded(uid_t uid, int width, int height, int elapsed)
{
    // Passed on without a report, unlike the first rendered frame below.
    emit m_engine.firstRemoteVideoDecoded(uid, width, height, elapsed);
}

void AgoraRtcEngineEvent::onVideoSizeChanged(uid_t uid, int width, int height, int rotation)
{
    // A change of size is only recorded; receivers get no signal for it.
    report("onVideoSizeChanged",
           QStringLiteral("uid:%1,width:%2,height:%3,rotation:%4").arg(uid).arg(width).arg(height).arg(rotation));
}

void AgoraRtcEngineEvent::onFirstRemoteVideoFrame(uid_t uid, int width, int height, int elapsed)
{
    // The report puts the uid last while the signal puts it first, so the two argument orders must
    // not be mixed up.
    report("onFirstRemoteVideoFrame",
           QStringLiteral("width:%1,height:%2,elapsed:%3,uid:%4").arg(width).arg(height).arg(elapsed).arg(uid));
    emit m_engine.firstRemoteVideoFrame(uid, width, height, elapsed);
}

void AgoraRtcEngineEvent::onUserJoined(uid_t uid, int elapsed)
{
    report("onUserJoined", QStringLiteral("uid:%1,elapsed:%2").arg(uid).arg(elapsed));
    emit m_engine.userJoined(uid, elapsed);
}

void AgoraRtcEngineEvent::onUserOffline(uid_t uid, USER_OFFLINE_REASON_TYPE reason)
{
    report("onUserOffline", QStringLiteral("uid:%1,reason:%2").arg(uid).arg(static_cast<int>(reason)));
    // The reason crosses the signal as a plain int, so receivers need neither the engine's enum
    // nor a metatype for it.
    emit m_engine.userOffline(uid, static_cast<int>(reason));
}

void AgoraRtcEngineEvent::onApiCallExecuted(const char *api, int error)
{
    // Goes to the debug output and not to the report; noquote() keeps Qt from putting quotation
    // marks around the text.
    qDebug().noquote() << QStringLiteral("AGORA:onApiCallExecuted:api %1,err %2").arg(textOf(api)).arg(error);
}

void AgoraRtcEngineEvent::onLocalVideoStats(const LocalVideoStats &stats)
{
    // The values are copied out of the engine's structure, so the record does not depend on it
    // once the callback returns. Only the bitrate and the frame rate are taken over.
    auto record = std::make_unique<AgoraVideoStats>();
    record->sentBitrate = stats.sentBitrate;
    record->sentFrameRate = stats.sentFrameRate;
    record->gatherTime = now();
    m_engine.handOver(&AgoraRtcEngine::sig_LocalVideoStat, std::move(record));
}

void AgoraRtcEngineEvent::onCameraReady()
{
    report("onCameraReady");
    emit m_engine.cameraReady();
}

void AgoraRtcEngineEvent::onVideoStopped()
{
    emit m_engine.videoStopped();
}

void AgoraRtcEngineEvent::onConnectionLost()
{
    report("onConnectionLost");
    // The report comes before the signal, so it is made even when no receiver is connected.
    emit m_engine.connectionLost();
}

void AgoraRtcEngineEvent::onConnectionInterrupted()
{
    report("onConnectionInterrupted");
    emit m_engine.connectionInterrupted();
}

void AgoraRtcEngineEvent::onRefreshRecordingServiceStatus(int)
{
    report("onRefreshRecordingServiceStatus");
}

void AgoraRtcEngineEvent::onStreamMessage(uid_t, int, const char *, std::size_t)
{
    // Neither the sender nor the payload is recorded, only that a message came.
    report("onStreamMessage");
}

void AgoraRtcEngineEvent::onStreamMessageError(uid_t, int, int, int, int)
{
    report("onStreamMessageError");
}

void AgoraRtcEngineEvent::onMediaEngineLoadSuccess()
{
    report("onMediaEngineLoadSuccess");
}

void AgoraRtcEngineEvent::onMediaEngineStartCallSuccess()
{
    report("onMediaEngineStartCallSuccess");
}

void AgoraRtcEngineEvent::onRequestChannelKey()
{
    report("onRequestChannelKey");
}

void AgoraRtcEngineEvent::onClientRoleChanged(CLIENT_ROLE_TYPE oldRole, CLIENT_ROLE_TYPE newRole)
{
    report("onClientRoleChanged");
    // The report names only the callback; the old and the new role are found in the signal alone.
    // They keep their enum type, for which the header declares a metatype.
    emit m_engine.sigClientRoleChanged(oldRole, newRole);
}
