// The drag and the element of the shape instruments.
#include "shapeinstrument.h"

#include <whiteboard/imagearea.h>

#include <wirelink/device_struct.h>

#include <QMouseEvent>
#include <QPainter>

ShapeInstrument::ShapeInstrument(int kind, QObject *parent)
    : AbstractInstrument(parent)
    , m_kind(kind)
{
}

int ShapeInstrument::lineWidthFor(int surfaceWidth)
{
    // Multiplying before dividing keeps the precision: 1000 gives 2000 / 748 = 2, where 2 / 748
    // first would always be 0. Surfaces narrower than 374 give 0, which QPen draws as a one-pixel
    // cosmetic line.
    return surfaceWidth * 2 / 748;
}

QPen ShapeInstrument::shapePen(const QColor &color, double width, Qt::PenStyle style)
{
    return QPen(QBrush(color), width, style, Qt::RoundCap, Qt::RoundJoin);
}

void ShapeInstrument::mousePressEvent(QMouseEvent *event, ImageArea &surface, QColor color, double width)
{
    mPenColor = color;
    mPenWidth = width;
    if (event->button() != Qt::LeftButton)
        return;
    // Becomes point 0 of the element; the release appends point 1, and drawElement reads them in
    // that order.
    mPenPoints.append(penPointAt(event->localPos()));
    mDragEnd = event->pos();
    mDragStart = mDragEnd;
    surface.setIsPaint(true);
    // Taken before anything of the shape is drawn: each move and the release put this picture
    // back, which wipes the previous preview.
    mSavedImage = surface.getImage();
    makeUndoCommand(surface);
}

void ShapeInstrument::mouseMoveEvent(QMouseEvent *event, ImageArea &surface)
{
    if (!surface.isPaint())
        return;
    mDragEnd = event->pos();
    surface.setImage(mSavedImage);
    if (event->buttons() & Qt::LeftButton)
        paint(surface, false);
    else if (event->buttons() & Qt::RightButton)
        paint(surface, true);
}

void ShapeInstrument::mouseReleaseEvent(QMouseEvent *event, ImageArea &surface)
{
    if (event->button() != Qt::LeftButton)
        return;
    mDragEnd = endsAtSubPixel() ? event->localPos() : QPointF(event->pos());
    mPenPoints.append(penPointAt(event->localPos()));

    device_struct *element = newElement(surface, m_kind, mPenColor, elementLineWidth(surface.width()));
    element->points = mPenPoints;
    emit sig_throwDescribe(element);
    // Emptied so that the next press is again point 0. The element has its own copy of the points
    // by now.
    mPenPoints.clear();

    if (surface.isPaint()) {
        // The last preview may end elsewhere than the release point, so the shape is drawn once
        // more on the clean picture.
        surface.setImage(mSavedImage);
        paint(surface, false);
        surface.setIsPaint(false);
    }
}

// The flag is ignored, so left and right drags look the same. The width comes from the surface,
// not from the width passed at the press.
void ShapeInstrument::paint(ImageArea &surface, bool)
{
    {
        QPainter painter(&surface.getImage());
        drawShape(painter, mDragStart, mDragEnd, lineWidthFor(surface.width()), mPenColor, false);
    }
    surface.setEdited(true);
    surface.update();
}

void ShapeInstrument::drawElement(const board_struct *element, QPainter &painter)
{
    // The cast also yields null for a null element, so one test covers both that and an element of
    // another type.
    const auto *device = dynamic_cast<const device_struct *>(element);
    if (!device || device->is_revoked || device->points.size() < 2)
        return;
    const PenPoint &start = device->points.at(0);
    const PenPoint &end = device->points.at(1);
    // drawShape changes pen, brush and render hints; saving keeps them from leaking into the next
    // element drawn with the same painter.
    painter.save();
    drawShape(painter, QPointF(start.x, start.y), QPointF(end.x, end.y), device->line_width, device->color, true);
    painter.restore();
}

void ShapeInstrument::paintElement(const board_struct *element, ImageArea &surface)
{
    drawElement(element, &surface.getImage());
    surface.setEdited(true);
    surface.update();
}

void ShapeInstrument::drawLowerElement(const board_struct *, QPainter &)
{
}
