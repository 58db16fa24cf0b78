// What the three downloaders share: the request of an address, the trusted CAs, the failure rule.
#pragma once

#include <QNetworkRequest>
#include <QString>

class QNetworkReply;

namespace downloads {

// The GET request of the normalised address, with no settings of its own. Only http and https
// are fetched: an address of another scheme (file:, qrc:, data: ...) gets a request that the
// network stack refuses as an unknown protocol, so it fails like any other bad address.
QNetworkRequest requestFor(const QString &address);

// Trusts the system CAs and the application's "ca" folder for the downloads (once per process).
void trustApplicationCas();

// A network error or an HTTP status of 400 and above.
bool failed(const QNetworkReply *reply);
QString failureText(const QNetworkReply *reply);

} // namespace downloads
