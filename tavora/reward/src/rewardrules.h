// The reward forms' pure rules: ranks of a rank list, the podium's slots, and the animation frames.
#pragma once

#include <wirelink/query_user_info.h>

#include <QPair>
#include <QPoint>
#include <QString>
#include <QVector>

namespace rewardrules {

// -- rank lists -----------------------------------------------------------------------------------

// Dense ranks in the list's order (the list is not sorted again): the first entry 1, an entry with
// the count of the one before it that one's rank, any other the rank before it plus one.
QVector<int> denseRanks(const QVector<query_user_info> &users);

// The asking user's rank: the computed rank of the first entry after the head whose id is ownId,
// else the server's rank. The head is never compared: a user at the head keeps the server's rank.
int ownRank(const QVector<query_user_info> &users, const QVector<int> &ranks, const QString &ownId, int serverRank);

// The server's value for "no rank", and how the own row shows a rank.
constexpr int NoRank = 65535;
QString rankText(int rank);

// -- the podium ------------------------------------------------------------------------------------

// Slots 0 (first), 1 and 2; how many of them hold an entry of a list of n entries.
constexpr int PodiumSlots = 3;
inline bool slotFilled(int slot, int entries) { return slot >= 0 && slot < PodiumSlots && slot < entries; }

// A filled slot's avatar: large (radius 27 at (17, 27)) for slot 0 or an entry sharing first
// place, smaller (radius 24 at (16, 23)) for slots 1 and 2, none (radius 0 at the origin) else.
int avatarRadius(int slot, bool sharesFirst);
QPoint avatarOffset(int slot, bool sharesFirst);

// How one slot of a podium is drawn: the medal picture (empty: none), where its picture stands
// in the form and where its name stands in the picture.
struct SlotLayout
{
    QString medal;
    QPoint slotPos;
    QPoint namePos;
};

inline bool operator==(const SlotLayout &a, const SlotLayout &b)
{
    return a.medal == b.medal && a.slotPos == b.slotPos && a.namePos == b.namePos;
}

// The total rank's podium: by slot and the slot entry's computed rank (ignored when empty), on
// the base line of a student's form (own row shown) or another's.
SlotLayout rankSlot(int slot, bool empty, int rank, bool student);
// The answer rank pop-up's podium: the medal follows the slot, whatever the ranks.
SlotLayout answerSlot(int slot, bool empty);
// The picture of an empty slot.
QString emptySlotPicture();

// The medal over a six-seat table row of the rank, or none.
QString rowMedal(int rank);

// -- the reward animation --------------------------------------------------------------------------

// One painted frame of the bottle: its picture and whether the count is written on it.
struct Frame
{
    QString picture;
    bool withCount;
};

inline bool operator==(const Frame &a, const Frame &b) { return a.picture == b.picture && a.withCount == b.withCount; }

// The frames by answer and part: a wrong answer's one still picture; part 1 the drop (frames 1
// to 4, without the count) and the closed bottle (5 to 21), part 2 the opening (22 to 41), part
// 0 all of them.
QVector<Frame> individualFrames(bool isRight, int part);
// "x" and the count; nothing for 0.
QString countText(int count);
// Where the count's text of that width starts on a frame of that width: at (358, 410), or further
// left so that a longer count ends 4 pixels inside the frame instead of being cut by its edge.
QPoint countPos(int textWidth, int frameWidth);
// The frames that repeat (indexes from 0): the closed bottle for part 1; the whole list (-1, -1)
// otherwise.
QPair<int, int> loopRange(int part);
// 17 frames a second, rounded down to whole milliseconds.
constexpr int FramesPerSecond = 17;
constexpr int FramePeriodMs = 1000 / FramesPerSecond;

} // namespace rewardrules
