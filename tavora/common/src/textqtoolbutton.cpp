/*
 * A tool button that paints itself: a picture for the current state with a caption below. The
 * mouse handlers change the state through setState, which asks for a repaint, and paintEvent picks
 * the picture. Presses other than right ones do not reach the base class, so clicked is emitted
 * here.
 */
#include <common/textqtoolbutton.h>

#include <corekit/commonconstants.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

TextQToolButton::TextQToolButton(QString text, QString normalPicture, QString hoverPicture, QString pressedPicture,
                                 QWidget *parent)
    : QToolButton(parent)
    , m_strText(std::move(text))
    , m_strNormalPicture(std::move(normalPicture))
    , m_strHoverPicture(std::move(hoverPicture))
    , m_strPressedPicture(std::move(pressedPicture))
{
}

void TextQToolButton::setState(int state)
{
    m_nState = state;
    update();
}

void TextQToolButton::enterEvent(QEvent *event)
{
    setState(Hover);
    QToolButton::enterEvent(event);
}

void TextQToolButton::leaveEvent(QEvent *event)
{
    setState(Normal);
    QToolButton::leaveEvent(event);
}

void TextQToolButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        QToolButton::mousePressEvent(event); // not a click: the base lets it pass to the parent
        return;
    }
    // Comes with the press, not the release, and before the state changes, so directly connected
    // slots run first.
    emit clicked(true);
    setState(Pressed);
}

void TextQToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        QToolButton::mouseReleaseEvent(event);
        return;
    }
    // The hover picture returns only when the mouse enters anew.
    setState(Normal);
}

void TextQToolButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    const QString &path = m_nState == Hover ? m_strHoverPicture
                          : m_nState == Pressed ? m_strPressedPicture
                                                : m_strNormalPicture;
    QPainter painter(this);
    painter.drawPixmap(QRect(10, 0, 30, 34), QPixmap(path));
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(UiStyle::Grey);
    // The caption ends at 37 + 15 = 52, the least height that shows it whole. It is centred on the
    // button, while the picture's middle is fixed at 10 + 15 = 25, so the two line up at a width
    // of 50.
    painter.drawText(QRect(0, 37, width(), 15), Qt::AlignCenter, m_strText);
}
