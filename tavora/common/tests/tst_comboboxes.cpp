// The drop-down boxes with their menus open under real mouse events: shown texts, picking
// entries, empty boxes, the long-text tool tip, the list box's indexes and the menu style.
#define QTEST_QPA_MOUSE_HANDLING // mouse events travel through the windows, popups included
#include <common/bglabel.h>
#include <common/customiconstyle.h>
#include <common/kxcombobox.h>
#include <common/kxcomboboxex.h>
#include <common/listwidgetaction.h>

#include "commontestsupport.h"

#include <corekit/commonconstants.h>

#include <testsupport/qtprinters.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

using commontest::testPicture;

namespace {

// Starts 10 pixels in and ends at 130 of the test picture's 160 pixels, so 30 pixels at the right
// stay free of text.
const QRect TextRect(10, 0, 120, 32);

// Runs what opens a menu in a nested event loop; while the menu is open, whileOpen acts on it.
// A menu still open afterwards is closed. Returns the menu that opened, or null.
QMenu *withOpenMenu(const std::function<void()> &open, const std::function<void(QMenu *)> &whileOpen)
{
    // The handler below fills this while open() is still running. Should the menu be destroyed
    // before the return, the QPointer turns null, so callers can compare the result with null and
    // ask a living menu for its state.
    QPointer<QMenu> seen;
    QElapsedTimer clock;
    clock.start();
    // open() comes back only after the menu has closed, so the test's actions must run from inside
    // its nested loop. A timer still fires there, and every 10 ms it looks for a popup.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu && menu->isVisible()) {
            // Stopped before anything else, because waiting for exposure and the simulated mouse
            // events run the event loop: a live timer would enter this handler again for the same
            // menu.
            poll.stop();
            seen = menu;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
            whileOpen(menu);
            // A pick normally closes the menu by itself. If whileOpen left it open, closing it
            // here ends the nested loop and lets open() return.
            if (menu->isVisible())
                menu->close();
        } else if (clock.elapsed() > 15000) {
            // The clock started before open(), so this ends the polling after 15 seconds in which
            // the loop ran but no visible menu was the active popup.
            poll.stop();
            ADD_FAILURE() << "no menu showed";
        }
    });
    poll.start();
    open();
    // When open() returns without showing a menu, the poll ends here long before the 15 seconds
    // are up. That gives null without a recorded failure, which the case of a box with no entries
    // relies on.
    poll.stop();
    return seen;
}

// The click goes to the top-level window in window coordinates, so the box is found by position as
// with a real mouse. A box at (30, 40) is hit at (50, 56), halfway down its 32 pixels.
void clickBox(QWidget *box)
{
    QTest::mouseClick(box->window(), Qt::LeftButton, {}, box->mapTo(box->window(), QPoint(20, 16)));
}

// A shown and exposed parent for the boxes, which it deletes at the end of the test. A child added
// to a window already visible stays hidden, so each test calls show() on its box after making it.
class ComboWindow : public QWidget
{
public:
    ComboWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(100, 100, 400, 400);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
};

} // namespace

// Works on a closed box without a window: the return value of addItem, the shown text and the menu
// found as a child tell what was added.
TEST(KXComboBox, TheFirstEntryShowsAndEmptyTextsAddNothing)
{
    KXComboBox box(nullptr, Qt::AlignLeft | Qt::AlignVCenter, TextRect, testPicture(QStringLiteral("combo.png")));
    EXPECT_EQ(box.size(), QSize(160, 32));
    // Equal limits fix the size, so no layout can stretch the box away from its picture's 160 x
    // 32.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(box.addItem(QString()), nullptr);

    QAction *first = box.addItem(QStringLiteral("USB camera"), 7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data().toInt(), 7);
    EXPECT_EQ(box.text(), QStringLiteral("USB camera"));
    box.addItems({QStringLiteral("Built-in camera"), QString(), QStringLiteral("Virtual camera")});
    EXPECT_EQ(box.text(), QStringLiteral("USB camera")); // later entries leave the shown one
    auto *menu = box.findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    // Four texts were offered after the very first empty one, and one of them was empty too: 1 + 2
    // entries remain.
    EXPECT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->width(), 160);
    EXPECT_EQ(menu->font().pixelSize(), 13);
    EXPECT_EQ(menu->palette().color(QPalette::WindowText), UiStyle::Grey);
    EXPECT_TRUE(menu->styleSheet().contains(QStringLiteral("#C1E5F7")));

    // What counts is the empty shown text, not an empty menu: three entries were added before, and
    // still the new one shows.
    box.setText(QString()); // an empty box shows the next entry added
    box.addItem(QStringLiteral("Document camera"));
    EXPECT_EQ(box.text(), QStringLiteral("Document camera"));
}

TEST(KXComboBox, SelectTextPicksTheFirstEntryOfThatText)
{
    KXComboBox box(nullptr, Qt::AlignCenter, TextRect, testPicture(QStringLiteral("combo.png")));
    box.addItem(QStringLiteral("Speaker"), 1);
    box.addItem(QStringLiteral("Headset"), 2);
    box.addItem(QStringLiteral("Headset"), 3);
    // Made after the entries were added, so the counts below hold only what selectText emits.
    QSignalSpy select(&box, &KXComboBox::select);

    EXPECT_TRUE(box.selectText(QStringLiteral("Headset")));
    ASSERT_EQ(select.count(), 1);
    EXPECT_EQ(select.first().at(0).toString(), QStringLiteral("Headset"));
    // The two "Headset" entries differ only in their data. Getting 2 and not 3 shows that the
    // search ends at the first match in the order of adding.
    EXPECT_EQ(select.first().at(1).toInt(), 2);
    EXPECT_EQ(box.text(), QStringLiteral("Headset"));

    // A search that finds nothing returns false and changes nothing: the signal count stays 1 and
    // the earlier pick stays shown.
    EXPECT_FALSE(box.selectText(QStringLiteral("headset"))); // the text as it stands
    EXPECT_FALSE(box.selectText(QString()));
    EXPECT_EQ(select.count(), 1);
    EXPECT_EQ(box.text(), QStringLiteral("Headset"));
}

TEST(KXComboBox, TheMenuOpensBelowTheBoxAndAClickPicks)
{
    ComboWindow window;
    auto *box = new KXComboBox(&window, Qt::AlignLeft | Qt::AlignVCenter, TextRect,
                               testPicture(QStringLiteral("combo.png")));
    box->move(30, 40);
    box->show();

    // No entries: a click opens nothing.
    EXPECT_EQ(withOpenMenu([&] { clickBox(box); }, [](QMenu *) {}), nullptr);

    box->addItems({QStringLiteral("Microphone 1"), QStringLiteral("Tom & Jerry's mic"), QStringLiteral("Line in")});
    QSignalSpy select(box, &KXComboBox::select);
    QMenu *opened = withOpenMenu([&] { clickBox(box); }, [&](QMenu *menu) {
        // The menu's top left corner meets the box's bottom left corner, compared in global
        // coordinates because the menu is a window of its own.
        EXPECT_EQ(menu->pos(), box->mapToGlobal(QPoint(0, box->height())));
        QAction *second = menu->actions().at(1);
        // Clicks the open menu itself at the middle of the second entry. The pick closes the menu,
        // so the nested loop ends without help from withOpenMenu.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(second).center());
    });
    ASSERT_NE(opened, nullptr);
    // Closing only hides the menu; the object lives on and can still be asked after the nested
    // loop.
    EXPECT_FALSE(opened->isVisible());
    ASSERT_EQ(select.count(), 1);
    // "&" is part of the name, not a shortcut mark.
    EXPECT_EQ(select.first().at(0).toString(), QStringLiteral("Tom & Jerry's mic"));
    EXPECT_EQ(box->text(), QStringLiteral("Tom & Jerry's mic"));
    // QAction reads a single "&" as a shortcut mark, so this checks that the lookup takes the name
    // in the same form as the box shows it.
    EXPECT_TRUE(box->selectText(QStringLiteral("Tom & Jerry's mic")));
}

TEST(KXComboBox, AnEntryWiderThanTheBoxShowsWholeAsAToolTip)
{
    ComboWindow window;
    auto *box = new KXComboBox(&window, Qt::AlignLeft | Qt::AlignVCenter, TextRect,
                               testPicture(QStringLiteral("combo.png")));
    box->show();
    const QString longName = QStringLiteral("Studio microphone <USB> of the second classroom, left desk");
    box->addItems({QStringLiteral("Short"), longName});

    // "unset" can become empty only if the lambda ran, so a menu that never opened fails the check
    // of the short entry. The long tip starts empty and fails by itself in that case.
    QString shortTip = QStringLiteral("unset"), longTip;
    withOpenMenu([&] { box->showMenu(); }, [&](QMenu *menu) {
        // Removes a tip left from earlier, as the checks below ask only whether some tip is
        // visible.
        QToolTip::hideText();
        // On the entries' visible part: a long entry is wider than the menu.
        auto onEntry = [menu](int index) { return QPoint(20, menu->actionGeometry(menu->actions().at(index)).center().y()); };
        // The short entry comes first: after the long one, its tip could still be on the screen
        // and be taken for the short entry's.
        QTest::mouseMove(menu, onEntry(0));
        shortTip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QTest::mouseMove(menu, onEntry(1));
        longTip = QToolTip::isVisible() ? QToolTip::text() : QString();
    });
    EXPECT_EQ(shortTip, QString());
    // Tool tips that look like markup are drawn as rich text, where "<USB>" would vanish as an
    // unknown tag. The conversion escapes it and lets the long line wrap.
    EXPECT_EQ(longTip, Qt::convertFromPlainText(longName, Qt::WhiteSpaceNormal)); // the markup as text
    QToolTip::hideText();

    // A text too long for the closed box becomes the box's own tool tip once the label reports it.
    BGLabel *label = box->findChild<BGLabel *>();
    ASSERT_NE(label, nullptr);
    // Emitted by hand in place of a hover over a cut-off text, so only the box's reaction is
    // tested here.
    emit label->textTooLongHover(longName);
    EXPECT_EQ(box->toolTip(), Qt::convertFromPlainText(longName, Qt::WhiteSpaceNormal));
}

TEST(KXComboBoxEx, ShownTextsForTheEntriesAndIndexes)
{
    struct Case
    {
        const char *what;
        QStringList items;
        int index;
        const char *shown;
    };
    const QStringList three{QStringLiteral("Question 1"), QStringLiteral("Question 2"), QStringLiteral("Question 3")};
    // Three entries have the indexes 0 to 2. Both 3 and -4 lie outside and fall back to entry 0,
    // and an empty list shows an empty text.
    const Case cases[] = {
        {"an index inside", three, 2, "Question 3"},
        {"the index after the last entry", three, 3, "Question 1"},
        {"a negative index", three, -4, "Question 1"},
        {"an empty list", {}, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KXComboBoxEx box(nullptr, three, 120, Qt::AlignCenter, TextRect, testPicture(QStringLiteral("combo.png")));
        EXPECT_EQ(box.text(), QStringLiteral("Question 1"));
        QSignalSpy changed(&box, &KXComboBoxEx::currentItemChanged);
        box.setItems(c.items, c.index);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.shown));
        auto *list = box.findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), c.items.size());
        if (!c.items.isEmpty()) {
            // The selected row follows from the shown text: "Question 3" equals items.at(2) and
            // gives row 2, anything else row 0. A further case with entries therefore needs at
            // least three of them.
            EXPECT_TRUE(list->item(QString::fromLatin1(c.shown) == c.items.at(2) ? 2 : 0)->isSelected());
        }
        EXPECT_EQ(changed.count(), 0); // a new list is no choice of the user
    }

    KXComboBoxEx empty(nullptr, {}, 120, Qt::AlignCenter, TextRect, testPicture(QStringLiteral("combo.png")));
    EXPECT_EQ(empty.text(), QString());
    EXPECT_EQ(empty.size(), QSize(160, 32));
    empty.setIcon(QString()); // keeps the picture
    empty.setText(QStringLiteral("free text"));
    // The shown text need not be one of the entries; here there are none.
    EXPECT_EQ(empty.text(), QStringLiteral("free text"));
}

TEST(KXComboBoxEx, PickingAnEntryClosesTheMenuAndAnEmptyListStillOpens)
{
    ComboWindow window;
    QStringList items;
    for (int i = 1; i <= 12; ++i)
        items.append(QStringLiteral("Lucky draw %1").arg(i));
    auto *box = new KXComboBoxEx(&window, items, 120, Qt::AlignLeft | Qt::AlignVCenter, TextRect,
                                 testPicture(QStringLiteral("combo.png")));
    box->move(20, 20);
    box->show();
    QSignalSpy changed(box, &KXComboBoxEx::currentItemChanged);

    // A new entry: the selection change closes the menu and reports it.
    QMenu *opened = withOpenMenu([&] { clickBox(box); }, [&](QMenu *menu) {
        EXPECT_EQ(menu->size(), QSize(160, 120));
        EXPECT_EQ(menu->pos(), box->mapToGlobal(QPoint(0, box->height())));
        auto *list = menu->findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        // One pixel less on every side than the menu: 160 - 2 = 158 and 120 - 2 = 118.
        EXPECT_EQ(list->size(), QSize(158, 118));
        EXPECT_TRUE(list->verticalScrollBar()->isVisible()); // twelve entries do not fit
        EXPECT_EQ(list->verticalScrollBar()->styleSheet(), UiStyle::ThinScrollBarStyle);
        // Row 2 is the third entry, and the names count from 1, hence "Lucky draw 3" below.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    });
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->isVisible());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toString(), QStringLiteral("Lucky draw 3"));
    EXPECT_FALSE(changed.first().at(1).isValid()); // entries from texts carry no data
    EXPECT_EQ(box->text(), QStringLiteral("Lucky draw 3"));

    // The current entry again: no change, but the click closes the menu.
    opened = withOpenMenu([&] { clickBox(box); }, [&](QMenu *menu) {
        auto *list = menu->findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        // Checked inside the callback, since withOpenMenu closes a menu left open and a check
        // after it could not tell who did so.
        EXPECT_FALSE(menu->isVisible());
    });
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(changed.count(), 1);

    box->setItems({}, 0);
    // Unlike KXComboBox, this box opens its menu with no entries too. The callback does nothing,
    // so withOpenMenu does the closing.
    EXPECT_NE(withOpenMenu([&] { clickBox(box); }, [](QMenu *) {}), nullptr);
}

TEST(ListWidgetAction, SetCurrentIndexReportsEntriesInsideTheList)
{
    // Declared before the action that is given its address: locals go in reverse order, so the
    // menu outlives the action.
    QMenu menu;
    ListWidgetAction action(QFont(), {QStringLiteral("a"), QStringLiteral("b")}, QSize(100, 60), &menu);
    auto *list = qobject_cast<QListWidget *>(action.defaultWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    QSignalSpy changed(&action, &ListWidgetAction::currentItemChanged);

    action.setCurrentIndex(1, true);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toString(), QStringLiteral("b"));
    EXPECT_TRUE(list->item(1)->isSelected());
    // Deselecting is reported as well, so the count rises to 2 although no new entry was chosen.
    action.setCurrentIndex(1, false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(list->item(1)->isSelected());
    // The nearest indexes outside a list of two, one on each side: neither emits anything.
    for (int outside : {2, -1}) {
        action.setCurrentIndex(outside, true);
        EXPECT_EQ(changed.count(), 2) << outside;
    }
    // Index 9 is past the three new entries, so the selection falls back to row 0, as in
    // KXComboBoxEx.
    action.setItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, 9);
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(0)->isSelected());
    action.setItems({}, 0);
    EXPECT_EQ(list->count(), 0);
}

TEST(CustomIconStyle, OnlyTheMenuMarginChanges)
{
    CustomIconStyle style;
    QCommonStyle plain;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuHMargin), -20);
    style.setMenuHMargin(4);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuHMargin), 4);
    // Samples of other metrics must equal those of an untouched QCommonStyle, also after the
    // margin was set.
    for (QStyle::PixelMetric other : {QStyle::PM_MenuVMargin, QStyle::PM_ScrollBarExtent, QStyle::PM_ButtonMargin})
        EXPECT_EQ(style.pixelMetric(other), plain.pixelMetric(other)) << other;
}
