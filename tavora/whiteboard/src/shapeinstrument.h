// What the four shape instruments (line, rectangle, ellipse, arrow) share: the drag from press to
// release, the element of two points it makes, and the pen width that follows the surface width.
#pragma once

#include "abstractinstrument.h"

// Each move starts again from the picture of the board at the press, so only the last shape of a
// drag stays. The element carries the press and the release point.
class ShapeInstrument : public AbstractInstrument
{
    Q_OBJECT

public:
    using AbstractInstrument::drawElement;
    using AbstractInstrument::drawLowerElement;

    void mousePressEvent(QMouseEvent *event, ImageArea &surface, QColor color, double width) override;
    void mouseMoveEvent(QMouseEvent *event, ImageArea &surface) override;
    void mouseReleaseEvent(QMouseEvent *event, ImageArea &surface) override;

    // A revoked element, and one of fewer than two points, draws nothing.
    void drawElement(const board_struct *element, QPainter &painter) override;
    void paintElement(const board_struct *element, ImageArea &surface) override;
    // Shapes have no halo.
    void drawLowerElement(const board_struct *element, QPainter &painter) override;

    // The pen width of the shapes on a surface that wide: width x 2 / 748 in whole pixels, so
    // that a shape keeps its weight relative to the page (748 gives 2, 1496 gives 4).
    static int lineWidthFor(int surfaceWidth);

    int kind() const { return m_kind; }

protected:
    ShapeInstrument(int kind, QObject *parent);

    // The shape from start to end with that pen width and colour on a painter whose state the
    // caller saves. asElement: drawn from a received element rather than live.
    virtual void drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double width,
                           const QColor &color, bool asElement) const = 0;
    // The line_width the element carries; the arrow's is 0.
    virtual int elementLineWidth(int surfaceWidth) const { return lineWidthFor(surfaceWidth); }
    // The line ends where the button was released to the sub-pixel; the others at the whole pixel.
    virtual bool endsAtSubPixel() const { return false; }

    void paint(ImageArea &surface, bool flag) override;

    // A pen of the colour as a solid brush, round caps and joins.
    static QPen shapePen(const QColor &color, double width, Qt::PenStyle style = Qt::SolidLine);

private:
    int m_kind;
};
