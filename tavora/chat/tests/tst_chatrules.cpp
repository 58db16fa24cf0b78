// The chat's rules from tables: types by role, the completed answers, the privileged-user steps,
// the entry's limit and notices, and the shape of a message row.
#include "chatrules.h"

#include <testsupport/qtprinters.h>

#include <msg_type.pb.h>

#include <gtest/gtest.h>

#include <limits>

using namespace chatrules;

namespace {

const QString kHigh = QString(QChar(0xD83D)); // the halves of U+1F600
const QString kLow = QString(QChar(0xDE00));
// One character to a reader but two units to QString, so the limit and the cursor count it as 2
// and a cut can fall between its halves.
const QString kFace = kHigh + kLow;

QString repeated(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

} // namespace

TEST(ChatRules, TypesByRole)
{
    EXPECT_EQ(chatRequestType(true), kodec::STUDENT_CHAT_REQ);
    EXPECT_EQ(chatRequestType(false), kodec::CHAT_REQ);

    // With both flags set the assistant's type wins: true and true give 2, not 3.
    const struct
    {
        bool assistant, teacher;
        quint32 type;
    } cases[] = {{true, false, 2}, {false, true, 3}, {false, false, 1}, {true, true, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(ownUserType(c.assistant, c.teacher), c.type) << c.assistant << c.teacher;
}

TEST(ChatRules, ForbidAnswersAndPrivilegeBroadcasts)
{
    const QSet<QString> forbidden{QStringLiteral("2001"), QStringLiteral("2003")};
    // An id in the set turns the answer into 0, an id outside it into 1. An empty set therefore
    // gives 1, even for an empty id.
    EXPECT_EQ(forbidAnswerOperation(forbidden, QStringLiteral("2001")), 0u) << "lifts a forbid";
    EXPECT_EQ(forbidAnswerOperation(forbidden, QStringLiteral("2002")), 1u) << "imposes one";
    EXPECT_EQ(forbidAnswerOperation({}, QString()), 1u);

    EXPECT_TRUE(namesOwnUser(QStringLiteral("1001"), QStringLiteral("1001")));
    EXPECT_FALSE(namesOwnUser(QStringLiteral("2002"), QStringLiteral("1001")));
    EXPECT_FALSE(namesOwnUser(QString(), QString())) << "nobody named before the login is nobody";
}

// The order of the steps is part of what is checked: the holder is kept before it is announced,
// but removed only after RevokeGrantBroadcast, so that listeners can still read who had the grant.
// The role matters only when nobody is named.
TEST(ChatRules, PrivilegedUserSteps)
{
    using S = GrantStep;
    const struct
    {
        const char *what;
        const char *named;
        bool student;
        QVector<GrantStep> steps;
    } cases[] = {
        {"the own user", "1001", false,
         {S::KeepGrantUser, S::AddGrantUserToList, S::ReshowToolbar, S::GrantPrivilege}},
        {"another user", "2002", false, {S::KeepGrantUser, S::AddGrantUserToList}},
        {"another user, to a student", "2002", true, {S::KeepGrantUser, S::AddGrantUserToList}},
        {"nobody, to the staff", "", false, {S::RevokeGrantBroadcast, S::RemoveGrantUser}},
        {"nobody, to a student", "", true,
         {S::RevokeGrantBroadcast, S::RemoveGrantUser, S::DeleteToolbar, S::RevokePrivilege}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(privilegedUserSteps(QString::fromLatin1(c.named), QStringLiteral("1001"), c.student), c.steps) << c.what;
}

TEST(ChatRules, TheLimitCutsWhatOverflowsAtTheCursor)
{
    // 140 units, 10 short of the limit of 150. Pasting the 20 of the next line gives 160, so 10
    // have to go.
    const QString held = repeated('a', 70) + repeated('b', 70);
    const QString pasted = QStringLiteral("0123456789ABCDEFGHIJ");
    const struct
    {
        const char *what;
        QString text;
        int cursor;
        int max;
        QString kept;
        int keptCursor;
    } cases[] = {
        {"within the limit", QStringLiteral("hello"), 5, 150, QStringLiteral("hello"), 5},
        {"at the limit", repeated('x', 150), 150, 150, repeated('x', 150), 150},
        {"a keystroke over it", repeated('x', 150) + QStringLiteral("y"), 151, 150, repeated('x', 150), 150},
        // 20 pasted into 140 in the middle: the last 10 pasted go, the 140 stay.
        {"a paste in the middle", repeated('a', 70) + pasted + repeated('b', 70), 90, 150,
         repeated('a', 70) + pasted.left(10) + repeated('b', 70), 80},
        {"a paste at the start", pasted + held, 20, 150, pasted.left(10) + held, 10},
        // The run would begin on the second half of the face: the face goes whole.
        {"a pair at the start of the run", held.left(70) + QStringLiteral("123456789") + kFace + QStringLiteral("z") + held.mid(70),
         82, 150, held.left(70) + QStringLiteral("123456789") + held.mid(70), 79},
        // The run begins right after a whole face: it stays.
        {"a pair before the run", held.left(70) + QStringLiteral("12345678") + kFace + QStringLiteral("yz") + held.mid(70),
         82, 150, held.left(70) + QStringLiteral("12345678") + kFace + held.mid(70), 80},
        // A cursor inside a pair (never put there by the editor) takes the face's second half too.
        {"a cursor inside a pair", repeated('x', 149) + kFace, 150, 150, repeated('x', 149), 149},
        {"a cursor too near the start: from the end", repeated('x', 152), 1, 150, repeated('x', 150), 150},
        {"no room at all", QStringLiteral("ab"), 2, 0, QString(), 0},
    };
    for (const auto &c : cases) {
        // The surplus is cut from just before the cursor, where new text ends. For the paste in
        // the middle, 160 - 150 = 10 and the cursor is at 90, so units 80 to 89 go and the cursor
        // moves to 80. With the cursor at 1 and a surplus of 2 there is too little before it, so
        // the end is cut instead.
        const LimitedText out = limitAtCursor(c.text, c.cursor, c.max);
        EXPECT_EQ(out.text, c.kept) << c.what;
        EXPECT_EQ(out.cursor, c.keptCursor) << c.what;
        EXPECT_EQ(out.changed, c.text != c.kept) << c.what;
        // Less is possible: when the run would start on the second half of a pair, one more unit
        // goes. In that row 152 units with the cursor at 82 become 149, not 150.
        EXPECT_LE(out.text.size(), c.max) << c.what;
        for (int i = 0; i < out.text.size(); ++i) {
            // A half is lonely at the edge of the text or beside a wrong neighbour. The position
            // test comes first in each bracket and keeps at() inside the text.
            const bool lonelyHigh = out.text.at(i).isHighSurrogate() && (i + 1 == out.text.size() || !out.text.at(i + 1).isLowSurrogate());
            const bool lonelyLow = out.text.at(i).isLowSurrogate() && (i == 0 || !out.text.at(i - 1).isHighSurrogate());
            EXPECT_FALSE(lonelyHigh || lonelyLow) << c.what << " at " << i;
        }
    }
}

TEST(ChatRules, TheRoomsForbidComesFirstAndATeacherKeepsTheEditor)
{
    const struct
    {
        bool room, chat, teacher;
        EntryNotice notice;
    } cases[] = {
        {false, false, false, EntryNotice::None},
        {true, false, false, EntryNotice::RoomForbidden},
        {false, true, false, EntryNotice::ChatForbidden},
        {true, true, false, EntryNotice::RoomForbidden},
        {true, true, true, EntryNotice::None},
        {true, false, true, EntryNotice::None},
        {false, true, true, EntryNotice::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(entryNotice(c.room, c.chat, c.teacher), c.notice) << c.room << c.chat << c.teacher;
}

TEST(ChatRules, EmoticonsAndText)
{
    const struct
    {
        const char *content;
        bool emoticon;
        const char *path;
    } cases[] = {
        {"[12]", true, ":/res/emotions/12.gif"},
        {"[1]", true, ":/res/emotions/1.gif"},
        {"[ab]", false, nullptr},
        {"[12] and more", false, nullptr},
        {"12", false, nullptr},
        {"[1a]", false, nullptr},
        {"", false, nullptr},
        // The expression as it stands takes a closing bracket after digits too.
        {"12]", true, ":/res/emotions/12.gif"},
    };
    for (const auto &c : cases) {
        const QString content = QString::fromLatin1(c.content);
        EXPECT_EQ(isEmoticon(content), c.emoticon) << c.content;
        // Rows without a path are not emoticons, so emoticonPath is exercised just on content that
        // isEmoticon accepts.
        if (c.path) {
            EXPECT_EQ(emoticonPath(content), QString::fromLatin1(c.path)) << c.content;
        }
    }
}

// The bubble is the measured text plus 20 in width and 30 in height, and at least 70 wide: 120 x
// 19 becomes 140 x 49, while a width of 9 would give 29 and is raised to 70. Another's bubble
// starts at x 23; an own one ends at 234, so its x is 234 minus the width, as in 234 - 140 = 94.
TEST(ChatRules, BubbleGeometry)
{
    const struct
    {
        const char *what;
        QSize measured;
        bool own;
        QRect bubble;
    } cases[] = {
        {"one character of the own", QSize(9, 19), true, QRect(164, 15, 70, 49)},
        {"one character of another", QSize(9, 19), false, QRect(23, 15, 70, 49)},
        {"a short text of the own", QSize(120, 19), true, QRect(94, 15, 140, 49)},
        {"three wrapped lines of another", QSize(205, 57), false, QRect(23, 15, 225, 87)},
        {"three wrapped lines of the own", QSize(205, 57), true, QRect(9, 15, 225, 87)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(textBubbleGeometry(c.measured, c.own), c.bubble) << c.what;
        if (c.own) {
            EXPECT_EQ(c.bubble.x() + c.bubble.width(), 234) << c.what;
        }
    }
    EXPECT_EQ(emoticonBubbleGeometry(), QRect(0, 15, 50, 37));
}

TEST(ChatRules, NamesAndAvatarClicks)
{
    // Only type 2 on another's row gets the blue; the own row is tried with the same type 2 to
    // show that ownership decides first.
    EXPECT_EQ(nameStyleSheet(false, 2), QStringLiteral("color:#63b8ff;"));
    EXPECT_EQ(nameStyleSheet(false, 1), QStringLiteral("color:#9099a2;"));
    EXPECT_EQ(nameStyleSheet(false, 3), QStringLiteral("color:#9099a2;"));
    EXPECT_EQ(nameStyleSheet(true, 2), QStringLiteral("color:#9099a2;")) << "the own name is grey";

    // In these rows the menu opens when the local type is 2 or 3 and the row's type is below 2, so
    // staff do not open it on each other.
    const struct
    {
        int local, row;
        bool opens;
    } cases[] = {
        {3, 1, true}, {2, 1, true}, {3, 2, false}, {3, 3, false}, {2, 3, false},
        {1, 1, false}, {1, 2, false}, {0, 1, false}, {3, 0, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(avatarClickOpensMenu(c.local, c.row), c.opens) << c.local << " clicks " << c.row;
}

// Starting hidden hangs on class type 2 alone, whatever the role. The hands-up list needs a
// teacher and type 3, and it adds no tab: that row still has 2.
TEST(ChatRules, TheViewsAndTabsOfARoom)
{
    const struct
    {
        bool teacher;
        int classType;
        bool list, handsUp;
        int tabs;
        bool hidden;
    } cases[] = {
        {true, 1, true, false, 2, false}, {true, 2, true, false, 2, true},   {true, 3, true, true, 2, false},
        {false, 1, false, false, 1, false}, {false, 2, false, false, 1, true}, {false, 3, false, false, 1, false},
    };
    for (const auto &c : cases) {
        const ChatViews views = chatViewsFor(c.teacher, c.classType);
        EXPECT_EQ(views.userList, c.list) << c.teacher << " " << c.classType;
        EXPECT_EQ(views.handsUpList, c.handsUp) << c.teacher << " " << c.classType;
        EXPECT_EQ(views.tabs, c.tabs) << c.teacher << " " << c.classType;
        EXPECT_EQ(views.startsHidden, c.hidden) << c.teacher << " " << c.classType;
    }
    EXPECT_EQ(tabSet(1).widths, (QVector<int>{150}));
    EXPECT_EQ(tabSet(2).widths, (QVector<int>{136, 136}));
    EXPECT_EQ(tabSet(3).widths, (QVector<int>{77, 130, 78}));
    EXPECT_EQ(tabSet(3).titles, (QStringList{"Chat", "Students(0)", "raise hand"}));
    EXPECT_EQ(tabSet(0).titles, QStringList{"Chat"}) << "another count reads as one";
}

TEST(ChatRules, ForbidTimesInTheServersClock)
{
    const qint64 now = 1765000000; // local seconds
    // The offset is added to the expiry to bring it into the local clock. With the server ten
    // minutes ahead, an expiry of now + 660 s and an offset of -600 s leave 60. The result is not
    // held at zero: an expired entry gives -5, and an expiry of 0 gives minus the whole of now.
    const struct
    {
        const char *what;
        quint64 expiryMs;
        qint64 offsetMs; // local minus server
        qint64 remaining;
    } list[] = {
        {"a minute left, clocks agree", quint64(now + 60) * 1000, 0, 60},
        {"the server ten minutes ahead", quint64(now + 600 + 60) * 1000, -600000, 60},
        {"the server ten minutes behind", quint64(now - 600 + 60) * 1000, 600000, 60},
        {"expired", quint64(now - 5) * 1000, 0, -5},
        {"no end", 0, 0, -now},
        {"beyond any clock", std::numeric_limits<quint64>::max(), 0,
         std::numeric_limits<qint64>::max() / 1000 - now},
    };
    // The largest quint64 does not fit a qint64. The expected value shows it capped at the qint64
    // maximum before the division, so it stays far in the future instead of turning negative.
    for (const auto &c : list)
        EXPECT_EQ(forbidListRemainingSeconds(c.expiryMs, now, c.offsetMs), c.remaining) << c.what;

    // The own forbid is reckoned in milliseconds throughout, while the list function above takes
    // local seconds and returns seconds.
    const qint64 nowMs = now * 1000;
    EXPECT_EQ(ownForbidRemainingMs(quint64(nowMs + 30000), nowMs, 0), 30000);
    EXPECT_EQ(ownForbidRemainingMs(quint64(nowMs - 300000 + 30000), nowMs, 300000), 30000) << "server behind";
    // The countdown starts from 1 to 1199999 ms, that is above zero and below twenty minutes, and
    // both ends are tried on either side.
    const struct
    {
        qint64 remaining;
        bool starts;
    } own[] = {{0, false}, {-1, false}, {1, true}, {1199999, true}, {1200000, false}, {1500000, false}};
    for (const auto &c : own)
        EXPECT_EQ(ownForbidStartsCountdown(c.remaining), c.starts) << c.remaining;

    // The result has to fit an int: negatives become 0 and values too large stop at the int
    // maximum. In the last case the factor is widened to qint64 before multiplying, or the product
    // would overflow in the test itself.
    EXPECT_EQ(timerInterval(-5), 0);
    EXPECT_EQ(timerInterval(90000), 90000);
    EXPECT_EQ(timerInterval(qint64(std::numeric_limits<int>::max()) * 1000), std::numeric_limits<int>::max());
}
