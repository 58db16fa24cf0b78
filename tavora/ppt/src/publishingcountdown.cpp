// The publishing countdown's arithmetic.
#include "publishingcountdown.h"

#include <common/numbertext.h>

#include <limits>

namespace publishingcountdown {

int remainingSeconds(int length, qint64 startMs, qint64 nowMs)
{
    // With length 90 and 30999 ms gone, 30 seconds count as elapsed and 60 remain.
    const qint64 remaining = length - (nowMs - startMs) / 1000;
    // Clamped in 64 bits first, so that a far-off clock cannot wrap the int.
    return static_cast<int>(qBound<qint64>(std::numeric_limits<int>::min(), remaining, std::numeric_limits<int>::max()));
}

QString timeText(int seconds)
{
    const int value = qMax(0, seconds);
    return QString::number(value / 60) + QLatin1Char(':') + corekit::zeroPadNumber(2, value % 60);
}

} // namespace publishingcountdown
