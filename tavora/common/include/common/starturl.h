// The start URL of a start from a web page ("tavora://..."), which hands login data over.
#pragma once

#include <QString>

namespace corekit {

// The query text (key=value pairs joined by "&") that the start URL or hand-over text carries:
// without a leading "tavora://", a text holding "ticket" is percent-decoded, any other is Base64;
// the bytes are read as UTF-8.
QString decodeStartUrl(const QString &text);

} // namespace corekit
