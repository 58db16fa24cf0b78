// The demo's quality line.
#include "qualitymonitor.h"

#include <video/videonotifications.h>

#include <app/notify.h>
#include <pulsekit/facade.h>

#include <memory>

// Turns the partner's quality notifications into a status text. The constructor subscribes to four
// kinds and registers the object with the facade; the destructor removes it by name. A handled
// notification changes only the members of its own kind, then the whole text is rebuilt and passed
// to the callback, so values of the other kinds stay on show.
QualityMonitor::QualityMonitor(std::function<void(const QString &)> show)
    : Mediator(QStringLiteral("QualityMonitor"))
    , m_show(std::move(show))
{
    appendNotification(notify::nameOf<notify::AgoraNetworkQuality>(), 0);
    appendNotification(notify::nameOf<notify::AgoraAudioQuality>(), 0);
    appendNotification(notify::nameOf<notify::AgoraLocalVideoStats>(), 0);
    appendNotification(notify::nameOf<notify::AgoraLastmileQuality>(), 0);
    Facade::getInstance()->registerMediator(this);
}

QualityMonitor::~QualityMonitor()
{
    Facade::getInstance()->removeMediator(getMediatorName());
}

void QualityMonitor::handleNotification(INotification *notification)
{
    // The first bodyOf that gives a non-null body selects the branch. In the three branches with a
    // unique_ptr the record is freed when the branch ends, so its values are copied into members
    // first.
    if (auto *network = notify::bodyOf<notify::AgoraNetworkQuality>(notification)) {
        const std::unique_ptr<AgoraNetworkQuality> owned(network);
        m_tx = owned->txQuality;
        m_rx = owned->rxQuality;
    } else if (auto *audio = notify::bodyOf<notify::AgoraAudioQuality>(notification)) {
        const std::unique_ptr<AgoraAudioQuality> owned(audio);
        m_heard = QStringLiteral("uid %1: quality %2, %3 ms, %4% lost").arg(owned->uid).arg(owned->quality).arg(owned->delay).arg(owned->lost);
    } else if (auto *video = notify::bodyOf<notify::AgoraLocalVideoStats>(notification)) {
        const std::unique_ptr<AgoraVideoStats> owned(video);
        m_sentKbps = owned->sentBitrate;
        m_sentFps = owned->sentFrameRate;
    } else if (auto *lastmile = notify::bodyOf<notify::AgoraLastmileQuality>(notification)) {
        m_lastmile = lastmile->quality;   // the partner frees this one
    }
    update();
}

void QualityMonitor::update()
{
    QString text = QStringLiteral("Network quality: sending %1, receiving %2, last mile %3 (1 excellent .. 6 down)")
                       .arg(m_tx)
                       .arg(m_rx)
                       .arg(m_lastmile);
    if (!m_heard.isEmpty())
        text += QStringLiteral("\nHeard last: ") + m_heard;
    // The rate starts at -1, so this part stays out until a video sample arrives, while a real
    // rate of 0 is shown.
    if (m_sentKbps >= 0)
        text += QStringLiteral("\nSending %1 kbit/s at %2 fps").arg(m_sentKbps).arg(m_sentFps);
    m_show(text);
}
