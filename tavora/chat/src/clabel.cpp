/*
 * Paints a chat bubble by hand: first the stretched background for the message's side, then either
 * the picture or the wrapped text. The setters only store a value and ask for a repaint, so the
 * choice between picture and text is made anew at each paint.
 */
#include "clabel.h"

#include <corekit/commonconstants.h>
#include <corekit/kxutil.h>

#include <QPainter>
#include <QPixmap>

#include <memory>

CLabel::CLabel(QWidget *parent, bool otherSide)
    : QLabel(parent)
    , m_otherSide(otherSide)
{
    setTextFormat(Qt::PlainText);
}

void CLabel::setText(QString text)
{
    m_text = std::move(text);
    update();
}

QString CLabel::text() const
{
    return m_text;
}

void CLabel::setImagePath(QString path)
{
    m_imagePath = std::move(path);
    update();
}

QString CLabel::imagePath() const
{
    return m_imagePath;
}

bool CLabel::isOtherSide() const
{
    return m_otherSide;
}

void CLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pixmap is made for the current size at each paint, and the unique_ptr frees it
    // afterwards. The bubble starts 10 pixels down and is 10 shorter than the widget.
    const std::unique_ptr<QPixmap> background(
        kxutil::NinePatch(m_otherSide ? QStringLiteral(":/res/chat/other_chat.png") : QStringLiteral(":/res/chat/self_chat.png"),
                          10, 10, width(), height() - 10));
    painter.drawPixmap(0, 10, *background);
    painter.setPen(m_otherSide ? QColor(100, 104, 109) : QColor(37, 71, 92));
    if (m_imagePath.isEmpty()) {
        QFont font(UiStyle::DefaultFontFamily);
        font.setPixelSize(14);
        painter.setFont(font);
        // Leaves 10 pixels inside the bubble on each side: at a height of 60 the bubble spans 10
        // to 60 and the text 20 to 50.
        painter.drawText(QRect(10, 20, width() - 20, height() - 30), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere,
                         m_text);
    } else {
        painter.drawPixmap(QRect(10, 10, 24, 24), QPixmap(m_imagePath));
    }
}
