// The arrow instrument and its figure.
#include "arrowinstrument.h"

#include <wirelink/board_struct.h>

#include <QPainter>

#include <cmath>

namespace {

// Truncation toward zero to an integer, as the figure's corners are computed.
int toward0(double value)
{
    return int(value);
}

} // namespace

ArrowInstrument::ArrowInstrument(QObject *parent)
    : ShapeInstrument(ElementArrow, parent)
{
}

ArrowInstrument::Figure ArrowInstrument::figure(const QPointF &tail, const QPointF &head)
{
    Figure figure;
    if (pointsEqual(tail, head))
        return figure;
    constexpr double L = 15.0;
    const double a = std::atan2(head.y() - tail.y(), head.x() - tail.x());
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double ex = head.x();
    const double ey = head.y();

    const QPoint p0(toward0(ex), toward0(ey));
    const QPoint p1(toward0(ex + toward0(-L * c - (L / 2) * s)), toward0(ey + toward0(-L * s + (L / 2) * c)));
    const QPoint p2(toward0(ex + toward0(-L * c + (L / 2) * s)), toward0(ey - toward0((L / 2) * c + L * s)));
    figure.head << p0 << p1 << p2;

    const int m = toward0(L * s / 3);
    const int n = toward0(L * c / 3);
    const QPoint p3(toward0(ex + toward0(-L * c - (L / 2) * s) + m), toward0(ey + toward0(-L * s + (L / 2) * c) - n));
    const QPoint p4(toward0(ex + toward0(-L * c + (L / 2) * s - m)), toward0(ey - toward0((L / 2) * c + L * s) + n));
    figure.shaft << QPoint(toward0(tail.x()), toward0(tail.y())) << p3 << p4;
    return figure;
}

void ArrowInstrument::drawShape(QPainter &painter, const QPointF &start, const QPointF &end, double, const QColor &color,
                                bool) const
{
    const Figure arrow = figure(start, end);
    if (arrow.head.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QBrush(color), 1));
    painter.setBrush(QBrush(color));
    painter.drawPolygon(arrow.head, Qt::OddEvenFill);
    painter.drawPolygon(arrow.shaft, Qt::OddEvenFill);
}
