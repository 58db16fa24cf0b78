/*
 * Functions without state that turn times and status numbers into what the views show.
 */
#include "livestatusrules.h"

#include <algorithm>

namespace livestatusrules {

// Both bounds belong to the class: exactly startMs or endMs gives 0.
int classTime(qint64 serverNowMs, qint64 startMs, qint64 endMs)
{
    if (serverNowMs < startMs)
        return -1;
    if (serverNowMs > endMs)
        return 1;
    return 0;
}

// Start 100000 ms, local time 70 s and offset 5000 ms give 100 - (70 - 5) = 35; a past start gives
// 0.
int secondsToStart(qint64 startMs, qint64 localNowSecs, qint64 offsetMs)
{
    return int(std::max<qint64>(0, startMs / 1000 - (localNowSecs - offsetMs / 1000)));
}

std::optional<BeginView> beginViewFor(int liveStatus, int classTime)
{
    switch (liveStatus) {
    case 0:
        return BeginView{0, true};
    case 4:
        return BeginView{stateAfterClassOver(classTime), false};
    case 1:
        return BeginView{2, false};
    default:
        return std::nullopt;
    }
}

int stateAfterClassOver(int classTime)
{
    return classTime == -1 ? 0 : 2;
}

QString statusWord(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("notBeginLive");
    case 1:
        return QStringLiteral("beginLive");
    case 4:
        return QStringLiteral("finishLive");
    default:
        return QString();
    }
}

// With a wait of 30, 15 seconds gone leave 15, but 20 gone leave 10, which already counts as
// nothing left.
std::optional<qint64> countDownLeft(qint64 startMs, int waitSecs, qint64 dateMs)
{
    if (startMs == 0 || waitSecs == 0)
        return std::nullopt;
    const qint64 left = qint64(waitSecs) - (dateMs - startMs) / 1000;
    if (left <= 10)
        return std::nullopt;
    return left;
}

} // namespace livestatusrules
