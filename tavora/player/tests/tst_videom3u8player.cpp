// The live player window on the build's sample HLS stream over a local HTTP server, under real
// mouse events: what it plays, its close button closable or not, its bottom strip that does not
// drag it, its free resize from 250 pixels wide, and its close; and its picture (the gallery).
#include "playertestsupport.h"

#include <player/kxwebengineview.h>
#include <player/videom3u8player.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/gallery.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/reportlog.h>

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LivePlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
        DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingWindow);
        ASSERT_TRUE(m_server.start());
        ASSERT_TRUE(playertest::routeSampleStream(m_server, QStringLiteral("/live")));
    }

    // A shown window at (100, 100), as the owner shows it; deleted with its close.
    QPointer<VideoM3u8Player> open(bool closable, QSize size = QSize(500, 400))
    {
        auto *window = new VideoM3u8Player(m_main.widget(), true, m_server.url(QStringLiteral("/live/master.m3u8")), size, closable);
        window->move(100, 100);
        window->show();
        m_windows.append(window);
        return window;
    }

    void TearDown() override
    {
        for (const QPointer<VideoM3u8Player> &window : m_windows)
            delete window.data();
    }

    static KxWebEngineView *view(QWidget *window) { return window->findChild<KxWebEngineView *>(); }
    static ClickableLabel *closeButton(QWidget *window) { return window->findChild<ClickableLabel *>(QStringLiteral("m_pCloseBtn")); }
    static bool plays(QWidget *window)
    {
        return testsupport::waitUntil(
            [&] { return playertest::mediaValue(window, QStringLiteral("video"), QStringLiteral("currentTime > 0.5")) == QLatin1String("true"); },
            30000);
    }

    // The display's own pointer over a point of a widget, or outside every window: the window and
    // its web view are native windows, whose crossings only the window system reports.
    static void point(QWidget *widget, QPoint at) { ASSERT_TRUE(widgetprobe::movePointer(widget, at)); }
    void away() { point(m_main.widget(), QPoint(1000, 700)); }

    // A press on the bottom-right pixel, a move one pixel up that starts the resize in the grip and
    // one back, a move by `by` from the press and the release there.
    void resizeBy(QWidget *window, QPoint by)
    {
        QWindow *screen = m_main.widget()->windowHandle();
        const QPoint at = window->mapTo(m_main.widget(), QPoint(window->width() - 1, window->height() - 1));
        QTest::mouseMove(screen, at);
        QTest::mousePress(screen, Qt::LeftButton, {}, at);
        QTest::mouseMove(screen, at + QPoint(0, -1));
        QTest::mouseMove(screen, at);
        QTest::mouseMove(screen, at + by);
        QTest::mouseRelease(screen, Qt::LeftButton, {}, at + by);
    }

    playertest::MainWindow m_main;
    LocalHttpServer m_server;
    QList<QPointer<VideoM3u8Player>> m_windows;
};

} // namespace

TEST_F(LivePlayer, ItPlaysTheStreamAndShowsItsCloseButtonWhileThePointerIsOver)
{
    QPointer<VideoM3u8Player> window = open(true);
    EXPECT_EQ(window->size(), QSize(500, 400));
    EXPECT_EQ(view(window)->geometry(), QRect(0, 0, 500, 400));
    EXPECT_TRUE(plays(window));
    point(view(window), QPoint(250, 200));
    ASSERT_TRUE(closeButton(window)->isVisible());
    EXPECT_EQ(closeButton(window)->geometry(), QRect(500 - 24 - 5, 5, 24, 24));
    away();
    EXPECT_FALSE(closeButton(window)->isVisible()) << "hidden when the pointer leaves";
    point(view(window), QPoint(250, 200));
    EXPECT_TRUE(closeButton(window)->isVisible()) << "shown when it enters";

    const qint64 mark = reportlog::mark();
    point(closeButton(window), QPoint(12, 12));
    ASSERT_TRUE(closeButton(window)->isVisible());
    widgetprobe::click(closeButton(window), QPoint(12, 12));
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isNull(); }, 5000)) << "deleted when it closes";
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("VideoM3u8Player::slot_closeBtnClicked")),
              QList<QString>{QStringLiteral("VideoM3u8Player::m_pCloseBtn BtnClicked ")});
}

TEST_F(LivePlayer, AWindowThatIsNotClosableNeverShowsItsCloseButton)
{
    QPointer<VideoM3u8Player> window = open(false);
    point(view(window), QPoint(250, 200));
    EXPECT_FALSE(closeButton(window)->isVisible());
    away();
    point(view(window), QPoint(260, 210));
    window->setVideoSize(QSize(400, 300));
    window->setControlsHidden(false);
    EXPECT_FALSE(closeButton(window)->isVisible());
}

TEST_F(LivePlayer, TheBottomStripDoesNotDragTheWindow)
{
    QPointer<VideoM3u8Player> window = open(true);
    widgetprobe::drag(view(window), QPoint(250, 385), QPoint(80, 10));
    EXPECT_EQ(window->pos(), QPoint(100, 100)) << "a drag in the bottom 30 pixels";
    widgetprobe::drag(view(window), QPoint(250, 369), QPoint(80, -60));
    EXPECT_EQ(window->pos(), QPoint(180, 40)) << "just above them";
}

TEST_F(LivePlayer, AResizeBelowTheMinimumWidthIsIgnoredAndAtItFree)
{
    QPointer<VideoM3u8Player> window = open(true);
    resizeBy(window, QPoint(-251, -100));
    EXPECT_EQ(window->size(), QSize(500, 400)) << "249 wide";
    resizeBy(window, QPoint(-250, -100));
    EXPECT_EQ(window->size(), QSize(250, 300)) << "250 wide, in no proportions";
    EXPECT_EQ(view(window)->size(), QSize(250, 300));
    resizeBy(window, QPoint(150, -100));
    EXPECT_EQ(window->size(), QSize(400, 200));
}

TEST_F(LivePlayer, GalleryTheLiveWindow)
{
    QPointer<VideoM3u8Player> window = open(true, QSize(500, 300));
    ASSERT_TRUE(plays(window));
    point(view(window), QPoint(250, 150));
    testsupport::waitUntil([] { return false; }, 300);
    gallery::Sheet sheet(QStringLiteral("Live player on the build's sample HLS stream"), 560);
    sheet.add(QStringLiteral("playing, the pointer over it"), window->grab());
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-player-live"), sheet.finish()).isEmpty());
}
