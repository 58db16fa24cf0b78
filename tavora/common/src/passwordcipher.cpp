/*
 * Encrypts a text to hexadecimal digits with AES-128 in ECB mode and decrypts it again. Both
 * directions check the key with keyBytes() and share runBlocks(), which handles whole blocks; the
 * padding is added and removed by the two public functions. Failures come back as an empty string,
 * and a bad key is also logged.
 */
#include <common/passwordcipher.h>

#include <corekit/corekit.h>

#include <openssl/evp.h>

#include <QByteArray>

#include <cstdio>
#include <memory>

namespace corekit {

namespace {

const int BlockSize = 16;

// The first 16 bytes of the decoded key text; empty when there are fewer.
QByteArray keyBytes(const QString &hexKey)
{
    const QByteArray key = QByteArray::fromHex(hexKey.toUtf8());
    // Digits beyond the first 32 have no effect on the key.
    return key.size() < BlockSize ? QByteArray() : key.left(BlockSize);
}

void reportBadKey(const char *function)
{
    std::fputs("Unable to set encryption key in AES...\n", stderr);
    CoreKit::Instance()->logMsg(QStringLiteral("%1: the key text is not 32 hexadecimal digits").arg(QLatin1String(function)),
                                QStringLiteral("tavora"));
}

// Whole blocks in, the same number of bytes out; no padding is added or removed here.
QByteArray runBlocks(const QByteArray &key, const QByteArray &input, bool encrypt)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The extra block is room that EVP_CipherUpdate may need beyond the input length; truncate()
    // below cuts the result to what was written.
    QByteArray output(input.size() + BlockSize, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    // The order matters: each step runs only if the one before succeeded. With padding left on,
    // OpenSSL would pad the blocks a second time when encrypting.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1
        || EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(output.data()), &written,
                            reinterpret_cast<const unsigned char *>(input.constData()), input.size())
               != 1
        || EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(output.data()) + written, &last) != 1)
        return QByteArray();
    output.truncate(written + last);
    return output;
}

} // namespace

QString aesEncryptToHex(const QString &plain, const QString &hexKey)
{
    const QByteArray key = keyBytes(hexKey);
    if (key.isEmpty()) {
        reportBadKey("aesEncryptToHex");
        return QString();
    }
    QByteArray bytes = plain.toUtf8();
    // The text ends at its first zero character: what follows is not encrypted and does not come
    // back.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Five bytes get 11 bytes of value 11. A full block of 16 gets another 16, so the last byte is
    // a padding length in every case.
    const int padding = BlockSize - bytes.size() % BlockSize; // 1 to 16
    bytes.append(padding, char(padding));
    // Even an empty text gives one block, or 32 digits, so an empty result here means failure.
    return QString::fromLatin1(runBlocks(key, bytes, true).toHex());
}

QString aesDecryptFromHex(const QString &hexCipher, const QString &hexKey)
{
    const QByteArray key = keyBytes(hexKey);
    if (key.isEmpty()) {
        reportBadKey("aesDecryptFromHex");
        return QString();
    }
    const QByteArray cipher = QByteArray::fromHex(hexCipher.toUtf8());
    // Padded text fills whole blocks and takes at least one, so other lengths cannot come from
    // aesEncryptToHex().
    if (cipher.isEmpty() || cipher.size() % BlockSize != 0)
        return QString();
    QByteArray plain = runBlocks(key, cipher, false);
    // The last byte holds the padding length; quint8 keeps values above 127 from turning negative.
    // A failed decryption gives 0 and is refused below.
    const int padding = plain.isEmpty() ? 0 : quint8(plain.back());
    // An empty result can mean a failure or an empty text, and the caller cannot tell them apart.
    if (padding < 1 || padding > BlockSize || padding > plain.size())
        return QString();
    plain.chop(padding);
    return QString::fromUtf8(plain);
}

} // namespace corekit
