// The chat's tool bar under real clicks and timers: the buttons by role, the lock request and
// its guard, icons and tips by state, the group pk selection and the click reports.
#include "chattoolbar.h"
#include "viewtestsupport.h"

#include <common/ctexttooltip.h>
#include <corekit/clickablelabel.h>
#include <corekit/totalcommon.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Each test builds its own Bar: a real window with the tool bar as its child, so clicks and
// tool-tip events pass through Qt's normal delivery. Buttons are reached by object name, since the
// bar keeps them to itself.
struct Bar
{
    Bar(bool onlyTeacher, bool locked, bool teacher)
        : window(QSize(400, 120))
        , bar(onlyTeacher, locked, teacher, &window)
    {
        // Away from the window's origin, so that a mix-up of bar, window and screen coordinates
        // would show in the position checks.
        bar.move(40, 60);
        bar.show();
        // The condition is never true, so this simply runs the event loop for 30 ms and lets the
        // show and layout events arrive before a test clicks or measures.
        testsupport::waitUntil([] { return false; }, 30);
    }
    // The name is the widget's object name. No match gives a null pointer, which the callers use
    // unchecked, so a button renamed in the bar has to be renamed in these tests too.
    ClickableLabel *button(const char *name) const { return bar.findChild<ClickableLabel *>(QLatin1String(name)); }
    void press(const char *name) { widgetprobe::click(button(name), QPoint(13, 13)); }
    // What the button's tool-tip event shows.
    CTextToolTip *tipOf(const char *name)
    {
        // The event is sent directly, so there is no hover delay to wait for and even a hidden
        // button can be asked. Delivery is synchronous: the tip can be looked up right after it.
        // With no tip window on screen the result is null.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button(name)->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button(name), &help);
        return qobject_cast<CTextToolTip *>(viewtest::shownWindow("CTextToolTip"));
    }

    // The window must stay declared before the bar. It is the bar's parent, so it has to exist
    // first, and members are destroyed in reverse: the bar leaves its parent before the window
    // goes. The other way round the window would delete a child that is a member here.
    widgetprobe::Window window;
    ChatToolbar bar;
};

} // namespace

TEST(ChatToolbar, ButtonsByRoleInTheirOrder)
{
    for (bool teacher : {true, false}) {
        SCOPED_TRACE(teacher ? "teacher" : "student");
        Bar b(false, false, teacher);
        EXPECT_EQ(b.bar.size(), QSize(280, 30));
        EXPECT_EQ(b.bar.minimumSize(), QSize(280, 30));
        EXPECT_EQ(b.bar.maximumSize(), QSize(280, 30));
        EXPECT_FALSE(b.button("m_pClear")->isVisible()) << "nothing shows the clear button";
        EXPECT_EQ(b.button("m_pLock")->isVisible(), teacher);
        // The shown buttons are packed from the left in the table's order.
        QList<const char *> order = {"m_pOnlyteacher", "m_pLock", "m_pQuickSurvey", "m_pPraiseList", "m_pGroupPk"};
        if (!teacher)
            order.removeOne("m_pLock");
        // The first button starts at 0 for both roles, and the rest are compared only with their
        // left neighbour. A student's bar must therefore keep the order without the lock button,
        // whatever the exact distances are.
        EXPECT_EQ(b.button(order.first())->x(), 0);
        for (int i = 1; i < order.size(); ++i)
            EXPECT_GT(b.button(order[i])->x(), b.button(order[i - 1])->x()) << order[i];
        for (const char *name : order)
            EXPECT_TRUE(b.button(name)->isVisible()) << name;
    }
}

TEST(ChatToolbar, IconsAndTipsFollowTheStates)
{
    // Icon and tip name what a click would do next, not the present state: an open room offers
    // "closechat", a locked one "openchat", and while only the teacher is seen the tip is
    // "seeall".
    const struct
    {
        bool onlyTeacher, locked;
        const char *onlyIcon, *onlyTip, *lockIcon, *lockTip;
    } cases[] = {
        {false, false, ":/res/chat/zhikanlaoshi.png", "onlyteacher", ":/res/chat/jinyan.png", "closechat"},
        {true, false, ":/res/chat/jiechuzhikanlaoshi.png", "seeall", ":/res/chat/jinyan.png", "closechat"},
        {false, true, ":/res/chat/zhikanlaoshi.png", "onlyteacher", ":/res/chat/quxiaojinyan.png", "openchat"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "only teacher " << c.onlyTeacher << ", locked " << c.locked);
        // Built as a teacher, because the lock button is not shown to a student.
        Bar b(c.onlyTeacher, c.locked, true);
        EXPECT_EQ(viewtest::shown(b.button("m_pOnlyteacher")), viewtest::picture(QString::fromLatin1(c.onlyIcon)));
        EXPECT_EQ(viewtest::shown(b.button("m_pLock")), viewtest::picture(QString::fromLatin1(c.lockIcon)));
        ASSERT_NE(b.tipOf("m_pOnlyteacher"), nullptr);
        EXPECT_EQ(b.tipOf("m_pOnlyteacher")->text(), QString::fromLatin1(c.onlyTip));
        EXPECT_EQ(b.tipOf("m_pLock")->text(), QString::fromLatin1(c.lockTip));
    }
    Bar b(false, false, true);
    // These buttons look the same in every state. m_pClear is among them although it is never
    // visible: its picture and tip are set all the same.
    const struct
    {
        const char *button, *icon, *tip;
    } fixed[] = {{"m_pClear", ":/res/chat/qingchu.png", "clearAll"},
                 {"m_pQuickSurvey", ":/res/chat/quicksurvey.png", "quick survey"},
                 {"m_pPraiseList", ":/res/chat/praiselist.png", "praise list"},
                 {"m_pGroupPk", ":/res/interactive/group_pk.png", "group pk"}};
    for (const auto &f : fixed) {
        SCOPED_TRACE(f.button);
        // A missing resource loads as a null picture, and two null pictures could compare equal
        // below, so the expected one is checked first.
        EXPECT_FALSE(viewtest::picture(QString::fromLatin1(f.icon)).isNull());
        EXPECT_EQ(viewtest::shown(b.button(f.button)), viewtest::picture(QString::fromLatin1(f.icon)));
        ASSERT_NE(b.tipOf(f.button), nullptr);
        EXPECT_EQ(b.tipOf(f.button)->text(), QString::fromLatin1(f.tip));
    }
}

TEST(ChatToolbar, TheTipStandsOverItsButtonAndGoesAfterASecond)
{
    Bar b(false, false, true);
    ClickableLabel *button = b.button("m_pQuickSurvey");
    CTextToolTip *tip = b.tipOf("m_pQuickSurvey");
    ASSERT_NE(tip, nullptr);
    // Measured with the tip's font instead of written as a number, because text widths differ
    // between machines.
    const int w = QFontMetrics(totalcommon::getFont(10, 50)).horizontalAdvance(QStringLiteral("quick survey"));
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(tip->size(), QSize(w + 10, 38));
    EXPECT_EQ(tip->minimumSize(), QSize(w + 10, 38));
    // Half the width is taken as a fraction and the result cut to an int: a tip 81 wide over a
    // button at x 200 gives 200 - 40.5 + 10 = 169.5, so 169, where an integer division would give
    // 170. At 35 above the button and 38 high, the tip covers the button's top 3 pixels.
    EXPECT_EQ(tip->pos(), QPoint(int(corner.x() - (w + 10) / 2.0 + 10), corner.y() - 35));
    // The 10 seconds are only a ceiling, as the wait ends once the tip is hidden. The tip is read
    // through its pointer meanwhile, so it has to be hidden and not deleted.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !tip->isVisible(); }, 10000));
}

TEST(ChatToolbar, NoLockButtonForAStudent)
{
    Bar b(false, false, false);
    QSignalSpy asked(&b.bar, &ChatToolbar::sig_lockClicked);
    EXPECT_FALSE(b.button("m_pLock")->isVisible());
    // Clicks the bar itself, 40 pixels right of the first button, about where a teacher's lock
    // button would begin. Whatever takes the click there, no lock request may come out.
    widgetprobe::click(&b.bar, b.button("m_pOnlyteacher")->geometry().topRight() + QPoint(40, 12));
    EXPECT_EQ(asked.count(), 0);
}

TEST(ChatToolbar, TwoQuickLockClicksAskOnceUntilTheServerAnswers)
{
    Bar b(false, false, true);
    QSignalSpy asked(&b.bar, &ChatToolbar::sig_lockClicked);
    const qint64 mark = reportlog::mark();
    b.press("m_pLock");
    b.press("m_pLock");
    // The first click disables the button before the signal is looked at, so the second one finds
    // it dead. The assertion also protects first() from an empty list.
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().toBool(), true) << "an open room asks to be locked";
    EXPECT_FALSE(b.button("m_pLock")->isEnabled());
    // The whole list is compared: the swallowed second click must leave no report either.
    EXPECT_EQ(viewtest::actions(mark, QStringLiteral("ChatToolbar::onLockClicked")),
              QList<QString>{QStringLiteral("ChatToolbar::m_pLock BtnClicked ")});

    // The answer: locked. The button shows the lifting icon and asks the opposite next.
    b.bar.setLockState(true);
    // The answer frees the button at once, without waiting for the guard to run out.
    EXPECT_TRUE(b.button("m_pLock")->isEnabled());
    EXPECT_EQ(viewtest::shown(b.button("m_pLock")), viewtest::picture(QStringLiteral(":/res/chat/quxiaojinyan.png")));
    EXPECT_EQ(b.tipOf("m_pLock")->text(), QStringLiteral("openchat"));
    b.press("m_pLock");
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.last().first().toBool(), false);
}

TEST(ChatToolbar, WithoutAnAnswerTheGuardEnablesTheLockAgainUnchanged)
{
    Bar b(false, false, true);
    QSignalSpy asked(&b.bar, &ChatToolbar::sig_lockClicked);
    QElapsedTimer clock;
    // Started before the click, so the measured time covers the whole guard and can only be too
    // long, never too short.
    clock.start();
    b.press("m_pLock");
    ASSERT_FALSE(b.button("m_pLock")->isEnabled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return b.button("m_pLock")->isEnabled(); }, 20000));
    // A coarse timer, as Qt makes them by default, may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 4750) << "the guard holds for 5000 ms";
    // A click alone does not change the state. Only setLockState does, so after a silent server
    // the button still offers to lock.
    EXPECT_EQ(viewtest::shown(b.button("m_pLock")), viewtest::picture(QStringLiteral(":/res/chat/jinyan.png")));
    EXPECT_EQ(b.tipOf("m_pLock")->text(), QStringLiteral("closechat"));
    b.press("m_pLock");
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.last().first().toBool(), true) << "the state stayed open";
    // The answer equals the state the bar already has, and the button must be freed even then.
    b.bar.setLockState(false); // an answer stops the guard as well
    EXPECT_TRUE(b.button("m_pLock")->isEnabled());
}

TEST(ChatToolbar, OnlyTeacherAndPraiseListToggleAndReport)
{
    Bar b(false, false, true);
    QSignalSpy only(&b.bar, &ChatToolbar::sig_onlyTeacherClicked);
    QSignalSpy praise(&b.bar, &ChatToolbar::sig_showPraiseList);
    QSignalSpy survey(&b.bar, &ChatToolbar::sig_quickSurvey);
    const qint64 mark = reportlog::mark();
    b.press("m_pOnlyteacher");
    EXPECT_EQ(viewtest::shown(b.button("m_pOnlyteacher")), viewtest::picture(QStringLiteral(":/res/chat/jiechuzhikanlaoshi.png")));
    b.press("m_pOnlyteacher");
    EXPECT_EQ(viewtest::shown(b.button("m_pOnlyteacher")), viewtest::picture(QStringLiteral(":/res/chat/zhikanlaoshi.png")));
    b.press("m_pPraiseList");
    b.press("m_pPraiseList");
    b.press("m_pQuickSurvey");
    ASSERT_EQ(only.count(), 2);
    // Each press flips the state and the signal carries the new one, so two presses from the
    // initial state give true and then false.
    EXPECT_TRUE(only[0][0].toBool());
    EXPECT_FALSE(only[1][0].toBool());
    ASSERT_EQ(praise.count(), 2);
    EXPECT_TRUE(praise[0][0].toBool());
    EXPECT_FALSE(praise[1][0].toBool());
    EXPECT_EQ(survey.count(), 1);

    EXPECT_EQ(viewtest::actions(mark, QStringLiteral("ChatToolbar::onOnlyTeacherClicked")),
              QList<QString>({QStringLiteral("ChatToolbar::m_pOnlyteacher btnClicked"),
                              QStringLiteral("ChatToolbar::m_pOnlyteacher btnClicked")}));
    const QList<QJsonObject> shows =
        reportlog::withFunction(reportlog::since(mark, QStringLiteral("ACTION")), QStringLiteral("ChatToolbar::onPraiseListClicked"));
    ASSERT_EQ(shows.size(), 2);
    const QJsonObject first = shows[0].value(QStringLiteral("content")).toObject();
    EXPECT_EQ(first.value(QStringLiteral("actionname")).toString(), QStringLiteral("public_class_praiselist_show"));
    // The colon belongs to the key. Going through QVariant accepts a bool, a number or a string,
    // while QJsonValue::toBool() would read anything but a real bool as false.
    EXPECT_EQ(first.value(QStringLiteral("is_show:")).toVariant().toBool(), true);
    EXPECT_EQ(shows[1].value(QStringLiteral("content")).toObject().value(QStringLiteral("is_show:")).toVariant().toBool(), false);
}

TEST(ChatToolbar, GroupPkSelectionEmitsAlsoWithoutAChange)
{
    Bar b(false, false, true);
    QSignalSpy pk(&b.bar, &ChatToolbar::sig_showGroupPk);
    // The bar starts unselected, so neither call changes anything, and still both are signalled.
    // Listeners must cope with a repeated value.
    b.bar.setGroupPkSelected(false);
    b.bar.setGroupPkSelected(false);
    ASSERT_EQ(pk.count(), 2);
    EXPECT_FALSE(pk[1][0].toBool());
    b.press("m_pGroupPk");
    ASSERT_EQ(pk.count(), 3);
    EXPECT_TRUE(pk[2][0].toBool());
    EXPECT_TRUE(b.button("m_pGroupPk")->getSelect());
    b.press("m_pGroupPk");
    EXPECT_FALSE(pk.last()[0].toBool());

    b.bar.setGroupPkDisabled(true);
    b.press("m_pGroupPk");
    // The two setter calls and two clicks before this make 4. The click on the disabled button
    // adds none, and the one after enabling makes the fifth.
    EXPECT_EQ(pk.count(), 4) << "a disabled button gives no click";
    b.bar.setGroupPkDisabled(false);
    b.press("m_pGroupPk");
    EXPECT_EQ(pk.count(), 5);
}
