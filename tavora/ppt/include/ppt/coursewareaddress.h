// Addresses of courseware on the courseware hosts.
#pragma once

#include <QString>

namespace coursewareaddress {

// The id as one percent-encoded path segment: a server-supplied id holding "/", "..", "?" or "#"
// cannot change which page is loaded; plain ids keep their text.
QString idSegment(const QString &id);

// The viewer page of a classical courseware: base + "/" + id + "/" + id + ".html".
QString pageUrl(const QString &baseUrl, const QString &id);

} // namespace coursewareaddress
