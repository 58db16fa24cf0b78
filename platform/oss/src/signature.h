// The store's request signature: an HMAC-SHA1 under the key secret over method, Content-MD5,
// Content-Type, Date, the x-oss-* headers and the resource, sent with the key id.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace osskit {

struct SignedParts
{
    std::string method;
    std::string contentMd5;  // Base64, or empty
    std::string contentType; // or empty
    std::string date;        // RFC 1123, GMT
    std::string securityToken;
    // "/bucket/key" and, when there are any, "?" and the sub-resources in name order, raw.
    std::string resource;
};

// The text that is signed.
std::string stringToSign(const SignedParts &parts);
// "OSS <key id>:<Base64 of the HMAC-SHA1 of the text under the secret>".
std::string authorization(const std::string &keyId, const std::string &secret, const SignedParts &parts);
// The present time as an HTTP date ("Tue, 02 Jan 2024 03:04:05 GMT").
std::string httpDate();
// Base64 of the MD5 of bytes, or of length bytes of a file from offset (false when they cannot be read).
std::string md5Base64(const std::string &bytes);
bool fileMd5Base64(std::FILE *file, int64_t offset, int64_t length, std::string *digest);

} // namespace osskit
