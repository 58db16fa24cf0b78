/*
 * Shows the remaining time of a reading recording over the animated picture drawn by the base
 * label. setPosition asks for a repaint, and paintEvent turns the stored length and position into
 * text.
 */
#include <common/readingrecordwidget.h>

#include "recordtimetext.h"

#include <corekit/totalcommon.h>

#include <QPainter>

ReadingRecordWidget::ReadingRecordWidget(const QStringList &picturePaths, QWidget *parent, bool autoPlay)
    : AnimatedLabel(picturePaths, parent, autoPlay)
{
}

void ReadingRecordWidget::setRecord(const QString &url, qint64 durationMs)
{
    // Stored without a repaint: a new length shows with the next paint, such as the one
    // setPosition asks for.
    m_strRecordUrl = url;
    m_nDurationMs = durationMs;
}

QString ReadingRecordWidget::recordUrl() const
{
    return m_strRecordUrl;
}

void ReadingRecordWidget::setPosition(qint64 positionMs)
{
    m_nPositionMs = positionMs;
    update();
}

void ReadingRecordWidget::paintEvent(QPaintEvent *event)
{
    // The base paints first, so that the time lies over its picture.
    AnimatedLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#17D0F1")));
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRect(27, 0, 65, height()), Qt::AlignCenter | Qt::TextWrapAnywhere,
                     corekit::recordTimeText(m_nDurationMs, m_nPositionMs));
}
