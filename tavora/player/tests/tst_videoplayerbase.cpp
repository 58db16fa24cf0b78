// The player window base and its web view under real mouse events through the window system:
// dragging within the main window, the grip's cursor, corner resizes in the picture's proportions
// and within their limits, the click rule, a window that cannot be operated, a press kept from the
// page, and the placement rule on one screen and on two; and pictures of a player window playing
// the sample media (the gallery).
#include "playertestsupport.h"

#include <player/mediapage.h>
#include <player/movewebenginevidew.h>
#include <player/videoplayerbase.h>

#include <corekit/datasingleton.h>

#include <testsupport/gallery.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using playertest::Probed;

namespace {

// A player window as the video windows are: the web view over the whole window, sized by
// setVideoSize, keeping the proportions of the picture the view holds.
class TestPlayer : public VideoPlayerBase
{
public:
    TestPlayer(QWidget *parent, bool canOperate, QSize size)
        : VideoPlayerBase(parent, canOperate)
    {
        m_view = new Probed<MoveWebEngineVidew>(this);
        m_pWebView = m_view;
        setVideoSize(size);
    }

    Probed<MoveWebEngineVidew> *view() const { return m_view; }

    bool isOverResizeGrip() override { return overGrip; }
    bool isFullScreen() override { return fullScreen; }
    void setControlsHidden(bool hidden) override { hidden ? ++hides : ++shows; }
    void setVideoSize(const QSize &size) override
    {
        if (size.isEmpty())
            return;
        setFixedSize(size);
        m_pWebView->setGeometry(0, 0, size.width(), size.height());
    }

    bool overGrip = false;
    bool fullScreen = false;
    int shows = 0;
    int hides = 0;

private:
    Probed<MoveWebEngineVidew> *m_view;
};

// A page that counts the presses that reach it.
const char *const PressPage = R"(<!DOCTYPE html><html><body style="margin:0;height:100vh;background:#25475c">
<script>var downs = 0, painted = false;
document.addEventListener('mousedown', function () { downs++; }, true);
requestAnimationFrame(function () { requestAnimationFrame(function () { painted = true; }); });
</script></body></html>)";

class PlayerBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
        DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingWindow);
    }

    // A shown player at the position with its press page painted.
    std::unique_ptr<TestPlayer> player(QPoint at, QSize size, bool canOperate = true)
    {
        auto made = std::make_unique<TestPlayer>(m_main.widget(), canOperate, size);
        made->move(at);
        made->show();
        made->view()->setHtml(QString::fromUtf8(PressPage), QStringLiteral("file:///"));
        EXPECT_TRUE(made->view()->waitFor(QStringLiteral("painted"), true));
        return made;
    }

    // A drag from a point of the player through the window system.
    static void drag(TestPlayer *p, QPoint from, QPoint by) { widgetprobe::drag(p->view(), from, by); }

    // The web view is a native window, into which the browser draws: the window system hands the
    // moves over it to it directly, as here.
    static void hover(TestPlayer *p, QPoint at)
    {
        QTest::mouseMove(p->view()->windowHandle(), at);
        testsupport::waitUntil([] { return false; }, 30);
    }

    static QPoint corner(TestPlayer *p) { return QPoint(p->width() - 1, p->height() - 1); }

    // A press on the window's bottom-right pixel, a move one pixel up that starts the resize in
    // the grip, a move by `by` from the press and the release there.
    static void resizeBy(TestPlayer *p, QPoint by)
    {
        QWindow *window = p->window()->windowHandle();
        const QPoint at = p->view()->mapTo(p->window(), corner(p));
        QTest::mouseMove(window, at);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(0, -1));
        QTest::mouseMove(window, at + by);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + by);
    }

    playertest::MainWindow m_main;
};

} // namespace

TEST_F(PlayerBase, ADragOnThePictureMovesTheWindowWithinTheMainWindow)
{
    auto p = player({100, 100}, {400, 225});
    QSignalSpy moves(p.get(), &VideoPlayerBase::videoWindowMove);
    QSignalSpy resizes(p.get(), &VideoPlayerBase::videoWindowResize);
    drag(p.get(), {200, 100}, {150, 80});
    EXPECT_EQ(p->pos(), QPoint(250, 180));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toPointF(), QPointF(250, 180));
    EXPECT_EQ(VideoPlayerBase::pressPosition(), QPoint(100, 100));
    EXPECT_GT(p->shows, 0) << "presses and moves over the window show its controls";

    drag(p.get(), {200, 100}, {880, 540});
    EXPECT_EQ(p->pos(), QPoint(1200 - 400, 760 - 225)) << "held at the main window's edges";
    EXPECT_EQ(p->size(), QSize(400, 225));
    EXPECT_TRUE(resizes.isEmpty());
}

TEST_F(PlayerBase, TheGripShowsItsCursorUnlessFullScreen)
{
    auto p = player({100, 100}, {400, 225});
    const QPoint inGrip[] = {{398, 223}, {394, 223}, {398, 212}, {386, 221}};
    const QPoint outside[] = {{200, 100}, {390, 210}, {396, 200}, {380, 222}};
    for (const QPoint &at : inGrip) {
        hover(p.get(), at);
        EXPECT_EQ(p->cursor().shape(), Qt::SizeFDiagCursor) << at.x() << "," << at.y();
        EXPECT_EQ(p->view()->cursor().shape(), Qt::SizeFDiagCursor);
    }
    // The page reports its own cursor as the pointer moves over it; over the grip the window's stays.
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(p->view()->cursor().shape(), Qt::SizeFDiagCursor);
    for (const QPoint &at : outside) {
        hover(p.get(), at);
        EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor) << at.x() << "," << at.y();
    }
    p->fullScreen = true;
    hover(p.get(), {398, 223});
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor);
    // A full-screen window neither resizes nor announces a move.
    QSignalSpy moves(p.get(), &VideoPlayerBase::videoWindowMove);
    resizeBy(p.get(), {-80, -40});
    EXPECT_EQ(p->size(), QSize(400, 225));
    EXPECT_TRUE(moves.isEmpty());
}

TEST_F(PlayerBase, ACornerResizeKeepsThePicturesProportions)
{
    auto p = player({100, 100}, {400, 225});
    p->view()->setVideoWidth(1280);
    p->view()->setVideoHeight(720);
    QSignalSpy moves(p.get(), &VideoPlayerBase::videoWindowMove);
    QSignalSpy resizes(p.get(), &VideoPlayerBase::videoWindowResize);
    resizeBy(p.get(), {-80, -40});
    EXPECT_EQ(p->size(), QSize(320, 180));
    EXPECT_EQ(p->pos(), QPoint(100, 100));
    ASSERT_EQ(resizes.size(), 1);
    EXPECT_EQ(resizes.at(0).at(0).toPointF(), QPointF(100 + 320 - 1, 100 + 180 - 1));
    EXPECT_TRUE(moves.isEmpty()) << "a resize announces no move";
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor) << "the release ends the resize";

    struct Row
    {
        const char *what;
        QSize picture;
        QPoint by;
        QSize expected;
    };
    const Row rows[] = {
        {"narrower than 200: ignored", {1280, 720}, {-121, 0}, {320, 180}},
        {"200 wide", {1280, 720}, {-120, 0}, {200, 112}},
        {"no picture width: 500 x 300", {0, 720}, {100, 0}, {300, 180}},
        {"a 4:3 picture", {640, 480}, {100, 0}, {400, 300}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        p->view()->setVideoWidth(row.picture.width());
        p->view()->setVideoHeight(row.picture.height());
        resizeBy(p.get(), row.by);
        EXPECT_EQ(p->size(), row.expected);
    }
}

TEST_F(PlayerBase, AResizeStaysInsideTheMainWindowAndTheBounds)
{
    auto p = player({760, 500}, {400, 225});
    p->view()->setVideoWidth(1280);
    p->view()->setVideoHeight(720);
    resizeBy(p.get(), {60, 0}); // the pointer right of the main window
    EXPECT_EQ(p->size(), QSize(400, 225));
    resizeBy(p.get(), {-40, 0});
    EXPECT_EQ(p->size(), QSize(360, 202));

    // Movement bounds: their corner limits the pointer, their height the window's.
    p->move(0, 0);
    p->setRectOfCanMove(QRect(0, 0, 1000, 250));
    p->view()->setVideoWidth(640);
    p->view()->setVideoHeight(480);
    resizeBy(p.get(), {40, 0});
    EXPECT_EQ(p->size(), QSize(400, 250));
    resizeBy(p.get(), {700, 0});
    EXPECT_EQ(p->size(), QSize(400, 250));
}

TEST_F(PlayerBase, ClicksAnnounceTheWindowExceptTheSecondReleaseOfADoubleClick)
{
    auto p = player({100, 100}, {400, 225});
    QSignalSpy moves(p.get(), &VideoPlayerBase::videoWindowMove);
    QSignalSpy pagePresses(p->view(), &KxWebEngineView::sig_mousePressEvent);
    widgetprobe::click(p->view(), {200, 100});
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toPointF(), QPointF(100, 100));

    QTest::mouseDClick(p->window()->windowHandle(), Qt::LeftButton, {}, p->view()->mapTo(p->window(), QPoint(220, 110)));
    EXPECT_EQ(moves.size(), 2) << "the first release only";
    // The page has the presses, the second as its double click.
    EXPECT_TRUE(p->view()->waitFor(QStringLiteral("downs >= 3"), true));
    EXPECT_EQ(pagePresses.size(), 3);
}

TEST_F(PlayerBase, AWindowThatCannotBeOperatedStaysAsItIs)
{
    auto p = player({100, 100}, {400, 225}, false);
    EXPECT_FALSE(p->canMove());
    EXPECT_EQ(p->rectOfCanMove(), nullptr);
    p->view()->setVideoWidth(1280);
    p->view()->setVideoHeight(720);
    QSignalSpy moves(p.get(), &VideoPlayerBase::videoWindowMove);
    QSignalSpy resizes(p.get(), &VideoPlayerBase::videoWindowResize);
    drag(p.get(), {200, 100}, {150, 80});
    resizeBy(p.get(), {-80, -40});
    widgetprobe::click(p->view(), {200, 100});
    EXPECT_EQ(p->geometry(), QRect(100, 100, 400, 225));
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_TRUE(resizes.isEmpty());
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(p->view()->waitFor(QStringLiteral("downs >= 3"), true)) << "the page still has the mouse";
}

TEST_F(PlayerBase, APressTheWindowKeepsNeverReachesThePage)
{
    auto p = player({100, 100}, {400, 225});
    QSignalSpy pagePresses(p->view(), &KxWebEngineView::sig_mousePressEvent);
    p->overGrip = true;
    widgetprobe::click(p->view(), corner(p.get()));
    EXPECT_EQ(VideoPlayerBase::pressPosition(), QPoint(100, 100)) << "the window had the press";
    p->overGrip = false;
    widgetprobe::click(p->view(), {200, 100});
    ASSERT_TRUE(p->view()->waitFor(QStringLiteral("downs"), 1));
    EXPECT_EQ(pagePresses.size(), 1);
}

TEST_F(PlayerBase, OnOneScreenAnOperableWindowMovesWithinTheMainWindow)
{
    if (QGuiApplication::screens().size() != 1)
        GTEST_SKIP() << "a display of one screen";
    struct Row
    {
        GlobalEnum::ClassType type;
        GlobalEnum::ClassRecordingMode mode;
    };
    for (const Row row : {Row{GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull},
                          Row{GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingWindow},
                          Row{GlobalEnum::ClassTypeOVN, GlobalEnum::RecordingFull}}) {
        DataSingleton::Instance()->setClassType(row.type);
        DataSingleton::Instance()->setClassRecordingMode(row.mode);
        TestPlayer p(m_main.widget(), true, {400, 225});
        EXPECT_EQ(p.parentWidget(), m_main.widget());
        ASSERT_NE(p.rectOfCanMove(), nullptr);
        EXPECT_EQ(*p.rectOfCanMove(), QRect(0, 0, 1200, 760));
        EXPECT_TRUE(p.canMove());
    }
}

// Registered a second time on a display of two screens (CMakeLists.txt).
TEST(TwoScreensPlayerBase, TheSecondScreenOpenClassFreesTheWindow)
{
    if (QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "a display of two screens";
    playertest::MainWindow main;
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOpen);
    DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingFull);
    auto freed = std::make_unique<TestPlayer>(main.widget(), true, QSize(400, 225));
    EXPECT_EQ(freed->parentWidget(), nullptr);
    EXPECT_TRUE(freed->windowFlags().testFlag(Qt::Window));
    EXPECT_TRUE(freed->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(freed->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(freed->rectOfCanMove(), nullptr);
    EXPECT_TRUE(freed->canMove());

    DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingWindow);
    TestPlayer kept(main.widget(), true, QSize(400, 225));
    EXPECT_EQ(kept.parentWidget(), main.widget());
    ASSERT_NE(kept.rectOfCanMove(), nullptr);
    EXPECT_EQ(*kept.rectOfCanMove(), QRect(0, 0, 1200, 760));
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
}

TEST_F(PlayerBase, GalleryAPlayerWindowPlayingTheSampleMedia)
{
    const auto still = [](TestPlayer *p, const QString &medium, double at) {
        QSignalSpy loaded(p->view(), &KxWebEngineView::mediaLoadSuccess);
        mediapage::loadMediaPage(p->view(), playertest::sampleMediaUrl(medium), 0, 0, true, 1);
        EXPECT_TRUE(loaded.wait(20000));
        p->view()->pauseFunc();
        p->view()->setPlayProgress(at);
        EXPECT_TRUE(p->view()->waitFor(QStringLiteral("document.querySelector('video').currentTime"), at));
        testsupport::waitUntil([] { return false; }, 400); // the frame at the new position painted
        return p->grab();
    };
    gallery::Sheet sheet(QStringLiteral("Player window base: the media page with the build's sample media"), 1020);
    auto wide = player({20, 20}, {480, 270});
    sheet.add(QStringLiteral("video-16x9.webm at 3 s, 480 x 270"), still(wide.get(), QStringLiteral("video-16x9.webm"), 3));
    resizeBy(wide.get(), {-160, -90});
    EXPECT_EQ(wide->size(), QSize(320, 180));
    EXPECT_TRUE(wide->view()->waitFor(QStringLiteral("innerWidth"), 320));
    // The page laid out again and painted: the orange quadrant fills the right half.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return widgetprobe::near(wide->grab().toImage().pixelColor(300, 45), QColor(0xFF, 0x9F, 0x1C), 24); }, 10000));
    sheet.add(QStringLiteral("resized at the corner to 320 x 180"), wide->grab());
    auto square = player({520, 20}, {480, 270});
    sheet.add(QStringLiteral("video-4x3.webm at 4.5 s in a 16:9 window"), still(square.get(), QStringLiteral("video-4x3.webm"), 4.5));
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-player-base"), sheet.finish()).isEmpty());
}
