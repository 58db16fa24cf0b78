// Local display of the service's date-time texts.
#pragma once

#include <corekit/corekit_global.h>

#include <QObject>
#include <QString>

class COREKIT_EXPORT KXTimeUtils : public QObject
{
public:
    KXTimeUtils();
    ~KXTimeUtils() override;

    // The ISO 8601 date and clock time of the text taken as UTC (a zone suffix is disregarded)
    // and shown in local time with the QDateTime format. An unreadable text gives "".
    static QString iso2LocalTimeString(QString text, const QString &format);
};
