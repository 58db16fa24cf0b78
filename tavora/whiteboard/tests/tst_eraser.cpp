// The eraser: its element, erasing only what came before it when a page is replayed, a revoked
// eraser giving back what it erased, and the lower layer by the instruments flag.
#include "surfacetestsupport.h"

#include <whiteboard/imagearea.h>

#include <testsupport/waituntil.h>

#include <gtest/gtest.h>

using namespace surfacetest;

namespace {

// A line across the page at y, an eraser stroke down the middle, another line at y2: the eraser
// comes between the two.
PenList lineEraserLine(bool eraserRevoked)
{
    PenList list;
    auto first = deviceElement(4, {QPointF(50, 100), QPointF(550, 100)}, 6);
    first->page_num = 3;
    auto eraser = deviceElement(2, {QPointF(300, 20), QPointF(300, 200), QPointF(300, 380)}, 40, QColor());
    eraser->page_num = 3;
    eraser->is_revoked = eraserRevoked;
    auto second = deviceElement(4, {QPointF(50, 300), QPointF(550, 300)}, 6);
    second->page_num = 3;
    list.pens << first.release() << eraser.release() << second.release();
    return list;
}

// The page drawn by the surface's worker and put under its board, as the courseware window does.
QImage replayed(const PenList &list)
{
    ImageArea surface;
    surface.resizeImages(800, 600);
    int arrived = 0;
    QObject::connect(&surface, &ImageArea::sig_receiveImage, [&](QImage *image, int) {
        surface.drawImageUnder(*image);
        delete image;
        ++arrived;
    });
    surface.receivePenList(list);
    EXPECT_TRUE(testsupport::waitUntil([&] { return arrived == 2; }));
    return surface.getImage();
}

} // namespace

TEST(Eraser, ADragErasesAlongItsPathAndEmitsItsPath)
{
    auto surface = shownSurface();
    surface->setInstrument(2);
    surface->setEraserSize(20);
    surface->setImage(filledLayer(*surface));
    Elements elements(*surface);
    drag(*surface, {QPoint(100, 300), QPoint(300, 300), QPoint(300, 450)});

    ASSERT_EQ(elements.count(), 1);
    const device_struct *element = elements.device(0);
    EXPECT_EQ(element->type, 2);
    EXPECT_FALSE(element->color.isValid());
    EXPECT_EQ(element->line_width, 20);
    EXPECT_EQ(element->width, 800);
    EXPECT_EQ(element->height, 600);
    ASSERT_EQ(element->points.size(), 4); // press, two moves, release
    EXPECT_EQ(QPointF(element->points.last().x, element->points.last().y), QPointF(300, 450));

    const QImage board = surface->getImage();
    for (const QPoint &erased : {QPoint(100, 300), QPoint(200, 305), QPoint(300, 400), QPoint(308, 450)})
        EXPECT_EQ(alphaAt(board, erased), 0) << erased.x() << "," << erased.y();
    for (const QPoint &kept : {QPoint(200, 320), QPoint(320, 400), QPoint(80, 300), QPoint(300, 470)})
        EXPECT_EQ(alphaAt(board, kept), 255) << kept.x() << "," << kept.y();
    EXPECT_EQ(surface->undoCount(), 1);
}

// Replayed in the page's order, the eraser cuts the line before it and leaves the one after it
// whole; revoked, it erases nothing and the first line is whole again.
TEST(Eraser, OnReplayOnlyWhatCameBeforeItIsErased)
{
    const QImage page = replayed(lineEraserLine(false));
    EXPECT_EQ(alphaAt(page, QPoint(300, 100)), 0);
    EXPECT_EQ(alphaAt(page, QPoint(315, 100)), 0);
    EXPECT_EQ(alphaAt(page, QPoint(250, 100)), 255);
    EXPECT_EQ(alphaAt(page, QPoint(300, 300)), 255);

    const QImage restored = replayed(lineEraserLine(true));
    EXPECT_EQ(alphaAt(restored, QPoint(300, 100)), 255);
    EXPECT_EQ(alphaAt(restored, QPoint(300, 300)), 255);

    // The surface's own instruments replay the same way.
    ImageArea surface;
    surface.resizeImages(800, 600);
    const PenList list = lineEraserLine(false);
    for (const board_struct *element : list.pens)
        surface.drawPen(element);
    EXPECT_EQ(surface.getImage(), page);
}

// With the flag on the eraser also takes the pencil's halo off the lower layer; with it off the
// lower layer is not touched.
TEST(Eraser, TheLowerLayerByTheInstrumentsFlag)
{
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "flag on" : "flag off");
        auto surface = shownSurface();
        surface->setInstrumentsFlag(flag);
        surface->setLowerImage(filledLayer(*surface, QColor(250, 240, 250)));
        surface->setImage(filledLayer(*surface));
        surface->setInstrument(2);
        drag(*surface, {QPoint(100, 100), QPoint(400, 100)});
        EXPECT_EQ(alphaAt(surface->getImage(), QPoint(250, 100)), 0);
        EXPECT_EQ(alphaAt(surface->getLowerImage(), QPoint(250, 100)), flag ? 0 : 255);

        // A received eraser element likewise.
        auto element = deviceElement(2, {QPointF(100, 400), QPointF(400, 400)}, 30, QColor());
        surface->drawPen(element.get());
        EXPECT_EQ(alphaAt(surface->getImage(), QPoint(250, 400)), 0);
        EXPECT_EQ(alphaAt(surface->getLowerImage(), QPoint(250, 400)), flag ? 0 : 255);
    }
}

// A pencil stroke with its halo, then the eraser across it: both layers are cut.
TEST(Eraser, ErasesThePencilsHalo)
{
    auto surface = shownSurface();
    surface->setInstrumentsFlag(true);
    drag(*surface, {QPoint(100, 200), QPoint(200, 205), QPoint(300, 200), QPoint(400, 206), QPoint(500, 200)});
    ASSERT_GT(alphaAt(surface->getLowerImage(), QPoint(300, 200)), 0);
    surface->setInstrument(2);
    drag(*surface, {QPoint(300, 100), QPoint(300, 300)});
    EXPECT_EQ(inkCount(surface->getLowerImage(), QRect(290, 190, 20, 20)), 0);
    EXPECT_EQ(inkCount(surface->getImage(), QRect(290, 190, 20, 20)), 0);
    EXPECT_GT(inkCount(surface->getLowerImage(), QRect(140, 190, 20, 30)), 0);
}
