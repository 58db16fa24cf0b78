// The pop-ups' arithmetic from tables: the swatch cells hit by a release, the colours that have a
// cell and their marks, and the corners of the arrow figure.
#include "arrowfigure.h"
#include "swatchgrid.h"

#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

TEST(SwatchGrid, CellsHitOnTheirEdges)
{
    struct Case
    {
        QPoint offset; // from the grid's top-left corner
        int cell;
    };
    const Case cases[] = {
        {{0, 0}, 0},      {{29, 29}, 0},    {{30, 0}, 1},     {{30, 29}, 1},     {{59, 0}, 1},
        {{60, 0}, 2},     {{90, 0}, 3},     {{119, 0}, 3},    {{119, 59}, 7},   {{0, 30}, 4},
        {{0, 59}, 4},     {{45, 45}, 5},    {{75, 45}, 6},    {{105, 35}, 7},
        // Outside the half-open grid [0, 120) x [0, 60).
        {{120, 0}, swatchgrid::NoCell}, {{120, 45}, swatchgrid::NoCell}, {{-1, 10}, swatchgrid::NoCell},
        {{10, -1}, swatchgrid::NoCell}, {{10, 60}, swatchgrid::NoCell},  {{119, 60}, swatchgrid::NoCell},
    };
    for (bool arrowAtLeft : {true, false}) {
        const int left = swatchgrid::leftEdge(arrowAtLeft);
        EXPECT_EQ(left, arrowAtLeft ? 10 : 15);
        for (const Case &c : cases) {
            const QPoint at(left + c.offset.x(), swatchgrid::Top + c.offset.y());
            EXPECT_EQ(swatchgrid::cellAt(at, left), c.cell) << "offset " << c.offset.x() << "," << c.offset.y()
                                                            << " left " << left;
        }
    }
}

TEST(SwatchGrid, ColoursAndMarks)
{
    struct Case
    {
        QColor color;
        int cell;
        const char *mark; // empty: the two outlines
    };
    const Case cases[] = {
        {QColor(238, 47, 35), 0, ":/res/ppt/instruments-icons/redselected.png"},
        {QColor(252, 235, 4), 1, ""},
        {QColor(23, 55, 94), 2, ""},
        {QColor(0, 176, 80), 3, ":/res/ppt/instruments-icons/greenselected.png"},
        {QColor(144, 52, 239), 4, ":/res/ppt/instruments-icons/purpleselected.png"},
        {QColor(228, 108, 10), 5, ""},
        {QColor(230, 230, 230), 6, ""},
        {QColor(0, 0, 0), 7, ":/res/ppt/instruments-icons/grayselected.png"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(swatchgrid::cellOf(c.color), c.cell) << c.cell;
        EXPECT_EQ(swatchgrid::colorOf(c.cell), c.color) << c.cell;
        EXPECT_EQ(swatchgrid::markPicture(c.cell), QLatin1String(c.mark)) << c.cell;
        EXPECT_EQ(swatchgrid::cellRect(c.cell, 10),
                  QRect(10 + 30 * (c.cell % 4), 55 + 30 * (c.cell / 4), 30, 30));
    }
    // Any other colour has no cell, and so no mark: near misses, another alpha, no colour.
    for (const QColor &other : {QColor(1, 2, 3), QColor(238, 47, 36), QColor(255, 255, 255), QColor(0, 0, 0, 128),
                                QColor()})
        EXPECT_EQ(swatchgrid::cellOf(other), swatchgrid::NoCell) << other.name(QColor::HexArgb).toStdString();
    EXPECT_FALSE(swatchgrid::colorOf(8).isValid());
    EXPECT_FALSE(swatchgrid::colorOf(swatchgrid::NoCell).isValid());
}

TEST(ArrowFigure, CornersByDirection)
{
    struct Case
    {
        QPointF tail;
        QPointF end;
        double length;
        arrowfigure::Figure want;
    };
    const Case cases[] = {
        // Straight to the right with the board's head of 15.
        {{100, 100}, {200, 100}, 15, {{200, 100}, {185, 107}, {185, 93}, {100, 100}, {185, 102}, {185, 98}}},
        // Straight down: the head's corners lie left and right of the tip.
        {{50, 10}, {50, 110}, 15, {{50, 110}, {43, 95}, {57, 95}, {50, 10}, {48, 95}, {52, 95}}},
        // The shape button's arrow from its top-right to its bottom-left pixel (a 25 x 25 button).
        {{20, 4}, {4, 20}, 10, {{4, 20}, {7, 10}, {14, 17}, {20, 4}, {9, 12}, {12, 15}}},
        // Fractions are dropped toward zero at every step, below zero too.
        {{0.9, 0.9}, {30.7, 0.2}, 15, {{30, 0}, {16, 7}, {15, -6}, {0, 0}, {16, 3}, {15, -2}}},
        {{-10.5, 3.5}, {-40.5, -20.5}, 15, {{-40, -20}, {-24, -17}, {-33, -5}, {-10, 3}, {-27, -14}, {-30, -8}}},
    };
    for (const Case &c : cases) {
        const arrowfigure::Figure f = arrowfigure::make(c.tail, c.end, c.length);
        EXPECT_EQ(f.tip, c.want.tip) << c.end.x() << "," << c.end.y();
        EXPECT_EQ(f.headCorner1, c.want.headCorner1) << c.end.x() << "," << c.end.y();
        EXPECT_EQ(f.headCorner2, c.want.headCorner2) << c.end.x() << "," << c.end.y();
        EXPECT_EQ(f.tail, c.want.tail) << c.end.x() << "," << c.end.y();
        EXPECT_EQ(f.shaftCorner1, c.want.shaftCorner1) << c.end.x() << "," << c.end.y();
        EXPECT_EQ(f.shaftCorner2, c.want.shaftCorner2) << c.end.x() << "," << c.end.y();
    }
}
