// Class tests, screens and points: the rules from tables, and the main window on the Xvfb screen.
#include <common/classmode.h>
#include <common/imainwindowrect.h>
#include <common/screens.h>

#include "commontestsupport.h"

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace corekit;
using namespace corekit::screenrules;
using commontest::ClassState;

namespace {

// A main window that records the rectangles it is given.
class MainWindow : public QWidget, public IMainWindowRect
{
public:
    // Records the call and also moves the window, so a test can check both the rectangle handed
    // over and the position that results.
    void setWindowRect(const QRect &rect) override
    {
        given.append(rect);
        setGeometry(rect);
    }
    // In call order. The count tells a call that was not made from one that repeats the current
    // geometry.
    QList<QRect> given;
};

} // namespace

TEST(ClassMode, TestsOfTheClassTypeAndTheRecordingMode)
{
    struct Case
    {
        GlobalEnum::ClassType type;
        bool open;
        bool oneOrThree;
    };
    const Case cases[] = {{GlobalEnum::ClassTypeOVN, false, true},
                          {GlobalEnum::ClassTypeOVS, false, false},
                          {GlobalEnum::ClassTypeOpen, true, true}};
    for (const Case &c : cases) {
        ClassState state(c.type, GlobalEnum::RecordingNotChosen);
        EXPECT_EQ(isOpenClass(), c.open) << c.type;
        EXPECT_EQ(isOpenClassType(), c.open) << c.type;
        EXPECT_EQ(isClassTypeOneOrThree(), c.oneOrThree) << c.type;
        EXPECT_TRUE(isModuleSwitchOn());
    }
    // Of the modes 0 to 4 only 3 is the green screen; the others are listed so that a test such as
    // "3 or more" would fail.
    for (int mode : {0, 1, 2, 4})
        EXPECT_FALSE(isGreenScreenRecordingMode(mode)) << mode;
    EXPECT_TRUE(isGreenScreenRecordingMode(3));
}

TEST(ClassMode, NoPartnerRecordingOnASingleScreen)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1) << "this test wants the one-screen display";
    // The switch is on, so a false result does not come from recording being disabled there.
    commontest::IniValue enable(QStringLiteral("/recoder/enable"), 1);
    ClassState state(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull);
    EXPECT_FALSE(isRecordingWithPartner());
}

TEST(ScreenRules, InsideTheWindowFromItsOrigin)
{
    const QRect frame(100, 50, 200, 100); // last pixel (299, 149)
    struct Case
    {
        QPoint point;
        bool inside;
    };
    // Both edges are exclusive: x counts from 101 to 298 and y from 51 to 148. Each edge is tested
    // with the other coordinate well inside, so only one condition decides a case.
    const Case cases[] = {
        {{101, 51}, true},   {{100, 51}, false}, // the first column does not count
        {{101, 50}, false},                       // nor the first row
        {{298, 148}, true},  {{299, 148}, false}, {{298, 149}, false}, // nor the last column and row
        {{150, 100}, true},
        {{50, 100}, false},  {{400, 100}, false}, // beside the window, left and right
        {{150, 20}, false},  {{150, 200}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(insideWindow(c.point, frame), c.inside) << c.point.x() << "," << c.point.y();
}

TEST(ScreenRules, TheRecordingAreaByMode)
{
    const QList<QRect> one{QRect(0, 0, 1920, 1080)};
    const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)}; // screen 1 ends at (3199, 799)
    // 40 pixels shorter than screen 0, so that (500, 1060) is on the screen but below the window.
    const QRect main(0, 0, 1920, 1040);
    struct Case
    {
        const char *what;
        QPoint point;
        int mode;
        QList<QRect> screens;
        bool inside;
    };
    // The bands of screen 1 are measured from its last pixel: with right() = 3199, x = 3194 is
    // already out and 3193 still in; with bottom() = 799, y = 794 is out. Its first pixel counts,
    // unlike the first column and row in insideWindow().
    const Case cases[] = {
        {"mode 0: anywhere", {5000, 5000}, 0, two, true},
        {"mode 3: anywhere", {-10, -10}, 3, one, true},
        {"mode 1: the main window", {500, 500}, 1, two, true},
        {"mode 1: outside it", {2500, 500}, 1, two, false},
        {"mode 2, one screen: the main window", {500, 500}, 2, one, true},
        {"mode 2, one screen: below it", {500, 1060}, 2, one, false},
        {"mode 2: on screen 1", {2500, 400}, 2, two, true},
        {"mode 2: screen 1's first pixel", {1920, 0}, 2, two, true},
        {"mode 2: in the right band", {3194, 400}, 2, two, false},
        {"mode 2: just left of the band", {3193, 400}, 2, two, true},
        {"mode 2: in the bottom band", {2500, 794}, 2, two, false},
        {"mode 2: the main window still counts", {500, 500}, 2, two, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(insideRecordingArea(c.point, c.mode, c.screens, main), c.inside) << c.what;
}

TEST(ScreenRules, PointsToTenThousandthsAndBack)
{
    const QSize window(1000, 500);
    const QRect ppt(100, 50, 800, 400);
    struct Case
    {
        const char *what;
        QPointF point;
        bool toScale;
        bool open;
        QPointF result;
    };
    // An open class scales by the window: 250 * 10000 / 1000 = 2500. Courseware scales by the ppt
    // rectangle after dropping fractions: (500 - 100) * 10000 / 800 = 5000. Back, 3333 * 800 /
    // 10000 = 266.64 becomes 266, plus 100 gives 366. Points outside are not clamped: (99 - 100) *
    // 10000 / 800 = -12.5.
    const Case cases[] = {
        {"open class: the window from its origin", {250, 125}, true, true, {2500, 2500}},
        {"open class: fractions stay", {0.5, 0.25}, true, true, {5, 5}},
        {"open class: back", {2500, 5000}, false, true, {250, 250}},
        {"courseware: offsets from its corner, whole pixels", {500.9, 250.7}, true, false, {5000, 5000}},
        {"courseware: back, truncated, plus its corner", {3333, 3333}, false, false, {366, 183}},
        {"courseware: left of the area", {99, 50}, true, false, {-12.5, 0}},
    };
    for (const Case &c : cases) {
        const QPointF result = scalePoint(c.point, c.toScale, c.open, window, ppt);
        EXPECT_DOUBLE_EQ(result.x(), c.result.x()) << c.what;
        EXPECT_DOUBLE_EQ(result.y(), c.result.y()) << c.what;
    }
    // A default QSize is -1 x -1, so the result must be the zero point and not a quotient of that
    // size.
    EXPECT_EQ(scalePoint({10, 10}, true, true, QSize(), ppt), QPointF()) << "no main window: nothing to scale by";
}

// Shows a window of known place on the only screen; the tests hand its address to ClassState as
// the main window.
class OneScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 1) << "this test wants the one-screen display";
        // Without a frame, frameGeometry() and geometry() agree, so the pixel limits in the tests
        // can be worked out from the numbers below.
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(120, 80, 640, 400);
        window.show();
        // A fatal failure in SetUp() keeps the test body from running, so no test measures against
        // a window that is not yet in place.
        ASSERT_TRUE(waitPlaced());
    }
    // The window system places windows asynchronously, so events are processed until the position
    // arrives, for 200 rounds at most. The position is compared once more at the end, so running
    // out of rounds returns false.
    bool waitPlaced()
    {
        for (int i = 0; i < 200 && window.frameGeometry().topLeft() != QPoint(120, 80); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return window.frameGeometry().topLeft() == QPoint(120, 80);
    }

    MainWindow window;
};

TEST_F(OneScreen, PointsOfTheMainWindow)
{
    ClassState state(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingWindow, &window);
    // The window covers x 120 to 759 and y 80 to 479. With the edges left out, (121, 81) is the
    // first point inside and (758, 478) the last.
    EXPECT_TRUE(isPointInMainWindow({121, 81}));
    EXPECT_FALSE(isPointInMainWindow({120, 81}));
    EXPECT_FALSE(isPointInMainWindow({800, 300})) << "a point beside the window counted as inside";
    EXPECT_TRUE(isPointInMainWindow({758, 478}));
    EXPECT_FALSE(isPointInMainWindow({759, 478}));
    EXPECT_TRUE(isPointInRecordingArea({400, 300}));
    EXPECT_FALSE(isPointInRecordingArea({10, 10}));

    // Takes over while the first state is still alive; locals are destroyed in reverse order, so
    // this one ends first.
    ClassState noWindow(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingWindow, nullptr);
    EXPECT_FALSE(isPointInMainWindow({400, 300}));
}

TEST_F(OneScreen, TheRecordedRectangleAndTheScaleFollowTheWindow)
{
    ClassState state(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull, &window);
    // The caller owns the returned rectangle, hence the unique_ptr. Null is a regular result: it
    // is what the two-screen test expects.
    std::unique_ptr<QRect> rect(calcRecordingRect());
    ASSERT_TRUE(rect) << "one screen: the second-screen mode still records the window";
    // In the window's own coordinates: it starts at (0, 0) although the window stands at (120,
    // 80).
    EXPECT_EQ(*rect, QRect(0, 0, 640, 400));
    // 320 of 640 is 5000 and 100 of 400 is 2500.
    EXPECT_EQ(convertPointScale({320, 100}, true), QPointF(5000, 2500));
}

TEST_F(OneScreen, TheMainWindowGoesOntoTheFirstScreen)
{
    ClassState state(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull, &window);
    const QRect available = QGuiApplication::screens().first()->availableGeometry();

    // The calls that must do nothing come first, while the list is still empty; 1, 2 and -1 are no
    // index of a single screen.
    selectScreenForRecording(true); // no second screen: nothing moves
    placeMainWindowOnScreen(1);
    placeMainWindowOnScreen(2);
    placeMainWindowOnScreen(-1);
    EXPECT_TRUE(window.given.isEmpty());

    // The first screen is filled only up to its available area, without panels; the second one is
    // filled with its whole geometry, as the two-screen test shows.
    selectScreenForRecording(false);
    ASSERT_EQ(window.given.size(), 1);
    EXPECT_EQ(window.given.first(), available);
    EXPECT_EQ(window.pos(), available.topLeft());

    // A bare QWidget does not implement IMainWindowRect. The count below shows that the call does
    // not fall back to the earlier window either.
    QWidget plain;
    ClassState other(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull, &plain);
    placeMainWindowOnScreen(0); // a window without the rectangle operation is left alone
    EXPECT_EQ(window.given.size(), 1);
}

// Run on a display of two screens (its own CTest entry: Xvfb with two X screens).
class TwoScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp() also skips the test body, so at(1) there is reached only when a
        // second screen exists.
        if (QGuiApplication::screens().size() < 2)
            GTEST_SKIP() << "needs a display of two screens";
        // Small, so that points of screen 1 do not fall into it (Xvfb's screens all start at 0, 0).
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, 200, 100);
        window.show();
    }
    MainWindow window;
};

TEST_F(TwoScreens, RecordingOnTheSecondScreen)
{
    ClassState state(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull, &window);
    const QRect second = QGuiApplication::screens().at(1)->geometry();

    // Null here means that the second screen is recorded instead of the window.
    EXPECT_EQ(calcRecordingRect(), nullptr);
    EXPECT_TRUE(isPointInRecordingArea(second.center()));
    // right() - 2 lies in the band at the right edge that does not count.
    EXPECT_FALSE(isPointInRecordingArea(QPoint(second.right() - 2, second.center().y())));

    selectScreenForRecording(true);
    ASSERT_EQ(window.given.size(), 1);
    EXPECT_EQ(window.given.first(), second);
    EXPECT_EQ(window.pos(), second.topLeft());

    {
        // Both values must be in place, and sync() must have reloaded the settings, before the
        // first isRecordingWithPartner() call here, because that call fixes the answer.
        commontest::IniValue enable(QStringLiteral("/recoder/enable"), 1);
        commontest::IniValue partner(QStringLiteral("/recoder/recoder-partner"), 1);
        CoreKit::Instance()->globalSettings()->sync();
        EXPECT_TRUE(isRecordingWithPartner());
    }
    // Read once: the switches stay as they were read.
    EXPECT_TRUE(isRecordingWithPartner());
}
