// The natural cubic spline through a few points, and the tridiagonal solver it is built with.
#pragma once

#include <QList>
#include <QPointF>
#include <QVector>

// Solves the tridiagonal system with sub-diagonal a, diagonal b, super-diagonal c and right side
// f by the Thomas algorithm: b and f have n entries, a and c n - 1. Gives the n unknowns, or
// nothing when the sizes do not fit together.
QVector<double> solveTridiagonal(const QVector<double> &a, const QVector<double> &b,
                                 const QVector<double> &c, const QVector<double> &f);

// On interval i (from x_i, t = x - x_i) the spline is a_i + b_i t + c_i t^2 / 2 + d_i t^3 / 6,
// with c the second derivative at each point, 0 at both ends.
class CubicSpline
{
public:
    CubicSpline() = default;
    // The points sorted by x.
    explicit CubicSpline(const QList<QPointF> &points);

    void createSpline(const QList<QPointF> &points);
    // The spline's value at x, within [begin, end]; at or past the end, the last interval's.
    // Fewer than two points: the one point's y, or 0.
    double getY(double x) const;
    double begin() const { return m_begin; }
    double end() const { return m_end; }

private:
    QList<double> m_a;    // y at each point
    QVector<double> m_b;  // per interval
    QVector<double> m_c;  // per point: the second derivative
    QVector<double> m_d;  // per interval
    QVector<double> m_h;  // per interval: its width
    double m_begin = 0.0; // x of the first point
    double m_end = 0.0;   // x of the last point
    int m_intervals = 0;
};
