// Dragging the movable base: the press offset, the drag area, the move bounds and switching off.
#include <corekit/basemovedialog.h>
#include <corekit/imoduleview.h>

#include "widgetsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using widgetsupport::mouseAt;

namespace {

// A top-level window at (100, 100), 200 x 150, never shown: events go to it directly.
class MoveFixture : public ::testing::Test
{
protected:
    MoveFixture()
        : dialog(nullptr, true)
        , moved(&dialog, &BaseMoveDialog::windowMoved)
    {
        dialog.setGeometry(100, 100, 200, 150);
    }

    // Global positions: the dialog's own coordinates are derived from them.
    void press(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        mouseAt(&dialog, QEvent::MouseButtonPress, button, button, dialog.mapFromGlobal(global), global);
    }
    void moveTo(QPoint global, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        mouseAt(&dialog, QEvent::MouseMove, Qt::NoButton, buttons, dialog.mapFromGlobal(global), global);
    }
    void release(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        mouseAt(&dialog, QEvent::MouseButtonRelease, button, Qt::NoButton, dialog.mapFromGlobal(global), global);
    }

    BaseMoveDialog dialog;
    QSignalSpy moved;
};

} // namespace

TEST_F(MoveFixture, DragKeepsTheCursorOnTheSamePointOfTheFrame)
{
    EXPECT_FALSE(dialog.isMoving());
    press(QPoint(130, 120)); // 30, 20 inside the window
    EXPECT_TRUE(dialog.isMoving());
    moveTo(QPoint(180, 160));
    EXPECT_EQ(dialog.pos(), QPoint(150, 140));
    moveTo(QPoint(181, 160));
    EXPECT_EQ(dialog.pos(), QPoint(151, 140));
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(0).at(0).toPoint(), QPoint(150, 140));
    EXPECT_EQ(moved.at(1).at(0).toPoint(), QPoint(151, 140));
    release(QPoint(181, 160));
    EXPECT_FALSE(dialog.isMoving());

    // Without a held left button nothing moves.
    moveTo(QPoint(300, 300), Qt::NoButton);
    EXPECT_EQ(dialog.pos(), QPoint(151, 140));
}

TEST_F(MoveFixture, OnlyAPressInsideTheDragAreaDrags)
{
    dialog.setRectOfCanDrag(QRect(0, 0, 200, 30)); // the title strip
    press(QPoint(150, 200));                        // y 100 in the window: outside
    moveTo(QPoint(160, 210));
    moveTo(QPoint(170, 220));
    EXPECT_EQ(dialog.pos(), QPoint(100, 100));
    EXPECT_EQ(moved.count(), 0);
    release(QPoint(170, 220));

    press(QPoint(150, 129)); // y 29: the strip's last row counts
    moveTo(QPoint(160, 139));
    EXPECT_EQ(dialog.pos(), QPoint(110, 110));
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(MoveFixture, MoveBoundsHoldThePosition)
{
    dialog.setRectOfCanMove(QRect(0, 0, 10, 10)); // replaced by the next call
    dialog.setRectOfCanMove(QRect(0, 0, 800, 600));
    press(QPoint(110, 110));
    moveTo(QPoint(2000, 110)); // far past the right edge
    EXPECT_EQ(dialog.pos(), QPoint(600, 100)); // 0 + 800 - 200
    moveTo(QPoint(-500, -500));
    EXPECT_EQ(dialog.pos(), QPoint(0, 0));
    moveTo(QPoint(-400, -400)); // clamped to where it is: still emitted
    EXPECT_EQ(moved.count(), 3);
    release(QPoint(-400, -400));

    // A window wider than the bounds sits at their left edge.
    dialog.setRectOfCanMove(QRect(50, 50, 150, 600));
    press(QPoint(10, 10));
    moveTo(QPoint(900, 10));
    EXPECT_EQ(dialog.x(), 50);
}

TEST_F(MoveFixture, OtherButtonsAndSwitchingOff)
{
    press(QPoint(110, 110));
    release(QPoint(110, 110));
    // The right button held after a left release moves nothing.
    press(QPoint(110, 110), Qt::RightButton);
    moveTo(QPoint(200, 200), Qt::RightButton);
    EXPECT_EQ(dialog.pos(), QPoint(100, 100));
    release(QPoint(200, 200), Qt::RightButton);

    press(QPoint(110, 110));
    moveTo(QPoint(120, 110));
    EXPECT_EQ(dialog.pos(), QPoint(110, 100));
    dialog.setCanMove(false);
    moveTo(QPoint(150, 110));
    EXPECT_EQ(dialog.pos(), QPoint(110, 100));
    release(QPoint(150, 110));
    EXPECT_TRUE(dialog.isMoving()); // a release while switched off changes nothing
    press(QPoint(150, 110));
    EXPECT_TRUE(dialog.isMoving());
    dialog.setCanMove(true);
    release(QPoint(150, 110));
    EXPECT_FALSE(dialog.isMoving());
}

namespace {

class FixedView : public QWidget, public kxmoduleview::IModuleView
{
public:
    void setViewGeometry(int, int, int, int) override {}
};

} // namespace

TEST(ModuleView, AViewThatIgnoresTheLayoutKeepsItsGeometry)
{
    FixedView view;
    view.setGeometry(5, 6, 70, 80);
    kxmoduleview::IModuleView *asView = &view;
    asView->setViewGeometry(0, 0, 640, 480);
    EXPECT_EQ(view.geometry(), QRect(5, 6, 70, 80));
    // The main window finds the widget side with a dynamic cast.
    EXPECT_EQ(dynamic_cast<QWidget *>(asView), &view);
}
