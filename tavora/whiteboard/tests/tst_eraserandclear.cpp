// The eraser-size and clear-all pop-ups under real clicks: their defaults and looks, the eraser
// hiding itself and keeping its choice, the clear pop-up's single signal.
#include <whiteboard/cclearhandwritingwidget.h>
#include <whiteboard/ceraserselectwidget.h>
#include <whiteboard/cpentoolbutton.h>

#include <corekit/clickablelabel.h>

#include <testsupport/qtprinters.h>
#include <testsupport/widgetprobe.h>

#include <QPixmap>
#include <QSignalSpy>

#include <gtest/gtest.h>

using widgetprobe::countNear;

namespace {

// The tests put the eraser and clear-all pop-ups on the fixture's window, move and click the
// pointer over them, and read the result from geometry, pixels and signal spies. A pop-up's ground
// is the texture of its palette's window brush, which is compared with the picture loaded from its
// resource path. Both are converted to one format first, because QImage's comparison also takes
// the format into account.
QImage popupBackground(QWidget *widget)
{
    return widget->palette().brush(QPalette::Window).texture().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage filePicture(const QString &path)
{
    return QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32);
}

class ToolPopups : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no pop-up carries over; those made with
    // new and not deleted go with this window.
    widgetprobe::Window window{QSize(400, 300)};
};

} // namespace

TEST_F(ToolPopups, EraserDefaultsAndLooks)
{
    for (bool arrowAtLeft : {true, false}) {
        SCOPED_TRACE(arrowAtLeft ? "arrow at the left" : "other look");
        // Lives on the stack although it has a parent: it is destroyed at the end of each pass,
        // before the window, and takes itself off the window's children.
        CEraserSelectWidget eraser(&window, arrowAtLeft);
        QSignalSpy sizes(&eraser, &CEraserSelectWidget::sig_sendEraserSize);
        EXPECT_EQ(eraser.size(), QSize(146, 70));
        // Equal limits mean that the size is fixed.
        EXPECT_EQ(eraser.minimumSize(), eraser.maximumSize());
        EXPECT_TRUE(eraser.autoFillBackground());
        EXPECT_EQ(popupBackground(&eraser),
                  filePicture(arrowAtLeft ? QStringLiteral(":/res/ppt/instruments-icons/erasepopbackground_left.png")
                                      : QStringLiteral(":/res/ppt/instruments-icons/erasepopbackground.png")));
        const auto dots = eraser.findChildren<CPenToolButton *>();
        ASSERT_EQ(dots.size(), 3);
        // The dots grow from 26 to 46 pixels but share one middle line: 22 + 13, 17 + 18 and 12 +
        // 23 all give 35, half the height of 70.
        const QRect geometries[] = {QRect(14, 22, 26, 26), QRect(48, 17, 36, 36), QRect(92, 12, 46, 46)};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dots[i]->geometry(), geometries[i]) << i;
            EXPECT_EQ(dots[i]->color(), QColor(168, 168, 168)) << i;
            EXPECT_EQ(dots[i]->isSelected(), i == 2) << i; // the large one
        }
        // Preselecting the large dot has sent no size since the spy was attached.
        EXPECT_EQ(sizes.size(), 0);
        // The creator widens it to 147 pixels: the picture covers that too.
        eraser.setFixedSize(147, 70);
        EXPECT_EQ(popupBackground(&eraser).width(), 147);
    }
}

TEST_F(ToolPopups, EraserHidesOnAChoiceAndKeepsIt)
{
    auto *eraser = new CEraserSelectWidget(&window, true);
    eraser->move(30, 30);
    const auto dots = eraser->findChildren<CPenToolButton *>();
    ASSERT_EQ(dots.size(), 3);
    // Starts with a dot other than the preselected one and ends by returning to the first, so a
    // dot chosen earlier must be selectable again.
    for (int chosen : {0, 1, 2, 0}) {
        SCOPED_TRACE(chosen);
        eraser->show(); // the creator opens it again
        // A new spy each round starts its count at zero.
        QSignalSpy sizes(eraser, &CEraserSelectWidget::sig_sendEraserSize);
        widgetprobe::click(dots[chosen], dots[chosen]->rect().center());
        ASSERT_EQ(sizes.size(), 1);
        // The size sent counts from one: dot 0 sends 1 and dot 2 sends 3.
        EXPECT_EQ(sizes.at(0).at(0).toInt(), chosen + 1);
        EXPECT_FALSE(eraser->isVisible()); // hidden at once
        // Shown once more to prove that the choice outlasts the hiding, and that the other two
        // dots are not selected.
        eraser->show();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dots[i]->isSelected(), i == chosen) << i;
        // The chosen dot shows its white mark on screen.
        const QImage shot = widgetprobe::shot(dots[chosen]);
        // Looks at the four pixels around the centre; in a shot 26 pixels wide these are columns
        // 12 and 13.
        EXPECT_GT(countNear(shot, QRect(shot.width() / 2 - 1, shot.height() / 2 - 1, 2, 2), Qt::white, 20), 0);
    }
}

TEST_F(ToolPopups, ClearAllLooksAndItsOneSignal)
{
    for (bool arrowAtLeft : {true, false}) {
        SCOPED_TRACE(arrowAtLeft ? "arrow at the left" : "other look");
        auto *clear = new CClearHandWritingWidget(&window, arrowAtLeft);
        clear->move(100, 100);
        clear->show();
        EXPECT_EQ(clear->size(), QSize(86, 34));
        EXPECT_EQ(clear->minimumSize(), clear->maximumSize());
        EXPECT_EQ(popupBackground(clear), filePicture(arrowAtLeft ? QStringLiteral(":/res/tooltips_left.png")
                                                         : QStringLiteral(":/res/tooltips.png")));
        const auto labels = clear->findChildren<ClickableLabel *>();
        ASSERT_EQ(labels.size(), 1);
        ClickableLabel *button = labels[0];
        EXPECT_EQ(button->geometry(), QRect(8, 1, 70, 32));
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->getNormalText(), QStringLiteral("clear all"));

        // Resting the text is blue; under the pointer and pressed it turns red.
        const QColor blue(35, 205, 238), red(250, 0, 0);
        // Counts pixels near a colour instead of comparing whole pictures, so the check does not
        // depend on the exact shape of the letters.
        const QImage normal = button->getIcon(ClickableLabel::NormalIcon)->toImage();
        EXPECT_GT(countNear(normal, normal.rect(), blue, 40), 10);
        EXPECT_EQ(countNear(normal, normal.rect(), red, 40), 0);
        for (ClickableLabel::IconType type : {ClickableLabel::HoverIcon, ClickableLabel::PressedIcon}) {
            const QImage active = button->getIcon(type)->toImage();
            EXPECT_GT(countNear(active, active.rect(), red, 40), 10) << type;
            EXPECT_EQ(countNear(active, active.rect(), blue, 40), 0) << type;
        }
        // The stored icons were checked above; this checks that the label really changes on screen
        // with the pointer at its middle.
        widgetprobe::hover(button, QPoint(35, 16));
        const QImage hovered = widgetprobe::shot(button);
        EXPECT_GT(countNear(hovered, hovered.rect(), red, 40), 10);

        QSignalSpy asked(clear, &CClearHandWritingWidget::sig_clickQueryClearHandWriting);
        widgetprobe::click(button, QPoint(35, 16));
        EXPECT_EQ(asked.size(), 1);
        EXPECT_TRUE(clear->isVisible()); // hiding it is the creator's business
        widgetprobe::click(button, QPoint(35, 16), Qt::RightButton);
        // Still one: the right button adds no signal.
        EXPECT_EQ(asked.size(), 1);
        // Takes the pointer off the button before the pop-up goes, so the next one, made at the
        // same place, does not start under it.
        widgetprobe::hover(&window, QPoint(5, 5));
        delete clear;
    }
}

TEST_F(ToolPopups, FocusInAndOut)
{
    auto *eraser = new CEraserSelectWidget(&window, false);
    auto *clear = new CClearHandWritingWidget(&window, true);
    // The two stand apart, the eraser from x 40 to 186 and the other from 240, and the resting
    // point (5, 5) lies outside both.
    eraser->move(40, 40);
    clear->move(240, 40);
    struct Entry
    {
        QWidget *popup;
        QPoint ground; // a point on the pop-up's own ground
        QSignalSpy in;
        QSignalSpy out;
    };
    // The spies are built in place within the array, as a QSignalSpy cannot be copied. Both ground
    // points miss the child controls: the clear button, for one, begins at x 8.
    Entry entries[] = {
        {eraser, QPoint(4, 64), QSignalSpy(eraser, &CEraserSelectWidget::sig_focusIn),
         QSignalSpy(eraser, &CEraserSelectWidget::sig_focusOut)},
        {clear, QPoint(3, 3), QSignalSpy(clear, &CClearHandWritingWidget::sig_focusIn),
         QSignalSpy(clear, &CClearHandWritingWidget::sig_focusOut)},
    };
    for (Entry &e : entries) {
        e.popup->show();
        // Showing a pop-up may itself bring enter or leave events, so the pointer is parked
        // outside and both spies are emptied before counting.
        widgetprobe::hover(&window, QPoint(5, 5));
        e.in.clear();
        e.out.clear();
        widgetprobe::hover(e.popup, e.ground);
        // The count is looked at first because wait only notices a new signal; one that came
        // during the hover would otherwise cost the full five seconds and fail.
        EXPECT_TRUE(e.in.size() == 1 || e.in.wait(5000));
        widgetprobe::hover(&window, QPoint(5, 5));
        EXPECT_TRUE(e.out.size() == 1 || e.out.wait(5000));
        // Leaving must not report a second entry.
        EXPECT_EQ(e.in.size(), 1);
    }
}
