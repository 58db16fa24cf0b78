// The common base of the drawing instruments: what the drawing surface hands them, the drag state
// they share, and the one undo entry each drawing instrument makes per drag.
#pragma once

#include "pressurecurve.h"

#include <wirelink/device_struct.h>

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QVector>

class ImageArea;
class QMouseEvent;
class QPaintDevice;
class QPainter;
class QTabletEvent;
struct board_struct;

// An instrument turns input on a surface into a live picture and, when the drag ends, into an
// element that it emits with sig_throwDescribe (the receiver owns it). It also draws elements,
// its own or received ones, onto any device. A surface and an image worker each have their own
// set; the worker's instruments only draw elements, on the worker's thread.
class AbstractInstrument : public QObject
{
    Q_OBJECT

public:
    explicit AbstractInstrument(QObject *parent = nullptr);
    ~AbstractInstrument() override;

    virtual void mousePressEvent(QMouseEvent *event, ImageArea &surface, QColor color, double width) = 0;
    virtual void mouseMoveEvent(QMouseEvent *event, ImageArea &surface) = 0;
    virtual void mouseReleaseEvent(QMouseEvent *event, ImageArea &surface) = 0;

    // The element onto the device, through a painter of its own.
    virtual void drawElement(const board_struct *element, QPaintDevice *device);
    // The element on a painter already open on the device; the painter's state is left as found,
    // so one painter can take a whole list of elements.
    virtual void drawElement(const board_struct *element, QPainter &painter) = 0;
    // The element onto the surface's layers; repaints.
    virtual void paintElement(const board_struct *element, ImageArea &surface) = 0;
    // The element's halo for the lower layer: only the pencil and the eraser draw one.
    virtual void drawLowerElement(const board_struct *element, QPaintDevice *device);
    virtual void drawLowerElement(const board_struct *element, QPainter &painter) = 0;

    // Only the pencil maps pen pressure; it keeps a copy of the curve.
    virtual void setPressureMapping(const PressureCurve &mapping);
    // Only the pencil takes pen input.
    virtual void tabletEvent(QTabletEvent *event, ImageArea &surface, QColor color, double width, bool useAlgorithm);
    // Forgets the drag: start and end (0, 0), no samples.
    virtual void clear();
    // The surface's instruments flag: the pencil and the eraser then draw on the lower layer too.
    virtual void setMode(bool flag);

signals:
    void sig_throwDescribe(board_struct *dataVar);

protected:
    // The live picture of the current drag on the surface; the bool is the instrument's own.
    virtual void paint(ImageArea &surface, bool flag) = 0;

    // A new element of the kind, colour and line width, drawn on the surface as it is now (its
    // widget size and the inner index of its page); the caller adds the points.
    static device_struct *newElement(const ImageArea &surface, int kind, const QColor &color, double lineWidth);

    QPointF mDragStart;
    QPointF mDragEnd;
    QImage mSavedImage; // the board at the press
    QColor mPenColor;
    double mPenWidth = 0.0;
    QVector<PenPoint> mPenPoints; // the drag's samples, in sub-pixel surface coordinates
    bool mInstrumentsFlag = false;
};

// Pushes onto the surface's undo stack an entry that restores both layers as they are now (the
// picture before the drag). Each drawing instrument calls it once per drag.
void makeUndoCommand(ImageArea &surface);

// Two points are equal when both coordinates differ by at most 1e-12.
bool pointsEqual(const QPointF &a, const QPointF &b);
bool pointsEqual(const PenPoint &a, const PenPoint &b);

// A PenPoint at the position, pressure and time given.
PenPoint penPointAt(const QPointF &position, float pressure = 0.0f, qint64 time = 0);
