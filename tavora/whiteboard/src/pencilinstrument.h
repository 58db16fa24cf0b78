// The pencil, kind 3: freehand strokes whose width follows the drawing speed (mouse) or the pen
// pressure (tablet), with an optional near-white halo on the lower layer.
#pragma once

#include "abstractinstrument.h"
#include "pressurecurve.h"
#include "strokesamplering.h"

#include <QPoint>

#include <functional>

class QPainterPath;

// Two input paths that never mix within a stroke. The mouse path keeps only samples that turn or
// that are far and late enough, gives each the speed width, and draws cubic pieces through the
// midpoints of the last three samples with a tapering tail at the end. The tablet path maps
// pressure through the curve and draws to the mean of the last 10 samples. Every point of the
// element carries its width in its pressure; line_width is the pen width the stroke began with.
class PencilInstrument : public AbstractInstrument
{
    Q_OBJECT

public:
    explicit PencilInstrument(QObject *parent = nullptr);

    using AbstractInstrument::drawElement;
    using AbstractInstrument::drawLowerElement;

    void mousePressEvent(QMouseEvent *event, ImageArea &surface, QColor color, double width) override;
    void mouseMoveEvent(QMouseEvent *event, ImageArea &surface) override;
    void mouseReleaseEvent(QMouseEvent *event, ImageArea &surface) override;
    // Pen input; the use-algorithm flag is not used.
    void tabletEvent(QTabletEvent *event, ImageArea &surface, QColor color, double width, bool useAlgorithm) override;
    void setPressureMapping(const PressureCurve &mapping) override;

    void drawElement(const board_struct *element, QPainter &painter) override;
    void paintElement(const board_struct *element, ImageArea &surface) override;
    // The halo, 2 pixels wider, while the instruments flag is on.
    void drawLowerElement(const board_struct *element, QPainter &painter) override;

    // The clock that stamps mouse samples, in milliseconds; the process's monotonic clock unless
    // replaced (tests pace strokes with their own).
    void setClock(std::function<qint64()> clock);

    // The curve of the pencil: pen pressure to width factor.
    static const char *pressureCurveText();

signals:
    // The hover position in surface pixels, or (-1, -1) to hide the pointer.
    void sig_sendLaserPen(QPoint point);

protected:
    // One mouse segment on the board image; flag: the final one (the tail).
    void paint(ImageArea &surface, bool flag) override;

private:
    enum class Layer { Board, Halo };
    void paintSegment(ImageArea &surface, bool final, Layer layer);
    void drawMouseStroke(const QVector<PenPoint> &points, QPainter &painter, const QColor &color, double extraWidth) const;
    void drawTabletStroke(const QVector<PenPoint> &points, double lineWidth, QPainter &painter, const QColor &color,
                          bool halo) const;
    void tabletLine(ImageArea &surface, const QPointF &from, const QPointF &to, double width, const QColor &color, bool lower);
    PenPoint sampleAt(const QPointF &position, float pressure) const;

    float mLastSine = 0.0f;
    float mLastWidth = 0.0f;
    PenPoint mRecentPoints[3]; // the last three kept mouse samples, oldest first
    QPointF mLastMid;
    bool m_bPaintByWacom = false;
    PressureCurve mPressureMapping;
    QVector<StrokeSample> mTabletPoints; // smoothed tablet samples; pressure holds the width
    StrokeSampleRing mSampleRing;
    StrokeSample mLastSample;
    QColor mHaloColor;
    int mHaloExtraWidth = 2;
    std::function<qint64()> mClock;
};

// The tapering end of a mouse stroke from a to b, starting at width and narrowing in steps of
// about 0.1 pixel to 0.5; painted with pens of the colour.
void drawStrokeTail(QPainter &painter, const QPointF &a, const QPointF &b, double width, const QColor &color);
