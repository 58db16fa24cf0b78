/*
 * Composes a forbid notice from two flags and a nickname each time it is painted, in a row of
 * fixed size.
 */
#include "promptmessagerender.h"

#include <corekit/commonconstants.h>

#include <QFontMetrics>
#include <QPainter>

namespace {

QFont promptFont()
{
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(12);
    return font;
}

} // namespace

PromptMessageRender::PromptMessageRender(bool room, bool forbidden, QString nickname, QWidget *parent)
    : QWidget(parent)
    , m_room(room)
    , m_forbidden(forbidden)
    , m_nickname(std::move(nickname))
{
    setFixedSize(260, 25);
}

QString PromptMessageRender::text() const
{
    if (m_room)
        return m_forbidden ? tr("all chat closed") : tr("all chat open");
    // Only the nickname is elided, so a long name cannot push out the words after it. Measuring
    // uses promptFont(), the font paintEvent() draws with; another font would make the 150 pixel
    // limit wrong.
    const QString name = QFontMetrics(promptFont()).elidedText(m_nickname, Qt::ElideRight, 150);
    return name + (m_forbidden ? tr("has be forbid") : tr("has be not forbid"));
}

void PromptMessageRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(promptFont());
    painter.setPen(QColor(184, 184, 184));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
