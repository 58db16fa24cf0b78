// The corners of the filled arrow figure: a triangular head at the arrow's end and a thin
// triangular shaft from its start to just under the head.
#pragma once

#include <QPoint>
#include <QPointF>

namespace arrowfigure {

// head: the tip and the two corners of the head's base; shaft: the tail and the two corners of
// the shaft's base, the head's base corners moved a third of the head length towards the axis.
struct Figure
{
    QPoint tip;
    QPoint headCorner1;
    QPoint headCorner2;
    QPoint tail;
    QPoint shaftCorner1;
    QPoint shaftCorner2;
};

// For tail S, end E and head length L, with a the direction from S to E, c = cos a and
// s = sin a, every step truncated toward zero as the figure has always been drawn:
//   corner1 = E + (trunc(-Lc - Ls/2), trunc(-Ls + Lc/2))
//   corner2 = E + (trunc(-Lc + Ls/2), -trunc(Lc/2 + Ls))
//   shaft corners: corner1 + (m, -n) and E + (trunc(-Lc + Ls/2 - m), n - trunc(Lc/2 + Ls)),
//   m = trunc(Ls/3), n = trunc(Lc/3).
// Meaningless when S equals E (the direction is then 0); callers draw nothing in that case.
Figure make(const QPointF &tail, const QPointF &end, double headLength);

} // namespace arrowfigure
