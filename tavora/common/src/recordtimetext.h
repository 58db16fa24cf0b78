// The text of the reading recording's remaining time.
#pragma once

#include <QString>

namespace corekit {

// duration - position as "mm''ss" (two apostrophes); the whole duration when the two are equal,
// and 00''00 once the position has passed the end.
QString recordTimeText(qint64 durationMs, qint64 positionMs);

} // namespace corekit
