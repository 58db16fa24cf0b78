// The store's request signature and the digests it relies on (OpenSSL's EVP interfaces).
#include "signature.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace osskit {

namespace {

std::string base64(const unsigned char *bytes, int length)
{
    // Four characters for each started group of three bytes, plus the terminator EVP_EncodeBlock
    // writes. A 20-byte SHA-1 gives 4 * 7 + 1 = 29 bytes, of which the 28 returned as written are
    // kept.
    std::vector<unsigned char> out(4 * ((length + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(out.data(), bytes, length);
    return std::string(reinterpret_cast<const char *>(out.data()), static_cast<size_t>(written));
}

} // namespace

std::string stringToSign(const SignedParts &parts)
{
    // Empty digest and type still take up their lines. A plain GET signs "GET", two empty lines,
    // the date and the resource, which has no newline after it.
    std::string text = parts.method + '\n' + parts.contentMd5 + '\n' + parts.contentType + '\n' + parts.date + '\n';
    if (!parts.securityToken.empty())
        text += "x-oss-security-token:" + parts.securityToken + '\n';
    return text + parts.resource;
}

// The secret is used only as the HMAC key; the result carries the key id and the digest. The parts
// must match the headers sent, character for character.
std::string authorization(const std::string &keyId, const std::string &secret, const SignedParts &parts)
{
    const std::string text = stringToSign(parts);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char *>(text.data()),
         text.size(), digest, &length);
    return "OSS " + keyId + ':' + base64(digest, static_cast<int>(length));
}

std::string httpDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Fixed English names, because strftime would follow the process's locale and HTTP dates must
    // not.
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The 16-byte digest gives 24 characters ending in "==".
std::string md5Base64(const std::string &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return base64(digest, static_cast<int>(length));
}

// Hashes the range in blocks of 64 KiB, so memory use does not depend on its length, then seeks
// back to offset so that the same handle can be sent next.
bool fileMd5Base64(std::FILE *file, int64_t offset, int64_t length, std::string *digest)
{
    if (fseeko(file, offset, SEEK_SET) != 0)
        return false;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    std::vector<char> buffer(64 * 1024);
    int64_t left = length;
    bool ok = true;
    while (left > 0) {
        // The last block is cut to what is left: 100000 bytes are read as 65536 and then 34464.
        const size_t want = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(buffer.size())));
        const size_t got = std::fread(buffer.data(), 1, want, file);
        // A short but non-zero count is hashed and the loop goes on. Zero means the file ended or
        // failed before the range did.
        if (got == 0) {
            ok = false;
            break;
        }
        EVP_DigestUpdate(context, buffer.data(), got);
        left -= static_cast<int64_t>(got);
    }
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context, bytes, &size);
    EVP_MD_CTX_free(context);
    // On a failed read *digest keeps its old value, so callers must check the result first.
    if (ok)
        *digest = base64(bytes, static_cast<int>(size));
    return ok && fseeko(file, offset, SEEK_SET) == 0;
}

} // namespace osskit
