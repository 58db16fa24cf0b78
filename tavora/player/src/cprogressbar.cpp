// The players' seek bar: track geometry, painting, and the press, drag and release signals.
#include "cprogressbar.h"

#include "playerrules.h"

#include <corekit/clickablelabel.h>

#include <QMouseEvent>
#include <QPainter>

// m_nThumbWidth can be read from m_thumbImage because the header declares the image before it, and
// members are initialised in declaration order.
CProgressBar::CProgressBar(const QColor &played, const QColor &remaining, const QString &thumbImage, QWidget *parent)
    : QWidget(parent)
    , m_pThumb(new ClickableLabel(this, false))
    , m_thumbImage(thumbImage)
    , m_playedColor(played)
    , m_remainingColor(remaining)
    , m_nThumbWidth(m_thumbImage.width())
{
    m_pThumb->setObjectName(QStringLiteral("thumb"));
    setFixedHeight(m_thumbImage.height());
    m_pThumb->setIcons(new QPixmap(m_thumbImage), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    placeThumb();
    connect(m_pThumb, &ClickableLabel::pressed, this, &CProgressBar::onThumbPressed);
    connect(m_pThumb, &ClickableLabel::released, this, &CProgressBar::onThumbReleased);
}

CProgressBar::~CProgressBar() = default;

void CProgressBar::setRate(double dRate)
{
    if (m_bDragging)
        return; // the thumb stays under the pointer that holds it
    m_dRate = playerrules::clampedRate(dRate);
    placeThumb();
    update();
}

void CProgressBar::setFullTrack(bool fullTrack)
{
    m_bFullTrack = fullTrack;
    update();
}

void CProgressBar::setSeekable(bool seekable)
{
    m_bSeekable = seekable;
}

void CProgressBar::placeThumb()
{
    // trackX gives the thumb's centre, so half a thumb is taken off for its left edge: width 200,
    // thumb 20 and rate 0.5 give x 100, and the thumb moves to 90.
    m_pThumb->move(playerrules::trackX(width(), m_nThumbWidth, m_dRate) - m_nThumbWidth / 2, 0);
}

void CProgressBar::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int t = m_nThumbWidth;
    const int x = playerrules::trackX(w, t, m_dRate);
    const int y = height() / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_playedColor, m_nLineWidth, Qt::SolidLine, Qt::RoundCap));
    // With width 200 and thumb 20 the two lines together run from 10 to 190, or from 0 to 200 as a
    // full track; the split at x is the same in both.
    painter.drawLine(m_bFullTrack ? 0 : t / 2, y, x, y);
    painter.setPen(QPen(m_remainingColor, m_nLineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(x, y, m_bFullTrack ? w : w - t / 2, y);
    placeThumb();
}

void CProgressBar::resizeEvent(QResizeEvent *)
{
    placeThumb();
}

void CProgressBar::mousePressEvent(QMouseEvent *event)
{
    if (!m_bSeekable || event->button() != Qt::LeftButton) {
        event->ignore(); // the window under the bar may want it
        return;
    }
    if (m_bDragging)
        return;
    m_dRate = playerrules::rateAt(event->pos().x(), width(), m_nThumbWidth);
    placeThumb();
    // A press on the bar is a complete seek in itself: m_bDragging stays false, so moves that
    // follow it are ignored and no pressed or released signal is sent.
    emit broadCurrentRate(m_dRate);
    update();
}

void CProgressBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bSeekable || !m_bDragging) {
        event->ignore();
        return;
    }
    m_dRate = playerrules::rateAt(event->pos().x(), width(), m_nThumbWidth);
    placeThumb();
    update();
}

void CProgressBar::onThumbPressed()
{
    m_bDragging = true;
    if (m_bSeekable)
        emit broadRateBtnPressed();
}

void CProgressBar::onThumbReleased()
{
    // Cleared before the seekable check, so a bar made unseekable during a drag takes setRate
    // again, and before the signals, so a setRate called from their slots has effect.
    m_bDragging = false;
    if (!m_bSeekable)
        return;
    emit broadRateBtnReleased();
    emit broadCurrentRate(m_dRate);
}
