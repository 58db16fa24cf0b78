// The six-seat vote statistics on a display of their own: one row a nickname in the nicknames'
// order with its letters and time, the polls stopped by the sixth seat, the rows' colours by pixel
// probes, and a nickname that two students share.
#include "abcdstatisticsdialog_six.h"
#include "abcdstatisticsitem.h"
#include "votetestsupport.h"

#include <testsupport/qtprinters.h>
#include <testsupport/widgetprobe.h>

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixed, so expected times don't depend on the clock: each answer's time is written as this start
// plus an offset in milliseconds.
constexpr qint64 VoteStartMs = 1700000000000;

// Each test gets a fresh dialog whose right options are the indexes 0 and 2, A and C, so only an
// answer of exactly those two letters counts as right.
class SixSeatStatistics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<ABCDStatisticsDialog_Six>(3, CBaseABCDStatisticsDialog::ResultMap(), QSet<int>{0, 2}, &main);
        dialog->setCloseVisible(false);
        // Row times are measured from this start, so it is set before a test delivers its first
        // answers.
        dialog->setVoteStartTime(VoteStartMs);
        dialog->moveTo(QPoint(300, 150));
        votetest::showExposed(dialog.get());
    }

    // The record lives on this function's stack, so the pointer given to the dialog is good only
    // until the call returns. Each call carries the whole result, not an addition to the previous
    // one.
    void answers(const QVector<vote_query_item> &items)
    {
        vote_query_1v6 record;
        record.question_id = QStringLiteral("vote-6");
        record.vote_results = items;
        dialog->updateResult(&record, true);
    }

    // Keeps the dialog's own order and does not sort, so comparing this list checks the order of
    // the rows as well as their names.
    QStringList rows() const
    {
        QStringList names;
        for (const ABCDStatisticsItem *item : dialog->items())
            names << item->nickname();
        return names;
    }

    // Declared before the dialog because members are destroyed in reverse: the dialog goes first,
    // while the window passed to its constructor still exists.
    widgetprobe::Window main{QSize(1280, 720)};
    std::unique_ptr<ABCDStatisticsDialog_Six> dialog;
};

} // namespace

TEST_F(SixSeatStatistics, RowsByNicknameWithTheirPlacesAndTimes)
{
    using votetest::seatAnswer;
    // The input order is neither by name nor by time. Times are cut to whole seconds: 750400 ms
    // shows 12:30, 59999 ms stays at 0:59 and 60000 ms turns to 1:00.
    answers({seatAnswer(QStringLiteral("mia"), {"C", "A"}, VoteStartMs + 7000), seatAnswer(QStringLiteral("ben"), {"B"}, VoteStartMs + 750400),
             seatAnswer(QStringLiteral("zoe"), {"A"}, VoteStartMs + 59999), seatAnswer(QStringLiteral("ada"), {"A", "B", "C"}, VoteStartMs + 60000)});
    EXPECT_EQ(rows(), (QStringList{"ada", "ben", "mia", "zoe"}));
    // Rows fill two columns from left to right, 190 pixels apart, and each further pair lies 50
    // lower. ABC contains both right letters yet is wrong, and A alone is wrong too: the whole set
    // must match.
    const struct
    {
        const char *letters;
        const char *time;
        bool right;
        QPoint at;
    } expected[] = {{"ABC", "1:00", false, {110, 95}}, {"B", "12:30", false, {300, 95}},
                    {"AC", "0:07", true, {110, 145}},  {"A", "0:59", false, {300, 145}}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const ABCDStatisticsItem *item = dialog->items().at(k);
        EXPECT_EQ(item->letters(), QString::fromLatin1(expected[k].letters));
        EXPECT_EQ(item->timeText(), QString::fromLatin1(expected[k].time));
        EXPECT_EQ(item->isRight(), expected[k].right);
        EXPECT_EQ(item->geometry(), QRect(expected[k].at, QSize(150, 50)));
        EXPECT_TRUE(item->isVisible());
    }
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("m_pPersonsLabel"))->text(), QStringLiteral("answerpersons:4"));

    // The next query builds the rows anew.
    answers({seatAnswer(QStringLiteral("mia"), {"A"}, VoteStartMs + 7000)});
    EXPECT_EQ(rows(), QStringList{"mia"});
    EXPECT_EQ(dialog->items().first()->pos(), QPoint(110, 95));

    // Another record is ignored.
    vote_query plain = votetest::query({{"A", 1}}, 1, 1);
    dialog->updateResult(&plain, true);
    EXPECT_EQ(rows(), QStringList{"mia"});
}

TEST_F(SixSeatStatistics, EverySeatAnsweredStopsThePolls)
{
    QVector<vote_query_item> items;
    // Five answers leave the polling on; the same list grown to six is then sent again in full,
    // and that ends it.
    for (int seat = 1; seat <= 5; ++seat)
        items << votetest::seatAnswer(QStringLiteral("seat%1").arg(seat), {"A"}, VoteStartMs + seat * 1000);
    answers(items);
    EXPECT_TRUE(dialog->isQuerying()) << "one seat still to answer";
    items << votetest::seatAnswer(QStringLiteral("seat6"), {"B"}, VoteStartMs + 9000);
    answers(items);
    EXPECT_FALSE(dialog->isQuerying());
    EXPECT_EQ(dialog->items().size(), 6);
    // The sixth row, index 5, is in the right column of the third line: 110 + 190 = 300 and 95 + 2
    // * 50 = 195.
    EXPECT_EQ(dialog->items().last()->pos(), QPoint(300, 195));
}

TEST_F(SixSeatStatistics, TheRowsLettersAndColourAndARepeatedNickname)
{
    using votetest::seatAnswer;
    // Two students called sam share a row: the later answer of the result wins.
    answers({seatAnswer(QStringLiteral("sam"), {"B"}, VoteStartMs + 3000), seatAnswer(QStringLiteral("kim"), {"C", "A"}, VoteStartMs + 4000),
             seatAnswer(QStringLiteral("sam"), {"A", "C"}, VoteStartMs + 8000)});
    // Fatal on a mismatch, because the lines below index the second row.
    ASSERT_EQ(rows(), (QStringList{"kim", "sam"}));
    EXPECT_EQ(dialog->items().at(1)->letters(), QStringLiteral("AC"));
    EXPECT_EQ(dialog->items().at(1)->timeText(), QStringLiteral("0:08"));

    answers({seatAnswer(QStringLiteral("kim"), {"C", "A"}, VoteStartMs + 4000), seatAnswer(QStringLiteral("lee"), {"B"}, VoteStartMs + 5000)});
    const QColor yellow(255, 214, 0);
    // On the dialog's blue ground.
    const QImage shown = widgetprobe::shot(dialog.get());
    // After the cut, probe coordinates count from the row's own corner, so one rectangle serves
    // both rows wherever they lie.
    const QImage right = shown.copy(dialog->items().at(0)->geometry());
    const QImage wrong = shown.copy(dialog->items().at(1)->geometry());
    EXPECT_GT(widgetprobe::countNear(right, QRect(60, 0, 50, 50), yellow, 40), 10) << "the right answer's letters";
    EXPECT_EQ(widgetprobe::countNear(wrong, QRect(60, 0, 50, 50), yellow, 40), 0);
    // White pixels in the same rectangle show that the wrong row's letters are drawn there;
    // without this, the zero count of yellow would also pass on an empty row.
    EXPECT_GT(widgetprobe::countNear(wrong, QRect(60, 0, 50, 50), Qt::white, 40), 5);
}
