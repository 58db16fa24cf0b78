// The teacher's microphone bar.
#include "teamicprogress.h"

#include "audiolevels.h"

#include <corekit/progressbar.h>

#include <QPainter>
#include <QPainterPath>

// The highest whole level since the bar was last redrawn; each redraw sets it back to 0.
int TeaMicProgress::s_nPeak = 0;
QElapsedTimer TeaMicProgress::s_lastUpdate;

namespace {
// A monotonic clock: CPU time would stretch the period of an idle program.
constexpr qint64 kPeriodMs = 100;
} // namespace

TeaMicProgress::TeaMicProgress(QWidget *parent)
    : QWidget(parent)
    , m_pProgressBar(new ProgressBar(QStringLiteral(":/res/video/mic_volume_bg.png"),
                                     QStringLiteral(":/res/video/mic_volume.png"), this))
    , m_pAudioLevels(new AudioLevels(this))
{
    setFixedSize(115, 30);
    m_pProgressBar->setProgress(0, 0);
    m_pProgressBar->move(30, (30 - m_pProgressBar->height()) / 2);
    connect(m_pAudioLevels, &AudioLevels::volumeValue, this, &TeaMicProgress::slot_updateMicLevel);
}

void TeaMicProgress::setMeterFlag(bool muted)
{
    m_pAudioLevels->setMeterFlag(muted);
}

void TeaMicProgress::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

// Every reading goes into the peak, but the bar changes at most once per period. After a redraw,
// readings of 12, 40 and 7 inside the period leave the bar alone; the next one after it, say 5,
// shows 40 and starts a new period.
void TeaMicProgress::slot_updateMicLevel(float value, float max)
{
    const int level = int(value);
    if (level > s_nPeak)
        s_nPeak = level;
    // The timer is invalid until the first redraw, so the first reading shows at once. Returning
    // here keeps the peak for a later call.
    if (s_lastUpdate.isValid() && s_lastUpdate.elapsed() < kPeriodMs)
        return;
    s_lastUpdate.start();
    m_pProgressBar->setProgress(s_nPeak, int(max));
    s_nPeak = 0;
}

void TeaMicProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width() - 1, height() - 1), 10, 10);
    painter.fillPath(path, QColor(2, 81, 140));
    painter.drawPixmap(10, 5, QPixmap(QStringLiteral(":/res/video/mic.png")));
}
