// The arrow, kind 8: a filled head about 15 pixels long and wide, and a thin filled shaft.
#pragma once

#include "shapeinstrument.h"

#include <QPolygon>

class ArrowInstrument : public ShapeInstrument
{
    Q_OBJECT

public:
    explicit ArrowInstrument(QObject *parent = nullptr);

    // The arrow from tail to head in whole pixels: the head's tip and its two base corners, and
    // the shaft from the tail to a base 5 pixels wide under the head. Both empty when the ends
    // are equal.
    struct Figure
    {
        QPolygon head;
        QPolygon shaft;
    };
    static Figure figure(const QPointF &tail, const QPointF &head);

protected:
    // The arrow always draws with a 1-pixel pen and carries no line width.
    void drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double width, const QColor &color,
                   bool asElement) const override;
    int elementLineWidth(int) const override { return 0; }
};
