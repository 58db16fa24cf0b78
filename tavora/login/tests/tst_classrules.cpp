// The live status's rules from tables: the class time at its bounds, the seconds to the start,
// the class-begin view of an entered room, the view after class over, the records' words and the
// countdown restore around its threshold.
#include "livestatusrules.h"

#include <QList>

#include <gtest/gtest.h>

using namespace livestatusrules;

TEST(ClassRules, TheClassTimeHoldsBothBounds)
{
    struct Case
    {
        qint64 now;
        int expected;
    };
    const qint64 start = 1765000000000, end = start + 45 * 60000;
    for (const Case &c : {Case{start - 1, -1}, Case{start, 0}, Case{start + 1, 0}, Case{end, 0}, Case{end + 1, 1},
                          Case{0, -1}}) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(classTime(c.now, start, end), c.expected);
    }
    // The server's present: the local clock minus the offset (local minus server).
    EXPECT_EQ(serverNow(1000, 300), 700);
    EXPECT_EQ(serverNow(1000, -300), 1300);
}

TEST(ClassRules, SecondsToTheStartInWholeSecondsAndNeverBelowZero)
{
    struct Case
    {
        qint64 startMs;
        qint64 localNowSecs;
        qint64 offsetMs;
        int expected;
    };
    const QList<Case> cases{
        {1765000600000, 1765000000, 0, 600},
        {1765000600999, 1765000000, 0, 600},  // whole seconds of the start
        {1765000600000, 1765000000, 2500, 602}, // the server is 2.5 s behind: 2 s more
        {1765000600000, 1765000000, -61000, 539},
        {1765000000000, 1765000600, 0, 0},
        // 64-bit offsets of years do not wrap.
        {1765000000000, 1765000000 + 4000000000LL, 4000000000000LL, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(secondsToStart(c.startMs, c.localNowSecs, c.offsetMs), c.expected);
    }
}

TEST(ClassRules, TheBeginViewOfARoomEnteredByItsLiveStatus)
{
    struct Case
    {
        int status;
        int classTime;
        bool view;
        int state;
        bool firstText;
    };
    const QList<Case> cases{
        {0, -1, true, 0, true}, {0, 0, true, 0, true},   {0, 1, true, 0, true},   {4, -1, true, 0, false},
        {4, 0, true, 2, false}, {4, 1, true, 2, false},  {1, 0, true, 2, false},  {1, -1, true, 2, false},
        {2, 0, false, 0, false}, {3, 0, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.classTime));
        const std::optional<BeginView> view = beginViewFor(c.status, c.classTime);
        ASSERT_EQ(view.has_value(), c.view);
        if (view) {
            EXPECT_EQ(view->state, c.state);
            EXPECT_EQ(view->firstText, c.firstText);
        }
    }
    EXPECT_EQ(stateAfterClassOver(-1), 0);
    EXPECT_EQ(stateAfterClassOver(0), 2);
    EXPECT_EQ(stateAfterClassOver(1), 2);
}

TEST(ClassRules, TheStatusWords)
{
    EXPECT_EQ(statusWord(0), QStringLiteral("notBeginLive"));
    EXPECT_EQ(statusWord(1), QStringLiteral("beginLive"));
    EXPECT_EQ(statusWord(4), QStringLiteral("finishLive"));
    EXPECT_EQ(statusWord(2), QString());
    EXPECT_EQ(statusWord(3), QString());
}

TEST(ClassRules, ACountDownIsRestoredWithMoreThanTenSecondsLeft)
{
    struct Case
    {
        qint64 start;
        int wait;
        qint64 date;
        std::optional<qint64> left;
    };
    const qint64 t = 1765000000000;
    const QList<Case> cases{
        {t, 60, t + 55000, std::nullopt}, // 5 s left
        {t, 60, t + 49000, 11},
        {t, 60, t + 50000, std::nullopt}, // exactly 10
        {t, 60, t + 49999, 11},           // integer division of the elapsed time
        {t, 60, t + 1000, 59},
        {0, 60, t, std::nullopt},         // no countdown runs
        {t, 0, t, std::nullopt},
        {t, 60, t - 20000, 80},           // a server date before the start
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date - c.start);
        EXPECT_EQ(countDownLeft(c.start, c.wait, c.date), c.left);
    }
}
