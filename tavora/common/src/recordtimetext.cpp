#include "recordtimetext.h"

#include <QTime>

namespace corekit {

QString recordTimeText(qint64 durationMs, qint64 positionMs)
{
    const qint64 remaining = durationMs == positionMs ? durationMs : qMax<qint64>(0, durationMs - positionMs);
    // In a time format two apostrophes stand for one.
    return QTime(0, 0).addMSecs(static_cast<int>(remaining)).toString(QStringLiteral("mm''''ss"));
}

} // namespace corekit
