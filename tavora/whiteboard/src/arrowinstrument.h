// The arrow, kind 8: a filled head about 15 pixels long and wide, and a thin filled shaft.
#pragma once

#include "shapeinstrument.h"

class ArrowInstrument : public ShapeInstrument
{
    Q_OBJECT

public:
    explicit ArrowInstrument(QObject *parent = nullptr);

    // The head's length: the head is about 15 pixels long and wide, the shaft's base 5 wide.
    static constexpr double HeadLength = 15.0;

protected:
    // The figure of arrowfigure.h from tail to head, nothing when they are equal; always with a
    // 1-pixel pen, and the element carries no line width.
    void drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double width, const QColor &color,
                   bool asElement) const override;
    int elementLineWidth(int) const override { return 0; }
};
