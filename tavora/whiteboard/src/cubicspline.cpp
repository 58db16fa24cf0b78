// The natural cubic spline of the pressure curve.
#include "cubicspline.h"

#include <QDebug>

// Builds and evaluates a natural cubic spline. createSpline() turns the points into interval
// widths and a tridiagonal system for the inner second derivatives, has solveTridiagonal() solve
// it, puts 0 at both ends and derives the remaining coefficients; getY() then finds the interval
// of x and evaluates its cubic. The solver expresses each unknown through the next one on the way
// down and substitutes back from the last. It does not pivot, which suits the spline's diagonally
// dominant systems. The widths serve as divisors, so x has to rise strictly from point to point.
QVector<double> solveTridiagonal(const QVector<double> &a, const QVector<double> &b,
                                 const QVector<double> &c, const QVector<double> &f)
{
    const int n = b.size();
    if (n < 1 || f.size() != n || a.size() < n - 1 || c.size() < n - 1)
        return {};
    QVector<double> x(n);
    if (n == 1) {
        x[0] = f[0] / b[0];
        return x;
    }
    // alpha[i], beta[i] for i = 1 .. n - 1: x[i - 1] = alpha[i] x[i] + beta[i].
    QVector<double> alpha(n);
    QVector<double> beta(n);
    alpha[1] = -c[0] / b[0];
    beta[1] = f[0] / b[0];
    for (int i = 1; i <= n - 2; ++i) {
        const double den = a[i - 1] * alpha[i] + b[i];
        alpha[i + 1] = -c[i] / den;
        beta[i + 1] = (f[i] - a[i - 1] * beta[i]) / den;
    }
    x[n - 1] = (f[n - 1] - a[n - 2] * beta[n - 1]) / (a[n - 2] * alpha[n - 1] + b[n - 1]);
    for (int i = n - 2; i >= 0; --i)
        x[i] = alpha[i + 1] * x[i + 1] + beta[i + 1];
    return x;
}

CubicSpline::CubicSpline(const QList<QPointF> &points)
{
    createSpline(points);
}

void CubicSpline::createSpline(const QList<QPointF> &points)
{
    const int n = points.size();
    m_a.clear();
    m_b.clear();
    m_c.clear();
    m_d.clear();
    m_h.clear();
    m_intervals = qMax(0, n - 1);
    if (n == 0) {
        m_begin = m_end = 0.0;
        return;
    }
    const int m = m_intervals;
    m_begin = points.first().x();
    m_end = points.last().x();
    for (const QPointF &point : points)
        m_a.append(point.y());
    m_h.resize(m);
    for (int i = 0; i < m; ++i)
        m_h[i] = points[i + 1].x() - points[i].x();
    m_b.resize(m);
    m_d.resize(m);

    if (m > 1) {
        QVector<double> tri;       // the sub- and super-diagonal, one list for both
        QVector<double> diagonal;
        QVector<double> right;
        for (int i = 0; i <= m - 2; ++i) {
            diagonal.append(2 * (m_h[i] + m_h[i + 1]));
            // For (0,0), (1,1), (2,0) the widths are 1, the diagonal is 4 and the right side 6 *
            // (-1 - 1) = -12, so the middle second derivative is -3.
            right.append(6 * ((m_a[i + 2] - m_a[i + 1]) / m_h[i + 1] - (m_a[i + 1] - m_a[i]) / m_h[i]));
        }
        // m - 1 equations need m - 2 off-diagonal entries. With two intervals the list stays empty
        // and the solver takes its n == 1 path.
        for (int i = 1; i <= m - 2; ++i)
            tri.append(m_h[i]);
        m_c = solveTridiagonal(tri, diagonal, tri, right);
        m_c.prepend(0.0);
        m_c.append(0.0);
    } else {
        // One or two points have no inner point to solve for; two points give a straight line.
        m_c = QVector<double>(n, 0.0);
    }
    for (int i = 0; i < m; ++i) {
        m_d[i] = (m_c[i + 1] - m_c[i]) / m_h[i];
        m_b[i] = -0.5 * m_c[i] * m_h[i] - (1.0 / 6.0) * m_d[i] * m_h[i] * m_h[i] + (m_a[i + 1] - m_a[i]) / m_h[i];
    }
}

double CubicSpline::getY(double x) const
{
    if (m_intervals < 1)
        return m_a.isEmpty() ? 0.0 : m_a.first();
    double x0 = m_begin;
    int found = -1;
    for (int i = 0; i < m_intervals; ++i) {
        // Half-open, so an inner point belongs to the interval on its right.
        if (x >= x0 && x < x0 + m_h[i]) {
            found = i;
            break;
        }
        x0 += m_h[i];
    }
    if (found < 0) {
        // The loop has left x0 at the right edge of the last interval; going back one width makes
        // t relative to that interval's start.
        if (x >= x0) {
            found = m_intervals - 1;
            x0 -= m_h[found];
        } else {
            qDebug("X value: %f\n", x);
            qDebug("m_begin: %f\n", m_begin);
            qDebug("m_end  : %f\n", m_end);
            return 0.0;
        }
    }
    const double t = x - x0;
    return m_a[found] + m_b[found] * t + 0.5 * m_c[found] * t * t + (1.0 / 6.0) * m_d[found] * t * t * t;
}
