// Compact JSON text written straight into a string, character for character as QJsonDocument writes it.
#pragma once

#include <corekit/corekit_global.h>

#include <QString>

class QJsonObject;
class QJsonValue;

// The report writer produces a record for every package the client receives; building a
// QJsonObject and serialising it cost several times what the record is worth. These append
// the same text directly: strings escaped as QJsonDocument escapes them, integers in decimal;
// whatever is rarer (reals, arrays, objects) goes through QJsonDocument itself.
namespace recordjson {

// The text as a JSON string: quotes, backslash and control characters escaped, a lone
// surrogate as \uXXXX, everything else as it stands.
COREKIT_EXPORT void appendString(QString &out, const QString &text);
// In decimal; beyond 2^53, where a JSON value holds a real, as that real.
COREKIT_EXPORT void appendInteger(QString &out, qint64 value);
// Any value but undefined, compact.
COREKIT_EXPORT void appendValue(QString &out, const QJsonValue &value);
COREKIT_EXPORT QString objectText(const QJsonObject &object);

} // namespace recordjson
