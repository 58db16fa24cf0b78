// The cipher of remembered passwords: AES-128 in ECB mode with PKCS#7 padding, as hexadecimal text.
#pragma once

#include <QString>

namespace corekit {

// The key is the first 16 bytes that the hexadecimal key text decodes to. The UTF-8 bytes of the
// text up to its first zero byte are padded to whole blocks (a full block of 16s when they fill
// their blocks) and enciphered; the result is lower-case hexadecimal. A key text of fewer than 32
// hexadecimal digits cannot be set: the result is empty and the failure is logged.
QString aesEncryptToHex(const QString &plain, const QString &hexKey);

// The reverse. Empty for a key that cannot be set, a cipher text that is empty or not whole
// blocks, or a last byte that is no padding length (0, above 16 or longer than the text).
QString aesDecryptFromHex(const QString &hexCipher, const QString &hexKey);

} // namespace corekit
