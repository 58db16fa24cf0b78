// The video player window and its control bar with the installed media page in the real engine,
// playing the build's sample media under real mouse events: the teacher's window and picture sizes
// for a 1280 x 720 medium, a student's base size, a 4:3 medium in a 16:9 window, full screen and
// back, the buttons that setControlVisible(false) keeps away, the controls hiding after the pointer
// left, a long time text, the play button, the end of a medium, a medium that cannot be loaded,
// closing, minimising and dragging by the bar; the picture's fit from a table; the minimised
// video's tab; and pictures of the windows (the gallery).
#include "playertestsupport.h"

#include "playerrules.h"

#include <player/kxwebengineview.h>
#include <player/videoplaywidget.h>
#include <player/videotabwidget.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/gallery.h>
#include <testsupport/reportlog.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

constexpr int Teacher = 3;
constexpr int Student = 1;
// The names and lengths here carry the expectations below: the 2 s give the time text 00:00:02,
// and the 6 s leave room to pause, resume and seek before the end.
const QString Wide = QStringLiteral("video-1280x720.webm"); // 2 s
const QString Narrow = QStringLiteral("video-4x3.webm");    // 480 x 360, 6 s
const QRect Courseware(100, 60, 1000, 600);

// Fixture of the window tests. SetUp puts the shared settings in place, open() builds and shows a
// window, and loaded() then runs the event loop until the page reports. Each window is a local of
// its test body, so it is destroyed before m_main, whose widget was given to it as parent.
class VideoPlayer : public ::testing::Test
{
protected:
    // The settings live in a process-wide singleton that another test may have changed, so every
    // test sets them anew. Courseware is the area that full screen has to fill.
    void SetUp() override
    {
        DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
        DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingWindow);
        DataSingleton::Instance()->setPptPosition(Courseware.topLeft());
        DataSingleton::Instance()->setPptSize(Courseware.size());
    }

    // A shown window of the main window at (100, 100), as the owner shows it.
    std::unique_ptr<VideoPlayWidget> open(const QString &medium, bool autoPlay, QSize size = QSize(440, 330),
                                          bool canOperate = true)
    {
        auto window = std::make_unique<VideoPlayWidget>(m_main.widget(), canOperate, size, url(medium), autoPlay, 0, 1);
        window->move(100, 100);
        window->show();
        return window;
    }

    // An empty name stays an empty address, which gives a window without a medium; the long-time
    // test uses that to feed its own reports.
    static QString url(const QString &medium) { return medium.isEmpty() ? QString() : playertest::sampleMediaUrl(medium); }

    // Call it right after open(), before anything else runs the event loop: the spy sees only
    // signals emitted after its creation, so a report delivered earlier would leave it waiting the
    // full 20 s and returning false.
    static bool loaded(VideoPlayWidget *window)
    {
        QSignalSpy spy(window, &VideoPlayWidget::mediaLoadSuccess);
        return spy.wait(20000);
    }

    // Finds a control by object name, which lets the tests reach the window's private widgets. It
    // gives null when no child has both that name and type T.
    template <class T = QWidget>
    static T *part(QWidget *window, const char *name)
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    static KxWebEngineView *view(QWidget *window) { return window->findChild<KxWebEngineView *>(); }
    // Evaluates an expression on the page's video element and gives the result as text, so callers
    // compare with "0", "true" or "false". The page follows the window with a delay; poll it
    // through waitUntil where a change is expected.
    static QString page(QWidget *window, const char *expression)
    {
        return playertest::mediaValue(window, QStringLiteral("video"), QLatin1String(expression));
    }
    // A failed ASSERT leaves only this helper, not the calling test, so callers check the click's
    // effect themselves.
    static void clickPart(QWidget *window, const char *name)
    {
        ASSERT_TRUE(playertest::clickChild(window, QLatin1String(name))) << name;
    }
    // isVisible() is also false when a parent is hidden, so a control inside a hidden bar counts
    // as not shown. The name must exist, as the pointer is not checked.
    static bool shown(QWidget *window, const char *name) { return part(window, name)->isVisible(); }
    static QString timeText(QWidget *window) { return part<QLabel>(window, "m_pTimeLabel")->text(); }

    // m_main comes before m_teacher because members are built in this order and destroyed in
    // reverse: the role is set once the main window exists. A test for a student sets its own Role
    // before opening the window.
    playertest::MainWindow m_main;
    playertest::Role m_teacher{Teacher};
};

} // namespace

TEST(VideoPictureFit, ThePictureInTheWindowFromATable)
{
    struct Row
    {
        QSize window, media;
        QRect picture;
    };
    // The picture is scaled to the tighter side, rounded down and centred. For 440 x 247 the
    // height decides: 247 * 1280 / 720 = 439.1, so 439 wide, and the one spare pixel halves to x =
    // 0. For 1000 x 600 the width decides: 1000 * 720 / 1280 = 562.5, so 562 high and y = (600 -
    // 562) / 2 = 19.
    const Row rows[] = {
        {{440, 247}, {1280, 720}, {0, 0, 439, 247}},
        {{640, 360}, {480, 360}, {80, 0, 480, 360}},    // bars left and right
        {{480, 480}, {1280, 720}, {0, 105, 480, 270}},  // bars above and below
        {{640, 360}, {1280, 720}, {0, 0, 640, 360}},    // the same proportions
        {{500, 300}, {0, 720}, {0, 0, 500, 300}},       // no width: the whole window
        {{1000, 600}, {1280, 720}, {0, 19, 1000, 562}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(playerrules::fittedPicture(row.window, row.media), row.picture) << row.window.width() << "x" << row.window.height();
    // The width is kept and the height follows the medium: 440 * 720 / 1280 = 247.5, cut to 247.
    // For 480 x 360 it is 440 * 360 / 480 = 330, so that window keeps its size.
    EXPECT_EQ(playerrules::loadedWindowSize({440, 330}, {1280, 720}), QSize(440, 247));
    EXPECT_EQ(playerrules::loadedWindowSize({440, 330}, {480, 360}), QSize(440, 330));
}

TEST_F(VideoPlayer, TheTeachersWindowTakesTheMediumsProportions)
{
    auto window = open(Wide, false);
    EXPECT_EQ(window->size(), QSize(440, 330));
    EXPECT_EQ(view(window.get())->geometry(), QRect(0, 0, 440, 330)) << "the window's proportions until the page reports";
    ASSERT_TRUE(loaded(window.get()));
    // The load shrinks the window from 330 to 247 high, while getBaseSize() goes on giving the
    // size from the constructor.
    EXPECT_EQ(window->size(), QSize(440, 247));
    EXPECT_EQ(view(window.get())->geometry(), QRect(0, 0, 439, 247));
    EXPECT_EQ(window->getBaseSize(), QSize(440, 330));
    EXPECT_EQ(timeText(window.get()), QStringLiteral("00:00:00/00:00:02"));
    // The bar is 34 high and sits on the lower edge, so it has to move up when the window gets
    // lower.
    EXPECT_EQ(part(window.get(), "m_pControlWidget")->geometry(), QRect(0, 247 - 34, 440, 34));
    EXPECT_EQ(part(window.get(), "m_pMinBtn")->pos(), QPoint(380, 5));
    EXPECT_EQ(part(window.get(), "m_pCloseBtn")->pos(), QPoint(410, 5));
    EXPECT_TRUE(shown(window.get(), "m_pMinBtn"));
    EXPECT_TRUE(shown(window.get(), "m_pCloseBtn"));
    EXPECT_TRUE(shown(window.get(), "m_pPlayBtn"));
    EXPECT_TRUE(shown(window.get(), "m_pFullScreenBtn"));
    EXPECT_EQ(part(window.get(), "m_pPlayBtn")->geometry(), QRect(11, 13, 18, 18));
    EXPECT_EQ(part(window.get(), "m_pFullScreenBtn")->geometry(), QRect(440 - 14 - 11, 15, 14, 14));

    // To its end: the start again, paused.
    QSignalSpy finished(window.get(), &VideoPlayWidget::videoPlayFinished);
    // The address set here is the one videoPlayFinished carries. The spy already exists, so the
    // end of the 2 s medium cannot be missed.
    window->setUrlAndId(url(Wide), QStringLiteral("v-301"));
    window->setPlaying(true);
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(finished.at(0).at(0).toString(), url(Wide));
    EXPECT_FALSE(window->isPlaying());
    EXPECT_EQ(window->getCurPlayMs(), 0);
    EXPECT_EQ(timeText(window.get()), QStringLiteral("00:00:00/00:00:02"));
    // The window's own position is 0 as soon as the signal is in, but the page seeks back on its
    // own time and is therefore polled.
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "currentTime") == QLatin1String("0"); }, 5000));

    window->moveToCenter();
    EXPECT_EQ(window->pos(), QPoint((1200 - 440) / 2, (760 - 247) / 2));
    window->relayout();
    EXPECT_EQ(window->size(), QSize(440, 247));
    // The point is the centre of the courseware area, 100 + 1000 / 2 and 60 + 600 / 2, and comes
    // out as 5000 on both axes.
    EXPECT_EQ(window->convertPoint(QPointF(600, 360), true), QPointF(5000, 5000));
}

TEST_F(VideoPlayer, AStudentsWindowTakesTheBaseSizeWithoutControls)
{
    // Set before the window is built and destroyed after it, so the role holds for the window's
    // whole life.
    playertest::Role student(Student);
    auto window = open(Wide, false, QSize(440, 330), false);
    // Called before the load, and the window has this size after it instead of one fitted to the
    // medium; getBaseSize() still gives the constructor's 440 x 330.
    window->setBaseSize(520, 300);
    ASSERT_TRUE(loaded(window.get()));
    EXPECT_EQ(window->size(), QSize(520, 300));
    // 520 * 720 / 1280 = 292.5, so the picture is 292 high, with (300 - 292) / 2 = 4 pixels left
    // above and below.
    EXPECT_EQ(view(window.get())->geometry(), QRect(0, 4, 520, 292));
    EXPECT_EQ(window->getBaseSize(), QSize(440, 330));
    for (const char *name : {"m_pMinBtn", "m_pCloseBtn", "m_pPlayBtn", "m_pFullScreenBtn"})
        EXPECT_FALSE(shown(window.get(), name)) << name;
    // x = 11 is where the play button starts on the teacher's bar; without that button the time
    // text takes its place.
    EXPECT_EQ(part(window.get(), "m_pTimeLabel")->pos(), QPoint(11, 12));
    EXPECT_TRUE(shown(window.get(), "m_pControlWidget")) << "the time and the bar show for everyone";
}

TEST_F(VideoPlayer, AFourByThreeMediumInASixteenByNineWindowHasBarsAtTheSides)
{
    playertest::Role student(Student);
    auto window = open(Narrow, false, QSize(640, 360), false);
    ASSERT_TRUE(loaded(window.get()));
    // Fatal, because the pixel positions below are only right for a window of 640 x 360.
    ASSERT_EQ(window->size(), QSize(640, 360));
    EXPECT_EQ(view(window.get())->geometry(), QRect(80, 0, 480, 360));
    // The sample picture's quadrants in the middle, black at the sides.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            // A new picture on every poll: the load report does not mean that a frame has been
            // painted.
            const QImage shot = widgetprobe::shot(window.get());
            // The picture spans x 80 to 559, so 200 and 440 lie at a quarter and three quarters of
            // its 480 pixels, and y = 90 at a quarter of its 360: the middles of the two upper
            // quadrants. 40 and 600 fall in the bars.
            return widgetprobe::near(shot.pixelColor(200, 90), QColor(0x00, 0xCD, 0xF0), 24) &&
                   widgetprobe::near(shot.pixelColor(440, 90), QColor(0xFF, 0x9F, 0x1C), 24) &&
                   widgetprobe::near(shot.pixelColor(40, 90), Qt::black) && widgetprobe::near(shot.pixelColor(600, 90), Qt::black);
        },
        15000));
}

TEST_F(VideoPlayer, FullScreenTakesTheCoursewareAreaAndComesBack)
{
    auto window = open(Wide, false);
    // The signal's argument is the new state: true on entering full screen, false on leaving.
    QSignalSpy full(window.get(), &VideoPlayWidget::videoFullScreen);
    ASSERT_TRUE(loaded(window.get()));
    clickPart(window.get(), "m_pFullScreenBtn");
    ASSERT_EQ(full.size(), 1);
    EXPECT_TRUE(full.at(0).at(0).toBool());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(window->geometry(), Courseware);
    EXPECT_EQ(view(window.get())->geometry(), QRect(0, 19, 1000, 562));
    EXPECT_FALSE(window->canMove());
    // The place and size from before full screen are kept apart from the current geometry; leaving
    // full screen below restores exactly these.
    EXPECT_EQ(window->getNormalGeometry().size, QSize(440, 247));
    EXPECT_EQ(window->getNormalGeometry().pos, QPoint(100, 100));
    widgetprobe::drag(view(window.get()), QPoint(500, 300), QPoint(-80, -40));
    EXPECT_EQ(window->geometry(), Courseware) << "not dragged";

    clickPart(window.get(), "m_pFullScreenBtn");
    ASSERT_EQ(full.size(), 2);
    EXPECT_FALSE(full.at(1).at(0).toBool());
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->geometry(), QRect(100, 100, 440, 247));
    EXPECT_EQ(view(window.get())->geometry(), QRect(0, 0, 439, 247));
    EXPECT_TRUE(window->canMove());
}

TEST_F(VideoPlayer, WithoutControlsTheTopAndFullScreenButtonsNeverShow)
{
    auto window = open(Wide, false);
    ASSERT_TRUE(loaded(window.get()));
    window->setControlVisible(false);
    const auto none = [&] {
        return !shown(window.get(), "m_pMinBtn") && !shown(window.get(), "m_pCloseBtn") &&
               !shown(window.get(), "m_pFullScreenBtn");
    };
    EXPECT_TRUE(none());
    // Hovering, hiding and showing the controls, and a new layout each decide visibility again;
    // none of them may bring back the buttons that setControlVisible(false) took away.
    widgetprobe::hover(view(window.get()), QPoint(200, 100));
    window->setControlsHidden(true);
    window->setControlsHidden(false);
    window->relayout();
    EXPECT_TRUE(none());
    EXPECT_TRUE(shown(window.get(), "m_pPlayBtn"));
    {
        // The role changes while the window is open, so setControlVisible(true) has to look at the
        // role at the time of the call.
        playertest::Role student(Student);
        window->setControlVisible(true);
        EXPECT_FALSE(shown(window.get(), "m_pMinBtn")) << "a student never has the top buttons";
    }
}

TEST_F(VideoPlayer, TheControlsGoAfterThePointerLeftAndComeBack)
{
    // The display's own pointer: the window and its web view are native windows, whose crossings
    // only the window system reports.
    auto window = open(Wide, false);
    ASSERT_TRUE(loaded(window.get()));
    ASSERT_TRUE(widgetprobe::movePointer(view(window.get()), QPoint(200, 100)));
    ASSERT_TRUE(shown(window.get(), "m_pControlWidget"));
    // The window covers about x 100 to 540 and y 100 to 347 of the main window, so this point is
    // well outside it.
    ASSERT_TRUE(widgetprobe::movePointer(m_main.widget(), QPoint(900, 650)));
    EXPECT_TRUE(shown(window.get(), "m_pControlWidget")) << "not at once";
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shown(window.get(), "m_pControlWidget"); }, 10000));
    EXPECT_FALSE(shown(window.get(), "m_pMinBtn"));
    EXPECT_FALSE(shown(window.get(), "m_pCloseBtn"));

    ASSERT_TRUE(widgetprobe::movePointer(view(window.get()), QPoint(200, 100)));
    EXPECT_TRUE(shown(window.get(), "m_pControlWidget")) << "back when the pointer enters";
    EXPECT_TRUE(shown(window.get(), "m_pMinBtn"));
    EXPECT_TRUE(shown(window.get(), "m_pCloseBtn"));
    // Hidden directly while the pointer is already inside: no entering follows, so the next step
    // shows that a mere move brings the controls back.
    window->setControlsHidden(true);
    ASSERT_TRUE(widgetprobe::movePointer(view(window.get()), QPoint(230, 120)));
    EXPECT_TRUE(shown(window.get(), "m_pControlWidget")) << "and when it moves over the window";

    // Back before the time is up: the controls stay while the pointer rests on the window.
    ASSERT_TRUE(widgetprobe::movePointer(m_main.widget(), QPoint(900, 650)));
    ASSERT_TRUE(widgetprobe::movePointer(view(window.get()), QPoint(200, 100)));
    // The condition never holds, which makes this a plain wait of 3.5 s with events running, time
    // for a hide left over from the pointer's leaving to show itself.
    testsupport::waitUntil([] { return false; }, 3500);
    EXPECT_TRUE(shown(window.get(), "m_pControlWidget"));
}

TEST_F(VideoPlayer, AnHourLongMediumShowsItsLongTime)
{
    auto window = open(QString(), false);
    // As the bridge hands the page's report to the view.
    view(window.get())->onJsNotify(
        0, QStringLiteral(R"({"msgType":"playerMetaLoaded","data":{"duration":3661,"videoWidth":1280,"videoHeight":720}})"));
    // 3661 s are 1 h, 1 min and 1 s. The report is handled within the call, so nothing has to be
    // waited for.
    EXPECT_EQ(timeText(window.get()), QStringLiteral("00:00:00/01:01:01"));
    view(window.get())->onJsNotify(0, QStringLiteral(R"({"msgType":"playerTimeUpdate","data":{"currentTime":1830.5}})"));
    // 1830.5 s are 30 min and 30.5 s: the text drops the half second, while getCurPlayMs() keeps
    // it.
    EXPECT_EQ(timeText(window.get()), QStringLiteral("00:30:30/01:01:01"));
    EXPECT_EQ(window->getCurPlayMs(), 1830500);
}

TEST_F(VideoPlayer, ThePlayButtonAnnouncesAndDrivesThePage)
{
    auto window = open(Narrow, true);
    window->setMediaInfo(url(Narrow), QStringLiteral("v-302"), true);
    QSignalSpy plays(window.get(), &VideoPlayWidget::videoPlayOrNot);
    ASSERT_TRUE(loaded(window.get()));
    ASSERT_TRUE(window->isPlaying());
    // isPlaying() is the window's own state and changes first; the page must really be playing
    // before the click, or its later "paused" would prove nothing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("false"); }, 5000));
    // Only log entries after this mark are counted, so the two clicks below must give exactly two.
    const qint64 mark = reportlog::mark();
    clickPart(window.get(), "m_pPlayBtn");
    ASSERT_EQ(plays.size(), 1);
    EXPECT_FALSE(plays.at(0).at(0).toBool());
    EXPECT_EQ(plays.at(0).at(1).toString(), url(Narrow));
    EXPECT_FALSE(window->isPlaying());
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("true"); }, 5000));
    clickPart(window.get(), "m_pPlayBtn");
    ASSERT_EQ(plays.size(), 2);
    EXPECT_TRUE(plays.at(1).at(0).toBool());
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("false"); }, 5000));
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("VideoControlWidget::slot_playBtnClicked")).size(), 2);

    // The seek bar: a press seeks and announces the position.
    QSignalSpy seeks(window.get(), &VideoPlayWidget::videoProgressManualAdjusted);
    widgetprobe::click(part(window.get(), "m_pProgressBar"), QPoint(220, 6));
    ASSERT_EQ(seeks.size(), 1);
    // The bar has a margin of 6 pixels at each end: (220 - 6) / (440 - 12) = 214 / 428 = 0.5, half
    // of the 6 s medium, hence 3.0 s on the page. The medium is playing, so the position read may
    // be a little later.
    const double rate = (220 - 6) / double(440 - 12);
    EXPECT_EQ(seeks.at(0).at(0).toLongLong(), long(view(window.get())->getDuration() * rate));
    EXPECT_NEAR(page(window.get(), "currentTime").toDouble(), 3.0, 0.6);
}

TEST_F(VideoPlayer, AMediumThatCannotBeLoadedDisablesPlay)
{
    QStringList texts;
    // Registered before the window exists, so that the error box is caught whenever it appears.
    // The texts are read before close(), as the box may not outlive it.
    widgetprobe::whenShown("KXConfirmDialog", [&](QWidget *box) {
        for (const QLabel *label : box->findChildren<QLabel *>())
            texts << label->text();
        box->close();
    });
    // Built by hand because the address is that of a local file that does not exist, whereas
    // open() takes the name of a sample.
    auto window = std::make_unique<VideoPlayWidget>(m_main.widget(), true, QSize(440, 330),
                                                    QUrl::fromLocalFile(playertest::sampleMedia(QStringLiteral("none.webm"))).toString(),
                                                    true, 0, 1);
    window->show();
    QSignalSpy loads(window.get(), &VideoPlayWidget::mediaLoadSuccess);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !texts.isEmpty(); }, 20000));
    EXPECT_TRUE(texts.contains(QStringLiteral("video Load error"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(part(window.get(), "m_pPlayBtn")->isEnabled());
    EXPECT_TRUE(loads.isEmpty());
    // Without a report there are no proportions to take over, so the window keeps the size it was
    // given.
    EXPECT_EQ(window->size(), QSize(440, 330));

    // The owner may still play the window's page.
    window->setMediaInfo(url(Narrow), QStringLiteral("v-302"), false);
    ASSERT_TRUE(loaded(window.get()));
    window->setPlaying(true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("false"); }, 5000));
    // A later successful load does not enable the button again: playing is then up to the owner
    // through setPlaying().
    EXPECT_FALSE(part(window.get(), "m_pPlayBtn")->isEnabled());
}

TEST_F(VideoPlayer, CloseAnnouncesAndMinimiseHides)
{
    auto window = open(Narrow, false);
    // The window was opened without automatic playing; the last argument, true, is what makes it
    // play once loaded, as the check after the click on close relies on.
    window->setMediaInfo(url(Narrow), QStringLiteral("v-302"), true);
    ASSERT_TRUE(loaded(window.get()));
    QSignalSpy closes(window.get(), &VideoPlayWidget::videoClosed);
    QSignalSpy minimised(window.get(), &VideoPlayWidget::videoMinClicked);
    const qint64 mark = reportlog::mark();
    clickPart(window.get(), "m_pCloseBtn");
    EXPECT_EQ(closes.size(), 1);
    EXPECT_TRUE(window->isVisible()) << "the owner removes it";
    EXPECT_TRUE(window->isPlaying());

    // close() announces as well and also stops the playing, whereas the button above only
    // announced. An owner that answers the button's signal with close() therefore gets videoClosed
    // twice.
    window->close();
    EXPECT_EQ(closes.size(), 2);
    EXPECT_FALSE(window->isPlaying());
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("true"); }, 5000));

    window->show();
    window->setPlaying(true);
    clickPart(window.get(), "m_pMinBtn");
    EXPECT_EQ(minimised.size(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isPlaying());
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("true"); }, 5000));
    // One entry against two videoClosed signals: the second signal came from close(), not from the
    // button.
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("VideoPlayWidget::slot_closeBtnClicked")).size(), 1);
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("VideoPlayWidget::slot_minBtnClicked")).size(), 1);
}

TEST_F(VideoPlayer, TheControlBarDragsTheWindowOnce)
{
    auto window = open(Wide, false);
    ASSERT_TRUE(loaded(window.get()));
    QSignalSpy moves(window.get(), &VideoPlayerBase::videoWindowMove);
    QWidget *bar = part(window.get(), "m_pControlWidget");
    // The press lands between the play button, which ends at x = 28, and the full-screen button,
    // which starts at 415. From (100, 100) the drag by (120, 60) leads to (220, 160).
    widgetprobe::drag(bar, QPoint(250, 22), QPoint(120, 60));
    EXPECT_EQ(window->pos(), QPoint(220, 160));
    ASSERT_EQ(moves.size(), 1) << "one announcement though the bar has the events too";
    EXPECT_EQ(moves.at(0).at(0).toPointF(), QPointF(220, 160));
    // Its play button is a button, not the window's surface.
    clickPart(window.get(), "m_pPlayBtn");
    EXPECT_EQ(moves.size(), 1);
}

// Works without the fixture, so it makes its own main window, declared before the tab so that the
// tab is destroyed first.
TEST(VideoTab, TheTabKeepsItsSizeWhereverTheLayoutPutsIt)
{
    playertest::MainWindow main;
    VideoTabWidget tab(main.widget());
    tab.show();
    EXPECT_EQ(tab.size(), QSize(26, 76));
    // Only the position is taken over; the 300 x 200 are ignored in favour of the fixed 26 x 76.
    tab.setViewGeometry(900, 500, 300, 200);
    EXPECT_EQ(tab.geometry(), QRect(900, 500, 26, 76));
    QSignalSpy clicks(&tab, &ClickableLabel::click);
    widgetprobe::click(&tab, QPoint(13, 40));
    EXPECT_EQ(clicks.size(), 1);
    // The caption in black over the white tab.
    const QImage shot = widgetprobe::shot(&tab);
    // Counts dark pixels in the upper 46 of the 76 rows: enough to show that a caption is painted,
    // without tying the test to its wording or font.
    EXPECT_GT(widgetprobe::countNear(shot, QRect(0, 0, 26, 46), Qt::black, 60), 10);
}

TEST_F(VideoPlayer, GalleryTheVideoPlayer)
{
    gallery::Sheet sheet(QStringLiteral("Video player with the build's sample media"), 1040);
    auto teacher = open(QStringLiteral("video-16x9.webm"), false);
    ASSERT_TRUE(loaded(teacher.get()));
    // Plays on from 2.4 s until past 2.6 s before pausing, so that the grabbed frame was reached
    // by playing and not just by a seek.
    teacher->seek(2.4);
    teacher->setPlaying(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher->getCurPlayMs() > 2600; }, 10000));
    teacher->setPlaying(false);
    widgetprobe::hover(view(teacher.get()), QPoint(200, 100));
    testsupport::waitUntil([] { return false; }, 400); // the paused frame painted
    sheet.add(QStringLiteral("the teacher's, with its controls (440 x 247)"), teacher->grab());
    teacher->setControlsHidden(true);
    sheet.add(QStringLiteral("the controls gone after the pointer left"), teacher->grab());
    // The teacher's window goes before the role changes, so it never lives under the student's
    // role.
    teacher.reset();
    {
        playertest::Role student(Student);
        auto other = open(Narrow, false, QSize(480, 270), false);
        ASSERT_TRUE(loaded(other.get()));
        other->seek(3);
        testsupport::waitUntil([&] { return page(other.get(), "currentTime") == QLatin1String("3"); }, 5000);
        testsupport::waitUntil([] { return false; }, 400);
        sheet.add(QStringLiteral("a student's: 4:3 in 16:9, no buttons"), other->grab());
    }
    // Built before the translation is loaded, to show the caption in the source language beside
    // the translated one.
    VideoTabWidget english(m_main.widget());
    sheet.add(QStringLiteral("the tab"), english.grab());
    {
        gallery::Translation chinese(QStringLiteral("tavora_zh_CN"));
        EXPECT_TRUE(chinese.loaded());
        // Created while the translation is in place, since the caption of the tab above was set
        // without it.
        VideoTabWidget translated(m_main.widget());
        sheet.add(QStringLiteral("in Chinese"), translated.grab());
    }
    // An empty result means that the sheet was not saved. The pictures themselves are for a person
    // to look at; no pixel is compared here.
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-player-video"), sheet.finish()).isEmpty());
}
