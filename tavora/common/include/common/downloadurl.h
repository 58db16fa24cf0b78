// The address that the downloaders fetch for an address given by the service.
#pragma once

#include <QString>

namespace corekit {

// Percent-decodes the address. A decoded text that holds both "host" and "path" and reads as a
// JSON object stands for "https:" + host + path, the path with "/" for "\" and a leading "/";
// any other decoded text is the address itself.
QString normalizeDownloadUrl(const QString &address);

// Whether the downloaders fetch the address at all: its normalised form is an http or https
// address. Any other scheme (file:, qrc:, data: ...) is never fetched.
bool isFetchableUrl(const QString &address);

} // namespace corekit
