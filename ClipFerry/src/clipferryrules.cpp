/*
 * Works out upload parts, percentages and ages from the arguments alone; the one thing changed
 * outside is the caller's first-reading flag.
 */
#include "clipferryrules.h"

namespace ClipFerry {

QVector<PartRange> partPlan(qint64 size)
{
    QVector<PartRange> parts;
    if (size <= 0)
        return parts;
    // Rounded up: 250000 bytes give (250000 + 102399) / 102400 = 3 parts, the last from 204800 to
    // 250000.
    parts.reserve(int((size + PartSize - 1) / PartSize));
    int number = 1;
    for (qint64 first = 0; first < size; first += PartSize)
        parts.append({number++, first, qMin(first + PartSize, size)});
    return parts;
}

int partPercent(qint64 end, qint64 size)
{
    return size > 0 ? int(double(end) / double(size) * 100.0) : 0;
}

bool isFreshReading(bool *firstReading, bool autoStart, qint64 timestamp, qint64 nowMs)
{
    if (*firstReading && !autoStart) {
        *firstReading = false;
        return true;
    }
    return nowMs - timestamp < LiveStatusFreshMs;
}

bool isExpired(qint64 lastFileTime, qint64 nowMs)
{
    return nowMs - lastFileTime > RecordingsExpiryMs;
}

} // namespace ClipFerry
