// ISO date-time texts of the service shown in local time.
#include <corekit/kxtimeutils.h>

#include <QDateTime>

KXTimeUtils::KXTimeUtils()
    : QObject(nullptr)
{
}

KXTimeUtils::~KXTimeUtils() = default;

QString KXTimeUtils::iso2LocalTimeString(QString text, const QString &format)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        return QString();
    // The written date and clock time count as UTC whatever suffix the text has: keep them as
    // local time, then add the local offset that applies at that moment.
    time.setTimeSpec(Qt::LocalTime);
    const qint64 seconds = time.toSecsSinceEpoch();
    time.setSecsSinceEpoch(seconds + time.offsetFromUtc());
    return time.toString(format);
}
