// The arrow instrument.
#include "arrowinstrument.h"

#include "arrowfigure.h"

#include <wirelink/board_struct.h>

#include <QPainter>
#include <QPolygon>

// Draws the arrow for the shared shape instrument: arrowfigure::make() supplies the corners, and
// head and shaft are painted as two separate filled triangles.
ArrowInstrument::ArrowInstrument(QObject *parent)
    : ShapeInstrument(ElementArrow, parent)
{
}

void ArrowInstrument::drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double, const QColor &color,
                                bool) const
{
    // Without this return the angle of two equal points would come out as 0, and a head pointing
    // right would be drawn.
    if (pointsEqual(start, end))
        return;
    const arrowfigure::Figure arrow = arrowfigure::make(start, end, HeadLength);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QBrush(color), 1));
    painter.setBrush(QBrush(color));
    painter.drawPolygon(QPolygon({arrow.tip, arrow.headCorner1, arrow.headCorner2}), Qt::OddEvenFill);
    painter.drawPolygon(QPolygon({arrow.tail, arrow.shaftCorner1, arrow.shaftCorner2}), Qt::OddEvenFill);
}
