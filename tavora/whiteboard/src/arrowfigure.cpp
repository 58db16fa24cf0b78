// The arithmetic of the arrow figure.
#include "arrowfigure.h"

#include <cmath>

namespace arrowfigure {

namespace {

// Works out the six corners of an arrow in whole pixels from its direction angle; each offset is
// cut toward zero before it is combined with the end point, and the result is cut again.
int trunc(double value)
{
    return static_cast<int>(value); // toward zero
}

} // namespace

// From (0, 0) to (100, 0) with length 15, m is 0 and n is 5: the head's base corners are (85, 7)
// and (85, -7), the shaft's (85, 2) and (85, -2).
Figure make(const QPointF &tail, const QPointF &end, double headLength)
{
    const double L = headLength;
    const double a = std::atan2(end.y() - tail.y(), end.x() - tail.x());
    const double c = std::cos(a);
    const double s = std::sin(a);
    const int m = trunc(L * s / 3);
    const int n = trunc(L * c / 3);

    Figure f;
    f.tip = QPoint(trunc(end.x()), trunc(end.y()));
    f.headCorner1 = QPoint(trunc(end.x() + trunc(-L * c - (L / 2) * s)), trunc(end.y() + trunc(-L * s + (L / 2) * c)));
    f.headCorner2 = QPoint(trunc(end.x() + trunc(-L * c + (L / 2) * s)), trunc(end.y() - trunc((L / 2) * c + L * s)));
    f.tail = QPoint(trunc(tail.x()), trunc(tail.y()));
    f.shaftCorner1 = QPoint(trunc(end.x() + trunc(-L * c - (L / 2) * s) + m),
                            trunc(end.y() + trunc(-L * s + (L / 2) * c) - n));
    f.shaftCorner2 = QPoint(trunc(end.x() + trunc(-L * c + (L / 2) * s - m)),
                            trunc(end.y() - trunc((L / 2) * c + L * s) + n));
    return f;
}

} // namespace arrowfigure
