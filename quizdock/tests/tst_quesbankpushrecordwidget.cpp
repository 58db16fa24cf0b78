// The question bank's push/record pop-up on a display of its own: its background and size by
// style, its two buttons under real clicks, the separator and the pointer.
#include <quizdock/quesbankpushrecordwidget.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QColor Face(0xff, 0xff, 0xff);
const QColor Line(0x2f, 0xd0, 0xf1);

QPushButton *button(QuesBankPushRecordWidget *widget, const char *text)
{
    for (QPushButton *b : widget->findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String(text))
            return b;
    }
    return nullptr;
}

TEST(QuesBankPushRecordWidget, BackgroundAndButtonsByStyle)
{
    widgetprobe::Window window(QSize(300, 200));
    for (bool leftStyle : {true, false}) {
        const QPixmap background(leftStyle ? QStringLiteral(":/res/ppt/instruments-icons/question_bank_bg_left_show.png")
                                           : QStringLiteral(":/res/ppt/instruments-icons/question_bank_bg_right_show.png"));
        ASSERT_FALSE(background.isNull());
        QuesBankPushRecordWidget widget(leftStyle, &window);
        widget.move(20, 20);
        widget.show();
        EXPECT_EQ(widget.size(), background.size()) << leftStyle;
        QPushButton *push = button(&widget, "push");
        QPushButton *record = button(&widget, "record");
        ASSERT_TRUE(push && record);
        EXPECT_EQ(push->geometry(), QRect(15, 10, 45, 18));
        EXPECT_EQ(record->geometry(), QRect(15, 35, 45, 18));
        EXPECT_EQ(push->styleSheet(), QStringLiteral("background-color:#FFFFFF;color:#2FD0F1;border: none;"));

        widgetprobe::shot(&widget);
        const QImage shot = window.grab(widget.geometry()).toImage(); // over the window's ground
        // The left style lies left of the tool bar, its arrow on the right: away from the arrow's
        // height, the margin of the arrow's side shows the ground.
        EXPECT_EQ(widgetprobe::near(shot.pixelColor(widget.width() - 3, 15), Face, 20), !leftStyle) << leftStyle;
        EXPECT_EQ(widgetprobe::near(shot.pixelColor(2, 15), Face, 20), leftStyle) << leftStyle;
        // The separator between the buttons.
        EXPECT_GT(widgetprobe::countNear(shot, QRect(20, 30, 34, 3), Line, 40), 10) << leftStyle;
    }
}

TEST(QuesBankPushRecordWidget, ClicksAndThePointer)
{
    widgetprobe::Window window(QSize(300, 200));
    QuesBankPushRecordWidget widget(true, &window);
    widget.move(20, 20);
    widget.show();
    QSignalSpy pushed(&widget, &QuesBankPushRecordWidget::sigPushClicked);
    QSignalSpy recorded(&widget, &QuesBankPushRecordWidget::sigRecordClicked);
    QSignalSpy focus(&widget, &QuesBankPushRecordWidget::sig_focusIn);

    widgetprobe::click(button(&widget, "push"), QPoint(20, 9));
    EXPECT_EQ(pushed.count(), 1);
    EXPECT_EQ(recorded.count(), 0);
    widgetprobe::click(button(&widget, "record"), QPoint(20, 9));
    EXPECT_EQ(pushed.count(), 1);
    EXPECT_EQ(recorded.count(), 1);
    EXPECT_TRUE(widget.isVisible());

    // Out, in once and out again: one focus signal, and hidden.
    widgetprobe::hover(&window, QPoint(250, 150));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !widget.isVisible(); }));
    widget.show();
    const int before = focus.count();
    widgetprobe::hover(&widget, QPoint(8, 30));
    widgetprobe::hover(&widget, QPoint(9, 31));
    EXPECT_TRUE(testsupport::waitUntil([&] { return focus.count() == before + 1; }));
    EXPECT_TRUE(widget.isVisible());
    widgetprobe::hover(&window, QPoint(250, 150));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !widget.isVisible(); }));
    EXPECT_EQ(focus.count(), before + 1);
}

} // namespace
