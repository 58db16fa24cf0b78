// Resizing by the corner grip: steps, limits, the validity check and the grip itself.
#include <corekit/baseresizedialog.h>

#include "widgetsupport.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

using widgetsupport::mouseAt;

namespace {

// Stands in for a real resizable dialog: it records what the base class asks and which sizes it
// requests, so tests can tell a step that was refused from one that was never tried.
class TestResize : public BaseResizeDialog
{
public:
    TestResize(QSize base, bool resizeEnabled, bool canMove = true)
        : BaseResizeDialog(nullptr, base, resizeEnabled, canMove)
    {
    }
    using BaseResizeDialog::setMinMax;

    // Every position is noted before the verdict, so refused ones count in asked too.
    bool checkResizeViewValid(QPoint globalPos) override
    {
        asked.push_back(globalPos);
        return globalPos.x() < refuseFromX;
    }
    // Applies the size as well as recording it, so that size() and later steps work with the real
    // new geometry.
    void resizeView(QSize size) override
    {
        sizes.push_back(size);
        resize(size);
    }
    QLabel *grip() const { return findChild<QLabel *>(); }

    std::vector<QSize> sizes;
    std::vector<QPoint> asked;
    // Far beyond the cursor positions used here, so everything is accepted unless a test lowers
    // it.
    int refuseFromX = 1 << 30;
};

// The window sits at (100, 100); positions are global.
class ResizeFixture : public ::testing::Test
{
protected:
    void place(TestResize &dialog, QSize size)
    {
        dialog.setGeometry(QRect(QPoint(100, 100), size));
    }
    // The local position is derived from the window's current place, so the window must be
    // positioned before the press.
    void press(TestResize &d, QPoint global, Qt::MouseButton b = Qt::LeftButton)
    {
        mouseAt(&d, QEvent::MouseButtonPress, b, b, d.mapFromGlobal(global), global);
    }
    void moveTo(TestResize &d, QPoint global, Qt::MouseButtons b = Qt::LeftButton)
    {
        mouseAt(&d, QEvent::MouseMove, Qt::NoButton, b, d.mapFromGlobal(global), global);
    }
    void release(TestResize &d, QPoint global, Qt::MouseButton b = Qt::LeftButton)
    {
        mouseAt(&d, QEvent::MouseButtonRelease, b, Qt::NoButton, d.mapFromGlobal(global), global);
    }
    // The cursor x at which the step asks for this width: width = cursor x - window x + 1.
    static int xForWidth(int width) { return 100 + width - 1; }
};

} // namespace

TEST_F(ResizeFixture, StepsKeepTheRatioAndDropWidthsOutsideTheLimits)
{
    TestResize dialog(QSize(320, 180), true);
    place(dialog, QSize(320, 180));
    press(dialog, QPoint(100 + 315, 100 + 175)); // inside the 15 x 15 corner
    moveTo(dialog, QPoint(xForWidth(400), 500));  // the cursor's height plays no part
    ASSERT_EQ(dialog.sizes.size(), 1u);
    // Width 400 puts the cursor at x 499, and the height follows from the base ratio: 180 * 400 /
    // 320 = 225.
    EXPECT_EQ(dialog.sizes.back(), QSize(400, 225));
    EXPECT_EQ(dialog.pos(), QPoint(100, 100)); // resizing does not drag

    const int before = int(dialog.sizes.size());
    // With a base width of 320 the default limits are 160 and 640. A step outside them is dropped,
    // not clamped, so no size is recorded and the window stays at 400 x 225.
    moveTo(dialog, QPoint(xForWidth(641), 300)); // beyond twice the base width
    moveTo(dialog, QPoint(xForWidth(159), 300)); // below half of it
    EXPECT_EQ(int(dialog.sizes.size()), before);
    EXPECT_EQ(dialog.size(), QSize(400, 225));
    moveTo(dialog, QPoint(xForWidth(640), 300)); // the limits themselves are accepted
    moveTo(dialog, QPoint(xForWidth(160), 300));
    EXPECT_EQ(dialog.sizes.back(), QSize(160, 90));
    EXPECT_EQ(dialog.sizes.at(dialog.sizes.size() - 2), QSize(640, 360));
    release(dialog, QPoint(xForWidth(160), 300));

    // After the release moves drag again.
    press(dialog, QPoint(105, 105));
    // The press was 5, 5 inside the window, so a cursor at 115, 125 puts the corner at 110, 120.
    moveTo(dialog, QPoint(115, 125));
    EXPECT_EQ(dialog.pos(), QPoint(110, 120));
}

TEST_F(ResizeFixture, RefusedPositionsNeverBecomeSizes)
{
    TestResize dialog(QSize(320, 180), true);
    place(dialog, QSize(320, 180));
    dialog.refuseFromX = 600;
    press(dialog, QPoint(419, 279));
    // Width 450 means x 549, below the refusal line of 600, so this step goes through.
    moveTo(dialog, QPoint(xForWidth(450), 300));
    moveTo(dialog, QPoint(xForWidth(550), 300)); // x 649: refused
    ASSERT_EQ(dialog.sizes.size(), 1u);
    EXPECT_EQ(dialog.sizes.front().width(), 450);
    // Both steps were put to the check, although only one became a size.
    EXPECT_EQ(dialog.asked.size(), 2u);
}

TEST_F(ResizeFixture, NarrowerLimits)
{
    TestResize dialog(QSize(320, 180), true);
    // The factors apply to the base width: 1.0 and 1.5 times 320 allow 320 to 480, so 319 and 481
    // each miss by one pixel.
    dialog.setMinMax(1.0, 1.5);
    place(dialog, QSize(320, 180));
    press(dialog, QPoint(419, 279));
    moveTo(dialog, QPoint(xForWidth(319), 300));
    moveTo(dialog, QPoint(xForWidth(481), 300));
    EXPECT_TRUE(dialog.sizes.empty());
    moveTo(dialog, QPoint(xForWidth(480), 300));
    EXPECT_EQ(dialog.sizes.back(), QSize(480, 270));
}

TEST_F(ResizeFixture, AnyButtonStartsAResizeInTheCorner)
{
    TestResize dialog(QSize(320, 180), true);
    place(dialog, QSize(320, 180));
    press(dialog, QPoint(419, 279), Qt::RightButton);
    moveTo(dialog, QPoint(xForWidth(360), 300), Qt::RightButton);
    ASSERT_EQ(dialog.sizes.size(), 1u);
    EXPECT_EQ(dialog.sizes.front(), QSize(360, 202)); // 180 * 360 / 320 = 202.5, truncated
}

TEST_F(ResizeFixture, DisabledResizingHidesTheGripAndDrags)
{
    TestResize dialog(QSize(320, 180), false);
    place(dialog, QSize(320, 180));
    dialog.show(); // the first resize event places the grip
    QLabel *grip = dialog.grip();
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->isHidden());
    // The grip fills the bottom right corner: 320 - 15 = 305 and 180 - 15 = 165. It is placed even
    // while hidden.
    EXPECT_EQ(grip->geometry(), QRect(305, 165, 15, 15));
    widgetsupport::enter(grip);
    // Qt sets this attribute once a widget is given a cursor of its own, so false shows that
    // entering the grip left the cursor alone.
    EXPECT_FALSE(grip->testAttribute(Qt::WA_SetCursor));

    // Read after show(), since the window system may have put the window somewhere other than 100,
    // 100.
    const QPoint start = dialog.pos();
    const QPoint corner = dialog.mapToGlobal(QPoint(319, 179));
    press(dialog, corner);
    // A press in the corner now counts as an ordinary drag: the window moves by 10, 10 and no size
    // is requested.
    moveTo(dialog, corner + QPoint(10, 10));
    EXPECT_TRUE(dialog.sizes.empty());
    EXPECT_EQ(dialog.pos(), start + QPoint(10, 10));
}

TEST_F(ResizeFixture, TheGripShowsTheDiagonalCursor)
{
    TestResize dialog(QSize(320, 180), true);
    // Deliberately not the base size: the grip must follow the actual window, giving 200 - 15 =
    // 185 and 100 - 15 = 85.
    place(dialog, QSize(200, 100));
    dialog.show();
    QLabel *grip = dialog.grip();
    ASSERT_NE(grip, nullptr);
    EXPECT_FALSE(grip->isHidden());
    EXPECT_EQ(grip->geometry(), QRect(185, 85, 15, 15));
    // Mouse tracking delivers move events to the grip even while no button is held.
    EXPECT_TRUE(grip->hasMouseTracking());
    widgetsupport::enter(grip);
    EXPECT_EQ(grip->cursor().shape(), Qt::SizeFDiagCursor);
    widgetsupport::leave(grip);
    EXPECT_EQ(grip->cursor().shape(), Qt::ArrowCursor);
}
