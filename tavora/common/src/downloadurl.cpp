/*
 * Turns an address into a plain URL and tells whether its scheme is http or https. An address is
 * either a URL or a JSON object with "host" and "path", and both may be percent-encoded.
 * isFetchableUrl normalises first, so the scheme is checked on the same text that is requested.
 */
#include <common/downloadurl.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace corekit {

QString normalizeDownloadUrl(const QString &address)
{
    const QString decoded = QUrl::fromPercentEncoding(address.toUtf8());
    if (!decoded.contains(QLatin1String("host")) || !decoded.contains(QLatin1String("path")))
        return decoded;
    // A plain address may hold both words too ("https://ghost.example/xpath.png"): only an
    // object is taken apart.
    const QJsonDocument document = QJsonDocument::fromJson(decoded.toUtf8());
    if (!document.isObject())
        return decoded;
    const QJsonObject object = document.object();
    // The host value brings its own slashes: host "//h" and path "a/b" are joined as "https:",
    // "//h" and "/a/b".
    QString url = QStringLiteral("https:");
    if (object.contains(QLatin1String("host")))
        url += object.value(QLatin1String("host")).toString();
    if (object.contains(QLatin1String("path"))) {
        QString path = object.value(QLatin1String("path")).toString();
        // Backslashes are turned before the check for a leading slash, so a path starting with a
        // backslash does not get a second slash.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!path.startsWith(QLatin1Char('/')))
            path.prepend(QLatin1Char('/'));
        url += path;
    }
    return url;
}

bool isFetchableUrl(const QString &address)
{
    const QString scheme = QUrl(normalizeDownloadUrl(address), QUrl::TolerantMode).scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace corekit
