// SHA-256 and Ed25519 through OpenSSL 3's EVP interfaces.
#include "evpcrypto.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace packagecheck::evp {

namespace {

// Wraps OpenSSL's objects in unique_ptr types whose deleters call the matching free function, so
// every early return releases them. Both key functions go through one PEM reader that yields a key
// only if it is Ed25519, and the file digest is built up chunk by chunk. Failures are reported as
// an empty result or false.
struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

Key readEd25519Key(const QByteArray &pem)
{
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    if (!bio)
        return Key();
    Key key(PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr));
    // The parsed key does not refer to the buffer, so the BIO can go whether or not parsing
    // succeeded.
    BIO_free(bio);
    // PEM can hold other kinds of public key, such as RSA; those are dropped and look the same to
    // callers as unreadable text.
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

} // namespace

QByteArray fileSha256Hex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    Context context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return QByteArray();
    // Reading 65536 bytes at a time keeps memory use constant for large files.
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0)
            return QByteArray();
        // An empty file ends here on the first read and still gets a digest, so an empty result
        // only means failure.
        if (read == 0)
            break;
        if (EVP_DigestUpdate(context.get(), chunk.constData(), size_t(read)) != 1)
            return QByteArray();
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return QByteArray();
    // The 32 digest bytes become 64 hex characters.
    return QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
}

bool isEd25519PublicKey(const QByteArray &pem)
{
    return bool(readEd25519Key(pem));
}

bool verifyEd25519(const QByteArray &pem, const QByteArray &data, const QByteArray &signature)
{
    const Key key = readEd25519Key(pem);
    Context context(EVP_MD_CTX_new());
    // Ed25519 signs the message itself: no digest is named, and it is verified in one call.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match; OpenSSL gives 0 or a negative value for a mismatch or an error, and a
    // plain truth test would accept the negative ones.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()))
           == 1;
}

} // namespace packagecheck::evp
