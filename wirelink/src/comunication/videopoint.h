// The video family's positions: a QPoint on the wire (x and y of a Point) and in report records ("x,y").
#pragma once

#include "logical.pb.h"

#include <QPoint>
#include <QString>

namespace videopoint {

// Decimal x, a comma, decimal y: "-5,12".
inline QString text(QPoint position)
{
    return QStringLiteral("%1,%2").arg(position.x()).arg(position.y());
}

// Sets x and y only: the point's width and time stay 0, off the wire.
inline void fill(kodec::Point *to, QPoint from)
{
    to->set_x(from.x());
    to->set_y(from.y());
}

inline QPoint of(const kodec::Point &point)
{
    return QPoint(point.x(), point.y());
}

} // namespace videopoint
