// The painted buttons of the pop-ups, probed pixel by pixel: the dot and its selection mark, each
// shape, the selected ground and the hover frame.
#include <whiteboard/cpentoolbutton.h>
#include <whiteboard/cshapetoolbutton.h>

#include <testsupport/qtprinters.h>
#include <testsupport/widgetprobe.h>

#include <QImage>

#include <gtest/gtest.h>

using widgetprobe::near;

namespace {

const QColor Ink(0, 176, 80);
const QColor White(255, 255, 255);
const QColor SelectedGround(0xf5, 0xf5, 0xf5);
const QColor HoverFrame(0x70, 0x70, 0x70);

// What the button paints itself, over transparency.
QImage painted(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool isInk(const QImage &image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.alpha() > 200 && near(c, Ink, 12);
}

int inkAlongDiagonal(const QImage &image)
{
    // The pixels whose centres lie on the line from (20, 4) to (4, 20) of a 25 x 25 button.
    int count = 0;
    for (int i = 0; i <= 15; ++i) {
        if (isInk(image, 19 - i, 4 + i))
            ++count;
    }
    return count;
}

} // namespace

TEST(PenToolButton, DotAndSelectionMark)
{
    CPenToolButton button;
    EXPECT_FALSE(button.color().isValid());
    EXPECT_FALSE(button.isSelected());
    button.setColor(Ink);
    EXPECT_EQ(button.color(), Ink);

    struct Case
    {
        QSize size;
        QRect mark; // the white 4 x 4 dot when selected
    };
    const Case cases[] = {{{8, 8}, {2, 2, 4, 4}}, {{12, 12}, {4, 4, 4, 4}}, {{30, 30}, {13, 13, 4, 4}},
                          {{46, 46}, {21, 21, 4, 4}}, {{9, 9}, {2, 2, 4, 4}}};
    for (const Case &c : cases) {
        button.resize(c.size);
        button.setSelected(false);
        QImage image = painted(button);
        const QPoint centre(c.size.width() / 2, c.size.height() / 2);
        EXPECT_TRUE(isInk(image, centre.x(), centre.y())) << c.size.width();
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << c.size.width(); // round: the corners stay empty

        button.setSelected(true);
        EXPECT_TRUE(button.isSelected());
        image = painted(button);
        const QPoint inside = c.mark.center();
        EXPECT_TRUE(near(image.pixelColor(inside), White, 30)) << c.size.width();
        if (c.size.width() >= 12) {
            // Only the small mark turns white: the dot's ring keeps its colour.
            EXPECT_TRUE(isInk(image, 2, centre.y())) << c.size.width();
        }
    }
}

TEST(ShapeToolButton, EachShape)
{
    struct Case
    {
        int shape;
        QList<QPoint> ink;  // pixels in the colour
        QList<QPoint> bare; // pixels left empty
    };
    const Case cases[] = {
        {CShapeToolButton::Rectangle, {{4, 12}, {20, 12}, {12, 4}, {12, 20}}, {{12, 12}, {1, 1}}},
        {CShapeToolButton::Ellipse, {{4, 12}, {20, 12}, {12, 4}, {12, 20}}, {{12, 12}, {3, 3}}},
        {CShapeToolButton::Line, {{19, 4}, {12, 11}, {4, 19}}, {{4, 4}, {20, 20}}},
        // The head, filled, at the bottom-left end; the thin shaft towards the top right.
        {CShapeToolButton::Arrow, {{8, 16}, {6, 18}, {13, 10}, {15, 9}}, {{4, 4}, {20, 20}}},
        {CShapeToolButton::DashedLine, {}, {{4, 4}, {20, 20}}},
    };
    for (const Case &c : cases) {
        CShapeToolButton button(c.shape);
        EXPECT_EQ(button.shape(), c.shape);
        EXPECT_FALSE(button.isSelected());
        EXPECT_FALSE(button.color().isValid());
        button.resize(25, 25);
        button.setColor(Ink);
        const QImage image = painted(button);
        for (const QPoint &p : c.ink)
            EXPECT_TRUE(isInk(image, p.x(), p.y())) << "shape " << c.shape << " at " << p.x() << "," << p.y();
        for (const QPoint &p : c.bare)
            EXPECT_EQ(image.pixelColor(p).alpha(), 0) << "shape " << c.shape << " at " << p.x() << "," << p.y();
    }

    // The dashed line leaves gaps where the solid one is inked throughout.
    CShapeToolButton solid(CShapeToolButton::Line);
    CShapeToolButton dashed(CShapeToolButton::DashedLine);
    for (CShapeToolButton *b : {&solid, &dashed}) {
        b->resize(25, 25);
        b->setColor(Ink);
    }
    const int solidInk = inkAlongDiagonal(painted(solid));
    const int dashedInk = inkAlongDiagonal(painted(dashed));
    EXPECT_EQ(solidInk, 16);
    EXPECT_GT(dashedInk, 3);
    EXPECT_LT(dashedInk, solidInk - 3);

    // 4 and unknown kinds draw nothing at all; setShape changes the drawing.
    for (int nothing : {4, 9, -1}) {
        CShapeToolButton button(nothing);
        button.resize(25, 25);
        button.setColor(Ink);
        const QImage image = painted(button);
        int drawn = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x)
                drawn += image.pixelColor(x, y).alpha() > 0;
        EXPECT_EQ(drawn, 0) << nothing;
        button.setShape(CShapeToolButton::Line);
        EXPECT_TRUE(isInk(painted(button), 12, 11)) << nothing;
    }
}

TEST(ShapeToolButton, SelectedGroundAndHoverFrame)
{
    widgetprobe::Window window(QSize(120, 80));
    auto *button = new CShapeToolButton(CShapeToolButton::Rectangle, &window);
    button->setGeometry(40, 20, 25, 25);
    button->setColor(Ink);
    button->show();

    // Resting: no ground, no frame.
    widgetprobe::hover(&window, QPoint(5, 5));
    QImage image = painted(*button);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(12, 12).alpha(), 0);

    // Hovered: the grey frame on the edge.
    widgetprobe::hover(button, QPoint(12, 12));
    image = painted(*button);
    EXPECT_TRUE(near(image.pixelColor(0, 12), HoverFrame, 8));
    EXPECT_TRUE(near(image.pixelColor(12, 0), HoverFrame, 8));
    EXPECT_EQ(image.pixelColor(12, 12).alpha(), 0);

    // Selected: a light ground that also fills the rectangle; hovering it changes nothing.
    button->setSelected(true);
    const QImage hoveredSelected = painted(*button);
    widgetprobe::hover(&window, QPoint(5, 5));
    const QImage restingSelected = painted(*button);
    EXPECT_EQ(hoveredSelected, restingSelected);
    EXPECT_TRUE(near(restingSelected.pixelColor(12, 12), SelectedGround, 2));
    EXPECT_TRUE(near(restingSelected.pixelColor(1, 1), SelectedGround, 2));
    EXPECT_TRUE(isInk(restingSelected, 4, 12));

    // Leaving cleared the hover: unselected again, nothing shows.
    button->setSelected(false);
    image = painted(*button);
    EXPECT_EQ(image.pixelColor(0, 12).alpha(), 0);
}
