// The line instrument.
#include "lineinstrument.h"

#include <wirelink/board_struct.h>

#include <QPainter>

// Draws one straight segment per call; any style but 1 becomes 0, so the element kind given to the
// base and the dash chosen in drawShape agree.
LineInstrument::LineInstrument(int lineStyle, QObject *parent)
    : ShapeInstrument(lineStyle == 1 ? ElementDashedLine : ElementSolidLine, parent)
    , mLineStyle(lineStyle == 1 ? 1 : 0)
{
}

void LineInstrument::drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double width,
                               const QColor &color, bool asElement) const
{
    if (!asElement && pointsEqual(start, end))
        return;
    // The hint and the pen stay set on the caller's painter, since nothing here saves or restores
    // its state.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(shapePen(color, width, mLineStyle == 1 ? Qt::DashLine : Qt::SolidLine));
    painter.drawLine(start, end);
}
