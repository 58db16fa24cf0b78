// Digests, request signatures, Base64, random keys and the key texts of the installation.
#pragma once

#include <corekit/corekit_global.h>

#include <QByteArray>
#include <QMap>
#include <QString>

namespace totalcommon {

// Indexes of the key texts that the key library supplies.
enum SecretIndex {
    AppId = 0,            // sent as "app_id" by every signed request
    SignKey = 1,          // HMAC-SHA256 key of "sign"
    SavedInfoKey = 2,     // key of the saved account password
    StudentTicketKey = 3, // appended to a student's web ticket before its MD5
    TeacherTicketKey = 4, // the same for a teacher
};

// MD5 as 32 lower-case hex digits; the text form digests the text's UTF-8 bytes.
COREKIT_EXPORT QString toMD5(const QString &text);
COREKIT_EXPORT QString toMD5(const QByteArray &bytes);

// HMAC-SHA256 of the data's UTF-8 bytes as 64 lower-case hex digits. With keyIsHex false
// the key is all UTF-8 bytes of the key text. With keyIsHex true the text is hex-decoded
// (non-hex characters skipped) and the key is at most the first 64 decoded bytes, ending
// before the first zero byte.
COREKIT_EXPORT QString hMacSha256(const QString &data, const QString &key, bool keyIsHex);

// 16 random bytes as 32 lower-case hex digits; empty (and a log line) if the random
// generator fails, never a predictable key.
COREKIT_EXPORT QString generatAesKey();

// The key text of the index from the key library, unchanged; a missing key gives an
// empty text and a warning line in the log file (once per index and process).
COREKIT_EXPORT QString getSecretKey(SecretIndex index);

// The text that a signed request signs: every parameter except "sign" as key=value, in
// ascending key order, joined by "&", values as they are (no URL encoding).
COREKIT_EXPORT QString signingText(const QMap<QString, QString> &params);

// The "sign" of the parameters: hMacSha256(signingText(params), key text 1, false).
COREKIT_EXPORT QString signParameters(const QMap<QString, QString> &params);

// A signed GET query or form body: every parameter except "sign" in ascending key order, then
// "sign" (signParameters), as key=value joined by "&", keys and values percent-encoded (a value
// holding "&" or "=" stays one value). The sign is over the raw values, which is what the
// service checks once it has decoded the text.
COREKIT_EXPORT QString signedQuery(const QMap<QString, QString> &params);

} // namespace totalcommon

namespace corekit {

// Standard Base64 with "=" padding and no line breaks, of the text's UTF-8 bytes; any length.
COREKIT_EXPORT QString toBase64(const QString &text);
// Decodes standard Base64; characters outside the alphabet (line breaks, blanks) are skipped.
COREKIT_EXPORT QByteArray fromBase64(const QString &text);

} // namespace corekit
