// The reward forms' rules from tables: dense ranks and the own rank, the podium's slots, and the
// bottle's frame lists.
#include "rewardrules.h"

#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

#include <initializer_list>

using namespace rewardrules;

namespace {

// Keeps the entries in the order given, which matters because the ranks asserted below depend on a
// user's place in the list.
QVector<query_user_info> usersOf(std::initializer_list<std::pair<const char *, int>> entries)
{
    QVector<query_user_info> users;
    for (const auto &[id, count] : entries) {
        query_user_info user;
        user.user_id = QString::fromLatin1(id);
        user.count = count;
        user.rank = 99; // the server's, which the rules never read
        users.append(user);
    }
    return users;
}

} // namespace

// Each row pairs counts with the ranks expected at the same positions. The rank starts at 1 and
// goes up by one wherever a count differs from the one just before it: 10, 10, 8, 8, 5 gives 1, 1,
// 2, 2, 3. Only neighbours are compared, so in 3, 1, 3 the second 3 gets rank 3, not 1 again.
TEST(RewardRules, DenseRanksFollowTheListsOrder)
{
    const struct
    {
        const char *what;
        QVector<int> counts;
        QVector<int> ranks;
    } rows[] = {
        {"empty", {}, {}},
        {"one", {3}, {1}},
        {"ties share a rank, the next follows without a gap", {10, 10, 8, 8, 5}, {1, 1, 2, 2, 3}},
        {"all equal", {4, 4, 4}, {1, 1, 1}},
        {"all different", {9, 7, 2, 0}, {1, 2, 3, 4}},
        {"not sorted again: a higher count later still counts on", {2, 5, 5, 1}, {1, 2, 2, 3}},
        {"a count that comes back after another is a new rank", {3, 1, 3}, {1, 2, 3}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Only the count is set here, so the ranks must come out right without ids.
        QVector<query_user_info> users;
        for (int count : row.counts) {
            query_user_info user;
            user.count = count;
            users.append(user);
        }
        EXPECT_EQ(denseRanks(users), row.ranks);
    }
}

TEST(RewardRules, TheOwnRankIsFoundAfterTheHeadOnly)
{
    const QVector<query_user_info> users = usersOf({{"2001", 10}, {"2002", 10}, {"2003", 8}, {"2004", 5}});
    // The counts 10, 10, 8, 5 give the ranks 1, 1, 2, 3, which the expected values below are taken
    // from.
    const QVector<int> ranks = denseRanks(users);
    const struct
    {
        const char *own;
        // The fallback: it comes back unchanged when the own id is the first entry, is missing
        // from the list or is empty. Otherwise the computed rank replaces it, so "2003" turns 7
        // into 2.
        int server;
        int expected;
    } rows[] = {
        {"2003", 7, 2},                 // further down: the computed rank
        {"2004", 65535, 3},             // the server had none
        {"2002", 4, 1},                 // shares the first place
        {"2001", 4, 4},                 // at the head: the server's rank stays
        {"9999", 65535, 65535},         // not in the list
        {"", 12, 12},                   // no own id
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.own);
        EXPECT_EQ(ownRank(users, ranks, QString::fromLatin1(row.own), row.server), row.expected);
    }
    // With empty lists there is no entry to look at, and the server's rank must still come back.
    EXPECT_EQ(ownRank({}, {}, QStringLiteral("2001"), 3), 3);
    // 65535 stands for having no rank and is shown as a dash; 0 is printed like any other number.
    EXPECT_EQ(rankText(65535), QStringLiteral("-"));
    EXPECT_EQ(rankText(3), QStringLiteral("3"));
    EXPECT_EQ(rankText(0), QStringLiteral("0"));
}

TEST(RewardRules, PodiumSlotsByEntryCountRankAndRole)
{
    // Seven entries are more than the podium holds, and its slots are then all filled.
    for (int entries : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(entries);
        for (int slot = 0; slot < PodiumSlots; ++slot)
            EXPECT_EQ(slotFilled(slot, entries), slot < entries) << slot;
    }
    // Both slots are below the entry count, so comparing with the count alone would accept them;
    // the slot's own range has to be checked too.
    EXPECT_FALSE(slotFilled(3, 7));
    EXPECT_FALSE(slotFilled(-1, 7));

    const QString first = QStringLiteral(":res/rank/rank_first.png"), second = QStringLiteral(":res/rank/rank_second.png"),
                  third = QStringLiteral(":res/rank/rank_third.png"), none = QStringLiteral(":res/rank/rank_empty_person.png");
    const QPoint large(0, 85), small(0, 75);
    const struct
    {
        // The slot picks the column: x is 162, 62 or 266. The rank picks the medal and the height:
        // y is 150 for rank 1 and 160 below it, and 30 more when student is false. An empty slot
        // takes the lower height even in slot 0.
        int slot;
        bool empty;
        int rank;
        bool student;
        SlotLayout expected;
    } rows[] = {
        {0, false, 1, true, {first, {162, 150}, large}},
        {0, false, 1, false, {first, {162, 180}, large}},
        {0, true, 0, true, {none, {162, 160}, large}},
        {1, false, 1, true, {first, {62, 150}, large}},   // shares the first place
        {1, false, 2, true, {second, {62, 160}, small}},
        {1, false, 2, false, {second, {62, 190}, small}},
        {1, true, 0, false, {none, {62, 190}, small}},
        {2, false, 1, true, {first, {266, 150}, large}},
        {2, false, 2, true, {second, {266, 160}, small}},
        {2, false, 3, false, {third, {266, 190}, small}},
        {2, true, 0, true, {none, {266, 160}, small}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "slot " << row.slot << " empty " << row.empty << " rank " << row.rank
                                        << " student " << row.student);
        const SlotLayout got = rankSlot(row.slot, row.empty, row.rank, row.student);
        EXPECT_EQ(got.medal, row.expected.medal);
        EXPECT_EQ(got.slotPos, row.expected.slotPos);
        // For an empty slot namePos is left open; the points in those rows are never compared.
        if (!row.empty) {
            EXPECT_EQ(got.namePos, row.expected.namePos);
        }
    }

    // The answer pop-up: the medal by slot, whatever the ranks.
    EXPECT_EQ(answerSlot(0, false), (SlotLayout{first, {167, 170}, large}));
    // The second argument marks the slot as empty. Slot 0 then moves down from 170 to 180, the
    // height at which the other two slots stand.
    EXPECT_EQ(answerSlot(0, true).slotPos, QPoint(167, 180));
    EXPECT_EQ(answerSlot(1, false), (SlotLayout{second, {62, 180}, small}));
    EXPECT_EQ(answerSlot(2, false), (SlotLayout{third, {282, 180}, small}));
    EXPECT_EQ(answerSlot(2, true).medal, none);

    // The avatars: large for the first or a shared first place.
    const struct
    {
        int slot;
        // Makes no difference for slot 0, and gives slots 1 and 2 the same values as slot 0. A
        // slot outside the podium gets radius 0 and a zero offset.
        bool sharesFirst;
        int radius;
        QPoint offset;
    } avatars[] = {{0, false, 27, {17, 27}}, {0, true, 27, {17, 27}}, {1, false, 24, {16, 23}}, {1, true, 27, {17, 27}},
                   {2, false, 24, {16, 23}}, {2, true, 27, {17, 27}}, {3, false, 0, {0, 0}},   {-1, false, 0, {0, 0}}};
    for (const auto &a : avatars) {
        EXPECT_EQ(avatarRadius(a.slot, a.sharesFirst), a.radius) << a.slot << a.sharesFirst;
        EXPECT_EQ(avatarOffset(a.slot, a.sharesFirst), a.offset) << a.slot << a.sharesFirst;
    }

    EXPECT_EQ(rowMedal(1), QStringLiteral(":/res/rank/rank1.png"));
    EXPECT_EQ(rowMedal(3), QStringLiteral(":/res/rank/rank3.png"));
    // 4 and 0 lie just outside the ranks with a medal and give an empty path.
    EXPECT_TRUE(rowMedal(4).isEmpty());
    EXPECT_TRUE(rowMedal(0).isEmpty());
}

TEST(RewardRules, TheBottlesFramesByAnswerAndPart)
{
    // The three zeros are fixed text, so this pattern gives four digits only for a one-digit n,
    // which covers the drop's 1 to 4. The flag after the path says whether the count is written on
    // the frame.
    const auto drop = [](int n) { return Frame{QStringLiteral(":/res/reward/bottle_drop/bottle_drop_000%1.png").arg(n), false}; };
    const auto closed = [](int n) { return Frame{QStringLiteral(":/res/reward/bottle_not_open/bottle_not_open_%1.png").arg(n), true}; };
    const auto opening = [](int n) {
        return Frame{QStringLiteral(":/res/reward/bottle_open_disappear/bottle_open_disappear_%1.png").arg(n), true};
    };
    // The numbering runs on across the three folders: 1 to 4 drop, 5 to 21 closed, 22 to 41
    // opening, so 4 + 17 + 20 = 41 frames.
    QVector<Frame> dropAndWait, opened;
    for (int n = 1; n <= 4; ++n)
        dropAndWait.append(drop(n));
    for (int n = 5; n <= 21; ++n)
        dropAndWait.append(closed(n));
    for (int n = 22; n <= 41; ++n)
        opened.append(opening(n));

    const struct
    {
        bool isRight;
        // 0 is the whole sequence, 1 stops before the opening and 2 is the opening alone. A wrong
        // answer gives the same single picture for 0 and 1.
        int part;
        QVector<Frame> frames;
    } rows[] = {
        {true, 0, dropAndWait + opened},
        {true, 1, dropAndWait},
        {true, 2, opened},
        {false, 0, {{QStringLiteral(":/res/reward/answer_wrong.png"), false}}},
        {false, 1, {{QStringLiteral(":/res/reward/answer_wrong.png"), false}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "isRight " << row.isRight << " part " << row.part);
        const QVector<Frame> frames = individualFrames(row.isRight, row.part);
        // Stops here on a different length, before the lists are compared.
        ASSERT_EQ(frames.size(), row.frames.size());
        EXPECT_TRUE(frames == row.frames);
    }
    EXPECT_EQ(individualFrames(true, 0).size(), 41);
    // Indexes start at 0 and picture numbers at 1, so index 3 is the last drop and index 4 the
    // first closed bottle.
    EXPECT_EQ(individualFrames(true, 0).at(3).picture, QStringLiteral(":/res/reward/bottle_drop/bottle_drop_0004.png"));
    EXPECT_EQ(individualFrames(true, 0).at(4).picture, QStringLiteral(":/res/reward/bottle_not_open/bottle_not_open_5.png"));

    // Both ends are inclusive indexes into part 1's frames: 4 to 20 are pictures 5 to 21, so the
    // drop is not repeated. The pair -1, -1 means there is no range to loop.
    EXPECT_EQ(loopRange(1), qMakePair(4, 20));
    EXPECT_EQ(loopRange(0), qMakePair(-1, -1));
    EXPECT_EQ(loopRange(2), qMakePair(-1, -1));
    // At this pace the 41 frames of a whole pass take 41 * 58 = 2378 ms.
    EXPECT_EQ(FramePeriodMs, 58);
    EXPECT_EQ(countText(5), QStringLiteral("x5"));
    EXPECT_EQ(countText(12), QStringLiteral("x12"));
    EXPECT_TRUE(countText(0).isEmpty());
    // The count stands at (358, 410) while it fits; a longer one moves left to end inside the frame.
    EXPECT_EQ(countPos(30, 400), QPoint(358, 410));
    // The widest text that still fits: 358 + 38 = 396, four pixels short of the 400 wide frame.
    // From 39 on x is 400 - 4 - width, so 39 gives 357 and 60 gives 336.
    EXPECT_EQ(countPos(38, 400), QPoint(358, 410));
    EXPECT_EQ(countPos(39, 400), QPoint(357, 410));
    EXPECT_EQ(countPos(60, 400), QPoint(336, 410));
}
