// The vote statistics of class types 1 and 3 on a display of their own: bars and counts from the
// queries, the chart's edge and colours by pixel probes, the clock, end and close with the vote
// module, the right users, the group page's arrows and timer, and the screenshot bar that follows.
#include "abcdstatisticsdialog.h"
#include "groupinfowidget.h"
#include "printquestionscreen.h"
#include "votetestsupport.h"
#include "voterules.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using votetest::button;
using votetest::press;

// The colour of correct options, which the pixel probes below look for.
const QColor RightYellow(254, 211, 10);

// Gives the first letters, each with an empty text and a count of 0, as a vote stands before any
// answer.
CBaseABCDStatisticsDialog::ResultMap optionsOf(int count)
{
    CBaseABCDStatisticsDialog::ResultMap options;
    for (int i = 0; i < count; ++i)
        options.insert(voterules::optionLetter(i), qMakePair(QString(), 0));
    return options;
}

// A running vote's statistics over the main window.
class VoteStatistics : public ::testing::Test
{
protected:
    // May be called repeatedly in a test: the new dialog is built first, and the assignment then
    // deletes the old one. The counters are not reset, so tests that compare them open a single
    // dialog.
    void open(int count, const QSet<int> &correct, int type)
    {
        dialog = std::make_unique<ABCDStatisticsDialog>(type, optionsOf(count), correct, &main);
        votetest::enterModules(dialog.get());
        QObject::connect(dialog.get(), &CBaseABCDStatisticsDialog::sig_sendVoteQueryRes, dialog.get(), [this] { ++queries; });
        QObject::connect(dialog.get(), &ABCDStatisticsDialog::queryGroupRank, dialog.get(), [this] { ++groupQueries; });
        QObject::connect(dialog.get(), &CBaseABCDStatisticsDialog::sig_sendVoteStopRes, dialog.get(),
                         [this](int type) { stops.append(type); });
        QObject::connect(dialog.get(), &CBaseBluePopupDialog::sig_sendClose, dialog.get(), [this] { ++closes; });
        // Hides the corner button as the owner does, so the vote is left through the end and close
        // buttons at the bottom.
        dialog->setCloseVisible(false);
        dialog->moveTo(QPoint(400, 200));
        votetest::showExposed(dialog.get());
    }

    // Delivers one vote answer as the owner would. The record is a local, so its address is valid
    // for the duration of the call.
    void answer(const QMap<QString, int> &counts, int right, int total, const QStringList &users = {})
    {
        vote_query record = votetest::query(counts, right, total, users);
        dialog->updateResult(&record, true);
    }

    // The timers are found by object name among the dialog's children, so renaming them there
    // breaks these tests.
    QTimer *timer(const char *name) const { return dialog->findChild<QTimer *>(QString::fromLatin1(name)); }
    // One tick of the once-a-second timer, without waiting a second for it.
    void tick(const char *name) const { QMetaObject::invokeMethod(timer(name), "timeout"); }
    QString timeText() const { return dialog->findChild<QLabel *>(QStringLiteral("m_pTimeLabel"))->text(); }
    QString personsText() const { return dialog->findChild<QLabel *>(QStringLiteral("m_pPersonsLabel"))->text(); }

    void SetUp() override
    {
        // Sets the courseware's place to the size of the main window, since the singleton is
        // shared and may hold values from another test.
        DataSingleton::Instance()->setPptPosition(QPoint(0, 0));
        DataSingleton::Instance()->setPptSize(QSize(1280, 720));
    }
    // The dialog is a child of the main window and must be deleted before it.
    void TearDown() override { dialog.reset(); }

    widgetprobe::Window main{QSize(1280, 720)};
    std::unique_ptr<ABCDStatisticsDialog> dialog;
    int queries = 0;
    int groupQueries = 0;
    QList<int> stops;
    int closes = 0;
};

} // namespace

TEST_F(VoteStatistics, BarsAndCountsFromTheQueries)
{
    const struct
    {
        const char *what;
        int options;
        QMap<QString, int> counts;
        int total;
        QMap<QString, int> heights;
    } cases[] = {
        {"5, 3 and 0 of 10", 3, {{"A", 5}, {"B", 3}, {"C", 0}}, 10, {{"A", 52}, {"B", 31}, {"C", 0}}},
        {"3 of 8", 2, {{"A", 3}, {"B", 5}}, 8, {{"A", 39}, {"B", 65}}},
        {"a total of 0", 4, {{"A", 2}, {"B", 1}}, 0, {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}}},
        {"all for one", 4, {{"D", 6}}, 6, {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 104}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.options, {0}, 1);
        // An option without answers has a bar of height 0. That is different from -1, which stands
        // for a letter that has no bar.
        for (const QString &name : optionsOf(c.options).keys())
            EXPECT_EQ(dialog->barHeightOf(name), 0) << "before any answer: " << name.toStdString();
        answer(c.counts, 1, c.total);
        // Goes over the expected heights and not the counts, so options absent from the answer are
        // checked as well: the map's value() gives 0 for C and D when only A and B were sent.
        for (auto it = c.heights.cbegin(); it != c.heights.cend(); ++it) {
            EXPECT_EQ(dialog->barHeightOf(it.key()), it.value()) << it.key().toStdString();
            EXPECT_EQ(dialog->countOf(it.key()), c.counts.value(it.key())) << it.key().toStdString();
        }
        EXPECT_EQ(personsText(), QStringLiteral("answerrightpersons: 1/%1").arg(c.total));
    }
}

TEST_F(VoteStatistics, EntriesPastTheOptionCountAreDroppedAndTheChartStandsByCount)
{
    open(2, {1}, 1);
    // C and D lie past the two options, yet the total of 10 is taken as it was sent: B's bar is
    // 104 * 2 / 10 = 20.8, cut to 20.
    answer({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}, 2, 10);
    EXPECT_EQ(dialog->barHeightOf(QStringLiteral("C")), -1);
    EXPECT_EQ(dialog->barHeightOf(QStringLiteral("D")), -1);
    EXPECT_EQ(dialog->barHeightOf(QStringLiteral("B")), 20);

    for (int count = 2; count <= 6; ++count) {
        SCOPED_TRACE(testing::Message() << count << " options");
        // A poll without answers: all bars have height 0, so the axis and baseline can be probed
        // with no bar in the way.
        open(count, {}, 4);
        const QImage image = widgetprobe::shot(dialog.get());
        const int left = voterules::chartLeft(count);
        // The white axis runs down the chart's left edge, and nowhere just beside it.
        EXPECT_GE(widgetprobe::countNear(image, QRect(left, 70, 1, 110), Qt::white), 108);
        // The first bar begins 20 pixels from the edge, so a column 3 pixels inside must be free
        // of white. With the probe on the other side this pins the axis to its place, not just to
        // the neighbourhood.
        EXPECT_EQ(widgetprobe::countNear(image, QRect(left + 3, 70, 1, 110), Qt::white), 0);
        EXPECT_EQ(widgetprobe::countNear(image, QRect(left - 3, 100, 1, 60), Qt::white), 0);
        // The baseline spans the chart's width.
        EXPECT_GE(widgetprobe::countNear(image, QRect(left, voterules::ChartBaseline, voterules::chartWidth(count), 1),
                                         Qt::white),
                  voterules::chartWidth(count) - 1);
    }
}

TEST_F(VoteStatistics, PixelProbesShowTheCorrectOptionsInYellow)
{
    open(4, {1, 3}, 3);
    answer({{"A", 2}, {"B", 6}, {"C", 1}, {"D", 1}}, 1, 10);
    const QImage image = widgetprobe::shot(dialog.get());
    const int left = voterules::chartLeft(4);
    // The heights follow from the counts out of 10: 2 gives 20.8, so 20; 6 gives 62.4, so 62; 1
    // gives 10.4, so 10.
    const int heights[] = {20, 62, 10, 10};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(testing::Message() << "bar " << k);
        const int x = voterules::barX(left, k);
        // The probe stays a few pixels inside the bar, so edges and the baseline do not disturb it
        // and the full count can be demanded. A bar of 10 is probed over 24x7 pixels.
        const QRect inside(x + 3, voterules::ChartBaseline - heights[k - 1] + 2, 24, heights[k - 1] - 3);
        // Bars are numbered from 1 and the correct set from 0, so the marks {1, 3} are bars 2 and
        // 4.
        const QColor expected = (k == 2 || k == 4) ? RightYellow : QColor(Qt::white);
        EXPECT_EQ(widgetprobe::countNear(image, inside, expected), inside.width() * inside.height());
    }

    open(4, {}, 4);
    // The same counts as above, so the missing marks are the only reason for the yellow to be
    // gone.
    answer({{"A", 2}, {"B", 6}, {"C", 1}, {"D", 1}}, 0, 10);
    EXPECT_EQ(widgetprobe::countNear(widgetprobe::shot(dialog.get()), QRect(0, 0, 440, 375), RightYellow, 20), 0)
        << "a poll has no yellow bar";
}

TEST_F(VoteStatistics, TheClockAcrossMinutes)
{
    open(4, {0}, 1);
    EXPECT_EQ(timeText(), QStringLiteral("00:00"));
    EXPECT_TRUE(timer("m_pQueryTimer")->isActive());
    EXPECT_EQ(timer("m_pQueryTimer")->interval(), 1000);
    // The first tick as it comes, the rest driven.
    ASSERT_TRUE(testsupport::waitUntil([&] { return queries == 1; }, 10000));
    EXPECT_EQ(timeText(), QStringLiteral("00:01"));
    // One real tick has passed and 58 more lead to 59 seconds, just short of the change of minute.
    for (int i = 1; i < 59; ++i)
        tick("m_pQueryTimer");
    EXPECT_EQ(timeText(), QStringLiteral("00:59"));
    tick("m_pQueryTimer");
    EXPECT_EQ(timeText(), QStringLiteral("01:00"));
    // From 60 seconds 65 more make 125, or 02:05, so the seconds start again at each minute.
    for (int i = 0; i < 65; ++i)
        tick("m_pQueryTimer");
    EXPECT_EQ(timeText(), QStringLiteral("02:05"));
    // The sum of the ticks so far is 1 + 58 + 1 + 65 = 125.
    EXPECT_GE(queries, 125) << "one query a tick";
}

TEST_F(VoteStatistics, EndThenCloseAndTheVoteModule)
{
    votetest::modules().updateStatus(FunctionModuleStatus::AnswerQuestion, true); // as the setting left it
    open(4, {0}, 3);
    ClickableLabel *end = button(dialog.get(), QStringLiteral("m_pEndBtn"));
    ClickableLabel *close = button(dialog.get(), QStringLiteral("m_pCloseVoteBtn"));
    // End and close share this place: the second appears where the first was once the vote has
    // ended.
    EXPECT_EQ(end->pos(), QPoint(152, 320));
    EXPECT_TRUE(end->isVisible());
    EXPECT_FALSE(close->isVisible());
    EXPECT_FALSE(button(dialog.get(), QStringLiteral("m_pCloseBtn"))->isVisible()) << "the owner hid the corner button";

    const qint64 mark = reportlog::mark();
    press(end);
    EXPECT_EQ(stops, QList<int>{3}) << "with the vote's type";
    EXPECT_FALSE(end->isVisible());
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->pos(), QPoint(152, 320));
    // Ending stops the queries and hides the clock, but the dialog stays open with its results, so
    // neither the close signal nor the release of the module may come yet.
    EXPECT_FALSE(dialog->isQuerying());
    EXPECT_FALSE(dialog->findChild<QLabel *>(QStringLiteral("m_pTimeLabel"))->isVisible());
    EXPECT_TRUE(votetest::voteModuleBusy()) << "still shown";
    EXPECT_EQ(closes, 0);

    // A QPointer turns null when its object is deleted, so it can be tested after the close, when
    // a plain pointer would dangle. It must be taken before the press.
    QPointer<PrintQuestionScreen> bar = dialog->screenshotBar();
    press(close);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(votetest::voteModuleBusy()) << "hiding frees the module";
    EXPECT_TRUE(bar.isNull()) << "the close button takes the screenshot bar along";
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("CBaseABCDStatisticsDialog::slot_endBtnClicked")),
              QList<QString>{QStringLiteral("CBaseABCDStatisticsDialog::m_pEndBtn BtnClicked ")});
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("CBaseABCDStatisticsDialog::slot_closeBtnClicked")),
              QList<QString>{QStringLiteral("CBaseABCDStatisticsDialog::m_pCloseVoteBtn BtnClicked ")});
}

TEST_F(VoteStatistics, HidingFreesTheModule)
{
    open(2, {}, 4);
    // Marked busy after the dialog is open, so that the hiding is what has to clear it.
    votetest::modules().updateStatus(FunctionModuleStatus::AnswerQuestion, true);
    dialog->hide();
    EXPECT_FALSE(votetest::voteModuleBusy());
}

TEST_F(VoteStatistics, MoreRightUsersThanAreShown)
{
    open(4, {0}, 1);
    QStringList users;
    // Five names more than the dialog keeps; the first 20 are expected, in the order they were
    // sent.
    for (int i = 1; i <= 25; ++i)
        users << QStringLiteral("student%1").arg(i);
    answer({{"A", 25}}, 25, 30, users);
    EXPECT_EQ(dialog->rightUsers(), users.mid(0, 20));
    // The names are drawn under the dashed line, above the end button.
    const QImage image = widgetprobe::shot(dialog.get());
    EXPECT_GT(widgetprobe::countNear(image, QRect(35, 225, 370, 90), Qt::white, 60), 200);
    // A later answer replaces the names instead of adding to them, so two remain.
    answer({{"A", 2}}, 2, 30, users.mid(0, 2));
    EXPECT_EQ(dialog->rightUsers(), users.mid(0, 2));
}

TEST_F(VoteStatistics, TheRightArrowOnlyWithCorrectOptions)
{
    const struct
    {
        int type;
        QSet<int> correct;
        bool arrow;
    } cases[] = {{1, {2}, true}, {3, {0, 1}, true}, {4, {}, false}, {5, {}, false}};
    // The group page ranks by right answers, so the arrow leading to it is offered for the types
    // with marks and not for the polls. The left arrow is hidden throughout, as each dialog opens
    // on the chart.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        open(4, c.correct, c.type);
        EXPECT_EQ(button(dialog.get(), QStringLiteral("m_pRightArrow"))->isVisible(), c.arrow);
        EXPECT_FALSE(button(dialog.get(), QStringLiteral("m_pLeftArrow"))->isVisible());
    }
}

TEST_F(VoteStatistics, TheGroupPageAndItsTimerWhileTheVoteRuns)
{
    open(4, {0}, 1);
    answer({{"A", 3}}, 3, 5);
    // The page does not exist until the right arrow is pressed for the first time.
    EXPECT_EQ(dialog->groupPage(), nullptr);
    groupCompeteInfo early;
    early.group_accuracy_rank = {votetest::group(QStringLiteral("g1"), 0.5, 1, 1, QStringLiteral("Amy"))};
    dialog->updateResult(&early, true);
    EXPECT_EQ(dialog->groupPage(), nullptr) << "a ranking on the chart page is ignored";

    press(button(dialog.get(), QStringLiteral("m_pRightArrow")));
    // The first query is sent by the press itself, so the ranking does not have to wait for the
    // timer's first second.
    EXPECT_EQ(groupQueries, 1) << "asked at once";
    ASSERT_TRUE(dialog->groupPage());
    EXPECT_TRUE(dialog->groupPage()->isVisible());
    EXPECT_EQ(dialog->groupPage()->pos(), QPoint(25, 60));
    EXPECT_TRUE(dialog->groupPage()->statusLabel()->isVisible());
    EXPECT_EQ(dialog->groupPage()->statusLabel()->text(), QStringLiteral("counting..."));
    EXPECT_TRUE(timer("m_pGroupTimer")->isActive());
    EXPECT_FALSE(button(dialog.get(), QStringLiteral("m_pRightArrow"))->isVisible());
    EXPECT_TRUE(button(dialog.get(), QStringLiteral("m_pLeftArrow"))->isVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return groupQueries == 2; }, 10000)) << "and every second";

    // A vote answer on the group page only updates the persons label.
    answer({{"A", 4}}, 4, 6);
    EXPECT_EQ(dialog->countOf(QStringLiteral("A")), 3);
    EXPECT_EQ(personsText(), QStringLiteral("answerrightpersons: 4/6"));
    // The ranking that was ignored on the chart page is accepted now, and its row takes the place
    // of the status line.
    dialog->updateResult(&early, true);
    EXPECT_FALSE(dialog->groupPage()->statusLabel()->isVisible());
    EXPECT_TRUE(dialog->groupPage()->row(0)->isVisible());

    // The way back stops the group timer and hides the page but does not delete it, so it can
    // still be asked for its visibility.
    press(button(dialog.get(), QStringLiteral("m_pLeftArrow")));
    EXPECT_FALSE(timer("m_pGroupTimer")->isActive());
    EXPECT_FALSE(dialog->groupPage()->isVisible());
    EXPECT_FALSE(dialog->isGroupMode());
    EXPECT_TRUE(button(dialog.get(), QStringLiteral("m_pRightArrow"))->isVisible());

    // Ended: the page asks once and never again, and says the answering ended.
    press(button(dialog.get(), QStringLiteral("m_pEndBtn")));
    // Read after the vote has ended, so that the press below accounts for exactly one more query.
    const int before = groupQueries;
    press(button(dialog.get(), QStringLiteral("m_pRightArrow")));
    EXPECT_EQ(groupQueries, before + 1);
    EXPECT_FALSE(timer("m_pGroupTimer")->isActive());
    EXPECT_FALSE(timer("m_pQueryTimer")->isActive());
}

TEST_F(VoteStatistics, EndingOnTheGroupPageSaysAnswerEnded)
{
    open(4, {0}, 1);
    press(button(dialog.get(), QStringLiteral("m_pRightArrow")));
    // The page is already open when the vote ends, so its status line has to change in place from
    // "counting..." to "answer ended".
    press(button(dialog.get(), QStringLiteral("m_pEndBtn")));
    EXPECT_FALSE(timer("m_pGroupTimer")->isActive());
    EXPECT_EQ(dialog->groupPage()->statusLabel()->text(), QStringLiteral("answer ended"));
    EXPECT_TRUE(dialog->groupPage()->statusLabel()->isVisible()) << "no group is shown";
    // An empty ranking has no row to show, so the status line must not give way to it.
    groupCompeteInfo none;
    dialog->updateResult(&none, true);
    EXPECT_TRUE(dialog->groupPage()->statusLabel()->isVisible()) << "an empty ranking keeps the state";
}

TEST_F(VoteStatistics, TheScreenshotBarFollowsTheDialog)
{
    open(4, {0}, 1);
    PrintQuestionScreen *bar = dialog->screenshotBar();
    ASSERT_TRUE(bar);
    // The bar belongs to the main window and not to the dialog, so Qt does not move or hide it
    // along with the dialog. The dialog has to do that itself, which the rest of this test checks.
    EXPECT_EQ(bar->parentWidget(), &main);
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->isVisible(); }, 5000));
    // Centred above the dialog: (440 - 300) / 2 puts the bar 70 to the right and 40 + 10 puts it
    // 50 higher. As a lambda it reads the dialog's position anew at each call.
    const auto expected = [&] { return dialog->pos() + QPoint((440 - 300) / 2, -40 - 10); };
    EXPECT_EQ(bar->pos(), expected());
    dialog->moveTo(QPoint(520, 260));
    // Written out once in numbers, so that this check does not depend on the position the dialog
    // reports.
    EXPECT_EQ(bar->pos(), QPoint(520 + 70, 260 - 50));
    dialog->move(300, 300); // a plain move, as the owner's placing does
    EXPECT_EQ(bar->pos(), QPoint(370, 250));
    // Dragged by the user.
    widgetprobe::drag(dialog.get(), QPoint(220, 40), QPoint(-60, 30));
    // Waits until the drag has moved the dialog at all. Where it ends is left open, since what
    // counts is that the bar keeps its distance.
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->pos() != QPoint(300, 300); }, 5000));
    EXPECT_EQ(bar->pos(), expected());

    // The same bar is hidden and shown again with the dialog, so the pointer stays valid.
    dialog->hide();
    EXPECT_FALSE(bar->isVisible());
    dialog->show();
    EXPECT_TRUE(bar->isVisible());
}
