// The ellipse instrument.
#include "ellipseinstrument.h"

#include "rectangleinstrument.h"

#include <wirelink/board_struct.h>

#include <QPainter>

// Draws the outline of an ellipse between the two ends of a drag, with the shared shape pen and
// the corner rectangle the rectangle instrument uses.
EllipseInstrument::EllipseInstrument(QObject *parent)
    : ShapeInstrument(ElementEllipse, parent)
{
}

void EllipseInstrument::drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double width,
                                  const QColor &color, bool) const
{
    // A drag without extent draws nothing.
    if (pointsEqual(start, end))
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(shapePen(color, width));
    // Keeps the inside unfilled.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(RectangleInstrument::cornerRect(start, end));
}
