// On a screen with a pixel ratio of 1.5 (QT_SCALE_FACTOR=1.5, the webhost_tests_scaled run): the browser's
// view pixels are device pixels and input positions are scaled into them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonObject>
#include <QPaintEvent>
#include <QTest>

#include <webhost/cefviewwidget.h>

#include <testsupport/waituntil.h>
#include "direct.h"
#include <testsupport/localhttpserver.h>
#include "probe.h"

namespace {

bool scaledScreen()
{
    return qApp->devicePixelRatio() > 1.4 && qApp->devicePixelRatio() < 1.6;
}

} // namespace

TEST(Scaled, ViewPixelsAreDevicePixels)
{
    if (!scaledScreen())
        GTEST_SKIP() << "needs a pixel ratio of 1.5 (run as webhost_tests_scaled)";
    LocalHttpServer server;
    ASSERT_TRUE(server.start());
    server.routePage("/probe", probePage("#3366cc"));
    DirectBrowser browser(server.url("/probe"), QSize(400, 300));
    ASSERT_GE(browser.waitForMessage("loaded"), 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return browser.pixelAt(300, 225) == QColor("#3366cc").rgb(); }, 15000));
    QImage &image = browser.render->lockImage();
    const QSize size = image.size();
    browser.render->unlockImage();
    EXPECT_EQ(size, QSize(600, 450));
    // The page is laid out at the widget's logical size: its yellow box at CSS (300..380, 10..50).
    EXPECT_EQ(browser.pixelAt(int(340 * 1.5), int(30 * 1.5)), QColor("#ffff00").rgb());
}

TEST(Scaled, InputPositionsAreScaledToTheView)
{
    if (!scaledScreen())
        GTEST_SKIP() << "needs a pixel ratio of 1.5 (run as webhost_tests_scaled)";
    LocalHttpServer server;
    ASSERT_TRUE(server.start());
    server.routePage("/probe", probePage("#3366cc"));
    QWidget window;
    window.resize(400, 300);
    auto *view = new ProbeView(&window);
    view->setGeometry(0, 0, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->loadUrl(server.url("/probe").toStdString());
    const QJsonObject loaded = view->waitFor("loaded");
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_EQ(loaded["data"].toObject()["w"].toInt(), 400);
    ASSERT_FALSE(view->waitFor("painted").isEmpty());

    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    const QJsonObject down = view->waitFor("mousedown");
    ASSERT_FALSE(down.isEmpty());
    EXPECT_EQ(down["data"].toObject()["x"].toInt(), 100);
    EXPECT_EQ(down["data"].toObject()["y"].toInt(), 40);
    EXPECT_TRUE(view->waitForCentreColour(QColor("#3366cc")));
}

namespace {

// Records the areas the widget is asked to repaint.
class PaintRecorder : public CefViewWidget
{
public:
    using CefViewWidget::CefViewWidget;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted += event->region();
        CefViewWidget::paintEvent(event);
    }
};

} // namespace

TEST(Scaled, AChangedAreaInImagePixelsRepaintsItsPlaceOnTheWidget)
{
    if (!scaledScreen())
        GTEST_SKIP() << "needs a pixel ratio of 1.5 (run as webhost_tests_scaled)";
    QWidget window;
    window.resize(400, 300);
    auto *view = new PaintRecorder(&window);
    view->setGeometry(0, 0, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    view->painted = QRegion();

    // The bottom-right corner of a 600 x 450 image is the widget's bottom-right corner.
    view->updateView(QRect(540, 390, 60, 60));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !view->painted.isEmpty(); }, 5000));
    EXPECT_TRUE(view->painted.contains(QRect(360, 260, 40, 40)));
}
