// The curve that turns pen pressure (0 to 1) into a width factor (0 to 1): points of the unit
// square joined by a natural cubic spline.
#pragma once

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QtGlobal>

// A value type with implicitly shared data: copies share one block until one of them changes its
// points, which first makes the block its own. The spline and the transfer tables are computed
// on demand and kept in the block, so copies profit from each other's; they are guarded, as
// copies may be read on several threads.
class PressureCurve
{
public:
    // The straight line from (0,0) to (1,1).
    PressureCurve();
    // The points sorted by x.
    explicit PressureCurve(const QList<QPointF> &points);
    PressureCurve(const PressureCurve &other);
    PressureCurve &operator=(const PressureCurve &other);
    ~PressureCurve();

    // One block, or equal points (each coordinate within 1e-12).
    bool operator==(const PressureCurve &other) const;
    bool operator!=(const PressureCurve &other) const { return !(*this == other); }

    QList<QPointF> points() const;
    // As given, not sorted.
    void setPoints(const QList<QPointF> &points);
    // Replaces the point at index (0 <= index < count, else nothing), then sorts by x.
    void setPoint(int index, const QPointF &point);
    // Appends, sorts by x and gives the index of the first point equal to the new one.
    int addPoint(const QPointF &point);
    // Removes the point at index when 0 <= index < count.
    void removePoint(int index);

    // The curve at x, x held within the first and last point's x, the result within [0, 1].
    double value(double x) const;

    // size entries for x = i / (size - 1) (x = 0 for a single entry): trunc(value x 65535), and
    // the value itself; kept until the points change or another size is asked for.
    QVector<quint16> uint16Transfer(int size = 256) const;
    QVector<double> floatTransfer(int size = 256) const;

    // "x,y;" for each point, the numbers in the 'g' format with 6 significant digits.
    QString toString() const;
    // Reads a text of that form: each part between ";" that holds a "," is a point, x before
    // the first ",", y up to the second, each clamped to [0, 1] (0 when it does not read);
    // fewer than two points give (0,0) and (1,1). The points are taken in the order read.
    void fromString(const QString &text);

private:
    struct Data;
    void detachAndInvalidate();
    QExplicitlySharedDataPointer<Data> d;
};
