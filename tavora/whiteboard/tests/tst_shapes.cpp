// The shape instruments with pixel probes: each shape live and as a received element, the width
// rule, dashed against solid, the arrow's corners, revoked and one-point elements, and a click
// without movement for every instrument.
#include "surfacetestsupport.h"

#include "shapeinstrument.h"

#include <whiteboard/imagearea.h>

#include <testsupport/widgetprobe.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace surfacetest;

namespace {

const QColor kShape(20, 90, 200);

struct ShapeCase
{
    int kind;
    const char *name;
    QPoint inked;   // on the outline from (200, 150) to (400, 300)
    QPoint clear;   // inside or beside it
};

const ShapeCase kShapes[] = {
    {4, "solid line", QPoint(300, 225), QPoint(300, 150)},
    {11, "dashed line", QPoint(200, 150), QPoint(300, 170)},
    {6, "rectangle", QPoint(300, 150), QPoint(300, 225)},
    {7, "ellipse", QPoint(300, 150), QPoint(202, 152)},
    {8, "arrow", QPoint(392, 293), QPoint(300, 160)},
};

std::unique_ptr<ImageArea> surfaceWithShape(int kind, int width = 800, int height = 600)
{
    auto surface = shownSurface(width, height);
    surface->setShapeColor(kShape);
    surface->setInstrument(kind);
    return surface;
}

} // namespace

// The live shape and the same element received on another surface give the same picture.
TEST(Shapes, EachShapeLiveAndAsAReceivedElement)
{
    for (const ShapeCase &c : kShapes) {
        SCOPED_TRACE(c.name);
        auto surface = surfaceWithShape(c.kind);
        Elements elements(*surface);
        drag(*surface, {QPoint(200, 150), QPoint(250, 300), QPoint(400, 300)});

        ASSERT_EQ(elements.count(), 1);
        const device_struct *element = elements.device(0);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->type, c.kind);
        EXPECT_EQ(element->color, kShape);
        ASSERT_EQ(element->points.size(), 2);
        EXPECT_EQ(QPointF(element->points.at(0).x, element->points.at(0).y), QPointF(200, 150));
        EXPECT_EQ(QPointF(element->points.at(1).x, element->points.at(1).y), QPointF(400, 300));
        EXPECT_EQ(element->width, 800);
        EXPECT_EQ(element->height, 600);
        EXPECT_EQ(element->line_width, c.kind == 8 ? 0 : 2);
        EXPECT_EQ(surface->undoCount(), 1);
        EXPECT_FALSE(surface->isPaint());

        const QImage live = surface->getImage();
        EXPECT_GT(alphaAt(live, c.inked), 128);
        EXPECT_TRUE(widgetprobe::near(live.pixelColor(c.inked), kShape));
        EXPECT_EQ(alphaAt(live, c.clear), 0);
        // Only the final shape stays: the one at the move to (250, 300) is gone.
        if (c.kind == 6) {
            EXPECT_EQ(alphaAt(live, QPoint(250, 225)), 0);
        }

        ImageArea receiver;
        receiver.resizeImages(800, 600);
        receiver.drawPen(element);
        EXPECT_EQ(receiver.getImage(), live);
        EXPECT_TRUE(isBlank(receiver.getLowerImage()));
    }
}

// line_width = surface width x 2 / 748 in whole pixels; a rectangle's edge is that thick.
TEST(Shapes, TheWidthFollowsTheSurfaceWidth)
{
    struct Case
    {
        int surfaceWidth;
        int lineWidth;
    };
    for (const Case &c : {Case{748, 2}, Case{1000, 2}, Case{1495, 3}, Case{1496, 4}, Case{373, 0}}) {
        SCOPED_TRACE(c.surfaceWidth);
        EXPECT_EQ(ShapeInstrument::lineWidthFor(c.surfaceWidth), c.lineWidth);
        auto surface = surfaceWithShape(6, c.surfaceWidth, 400);
        Elements elements(*surface);
        drag(*surface, {QPoint(50, 100), QPoint(300, 300)});
        ASSERT_EQ(elements.count(), 1);
        EXPECT_EQ(elements.device(0)->line_width, c.lineWidth);
        // Across the top edge at x 150: a pen of width 0 is one pixel wide.
        EXPECT_EQ(inkCount(surface->getImage(), QRect(150, 90, 1, 20)), qMax(1, c.lineWidth));

        surface->setInstrument(8);
        drag(*surface, {QPoint(40, 350), QPoint(300, 350)});
        ASSERT_EQ(elements.count(), 2);
        EXPECT_EQ(elements.device(1)->line_width, 0);
    }
}

// The dash comes from the line instrument of the element's kind: the same points are solid as
// kind 4 and dashed as kind 11.
TEST(Shapes, DashedAgainstSolidByInstrumentNotByElement)
{
    const QVector<QPointF> ends{QPointF(50, 100), QPointF(550, 100)};
    auto gapsAlong = [](const QImage &image) {
        int gaps = 0;
        for (int x = 60; x < 540; ++x)
            gaps += alphaAt(image, QPoint(x, 100)) == 0 ? 1 : 0;
        return gaps;
    };
    for (int kind : {4, 11}) {
        ImageArea surface;
        surface.resizeImages(600, 200);
        auto element = deviceElement(kind, ends, 4, kShape, 600, 200);
        surface.drawPen(element.get());
        if (kind == 4)
            EXPECT_EQ(gapsAlong(surface.getImage()), 0);
        else
            EXPECT_GT(gapsAlong(surface.getImage()), 40);
    }
    // Drawn live, the dashed instrument makes kind 11 elements.
    auto live = surfaceWithShape(11);
    Elements elements(*live);
    drag(*live, {QPoint(50, 100), QPoint(550, 100)});
    ASSERT_EQ(elements.count(), 1);
    EXPECT_EQ(elements.device(0)->type, 11);
    EXPECT_GT(gapsAlong(live->getImage()), 40);
}

// The arrow drawn from an element: its figure's corners (arrowfigure.h) inked, the head filled,
// beside the shaft clear; nothing for equal ends.
TEST(Shapes, TheArrowsCorners)
{
    struct Case
    {
        QPointF tail;
        QPointF head;
        QVector<QPoint> inked;   // the tip, the head's base corners, the tail
        QVector<QPoint> clear;   // beside the shaft, beyond the head
    };
    const Case cases[] = {
        {{100, 100}, {200, 100}, {{200, 100}, {185, 107}, {185, 93}, {100, 100}, {190, 100}}, {{150, 106}, {205, 100}}},
        {{100, 100}, {100, 200}, {{100, 200}, {93, 185}, {107, 185}, {100, 100}, {100, 190}}, {{106, 150}, {100, 205}}},
        {{200, 100}, {100, 100}, {{100, 100}, {114, 93}, {115, 107}, {200, 100}, {110, 100}}, {{150, 94}, {95, 100}}},
        {{100, 100}, {200, 200}, {{200, 200}, {185, 195}, {195, 185}, {100, 100}, {192, 192}}, {{160, 140}, {205, 205}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 -> %3,%4").arg(c.tail.x()).arg(c.tail.y()).arg(c.head.x()).arg(c.head.y()).toStdString());
        ImageArea surface;
        surface.resizeImages(300, 300);
        auto element = deviceElement(8, {c.tail, c.head}, 0, kShape, 300, 300);
        surface.drawPen(element.get());
        // A corner is where pixels meet: one of the four around it is inked.
        for (const QPoint &at : c.inked)
            EXPECT_GT(inkCount(surface.getImage(), QRect(at - QPoint(1, 1), QSize(2, 2))), 0) << at.x() << "," << at.y();
        for (const QPoint &at : c.clear)
            EXPECT_EQ(alphaAt(surface.getImage(), at), 0) << at.x() << "," << at.y();
    }
    ImageArea surface;
    surface.resizeImages(300, 300);
    auto none = deviceElement(8, {QPointF(50, 50), QPointF(50, 50)}, 0, kShape, 300, 300);
    surface.drawPen(none.get());
    EXPECT_TRUE(isBlank(surface.getImage()));
}

// Nothing is drawn for a revoked element or one of fewer than two points, whatever the kind.
TEST(Shapes, RevokedAndOnePointElementsDrawNothing)
{
    for (int kind : {2, 3, 4, 6, 7, 8, 11}) {
        SCOPED_TRACE(kind);
        ImageArea surface;
        surface.resizeImages(400, 300);
        surface.setInstrumentsFlag(true);
        auto revoked = deviceElement(kind, {QPointF(20, 20), QPointF(200, 150), QPointF(300, 40), QPointF(350, 250)}, 6);
        revoked->is_revoked = true;
        auto onePoint = deviceElement(kind, {QPointF(100, 100)}, 6);
        auto none = deviceElement(kind, {}, 6);
        if (kind == 2) {
            // The eraser: what it would erase stays.
            surface.setImage(filledLayer(surface));
            const QImage before = surface.getImage();
            for (const auto *element : {revoked.get(), onePoint.get(), none.get()})
                surface.drawPen(element);
            EXPECT_EQ(surface.getImage(), before);
            continue;
        }
        for (const auto *element : {revoked.get(), onePoint.get(), none.get()})
            surface.drawPen(element);
        EXPECT_TRUE(isBlank(surface.getImage()));
        EXPECT_TRUE(isBlank(surface.getLowerImage()));
    }
    ImageArea surface;
    surface.resizeImages(400, 300);
    text_struct text;
    text.type = 9;
    text.content = QStringLiteral("gone");
    text.rect = QRect(10, 10, 200, 50);
    text.color = Qt::black;
    text.is_revoked = true;
    surface.drawPen(&text);
    EXPECT_TRUE(isBlank(surface.getImage()));
}

// A click that does not move, with every instrument: what it draws and what it emits.
TEST(Shapes, AClickWithoutMovementForEveryInstrument)
{
    const QPoint at(300, 200);
    for (int kind : {4, 11, 6, 7, 8}) {
        SCOPED_TRACE(kind);
        auto surface = surfaceWithShape(kind);
        Elements elements(*surface);
        click(*surface, at);
        ASSERT_EQ(elements.count(), 1);
        const device_struct *element = elements.device(0);
        ASSERT_EQ(element->points.size(), 2);
        EXPECT_EQ(QPointF(element->points.at(0).x, element->points.at(0).y), QPointF(at));
        EXPECT_EQ(QPointF(element->points.at(1).x, element->points.at(1).y), QPointF(at));
        EXPECT_TRUE(isBlank(surface->getImage()));
        EXPECT_EQ(surface->undoCount(), 1);

        // Received: the rectangle, ellipse and arrow draw nothing; a line is handed over as a
        // line of length 0, which the painter shows as no more than its round cap.
        ImageArea receiver;
        receiver.resizeImages(800, 600);
        receiver.drawPen(element);
        if (kind == 4 || kind == 11)
            EXPECT_LE(inkBox(receiver.getImage()).width(), 3);
        else
            EXPECT_TRUE(isBlank(receiver.getImage()));
    }
    {
        SCOPED_TRACE("pencil");
        auto surface = shownSurface();
        Elements elements(*surface);
        click(*surface, at);
        ASSERT_EQ(elements.count(), 1);
        EXPECT_EQ(elements.device(0)->points.size(), 3);
        const QRect dot = inkBox(surface->getImage(), 40);
        EXPECT_TRUE(dot.contains(at));
        EXPECT_LE(dot.width(), 4);
    }
    {
        SCOPED_TRACE("eraser");
        auto surface = shownSurface();
        surface->setInstrument(2);
        surface->setImage(filledLayer(*surface));
        Elements elements(*surface);
        click(*surface, at);
        ASSERT_EQ(elements.count(), 1);
        EXPECT_EQ(elements.device(0)->points.size(), 2);
        // A round spot of the eraser's 46-pixel diameter.
        const QImage board = surface->getImage();
        EXPECT_EQ(alphaAt(board, at), 0);
        EXPECT_EQ(alphaAt(board, at + QPoint(20, 0)), 0);
        EXPECT_EQ(alphaAt(board, at + QPoint(0, -20)), 0);
        EXPECT_EQ(alphaAt(board, at + QPoint(25, 0)), 255);
        EXPECT_EQ(alphaAt(board, at + QPoint(18, 18)), 255);
    }
    {
        SCOPED_TRACE("text");
        auto surface = shownSurface();
        surface->setInstrument(9);
        Elements elements(*surface);
        QSignalSpy asked(surface.get(), &ImageArea::sig_addTextWidget);
        click(*surface, at);
        EXPECT_EQ(elements.count(), 0);
        ASSERT_EQ(asked.count(), 1);
        EXPECT_EQ(asked.at(0).at(0).toInt(), 297);
        EXPECT_EQ(asked.at(0).at(1).toInt(), 172);
        EXPECT_TRUE(isBlank(surface->getImage()));
    }
}
