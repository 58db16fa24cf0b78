// The rectangle instrument.
#include "rectangleinstrument.h"

#include <wirelink/board_struct.h>

#include <QPainter>

RectangleInstrument::RectangleInstrument(QObject *parent)
    : ShapeInstrument(ElementRectangle, parent)
{
}

QRect RectangleInstrument::cornerRect(const QPointF &first, const QPointF &second)
{
    // QRect takes both points as inside it, so corners at x 10.9 and 30.2 become 10 and 30 and
    // give a width of 21, not 20.
    return QRect(QPoint(int(first.x()), int(first.y())), QPoint(int(second.x()), int(second.y())));
}

void RectangleInstrument::drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double width,
                                    const QColor &color, bool) const
{
    // Equal ends draw nothing, in a live drag as for a received element.
    if (pointsEqual(start, end))
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(shapePen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cornerRect(start, end));
}
