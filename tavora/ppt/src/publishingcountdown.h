// The arithmetic of the publishing countdown: what remains of it by the wall clock, and its text.
#pragma once

#include <QString>
#include <QtGlobal>

namespace publishingcountdown {

// Whole seconds left of a countdown of length seconds that started at startMs (milliseconds
// since the epoch), at nowMs: the elapsed milliseconds are truncated to seconds. Zero or less
// means the time is up; a clock set back lengthens what remains, one set forward shortens it.
int remainingSeconds(int length, qint64 startMs, qint64 nowMs);

// Minutes without padding, ":", seconds in two digits: 90 gives "1:30", 5 "0:05", 600 "10:00".
// Below zero reads as 0.
QString timeText(int seconds);

} // namespace publishingcountdown
