// Video polling of the student table: the polling order, the check box and period box, the
// timer and reset.
#include "studenttablesupport.h"

#include <common/kxcombobox.h>
#include <corekit/clickablelabel.h>
#include <testsupport/waituntil.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <functional>

using namespace tabletest;

class StudentTablePolling : public TableTest
{
protected:
    // Numbers the seqs from 1 in the order of the ids, so the rows, and with them the polling
    // order, match the list as written.
    void fill(const QStringList &ids)
    {
        QList<RtcUserInfo> list;
        for (int i = 0; i < ids.size(); ++i)
            list << member(ids.at(i), i + 1);
        view->setStudentList(list);
    }
    // The box is recognised by its exact place and size among the view's direct children, which
    // keeps the buttons inside the table out of the search. If the layout moves it, this returns
    // null and the tests that click it fail.
    ClickableLabel *checkBox() const
    {
        for (ClickableLabel *label : view->findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->geometry() == QRect(434, 35, 16, 16))
                return label;
        }
        return nullptr;
    }
    KXComboBox *periodBox() const { return view->findChild<KXComboBox *>(); }
    // The click toggles, so this must be called with polling off; called twice it would stop
    // polling again. A failed ASSERT leaves just this helper, and the calling test runs on.
    void startPolling()
    {
        clickOn(checkBox());
        ASSERT_TRUE(checkBox()->getSelect());
    }
    // currentPollingStudent moves the cursor on with each call, despite its name. Four calls on
    // the rows a, b, c give a, b, c, a.
    QStringList proposals(int count)
    {
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids << view->currentPollingStudent();
        return ids;
    }
};

TEST_F(StudentTablePolling, OrderOfProposals)
{
    // The lengths of first and second also set how many proposals are asked for, so an empty
    // second means that no further call is made.
    const struct
    {
        const char *name;
        QStringList rows;
        QStringList onStage;
        // Between the first and the second run of proposals.
        std::function<void(StudentManagementView *)> between;
        QStringList first;
        QStringList second;
    } cases[] = {
        {"an empty table", {}, {}, nullptr, {"", ""}, {}},
        {"wraps at the end", {"a", "b", "c"}, {}, nullptr, {"a", "b", "c", "a"}, {}},
        {"skips students on stage", {"a", "b", "c"}, {"b"}, nullptr, {"a", "c", "a"}, {}},
        {"a student taken off stage comes in again", {"a", "b", "c"}, {"b"},
         [](StudentManagementView *v) { v->setStudentOffStage(QStringLiteral("b")); }, {"a"}, {"b", "c", "a"}},
        {"all on stage: nothing, and the cursor keeps its place", {"a", "b", "c"}, {},
         [](StudentManagementView *v) {
             for (const char *id : {"a", "b", "c"})
                 v->setStudentOnStage(QString::fromLatin1(id));
             // With no candidate left the answers are -1 and an empty id, and neither call may
             // move the cursor. a was proposed before, so the second run has to go on with b.
             EXPECT_EQ(v->nextPollingIndex(), -1);
             EXPECT_TRUE(v->currentPollingStudent().isEmpty());
             for (const char *id : {"a", "b", "c"})
                 v->setStudentOffStage(QString::fromLatin1(id));
         },
         {"a"}, {"b", "c"}},
        {"a removed row leaves the cursor where it was", {"a", "b", "c", "d"}, {},
         [](StudentManagementView *v) { v->removeStudent(QStringLiteral("a")); }, {"a", "b"}, {"d", "b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one view. The reset stops one case's rows and cursor from leaking into
        // the next, so each first run begins at the top.
        view->reset();
        fill(c.rows);
        for (const QString &id : c.onStage)
            view->setStudentOnStage(id);
        EXPECT_EQ(proposals(c.first.size()), c.first);
        // Cases without a step in between hold an empty std::function, and calling that would
        // throw.
        if (c.between)
            c.between(view);
        // In the removal case a and b have used rows 0 and 1. Without a the rows are b, c, d, so
        // row 2 is now d; c is passed over, and the cursor wraps to b at row 0.
        EXPECT_EQ(proposals(c.second.size()), c.second);
    }
    view->reset();
    EXPECT_EQ(view->nextPollingIndex(), -1);
}

TEST_F(StudentTablePolling, TickProposesTheNextStudentAndNothingOnAnEmptyTable)
{
    QSignalSpy proposed(view, &StudentManagementView::sigAutoStageUp);
    // The slot is called directly, so no timer has to run. On an empty table it must stay silent
    // rather than send an empty id.
    view->onVideoPollingTimeout();
    EXPECT_EQ(proposed.count(), 0);
    fill({"a", "b"});
    view->setStudentOnStage(QStringLiteral("a"));
    view->onVideoPollingTimeout();
    view->onVideoPollingTimeout();
    ASSERT_EQ(proposed.count(), 2);
    EXPECT_EQ(proposed.at(0), QVariantList{QStringLiteral("b")});
    // b comes twice because a is on stage and the signal merely proposes: nothing here puts b on
    // stage, so b remains the one candidate.
    EXPECT_EQ(proposed.at(1), QVariantList{QStringLiteral("b")});
}

TEST_F(StudentTablePolling, AutoStageUpNextOnlyWhilePollingAndNotBlocked)
{
    fill({"a", "b", "c"});
    QSignalSpy proposed(view, &StudentManagementView::sigAutoStageUp);
    // Polling off: nothing moves.
    view->autoStageUpNext(false, false);
    EXPECT_EQ(proposed.count(), 0);

    startPolling();
    view->autoStageUpNext(false, true); // blocked: nothing
    EXPECT_EQ(proposed.count(), 0);
    view->autoStageUpNext(true, false); // consumes "a" without proposing it
    EXPECT_EQ(proposed.count(), 0);
    view->autoStageUpNext(false, false);
    ASSERT_EQ(proposed.count(), 1);
    // This also shows that the blocked call used up nobody. Had it taken a, the next call would
    // have consumed b, and c would be proposed here.
    EXPECT_EQ(proposed.first(), QVariantList{QStringLiteral("b")});
    EXPECT_EQ(view->currentPollingStudent(), QStringLiteral("c"));
}

TEST_F(StudentTablePolling, CheckBoxStartsAndStopsWithThePeriodOfTheBox)
{
    QSignalSpy polling(view, &StudentManagementView::sigVideoPolling);
    ASSERT_EQ(periodBox()->text(), QStringLiteral("30"));
    EXPECT_EQ(view->pollingInterval(), -1);
    startPolling();
    ASSERT_EQ(polling.count(), 1);
    // The signal carries the period in seconds while pollingInterval gives milliseconds, and -1
    // when the timer is off. takeFirst empties the spy, so the later counts start from zero.
    EXPECT_EQ(polling.takeFirst(), (QVariantList{true, 30}));
    EXPECT_EQ(view->pollingInterval(), 30000);

    // A period chosen in the box changes the running timer and says nothing.
    ASSERT_TRUE(periodBox()->selectText(QStringLiteral("120")));
    EXPECT_EQ(view->pollingInterval(), 120000);
    view->OnVideoPollingTimeSelect(QStringLiteral("not a number"));
    EXPECT_EQ(view->pollingInterval(), 120000);
    EXPECT_EQ(polling.count(), 0);

    clickOn(checkBox());
    ASSERT_EQ(polling.count(), 1);
    EXPECT_EQ(polling.takeFirst(), (QVariantList{false, 0}));
    EXPECT_FALSE(checkBox()->getSelect());
    EXPECT_EQ(view->pollingInterval(), -1);
    // Off, a period choice only changes the box; the next start takes it.
    view->OnVideoPollingTimeSelect(QStringLiteral("5"));
    EXPECT_EQ(view->pollingInterval(), -1);
    startPolling();
    // The start reads the box, which still shows 120. The 5 went to the slot alone while polling
    // was off and is not remembered.
    EXPECT_EQ(polling.takeFirst(), (QVariantList{true, 120}));
}

TEST_F(StudentTablePolling, FirstProposalComesOnePeriodAfterTheStart)
{
    fill({"a", "b"});
    QSignalSpy proposed(view, &StudentManagementView::sigAutoStageUp);
    QElapsedTimer clock;
    // Started before polling, so the time measured covers the whole period.
    clock.start();
    startPolling();
    // Shortens the running period from 30 seconds to 1; otherwise the first proposal would come
    // long after the 10 second wait had given up.
    view->OnVideoPollingTimeSelect(QStringLiteral("1"));
    EXPECT_EQ(proposed.count(), 0);
    ASSERT_TRUE(proposed.wait(10000));
    // A coarse Qt timer may fire up to 5 percent early, so the bound sits somewhat below the full
    // second.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(proposed.first(), QVariantList{QStringLiteral("a")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return proposed.count() >= 2; }, 10000));
    EXPECT_EQ(proposed.at(1), QVariantList{QStringLiteral("b")});
}

TEST_F(StudentTablePolling, ResetWhilePollingStopsOnceAndClearsTheBox)
{
    fill({"a", "b", "c"});
    startPolling();
    // Moves the cursor past a, so that getting a again after the refill proves that the reset put
    // it back.
    EXPECT_EQ(view->currentPollingStudent(), QStringLiteral("a"));
    // Set up after the start, so the count holds nothing but what the reset sends.
    QSignalSpy polling(view, &StudentManagementView::sigVideoPolling);
    QSignalSpy proposed(view, &StudentManagementView::sigAutoStageUp);
    view->reset();
    ASSERT_EQ(polling.count(), 1);
    EXPECT_EQ(polling.first(), (QVariantList{false, 0}));
    EXPECT_FALSE(checkBox()->getSelect());
    EXPECT_EQ(view->pollingInterval(), -1);
    EXPECT_TRUE(rowIds().isEmpty());
    EXPECT_EQ(countText(), QStringLiteral("student(0)"));
    // Unlike removing the students one by one, which leaves one line, a reset clears the lines
    // completely.
    EXPECT_EQ(rowLineCount(), 0);
    // Polling is off: nothing is proposed; refilled, the order starts at the top.
    fill({"a", "b"});
    view->autoStageUpNext(false, false);
    EXPECT_EQ(proposed.count(), 0);
    // Still a, so the call made with polling off neither proposed anyone nor moved the cursor.
    EXPECT_EQ(view->currentPollingStudent(), QStringLiteral("a"));
    // A reset with polling off says nothing.
    view->reset();
    EXPECT_EQ(polling.count(), 1);
}
