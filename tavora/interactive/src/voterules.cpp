/*
 * Computes what the vote dialogs show and decide: vote types, marks, positions, bar sizes, ranks
 * and texts. The functions keep no state and work from their arguments and the header's constants
 * alone, so a dialog and a test get the same answer for the same input. Options are zero-based
 * indexes throughout, and optionLetter ties them to the letters used in answers and charts.
 */
#include "voterules.h"

#include <algorithm>
#include <cmath>

namespace voterules {

// The marks decide first, then the choice mode, and the count matters only for a single right
// option: 4 options give type 1 and 5 give type 2. No marks with several picks allowed gives type
// 5.
int voteTypeOf(int optionCount, const QSet<int> &correct, bool singleChoice)
{
    if (correct.isEmpty())
        return singleChoice ? NoRightChoice : NoRightChoiceMulti;
    if (!singleChoice)
        return MultipleChoice;
    return optionCount <= 4 ? SingleRightFourChoice : SingleRightMultipleChoice;
}

bool isSingleChoice(int voteType)
{
    return voteType == SingleRightFourChoice || voteType == SingleRightMultipleChoice || voteType == NoRightChoice;
}

QString optionLetter(int index)
{
    // The index is not checked against the option limit; callers keep it within 0 to 5.
    return QString(QChar('A' + index));
}

QSet<int> toggled(const QSet<int> &marks, int index, bool singleChoice)
{
    QSet<int> result = marks;
    // remove reports whether the index was there, so this one call both tests and unmarks. In
    // single choice, {0} with a click on 1 becomes {1}, and a second click on 1 leaves the set
    // empty.
    if (result.remove(index))
        return result;
    if (singleChoice)
        result.clear();
    result.insert(index);
    return result;
}

QPoint settingOptionPos(int optionCount, int index)
{
    switch (optionCount) {
    case 2:
        return QPoint(100 + 78 * index, 75);
    case 3:
        return QPoint(70 + 78 * index, 75);
    case 4:
        return QPoint(40 + 70 * index, 75);
    default:
        // Five or six options fill rows of four: index 3 stands at (250, 45) and index 4 starts
        // the second row at (40, 110).
        return QPoint(40 + 70 * (index % 4), 45 + 65 * (index / 4));
    }
}

int settingStepButtonsY(int optionCount)
{
    return optionCount < 5 ? 100 : 70;
}

bool settingShowsMinus(int optionCount)
{
    return optionCount > MinOptions;
}

bool settingShowsAdd(int optionCount)
{
    return optionCount < MaxOptions;
}

QPoint cardOptionPos(int optionCount, int index)
{
    switch (optionCount) {
    case 2:
        return QPoint(183 + 118 * index, 125);
    case 3:
        return QPoint(165 + 78 * index, 125);
    case 4:
        return QPoint(125 + 78 * index, 125);
    default:
        return QPoint(125 + 78 * (index % 4), 85 + 65 * (index / 4));
    }
}

int barHeight(int count, int total)
{
    // Multiplying before the integer division keeps the precision: 3 of 7 gives 104 * 3 / 7 = 44.
    // A total of 0 would divide by zero, so it is answered first.
    return total == 0 ? 0 : (ChartHeight - 20) * count / total;
}

QString shareText(int count, int total)
{
    // Truncated shares need not add up to 100: three options with one vote each show 33% three
    // times.
    return QStringLiteral("(%1%)").arg(total == 0 ? 0 : count * 100 / total);
}

int chartWidth(int optionCount)
{
    return optionCount * BarWidth + (optionCount + 1) * BarSpacing;
}

int chartLeft(int optionCount)
{
    // Four options make a chart 4 * 30 + 5 * 20 = 220 wide, so its left edge is (400 - 220) / 2 +
    // 40 = 130.
    return (400 - chartWidth(optionCount)) / 2 + 40;
}

int barX(int left, int k)
{
    // A gap comes before the first bar: from a left edge of 130, bar 1 starts at 150 and bar 2 at
    // 200.
    return left + BarSpacing * k + BarWidth * (k - 1);
}

bool chartKeeps(const QString &optionName, int optionCount)
{
    if (optionCount < 2 || optionCount > 4)
        return true;
    for (int i = 0; i < optionCount; ++i) {
        if (optionName == optionLetter(i))
            return true;
    }
    return false;
}

QString elapsedText(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString answerTimeText(int seconds)
{
    // A client clock behind the server's would give a submission before the start.
    seconds = std::max(seconds, 0);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int answerSeconds(qint64 submittedMs, qint64 startMs)
{
    // Can be negative: a submission 1500 ms before the start gives -1, which answerTimeText shows
    // as 0:00.
    return int((submittedMs - startMs) / 1000);
}

QPoint sixSeatRowPos(int k)
{
    return QPoint(k % 2 == 0 ? 110 : 300, 95 + 50 * (k / 2));
}

QString answerLetters(const QString &answerText)
{
    QString letters;
    for (int i = 0; i < MaxOptions; ++i) {
        const QString letter = optionLetter(i);
        // Walking the letters rather than the text sorts them and drops repeats and other
        // characters: "CA,C" gives "AC".
        if (answerText.contains(letter))
            letters += letter;
    }
    return letters;
}

// Order and repeats do not count, so "CA" is right for {0, 2}. Any extra character, even a comma,
// makes the answer wrong, and an empty text equals an empty set of right options.
bool answerIsRight(const QString &answerText, const QSet<int> &correct)
{
    QSet<QChar> given;
    for (const QChar c : answerText)
        given.insert(c);
    QSet<QChar> expected;
    for (const int index : correct)
        expected.insert(QChar('A' + index));
    return given == expected;
}

QVector<int> competitionRanks(const QVector<double> &accuracies)
{
    QVector<int> ranks;
    ranks.reserve(accuracies.size());
    for (int i = 0; i < accuracies.size(); ++i) {
        // Each entry is compared only with its neighbour, so equal accuracies must stand next to
        // each other, as in a sorted list. Close values chain: 0.9, 0.89995 and 0.8999 all get
        // rank 1.
        if (i > 0 && std::abs(accuracies[i] - accuracies[i - 1]) < 0.0001)
            ranks.append(ranks[i - 1]);
        else
            ranks.append(i + 1);
    }
    return ranks;
}

int rightBarWidth(double accuracy)
{
    return int(accuracy * GroupBarWidth);
}

int wrongBarX(double accuracy)
{
    // Truncated like the widths: an accuracy of 2/3 gives a right bar of 186, a wrong bar from x
    // 249, where the right one ends, and 93 wide.
    return int(GroupBarLeft + accuracy * GroupBarWidth);
}

int wrongBarWidth(double accuracy)
{
    return int((1 - accuracy) * GroupBarWidth);
}

QString accuracyText(double accuracy)
{
    return QString::number(accuracy * 100, 'f', 1) + QLatin1Char('%');
}

QSize previewNormalSize(QSize picture)
{
    // A null picture has width 0, and the division below needs a width above 0. An 800 x 600
    // picture gives 400 x 300.
    if (picture.width() <= 0)
        return QSize(400, 0);
    return QSize(400, int(double(picture.height()) / picture.width() * 400));
}

int previewFullScreenSide(QSize picture, QSize screen)
{
    // The height is tested first because the ratio divides by it. A 600 x 400 picture on a 1920 x
    // 1080 screen gives 1.5 * 1080 = 1620.
    const bool wide = screen.height() > 0 && double(screen.width()) / screen.height() > 1.0;
    if (!wide || picture.height() <= 0)
        return screen.width();
    return int(double(picture.width()) / picture.height() * screen.height());
}

} // namespace voterules
