/*
 * Keeps one string and paints it. A new text only schedules a repaint, so several changes before
 * the next paint cost one drawing.
 */
#include "ctextwidget.h"

#include <QPainter>

CTextWidget::CTextWidget(QString text, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
}

void CTextWidget::setText(QString text)
{
    m_text = std::move(text);
    update();
}

QString CTextWidget::text() const
{
    return m_text;
}

void CTextWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(184, 184, 184));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
