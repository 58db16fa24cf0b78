// The pressure curve: shared points, a spline and transfer tables computed once per change.
#include "pressurecurve.h"

#include "cubicspline.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSharedData>
#include <QStringList>

#include <algorithm>
#include <cmath>

// Keeps a pressure curve in a shared block that holds both its points and what is computed from
// them. Each change of points goes through detachAndInvalidate, which gives the curve its own
// block and marks the computed data stale. Reads then build the spline on first need and derive
// single values or whole tables from it, under the block's lock. One spline serves value() and
// both tables, so it is built once per set of points.
struct PressureCurve::Data : public QSharedData
{
    Data() = default;
    // A block made private copies the points only; what was computed is computed again.
    Data(const Data &other)
        : QSharedData(other)
        , points(other.points)
    {
    }

    // Only the flags are cleared; the old spline and tables stay in memory until the next read
    // overwrites them.
    void invalidate()
    {
        splineValid = false;
        uint16TransferValid = false;
        floatTransferValid = false;
    }

    // Guards the computed members below, which copies sharing the block fill on demand.
    QMutex cacheLock;
    CubicSpline spline;
    QList<QPointF> points;
    bool splineValid = false;
    QVector<quint16> uint16Transfer;
    bool uint16TransferValid = false;
    QVector<double> floatTransfer;
    bool floatTransferValid = false;
};

namespace {

// A comparison with NaN is false, so a point with a NaN coordinate does not even equal itself.
bool samePoint(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
}

// By x; a coordinate that is no number goes last, so that the order stays a strict one.
void sortByX(QList<QPointF> &points)
{
    std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
        if (std::isnan(a.x()))
            return false;
        if (std::isnan(b.x()))
            return true;
        return a.x() < b.x();
    });
}

// Text such as "1.4" gives 1, "-2" gives 0 and "abc" gives 0. NaN is caught apart because clamping
// is no defined answer for it.
double readCoordinate(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || std::isnan(value))
        return 0.0;
    return qBound(0.0, value, 1.0);
}

} // namespace

PressureCurve::PressureCurve()
    : d(new Data)
{
    d->points = {QPointF(0.0, 0.0), QPointF(1.0, 1.0)};
}

PressureCurve::PressureCurve(const QList<QPointF> &points)
    : d(new Data)
{
    d->points = points;
    sortByX(d->points);
}

PressureCurve::PressureCurve(const PressureCurve &other) = default;
PressureCurve &PressureCurve::operator=(const PressureCurve &other) = default;
PressureCurve::~PressureCurve() = default;

// Points are compared by position in the list, so the same points in another order make a
// different curve.
bool PressureCurve::operator==(const PressureCurve &other) const
{
    if (d == other.d)
        return true;
    if (d->points.size() != other.d->points.size())
        return false;
    for (int i = 0; i < d->points.size(); ++i) {
        if (!samePoint(d->points.at(i), other.d->points.at(i)))
            return false;
    }
    return true;
}

QList<QPointF> PressureCurve::points() const
{
    return d->points;
}

// The explicitly shared pointer does not detach on write by itself, so each change of points must
// call this first. Detaching comes before invalidating; the other way round, the copies still
// sharing the old block would lose their valid tables.
void PressureCurve::detachAndInvalidate()
{
    d.detach();
    d->invalidate();
}

void PressureCurve::setPoints(const QList<QPointF> &points)
{
    detachAndInvalidate();
    d->points = points;
}

void PressureCurve::setPoint(int index, const QPointF &point)
{
    // Checked before detaching, so a refused call costs neither the sharing nor the computed
    // tables.
    if (index < 0 || index >= d->points.size())
        return;
    detachAndInvalidate();
    d->points[index] = point;
    // The point may end up at another index: with x values 0, 0.5 and 1, moving index 0 to 0.7
    // leaves it at index 1.
    sortByX(d->points);
}

int PressureCurve::addPoint(const QPointF &point)
{
    detachAndInvalidate();
    d->points.append(point);
    sortByX(d->points);
    for (int i = 0; i < d->points.size(); ++i) {
        if (samePoint(d->points.at(i), point))
            return i;
    }
    return -1; // only for a point that is no number
}

void PressureCurve::removePoint(int index)
{
    if (index < 0 || index >= d->points.size())
        return;
    detachAndInvalidate();
    d->points.removeAt(index);
}

namespace {

// The value at x: x held within the spline's ends, the result within [0, 1].
double valueOf(const CubicSpline &spline, double x)
{
    if (x < spline.begin())
        x = spline.begin();
    else if (x > spline.end())
        x = spline.end();
    // A cubic spline can swing beyond its points between them, so the result is clamped even when
    // all points lie in the unit square.
    return qBound(0.0, spline.getY(x), 1.0);
}

} // namespace

double PressureCurve::value(double x) const
{
    QMutexLocker lock(&d->cacheLock);
    if (!d->splineValid) {
        d->spline.createSpline(d->points);
        d->splineValid = true;
    }
    return valueOf(d->spline, x);
}

namespace {

// Fills or reuses one table; the caller must hold cacheLock. A table is kept for one size only, so
// asking for 256 and then 1024 entries computes twice, though the spline is reused. The returned
// copy shares its data with the cache until the cache is rewritten, which leaves the copy
// unchanged.
template <typename Table, typename Entry>
Table transfer(CubicSpline &spline, bool &splineValid, const QList<QPointF> &points, Table &table,
               bool &valid, int size, Entry entry)
{
    if (valid && table.size() == size)
        return table;
    if (!splineValid) {
        spline.createSpline(points);
        splineValid = true;
    }
    const int count = qMax(0, size);
    table.resize(count);
    // Five entries give a step of 0.25 and x values 0, 0.25, 0.5, 0.75 and 1. A single entry would
    // divide by zero, so its step is 0.
    const double step = count > 1 ? 1.0 / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i)
        table[i] = entry(valueOf(spline, i * step));
    valid = true;
    return table;
}

} // namespace

QVector<quint16> PressureCurve::uint16Transfer(int size) const
{
    QMutexLocker lock(&d->cacheLock);
    return transfer(d->spline, d->splineValid, d->points, d->uint16Transfer, d->uint16TransferValid, size,
                    [](double v) {
                        // The fraction is cut, not rounded: 0.5 gives 32767.5 and is stored as
                        // 32767. NaN is replaced by 0 because converting it to an integer is
                        // undefined.
                        const double scaled = std::trunc(v * 65535.0);
                        return quint16(std::isnan(scaled) ? 0.0 : qBound(0.0, scaled, 65535.0));
                    });
}

QVector<double> PressureCurve::floatTransfer(int size) const
{
    QMutexLocker lock(&d->cacheLock);
    return transfer(d->spline, d->splineValid, d->points, d->floatTransfer, d->floatTransferValid, size,
                    [](double v) { return qBound(0.0, v, 1.0); });
}

// Six digits can lose precision: 0.12345678 is written as 0.123457, so a curve read back need not
// equal the one written.
QString PressureCurve::toString() const
{
    QString text;
    for (const QPointF &point : d->points) {
        text += QString::number(point.x(), 'g', 6) + QLatin1Char(',') + QString::number(point.y(), 'g', 6)
              + QLatin1Char(';');
    }
    return text;
}

void PressureCurve::fromString(const QString &text)
{
    QList<QPointF> points;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        // Skips the empty part after the last ";" as well: "0,0;0.5,0.7;1,1;" splits into four
        // parts and gives three points.
        if (!part.contains(QLatin1Char(',')))
            continue;
        const QStringList coordinates = part.split(QLatin1Char(','));
        points.append(QPointF(readCoordinate(coordinates.at(0)), readCoordinate(coordinates.at(1))));
    }
    if (points.size() < 2)
        points = {QPointF(0.0, 0.0), QPointF(1.0, 1.0)};
    setPoints(points);
}
