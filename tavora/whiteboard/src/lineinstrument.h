// The straight line, solid (kind 4) or dashed (kind 11).
#pragma once

#include "shapeinstrument.h"

class LineInstrument : public ShapeInstrument
{
    Q_OBJECT

public:
    // lineStyle 0: solid lines and elements of kind 4; 1: dashed lines and elements of kind 11.
    explicit LineInstrument(int lineStyle, QObject *parent = nullptr);

    int lineStyle() const { return mLineStyle; }

protected:
    // The dash comes from the instrument, never from the element: each kind has its own line
    // instrument. An element's line is drawn even when its ends are equal.
    void drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double width, const QColor &color,
                   bool asElement) const override;
    bool endsAtSubPixel() const override { return true; }

private:
    int mLineStyle;
};
