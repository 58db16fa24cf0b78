// Addresses of courseware on the courseware hosts.
#include <ppt/coursewareaddress.h>

#include <QUrl>

namespace coursewareaddress {

QString idSegment(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString pageUrl(const QString &baseUrl, const QString &id)
{
    const QString segment = idSegment(id);
    return baseUrl + QLatin1Char('/') + segment + QLatin1Char('/') + segment + QStringLiteral(".html");
}

} // namespace coursewareaddress
