// The vote dialogs' arithmetic from tables: the vote type, picking, option places, bars and shares,
// the chart's edge, the clocks, the six-seat answers, competition ranks and the preview's fit.
#include "voterules.h"

#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

using namespace voterules;

// Marks are looked at first. With marks, single choice splits by count, up to four options against
// five or more, while multiple choice gives one type for any count. Without marks the count no
// longer matters and the mode alone decides.
TEST(VoteRules, TheVoteTypeFollowsMarksModeAndCount)
{
    const struct
    {
        int count;
        // Options are held as indices from 0, so {5} marks F.
        QSet<int> correct;
        bool single;
        int type;
    } cases[] = {
        {4, {1}, true, SingleRightFourChoice},      {2, {0}, true, SingleRightFourChoice},
        {5, {1}, true, SingleRightMultipleChoice},  {6, {5}, true, SingleRightMultipleChoice},
        {4, {0, 2}, false, MultipleChoice},         {6, {0}, false, MultipleChoice},
        {2, {}, true, NoRightChoice},               {6, {}, true, NoRightChoice},
        {3, {}, false, NoRightChoiceMulti},         {6, {}, false, NoRightChoiceMulti},
    };
    for (const auto &c : cases) {
        // The trace names the row in a failure message, since the expectation below is the same
        // line for all rows.
        SCOPED_TRACE(testing::Message() << c.count << " options, " << c.correct.size() << " marked, single " << c.single);
        EXPECT_EQ(voteTypeOf(c.count, c.correct, c.single), c.type);
    }
    for (int type : {1, 2, 4})
        EXPECT_TRUE(isSingleChoice(type)) << type;
    // The values 0 and 6 are probed along with 3 and 5, so a number outside 1 to 5 must not count
    // as single choice either.
    for (int type : {0, 3, 5, 6})
        EXPECT_FALSE(isSingleChoice(type)) << type;
}

// Clicking a marked option removes it in both modes. Clicking an unmarked one adds it in multiple
// choice, but in single choice the result holds that option alone: {0} with a click on 1 becomes
// {1}.
TEST(VoteRules, AClickMarksUnmarksOrReplaces)
{
    const struct
    {
        const char *what;
        QSet<int> before;
        int clicked;
        bool single;
        QSet<int> after;
    } cases[] = {
        {"single: first mark", {}, 0, true, {0}},
        {"single: another replaces it", {0}, 1, true, {1}},
        {"single: the marked one again unmarks", {1}, 1, true, {}},
        {"multiple: adds", {0}, 2, false, {0, 2}},
        {"multiple: unmarks one of several", {0, 2, 3}, 2, false, {0, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toggled(c.before, c.clicked, c.single), c.after);
    }
    // The letters are also the ends of button names such as "optionF", so the dialogs' tests
    // depend on this mapping.
    EXPECT_EQ(optionLetter(0), QStringLiteral("A"));
    EXPECT_EQ(optionLetter(5), QStringLiteral("F"));
}

// Up to four options share one row; from the fifth on a second row starts at the first column
// again. In the setting the single row stands at y 75, and with two rows they move to 45 and 110
// to make room.
TEST(VoteRules, OptionPlacesOfTheSettingAndTheCard)
{
    const struct
    {
        int count;
        QVector<QPoint> setting;
        // The add and minus buttons move with the rows: y 100 beside one row, 70 beside two. Minus
        // disappears at two options and add at six, which keeps the count between 2 and 6.
        int stepY;
        bool minus;
        bool add;
        QVector<QPoint> card;
    } cases[] = {
        {2, {{100, 75}, {178, 75}}, 100, false, true, {{183, 125}, {301, 125}}},
        {3, {{70, 75}, {148, 75}, {226, 75}}, 100, true, true, {{165, 125}, {243, 125}, {321, 125}}},
        {4, {{40, 75}, {110, 75}, {180, 75}, {250, 75}}, 100, true, true, {{125, 125}, {203, 125}, {281, 125}, {359, 125}}},
        {5, {{40, 45}, {110, 45}, {180, 45}, {250, 45}, {40, 110}}, 70, true, true,
         {{125, 85}, {203, 85}, {281, 85}, {359, 85}, {125, 150}}},
        {6, {{40, 45}, {110, 45}, {180, 45}, {250, 45}, {40, 110}, {110, 110}}, 70, true, false,
         {{125, 85}, {203, 85}, {281, 85}, {359, 85}, {125, 150}, {203, 150}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " options");
        // Reads as many places as the row has options, so both lists of a case must hold exactly
        // that many points.
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(settingOptionPos(c.count, i), c.setting[i]) << "setting, option " << i;
            EXPECT_EQ(cardOptionPos(c.count, i), c.card[i]) << "card, option " << i;
        }
        EXPECT_EQ(settingStepButtonsY(c.count), c.stepY);
        EXPECT_EQ(settingShowsMinus(c.count), c.minus);
        EXPECT_EQ(settingShowsAdd(c.count), c.add);
    }
}

// A full bar is 104 pixels and fractions are cut off: 3 of 10 gives 31.2, so 31, and 1 of 3 gives
// 34.67, so 34. Percentages are cut the same way, 3 of 8 being 37.5 and shown as 37%.
TEST(VoteRules, BarsAndSharesOfTheChart)
{
    const struct
    {
        int count;
        int total;
        int height;
        const char *share;
    } cases[] = {
        {5, 10, 52, "(50%)"}, {3, 10, 31, "(30%)"}, {0, 10, 0, "(0%)"},  {3, 8, 39, "(37%)"},
        {8, 8, 104, "(100%)"}, {0, 0, 0, "(0%)"},   {4, 0, 0, "(0%)"},   {1, 3, 34, "(33%)"},
    };
    // A total of 0 must give height 0 and "(0%)" even with a count of 4, so the division has to be
    // guarded.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.total);
        EXPECT_EQ(barHeight(c.count, c.total), c.height);
        EXPECT_EQ(shareText(c.count, c.total), QString::fromLatin1(c.share));
    }
}

// The width grows by 50 for each option on top of a fixed 20: two options give 120 and six give
// 320. The left edge moves back by half of that growth, so the chart's middle stays at x 240, as
// in 180 + 60 and 80 + 160.
TEST(VoteRules, TheChartsEdgeAndBarsByOptionCount)
{
    const struct
    {
        int count;
        int width;
        int left;
    } cases[] = {{2, 120, 180}, {3, 170, 155}, {4, 220, 130}, {5, 270, 105}, {6, 320, 80}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " options");
        EXPECT_EQ(chartWidth(c.count), c.width);
        EXPECT_EQ(chartLeft(c.count), c.left);
        // The last bar ends one spacing before the chart's right end.
        EXPECT_EQ(barX(c.left, c.count) + BarWidth + BarSpacing, c.left + c.width);
    }
    // Bars are numbered from 1, not 0. The first starts 20 to the right of the chart's edge and
    // the next 50 further on.
    EXPECT_EQ(barX(130, 1), 150);
    EXPECT_EQ(barX(130, 2), 200);

    // With two to four options a letter past the count is dropped, such as C with 2 or E with 4.
    // From five options on the entries tried here are all kept, F with 5 and X with 6 included.
    const struct
    {
        const char *name;
        int count;
        bool kept;
    } entries[] = {{"A", 2, true}, {"B", 2, true}, {"C", 2, false}, {"D", 3, false}, {"D", 4, true},
                   {"E", 4, false}, {"E", 5, true}, {"F", 5, true},  {"X", 6, true}};
    for (const auto &e : entries)
        EXPECT_EQ(chartKeeps(QString::fromLatin1(e.name), e.count), e.kept) << e.name << " in " << e.count;
}

// The two clocks differ in the padding of the minutes, "01:05" against "1:05". Neither has an
// hours part, so 7500 seconds read 125:00.
TEST(VoteRules, TheClocks)
{
    const struct
    {
        int seconds;
        const char *elapsed;
        const char *answer;
    } cases[] = {{0, "00:00", "0:00"},   {7, "00:07", "0:07"},     {59, "00:59", "0:59"},  {60, "01:00", "1:00"},
                 {65, "01:05", "1:05"},  {750, "12:30", "12:30"}, {7500, "125:00", "125:00"}};
    for (const auto &c : cases) {
        EXPECT_EQ(elapsedText(c.seconds), QString::fromLatin1(c.elapsed)) << c.seconds;
        EXPECT_EQ(answerTimeText(c.seconds), QString::fromLatin1(c.answer)) << c.seconds;
    }
    // A negative time, as when an answer is stamped before the start, is shown as zero.
    EXPECT_EQ(answerTimeText(-3), QStringLiteral("0:00"));
    // The arguments are milliseconds, answer first and start second. A difference of 7999 is 7
    // whole seconds, not 8.
    EXPECT_EQ(answerSeconds(1700000007999, 1700000000000), 7) << "truncated";
    EXPECT_EQ(answerSeconds(1700000000000, 1700000000000), 0);
}

// The letters are sorted for display, so "CA" reads "AC". An answer is right when its set of
// letters equals the correct set: a part of it, "A", fails and so does the larger "ABC". By the
// same rule an empty answer matches an empty set.
TEST(VoteRules, SixSeatAnswers)
{
    const struct
    {
        const char *answer;
        QSet<int> correct;
        const char *letters;
        bool right;
    } cases[] = {
        {"CA", {0, 2}, "AC", true}, {"AC", {0, 2}, "AC", true}, {"A", {0, 2}, "A", false},
        {"ABC", {0, 2}, "ABC", false}, {"B", {1}, "B", true},   {"", {}, "", true},
        {"FE", {}, "EF", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(answerLetters(QString::fromLatin1(c.answer)), QString::fromLatin1(c.letters));
        EXPECT_EQ(answerIsRight(QString::fromLatin1(c.answer), c.correct), c.right);
    }
    // Seats fill two columns row by row: even places stand at x 110 and odd ones at 300, with 50
    // pixels between rows. Place 3 is thus the right one of the second row, (300, 145).
    const QPoint places[] = {{110, 95}, {300, 95}, {110, 145}, {300, 145}, {110, 195}, {300, 195}};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(sixSeatRowPos(k), places[k]) << k;
}

// A rank is the place in the list, unless the accuracy ties with the one before, which then passes
// on its rank. The places used up by a tie are skipped: three groups sharing rank 2 are followed
// by rank 5.
TEST(VoteRules, CompetitionRanksWithTies)
{
    const struct
    {
        const char *what;
        QVector<double> accuracies;
        QVector<int> ranks;
    } cases[] = {
        {"none", {}, {}},
        {"a tie at the top", {0.9, 0.9, 0.8}, {1, 1, 3}},
        {"within the tolerance", {1.0, 0.99995, 0.5}, {1, 1, 3}},
        {"just outside it", {1.0, 0.9998, 0.5}, {1, 2, 3}},
        {"a tie further down", {0.9, 0.7, 0.7, 0.7, 0.2}, {1, 2, 2, 2, 5}},
        {"the server's order, not sorted", {0.3, 0.8, 0.8}, {1, 2, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(competitionRanks(c.accuracies), c.ranks);
    }
}

// Right and wrong share 280 pixels, each width being cut to whole pixels on its own, so they may
// add up to 279: 2/3 gives 186 and 93. The wrong bar starts at 63 plus the right bar's width, here
// 249.
TEST(VoteRules, GroupBarsAndAccuracyTexts)
{
    const struct
    {
        double accuracy;
        int right;
        int wrongX;
        int wrong;
        const char *text;
    } cases[] = {
        {1.0, 280, 343, 0, "100.0%"}, {0.0, 0, 63, 280, "0.0%"},       {0.5, 140, 203, 140, "50.0%"},
        {2.0 / 3, 186, 249, 93, "66.7%"}, {0.25, 70, 133, 210, "25.0%"}, {0.999, 279, 342, 0, "99.9%"},
    };
    // Unlike the widths, the text is rounded, to one decimal: 2/3 becomes 66.7%.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.accuracy);
        EXPECT_EQ(rightBarWidth(c.accuracy), c.right);
        EXPECT_EQ(wrongBarX(c.accuracy), c.wrongX);
        EXPECT_EQ(wrongBarWidth(c.accuracy), c.wrong);
        EXPECT_EQ(accuracyText(c.accuracy), QString::fromLatin1(c.text));
    }
}

// The normal preview is 400 wide, and its height follows from the picture's proportions with the
// fraction cut off: 600x800 gives 533.3, so 533, and 401x3 gives 2.99, so 2.
TEST(VoteRules, ThePreviewsFit)
{
    const struct
    {
        QSize picture;
        QSize normal;
    } normal[] = {{{1920, 1080}, {400, 225}}, {{1000, 600}, {400, 240}}, {{600, 800}, {400, 533}}, {{401, 3}, {400, 2}}};
    for (const auto &c : normal)
        EXPECT_EQ(previewNormalSize(c.picture), c.normal) << c.picture.width() << "x" << c.picture.height();

    // For a 1000x600 picture on a 1920x1080 screen the height sets the scale: 1080 * 1000 / 600 =
    // 1800.
    const struct
    {
        QSize picture;
        QSize screen;
        int side;
    } full[] = {
        {{1920, 1080}, {1920, 1080}, 1920}, {{1000, 600}, {1920, 1080}, 1800}, {{1280, 800}, {1024, 768}, 1228},
        {{1920, 1080}, {1080, 1920}, 1080}, {{800, 800}, {1000, 1000}, 1000},
    };
    for (const auto &c : full) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " on "
                                        << c.screen.width() << "x" << c.screen.height());
        EXPECT_EQ(previewFullScreenSide(c.picture, c.screen), c.side);
    }
}
