// The self-hiding tips and the text tool button: timers restarted by a new showTip, pictures that
// do not load, the placement on the courseware area, and the button's states under the mouse.
#define QTEST_QPA_MOUSE_HANDLING // mouse events travel through the window, enter and leave included
#include <common/cchattooltip.h>
#include <common/crejctupstagetooltip.h>
#include <common/ctexttooltip.h>
#include <common/textqtoolbutton.h>

#include "commontestsupport.h"

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>

#include <QElapsedTimer>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using commontest::countColor;
using commontest::inkBox;
using commontest::paintedAlone;
using commontest::testPicture;

namespace {

// Gives the first timer among the tip's children, or null when there is none. The tests rely on
// the tip being the timer's parent.
QTimer *hideTimer(QWidget &tip)
{
    return tip.findChild<QTimer *>();
}

// Shows the tip for one second, then for two: it stays two seconds from the second call.
template<typename Show>
void expectRestartedTimer(QWidget &tip, Show show)
{
    // The callers pass a lambda that calls showTip with the given seconds, so one check serves
    // tips whose showTip takes different arguments.
    show(1);
    QTimer *timer = hideTimer(tip);
    // A fatal check leaves only this helper; the calling test goes on with its next line.
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(timer->interval(), 1000);
    // The condition never holds, so this spends the full 300 ms with the first second still
    // running. About 700 ms are then left, and a tip that was not restarted would hide long before
    // the two seconds are over.
    testsupport::waitUntil([] { return false; }, 300);
    QElapsedTimer clock;
    // Started just before the second call, so elapsed() measures from there and not from the first
    // showing.
    clock.start();
    show(2);
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_GT(timer->remainingTime(), 1500);
    // The ten seconds are only an upper limit for a slow machine; the wait ends as soon as the tip
    // hides.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !tip.isVisible(); }, 10000));
    EXPECT_GE(clock.elapsed(), 1900); // coarse timers may fire 5 % early
}

} // namespace

TEST(CTextToolTip, ASecondShowTipRestartsTheTime)
{
    CTextToolTip tip;
    EXPECT_TRUE(tip.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(tip.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(tip.windowType(), Qt::Dialog);
    EXPECT_EQ(tip.windowModality(), Qt::NonModal);
    expectRestartedTimer(tip, [&](int seconds) {
        tip.showTip(QStringLiteral("Drawing is on"), testPicture(QStringLiteral("tip.png")), seconds);
    });
    EXPECT_EQ(tip.text(), QStringLiteral("Drawing is on"));
    EXPECT_EQ(tip.size(), QSize(180, 44));
}

TEST(CTextToolTip, APictureThatDoesNotLoadPaintsNothingAndKeepsTheSize)
{
    CTextToolTip tip;
    // A size unlike that of the test picture, so that any resize by showTip would be noticed.
    tip.resize(50, 20);
    tip.showTip(QStringLiteral("lost"), QStringLiteral("/nonexistent/tip.png"), 5);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.size(), QSize(50, 20));
    // inkBox gives an invalid rectangle when no pixel matches, so this says that every pixel is
    // fully transparent.
    EXPECT_FALSE(inkBox(paintedAlone(tip), [](const QColor &c) { return c.alpha() > 0; }).isValid());
    // The same rule for the overload that takes a pixmap: a null one must leave the size alone
    // too.
    tip.showTip(QStringLiteral("lost"), QPixmap(), 5);
    EXPECT_EQ(tip.size(), QSize(50, 20));
}

TEST(CTextToolTip, TheTextIsCentredFromItsOrigin)
{
    // Finds the text by its dark opaque pixels. Blue is left free, and half-transparent edge
    // pixels do not count.
    auto textBox = [](CTextToolTip &tip) {
        return inkBox(paintedAlone(tip), [](const QColor &c) { return c.alpha() == 255 && c.red() < 60 && c.green() < 60; });
    };
    CTextToolTip centred;
    centred.showTip(QStringLiteral("Eraser"), testPicture(QStringLiteral("tip.png")), 5);
    const QRect atCorner = textBox(centred);
    ASSERT_TRUE(atCorner.isValid());
    // Centred across the tip and in its height less 6.
    EXPECT_NEAR(atCorner.center().x(), 90, 3);
    // The tip is 180 by 44, so the middle is 180 / 2 = 90 across and (44 - 6) / 2 = 19 down. The
    // tolerance allows for the shapes of the letters.
    EXPECT_NEAR(atCorner.center().y(), 19, 4);

    CTextToolTip shifted;
    shifted.setTextOrigin(QPoint(20, 0));
    shifted.showTip(QStringLiteral("Eraser"), testPicture(QStringLiteral("tip.png")), 5);
    const QRect moved = textBox(shifted);
    // The text moves by the full 20 pixels. Centring it in the width that remains would move it by
    // only 10.
    EXPECT_EQ(moved.translated(-20, 0), atCorner);
}

TEST(CChatToolTip, TheTipOfTheChatRestartsToo)
{
    CChatToolTip tip;
    EXPECT_EQ(tip.size(), QSize(220, 40));
    // Unlike CTextToolTip, this tip blocks the program's other windows while it is shown.
    EXPECT_EQ(tip.windowModality(), Qt::ApplicationModal);
    expectRestartedTimer(tip, [&](int seconds) { tip.showTip(QStringLiteral("Please slow down"), seconds); });
    EXPECT_EQ(tip.text(), QStringLiteral("Please slow down"));
    // The text in the blue of the picture's rim, in the middle of it.
    tip.showTip(QString(), 5);
    // The tip without text is the ground for the comparison: whatever differs in the second image
    // was painted by the text.
    const QImage plain = paintedAlone(tip);
    tip.showTip(QStringLiteral("Please slow down"), 5);
    const QImage painted = paintedAlone(tip);
    QRect changed;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (painted.pixelColor(x, y) != plain.pixelColor(x, y)) {
                // Uniting with an empty rectangle gives the other one, so the first changed pixel
                // starts the box and each further one widens it.
                changed = changed.united(QRect(x, y, 1, 1));
                EXPECT_GT(painted.pixelColor(x, y).blue(), painted.pixelColor(x, y).red()) << x << "," << y;
            }

    ASSERT_TRUE(changed.isValid());
    // The middle of 220 by 40 is (110, 20).
    EXPECT_NEAR(changed.center().x(), 110, 4);
    EXPECT_NEAR(changed.center().y(), 20, 4);
}

TEST(CRejctUpStageToolTip, CentredOnTheCoursewareArea)
{
    // Must exist before the tip is built: the position is checked before any showTip, so the
    // constructor already needs the area.
    commontest::CoursewareArea area(QRect(100, 50, 800, 600));
    CRejctUpStageToolTip tip;
    EXPECT_EQ(tip.size(), QSize(340, 120));
    // With these numbers the corner is at (330, 290): half of the 460 and 480 pixels left over,
    // added to the area's own corner.
    EXPECT_EQ(tip.pos(), QPoint(100 + (800 - 340) / 2, 50 + (600 - 120) / 2));
    tip.showTip(QStringLiteral("The student refused to go on stage"), 3);
    const QImage painted = paintedAlone(tip);
    // Black at 60 percent: 0.6 * 255 = 153.
    EXPECT_EQ(painted.pixelColor(20, 60), QColor(0, 0, 0, 153));
    EXPECT_EQ(painted.pixelColor(0, 0).alpha(), 0); // a rounded corner
    EXPECT_GT(countColor(painted, Qt::white), 50);
}

namespace {

// A real, exposed window for the mouse events to travel through. Without a frame its client area
// begins at its own corner, and the button's geometry can be used as window coordinates.
class Window : public QWidget
{
public:
    Window()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(0, 0, 300, 200);
        show();
        // Not an ASSERT, because GoogleTest's fatal checks return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
};

// Which picture the button paints: red normal, green hover, blue pressed.
QColor picture(TextQToolButton &button)
{
    // The point lies in the middle of the 50 pixel wide button and above the caption, which begins
    // at 37 or lower, so no text covers it.
    return paintedAlone(button).pixelColor(25, 17);
}

} // namespace

TEST(TextQToolButton, StatesFollowTheMouseAndTheRightButtonChangesNothing)
{
    Window window;
    // The window is the parent and deletes the button.
    auto *button = new TextQToolButton(QStringLiteral("Pen"), testPicture(QStringLiteral("tool_normal.png")),
                                       testPicture(QStringLiteral("tool_hover.png")),
                                       testPicture(QStringLiteral("tool_pressed.png")), &window);
    button->setGeometry(40, 40, 50, 52);
    button->show();
    QSignalSpy clicked(button, &QToolButton::clicked);
    // In the window's coordinates, which fits because the events below are sent to the window and
    // not to the button.
    const QPoint inside = button->geometry().center();

    EXPECT_EQ(picture(*button), QColor(Qt::red));
    QTest::mouseMove(&window, QPoint(250, 150)); // into the window first, then onto the button
    QTest::mouseMove(&window, inside);
    EXPECT_EQ(picture(*button), QColor(Qt::green));

    QTest::mousePress(&window, Qt::RightButton, {}, inside);
    EXPECT_EQ(picture(*button), QColor(Qt::green));
    QTest::mouseRelease(&window, Qt::RightButton, {}, inside);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(picture(*button), QColor(Qt::green));

    QTest::mousePress(&window, Qt::LeftButton, {}, inside);
    // Fatal, because the next line reads the first recorded signal.
    ASSERT_EQ(clicked.count(), 1); // at the press
    EXPECT_TRUE(clicked.first().first().toBool());
    EXPECT_EQ(picture(*button), QColor(Qt::blue));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicked.count(), 1);
    // After the release the normal picture returns although the pointer is still on the button; no
    // hover picture comes before the mouse enters again.
    EXPECT_EQ(picture(*button), QColor(Qt::red));

    QTest::mouseMove(&window, QPoint(250, 150));
    EXPECT_EQ(picture(*button), QColor(Qt::red));
    // The caption below the picture, in the program's grey.
    EXPECT_TRUE(inkBox(paintedAlone(*button), [](const QColor &c) { return c.alpha() > 200 && c.blue() > 80 && c.red() < 110 && c.red() > 60; })
                    .top() >= 37);
}
