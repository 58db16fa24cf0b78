// The pencil with pixel probes: the click dot and its points, which mouse samples it keeps, the
// width bounds, received strokes of few points, the tablet path from pen events delivered
// through the window system, and the halo on the lower layer.
#include "surfacetestsupport.h"

#include "pencilinstrument.h"

#include <whiteboard/imagearea.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace surfacetest;

namespace {

// A clock the test sets before each event.
struct Clock
{
    qint64 now = 1000;
    std::function<qint64()> reader()
    {
        return [this] { return now; };
    }
};

PencilInstrument *pencilOf(ImageArea &surface)
{
    return qobject_cast<PencilInstrument *>(surface.instrument(3));
}

QPointF at(const PenPoint &point)
{
    return QPointF(point.x, point.y);
}

// The thickest column of ink between the rows, over the columns given.
int thickest(const QImage &image, int fromX, int toX, int top, int bottom)
{
    int most = 0;
    for (int x = fromX; x <= toX; ++x)
        most = qMax(most, inkCount(image, QRect(x, top, 1, bottom - top + 1), 60));
    return most;
}

bool isHalo(const QColor &c)
{
    return c.alpha() > 200 && c.red() == 250 && c.green() == 240 && c.blue() == 250;
}

} // namespace

TEST(Pencil, AClickIsADotOfThePenWidthWithThreeEqualPoints)
{
    auto surface = shownSurface();
    Elements elements(*surface);
    click(*surface, QPoint(300, 200));
    ASSERT_EQ(elements.count(), 1);
    const device_struct *element = elements.device(0);
    EXPECT_EQ(element->type, 3);
    EXPECT_EQ(element->line_width, 3);
    EXPECT_FALSE(element->is_use_tablet);
    EXPECT_EQ(element->color, QColor(238, 43, 35));
    ASSERT_EQ(element->points.size(), 3);
    for (const PenPoint &point : element->points)
        EXPECT_EQ(at(point), QPointF(300, 200));
    EXPECT_EQ(element->points.at(0).pressure, 3.0f);
    EXPECT_EQ(element->points.at(1).pressure, 3.0f);
    EXPECT_EQ(element->points.at(2).pressure, 0.5f);

    const QImage live = surface->getImage();
    const QRect dot = inkBox(live, 40);
    EXPECT_TRUE(dot.contains(QPoint(300, 200)));
    EXPECT_GE(dot.width(), 2);
    EXPECT_LE(dot.width(), 4);

    ImageArea receiver;
    receiver.resizeImages(800, 600);
    receiver.drawPen(element);
    EXPECT_EQ(receiver.getImage(), live);
}

// Samples that go on straight are kept only 4 pixels and 25 milliseconds after the last kept
// one; a turn is kept at once.
TEST(Pencil, KeepsTurnsAndFarLateSamplesAndDropsTheRest)
{
    auto surface = shownSurface();
    Clock clock;
    pencilOf(*surface)->setClock(clock.reader());
    Elements elements(*surface);

    clock.now = 1000;
    press(*surface, QPoint(100, 100));
    clock.now = 1005;
    move(*surface, QPoint(101, 100)); // 1 pixel: dropped
    clock.now = 1010;
    move(*surface, QPoint(109, 100)); // 9 pixels but 10 ms: dropped
    clock.now = 1030;
    move(*surface, QPoint(110, 100)); // 10 pixels, 30 ms: kept (the platform sends no move in place)
    clock.now = 1031;
    move(*surface, QPoint(111, 105)); // a turn, 1 ms later: kept
    clock.now = 1033;
    move(*surface, QPoint(112, 110)); // straight on, 2 ms: dropped
    clock.now = 1060;
    release(*surface, QPoint(112, 110));

    ASSERT_EQ(elements.count(), 1);
    const QVector<PenPoint> &points = elements.device(0)->points;
    ASSERT_EQ(points.size(), 6);
    const QPointF expected[] = {{100, 100}, {100, 100}, {100, 100}, {110, 100}, {111, 105}, {112, 110}};
    const qint64 times[] = {1000, 1000, 1000, 1030, 1031, 1060};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(at(points.at(i)), expected[i]) << i;
        EXPECT_EQ(points.at(i).time, times[i]) << i;
    }
    EXPECT_EQ(points.last().pressure, 0.5f);
    // The width of a kept sample follows the speed: a standing start, so above the pen width.
    EXPECT_GT(points.at(3).pressure, 3.0f);
}

// With pen width 3 the speed width stays within 1.5 and 6: it falls when the pen is fast and
// rises when it is slow, a little per sample.
TEST(Pencil, TheSpeedWidthStaysWithinHalfAndTwiceThePenWidth)
{
    struct Case
    {
        const char *name;
        int stepMs; // per 8 pixels
        float towards;
    };
    for (const Case &c : {Case{"fast", 1, 1.5f}, Case{"slow", 200, 6.0f}}) {
        SCOPED_TRACE(c.name);
        auto surface = shownSurface();
        Clock clock;
        pencilOf(*surface)->setClock(clock.reader());
        Elements elements(*surface);
        press(*surface, QPoint(20, 300));
        // A gentle wave, so that every sample turns a little and is kept.
        for (int i = 1; i <= 90; ++i) {
            clock.now += c.stepMs;
            move(*surface, QPoint(20 + 8 * i, 300 + (i % 2) * 3));
        }
        clock.now += c.stepMs;
        release(*surface, QPoint(20 + 8 * 91, 300));
        ASSERT_EQ(elements.count(), 1);
        const QVector<PenPoint> &points = elements.device(0)->points;
        ASSERT_GT(points.size(), 60);
        for (int i = 0; i < points.size() - 1; ++i) {
            EXPECT_GE(points.at(i).pressure, 1.5f) << i;
            EXPECT_LE(points.at(i).pressure, 6.0f) << i;
        }
        EXPECT_NEAR(points.at(points.size() - 2).pressure, c.towards, 0.6f);
        const int thickness = thickest(surface->getImage(), 100, 700, 280, 320);
        EXPECT_GE(thickness, c.towards < 3 ? 1 : 5);
        EXPECT_LE(thickness, c.towards < 3 ? 4 : 10);
    }
}

TEST(Pencil, ReceivedStrokesOfFewPoints)
{
    auto stroke = [](const QVector<QPointF> &points) { return deviceElement(3, points, 3, QColor(20, 90, 200)); };
    ImageArea surface;
    surface.resizeImages(800, 600);

    // Two points draw nothing.
    surface.drawPen(stroke({QPointF(100, 100), QPointF(300, 100)}).get());
    EXPECT_TRUE(isBlank(surface.getImage()));

    // Three: a dot at the first point, of its width.
    auto three = stroke({QPointF(100, 100), QPointF(300, 300), QPointF(500, 100)});
    three->points[0].pressure = 6;
    surface.drawPen(three.get());
    QRect dot = inkBox(surface.getImage(), 40);
    EXPECT_TRUE(dot.contains(QPoint(100, 100)));
    EXPECT_GE(dot.width(), 5);
    EXPECT_LE(dot.width(), 7);
    surface.clearImages();

    // Four: two curve pieces through the midpoints and a tail to the last point.
    surface.drawPen(stroke({QPointF(100, 400), QPointF(200, 400), QPointF(300, 400), QPointF(400, 400)}).get());
    const QImage four = surface.getImage();
    EXPECT_GT(alphaAt(four, QPoint(160, 400)), 128); // the first piece, from 150
    EXPECT_GT(alphaAt(four, QPoint(240, 400)), 128); // the second, to 250
    EXPECT_GT(alphaAt(four, QPoint(330, 400)), 0);   // the tail, narrowing to 400
    EXPECT_EQ(alphaAt(four, QPoint(120, 400)), 0);   // nothing before the first midpoint
    EXPECT_EQ(inkBox(four).right(), 400);

    // A tablet stroke of three points is a dot of the first point's width too.
    surface.clearImages();
    auto pen = stroke({QPointF(600, 200), QPointF(600, 250), QPointF(650, 250)});
    pen->is_use_tablet = true;
    surface.drawPen(pen.get());
    dot = inkBox(surface.getImage(), 40);
    EXPECT_TRUE(dot.contains(QPoint(600, 200)));
    EXPECT_LE(dot.height(), 4);
}

// Pen events with pressure on: widths from the pressure curve, positions from the mean of the
// last 10 samples, and the element marked as drawn with a tablet.
TEST(Pencil, TheTabletPathMapsPressureAndSmoothsPositions)
{
    IniValue pressure(QStringLiteral("/pencilpressure/enable"), true);
    auto surface = shownSurface();
    Elements elements(*surface);
    QVector<QPointF> path;
    for (int x = 100; x <= 200; x += 10)
        path << QPointF(x, 100);
    penStroke(*surface, path, 0.5);

    ASSERT_EQ(elements.count(), 1);
    const device_struct *element = elements.device(0);
    EXPECT_TRUE(element->is_use_tablet);
    EXPECT_EQ(element->line_width, 3);
    ASSERT_EQ(element->points.size(), 3 + 10 + 9);
    // The curve gives about 0.736 at half pressure: 2.21 pixels with pen width 3.
    for (const PenPoint &point : element->points) {
        EXPECT_NEAR(point.pressure, 0.736f * 3, 0.01f);
        EXPECT_EQ(point.time, 0);
    }
    // The mean trails the pen: after the first move 9 slots still hold the press.
    EXPECT_EQ(at(element->points.at(0)), QPointF(100, 100));
    EXPECT_NEAR(element->points.at(3).x, 101, 1e-9);
    EXPECT_NEAR(element->points.at(4).x, 103, 1e-9);
    EXPECT_NEAR(element->points.at(5).x, 106, 1e-9);
    // ... and runs out to where the pen lifted.
    EXPECT_EQ(at(element->points.last()), QPointF(200, 100));
    EXPECT_GT(alphaAt(surface->getImage(), QPoint(150, 100)), 128);
    EXPECT_FALSE(surface->isPaint());
}

TEST(Pencil, MouseEventsAreIgnoredDuringAPenStroke)
{
    IniValue pressure(QStringLiteral("/pencilpressure/enable"), true);
    auto surface = shownSurface();
    Elements elements(*surface);
    QSignalSpy laser(surface.get(), &ImageArea::sig_sendLaserPen);

    pen(*surface, QPointF(100, 100), 0.6, Qt::LeftButton);
    pen(*surface, QPointF(140, 100), 0.6, Qt::LeftButton);
    // The mouse elsewhere, as another device or the platform would move it.
    move(*surface, QPoint(500, 400));
    press(*surface, QPoint(500, 400));
    move(*surface, QPoint(600, 450));
    release(*surface, QPoint(600, 450));
    EXPECT_EQ(laser.count(), 0);
    EXPECT_EQ(elements.count(), 0);
    EXPECT_EQ(inkCount(surface->getImage(), QRect(450, 350, 200, 150)), 0);

    pen(*surface, QPointF(180, 100), 0.6, Qt::LeftButton);
    pen(*surface, QPointF(180, 100), 0.6, Qt::NoButton);
    ASSERT_EQ(elements.count(), 1);
    EXPECT_TRUE(elements.device(0)->is_use_tablet);
}

// Which tablet events the surface takes: with pressure off none, so the platform makes mouse
// events of them; with it on every one, but only the pencil draws, and only with the pen tip.
TEST(Pencil, PenInputWithPressureOnAndOff)
{
    {
        SCOPED_TRACE("pressure off: the mouse path");
        auto surface = shownSurface();
        Elements elements(*surface);
        penStroke(*surface, {QPointF(100, 200), QPointF(160, 230), QPointF(220, 200), QPointF(300, 240)}, 0.9);
        ASSERT_EQ(elements.count(), 1);
        EXPECT_FALSE(elements.device(0)->is_use_tablet);
        EXPECT_EQ(at(elements.device(0)->points.first()), QPointF(100, 200));
        EXPECT_EQ(at(elements.device(0)->points.last()), QPointF(300, 240));
        EXPECT_FALSE(isBlank(surface->getImage()));
    }
    IniValue pressure(QStringLiteral("/pencilpressure/enable"), true);
    {
        SCOPED_TRACE("pressure on, the line current: taken and dropped");
        auto surface = shownSurface();
        surface->setInstrument(4);
        Elements elements(*surface);
        penStroke(*surface, {QPointF(100, 200), QPointF(300, 200)}, 0.9);
        EXPECT_EQ(elements.count(), 0);
        EXPECT_TRUE(isBlank(surface->getImage()));
    }
    {
        SCOPED_TRACE("pressure on, the middle button and the eraser end");
        auto surface = shownSurface();
        Elements elements(*surface);
        pen(*surface, QPointF(100, 200), 0.9, Qt::MiddleButton);
        pen(*surface, QPointF(200, 200), 0.9, Qt::MiddleButton);
        pen(*surface, QPointF(200, 200), 0.9, Qt::NoButton);
        penStroke(*surface, {QPointF(100, 300), QPointF(300, 300)}, 0.9);
        EXPECT_EQ(elements.count(), 1);
        EXPECT_EQ(inkCount(surface->getImage(), QRect(0, 150, 800, 100)), 0);
        surface->clearImages();
        pen(*surface, QPointF(100, 400), 0.9, Qt::LeftButton, QTabletEvent::Eraser);
        pen(*surface, QPointF(300, 400), 0.9, Qt::LeftButton, QTabletEvent::Eraser);
        pen(*surface, QPointF(300, 400), 0.9, Qt::NoButton, QTabletEvent::Eraser);
        EXPECT_EQ(elements.count(), 1);
        EXPECT_TRUE(isBlank(surface->getImage()));
    }
    {
        SCOPED_TRACE("pressure on, the barrel button: left to the mouse, which erases");
        auto surface = shownSurface();
        surface->setImage(filledLayer(*surface));
        Elements elements(*surface);
        pen(*surface, QPointF(100, 200), 0.9, Qt::RightButton);
        pen(*surface, QPointF(300, 200), 0.9, Qt::RightButton);
        pen(*surface, QPointF(300, 200), 0.9, Qt::NoButton);
        ASSERT_EQ(elements.count(), 1);
        EXPECT_EQ(elements.device(0)->type, 2);
        EXPECT_EQ(surface->currentInstrument(), 3);
    }
}

// The halo: a near-white copy two pixels wider on the lower layer, only while the flag is on.
TEST(Pencil, TheHaloOnlyWithTheFlag)
{
    IniValue pressure(QStringLiteral("/pencilpressure/enable"), true);
    const QVector<QPoint> mousePath{QPoint(100, 100), QPoint(180, 130), QPoint(260, 100), QPoint(340, 140)};
    const QVector<QPointF> penPath{QPointF(100, 300), QPointF(150, 310), QPointF(200, 300), QPointF(250, 320),
                                   QPointF(300, 300), QPointF(350, 310)};
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "flag on" : "flag off");
        auto surface = shownSurface();
        surface->setInstrumentsFlag(flag);
        Elements elements(*surface);
        drag(*surface, mousePath);
        penStroke(*surface, penPath, 0.7);
        ASSERT_EQ(elements.count(), 2);
        const QImage lower = surface->getLowerImage();
        if (!flag) {
            EXPECT_TRUE(isBlank(lower));
        } else {
            EXPECT_GT(countWhere(lower.copy(0, 50, 800, 150), isHalo), 100);  // the mouse stroke's
            EXPECT_GT(countWhere(lower.copy(0, 250, 800, 120), isHalo), 100); // the pen stroke's
            // Wider than the stroke: it shows beside the ink of the board.
            EXPECT_GT(inkCount(lower, 100), inkCount(surface->getImage(), 100));
        }

        // Received strokes draw their halo by the same flag.
        ImageArea receiver;
        receiver.resizeImages(800, 600);
        receiver.setInstrumentsFlag(flag);
        receiver.drawPen(elements.at(0));
        receiver.drawPen(elements.at(1));
        EXPECT_EQ(isBlank(receiver.getLowerImage()), !flag);
        EXPECT_FALSE(isBlank(receiver.getImage()));
    }
}
