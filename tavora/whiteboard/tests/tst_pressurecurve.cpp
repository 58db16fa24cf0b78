// The pressure curve: its spline, its text form, its transfer tables and its shared data.
//
// Also built with AddressSanitizer (tavora/whiteboard/fuzz, the clang build).
#include "cubicspline.h"
#include "pressurecurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The curve the pencil draws with.
const QString kPencilCurve = QStringLiteral(
    "0,0;0.0349794,0.0717822;0.105848,0.0907353;0.205837,0.109142;0.329745,0.321319;0.437506,0.61487;"
    "0.610961,0.855278;1,1;");

} // namespace

TEST(PressureCurve, ThePencilsCurveGivesItsValues)
{
    PressureCurve curve;
    curve.fromString(kPencilCurve);
    EXPECT_EQ(curve.points().size(), 8);
    struct Case
    {
        double x, value;
    };
    // The expected values are written to four decimals, so the tolerance is half a unit of the
    // last one.
    for (const Case c : {Case{0.0, 0.0}, Case{0.25, 0.1594}, Case{0.5, 0.7360}, Case{0.75, 0.9354}, Case{1.0, 1.0}})
        EXPECT_NEAR(curve.value(c.x), c.value, 5e-5) << c.x;
    // Reading and writing must round trip exactly, including the closing ";", which doesn't count
    // as a ninth point.
    EXPECT_EQ(curve.toString(), kPencilCurve);
}

TEST(PressureCurve, ReadingItsText)
{
    using Points = QList<QPointF>;
    const Points line{QPointF(0, 0), QPointF(1, 1)};
    struct Case
    {
        const char *text;
        Points points;
    };
    const Case cases[] = {
        {"", line},
        {"0.5,0.5;", line},                                      // a single point
        {"0,1.5;1,-2;", Points{QPointF(0, 1), QPointF(1, 0)}},    // clamped to [0, 1]
        {"junk;0,0.2;;0.7,0.9;", Points{QPointF(0, 0.2), QPointF(0.7, 0.9)}}, // parts without "," skipped
        {"1,1;0,0.5;", Points{QPointF(1, 1), QPointF(0, 0.5)}},  // taken in the order read
        {"0.2,0.3,0.9;0.4,x;", Points{QPointF(0.2, 0.3), QPointF(0.4, 0)}}, // y up to the second ","
        {"a,b;1,1;", Points{QPointF(0, 0), QPointF(1, 1)}},      // what does not read is 0
        {"nan,0.5;inf,1;", Points{QPointF(0, 0.5), QPointF(1, 1)}},
    };
    for (const Case &c : cases) {
        // Starts from three points that occur in no row, so a row passes only if reading replaces
        // the old points, also where the text gives too few and the straight line is taken
        // instead.
        PressureCurve curve(Points{QPointF(0.1, 0.1), QPointF(0.2, 0.2), QPointF(0.3, 0.3)});
        curve.fromString(QString::fromLatin1(c.text));
        EXPECT_EQ(curve.points(), c.points) << c.text;
    }
    EXPECT_EQ(PressureCurve().toString(), QStringLiteral("0,0;1,1;"));
}

TEST(PressureCurve, ValuesStayWithinTheUnitSquare)
{
    // The default curve is x itself, and holds x within its ends.
    const PressureCurve straight;
    struct Case
    {
        double x, value;
    };
    for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{0.3, 0.3}, Case{0.5, 0.5}, Case{0.9, 0.9}, Case{1, 1}, Case{7, 1}})
        EXPECT_NEAR(straight.value(c.x), c.value, 1e-12) << c.x;

    // Two points: a straight line between them, level beyond them.
    const PressureCurve two(QList<QPointF>{QPointF(0.8, 0.7), QPointF(0.2, 0.1)});
    EXPECT_EQ(two.points().first(), QPointF(0.2, 0.1)) << "sorted by x";
    // Between the ends the slope is 1, so 0.35 lies 0.15 past the first point and gives 0.1 + 0.15
    // = 0.25. At 0 and at 1 the nearest end's value holds.
    for (const Case c : {Case{0.0, 0.1}, Case{0.2, 0.1}, Case{0.35, 0.25}, Case{0.5, 0.4}, Case{0.8, 0.7}, Case{1.0, 0.7}})
        EXPECT_NEAR(two.value(c.x), c.value, 1e-12) << c.x;

    // A hump whose spline overshoots 1 and dips below 0 is held within [0, 1].
    const QList<QPointF> hump{QPointF(0, 0), QPointF(0.4, 1), QPointF(0.6, 1), QPointF(1, 0)};
    const CubicSpline spline(hump);
    // Checks the premise: if the bare spline didn't rise above 1 here, the clamping expected below
    // would prove nothing.
    EXPECT_GT(spline.getY(0.5), 1.0);
    const PressureCurve humped(hump);
    EXPECT_EQ(humped.value(0.5), 1.0);
    for (int i = 0; i <= 100; ++i) {
        const double v = humped.value(i / 100.0);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }

    // Curves with fewer than two points, and an input that is no number, give values and no crash.
    PressureCurve few;
    // setPoints accepts lists too short for a spline. With no points the value is 0; with one it
    // is that point's height wherever it is asked.
    few.setPoints({});
    EXPECT_EQ(few.value(0.5), 0.0);
    few.setPoints({QPointF(0.3, 0.4)});
    EXPECT_EQ(few.value(0.9), 0.4);
    EXPECT_EQ(few.uint16Transfer(3).size(), 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double atNan = straight.value(nan);
    // Comparisons with NaN are false, so this also fails if the NaN is passed through. Which
    // number comes back is left open.
    EXPECT_TRUE(atNan >= 0.0 && atNan <= 1.0);
}

TEST(PressureCurve, TheSplineIsNaturalAndSolvedByItsTridiagonalSystem)
{
    // Through (0,0), (1,1), (2,0): the second derivative is -3 in the middle and 0 at both ends.
    const CubicSpline spline(QList<QPointF>{QPointF(0, 0), QPointF(1, 1), QPointF(2, 0)});
    struct Case
    {
        double x, y;
    };
    // With second derivatives 0 and -3 at its ends, the first piece is 1.5x - 0.5x³, which at 0.5
    // gives 0.75 - 0.0625 = 0.6875. The second piece mirrors it.
    for (const Case c : {Case{0, 0}, Case{0.5, 0.6875}, Case{1, 1}, Case{1.5, 0.6875}, Case{2, 0}})
        EXPECT_NEAR(spline.getY(c.x), c.y, 1e-12) << c.x;

    // The diagonals below, on and above the main one, then the right side and the expected
    // solution. The outer two are one shorter than the main one, so a[0] belongs to the second
    // row: in the four by four system that row reads 1·1 + 4·2 + 1·3 = 12.
    struct System
    {
        const char *what;
        QVector<double> a, b, c, f, x;
    };
    const System systems[] = {
        {"one unknown", {}, {4}, {}, {8}, {2}},
        {"two unknowns", {1}, {2, 2}, {1}, {3, 3}, {1, 1}},
        {"three unknowns", {1, 1}, {4, 4, 4}, {1, 1}, {5, 6, 5}, {1, 1, 1}},
        {"four, not symmetric", {1, 2, 1}, {3, 4, 5, 2}, {2, 1, 1}, {7, 12, 23, 11}, {1, 2, 3, 4}},
        {"sizes that do not fit", {1}, {2, 2, 2}, {1}, {3, 3, 3}, {}},
        {"no unknowns", {}, {}, {}, {}, {}},
    };
    for (const System &s : systems) {
        const QVector<double> x = solveTridiagonal(s.a, s.b, s.c, s.f);
        // Stops the test when the sizes differ, since the loop below indexes both vectors. Sizes
        // that don't fit must give an empty solution.
        ASSERT_EQ(x.size(), s.x.size()) << s.what;
        for (int i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x.at(i), s.x.at(i), 1e-12) << s.what << " " << i;
    }
}

TEST(PressureCurve, TransferTablesAreKeptUntilThePointsChange)
{
    PressureCurve curve;
    // Five entries sample x in steps of 1/4, and the scaled value is cut off, not rounded: 0.25 ·
    // 65535 = 16383.75 becomes 16383.
    EXPECT_EQ(curve.uint16Transfer(5), (QVector<quint16>{0, 16383, 32767, 49151, 65535}));
    EXPECT_EQ(curve.floatTransfer(5), (QVector<double>{0, 0.25, 0.5, 0.75, 1}));
    // A single entry has no step, as size - 1 would be zero; it holds the value at x = 0.
    EXPECT_EQ(curve.uint16Transfer(1), (QVector<quint16>{0}));
    EXPECT_TRUE(curve.floatTransfer(0).isEmpty());

    // Holding this copy keeps its block alive, so a table computed anew couldn't land at the same
    // address. Equal addresses therefore prove that the kept table was returned.
    const QVector<quint16> first = curve.uint16Transfer(256);
    EXPECT_EQ(curve.uint16Transfer(256).constData(), first.constData()) << "the kept table";
    const QVector<double> floats = curve.floatTransfer(256);
    EXPECT_EQ(curve.floatTransfer(256).constData(), floats.constData());
    EXPECT_EQ(curve.uint16Transfer(16).size(), 16) << "another size is computed anew";

    curve.fromString(kPencilCurve);
    const QVector<quint16> pencil = curve.uint16Transfer(256);
    EXPECT_NE(pencil, first);
    // Entry i is the value at i/(size - 1). Since the result is cut to a whole number, a
    // difference in the last bit of x could show, so any change to how the table forms x must be
    // matched here.
    EXPECT_EQ(pencil.at(128), quint16(curve.value(128 * (1.0 / 255)) * 65535));
    EXPECT_NE(curve.floatTransfer(256), floats);
}

TEST(PressureCurve, CopiesShareTheirDataUntilOneChanges)
{
    PressureCurve original;
    original.fromString(kPencilCurve);
    const QVector<double> table = original.floatTransfer(64);

    PressureCurve copy = original;
    EXPECT_EQ(copy.floatTransfer(64).constData(), table.constData()) << "one block, its table computed once";
    EXPECT_TRUE(copy == original);

    // Changing the copy must first give it data of its own; otherwise the new point and the
    // dropped table would show in the original too.
    copy.addPoint(QPointF(0.5, 0.1));
    EXPECT_NE(copy.floatTransfer(64).constData(), table.constData());
    EXPECT_EQ(copy.points().size(), 9);
    EXPECT_FALSE(copy == original);
    EXPECT_EQ(original.points().size(), 8) << "the original keeps its points";
    EXPECT_EQ(original.floatTransfer(64).constData(), table.constData()) << "and its table";

    // Equal points in blocks of their own are equal curves; within 1e-12 counts as equal.
    QList<QPointF> nearly = original.points();
    // A shift of 1e-13 is within the tolerance of 1e-12; the further 1e-9 added below is beyond
    // it.
    nearly[3].rx() += 1e-13;
    EXPECT_TRUE(PressureCurve(nearly) == original);
    nearly[3].rx() += 1e-9;
    EXPECT_TRUE(PressureCurve(nearly) != original);
}

TEST(PressureCurve, EditingPoints)
{
    PressureCurve curve;
    // Returns the index at which the point ends up in x order, here between the two ends.
    EXPECT_EQ(curve.addPoint(QPointF(0.5, 0.2)), 1);
    EXPECT_EQ(curve.points(), (QList<QPointF>{QPointF(0, 0), QPointF(0.5, 0.2), QPointF(1, 1)}));
    EXPECT_NEAR(curve.value(0.5), 0.2, 1e-12);

    // The moved point passes the one at 0.5 and lands at index 1, so an index kept from before
    // setPoint may name another point afterwards.
    curve.setPoint(0, QPointF(0.9, 0.5)); // sorted again
    EXPECT_EQ(curve.points(), (QList<QPointF>{QPointF(0.5, 0.2), QPointF(0.9, 0.5), QPointF(1, 1)}));
    // With three points the valid indexes are 0 to 2, so 3 and -1 are the nearest wrong ones on
    // either side.
    curve.setPoint(3, QPointF(0, 0));
    curve.setPoint(-1, QPointF(0, 0));
    curve.removePoint(3);
    curve.removePoint(-1);
    EXPECT_EQ(curve.points().size(), 3) << "indexes outside the points change nothing";
    curve.removePoint(1);
    EXPECT_EQ(curve.points(), (QList<QPointF>{QPointF(0.5, 0.2), QPointF(1, 1)}));

    // Unlike the constructor and setPoint, setPoints doesn't sort, so the caller is responsible
    // for the order by x.
    curve.setPoints({QPointF(1, 1), QPointF(0, 0)});
    EXPECT_EQ(curve.points().first(), QPointF(1, 1)) << "set as given";
}
