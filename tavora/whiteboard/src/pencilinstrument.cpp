// The pencil instrument: the mouse path, the tablet path, the halo and the drawing of strokes.
#include "pencilinstrument.h"

#include "strokefunctions.h"

#include <whiteboard/imagearea.h>

#include <wirelink/device_struct.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QMetaType>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QVariant>

#include <cmath>

namespace {

// Round caps and joins let pieces that are drawn one by one meet without gaps, and they make
// drawPoint leave a round dot of the pen's width.
QPen strokePen(const QColor &color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPointF position(const PenPoint &point)
{
    return QPointF(point.x, point.y);
}

// Neighbouring curve pieces share these points: the piece of a, b, c ends at the midpoint of b and
// c, where the piece of b, c, d begins.
QPointF midpoint(const PenPoint &a, const PenPoint &b)
{
    return QPointF((a.x + b.x) / 2, (a.y + b.y) / 2);
}

bool allEqual(const PenPoint &a, const PenPoint &b, const PenPoint &c)
{
    return pointsEqual(a, b) && pointsEqual(b, c);
}

// One curve piece: from the midpoint of a and b, bent by b, to the midpoint of b and c.
QPainterPath curvePiece(const PenPoint &a, const PenPoint &b, const PenPoint &c)
{
    const QPointF start = midpoint(a, b);
    QPainterPath path(start);
    // The first control point lies on the start, so b alone bends the piece. When a equals b, as
    // in a stroke's first piece, the curve is a straight line.
    path.cubicTo(start, position(b), midpoint(b, c));
    return path;
}

// Milliseconds on the process's monotonic clock.
qint64 processClock()
{
    // The timer starts on the first call, so the values count from there and only their
    // differences have a meaning.
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

// The live tablet path and drawTabletStroke use the same ring size, so both average over the same
// number of samples.
constexpr int kRingSlots = 10;

} // namespace

void drawStrokeTail(QPainter &painter, const QPointF &a, const QPointF &b, double width, const QColor &color)
{
    // There is no line to taper between equal points, so one dot of the full width stands for the
    // tail.
    if (pointsEqual(a, b)) {
        painter.setPen(strokePen(color, width));
        painter.drawPoint(a);
        return;
    }
    // A width of 2 gives 1.5 / 0.1 + 1 = 16 steps of -0.09375 each. The loop draws 15 of them,
    // down to 0.59375, and the last line has 0.5. At a width of 0.5 there is one step and the loop
    // is skipped; below 0.5 the tail widens instead.
    const int steps = qMax(1, int(std::fabs(0.5 - width) / 0.1 + 1));
    const QPointF step = (b - a) / steps;
    const double widthStep = (0.5 - width) / steps;
    QPointF current = a;
    double w = width;
    for (int i = 0; i < steps - 1; ++i) {
        const QPointF next = current + step;
        w += widthStep;
        painter.setPen(strokePen(color, w));
        painter.drawLine(current, next);
        current = next;
    }
    painter.setPen(strokePen(color, 0.5));
    // The last line runs to b itself and not to current + step, so rounding in the loop can't move
    // the end of the stroke.
    painter.drawLine(current, b);
}

PencilInstrument::PencilInstrument(QObject *parent)
    : AbstractInstrument(parent)
    , mHaloColor(QStringLiteral("#FFFAF0FA"))
    , mClock(processClock)
{
    mPressureMapping.fromString(QString::fromLatin1(pressureCurveText()));
    mSampleRing.reset(kRingSlots);
    qRegisterMetaType<QVariant>("QVariant");
}

const char *PencilInstrument::pressureCurveText()
{
    return "0,0;0.0349794,0.0717822;0.105848,0.0907353;0.205837,0.109142;0.329745,0.321319;0.437506,0.61487;"
           "0.610961,0.855278;1,1;";
}

// An empty function brings back the process clock. sampleAt calls mClock without a test, and
// calling an empty std::function throws.
void PencilInstrument::setClock(std::function<qint64()> clock)
{
    mClock = clock ? std::move(clock) : std::function<qint64()>(processClock);
}

void PencilInstrument::setPressureMapping(const PressureCurve &mapping)
{
    mPressureMapping = mapping;
}

// The time is that of the call and not the event's own timestamp, so a replaced clock fully
// controls the pace of a mouse stroke.
PenPoint PencilInstrument::sampleAt(const QPointF &point, float pressure) const
{
    return penPointAt(point, pressure, mClock());
}

void PencilInstrument::mousePressEvent(QMouseEvent *event, ImageArea &surface, QColor color, double width)
{
    qDebug().noquote() << "BBBBB---PencilInstrument::mousePressEvent---m_bPaintByWacom--" << m_bPaintByWacom;
    // While a tablet stroke runs, the mouse handlers stand aside. Mouse events that arrive along
    // with the pen would otherwise overwrite the colour, the width and mLastMid of that stroke.
    if (m_bPaintByWacom)
        return;
    mPenColor = color;
    mPenWidth = width;
    if (event->button() != Qt::LeftButton)
        return;
    emit sig_sendLaserPen(QPoint(-1, -1));
    mPenPoints.clear();

    const PenPoint sample = sampleAt(event->localPos(), float(mPenWidth));
    // The first sample counts three times. The first move then already has two predecessors to
    // read, and a click without a move leaves exactly three points, which drawMouseStroke draws as
    // a dot.
    mRecentPoints[0] = mRecentPoints[1] = mRecentPoints[2] = sample;
    mLastMid = event->localPos();
    mPenPoints << sample << sample << sample;

    surface.setIsPaint(true);
    makeUndoCommand(surface);
}

void PencilInstrument::mouseMoveEvent(QMouseEvent *event, ImageArea &surface)
{
    if (m_bPaintByWacom)
        return;
    // Without a running stroke a move is only hovering. It reports the position and must not go
    // on, because mPenPoints may be empty and last() needs an element.
    if (!surface.isPaint()) {
        emit sig_sendLaserPen(event->pos());
        return;
    }
    PenPoint sample = sampleAt(event->localPos(), float(mPenWidth));
    const int before = mPenPoints.size();
    const PenPoint last = mPenPoints.last();

    // A sample that turns is kept at once; one that goes on straight only when far and late enough.
    const float sine = stroke::strokeSine(last, sample);
    // The change is measured against the last kept sample: from 0.10 to 0.30 it is 0.20 and the
    // sample is kept, from 0.10 to 0.20 it is 0.10 and isSampleWorthKeeping decides.
    const bool keep = std::fabs(sine - mLastSine) >= 0.173648f || stroke::isSampleWorthKeeping(last, sample, 4, 25);
    // A dropped sample changes neither mPenPoints nor mLastSine, so small steps add up against the
    // last kept sample until one of them passes.
    if (!keep) {
        qDebug().noquote() << "mouseMoveEvent--no save";
        return;
    }
    // The pen width given by sampleAt was a placeholder; a kept sample now gets the width that its
    // speed calls for.
    sample.pressure = stroke::strokeWidthForSpeed(last, sample, before, mPenWidth);
    qDebug().noquote() << QStringLiteral("mouseMoveEvent ---mos:%1,%2").arg(sample.x).arg(sample.y);
    mPenPoints.append(sample);
    mLastSine = sine;
    // The value of before predates the append, so before - 1 and before - 2 are the two samples
    // ahead of the new one. On the first move before is 3, both are the press sample S, and the
    // window becomes S, S, new.
    mRecentPoints[2] = sample;
    mRecentPoints[1] = mPenPoints.at(before - 1);
    mRecentPoints[0] = mPenPoints.at(before - 2);

    if (mInstrumentsFlag)
        paintSegment(surface, false, Layer::Halo);
    paint(surface, false);
}

void PencilInstrument::mouseReleaseEvent(QMouseEvent *event, ImageArea &surface)
{
    qDebug().noquote() << "BBBBB---PencilInstrument::mouseReleaseEvent--m_bPaintByWacom--" << m_bPaintByWacom << "---"
                       << surface.isPaint();
    if (m_bPaintByWacom || !surface.isPaint())
        return;
    PenPoint sample = sampleAt(event->localPos(), 0.5f);
    const int before = mPenPoints.size();
    if (before < 2)
        return;
    // Copies, taken before the list changes below: an append may move its storage, and the last
    // point's pressure may become 0.5. The final segment still gets both samples as they were.
    const PenPoint last = mPenPoints.at(before - 1);
    const PenPoint beforeLast = mPenPoints.at(before - 2);
    // A release on the last point adds no duplicate. This also keeps a plain click at three
    // points, the count that is drawn as a dot.
    if (!pointsEqual(sample, last))
        mPenPoints.append(sample);
    else
        mPenPoints.last().pressure = 0.5f;

    qDebug().noquote() << QStringLiteral("mouseReleaseEvent ---mos:%1,%2,mPenPoints,size:%3")
                              .arg(sample.x)
                              .arg(sample.y)
                              .arg(mPenPoints.size());
    device_struct *element = newElement(surface, ElementPencil, mPenColor, mPenWidth);
    // The vectors share their data until one changes, so the element keeps its points when
    // mPenPoints is cleared below.
    element->points = mPenPoints;
    element->is_use_tablet = false;
    qDebug().noquote() << "BBBBB---PencilInstrument::mouseReleaseEvent--sig_throwDescribe";
    emit sig_throwDescribe(element);

    mRecentPoints[2] = sample;
    mRecentPoints[1] = last;
    mRecentPoints[0] = beforeLast;
    mPenPoints.clear();

    if (mInstrumentsFlag)
        paintSegment(surface, true, Layer::Halo);
    paint(surface, true);
    // Cleared only after the tail is painted. From here on moves take the hover branch, which they
    // must, as mPenPoints is empty now.
    surface.setIsPaint(false);
}

// Paints the board only. Callers that want the halo paint it beforehand, so this one update shows
// both layers.
void PencilInstrument::paint(ImageArea &surface, bool flag)
{
    paintSegment(surface, flag, Layer::Board);
    surface.update();
}

// Draws the newest part of the live mouse stroke from mRecentPoints: a dot when the three samples
// coincide, the tail when final is set, otherwise one curve piece. The halo takes the same route
// with its own colour, a wider pen and the lower image.
void PencilInstrument::paintSegment(ImageArea &surface, bool final, Layer layer)
{
    const bool halo = layer == Layer::Halo;
    QPainter painter(halo ? &surface.getLowerImage() : &surface.getImage());
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor color = halo ? mHaloColor : mPenColor;
    const double extra = halo ? mHaloExtraWidth : 0;
    const PenPoint &p0 = mRecentPoints[0];
    const PenPoint &p1 = mRecentPoints[1];
    const PenPoint &p2 = mRecentPoints[2];

    if (allEqual(p0, p1, p2)) {
        painter.setPen(strokePen(color, p0.pressure + extra));
        painter.drawPoint(position(p0));
    } else if (final) {
        drawStrokeTail(painter, mLastMid, position(p2), halo ? mLastWidth + 1 : mLastWidth, color);
    } else {
        // The mean width stays between half and twice the pen width. For a pen of 4 the limits are
        // 2 and 8, so widths of 4, 10 and 16 have the mean 10 and are drawn with 8.
        const float lowest = float(0.5 * mPenWidth);
        const float highest = float(2 * mPenWidth);
        float width = (p0.pressure + p1.pressure + p2.pressure) / 3;
        if (width < lowest)
            width = lowest;
        if (width > highest)
            width = highest;
        // Stored without the halo's extra, so the tail starts from the stroke's own width
        // whichever layer was painted last.
        mLastWidth = width;
        painter.setPen(strokePen(color, width + extra));
        painter.drawPath(curvePiece(p0, p1, p2));
        // A piece works out its own start; mLastMid only tells the tail where the last piece on
        // the board ended.
        if (!halo)
            mLastMid = midpoint(p1, p2);
    }
}

void PencilInstrument::tabletLine(ImageArea &surface, const QPointF &from, const QPointF &to, double width,
                                  const QColor &color, bool lower)
{
    // The painter ends when the function returns. An image takes only one active painter at a
    // time, so the next line can open its own.
    QPainter painter(lower ? &surface.getLowerImage() : &surface.getImage());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(strokePen(color, width));
    painter.drawLine(from, to);
}

// Runs a whole pen stroke. A press fills the ring with its first sample, each accepted move draws
// a line to the new mean, and the release empties the ring and emits the element. The isPaint flag
// and m_bPaintByWacom must both be set for a move or release to count.
void PencilInstrument::tabletEvent(QTabletEvent *event, ImageArea &surface, QColor color, double width, bool)
{
    qDebug().noquote() << "BBBBB---PencilInstrument::tabletEvent--button--" << int(event->button());
    if (event->button() == Qt::MiddleButton)
        return;
    // The curve turns pressure into a factor of the pen width: a factor of 0.5 with a width of 4
    // gives 2.
    const float w = float(mPressureMapping.value(event->pressure()) * width);
    mPenColor = color;
    mPenWidth = w;

    switch (event->type()) {
    case QEvent::TabletPress: {
        makeUndoCommand(surface);
        m_bPaintByWacom = true;
        surface.setIsPaint(true);
        mSampleRing.reset(kRingSlots);
        mSampleRing.push({event->posF(), w});
        const StrokeSample mean = mSampleRing.average();
        // Three copies, as on the mouse path: an element that gets no further means keeps the
        // count that drawTabletStroke draws as a dot.
        mTabletPoints << mean << mean << mean;
        mLastMid = event->pos();
        break;
    }
    case QEvent::TabletMove: {
        if (!m_bPaintByWacom || !surface.isPaint())
            return;
        const QPointF d = event->posF() - mLastSample.point;
        // Compares squares and so needs no root: an offset of (0.6, 0.7) gives 0.85 and is
        // skipped, (0.8, 0.7) gives 1.13 and is used.
        if (d.x() * d.x() + d.y() * d.y() < 1)
            return;
        mSampleRing.push({event->posF(), w});
        if (!mSampleRing.hasSamples())
            return;
        // The mean smooths place and width together. It trails behind the pen, which is why the
        // release has to catch up.
        const StrokeSample mean = mSampleRing.average();
        if (mInstrumentsFlag)
            tabletLine(surface, mLastMid, mean.point, mean.pressure + mHaloExtraWidth, mHaloColor, true);
        mLastSample = mean;
        tabletLine(surface, mLastMid, mean.point, mean.pressure, color, false);
        surface.update();
        mLastMid = mean.point;
        mTabletPoints.append(mean);
        break;
    }
    case QEvent::TabletRelease: {
        if (!m_bPaintByWacom || !surface.isPaint())
            return;
        // Let the mean run out to the last samples, so the stroke ends where the pen lifted.
        if (mSampleRing.hasSamples())
            mSampleRing.dropOldest();
        // Each pass drops the oldest sample, so the mean moves on to the newest. With samples at x
        // = 1, 2 and 3 the mean 2 is already drawn; the passes then reach 2.5 and 3.
        while (mSampleRing.hasSamples()) {
            const StrokeSample mean = mSampleRing.average();
            mTabletPoints.append(mean);
            if (mInstrumentsFlag)
                tabletLine(surface, mLastMid + QPointF(1, 1), mean.point + QPointF(1, 1), mean.pressure + 1, mHaloColor,
                           true);
            tabletLine(surface, mLastMid, mean.point, mean.pressure, color, false);
            surface.update();
            mLastMid = mean.point;
            mSampleRing.dropOldest();
        }
        // Takes the width argument, because mPenWidth already holds the width scaled by pressure.
        device_struct *element = newElement(surface, ElementPencil, color, width);
        for (const StrokeSample &sample : qAsConst(mTabletPoints))
            element->points.append(penPointAt(sample.point, float(sample.pressure), 0));
        // Tells drawElement and drawLowerElement to replay the points through a ring instead of
        // drawing curve pieces.
        element->is_use_tablet = true;
        qDebug().noquote() << "BBBBB---PencilInstrument::TabletRelease--sig_throwDescribe";
        emit sig_throwDescribe(element);
        // The next press appends without clearing, so the list has to be left empty here.
        mTabletPoints.clear();
        m_bPaintByWacom = false;
        surface.setIsPaint(false);
        break;
    }
    default:
        break;
    }
}

// Redraws a finished mouse stroke from its points alone, with a window of three that moves on by
// one: five points give three windows. It keeps its own midpoint and width, so a live stroke is
// not disturbed. Fewer than three points draw nothing.
void PencilInstrument::drawMouseStroke(const QVector<PenPoint> &points, QPainter &painter, const QColor &color,
                                       double extraWidth) const
{
    const int n = points.size();
    if (n == 3) {
        painter.setPen(strokePen(color, points.at(0).pressure + extraWidth));
        painter.drawPoint(position(points.at(0)));
        return;
    }
    if (n <= 3)
        return;
    QPointF lastMid = position(points.at(0));
    float lastWidth = 0.0f;
    bool pieceDrawn = false;
    for (int j = 0; j < n - 2; ++j) {
        const PenPoint &a = points.at(j);
        const PenPoint &b = points.at(j + 1);
        const PenPoint &c = points.at(j + 2);
        // The three copies from the press land here in the first window and give the stroke a
        // round start.
        if (allEqual(a, b, c)) {
            painter.setPen(strokePen(color, a.pressure + extraWidth));
            painter.drawPoint(position(a));
            continue;
        }
        const float width = (a.pressure + b.pressure + c.pressure) / 3;
        painter.setPen(strokePen(color, width + extraWidth));
        painter.drawPath(curvePiece(a, b, c));
        lastMid = midpoint(b, c);
        lastWidth = width;
        pieceDrawn = true;
    }
    // The halo's tail keeps the stroke's width: it is narrower than the stroke only at the very end.
    if (pieceDrawn)
        drawStrokeTail(painter, lastMid, position(points.last()), lastWidth, color);
}

void PencilInstrument::drawTabletStroke(const QVector<PenPoint> &points, double lineWidth, QPainter &painter,
                                        const QColor &color, bool halo) const
{
    const int n = points.size();
    const double extra = halo ? mHaloExtraWidth : 0;
    if (n == 3) {
        painter.setPen(strokePen(color, points.at(0).pressure + extra));
        painter.drawPoint(position(points.at(0)));
        return;
    }
    if (n <= 3)
        return;
    // A ring and a last sample of this drawing alone: the live stroke's state stays untouched.
    StrokeSampleRing ring;
    ring.reset(kRingSlots);
    QPen pen = strokePen(color, lineWidth + extra);
    // Index 2 is the last of the three press copies. A ring with this one sample gives it back as
    // the mean, so the first line starts there.
    ring.push({position(points.at(2)), points.at(2).pressure});
    StrokeSample last = ring.average();
    for (int i = 3; i < n - 2; ++i) {
        ring.push({position(points.at(i)), points.at(i).pressure});
        const StrokeSample mean = ring.average();
        pen.setWidthF(mean.pressure + extra);
        painter.setPen(pen);
        painter.drawLine(last.point, mean.point);
        last = mean;
    }
    if (ring.hasSamples())
        ring.dropOldest();
    while (ring.hasSamples()) {
        const StrokeSample mean = ring.average();
        // The halo's pen takes the mean's width before its line is drawn, the stroke's own pen
        // only afterwards. A stroke line in this loop therefore has the width set before it, while
        // the halo line has the width of the mean it runs to.
        if (halo)
            pen.setWidthF(mean.pressure + extra);
        painter.setPen(pen);
        painter.drawLine(last.point, mean.point);
        last = mean;
        if (!halo)
            pen.setWidthF(mean.pressure);
        ring.dropOldest();
    }
}

void PencilInstrument::drawElement(const board_struct *element, QPainter &painter)
{
    // The cast gives null for a null element and for elements of another type, so both are passed
    // over without drawing.
    const auto *stroke = dynamic_cast<const device_struct *>(element);
    if (!stroke || stroke->is_revoked)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (stroke->is_use_tablet)
        drawTabletStroke(stroke->points, stroke->line_width, painter, stroke->color, false);
    else
        drawMouseStroke(stroke->points, painter, stroke->color, 0);
    painter.restore();
}

void PencilInstrument::drawLowerElement(const board_struct *element, QPainter &painter)
{
    const auto *stroke = dynamic_cast<const device_struct *>(element);
    // With the instruments flag off no halo is drawn, also for strokes that were made while it was
    // on.
    if (!mInstrumentsFlag || !stroke || stroke->is_revoked)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (stroke->is_use_tablet)
        drawTabletStroke(stroke->points, stroke->line_width, painter, mHaloColor, true);
    else
        drawMouseStroke(stroke->points, painter, mHaloColor, mHaloExtraWidth);
    painter.restore();
}

void PencilInstrument::paintElement(const board_struct *element, ImageArea &surface)
{
    // These calls pass a pointer and so reach the overloads of AbstractInstrument, which the using
    // declarations in the class keep visible beside the overrides.
    drawLowerElement(element, &surface.getLowerImage());
    drawElement(element, &surface.getImage());
    surface.update();
}
