// The whole Linux road of a pen: Qt tablet events made through the window-system interface, the
// driver library of the tests' folder that turns them into packets, the packet conversion, and
// the drawing surface that draws them.
#include "qwindowstabletsupport.h"
#include "surfacetestsupport.h"
#include "wintabfunctions.h"

#include <whiteboard/wintabsupport.h>

#include <testsupport/messagelog.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

using namespace surfacetest;

namespace {

QPointF at(const PenPoint &point)
{
    return QPointF(point.x, point.y);
}

class TabletRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WintabFunctions::unload();
        WintabSupport::init();
        ASSERT_TRUE(QWindowsTabletSupport::current()) << "the driver library beside the tests";
    }
    void TearDown() override
    {
        delete QWindowsTabletSupport::current();
        WintabFunctions::unload();
    }

    // Hover at the start, then down with rising pressure along the path, then up.
    static void stroke(ImageArea &surface)
    {
        pen(surface, QPointF(100, 100), 0, Qt::NoButton);
        for (int i = 0; i <= 10; ++i)
            pen(surface, QPointF(100 + 20 * i, 100), 0.1 + 0.09 * i, Qt::LeftButton);
        pen(surface, QPointF(300, 100), 0, Qt::NoButton);
    }
};

} // namespace

TEST_F(TabletRoad, APenDrawsAPressureStrokeThroughTheDriver)
{
    IniValue pressure(QStringLiteral("/pencilpressure/enable"), true);
    auto surface = shownSurface();
    Elements elements(*surface);
    stroke(*surface);

    ASSERT_EQ(elements.count(), 1);
    const device_struct *element = elements.device(0);
    EXPECT_TRUE(element->is_use_tablet);
    ASSERT_GT(element->points.size(), 10);
    EXPECT_EQ(at(element->points.first()), QPointF(100, 100));
    // The widths follow the pen's pressure.
    EXPECT_LT(element->points.first().pressure, element->points.last().pressure);
    EXPECT_GT(alphaAt(surface->getImage(), QPoint(200, 100)), 128);
}

TEST_F(TabletRoad, WithPressureOffThePenDrawsThroughTheMouse)
{
    auto surface = shownSurface();
    Elements elements(*surface);
    stroke(*surface);

    ASSERT_EQ(elements.count(), 1);
    EXPECT_FALSE(elements.device(0)->is_use_tablet);
    EXPECT_EQ(at(elements.device(0)->points.first()), QPointF(100, 100));
    EXPECT_EQ(at(elements.device(0)->points.last()), QPointF(300, 100));
    EXPECT_FALSE(isBlank(surface->getImage()));
}

// A change of the primary screen's geometry closes the context and opens a new one.
TEST_F(TabletRoad, TheSupportIsRebuiltWhenThePrimaryScreenChanges)
{
    testsupport::MessageLog log;
    QScreen *primary = QGuiApplication::primaryScreen();
    emit primary->geometryChanged(primary->geometry());
    ASSERT_TRUE(QWindowsTabletSupport::current());
    EXPECT_TRUE(log.has(QStringLiteral("Opened tablet context")));
    EXPECT_EQ(QWindowsTabletSupport::current()->currentDevice(), -1) << "the tools start afresh";

    IniValue pressure(QStringLiteral("/pencilpressure/enable"), true);
    auto surface = shownSurface();
    Elements elements(*surface);
    stroke(*surface);
    ASSERT_EQ(elements.count(), 1);
    EXPECT_TRUE(elements.device(0)->is_use_tablet) << "the new context takes the pen";
}
