// The instruments' common base and the undo entry of a drag.
#include "abstractinstrument.h"

#include "undocommand.h"

#include <whiteboard/imagearea.h>

#include <QPainter>

#include <cmath>

AbstractInstrument::AbstractInstrument(QObject *parent)
    : QObject(parent)
{
}

AbstractInstrument::~AbstractInstrument() = default;

void AbstractInstrument::drawElement(const board_struct *element, QPaintDevice *device)
{
    // Painting needs both, so a null element or device draws nothing; the painter overload called
    // below makes no such check here.
    if (!element || !device)
        return;
    QPainter painter(device);
    // Virtual call into the concrete instrument; the local painter ends on return, which releases
    // the device for the next painter.
    drawElement(element, painter);
}

void AbstractInstrument::drawLowerElement(const board_struct *element, QPaintDevice *device)
{
    if (!element || !device)
        return;
    QPainter painter(device);
    drawLowerElement(element, painter);
}

void AbstractInstrument::setPressureMapping(const PressureCurve &)
{
}

void AbstractInstrument::tabletEvent(QTabletEvent *, ImageArea &, QColor, double, bool)
{
}

void AbstractInstrument::clear()
{
    // Only the drag's points are reset: the saved board image, pen colour, width and instruments
    // flag keep their values.
    mDragStart = QPointF(0, 0);
    mDragEnd = QPointF(0, 0);
    mPenPoints.clear();
}

void AbstractInstrument::setMode(bool flag)
{
    mInstrumentsFlag = flag;
}

device_struct *AbstractInstrument::newElement(const ImageArea &surface, int kind, const QColor &color, double lineWidth)
{
    auto *element = new device_struct;
    element->type = kind;
    element->color = color;
    element->line_width = lineWidth;
    element->width = surface.width();
    element->height = surface.height();
    element->inner_index = surface.innerIndex();
    return element;
}

void makeUndoCommand(ImageArea &surface)
{
    // Call this before the drag changes either layer, or undo would bring back a partly drawn
    // picture. The surface takes the command.
    surface.pushUndoCommand(new UndoCommand(surface.getImage(), surface.getLowerImage(), &surface));
}

bool pointsEqual(const QPointF &a, const QPointF &b)
{
    // The tolerance is absolute and per axis: x of 10 and 10.0000000000005 match, 10 and
    // 10.00000000001 do not. A NaN coordinate equals nothing.
    return std::fabs(a.x() - b.x()) <= 1e-12 && std::fabs(a.y() - b.y()) <= 1e-12;
}

bool pointsEqual(const PenPoint &a, const PenPoint &b)
{
    // Pressure and time are ignored, so two samples at one spot with different pressure count as
    // equal.
    return pointsEqual(QPointF(a.x, a.y), QPointF(b.x, b.y));
}

PenPoint penPointAt(const QPointF &position, float pressure, qint64 time)
{
    PenPoint point;
    point.x = position.x();
    point.y = position.y();
    point.pressure = pressure;
    point.time = time;
    return point;
}
