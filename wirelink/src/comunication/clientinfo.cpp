// What a join request tells the server of the client: its system and its version.
#include "clientinfo.h"

#include <corekit/totalcommon.h>

#include <QSysInfo>

namespace clientinfo {

QString osName(const QString &prettyProductName)
{
    const QString lower = prettyProductName.toLower();
    return lower.contains(QLatin1String("win")) ? QStringLiteral("Windows") : lower;
}

QString osName()
{
    return osName(QSysInfo::prettyProductName());
}

QString osVersion()
{
    return QSysInfo::productVersion();
}

QString clientVersion()
{
    return QString::number(totalcommon::productVersionToInt(totalcommon::getProductVersion()));
}

} // namespace clientinfo
