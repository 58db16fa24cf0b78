// The live status's pure rules: the class time, the seconds to the start, the class-begin view
// of a room entered, the records' words and the countdown left of a joined room.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace livestatusrules {

// The server's present time: the local time minus the offset (local clock minus server clock).
inline qint64 serverNow(qint64 localNowMs, qint64 offsetMs)
{
    return localNowMs - offsetMs;
}
// -1 before the start, 0 within the class time (both bounds included), 1 after the end.
int classTime(qint64 serverNowMs, qint64 startMs, qint64 endMs);
// Seconds from the server's present to the start, at least 0 (whole seconds of each).
int secondsToStart(qint64 startMs, qint64 localNowSecs, qint64 offsetMs);

// The class-begin view for the live status a teacher enters a room with: its state and whether
// the button shows its first text ("classbegin") or "rebegin". No view for the statuses 2 and 3.
struct BeginView
{
    int state;
    bool firstText;
};
std::optional<BeginView> beginViewFor(int liveStatus, int classTime);
// The class-begin view's state after class over: waiting before the start, over otherwise.
int stateAfterClassOver(int classTime);

// The word of the live-status record: "notBeginLive", "beginLive", "finishLive", else empty.
QString statusWord(int status);

// The seconds a restored count-down has left, or none when it is not restored: a count-down runs
// (both start and wait are set) and more than 10 seconds are left at the answer's date.
std::optional<qint64> countDownLeft(qint64 startMs, int waitSecs, qint64 dateMs);

} // namespace livestatusrules
