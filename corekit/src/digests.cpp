// Digests, signatures and Base64 over OpenSSL's EVP and HMAC one-shot calls (no deprecated APIs).
#include <corekit/digests.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>

#include <textfold/textfold.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <QStringList>
#include <QUrl>

#include <atomic>
#include <cstring>

namespace totalcommon {

// Turns text and bytes into hex digests, keyed signatures and Base64 text. A signed request runs
// from signedQuery() to signParameters(), which joins the pairs with signingText(), fetches the
// key by index and hands both to hMacSha256(). The signature covers the raw values while the query
// carries percent-encoded ones, so a receiver has to decode before it compares. Both texts skip an
// existing sign entry and take the pairs in the map's key order. A failed digest, HMAC or random
// call comes back as an empty string.
QString toMD5(const QString &text)
{
    return toMD5(text.toUtf8());
}

QString toMD5(const QByteArray &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    QString hex;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // The chain stops at the first step that fails, a null context included, and hex then stays
    // empty.
    if (ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1
        && EVP_DigestUpdate(ctx, bytes.constData(), static_cast<size_t>(bytes.size())) == 1
        && EVP_DigestFinal_ex(ctx, digest, &length) == 1) {
        hex = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(digest), static_cast<int>(length)).toHex());
    }
    // EVP_MD_CTX_free() accepts null, so a failed allocation needs no branch of its own.
    EVP_MD_CTX_free(ctx);
    return hex;
}

QString hMacSha256(const QString &data, const QString &key, bool keyIsHex)
{
    QByteArray keyBytes;
    if (keyIsHex) {
        // A C-string key of at most 64 bytes: a decoded zero byte ends it.
        const QByteArray decoded = QByteArray::fromHex(key.toUtf8());
        // One byte more than the 64 that can be copied, so a zero is left for strlen() to stop at.
        // The hex text "4100ff" decodes to 41 00 FF and gives a key of one byte, 41.
        char buffer[65] = {};
        std::memcpy(buffer, decoded.constData(), static_cast<size_t>(qMin(decoded.size(), 64)));
        keyBytes = QByteArray(buffer, static_cast<int>(std::strlen(buffer)));
    } else {
        keyBytes = key.toUtf8();
    }
    const QByteArray dataBytes = data.toUtf8();

    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // constData() of an empty array is a valid "" pointer, which HMAC() needs for an empty key.
    if (!HMAC(EVP_sha256(), keyBytes.constData(), keyBytes.size(),
              reinterpret_cast<const unsigned char *>(dataBytes.constData()),
              static_cast<size_t>(dataBytes.size()), mac, &length)) {
        CoreKit::Instance()->logMsg(QStringLiteral("totalcommon::hMacSha256: HMAC failed"),
                                    QStringLiteral("digests"));
        return QString();
    }
    // The 32 bytes of SHA-256 become 64 lowercase hex digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(mac), static_cast<int>(length)).toHex());
}

QString generatAesKey()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        CoreKit::Instance()->logMsg(QStringLiteral("totalcommon::generatAesKey: the random generator failed"),
                                    QStringLiteral("digests"));
        return QString();
    }
    // 16 random bytes give 32 hex digits; code that needs the raw 128-bit key has to decode them
    // first.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
}

QString getSecretKey(SecretIndex index)
{
    const int i = static_cast<int>(index);
    const QString text = textfold::formatBegin()->formatEnd(i);
    if (text.isEmpty()) {
        // Once per index: callers sign every request, and one line says enough.
        static std::atomic<unsigned> warned{0};
        // One bit per index: index 3 uses bit value 8. An index outside 0 to 31 gets 0, because a
        // shift that wide is undefined, and its warning is then logged on each call.
        const unsigned bit = (i >= 0 && i < 32) ? (1u << i) : 0u;
        // fetch_or() sets the bit and returns the former bits in one step, so of two threads that
        // meet the same index only one logs.
        if (bit == 0 || !(warned.fetch_or(bit) & bit)) {
            CoreKit::Instance()->logMsg(
                QStringLiteral("[WARN] totalcommon::getSecretKey: no key text for index %1 "
                               "(set TAVORA_KEY_%1 or the key %1 of [keys] in %2); using an empty text")
                    .arg(i)
                    .arg(textfold::keyFilePath()),
                QStringLiteral("textfold"));
        }
    }
    return text;
}

QString signingText(const QMap<QString, QString> &params)
{
    QStringList pairs;
    // QMap iterates in ascending key order, so the order of insertion has no effect on the
    // signature: b=2 and a=1 give "a=1&b=2".
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (it.key() == HttpConst::Sign)
            continue;
        pairs.append(it.key() + QLatin1Char('=') + it.value());
    }
    return pairs.join(QLatin1Char('&'));
}

QString signParameters(const QMap<QString, QString> &params)
{
    return hMacSha256(signingText(params), getSecretKey(SignKey), false);
}

QString signedQuery(const QMap<QString, QString> &params)
{
    // Key and value are encoded apart, before the '=' goes in, so a '&' or '=' inside a value
    // cannot split the pair: "x&y" is sent as "x%26y".
    const auto pair = [](const QString &key, const QString &value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    };
    QStringList pairs;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (it.key() != HttpConst::Sign)
            pairs.append(pair(it.key(), it.value()));
    }
    // The fresh signature goes last and takes the place of any sign entry the caller passed in.
    pairs.append(pair(HttpConst::Sign, signParameters(params)));
    return pairs.join(QLatin1Char('&'));
}

} // namespace totalcommon

namespace corekit {

QString toBase64(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Sized from the input: 4 characters per started group of 3 bytes, plus the final NUL.
    QByteArray encoded(4 * ((bytes.size() + 2) / 3) + 1, Qt::Uninitialized);
    // EVP_EncodeBlock() writes a final NUL but leaves it out of the returned length. For 5 input
    // bytes the buffer is 4 * (7 / 3) + 1 = 9, the result is 8, and truncate() drops the NUL.
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(encoded.data()),
                                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                                       bytes.size());
    encoded.truncate(qMax(length, 0));
    return QString::fromLatin1(encoded);
}

QByteArray fromBase64(const QString &text)
{
    return QByteArray::fromBase64(text.toUtf8());
}

} // namespace corekit
