// The ellipse, kind 7: inscribed in the rectangle of the drag's whole-pixel corners.
#pragma once

#include "shapeinstrument.h"

class EllipseInstrument : public ShapeInstrument
{
    Q_OBJECT

public:
    explicit EllipseInstrument(QObject *parent = nullptr);

protected:
    void drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double width, const QColor &color,
                   bool asElement) const override;
};
