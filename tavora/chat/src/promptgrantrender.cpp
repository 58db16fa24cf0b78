/*
 * Draws one wrapped line of grant text in a row whose height is fixed at construction, because the
 * text cannot change afterwards.
 */
#include "promptgrantrender.h"

#include <corekit/commonconstants.h>

#include <QFontMetrics>
#include <QPainter>

PromptGrantRender::PromptGrantRender(QString text, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_font(UiStyle::DefaultFontFamily)
{
    m_font.setPixelSize(12);
    // Only the height is used: 205 limits the line length for measuring, while paintEvent() wraps
    // in the full 260 pixels and so needs no more lines than were measured.
    const QRect bounds = QFontMetrics(m_font).boundingRect(QRect(0, 0, 205, 100), Qt::TextWrapAnywhere, m_text);
    setFixedSize(260, bounds.height());
}

QString PromptGrantRender::text() const
{
    return m_text;
}

void PromptGrantRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(QColor(184, 184, 184));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, m_text);
}
