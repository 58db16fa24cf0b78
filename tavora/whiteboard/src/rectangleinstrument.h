// The rectangle, kind 6: drawn without antialiasing between whole-pixel corners.
#pragma once

#include "shapeinstrument.h"

#include <QRect>

class RectangleInstrument : public ShapeInstrument
{
    Q_OBJECT

public:
    explicit RectangleInstrument(QObject *parent = nullptr);

    // The rectangle from one corner to the other, each truncated to whole pixels, as given (the
    // first corner need not be the top-left one). The ellipse is inscribed in the same.
    static QRect cornerRect(const QPointF &first, const QPointF &second);

protected:
    void drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double width, const QColor &color,
                   bool asElement) const override;
};
