// One HTTP exchange of the kit over libcurl, blocking, on the controller's kept connection.
#pragma once

#include <oss/aos.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace osskit {

struct HttpRequest
{
    std::string method;
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    // The body: memory, or a byte range of an open file (file not null).
    std::string memory;
    std::FILE *file = nullptr;
    int64_t fileOffset = 0;
    int64_t fileLength = 0;
};

struct HttpResponse
{
    long status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // lower-case names
    std::string error;                                        // why no answer came
};

// False with response->error when no answer came (connection, TLS, time-out, a file read).
bool perform(aos_http_controller_t *ctl, const HttpRequest &request, HttpResponse *response);

// Adds the certificates of the "ca" folders to a TLS context that curl is setting up.
void addTrustedCertificates(void *sslContext);

} // namespace osskit
