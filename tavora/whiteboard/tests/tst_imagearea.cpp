// The drawing surface: page changes, the input states, cursors, the laser pointer both ways,
// resizing, drawing elements of kinds without an instrument, the undo stack and destruction.
#include "surfacetestsupport.h"

#include "abstractinstrument.h"
#include "pencilinstrument.h"

#include <whiteboard/imagearea.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace surfacetest;

namespace {

// Checks the drawing surface through its public calls, its signals and the pixels of its two
// images. Some tests build an ImageArea directly and call it; others take one from shownSurface
// and send it mouse events with press, move, release and drag. Results are read back from the
// board and lower images, from signal spies and, for finished strokes, from Elements. Spies and
// Elements are set up before the action they watch, because they count from their creation. Each
// test makes its own surface, so no drawing, undo entry or selection carries over from one to the
// next.
const QColor kInk(20, 90, 200);

// Draws a dark square into the board image, as a stroke would.
void inkSquare(ImageArea &surface, const QRect &square)
{
    // The painter works on the surface's own image, not on a copy, and ends with this function, so
    // the image is free again before the next call on the surface.
    QPainter painter(&surface.getImage());
    painter.fillRect(square, QColor(30, 30, 30));
}

} // namespace

TEST(ImageArea, StartsWithThePencilTheDefaultColoursAndAnEmptyPage)
{
    ImageArea surface;
    EXPECT_EQ(surface.currentInstrument(), 3);
    EXPECT_EQ(surface.textColor(), QColor(238, 43, 35, 255));
    EXPECT_TRUE(surface.pageKey().isEmpty());
    EXPECT_EQ(surface.page(), 0);
    EXPECT_EQ(surface.innerIndex(), 0);
    EXPECT_EQ(surface.getImage().format(), QImage::Format_ARGB32_Premultiplied);
    // The widget and both layers share one size from the start; resizing has to keep the three
    // equal.
    EXPECT_EQ(surface.getLowerImage().size(), surface.getImage().size());
    EXPECT_EQ(surface.size(), surface.getImage().size());
    EXPECT_TRUE(isBlank(surface.getImage()));
    // These indexes have no instrument object, so a caller of instrument() must be ready for null.
    // Having none does not mean having no cursor: 5 gets one of its own in the cursor test.
    for (int kind : {0, 1, 5, 10})
        EXPECT_EQ(surface.instrument(kind), nullptr) << kind;
    for (int kind : {2, 3, 4, 6, 7, 8, 9, 11})
        EXPECT_NE(surface.instrument(kind), nullptr) << kind;
    EXPECT_NE(surface.currentTextTool(), nullptr);
}

TEST(ImageArea, TheSamePageAgainChangesNothingUnlessReconnecting)
{
    ImageArea surface;
    surface.resizeImages(400, 300);
    QSignalSpy loads(&surface, &ImageArea::sig_sendLoadOf);
    QSignalSpy reconnections(&surface, &ImageArea::sig_sendChangeReconnection);

    // After the page key come the id, the page number and the inner index, then two flags:
    // reconnecting, and whether the page is a board. The result tells whether the call counted as
    // a page change.
    EXPECT_TRUE(surface.setPageInfo(QStringLiteral("/pptImage-7-c1-2-0"), QStringLiteral("c1"), 2, 0, false, false));
    ASSERT_EQ(loads.count(), 1);
    EXPECT_EQ(loads.at(0).at(0).toString(), QStringLiteral("/pptImage-7-c1-2-0"));
    EXPECT_EQ(loads.at(0).at(1).toString(), QStringLiteral("c1"));
    EXPECT_EQ(loads.at(0).at(2).toInt(), 2);
    EXPECT_EQ(loads.at(0).at(3).toInt(), 0);
    EXPECT_EQ(loads.at(0).at(4).toBool(), false);

    // The ink is the witness: a page change clears the board image, so ink that survives the next
    // call shows that the call did nothing.
    inkSquare(surface, QRect(10, 10, 20, 20));
    // The id is not part of what a page is.
    EXPECT_FALSE(surface.setPageInfo(QStringLiteral("/pptImage-7-c1-2-0"), QStringLiteral("other"), 2, 0, false, false));
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(reconnections.count(), 0);
    EXPECT_EQ(alphaAt(surface.getImage(), QPoint(15, 15)), 255);

    // The same page with the reconnecting flag goes the whole way of a change: one reconnection
    // signal, a second load and a cleared image.
    EXPECT_TRUE(surface.setPageInfo(QStringLiteral("/pptImage-7-c1-2-0"), QStringLiteral("c1"), 2, 0, true, false));
    ASSERT_EQ(reconnections.count(), 1);
    EXPECT_EQ(reconnections.at(0).at(0).toBool(), false);
    EXPECT_EQ(loads.count(), 2);
    EXPECT_TRUE(isBlank(surface.getImage()));

    // Another page, another inner index: a change each.
    EXPECT_TRUE(surface.setPageInfo(QStringLiteral("/pptImage-7-c1-3-0"), QStringLiteral("c1"), 3, 0, false, false));
    EXPECT_TRUE(surface.setPageInfo(QStringLiteral("/pptImage-7-c1-3-1"), QStringLiteral("c1"), 3, 1, false, false));
    // Two loads so far, one for page 3 and one for inner index 1 make four.
    EXPECT_EQ(loads.count(), 4);
    EXPECT_EQ(surface.innerIndex(), 1);
}

TEST(ImageArea, APageChangeKeepsTheUndoStackAndTheInstrument)
{
    auto surface = shownSurface(400, 300);
    // 6 differs from the starting instrument 3, so a reset to the default at the page change would
    // show below.
    surface->setInstrument(6);
    drag(*surface, {QPoint(20, 20), QPoint(80, 80)});
    ASSERT_EQ(surface->undoCount(), 1);
    EXPECT_TRUE(surface->setPageInfo(QStringLiteral("/pptImage-7-c1-4-0"), QStringLiteral("c1"), 4, 0, false, false));
    EXPECT_EQ(surface->undoCount(), 1);
    EXPECT_EQ(surface->currentInstrument(), 6);
}

TEST(ImageArea, APressDuringAStrokeIsIgnored)
{
    auto surface = shownSurface();
    Elements elements(*surface);
    press(*surface, QPoint(100, 100));
    move(*surface, QPoint(160, 120));
    ASSERT_TRUE(surface->isPaint());

    // A right press while the pencil draws: no eraser, no change of instrument.
    press(*surface, QPoint(200, 200), Qt::RightButton);
    EXPECT_EQ(surface->currentInstrument(), 3);
    release(*surface, QPoint(200, 200), Qt::RightButton);
    EXPECT_EQ(surface->currentInstrument(), 3);
    // The right release must not finish the stroke either; an element counted here would mean that
    // the pencil's line was cut short.
    EXPECT_EQ(elements.count(), 0);

    // A second left press, as a platform may send one, starts nothing either.
    QMouseEvent again(QEvent::MouseButtonPress, QPointF(300, 300), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface.get(), &again);
    release(*surface, QPoint(170, 125));
    ASSERT_EQ(elements.count(), 1);
    EXPECT_EQ(elements.device(0)->type, 3);
    // An x of 100 shows that the element began at the first press and not at 200 or 300, where the
    // ignored presses were.
    EXPECT_EQ(elements.device(0)->points.first().x, 100);
    EXPECT_FALSE(surface->isPaint());
    EXPECT_EQ(surface->undoCount(), 1);
}

// A right-button drag erases with the eraser and gives back the instrument it interrupted;
// with index 0 the eraser stays.
TEST(ImageArea, RightButtonErasesAndReturnsToTheInstrument)
{
    struct Case
    {
        int selected;
        int afterwards;
    };
    for (const Case &c : {Case{3, 3}, Case{6, 6}, Case{9, 9}, Case{0, 2}}) {
        SCOPED_TRACE(c.selected);
        auto surface = shownSurface();
        surface->setEraserSize(30);
        surface->setInstrument(c.selected);
        // The layer is opaque at first, because on a blank page an erased pixel could not be told
        // from an untouched one.
        surface->setImage(filledLayer(*surface));
        Elements elements(*surface);

        drag(*surface, {QPoint(100, 100), QPoint(200, 100)}, Qt::RightButton);

        ASSERT_EQ(elements.count(), 1);
        const device_struct *eraser = elements.device(0);
        ASSERT_NE(eraser, nullptr);
        EXPECT_EQ(eraser->type, 2);
        EXPECT_FALSE(eraser->color.isValid());
        EXPECT_EQ(eraser->line_width, 30);
        EXPECT_EQ(surface->currentInstrument(), c.afterwards);
        // An eraser 30 wide moving along y = 100 reaches from about 85 to 115, so the point at 100
        // is cleared and the one at 130 keeps its ink.
        EXPECT_EQ(alphaAt(surface->getImage(), QPoint(150, 100)), 0);
        EXPECT_EQ(alphaAt(surface->getImage(), QPoint(150, 130)), 255);
        EXPECT_FALSE(surface->isPaint());
    }
}

TEST(ImageArea, IndexZeroReachesNoInstrumentAndShowsTheArrow)
{
    auto surface = shownSurface();
    QSignalSpy laser(surface.get(), &ImageArea::sig_sendLaserPen);
    Elements elements(*surface);
    surface->setInstrument(0);
    move(*surface, QPoint(50, 50));
    EXPECT_EQ(surface->cursor().shape(), Qt::ArrowCursor);
    drag(*surface, {QPoint(50, 50), QPoint(150, 150)});
    // With the pencil the same hover would have reported a laser position; with index 0 neither
    // the hover nor the drag may send one.
    EXPECT_EQ(laser.count(), 0);
    EXPECT_EQ(elements.count(), 0);
    EXPECT_TRUE(isBlank(surface->getImage()));
}

// The cursor set at the next move, by instrument; 1 and 10 keep the one they find.
TEST(ImageArea, TheCursorOfEachInstrument)
{
    struct Case
    {
        int index;
        QSize size; // empty: a standard cursor
        QPoint hotSpot;
    };
    // The hot spot is half the size rounded down, so 46 gives 23 and 13 gives 6; the exception is
    // 3, whose hot spot is the top left corner.
    const Case cases[] = {
        {2, QSize(46, 46), QPoint(23, 23)}, {3, QSize(32, 32), QPoint(0, 0)}, {4, QSize(13, 13), QPoint(6, 6)},
        {5, QSize(24, 24), QPoint(12, 12)}, {6, QSize(13, 13), QPoint(6, 6)}, {7, QSize(13, 13), QPoint(6, 6)},
        {8, QSize(13, 13), QPoint(6, 6)},   {9, QSize(13, 13), QPoint(6, 6)}, {11, QSize(13, 13), QPoint(6, 6)},
    };
    auto surface = shownSurface();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        surface->setInstrument(c.index);
        // Each case moves to a point of its own, (12, 10) for index 2, so the mouse position
        // really changes before the cursor is read.
        move(*surface, QPoint(10 + c.index, 10));
        const QCursor cursor = surface->cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.pixmap().size(), c.size);
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
    }
    for (int keeps : {1, 10}) {
        // Index 0 puts up the arrow first, a known cursor that 1 and 10 can then be seen to leave
        // alone.
        surface->setInstrument(0);
        move(*surface, QPoint(30, 30));
        surface->setInstrument(keeps);
        move(*surface, QPoint(40, 40));
        EXPECT_EQ(surface->cursor().shape(), Qt::ArrowCursor) << keeps;
    }
}

TEST(ImageArea, AnEraserSizeBeforeTheFirstEraserCursorOnlyStoresIt)
{
    auto surface = shownSurface();
    surface->setEraserSize(30);
    surface->setInstrument(2);
    move(*surface, QPoint(50, 50));
    // Without a size set the eraser cursor is 46 x 46, as in the test above; 30 shows that the
    // stored size is used when the cursor is first made.
    EXPECT_EQ(surface->cursor().pixmap().size(), QSize(30, 30));
    // Later sizes remake the cursor; it shows at the next move.
    surface->setEraserSize(60.7);
    move(*surface, QPoint(60, 50));
    // The fraction is cut off, not rounded: 60.7 gives 60.
    EXPECT_EQ(surface->cursor().pixmap().size(), QSize(60, 60));
}

TEST(ImageArea, LaserPositionsLeaveInTenThousandthsOfTheSurface)
{
    auto surface = shownSurface(800, 600);
    QSignalSpy laser(surface.get(), &ImageArea::sig_sendLaserPen);
    move(*surface, QPoint(400, 300));
    move(*surface, QPoint(799, 1));
    ASSERT_EQ(laser.count(), 2);
    EXPECT_EQ(laser.at(0).at(0).toPoint(), QPoint(5000, 5000));
    EXPECT_EQ(laser.at(1).at(0).toPoint(), QPoint(9987, 16)); // 7990000 / 800, 10000 / 600, truncated

    // The pointer arrives where it presses (hovering), the press hides it, and nothing is
    // reported while the stroke runs.
    press(*surface, QPoint(100, 100));
    move(*surface, QPoint(150, 150));
    release(*surface, QPoint(150, 150));
    // Two earlier reports, the hover at (100, 100) and the hiding at the press make four; the move
    // to (150, 150) and the release add none.
    ASSERT_EQ(laser.count(), 4);
    // 100 * 10000 / 800 is 1250 and 100 * 10000 / 600 is 1666.67, truncated. Hiding is sent as
    // (-1, -1), which no point on the surface can give.
    EXPECT_EQ(laser.at(2).at(0).toPoint(), QPoint(1250, 1666));
    EXPECT_EQ(laser.at(3).at(0).toPoint(), QPoint(-1, -1));

    // Leaving the surface with the pencil hides it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(surface.get(), &leave);
    ASSERT_EQ(laser.count(), 5);
    EXPECT_EQ(laser.at(4).at(0).toPoint(), QPoint(-1, -1));
    // Neither selecting 6 nor leaving with it selected sends anything, so the count stays at five.
    surface->setInstrument(6);
    QCoreApplication::sendEvent(surface.get(), &leave);
    EXPECT_EQ(laser.count(), 5);
}

TEST(ImageArea, AnotherParticipantsLaserPointIsPlacedHiddenAndAnimated)
{
    auto surface = shownSurface(800, 600);
    // The marker is made only when the first point is shown, so until then callers get null.
    EXPECT_EQ(surface->laserMarker(), nullptr);
    surface->showLaserPoint(QPoint(5000, 5000));
    QLabel *marker = surface->laserMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    ASSERT_EQ(marker->size(), QSize(24, 24));
    // 5000 ten-thousandths of 800 x 600 is (400, 300). The marker is centred on the point, so its
    // own position is 12 less each way, (388, 288).
    EXPECT_EQ(marker->pos() + QPoint(12, 12), QPoint(400, 300));

    // A visible marker glides to the next point.
    surface->showLaserPoint(QPoint(2500, 2500));
    // The lookup works only while the animation is a child of the surface.
    auto *animation = surface->findChild<QPropertyAnimation *>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    EXPECT_EQ(animation->duration(), 100);
    EXPECT_EQ(animation->propertyName(), QByteArray("pos"));
    const QPoint target(200 - marker->width() / 2, 150 - marker->height() / 2);
    // The glide lasts 100 ms; the far longer limit leaves room for a slow machine and costs
    // nothing when the target is reached early.
    EXPECT_TRUE(testsupport::waitUntil([&] { return marker->pos() == target; }, 10000));

    // Only x is negative here, and that is enough to hide the marker.
    surface->showLaserPoint(QPoint(-1, 0));
    EXPECT_FALSE(marker->isVisible());
    // A hidden marker jumps: shown at once where it belongs.
    surface->showLaserPoint(QPoint(10000, 0));
    EXPECT_TRUE(marker->isVisible());
    // The position is not held inside the surface: for the top right corner the marker sits at
    // (788, -12), partly outside.
    EXPECT_EQ(marker->pos(), QPoint(800 - marker->width() / 2, -marker->height() / 2));
    surface->hideLaserPoint();
    EXPECT_FALSE(marker->isVisible());
}

TEST(ImageArea, ResizingToTheSameSizeKeepsTheDrawingAndToAnotherClearsIt)
{
    ImageArea surface;
    surface.resizeImages(400, 300);
    inkSquare(surface, QRect(10, 10, 20, 20));
    surface.resizeImages(QSize(400, 300));
    EXPECT_EQ(alphaAt(surface.getImage(), QPoint(15, 15)), 255);
    // A change of the width alone is enough to clear the drawing.
    surface.resizeImages(500, 300);
    EXPECT_EQ(surface.size(), QSize(500, 300));
    EXPECT_EQ(surface.getImage().size(), QSize(500, 300));
    EXPECT_EQ(surface.getLowerImage().size(), QSize(500, 300));
    EXPECT_TRUE(isBlank(surface.getImage()));
}

TEST(ImageArea, ClearImagesEmptiesBothLayers)
{
    ImageArea surface;
    surface.resizeImages(200, 100);
    // Both layers are filled first, since layers that were blank already would pass without any
    // clearing.
    surface.setImage(filledLayer(surface));
    surface.setLowerImage(filledLayer(surface));
    surface.clearImages();
    EXPECT_TRUE(isBlank(surface.getImage()));
    EXPECT_TRUE(isBlank(surface.getLowerImage()));
}

TEST(ImageArea, KindsWithoutAnInstrumentDrawNothing)
{
    ImageArea surface;
    surface.resizeImages(400, 300);
    // 12, -1 and 1000 lie outside the instrument indexes 0 to 11, so the kind has to be
    // range-checked before any lookup; the others are indexes whose instrument is null.
    for (int kind : {0, 1, 5, 10, 12, -1, 1000}) {
        auto element = deviceElement(kind, {QPointF(10, 10), QPointF(200, 200), QPointF(300, 100)}, 8);
        surface.drawPen(element.get());
        EXPECT_TRUE(isBlank(surface.getImage())) << kind;
    }
    surface.drawPen(nullptr);
    // The caller keeps the element: drawing a shape leaves it as it was.
    auto rectangle = deviceElement(6, {QPointF(10, 10), QPointF(100, 100)}, 2);
    surface.drawPen(rectangle.get());
    EXPECT_EQ(rectangle->points.size(), 2);
    // This also shows that the surface does draw, so the blank images above are due to the kinds.
    EXPECT_FALSE(isBlank(surface.getImage()));
}

TEST(ImageArea, DrawImageUnderShowsOnlyWhereTheBoardIsTransparent)
{
    ImageArea surface;
    surface.resizeImages(100, 100);
    inkSquare(surface, QRect(0, 0, 50, 100));
    QImage under(100, 100, QImage::Format_ARGB32);
    under.fill(QColor(0, 200, 0));
    surface.drawImageUnder(under);
    // Both colours are opaque, so the premultiplied format stores them exactly and they can be
    // compared for equality.
    EXPECT_EQ(surface.getImage().pixelColor(25, 50), QColor(30, 30, 30));
    EXPECT_EQ(surface.getImage().pixelColor(75, 50), QColor(0, 200, 0));
}

// Each stroke pushes one entry; the stack keeps the last 10, and undo restores both layers.
TEST(ImageArea, TheUndoStackKeepsTenStrokesAndRestoresBothLayers)
{
    auto surface = shownSurface(800, 600);
    // The flag makes the pencil draw its halo into the lower layer; without it that layer would
    // stay blank and the checks on it would prove nothing.
    surface->setInstrumentsFlag(true);
    // Stroke i runs at y = 20 + 40 * i, from 20 to 420, far enough apart for each to be checked in
    // a band of its own 20 pixels high.
    for (int i = 0; i < 11; ++i)
        drag(*surface, {QPoint(20, 20 + 40 * i), QPoint(120, 20 + 40 * i), QPoint(220, 22 + 40 * i)});
    EXPECT_EQ(surface->undoCount(), 10);
    const QImage allBoard = surface->getImage();

    surface->undo();
    // The band from 410 to 429 holds only the last stroke, at 420; the one before, at 380, must
    // remain.
    EXPECT_EQ(inkCount(surface->getImage(), QRect(0, 20 + 400 - 10, 800, 20)), 0);
    EXPECT_EQ(inkCount(surface->getLowerImage(), QRect(0, 20 + 400 - 10, 800, 20)), 0);
    EXPECT_GT(inkCount(surface->getImage(), QRect(0, 20 + 360 - 10, 800, 20)), 0);
    surface->redo();
    EXPECT_EQ(surface->getImage(), allBoard);

    // Two more undos than there are entries: those beyond the end must do nothing.
    for (int i = 0; i < 12; ++i)
        surface->undo();
    // The first stroke's entry was dropped: undoing all that is left keeps it.
    EXPECT_GT(inkCount(surface->getImage(), QRect(0, 10, 800, 20)), 0);
    EXPECT_EQ(inkCount(surface->getImage(), QRect(0, 50, 800, 20)), 0);
    EXPECT_GT(inkCount(surface->getLowerImage(), QRect(0, 10, 800, 20)), 0);

    // A stroke after an undo drops what could have been redone.
    surface->redo();
    drag(*surface, {QPoint(300, 500), QPoint(400, 500)});
    surface->redo();
    // The first redo brought back the stroke at y = 60. The one at 100 was next, but the new
    // stroke at 500 discarded it, so the second redo finds nothing.
    EXPECT_EQ(inkCount(surface->getImage(), QRect(0, 90, 800, 20)), 0);
}

TEST(ImageArea, PushingNoCommandIsIgnored)
{
    ImageArea surface;
    surface.pushUndoCommand(nullptr);
    EXPECT_EQ(surface.undoCount(), 0);
    // With an empty stack both calls must simply return; there is nothing to compare afterwards.
    surface.undo();
    surface.redo();
}

// Destroying a surface whose worker still draws waits for the drawing in hand and frees what
// was queued; nothing arrives afterwards.
TEST(ImageArea, DestructionWhileTheWorkerIsBusy)
{
    // Taken before the surface exists, so that records left by surfaces of earlier tests are not
    // counted.
    const qint64 mark = reportlog::mark();
    PenList heavy;
    for (int s = 0; s < 400; ++s) {
        auto stroke = deviceElement(3, {}, 3);
        // The remainders keep x within 10 to 789 and y within 10 to 589, inside the 800 x 600
        // surface.
        for (int p = 0; p < 60; ++p)
            stroke->points.append(penPointAt(QPointF(10 + (s * 7 + p * 13) % 780, 10 + (s * 5 + p * 3) % 580), 3.0f));
        heavy.pens.append(stroke.release());
    }
    int images = 0;
    {
        auto surface = std::make_unique<ImageArea>();
        surface->resizeImages(800, 600);
        // The receiver owns each image it is given and has to delete it.
        QObject::connect(surface.get(), &ImageArea::sig_receiveImage, [&](QImage *image, int) {
            ++images;
            delete image;
        });
        // Twenty lists of 400 strokes with 60 points each are 480,000 points, meant to keep the
        // worker busy past the end of this block.
        for (int i = 0; i < 20; ++i)
            surface->receivePenList(heavy);
        // A page load is queued behind the lists, so destruction meets a waiting request of each
        // sort.
        surface->setPageInfo(QStringLiteral("/pptImage-busy-c-1-0"), QStringLiteral("c"), 1, 0, false, false);
    }
    // The condition never holds, so this waits the full 100 ms and gives a late image the chance
    // to arrive and be counted.
    testsupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(images, 0);
    const auto records = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")), QStringLiteral("ImageArea::~ImageArea"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().value(QStringLiteral("content")).toObject().value(QStringLiteral("mask")).toString(),
              QStringLiteral("the imagearea is deleted"));
}
