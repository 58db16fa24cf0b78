// The small shared widgets under real mouse events: the text label's eliding and hover, the
// label group's choices, the drag limits, the picture slider and the tab control.
#define QTEST_QPA_MOUSE_HANDLING // mouse events travel through the window, with the held buttons
#include <common/bglabel.h>
#include <common/buttongroup.h>
#include <common/cmovelimitwidget.h>
#include <common/sliderbar.h>
#include <common/tabcontrol.h>

#include "commontestsupport.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using commontest::inkBox;
using commontest::paintedAlone;
using commontest::testPicture;

namespace {

const QColor Ink(20, 20, 20);

// Counts even faint, half-transparent pixels as ink, so it only works on pictures whose unpainted
// parts are fully transparent.
bool isInk(const QColor &c)
{
    return c.alpha() > 0;
}

// A shown top-level window on which the widgets under test live.
class WidgetsWindow : public QWidget
{
public:
    // Without a frame the given geometry is the client area itself, starting at the screen's
    // origin. The constructor returns only after waiting for the window to be exposed, so that
    // mouse events sent afterwards have a window to go through.
    explicit WidgetsWindow(QSize size = QSize(800, 600))
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(QRect(QPoint(0, 0), size));
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
};

// The tests send mouse events to the window and leave it to Qt to find the widget beneath, so
// points given in a widget's own coordinates have to be translated first.
QPoint inWindow(QWidget *widget, QPoint point)
{
    return widget->mapTo(widget->window(), point);
}

void mouseMove(QWidget *widget, QPoint point)
{
    QTest::mouseMove(widget, point);
}

// Finds the timer as a child object, since the label is not asked for it directly. The result is
// null if there is none, which the caller has to check before use.
QTimer *hoverTimer(BGLabel &label)
{
    return label.findChild<QTimer *>();
}

} // namespace

TEST(BGLabel, ElidesOnlyWhenAskedAndDrawsPlainText)
{
    BGLabel label(10, nullptr, Qt::AlignLeft | Qt::AlignVCenter);
    label.resize(120, 30);
    label.setTextColor(Ink);
    const QString longText = QStringLiteral("Wang Xiaoming from the second grade, class four");

    label.setText(longText, false);
    const QRect whole = inkBox(paintedAlone(label), isInk);
    label.setText(longText, true);
    const QRect elided = inkBox(paintedAlone(label), isInk);
    ASSERT_TRUE(whole.isValid());
    ASSERT_TRUE(elided.isValid());
    EXPECT_GT(whole.right(), 110);        // runs to the edge
    EXPECT_LE(elided.right(), 120 - 20);  // ends with "..." before the 20-pixel reserve
    // Eliding concerns the drawing only; the full text stays readable.
    EXPECT_EQ(label.text(), longText);

    // Markup is drawn as it stands: "<b>" is wider than nothing.
    label.setText(QStringLiteral("<b></b>"), false);
    // Taken as rich text, the empty bold element would leave no ink at all, so any ink proves that
    // the characters themselves were drawn.
    EXPECT_TRUE(inkBox(paintedAlone(label), isInk).isValid());
}

TEST(BGLabel, TheBackgroundSitsInTheBottomRightCorner)
{
    BGLabel label(10);
    label.resize(100, 50);
    QPixmap picture(30, 20);
    picture.fill(Qt::red);
    label.setBackgroundPixmap(picture);
    // The corner follows from the sizes: 100 - 30 = 70 across and 50 - 20 = 30 down.
    EXPECT_EQ(inkBox(paintedAlone(label), [](const QColor &c) { return c == Qt::red; }), QRect(70, 30, 30, 20));
}

TEST(BGLabel, ATooLongTextIsReportedAfterTwoSecondsOfRestInsideItsRectangle)
{
    WidgetsWindow window;
    // The last argument is the text rectangle in label coordinates: x from 10 to 89 and y from 5
    // to 24, inside a label of 100 x 30. Hovering is judged by this rectangle and not by the whole
    // label.
    auto *label = new BGLabel(10, &window, Qt::AlignCenter, QRect(10, 5, 80, 20));
    label->setGeometry(50, 50, 100, 30);
    label->show();
    QSignalSpy hover(label, &BGLabel::textTooLongHover);
    QTimer *timer = hoverTimer(*label);
    ASSERT_NE(timer, nullptr);

    label->setText(QStringLiteral("short"), true);
    mouseMove(&window, inWindow(label, QPoint(40, 15)));
    EXPECT_FALSE(timer->isActive()); // a text that fits never starts it

    const QString longText = QStringLiteral("a name far too long for eighty pixels");
    label->setText(longText, true);
    mouseMove(&window, inWindow(label, QPoint(45, 15)));
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
    mouseMove(&window, inWindow(label, QPoint(5, 15))); // outside the text rectangle: off again
    EXPECT_FALSE(timer->isActive());
    // The rectangle begins at x = 10, so this point is its left edge, and the edge does not count
    // as inside.
    mouseMove(&window, inWindow(label, QPoint(10, 15))); // on its edge: still outside
    EXPECT_FALSE(timer->isActive());

    // Started before the move that sets the timer going, so the measured time can't come out
    // shorter than the timer's own run.
    QElapsedTimer clock;
    clock.start();
    mouseMove(&window, inWindow(label, QPoint(50, 15)));
    mouseMove(&window, inWindow(label, QPoint(52, 16))); // moving on inside does not start it anew
    ASSERT_TRUE(hover.wait(10000));
    // 5 % of 2000 ms is 100 ms, which gives the bound of 1900.
    EXPECT_GE(clock.elapsed(), 1900); // coarse timers may fire 5 % early
    EXPECT_EQ(hover.first().first().toString(), longText);
    // One report per rest: the timer does not go on repeating.
    EXPECT_FALSE(timer->isActive());

    // Leaving the widget clears the hover but lets a started timer run out.
    mouseMove(&window, inWindow(label, QPoint(60, 15)));
    mouseMove(&window, inWindow(label, QPoint(60, 10)));
    ASSERT_FALSE(timer->isActive()); // still hovering since the report
    // Leaving ends the hover, so the next entry starts the timer again, which the moves inside the
    // label just before could not do.
    mouseMove(&window, QPoint(400, 400));
    mouseMove(&window, inWindow(label, QPoint(60, 15)));
    EXPECT_TRUE(timer->isActive());
    mouseMove(&window, QPoint(400, 400));
    // A timer started before the mouse left keeps running, so a report can still come when the
    // mouse is elsewhere.
    EXPECT_TRUE(timer->isActive());
}

TEST(BGLabel, OnlyTheLeftButtonPresses)
{
    WidgetsWindow window;
    auto *label = new BGLabel(10, &window);
    label->setGeometry(10, 10, 100, 30);
    label->show();
    QSignalSpy press(label, &BGLabel::press);
    QTest::mouseClick(&window, Qt::RightButton, {}, inWindow(label, QPoint(20, 10)));
    EXPECT_EQ(press.count(), 0);
    // The signal belongs to the press: the count is 1 while the button is still down, and the
    // release adds nothing.
    QTest::mousePress(&window, Qt::LeftButton, {}, inWindow(label, QPoint(20, 10)));
    EXPECT_EQ(press.count(), 1);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, inWindow(label, QPoint(20, 10)));
    EXPECT_EQ(press.count(), 1);
}

namespace {

// Builds a label without a parent; addLabel later hands it to a group. Gray pictures fill the
// first three icon places and blue ones the next three, each a separate pixmap allocated here.
ClickableLabel *choice(int index)
{
    auto *label = new ClickableLabel(nullptr, true);
    auto picture = [index](QColor color) {
        auto *pixmap = new QPixmap(60, 24);
        // The factor depends on the index: 100 leaves the colour of label 0 as it is, while label
        // 2 gets 120 and is a little brighter.
        pixmap->fill(color.lighter(100 + 10 * index));
        return pixmap;
    };
    label->setIcons(picture(Qt::gray), picture(Qt::gray), picture(Qt::gray), picture(Qt::blue), picture(Qt::blue),
                    picture(Qt::blue), nullptr);
    return label;
}

} // namespace

TEST(ButtonGroup, SingleAndMultipleChoiceAndReclicking)
{
    // One row is a whole run on a fresh group of three labels: the clicks are made in order, then
    // the reports and the final selection are compared.
    struct Case
    {
        const char *what;
        int mode;
        // Whether a click on an already selected label takes its selection back.
        bool reclick;
        QList<int> clicks;
        // A click that changes nothing has no entry here, so this list can be shorter than the
        // clicks.
        QList<QVector<int>> reports; // one per click that reports
        QList<bool> selected;        // afterwards, per label
    };
    // Clicking label 1 twice shows the difference: without re-click the second click is ignored
    // and {1} is the only report, with it the label is deselected and an empty list follows. In
    // the last row the clicks 2, 0, 2 report {2}, then {0, 2} in list order and not click order,
    // then {0} once label 2 is taken back.
    const Case cases[] = {
        {"single: another label takes the choice", ButtonGroup::SingleChoice, false, {0, 2}, {{0}, {2}},
         {false, false, true}},
        {"single: a selected label ignores its click", ButtonGroup::SingleChoice, false, {1, 1}, {{1}},
         {false, true, false}},
        {"single with re-click: the choice can be taken back", ButtonGroup::SingleChoice, true, {1, 1}, {{1}, {}},
         {false, false, false}},
        {"multiple: every selected label in list order", ButtonGroup::MultipleChoice, false, {2, 0, 0},
         {{2}, {0, 2}}, {true, false, true}},
        {"multiple with re-click", ButtonGroup::MultipleChoice, true, {2, 0, 2}, {{2}, {0, 2}, {0}},
         {true, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WidgetsWindow window(QSize(300, 200));
        // The window is the parent, so the group goes away with it at the end of each round.
        auto *group = new ButtonGroup(c.mode, &window, c.reclick, true);
        for (int i = 0; i < 3; ++i)
            group->addLabel(choice(i));
        group->resize(100, 150);
        group->show();
        // Lays the labels out now instead of on a later event, since the clicks below aim at the
        // centres of their rectangles.
        group->layout()->activate();
        QSignalSpy reports(group, &ButtonGroup::selectChange);
        for (int index : c.clicks) {
            ClickableLabel *label = group->labelAt(index);
            QTest::mouseClick(&window, Qt::LeftButton, {}, inWindow(label, label->rect().center()));
        }
        // Stops the test on a mismatch, because the loop below would otherwise read c.reports
        // beyond its end.
        ASSERT_EQ(reports.count(), c.reports.size());
        for (int i = 0; i < reports.count(); ++i)
            EXPECT_EQ(reports.at(i).first().value<QVector<int>>(), c.reports.at(i)) << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(group->labelAt(i)->getSelect(), c.selected.at(i)) << i;
    }
}

TEST(ButtonGroup, LabelsInOrderAndUnconnectedOnes)
{
    ButtonGroup group(ButtonGroup::SingleChoice);
    ClickableLabel *first = choice(0);
    ClickableLabel *silent = choice(1);
    group.addLabel(first);
    // The second argument leaves the label's click unconnected to the group, while the label still
    // takes its place in the order.
    group.addLabel(silent, false);
    EXPECT_EQ(group.labelAt(0), first);
    EXPECT_EQ(group.labelAt(1), silent);
    // Indexes past either end give null instead of failing.
    EXPECT_EQ(group.labelAt(2), nullptr);
    EXPECT_EQ(group.labelAt(-1), nullptr);
    QSignalSpy reports(&group, &ButtonGroup::selectChange);
    // Emitting the signal directly leaves the mouse out of it, so only the missing connection can
    // explain the silence.
    emit silent->click();
    EXPECT_EQ(reports.count(), 0);
    EXPECT_FALSE(silent->getSelect());
}

namespace {

// Drags the widget by the point of it with the left button, in steps, to the window point.
void drag(QWidget *window, CMoveLimitWidget *widget, QPoint grip, QPoint to)
{
    // Translated before the press, while the widget is still in place; during the drag the same
    // grip maps to other window points.
    const QPoint start = inWindow(widget, grip);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Multiplying before dividing makes the fourth step land exactly on the target. From (210,
    // 210) to (310, 260) the x values are 235, 260, 285 and 310.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, start + (to - start) * step / 4);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

} // namespace

TEST(CMoveLimitWidget, DragsStayInsideTheCoursewareArea)
{
    // Sets the area the drags are held to: 500 x 400 with its corner at (100, 80). It stays in
    // scope for the whole test.
    commontest::CoursewareArea area(QRect(100, 80, 500, 400));
    WidgetsWindow window;
    auto *widget = new CMoveLimitWidget(&window);
    widget->setGeometry(200, 200, 120, 90);
    widget->show();

    struct Case
    {
        const char *what;
        QPoint to;     // where the grip (10, 10) of the widget is dragged to
        QPoint landed; // the widget's top-left corner afterwards
    };
    // Unlimited, the corner lands at the target less the grip: (310, 260) gives (300, 250). Past
    // the right edge 780 is cut to 100 + 500 - 120 = 480, so the whole widget stays inside. Each
    // row starts where the one before it left the widget.
    const Case cases[] = {
        {"inside", {310, 260}, {300, 250}},
        {"past the right edge", {790, 260}, {100 + 500 - 120, 250}},
        {"past the bottom", {300, 590}, {290, 80 + 400 - 90}},
        {"past the top-left corner", {5, 5}, {100, 80}},
    };
    QSignalSpy moved(widget, &CMoveLimitWidget::signalWidgetMoved);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        moved.clear();
        drag(&window, widget, QPoint(10, 10), c.to);
        EXPECT_EQ(widget->pos(), c.landed);
        // Four steps give four reports, so neither the press nor the release adds one, and a step
        // held back at the limit still reports.
        ASSERT_EQ(moved.count(), 4); // once a move
        EXPECT_EQ(moved.last().first().toPoint(), c.landed);
    }

    // A right-button drag and moves after the release move nothing.
    moved.clear();
    const QPoint before = widget->pos();
    const QPoint grip = inWindow(widget, QPoint(10, 10));
    QTest::mousePress(&window, Qt::RightButton, {}, grip);
    QTest::mouseMove(&window, grip + QPoint(50, 50));
    QTest::mouseRelease(&window, Qt::RightButton, {}, grip + QPoint(50, 50));
    QTest::mouseMove(&window, grip + QPoint(60, 60));
    EXPECT_EQ(widget->pos(), before);
    EXPECT_EQ(moved.count(), 0);

    // moveTo goes anywhere and reports once.
    widget->moveTo(7, 9);
    // The point lies outside the area that starts at (100, 80): moveTo does not apply the limit
    // that drags obey.
    EXPECT_EQ(widget->pos(), QPoint(7, 9));
    EXPECT_EQ(moved.count(), 1);
    // The explicit rectangle takes the place of the courseware area. The drag below asks for (690,
    // 490) and ends at (180, 210); under the old area it would have ended at (480, 390).
    widget->setLimitRect(QRect(0, 0, 300, 300));
    drag(&window, widget, QPoint(10, 10), QPoint(700, 500));
    EXPECT_EQ(widget->pos(), QPoint(300 - 120, 300 - 90));
}

// The open class recording a partner on the second screen: the area lies one main-window width
// further left. Run on the two-screen display (tavora_common_tests.TwoScreens).
TEST(TwoScreensMoveLimit, FollowsThePartnerRecording)
{
    if (QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "needs a display of two screens";
    commontest::IniValue enable(QStringLiteral("/recoder/enable"), 1);
    commontest::IniValue partner(QStringLiteral("/recoder/recoder-partner"), 1);
    // Brings the settings object in line with its storage before the widget under test is created.
    CoreKit::Instance()->globalSettings()->sync();
    QWidget mainWindow;
    // The width of 250 is the distance by which the area moves left; the height plays no part in
    // the expected positions.
    mainWindow.resize(250, 100);
    commontest::ClassState state(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull, &mainWindow);
    commontest::CoursewareArea area(QRect(300, 80, 400, 400));

    WidgetsWindow window;
    auto *widget = new CMoveLimitWidget(&window);
    widget->setGeometry(400, 200, 120, 90);
    widget->show();
    drag(&window, widget, QPoint(10, 10), QPoint(5, 300));
    // The drag asks for x = -5 and is held at the shifted left edge, 300 - 250 = 50. The height of
    // 290 is within the area and passes unchanged.
    EXPECT_EQ(widget->pos(), QPoint(300 - 250, 290));
    drag(&window, widget, QPoint(10, 10), QPoint(790, 300));
    // The right edge moves along with the left: 50 + 400 - 120 = 330.
    EXPECT_EQ(widget->pos(), QPoint(300 - 250 + 400 - 120, 290));
}

namespace {

// The caller owns the bar even when it has a parent, so it must be destroyed before that parent,
// or both would delete it.
std::unique_ptr<SliderBar> slider(QWidget *parent)
{
    return std::make_unique<SliderBar>(testPicture(QStringLiteral("slider_bg.png")),
                                       testPicture(QStringLiteral("slider_fg.png")),
                                       testPicture(QStringLiteral("slider_handle.png")), parent);
}

// Looks among direct children only, and takes the first label found for the handle.
QLabel *handle(SliderBar &bar)
{
    return bar.findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

TEST(SliderBar, ValuesPlaceTheHandleOnWholePixels)
{
    auto bar = slider(nullptr);
    // The bar is 200 pixels wide and the handle 16, which leaves the handle 184 pixels of travel.
    // The positions and values below are all measured against that.
    EXPECT_EQ(bar->size(), QSize(200, 16));
    ASSERT_NE(handle(*bar), nullptr);
    EXPECT_EQ(handle(*bar)->geometry(), QRect(0, 0, 16, 16));
    QSignalSpy changes(bar.get(), &SliderBar::valueChange);

    struct Case
    {
        float given;
        int handleX;
        float value; // the placed handle's
    };
    // The value read back is that of the pixel the handle sits on, not the one given: 0.3 x 184 =
    // 55.2 puts it on 55, and the value becomes 55 / 184, about 0.299. Values outside 0 to 1 are
    // cut to the nearer end.
    const Case cases[] = {
        {0.5f, 92, 0.5f},
        {1.0f, 184, 1.0f},
        {0.3f, 55, 55.0f / 184},
        {1.7f, 184, 1.0f},
        {-0.2f, 0, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        bar->setValue(c.given);
        EXPECT_EQ(handle(*bar)->pos(), QPoint(c.handleX, 0));
        EXPECT_FLOAT_EQ(bar->value(), c.value);
        EXPECT_FLOAT_EQ(changes.last().first().toFloat(), c.value);
    }
    // One signal per call, including the calls whose value was cut to the range.
    EXPECT_EQ(changes.count(), 5);
}

TEST(SliderBar, TheMouseDragsTheHandleWhilePressed)
{
    WidgetsWindow window(QSize(400, 100));
    // Declared after the window and therefore destroyed first, which takes the bar out of the
    // window's children before the window deletes them.
    auto bar = slider(&window);
    bar->move(50, 20);
    bar->show();
    QSignalSpy changes(bar.get(), &SliderBar::valueChange);

    // The handle's middle goes under the mouse.
    QTest::mousePress(&window, Qt::LeftButton, {}, inWindow(bar.get(), QPoint(100, 8)));
    // Half the handle's width is taken off the mouse position: 100 - 8 = 92, and 92 / 184 is 0.5.
    EXPECT_EQ(handle(*bar)->x(), 92);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    QTest::mouseMove(&window, inWindow(bar.get(), QPoint(150, 8)));
    EXPECT_EQ(handle(*bar)->x(), 142);
    QTest::mouseMove(&window, QPoint(390, 28)); // beyond the track's end
    // In the bar's coordinates the mouse is at 340, which would put the handle at 332; it stops at
    // 184.
    EXPECT_EQ(handle(*bar)->x(), 184);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(390, 28));
    const int count = changes.count();
    QTest::mouseMove(&window, inWindow(bar.get(), QPoint(20, 8))); // released: nothing moves
    EXPECT_EQ(handle(*bar)->x(), 184);
    EXPECT_EQ(changes.count(), count);
    QTest::mouseClick(&window, Qt::RightButton, {}, inWindow(bar.get(), QPoint(3, 8))); // any button
    // 3 - 8 is negative, so the handle stops at the left end.
    EXPECT_EQ(handle(*bar)->x(), 0);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
}

namespace {

// A window with a three-tab control whose first tab is current, together with helpers that reach
// its inner widgets through the object tree.
struct Tabs
{
    Tabs()
        : control(QSize(400, 200), 10, &window)
    {
        for (int i = 0; i < 3; ++i) {
            // Created without a parent; setTabs puts the pages into the control's page area, which
            // is what lets pageArea() find it afterwards.
            pages.append(new QLabel(QStringLiteral("page %1").arg(i)));
        }
        control.resize(420, 260);
        control.show();
        control.setTabs({QStringLiteral("Members"), QStringLiteral("Hands up"), QStringLiteral("Blocked")},
                        {100, 120, 90}, pages, 10);
    }
    QList<BGLabel *> tabs() const
    {
        QList<BGLabel *> all = control.findChildren<BGLabel *>(QString(), Qt::FindDirectChildrenOnly);
        // Raising a widget moves it to the end of its parent's child list, so the order found
        // depends on which tab was current last. Sorting by x brings back the index order, as each
        // tab starts further right than the one before.
        std::sort(all.begin(), all.end(), [](BGLabel *a, BGLabel *b) { return a->x() < b->x(); });
        return all;
    }
    QWidget *shownPage() const
    {
        auto *stack = qobject_cast<QStackedLayout *>(pageArea()->layout());
        // Null when the page area has no stacked layout, so a comparison with a page fails instead
        // of crashing.
        return stack ? stack->currentWidget() : nullptr;
    }
    // Goes by the first of the original pages, so it relies on that page staying alive and in the
    // page area, even after new tabs have replaced it.
    QWidget *pageArea() const { return pages.first()->parentWidget(); }
    // Whether the tab shows its selected picture: its underline in the middle is cyan.
    static bool looksSelected(BGLabel *tab)
    {
        const QImage image = paintedAlone(*tab);
        return image.pixelColor(tab->width() / 2, 5).blue() > 200 && image.pixelColor(tab->width() / 2, 5).red() < 100;
    }

    // Must stay before the control, which takes it as parent in the constructor. In reverse order
    // the control is destroyed first, so the window never tries to delete a member.
    WidgetsWindow window;
    TabControl control;
    QList<QWidget *> pages;
};

} // namespace

TEST(TabControl, TabsOverlapAndSwitchThePages)
{
    Tabs t;
    const QList<BGLabel *> tabs = t.tabs();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(t.control.count(), 3);
    // Taken from the picture itself, so the expected geometry follows it.
    const int tabHeight = QPixmap(QStringLiteral(":/res/tab_select_s.png")).height();
    EXPECT_EQ(tabs.at(0)->geometry(), QRect(15, 0, 100, tabHeight));
    // The first tab starts at 15 and each next one 15 pixels before its neighbour ends: 15 + 100 -
    // 15 = 100, then 100 + 120 - 15 = 205.
    EXPECT_EQ(tabs.at(1)->geometry(), QRect(100, 0, 120, tabHeight));
    EXPECT_EQ(tabs.at(2)->geometry(), QRect(205, 0, 90, tabHeight));
    EXPECT_EQ(tabs.at(1)->text(), QStringLiteral("Hands up"));
    // The page area keeps the 400 x 200 given to the constructor and does not grow with the
    // control's resize to 420 x 260.
    EXPECT_EQ(t.pageArea()->geometry(), QRect(0, tabHeight, 400, 200));
    EXPECT_EQ(t.pageArea()->layout()->contentsMargins(), QMargins(10, 10, 10, 10));

    EXPECT_EQ(t.control.currentIndex(), 0);
    EXPECT_EQ(t.shownPage(), t.pages.at(0));
    EXPECT_TRUE(Tabs::looksSelected(tabs.at(0)));
    EXPECT_FALSE(Tabs::looksSelected(tabs.at(1)));

    QSignalSpy clicked(&t.control, &TabControl::tabIndexClicked);
    // The point is x = 255 in the control, clear of the strip from 205 to 219 that tabs 1 and 2
    // share.
    QTest::mousePress(&t.window, Qt::LeftButton, {}, inWindow(tabs.at(2), QPoint(50, 10)));
    QTest::mouseRelease(&t.window, Qt::LeftButton, {}, inWindow(tabs.at(2), QPoint(50, 10)));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 2);
    EXPECT_EQ(t.control.currentIndex(), 2);
    EXPECT_EQ(t.shownPage(), t.pages.at(2));
    EXPECT_TRUE(t.pages.at(2)->isVisible());
    EXPECT_FALSE(t.pages.at(0)->isVisible());
    EXPECT_TRUE(Tabs::looksSelected(tabs.at(2)));
    EXPECT_FALSE(Tabs::looksSelected(tabs.at(0)));
    // The current tab lies over its neighbour where they overlap.
    EXPECT_EQ(t.control.childAt(210, 10), tabs.at(2));

    // In the overlap of tabs 0 and 1, the one raised last takes the press.
    t.control.setCurrentIndex(0);
    // Tabs 0 and 1 share x from 100 to 114, so 105 lies in both and the stacking order decides.
    EXPECT_EQ(t.control.childAt(105, 10), tabs.at(0));
    t.control.setCurrentIndex(1);
    EXPECT_EQ(t.control.childAt(105, 10), tabs.at(1));
}

TEST(TabControl, IndexesOutsideTheTabsChangeNothing)
{
    Tabs t;
    // Starting from 1 and not 0 makes a fall back to the first tab visible.
    t.control.setCurrentIndex(1);
    // 3 equals the number of tabs and is the first index beyond the last one.
    for (int index : {3, -1, 100}) {
        SCOPED_TRACE(index);
        t.control.setCurrentIndex(index);
        EXPECT_EQ(t.control.currentIndex(), 1);
        EXPECT_EQ(t.shownPage(), t.pages.at(1));
    }
    t.control.setTabText(QStringLiteral("ignored"), 3);
    t.control.setTabText(QStringLiteral("A much longer title than the tab holds"), 0);
    // The label keeps the full title; only its drawing is shortened, as the ink check below shows.
    EXPECT_EQ(t.tabs().at(0)->text(), QStringLiteral("A much longer title than the tab holds"));
    // The title's ink, below the tab's underline, fits into the tab less the 20-pixel reserve.
    const QImage title = paintedAlone(*t.tabs().at(0)).copy(0, 10, 100, 26);
    // Dark, nearly opaque pixels are taken for the title, which leaves out the lighter tab picture
    // and the faint edges of the letters.
    const QRect ink = inkBox(title, [](const QColor &c) { return c.red() < 120 && c.alpha() > 200; });
    ASSERT_TRUE(ink.isValid());
    EXPECT_LE(ink.width(), 100 - 20);
}

TEST(TabControl, NewTabsReplaceTheOldAndNoTabsPaintNothing)
{
    Tabs t;
    t.control.setCurrentIndex(1);
    auto *extra = new QLabel(QStringLiteral("only page"));
    // The width list is empty, so the tab falls back to the width of its picture.
    t.control.setTabs({QStringLiteral("Only")}, {}, {extra}, 12);
    // Deferred deletions normally wait for the event loop. Delivering them here removes the
    // replaced tabs, so that the search below finds only the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<BGLabel *> tabs = t.tabs();
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs.first()->width(), QPixmap(QStringLiteral(":/res/tab_select_s.png")).width()); // its own width
    EXPECT_EQ(t.control.count(), 1);
    EXPECT_EQ(t.control.currentIndex(), 1); // kept, though outside the new tabs
    // The old pages are hidden but not deleted; the control does not dispose of pages it no longer
    // shows.
    for (QWidget *old : t.pages)
        EXPECT_FALSE(old->isVisible());
    // The new page joins the same page area as the old ones, which still have it as their parent.
    EXPECT_EQ(extra->parentWidget(), t.pageArea());

    t.control.setTabs({}, {}, {}, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.control.count(), 0);
    // With the tabs gone the control must leave every pixel transparent, with no background or
    // frame of its own.
    EXPECT_FALSE(inkBox(paintedAlone(t.control), isInk).isValid());
}
