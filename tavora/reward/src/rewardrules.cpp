// The reward forms' pure rules.
#include "rewardrules.h"

namespace rewardrules {

// Counts 9, 9, 7, 7, 4 give 1, 1, 2, 2, 3. Only neighbours are compared, so equal counts that
// stand apart are not tied: 5, 3, 5 gives 1, 2, 3.
QVector<int> denseRanks(const QVector<query_user_info> &users)
{
    QVector<int> ranks;
    ranks.reserve(users.size());
    for (int i = 0; i < users.size(); ++i) {
        if (i == 0)
            ranks.append(1);
        else
            ranks.append(users.at(i).count == users.at(i - 1).count ? ranks.last() : ranks.last() + 1);
    }
    return ranks;
}

int ownRank(const QVector<query_user_info> &users, const QVector<int> &ranks, const QString &ownId, int serverRank)
{
    // The shorter of the two lists ends the search, so ranks.at(i) stays in range.
    for (int i = 1; i < users.size() && i < ranks.size(); ++i) {
        if (users.at(i).user_id == ownId)
            return ranks.at(i);
    }
    return serverRank;
}

QString rankText(int rank)
{
    return rank == NoRank ? QStringLiteral("-") : QString::number(rank);
}

int avatarRadius(int slot, bool sharesFirst)
{
    if (slot == 0 || sharesFirst)
        return 27;
    return slot == 1 || slot == 2 ? 24 : 0;
}

QPoint avatarOffset(int slot, bool sharesFirst)
{
    // The conditions must match those of avatarRadius(), or a circle would be drawn at the other
    // size's place.
    if (slot == 0 || sharesFirst)
        return {17, 27};
    return slot == 1 || slot == 2 ? QPoint(16, 23) : QPoint(0, 0);
}

namespace {

const QString kFirst = QStringLiteral(":res/rank/rank_first.png");
const QString kSecond = QStringLiteral(":res/rank/rank_second.png");
const QString kThird = QStringLiteral(":res/rank/rank_third.png");
const QPoint kLargeName(0, 85);
const QPoint kSmallName(0, 75);

} // namespace

QString emptySlotPicture()
{
    return QStringLiteral(":res/rank/rank_empty_person.png");
}

SlotLayout rankSlot(int slot, bool empty, int rank, bool student)
{
    // A first place stands higher than the others, its name lower under its larger avatar.
    const int y = student ? 150 : 180;
    const int x = slot == 0 ? 162 : slot == 1 ? 62 : 266;
    // Comes before the rank tests because an empty slot's rank means nothing. Even slot 0 stands
    // on the lower line when empty, but keeps the large name position.
    if (empty)
        return {emptySlotPicture(), QPoint(x, y + 10), slot == 0 ? kLargeName : kSmallName};
    if (slot == 0 || rank == 1)
        return {kFirst, QPoint(x, y), kLargeName};
    // Not tied to a slot: counts 9, 7, 7 give slots 1 and 2 this medal, and 9, 9, 7 give it to
    // slot 2 alone.
    if (rank == 2)
        return {kSecond, QPoint(x, y + 10), kSmallName};
    if (rank == 3 && slot == 2)
        return {kThird, QPoint(x, y + 10), kSmallName};
    // Ranks from denseRanks() do not lead here, as slot 1 then has rank 1 or 2 and slot 2 has 1 to
    // 3.
    return {QString(), QPoint(x, y + 10), kSmallName};
}

SlotLayout answerSlot(int slot, bool empty)
{
    switch (slot) {
    case 0:
        return {empty ? emptySlotPicture() : kFirst, QPoint(167, empty ? 180 : 170), kLargeName};
    case 1:
        return {empty ? emptySlotPicture() : kSecond, QPoint(62, 180), kSmallName};
    default:
        return {empty ? emptySlotPicture() : kThird, QPoint(282, 180), kSmallName};
    }
}

QString rowMedal(int rank)
{
    if (rank < 1 || rank > 3)
        return {};
    return QStringLiteral(":/res/rank/rank%1.png").arg(rank);
}

// A right answer gives 21 frames for part 1, 20 for part 2 and 41 for part 0; another part gives
// an empty list. A wrong answer ignores the part.
QVector<Frame> individualFrames(bool isRight, int part)
{
    if (!isRight)
        return {{QStringLiteral(":/res/reward/answer_wrong.png"), false}};
    QVector<Frame> frames;
    if (part == 0 || part == 1) {
        for (int n = 1; n <= 4; ++n)
            frames.append({QStringLiteral(":/res/reward/bottle_drop/bottle_drop_000%1.png").arg(n), false});
        for (int n = 5; n <= 21; ++n)
            frames.append({QStringLiteral(":/res/reward/bottle_not_open/bottle_not_open_%1.png").arg(n), true});
    }
    if (part == 0 || part == 2) {
        for (int n = 22; n <= 41; ++n)
            frames.append({QStringLiteral(":/res/reward/bottle_open_disappear/bottle_open_disappear_%1.png").arg(n), true});
    }
    return frames;
}

QString countText(int count)
{
    return count == 0 ? QString() : QStringLiteral("x") + QString::number(count);
}

QPoint countPos(int textWidth, int frameWidth)
{
    // On a frame 450 wide, a text of 60 starts at 358, as 386 is larger; a text of 120 starts at
    // 326 and ends at 446.
    return {qMin(358, frameWidth - 4 - textWidth), 410};
}

QPair<int, int> loopRange(int part)
{
    // Indexes 4 to 20 are the pictures 5 to 21 of individualFrames(), so a change to the frame
    // numbers there must be followed here.
    return part == 1 ? qMakePair(4, 20) : qMakePair(-1, -1);
}

} // namespace rewardrules
