/*
 * Builds the requests and judges the replies in one place, so that the downloaders agree on what
 * may be fetched and what has failed.
 */
#include "downloadrequest.h"

#include <common/downloadurl.h>

#include <corekit/httpsrequest.h>

#include <QNetworkReply>
#include <QUrl>

namespace downloads {

QNetworkRequest requestFor(const QString &address)
{
    QUrl url(corekit::normalizeDownloadUrl(address), QUrl::TolerantMode);
    // "file:/x" ends up as "refused-file:" and an address without a scheme as "refused-none:", so
    // the caller still gets a reply that reports an error.
    if (!corekit::isFetchableUrl(address)) {
        const QString scheme = url.scheme();
        url = QUrl(QStringLiteral("refused-") + (scheme.isEmpty() ? QStringLiteral("none") : scheme)
                   + QStringLiteral(":"));
    }
    return QNetworkRequest(url);
}

void trustApplicationCas()
{
    HTTPSRequest::loadCaCertificates();
}

bool failed(const QNetworkReply *reply)
{
    // Without an HTTP status the attribute is invalid and toInt() gives 0, which is below 400.
    return reply->error() != QNetworkReply::NoError
           || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400;
}

QString failureText(const QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError)
        return QStringLiteral("HTTP status %1").arg(status);
    return reply->errorString();
}

} // namespace downloads
