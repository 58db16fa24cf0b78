// The painted shape button.
#include <whiteboard/cshapetoolbutton.h>

#include "arrowfigure.h"

#include <QPainter>
#include <QPolygon>

namespace {

// Paints a tool button entirely from its own state: a shape code, a colour, and the selected and
// hover flags. The setters and the enter and leave handlers store a value and call update(), which
// schedules a repaint, so the drawing itself stays in paintEvent(). That lays the ground first and
// then puts the figure over it.
const int ArrowHeadLength = 10;

} // namespace

CShapeToolButton::CShapeToolButton(int shape, QWidget *parent)
    : QToolButton(parent)
    , m_nShape(shape)
{
}

void CShapeToolButton::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor CShapeToolButton::color() const
{
    return m_color;
}

void CShapeToolButton::setSelected(bool selected)
{
    m_bSelected = selected;
    update();
}

bool CShapeToolButton::isSelected() const
{
    return m_bSelected;
}

void CShapeToolButton::setShape(int shape)
{
    m_nShape = shape;
    update();
}

int CShapeToolButton::shape() const
{
    return m_nShape;
}

void CShapeToolButton::enterEvent(QEvent *event)
{
    QToolButton::enterEvent(event);
    m_bHover = true;
    update();
}

void CShapeToolButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    m_bHover = false;
    update();
}

void CShapeToolButton::paintEvent(QPaintEvent *)
{
    // The base paintEvent() is not called, so none of the usual QToolButton look appears.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();

    // Selection wins over hover: a selected button under the mouse shows the filled ground without
    // the frame.
    if (m_bSelected) {
        const QColor ground(QStringLiteral("#f5f5f5"));
        painter.setPen(ground);
        painter.setBrush(QBrush(ground, Qt::SolidPattern));
        painter.drawRect(QRectF(0, 0, w, h));
    } else if (m_bHover) {
        painter.setPen(QColor(QStringLiteral("#707070")));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, w, h));
    }

    painter.setPen(QPen(m_color, 2));
    // The slanted figures run between these corners; a 25 by 25 button gives (20, 4) and (4, 20).
    const QPoint topRight(w - 5, 4);
    const QPoint bottomLeft(4, h - 5);
    switch (m_nShape) {
    case Rectangle:
        painter.drawRect(4, 4, w - 8, h - 8);
        break;
    case Ellipse:
        painter.drawEllipse(4, 4, w - 8, h - 8);
        break;
    case Line:
        painter.drawLine(topRight, bottomLeft);
        break;
    case Arrow: {
        const arrowfigure::Figure f = arrowfigure::make(topRight, bottomLeft, ArrowHeadLength);
        // Head and shaft are filled polygons, so a thinner outline than the 2 pixels of the other
        // figures is enough.
        painter.setPen(QPen(m_color, 1));
        painter.setBrush(QBrush(m_color, Qt::SolidPattern));
        painter.drawPolygon(QPolygon({f.tip, f.headCorner1, f.headCorner2}));
        painter.drawPolygon(QPolygon({f.tail, f.shaftCorner1, f.shaftCorner2}));
        break;
    }
    case DashedLine:
        painter.setPen(QPen(m_color, 2, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(topRight, bottomLeft);
        break;
    // An unknown shape code leaves just the ground.
    default:
        break;
    }
}
