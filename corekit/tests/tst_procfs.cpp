// The /proc readings behind the sampler: stat lines, machine times, the busy share and name matching.
#include "procfs.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(Procfs, StatLinesGiveUserPlusSystemTimeAndTheState)
{
    struct Case
    {
        const char *line;
        bool ok;
        quint64 ticks;
        char state;
    };
    const Case cases[] = {
        {"42 (tavora) S 1 42 42 0 -1 4194304 100 0 0 0 17 5 0 0 20 0 1 0 100 1000 10", true, 22, 'S'},
        // The command name may hold spaces and parentheses of its own.
        {"7 (a) b (c)) R 1 7 7 0 -1 0 0 0 0 0 300 200 0 0 20 0 1 0 1 1 1", true, 500, 'R'},
        {"9 (gone) Z 1 9 9 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 1 0 0", true, 2, 'Z'},
        {"9 (short) S 1 2 3", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case &c : cases) {
        quint64 ticks = 0;
        char state = 0;
        EXPECT_EQ(procfs::parseStatLine(QByteArray(c.line), &ticks, &state), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(ticks, c.ticks) << c.line;
            EXPECT_EQ(state, c.state) << c.line;
        }
    }
}

TEST(Procfs, BusyShareOfTheMachine)
{
    procfs::MachineTimes first;
    ASSERT_TRUE(procfs::parseMachineLine("cpu  100 0 100 700 100 0 0 0 0 0", &first));
    EXPECT_EQ(first.idle, 800u);
    EXPECT_EQ(first.total, 1000u);

    procfs::MachineTimes second;
    ASSERT_TRUE(procfs::parseMachineLine("cpu  250 0 150 1000 100 0 0 0 50 0", &second));
    // 500 more in all, 300 of them idle; the guest time is inside user already.
    EXPECT_DOUBLE_EQ(procfs::busyPercent(first, second), 40.0);
    // Counters that did not advance give 0, not a division by zero.
    EXPECT_EQ(procfs::busyPercent(second, second), 0.0);
    EXPECT_FALSE(procfs::parseMachineLine("cpu0 1 2 3 4", &second));

    procfs::MachineTimes now;
    ASSERT_TRUE(procfs::machineTimes(&now));
    EXPECT_GT(now.total, now.idle);
}

TEST(Procfs, NamesCompareWithoutCaseAndWithoutExe)
{
    EXPECT_TRUE(procfs::sameProgramName(QStringLiteral("tavora"), QStringLiteral("tavora.exe")));
    EXPECT_TRUE(procfs::sameProgramName(QStringLiteral("Tavora"), QStringLiteral("TAVORA.EXE")));
    EXPECT_TRUE(procfs::sameProgramName(QStringLiteral("tavora.exe"), QStringLiteral("tavora")));
    EXPECT_FALSE(procfs::sameProgramName(QStringLiteral("tavora2"), QStringLiteral("tavora.exe")));
}

TEST(Procfs, TheTestProcessItself)
{
    bool found = false;
    for (const procfs::ProcessEntry &process : procfs::sameUserProcesses()) {
        if (process.pid == ::getpid()) {
            found = true;
            EXPECT_EQ(process.fileName, QStringLiteral("corekit_tests"));
        }
    }
    EXPECT_TRUE(found);
    quint64 time = 0;
    EXPECT_TRUE(procfs::processCpuTime(::getpid(), &time));
    quint64 bytes = 0;
    EXPECT_TRUE(procfs::residentBytes(::getpid(), &bytes));
    EXPECT_GT(bytes, 1024u * 1024u);
}
