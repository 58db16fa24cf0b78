// The painted dot button.
#include <whiteboard/cpentoolbutton.h>

#include <QPainter>

// Paints a dot in its own colour, with a white centre while selected. A click does not change the
// selection; the owning pop-up does that through setSelected().
CPenToolButton::CPenToolButton(QWidget *parent)
    : QToolButton(parent)
{
}

void CPenToolButton::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor CPenToolButton::color() const
{
    return m_color;
}

void CPenToolButton::setSelected(bool selected)
{
    m_bSelected = selected;
    update();
}

bool CPenToolButton::isSelected() const
{
    return m_bSelected;
}

void CPenToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_color);
    painter.setBrush(m_color);
    // The one-pixel inset leaves room for the outline at the edge.
    painter.drawEllipse(1, 1, width() - 2, height() - 2);
    if (m_bSelected) {
        const QColor white(255, 255, 255);
        painter.setPen(white);
        painter.setBrush(white);
        // Centres a 4-pixel dot: in a button 26 wide it starts at (26 - 4) / 2 = 11.
        painter.drawEllipse((width() - 4) / 2, (height() - 4) / 2, 4, 4);
    }
}
