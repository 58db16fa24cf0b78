// The arithmetic of the vote dialogs: vote types, option places, bars and shares, ranks, time texts, the preview's fit.
#pragma once

#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QVector>

namespace voterules {

// The vote kinds of the protocol (VoteType).
enum VoteType {
    Other = 0,
    SingleRightFourChoice = 1,     // one correct option, at most 4 options
    SingleRightMultipleChoice = 2, // one correct option, 5 or 6 options
    MultipleChoice = 3,            // several correct options
    NoRightChoice = 4,             // a single-choice poll
    NoRightChoiceMulti = 5,        // a multiple-choice poll
    NoRightSurvey = 6,             // the quick survey
};

constexpr int MinOptions = 2;
constexpr int MaxOptions = 6;

// The type a started vote gets from its setting: marked options make an answer card (1 to 3),
// none a poll (4 or 5).
int voteTypeOf(int optionCount, const QSet<int> &correct, bool singleChoice);
// Types 1, 2 and 4 take one pick; 3 and 5 several.
bool isSingleChoice(int voteType);

// "A" for 0 up to "F" for 5.
QString optionLetter(int index);

// One click on an option of the setting or the card: a marked option is unmarked; otherwise, in
// single choice, the marks are cleared first and the option is marked.
QSet<int> toggled(const QSet<int> &marks, int index, bool singleChoice);

// The setting's option buttons (72 x 72) by count, and where its add and minus buttons stand.
QPoint settingOptionPos(int optionCount, int index);
int settingStepButtonsY(int optionCount);
bool settingShowsMinus(int optionCount);
bool settingShowsAdd(int optionCount);
// The answer card's option buttons (72 x 72) by count.
QPoint cardOptionPos(int optionCount, int index);

// The statistics chart: 124 high with 20 kept above the highest bar, bars 30 wide and 20 apart.
constexpr int ChartTop = 65;
constexpr int ChartHeight = 124;
constexpr int ChartBaseline = ChartTop + ChartHeight;
constexpr int BarWidth = 30;
constexpr int BarSpacing = 20;
int barHeight(int count, int total);
// "(" share in whole percent "%)", "(0%)" for a total of 0.
QString shareText(int count, int total);
int chartWidth(int optionCount);
int chartLeft(int optionCount);
// The x of the k-th bar (k from 1) of a chart whose left edge is left.
int barX(int left, int k);
// Whether a result entry belongs to a chart of that many options: with 2 to 4 options only the
// first letters do; with 5 or 6 every entry is kept.
bool chartKeeps(const QString &optionName, int optionCount);

// The running vote's clock: minutes and seconds, each of at least two digits (00:07, 125:00).
QString elapsedText(int seconds);
// A six-seat answer's time: minutes unpadded, seconds in two digits (0:07, 12:30); below zero
// reads as 0:00.
QString answerTimeText(int seconds);
// Whole seconds from the vote's start to a submission, both in ms since the epoch, truncated.
int answerSeconds(qint64 submittedMs, qint64 startMs);
// Where the k-th six-seat row (k from 0) stands: two columns, 50 pixels a line.
QPoint sixSeatRowPos(int k);
// The letters A to F that occur in an answer's text, in alphabetical order.
QString answerLetters(const QString &answerText);
// The answer is right when its set of characters is the set of the correct options' letters.
bool answerIsRight(const QString &answerText, const QSet<int> &correct);

// Competition ranks in the order given: a group within 0.0001 of the accuracy of the one before
// it shares that one's rank, else it ranks by its place (0.9, 0.9, 0.8 give 1, 1, 3).
QVector<int> competitionRanks(const QVector<double> &accuracies);
// The group rows' bars: 280 pixels for all answers right, from x 63; widths truncated.
constexpr int GroupBarLeft = 63;
constexpr int GroupBarWidth = 280;
int rightBarWidth(double accuracy);
int wrongBarX(double accuracy);
int wrongBarWidth(double accuracy);
// The accuracy in percent with one decimal: 66.7%.
QString accuracyText(double accuracy);

// The preview in its normal mode: 400 wide, as high as the picture's shape makes it.
QSize previewNormalSize(QSize picture);
// The side of the square the full-screen preview fits the picture into: on a screen wider than
// high the picture's width at the screen's height, else the screen's width.
int previewFullScreenSide(QSize picture, QSize screen);

} // namespace voterules
