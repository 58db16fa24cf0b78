// The page-turning bars: the page-entry rule, the lock after a turn and its release, turns by key
// with and without the hold flag, a student's bar without buttons, the six-seat entry and count,
// the go-to bar, the refresh confirmation per class type and the thumbnails switch.
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptrefreshbar.h>
#include <whiteboard/pptthumbviewbtn.h>
#include <whiteboard/ppttoolbar.h>
#include <whiteboard/ppttoolbar_six.h>

#include "controlstestsupport.h"
#include "pageentryrule.h"

#include <common/clineeidt.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>
#include <ppt/cpptrefreshtipdlg.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using controlstest::click;

namespace {

// Picks a bar's button by its place among the direct children: 0 is the previous button and 1 the
// next. Gives nullptr when the bar has fewer buttons, as a student's bar does.
ClickableLabel *buttonAt(QWidget *bar, int index)
{
    const QList<ClickableLabel *> buttons = bar->findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly);
    return index < buttons.size() ? buttons.at(index) : nullptr;
}

// Fixture with a shown window for the bars. The bars are local objects in the test bodies and so
// go before the window does. With a Qt parent that order is required, because a parent deletes the
// children it still has.
class PageBars : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // The flag is shared by the whole process and is set by a page turn. Clearing it lets a
        // test tell whether its own action set it.
        DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
    }

    widgetprobe::Window m_window{QSize(800, 600)};
};

} // namespace

// The rule looks for zero first and for the page count second. That is why "0" gives "1" even with
// a count of 0, while "5" is cut down to that count and gives "0". Text within range is kept as
// typed, so "007" keeps its zeros, and empty text stays empty to let the user go on typing.
TEST(PageEntryRule, WhatATypedPageBecomes)
{
    struct Case
    {
        const char *typed;
        int count;
        const char *result;
    };
    const Case cases[] = {
        {"", 10, ""},   {"0", 10, "1"},  {"00", 10, "1"},   {"007", 10, "007"}, {"7", 10, "7"},
        {"10", 10, "10"}, {"11", 10, "10"}, {"999", 10, "10"}, {"5", 0, "0"},     {"1", 0, "0"},
        {"0", 0, "1"},  {"99999999999", 10, "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageentry::corrected(QLatin1String(c.typed), c.count), QLatin1String(c.result))
            << c.typed << " of " << c.count;
}

// One click locks both buttons, so quick clicks in either direction turn a single page. The lock
// ends after 500 ms or as soon as setBtnEnabled(true) is called.
TEST_F(PageBars, AClickLocksBothButtonsUntilTheTimerOrTheMediator)
{
    PPTToolBar bar(3, &m_window);
    bar.show();
    ClickableLabel *previous = buttonAt(&bar, 0), *next = buttonAt(&bar, 1);
    // If there is a second button there is also a first, so this one check covers both pointers.
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(previous->geometry(), QRect(48, 43, 38, 38));
    EXPECT_EQ(next->geometry(), QRect(73, 36, 50, 50));
    QSignalSpy right(&bar, &CBasePPTToolBar::sig_rightBtnClicked), left(&bar, &CBasePPTToolBar::sig_leftBtnClicked);

    click(next);
    EXPECT_EQ(right.count(), 1);
    EXPECT_TRUE(DataSingleton::Instance()->getPPtPageStepChangeByBtnClicked());
    EXPECT_FALSE(previous->isEnabled());
    click(next);
    click(previous);
    EXPECT_EQ(right.count(), 1);
    EXPECT_EQ(left.count(), 0);
    // The 500 ms timer gives the buttons back.
    EXPECT_TRUE(testsupport::waitUntil([&] { return next->isEnabled() && previous->isEnabled(); }, 10000));
    click(previous);
    EXPECT_EQ(left.count(), 1);
    // ... and so does the mediator, at once.
    bar.setBtnEnabled(true);
    click(next);
    EXPECT_EQ(right.count(), 2);
}

// In hold mode a key turn uses up one permission, which both directions share: after the first
// Right, neither the second Right nor the Left gets through. Only setBtnEnabled(true) gives a new
// one. A new bar starts with a permission, so its first key works without a call.
TEST_F(PageBars, InHoldModeEachKeyTurnWaitsForTheMediator)
{
    PPTToolBar bar(3, &m_window);
    bar.show();
    bar.setHoldMode(true);
    QSignalSpy right(&bar, &CBasePPTToolBar::sig_rightBtnClicked), left(&bar, &CBasePPTToolBar::sig_leftBtnClicked);
    bar.keyPressed(Qt::Key_Right);
    bar.keyPressed(Qt::Key_Right);
    bar.keyPressed(Qt::Key_Left);
    EXPECT_EQ(right.count(), 1);
    EXPECT_EQ(left.count(), 0);
    bar.setBtnEnabled(true);
    bar.keyPressed(Qt::Key_Left);
    EXPECT_EQ(left.count(), 1);
    bar.keyPressed(Qt::Key_Left);
    EXPECT_EQ(left.count(), 1);
    // A click does not use up the mediator's permission for the next key.
    bar.setBtnEnabled(true);
    // Clicks and keys are held back separately. This click locks the buttons but leaves the key
    // permission, so the Left key after it still turns.
    click(buttonAt(&bar, 1));
    EXPECT_EQ(right.count(), 2);
    bar.keyPressed(Qt::Key_Left);
    EXPECT_EQ(left.count(), 2);
    // Only the mediator enables the buttons in hold mode: the timer's release is a real timeout
    // of the non-hold bar, checked above, and here the buttons stay locked until it is called.
    EXPECT_FALSE(buttonAt(&bar, 0)->isEnabled());
    bar.setBtnEnabled(true);
    EXPECT_TRUE(buttonAt(&bar, 0)->isEnabled());
}

// Type 1 makes a bar without buttons, yet its keys turn pages and are held back between turns in
// the same way.
TEST_F(PageBars, AStudentsBarHasNoButtonsButItsKeysTurn)
{
    PPTToolBar bar(1, &m_window);
    bar.show();
    EXPECT_TRUE(bar.findChildren<ClickableLabel *>().isEmpty());
    // With no buttons to act on, these calls must still be harmless. The last one leaves the bar
    // enabled for the keys that follow.
    bar.setBtnEnabled(false);
    bar.setBtnDisabled(true);
    bar.setBtnEnabled(true);
    QSignalSpy left(&bar, &CBasePPTToolBar::sig_leftBtnClicked);
    bar.keyPressed(Qt::Key_Left);
    bar.keyPressed(Qt::Key_Left);
    EXPECT_EQ(left.count(), 1);
    // Once the timer has made the key ready again, the next key turns.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            bar.keyPressed(Qt::Key_Left);
            return left.count() == 2;
        },
        10000));
    // The student's bar paints its background picture.
    const QImage shot = widgetprobe::shot(&bar);
    // Counting pixels near one colour shows that the picture was painted without depending on its
    // exact pixels.
    EXPECT_GT(widgetprobe::countNear(shot, shot.rect(), QColor(0x22, 0x31, 0x3b), 40), 100);
}

// The entry is corrected while the user types, so its text is already a valid page when Return or
// Enter sends it. The flag for a turn by button is set only when a page is really sent.
TEST_F(PageBars, TheSixSeatEntryFollowsTheRuleAndTurnsOnReturn)
{
    PPTToolBar_Six bar(&m_window);
    bar.show();
    EXPECT_EQ(bar.size(), QSize(200, 30));
    auto *entry = bar.findChild<CLineEidt *>();
    auto *count = bar.findChild<QLabel *>(QStringLiteral("countLabel"));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(count, nullptr);
    QSignalSpy fixed(&bar, &CBasePPTToolBar::sig_fixedBtnClicked);

    // Empty, Return does nothing.
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(fixed.count(), 0);
    EXPECT_FALSE(DataSingleton::Instance()->getPPtPageStepChangeByBtnClicked());

    // With no page count, any page becomes 0; "00" becomes 1.
    QTest::keyClicks(entry, QStringLiteral("5"));
    EXPECT_EQ(entry->text(), QStringLiteral("0"));
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("0"));
    EXPECT_EQ(entry->text(), QStringLiteral("1"));
    entry->clear();
    // A character that is not a digit never reaches the text.
    QTest::keyClicks(entry, QStringLiteral("x"));
    EXPECT_EQ(entry->text(), QString());

    bar.setMaxPage(12);
    // The suffix goes through the bar's own translation context, so the comparison holds in
    // whatever language is loaded.
    const QString text = QStringLiteral("/ 12") + PPTToolBar_Six::tr("ye");
    EXPECT_EQ(count->text(), text);
    EXPECT_EQ(count->width(), QFontMetrics(totalcommon::getFont(11, 50)).horizontalAdvance(text));
    ClickableLabel *next = buttonAt(&bar, 1);
    // The next button moves with the width of the count text. QRect::right() is the last pixel
    // inside the label, so 1 leads to its edge and 5 is the gap.
    EXPECT_EQ(next->geometry(), QRect(count->geometry().right() + 1 + 5, 0, 30, 30));
    EXPECT_EQ(entry->geometry(), QRect(35, 4, 30, 22));

    // "2" is within 12 and stays; with the "5" the entry reads 25 and is cut to 12.
    QTest::keyClicks(entry, QStringLiteral("25"));
    EXPECT_EQ(entry->text(), QStringLiteral("12"));
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("7"));
    QTest::keyClick(entry, Qt::Key_Enter);
    ASSERT_EQ(fixed.count(), 1);
    EXPECT_EQ(fixed.at(0).at(0).toInt(), 7);
    EXPECT_TRUE(DataSingleton::Instance()->getPPtPageStepChangeByBtnClicked());

    bar.setPage(3, true);
    EXPECT_EQ(entry->text(), QStringLiteral("3"));
    bar.setAllDisabled(true);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_FALSE(count->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    bar.setAllDisabled(false);
    // Disabling the previous button alone comes after everything was enabled again, which shows
    // that it leaves the next button as it is.
    bar.setPreEnabled(false);
    EXPECT_FALSE(buttonAt(&bar, 0)->isEnabled());
    EXPECT_TRUE(next->isEnabled());
}

// The go button works only with at least one page and with the enable argument true. A page is
// sent only when something was typed, and disabling the bar puts 0 in the entry.
TEST_F(PageBars, TheGoBarsButtonNeedsPagesAndItsEntryShowsZeroWhenDisabled)
{
    PPTGoIndexToolBar bar(&m_window);
    bar.show();
    auto *go = bar.findChild<ClickableLabel *>();
    auto *entry = bar.findChild<QLineEdit *>();
    ASSERT_NE(go, nullptr);
    QSignalSpy sent(&bar, &PPTGoIndexToolBar::sig_sendPage);

    struct Case
    {
        int count;
        bool enable;
        bool enabled;
    };
    // The order lets one bar pass from disabled to enabled and back, so each call has to set the
    // state afresh and not only switch it off.
    for (const Case &c : {Case{0, true, false}, Case{5, false, false}, Case{5, true, true}, Case{0, false, false}}) {
        bar.setMaxPage(c.count, c.enable);
        EXPECT_EQ(go->isEnabled(), c.enabled) << c.count << " " << c.enable;
    }
    bar.setMaxPage(8, true);
    auto *count = bar.findChild<QLabel *>(QStringLiteral("countLabel"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(go->geometry(), QRect(count->geometry().right() + 1 + 5, 2, 44, 28));

    click(go);
    EXPECT_EQ(sent.count(), 0); // nothing typed
    QTest::keyClicks(entry, QStringLiteral("9"));
    EXPECT_EQ(entry->text(), QStringLiteral("8"));
    click(go);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).toInt(), 8);
    EXPECT_TRUE(DataSingleton::Instance()->getPPtPageStepChangeByBtnClicked());

    // The entry changes from 8 to 0 and the click after it sends nothing, so the 0 is never passed
    // on as a page.
    bar.setBtnEnabled(false);
    EXPECT_EQ(entry->text(), QStringLiteral("0"));
    click(go);
    EXPECT_EQ(sent.count(), 1);
    bar.setBtnEnabled(true);
    bar.setPage(4);
    EXPECT_EQ(entry->text(), QStringLiteral("4"));
    bar.setAllDisabled(true);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_FALSE(go->isEnabled());
}

// A refresh is reported only after the dialog is confirmed. For class type 3 the dialog sits in
// the lower right corner of the top widget, for the other types elsewhere.
TEST_F(PageBars, TheRefreshConfirmationSitsInTheOpenClassesCorner)
{
    for (int classType : {1, 2, 3}) {
        PPTRefreshBar bar(&m_window);
        bar.setClassType(classType);
        bar.setTopWidget(&m_window);
        bar.move(300, 200);
        bar.show();
        EXPECT_EQ(bar.size(), QSize(100, 30));
        QSignalSpy refresh(&bar, &PPTRefreshBar::sig_refreshPPT);
        QRect placed;
        // The answer is arranged before the click because the count is read as soon as the click
        // returns, so the dialog has to be answered while the click is still being handled. The
        // geometry is taken in there too, while the dialog is known to exist.
        controlstest::answerWhenShown<CPptRefreshTipDlg>(&m_window, [&](CPptRefreshTipDlg *dialog) {
            placed = dialog->geometry();
            click(controlstest::captioned(dialog, CPptRefreshTipDlg::tr("Refresh")));
        });
        click(bar.findChild<ClickableLabel *>());
        EXPECT_EQ(refresh.count(), 1) << classType;
        const QPoint corner = m_window.mapToGlobal(QPoint(m_window.width(), m_window.height()));
        if (classType == 3)
            EXPECT_EQ(placed.bottomRight() + QPoint(1, 1), corner);
        else
            EXPECT_NE(placed.bottomRight() + QPoint(1, 1), corner) << classType;
    }
    // Cancelled, nothing is refreshed.
    PPTRefreshBar bar(&m_window);
    bar.setTopWidget(&m_window);
    bar.show();
    QSignalSpy refresh(&bar, &PPTRefreshBar::sig_refreshPPT);
    controlstest::answerWhenShown<CPptRefreshTipDlg>(&m_window, [](CPptRefreshTipDlg *dialog) {
        click(controlstest::captioned(dialog, CPptRefreshTipDlg::tr("Cancel")));
    });
    click(bar.findChild<ClickableLabel *>());
    EXPECT_EQ(refresh.count(), 0);
}

// Each click turns the state over and reports the new one, starting from off: true, then false.
TEST_F(PageBars, TheThumbnailsSwitchTurnsOver)
{
    PPTThumbViewBtn thumbs(&m_window);
    thumbs.show();
    EXPECT_EQ(thumbs.size(), QSize(18, 50));
    auto *button = thumbs.findChild<ClickableLabel *>();
    QSignalSpy shown(&thumbs, &PPTThumbViewBtn::sig_ThumbViewShow);
    click(button);
    click(button);
    // Sets the state without sending the signal, as the total of three shows. The next click
    // therefore turns on into off and reports false.
    thumbs.setSelect(true);
    click(button);
    ASSERT_EQ(shown.count(), 3);
    EXPECT_TRUE(shown.at(0).at(0).toBool());
    EXPECT_FALSE(shown.at(1).at(0).toBool());
    EXPECT_FALSE(shown.at(2).at(0).toBool());
    thumbs.setBtnEnabled(false);
    click(button);
    EXPECT_EQ(shown.count(), 3);
}
