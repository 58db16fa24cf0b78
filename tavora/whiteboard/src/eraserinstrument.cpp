// The eraser instrument.
#include "eraserinstrument.h"

#include <whiteboard/imagearea.h>

#include <wirelink/device_struct.h>

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The source's alpha removes the destination's: a round-capped opaque pen leaves transparency.
void beginErasing(QPainter &painter, double width)
{
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // Smoothed edges would remove just part of the alpha there and leave a faint rim along the
    // stroke.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QBrush(Qt::white), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
}

} // namespace

EraserInstrument::EraserInstrument(QObject *parent)
    : AbstractInstrument(parent)
{
}

void EraserInstrument::mousePressEvent(QMouseEvent *event, ImageArea &surface, QColor color, double width)
{
    qDebug().noquote() << "BBBBB---EraserInstrument::mousePressEvent";
    mPenColor = color;
    mPenWidth = width;
    // The stroke is recorded twice: mPenPoints collects the local positions for the finished
    // element, while mDragStart and mDragEnd hold whole pixels for the segment erased live.
    mPenPoints.append(penPointAt(event->localPos()));
    mDragEnd = event->pos();
    mDragStart = mDragEnd;
    surface.setIsPaint(true);
    // Called before any pixel changes; the press itself erases nothing.
    makeUndoCommand(surface);
}

void EraserInstrument::mouseMoveEvent(QMouseEvent *event, ImageArea &surface)
{
    // Ignores moves that do not belong to a stroke begun by a press.
    if (!surface.isPaint())
        return;
    mPenPoints.append(penPointAt(event->localPos()));
    mDragEnd = event->pos();
    paint(surface, false);
    // The next segment starts where this one ended, so the stroke has no gaps.
    mDragStart = event->pos();
}

void EraserInstrument::mouseReleaseEvent(QMouseEvent *event, ImageArea &surface)
{
    qDebug().noquote() << "BBBBB---EraserInstrument::mouseReleaseEvent----isPaint--" << surface.isPaint();
    if (!surface.isPaint())
        return;
    mPenPoints.append(penPointAt(event->localPos()));

    device_struct *element = newElement(surface, ElementEraser, mPenColor, mPenWidth);
    // The element gets its own copy, so clearing mPenPoints below for the next stroke does not
    // touch it.
    element->points = mPenPoints;
    emit sig_throwDescribe(element);
    mPenPoints.clear();

    mDragEnd = event->pos();
    // Erases the last piece, from the latest move to the release. A click without a move has equal
    // ends and erases a dot.
    paint(surface, false);
    surface.setIsPaint(false);
}

void EraserInstrument::erase(QPainter &painter, const QPointF &from, const QPointF &to, double width) const
{
    beginErasing(painter, width);
    // Equal ends are drawn as a point, which the round cap turns into a dot as wide as the pen.
    if (pointsEqual(from, to))
        painter.drawPoint(from);
    else
        painter.drawLine(from, to);
}

void EraserInstrument::paint(ImageArea &surface, bool)
{
    // The lower image is erased along with the board only while this flag is set;
    // drawLowerElement() follows the same rule.
    if (mInstrumentsFlag) {
        QPainter lower(&surface.getLowerImage());
        erase(lower, mDragStart, mDragEnd, mPenWidth);
    }
    {
        // The block ends this painter before the surface is told to update.
        QPainter board(&surface.getImage());
        erase(board, mDragStart, mDragEnd, mPenWidth);
    }
    surface.setEdited(true);
    surface.update();
}

void EraserInstrument::drawElement(const board_struct *element, QPainter &painter)
{
    // Elements of another type, revoked ones and those without points are skipped.
    const auto *device = dynamic_cast<const device_struct *>(element);
    if (!device || device->is_revoked || device->points.isEmpty())
        return;
    const QVector<PenPoint> &points = device->points;
    // beginErasing() changes composition mode, pen, brush and render hint; without save and
    // restore the caller's next element would erase too.
    painter.save();
    beginErasing(painter, device->line_width);
    // A click without a move is stored as two equal points, from press and release, and comes back
    // as the same dot.
    if (points.size() == 2 && pointsEqual(points.at(0), points.at(1))) {
        painter.drawPoint(QPointF(points.at(0).x, points.at(0).y));
    } else {
        // A single point gives a path without a segment, which erases nothing.
        QPainterPath path(QPointF(points.at(0).x, points.at(0).y));
        for (int i = 1; i < points.size(); ++i)
            path.lineTo(points.at(i).x, points.at(i).y);
        painter.drawPath(path);
    }
    painter.restore();
}

void EraserInstrument::drawLowerElement(const board_struct *element, QPainter &painter)
{
    if (mInstrumentsFlag)
        drawElement(element, painter);
}

void EraserInstrument::paintElement(const board_struct *element, ImageArea &surface)
{
    // Replays a finished element on both images; the lower one is left alone unless
    // mInstrumentsFlag is set.
    drawLowerElement(element, &surface.getLowerImage());
    drawElement(element, &surface.getImage());
    surface.update();
}
