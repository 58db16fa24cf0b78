// The scroll container (items by key, the extra widget, its own scroll bar, relayout and fitting
// to the content) and the flow layout's wrapping.
#define QTEST_QPA_MOUSE_HANDLING // enter and leave come from the window system's pointer
#include <common/ccscrollbarwidget.h>
#include <common/flowlayout.h>

#include "commontestsupport.h"

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using commontest::paintedAlone;
using commontest::testPicture;

namespace {

// The fixed size keeps a layout from stretching the widget, so the positions in the tests follow
// from the numbers alone. It has no parent yet; the container that accepts it becomes the owner.
QWidget *item(int width, int height, const QString &name = QString())
{
    auto *widget = new QLabel(name);
    widget->setFixedSize(width, height);
    return widget;
}

// Shown and exposed before it is returned, because isVisible() of the bar and the items is true
// only under a shown parent, and a hidden widget does not paint. EXPECT is used since ASSERT needs
// a function returning void.
std::unique_ptr<CCscrollBarWidget> container(Qt::Orientation orientation = Qt::Vertical, QSize size = QSize(200, 300))
{
    auto widget = std::make_unique<CCscrollBarWidget>(testPicture(QStringLiteral("scroll_bg.png")), 12, 12,
                                                      size.width(), size.height(), orientation);
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    return widget;
}

QWidget *viewport(CCscrollBarWidget &c)
{
    for (QObject *child : c.children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Compares the exact class: qobject_cast also accepts subclasses, so the extra widget, a
        // QLabel and a direct child as well, would otherwise be taken for the viewport.
        if (widget && !qobject_cast<QScrollBar *>(widget) && widget->metaObject() == &QWidget::staticMetaObject)
            return widget;
    }
    return nullptr;
}

QScrollBar *bar(CCscrollBarWidget &c)
{
    // Only direct children are searched, so a scroll bar inside an item cannot be picked up.
    return c.findChild<QScrollBar *>(QString(), Qt::FindDirectChildrenOnly);
}

// Paints, which lays the items out.
void layOut(CCscrollBarWidget &c)
{
    // repaint() paints before it returns, whereas update() would only queue it and the positions
    // checked next would be the old ones. It does nothing on a hidden widget.
    c.repaint();
}

} // namespace

TEST(CCscrollBarWidget, ItemsByKeyInsideTheViewport)
{
    auto c = container();
    EXPECT_EQ(c->size(), QSize(200, 300));
    QWidget *view = viewport(*c);
    ASSERT_NE(view, nullptr);
    // A margin of 10 on each side: 200 - 20 = 180 and 300 - 20 = 280.
    EXPECT_EQ(view->geometry(), QRect(10, 10, 180, 280));
    EXPECT_EQ(c->spacing(), 5);
    EXPECT_EQ(bar(*c)->orientation(), Qt::Vertical);
    // The bar's value is a position on a scale from 0 to 99, not a pixel offset; the layout
    // converts it.
    EXPECT_EQ(bar(*c)->maximum(), 99);
    EXPECT_EQ(bar(*c)->height(), 300);

    QWidget *second = item(160, 50, QStringLiteral("page 2"));
    QWidget *first = item(160, 50, QStringLiteral("page 1"));
    // Added in reverse, so the positions below prove that the key decides the order. The leading
    // zeros make the order as text equal the order as numbers; "10" would sort before "2".
    c->addItemWidget(QStringLiteral("0000000002"), second);
    c->addItemWidget(QStringLiteral("0000000001"), first);
    layOut(*c);
    EXPECT_EQ(first->parentWidget(), view);
    EXPECT_EQ(first->pos(), QPoint(10, 0));
    // One item and one spacing down: 50 + 5.
    EXPECT_EQ(second->pos(), QPoint(10, 55));
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(c->itemWidget(QStringLiteral("0000000002")), second);
    EXPECT_EQ(c->itemWidget(QStringLiteral("0000000003")), nullptr);

    // A new widget under a used key replaces the old one, which goes.
    QPointer<QWidget> replaced(second);
    // The replaced widget is deleted inside addItemWidget(), as the QPointer shows right after;
    // pointers to it, such as second, must not be used from here on.
    QWidget *renewed = item(160, 50, QStringLiteral("page 2 again"));
    c->addItemWidget(QStringLiteral("0000000002"), renewed);
    EXPECT_TRUE(replaced.isNull());
    layOut(*c);
    EXPECT_EQ(renewed->pos(), QPoint(10, 55));

    // A key entered without a widget keeps its empty entry.
    c->addItemWidget(QStringLiteral("0000000009"), nullptr);
    // The container does not take this widget over, so the test keeps ownership and deletes it.
    std::unique_ptr<QWidget> refused(item(160, 50));
    c->addItemWidget(QStringLiteral("0000000009"), refused.get());
    EXPECT_EQ(c->itemWidget(QStringLiteral("0000000009")), nullptr);
    // The layout has to step over the entry whose widget is null.
    layOut(*c);

    QPointer<QWidget> removed(first);
    // Removing deletes the widget at once, while an unknown key changes nothing. The remaining
    // item moves up only with the next layout.
    c->removeItemWidget(QStringLiteral("0000000001"));
    EXPECT_TRUE(removed.isNull());
    c->removeItemWidget(QStringLiteral("missing"));
    layOut(*c);
    EXPECT_EQ(renewed->pos(), QPoint(10, 0));
}

TEST(CCscrollBarWidget, TheScrollBarShowsOnlyWhileTheItemsDoNotFit)
{
    auto c = container();
    for (int i = 0; i < 5; ++i) // 5 x 50 within 280
        c->addItemWidget(QStringLiteral("%1").arg(i), item(160, 50));
    // Adding, removing and switching update the bar's visibility at once; no layOut() is needed in
    // this test.
    EXPECT_FALSE(bar(*c)->isVisible());
    c->addItemWidget(QStringLiteral("5"), item(160, 50)); // 300 > 280
    EXPECT_TRUE(bar(*c)->isVisible());
    // Switching off wins over the overflow. Switching on does not force the bar to show, it brings
    // back the rule.
    c->setScrollBarEnabled(false);
    EXPECT_FALSE(bar(*c)->isVisible());
    c->setScrollBarEnabled(true);
    EXPECT_TRUE(bar(*c)->isVisible());
    c->removeItemWidget(QStringLiteral("5"));
    EXPECT_FALSE(bar(*c)->isVisible());
}

TEST(CCscrollBarWidget, TheBarsRangeRunsFromTheFirstItemToTheLast)
{
    struct Case
    {
        Qt::Orientation orientation;
        QSize size;
        QSize itemSize;
    };
    const Case cases[] = {
        {Qt::Vertical, {200, 300}, {160, 50}},
        {Qt::Horizontal, {400, 120}, {70, 90}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation == Qt::Vertical ? "vertical" : "horizontal");
        auto w = container(c.orientation, c.size);
        QList<QWidget *> items;
        // Nine items overflow in both directions: 9 * 55 = 495 against 280, and 9 * 75 = 675 in a
        // widget 400 wide.
        for (int i = 0; i < 9; ++i) {
            items.append(item(c.itemSize.width(), c.itemSize.height()));
            w->addItemWidget(QStringLiteral("%1").arg(i), items.last());
        }
        const QWidget *view = viewport(*w);
        // These two pick the coordinate and the length in the scroll direction, so the same checks
        // serve both orientations.
        auto along = [&](const QWidget *widget) { return c.orientation == Qt::Vertical ? widget->y() : widget->x(); };
        auto length = [&](const QSize &size) { return c.orientation == Qt::Vertical ? size.height() : size.width(); };

        // The largest value scrolls by the whole overflow. Vertically that is 495 - 280 = 215, so
        // the last item starts at 8 * 55 - 215 = 225, and 225 + 50 + 5 = 280.
        bar(*w)->setValue(99);
        layOut(*w);
        // The last item and the spacing after it end at the viewport's end.
        EXPECT_EQ(along(items.last()) + length(c.itemSize) + w->spacing(), length(view->size()));
        bar(*w)->setValue(0);
        layOut(*w);
        EXPECT_EQ(along(items.first()), 0);
        // Across the scroll direction both orientations use the same offset of 10.
        EXPECT_EQ(c.orientation == Qt::Vertical ? items.first()->x() : items.first()->y(), 10);
    }
}

TEST(CCscrollBarWidget, WithoutLayoutNothingMovesAndTheBarStaysHidden)
{
    auto c = container();
    QList<QWidget *> items;
    for (int i = 0; i < 9; ++i) {
        items.append(item(160, 50));
        c->addItemWidget(QStringLiteral("%1").arg(i), items.last());
    }
    auto *extra = item(120, 30);
    c->setExtraWidget(extra, 1);
    layOut(*c);
    ASSERT_TRUE(bar(*c)->isVisible());
    // Taken while the bar is at 0, so a layout at 99 would be sure to move the last item.
    const QPoint itemAt = items.last()->pos(), extraAt = extra->pos();

    c->setLayoutFlag(false);
    EXPECT_FALSE(bar(*c)->isVisible());
    c->addItemWidget(QStringLiteral("9"), item(160, 50));
    EXPECT_FALSE(bar(*c)->isVisible()) << "adding does not bring the bar back";
    // A hidden bar still takes a value. The layout has to ignore it while the flag is off, and
    // uses it once the flag is on again.
    bar(*c)->setValue(99);
    layOut(*c);
    EXPECT_EQ(items.last()->pos(), itemAt);
    EXPECT_EQ(extra->pos(), extraAt);

    // The bar returns at once, but the items move only when the next paint lays them out.
    c->setLayoutFlag(true);
    EXPECT_TRUE(bar(*c)->isVisible());
    layOut(*c);
    EXPECT_NE(items.last()->pos(), itemAt) << "laid out at the bar's end again";
}

TEST(CCscrollBarWidget, ClearCurrentGoesBackToTheFirstItem)
{
    auto c = container();
    QList<QWidget *> items;
    for (int i = 0; i < 9; ++i) {
        items.append(item(160, 50));
        c->addItemWidget(QStringLiteral("%1").arg(i), items.last());
    }
    bar(*c)->setValue(60);
    layOut(*c);
    // Makes sure the content really is scrolled; otherwise the checks after clearCurrent() would
    // pass without it doing anything.
    ASSERT_LT(items.first()->y(), 0);
    c->clearCurrent();
    layOut(*c);
    EXPECT_EQ(bar(*c)->value(), 0);
    EXPECT_EQ(items.first()->y(), 0);
}

TEST(CCscrollBarWidget, TheBarKeepsItsMarginsUnderAStyleSheet)
{
    auto c = container();
    c->setScrollBarMargins(1, 1, 10, 10);
    // The sheet is applied after the margins, so the checks show that styling the bar does not
    // reset them.
    c->setScrollBarStyleSheet(QStringLiteral("QScrollBar:vertical { width: 6px; background: transparent; }"));
    EXPECT_EQ(bar(*c)->contentsMargins(), QMargins(1, 1, 10, 10));
    EXPECT_EQ(bar(*c)->contentsRect(), bar(*c)->rect().marginsRemoved(QMargins(1, 1, 10, 10)));
}

TEST(CCscrollBarWidget, TheWheelMovesTheBarByTheDeltaOverFifteen)
{
    auto c = container();
    for (int i = 0; i < 10; ++i)
        c->addItemWidget(QStringLiteral("%1").arg(i), item(160, 50));
    bar(*c)->setValue(50);
    const QPoint at(100, 150);
    // The third argument, the pixel delta, is empty; the angle delta of -120 counts. -120 / 15 =
    // -8 moves the bar forward from 50 to 58, and 240 / 15 = 16 then takes it back to 42.
    QWheelEvent down(at, c->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(c.get(), &down);
    EXPECT_EQ(bar(*c)->value(), 58);
    QWheelEvent up(at, c->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(c.get(), &up);
    EXPECT_EQ(bar(*c)->value(), 42);
}

TEST(CCscrollBarWidget, ClearAllWidgetEmptiesAtOnceAndDeletesLater)
{
    auto c = container();
    QList<QPointer<QWidget>> items;
    for (int i = 0; i < 3; ++i) {
        items.append(item(160, 50));
        c->addItemWidget(QStringLiteral("%1").arg(i), items.last());
    }
    int clicks = 0;
    // A raw pointer is enough: the button is clicked after clearAllWidget() but before the
    // deferred deletion runs, so it still exists then.
    auto *button = new QPushButton(QStringLiteral("go"));
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    c->addItemWidget(QStringLiteral("3"), button);

    // Taken just before the call, so that only records written from here on are counted below.
    const qint64 mark = reportlog::mark();
    c->clearAllWidget();
    EXPECT_EQ(c->itemWidget(QStringLiteral("0")), nullptr);
    ASSERT_FALSE(items.first().isNull()); // deleted later, not at once
    button->click();
    EXPECT_EQ(clicks, 0); // disconnected already
    // No event loop runs here, so the deferred deletions have to be delivered explicitly; the null
    // receiver means those of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget> &gone : items)
        EXPECT_TRUE(gone.isNull());

    const QList<QJsonObject> records = reportlog::since(mark, QStringLiteral("FLAG"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(QJsonDocument(records.first()).toJson().contains("CCscrollBarWidget::clearAllWidget"));
    c->addItemWidget(QStringLiteral("0"), item(160, 50)); // usable again
    EXPECT_NE(c->itemWidget(QStringLiteral("0")), nullptr);
}

TEST(CCscrollBarWidget, FittingToTheContent)
{
    struct Case
    {
        const char *what;
        Qt::Orientation orientation;
        int items;
        bool extra;
        int maximum;
        QSize size;
    };
    // Items give their lengths plus 2 * 10 for the margins, with no spacing counted: 3 * 50 + 20 =
    // 170. Thirty items would need 1520 and are cut to 400. An extra widget alone gives its height
    // plus 10. Without content the length is 0, and the other dimension stays as it was.
    const Case cases[] = {
        {"three items", Qt::Vertical, 3, false, 1000, {200, 3 * 50 + 20}},
        {"capped by the maximum height", Qt::Vertical, 30, false, 400, {200, 400}},
        {"no items, an extra widget", Qt::Vertical, 0, true, 1000, {200, 40 + 10}},
        {"no items, nothing", Qt::Vertical, 0, false, 1000, {200, 0}},
        {"horizontal items", Qt::Horizontal, 4, false, 1000, {4 * 70 + 20, 300}},
        {"no horizontal items", Qt::Horizontal, 0, false, 1000, {0, 300}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto w = container(c.orientation);
        w->setMaxHeight(c.maximum);
        if (c.extra)
            w->setExtraWidget(item(120, 40), 1);
        // Padded to three digits, so that up to 30 keys sort in the order they are added.
        for (int i = 0; i < c.items; ++i)
            w->addItemWidget(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), item(70, 50));
        w->fitToContent();
        EXPECT_EQ(w->size(), c.size);
        if (c.extra) {
            EXPECT_FALSE(bar(*w)->isVisible());
        }
    }
    auto w = container();
    w->addItemWidget(QStringLiteral("a"), item(160, 50), true); // the fit flag fits at once
    EXPECT_EQ(w->height(), 50 + 20);
}

TEST(CCscrollBarWidget, TheExtraWidgetBelowOrAboveTheItems)
{
    auto c = container();
    QWidget *view = viewport(*c);
    for (int i = 0; i < 2; ++i)
        c->addItemWidget(QStringLiteral("%1").arg(i), item(160, 50));
    QWidget *more = item(120, 40, QStringLiteral("more"));
    // The second argument is the place: 1 is below the items, 0 above them.
    c->setExtraWidget(more, 1);
    EXPECT_EQ(more->parentWidget(), c.get());
    // The extra widget is a child of the container, not of the viewport, so it does not scroll;
    // the viewport gives up its 40 pixels and 10 more, leaving 230.
    EXPECT_EQ(view->geometry(), QRect(10, 10, 180, 300 - 20 - 40 - 10));
    layOut(*c);
    EXPECT_EQ(more->pos(), QPoint((200 - 120) / 2, view->y() + view->height() + 15));
    // The separator above it, 5 pixels up, across its width.
    const QImage painted = paintedAlone(*c);
    // The viewport ends at 10 + 230 = 240 and the widget starts at 255, so the line at 250 runs
    // through the gap between them.
    EXPECT_EQ(painted.pixelColor(more->x() + 60, more->y() - 5), QColor(229, 229, 229));

    QPointer<QWidget> old(more);
    QWidget *header = item(100, 30, QStringLiteral("header"));
    // Setting another extra widget deletes the old one at once and gives its room back before the
    // new one takes its own.
    c->setExtraWidget(header, 0);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(view->geometry(), QRect(10, 10 + 30 + 10, 180, 300 - 20 - 30 - 10));
    layOut(*c);
    EXPECT_EQ(header->pos(), QPoint(50, 5));
    // y = 5 + 30 + 5 = 40 is between the header's end at 35 and the viewport's start at 50, where
    // a line would be drawn.
    EXPECT_NE(paintedAlone(*c).pixelColor(60, header->y() + 30 + 5), QColor(229, 229, 229)); // no line unless asked

    // Replacing deletes the previous widget, so the same pointer must be recognised first, or the
    // container would keep a deleted widget.
    c->setExtraWidget(header, 0); // the same widget again stays
    EXPECT_EQ(header->parentWidget(), c.get());
    c->removeExtraWidget();
    EXPECT_EQ(view->geometry(), QRect(10, 10, 180, 280));

    // Without items, an extra widget below sits in the middle.
    auto empty = container();
    QWidget *alone = item(120, 40);
    empty->setExtraWidget(alone, 1);
    layOut(*empty);
    // Centred in the whole container: (300 - 40) / 2 = 130, not placed under the empty viewport.
    EXPECT_EQ(alone->pos(), QPoint(40, (300 - 40) / 2));
}

TEST(CCscrollBarWidget, SizesMarginsAndTheBarsGeometry)
{
    auto c = container();
    QWidget *view = viewport(*c);
    // 150 + 60 = 210 exceeds the width of 200. A refused call returns false and leaves the earlier
    // margins in force.
    EXPECT_FALSE(c->setContentMargins(150, 60, 0, 0)); // wider than the widget
    EXPECT_EQ(view->geometry(), QRect(10, 10, 180, 280));
    // The order is left, right, top, bottom, unlike QMargins: x = 4, y = 8, width 200 - 4 - 6 =
    // 190, height 300 - 8 - 12 = 280.
    EXPECT_TRUE(c->setContentMargins(4, 6, 8, 12));
    EXPECT_EQ(view->geometry(), QRect(4, 8, 190, 280));
    // The margin applies to each side, so 160 would need 320 of the 200 pixels.
    EXPECT_FALSE(c->setContentMargin(160));
    EXPECT_TRUE(c->setContentMargin(20));
    EXPECT_EQ(view->geometry(), QRect(20, 20, 160, 260));

    // This overload resizes the bar along with the container; the one taking two integers does
    // not. setViewHeight() adjusts the bar again.
    c->setViewSize(QSize(240, 360));
    EXPECT_EQ(c->size(), QSize(240, 360));
    EXPECT_EQ(bar(*c)->height(), 360);
    EXPECT_EQ(view->geometry(), QRect(20, 20, 200, 320));
    c->setViewSize(250, 200); // the bar keeps its length
    EXPECT_EQ(bar(*c)->height(), 360);
    c->setViewHeight(220);
    EXPECT_EQ(bar(*c)->height(), 220);
    c->setViewWidth(260);
    EXPECT_EQ(c->size(), QSize(260, 220));
    c->setScrollBarGeometry(252, 4, 99, 150);
    EXPECT_EQ(bar(*c)->pos(), QPoint(252, 4));
    EXPECT_EQ(bar(*c)->height(), 150);
    c->setScrollBarStyleSheet(QStringLiteral("QScrollBar { width: 6px; }"));
    EXPECT_EQ(bar(*c)->styleSheet(), QStringLiteral("QScrollBar { width: 6px; }"));

    // The background follows relayout; hidden, nothing of it is painted.
    EXPECT_GT(paintedAlone(*c).pixelColor(255, 110).alpha(), 0);
    c->setBackgroundHidden(true);
    EXPECT_EQ(paintedAlone(*c).pixelColor(255, 110).alpha(), 0);
}

TEST(CCscrollBarWidget, TheMouseEnteringAndLeaving)
{
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(0, 0, 400, 400);
    auto *c = new CCscrollBarWidget(testPicture(QStringLiteral("scroll_bg.png")), 12, 12, 200, 200, Qt::Vertical,
                                    &window);
    c->move(50, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy in(c, &CCscrollBarWidget::sig_focusIn);
    QSignalSpy out(c, &CCscrollBarWidget::sig_focusOut);
    // Starts outside the container, which covers 50 to 249 both ways, so that the next move is a
    // real entry wherever the pointer was before.
    QTest::mouseMove(&window, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(150, 150));
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(out.count(), 0);
    QTest::mouseMove(&window, QPoint(350, 350));
    EXPECT_EQ(out.count(), 1);
}

namespace {

QWidget *box(QWidget *parent, int width, int height)
{
    auto *widget = new QLabel(parent);
    widget->setFixedSize(width, height);
    return widget;
}

} // namespace

TEST(FlowLayout, ItemsWrapIntoLinesBelowTheTallest)
{
    QWidget parent;
    // Margin 10, 6 between items, 4 between lines.
    auto *flow = new FlowLayout(&parent, 10, 6, 4);
    QList<QWidget *> boxes;
    for (QSize size : {QSize(100, 30), QSize(100, 50), QSize(100, 30), QSize(250, 20), QSize(40, 40)}) {
        boxes.append(box(&parent, size.width(), size.height()));
        flow->addWidget(boxes.last());
    }
    EXPECT_EQ(flow->count(), 5);
    EXPECT_TRUE(flow->hasHeightForWidth());
    EXPECT_EQ(flow->expandingDirections(), Qt::Orientations());

    // The third box ends at 321, so the fourth would start at 328 and its 250 pixels cannot fit
    // before 330. It opens the next line at 10 + 50 + 4 = 64.
    flow->setGeometry(QRect(0, 0, 340, 500)); // inside: 10 to 330
    EXPECT_EQ(boxes.at(0)->geometry(), QRect(10, 10, 100, 30));
    EXPECT_EQ(boxes.at(1)->geometry(), QRect(116, 10, 100, 50));
    EXPECT_EQ(boxes.at(2)->geometry(), QRect(222, 10, 100, 30)); // ends at 321
    EXPECT_EQ(boxes.at(3)->geometry(), QRect(10, 64, 250, 20)); // below the tallest (50) plus 4
    EXPECT_EQ(boxes.at(4)->geometry(), QRect(266, 64, 40, 40));
    // The start of the last line, its tallest box and the lower margin.
    EXPECT_EQ(flow->heightForWidth(340), 64 + 40 + 10);

    // Narrower than one item: each item on a line of its own, even the one wider than the line.
    flow->setGeometry(QRect(0, 0, 120, 500));
    EXPECT_EQ(boxes.at(3)->geometry(), QRect(10, 10 + 30 + 4 + 50 + 4 + 30 + 4, 250, 20));
    EXPECT_EQ(flow->heightForWidth(120), 10 + 30 + 4 + 50 + 4 + 30 + 4 + 20 + 4 + 40 + 10);
    // Width and height come from different boxes: the widest is the fourth, the tallest the
    // second, plus the margin on both sides.
    EXPECT_EQ(flow->minimumSize(), QSize(250 + 20, 50 + 20));
    EXPECT_EQ(flow->sizeHint(), flow->minimumSize());

    QLayoutItem *taken = flow->takeAt(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->widget(), boxes.at(0));
    // takeAt() hands the layout item to the caller, who deletes it. The widget itself still
    // belongs to its parent.
    delete taken;
    EXPECT_EQ(flow->count(), 4);
    EXPECT_EQ(flow->takeAt(9), nullptr);
    EXPECT_EQ(flow->itemAt(9), nullptr);
}

TEST(FlowLayout, SpacingsBelowZeroComeFromTheParent)
{
    QWidget parent;
    auto *flow = new FlowLayout(&parent, 0);
    // A style may answer -1, meaning that the gap depends on the kinds of widget side by side; the
    // expected value is then asked from layoutSpacing() below.
    const int styled = parent.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &parent);
    if (styled >= 0) {
        EXPECT_EQ(flow->horizontalSpacing(), styled);
    }
    QWidget *a = box(&parent, 50, 20);
    QWidget *b = box(&parent, 50, 20);
    flow->addWidget(a);
    flow->addWidget(b);
    flow->setGeometry(QRect(0, 0, 300, 100));
    // right() is x + width - 1, hence the further 1: with a at 0 to 49, this is b->x() - 50.
    const int gap = b->x() - a->geometry().right() - 1;
    const int expected = styled >= 0 ? styled
                                     : a->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                                 Qt::Horizontal);
    EXPECT_EQ(gap, expected);

    FlowLayout orphan(3, -1, -1); // no parent: the item's style decides
    EXPECT_EQ(orphan.horizontalSpacing(), -1);
    EXPECT_EQ(orphan.contentsMargins(), QMargins(3, 3, 3, 3));
}
