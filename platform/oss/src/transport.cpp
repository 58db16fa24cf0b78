// The kit's HTTP exchange over libcurl: TLS always verified (system CAs and the "ca" folders),
// the body streamed from memory or a file range, the answer's headers and body kept.
#include "transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace osskit {

namespace {

// The progress of one body through readBody's repeated calls. It lives on perform's stack, which
// is enough because curl_easy_perform returns only when the transfer is over.
struct BodySource
{
    const HttpRequest *request;
    size_t memoryOffset = 0;
    int64_t fileLeft = 0;
    bool fileFailed = false;
};

size_t readBody(char *buffer, size_t size, size_t count, void *user)
{
    auto *source = static_cast<BodySource *>(user);
    const size_t room = size * count;
    if (source->request->file) {
        // Capped by what is left of the range, so bytes after it are not sent: with 100 left and
        // room for 65536, 100 are read. Once nothing is left, returning 0 tells curl that the body
        // is complete.
        const size_t want = static_cast<size_t>(std::min<int64_t>(source->fileLeft, static_cast<int64_t>(room)));
        if (want == 0)
            return 0;
        const size_t got = std::fread(buffer, 1, want, source->request->file);
        if (got == 0) {
            source->fileFailed = true; // shorter than announced: the request must not end as complete
            return CURL_READFUNC_ABORT;
        }
        source->fileLeft -= static_cast<int64_t>(got);
        return got;
    }
    const std::string &memory = source->request->memory;
    // At the end of the string this becomes 0, which is curl's sign for the end of the body.
    const size_t n = std::min(room, memory.size() - source->memoryOffset);
    std::memcpy(buffer, memory.data() + source->memoryOffset, n);
    source->memoryOffset += n;
    return n;
}

// Curl takes a count other than the one it passed as an error and stops, so the full size is
// returned. The answer collects in memory as a whole.
size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    static_cast<std::string *>(user)->append(data, size * count);
    return size * count;
}

// Curl passes one header line at a time, without a terminator, hence the copy by length. The full
// size is returned for skipped lines too, or the transfer would stop.
size_t writeHeader(char *data, size_t size, size_t count, void *user)
{
    auto *headers = static_cast<std::vector<std::pair<std::string, std::string>> *>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear(); // a new status line (after a 100 Continue) starts the answer's headers anew
        return size * count;
    }
    const size_t colon = line.find(':');
    // The empty line that closes the headers has no colon and is skipped here.
    if (colon == std::string::npos)
        return size * count;
    std::string name = line.substr(0, colon);
    // Names are stored in lower case, because servers may vary theirs.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    value.erase(value.begin(), std::find_if(value.begin(), value.end(), notBlank));
    // Also removes the CR and LF at the end of the line, which count as space.
    value.erase(std::find_if(value.rbegin(), value.rend(), notBlank).base(), value.end());
    headers->emplace_back(name, value);
    return size * count;
}

// Curl calls this while it sets up a TLS connection, before the handshake, so the added
// certificates join the ones curl has loaded itself.
CURLcode sslContextReady(CURL *, void *sslContext, void *)
{
    addTrustedCertificates(sslContext);
    return CURLE_OK;
}

} // namespace

// Returns true once a complete answer has arrived, whatever its status: a 403 is a true with
// status 403. False means the exchange itself failed, and response->error says why.
bool perform(aos_http_controller_t *ctl, const HttpRequest &request, HttpResponse *response)
{
    CURL *curl = static_cast<CURL *>(ctl->handle);
    if (!curl) {
        response->error = "the HTTP controller has no handle";
        return false;
    }
    // A reset keeps the handle's connection, so the calls of one run share it.
    curl_easy_reset(curl);
    // Starts empty because curl does not write a text for every failure; the error message below
    // tests for that.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for timeouts, which would be unsafe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, sslContextReady);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(ctl->connect_timeout_s));
    // Together with the next option this gives up when less than one byte a second moves for
    // low_speed_time_s seconds. There is no limit on the total time, so a long upload that keeps
    // moving is not cut off.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(ctl->low_speed_time_s));
    // The signature is made for this bucket and key, so a redirect is handed back as a non-2xx
    // status instead of being followed.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");

    BodySource source{&request};
    source.fileLeft = request.fileLength;
    const curl_off_t bodySize = request.file ? request.fileLength : static_cast<curl_off_t>(request.memory.size());
    const bool hasBody = request.method == "PUT" || request.method == "POST";
    if (hasBody) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        // With the size known, curl sends a Content-Length instead of chunked encoding.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, bodySize);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);
        curl_easy_setopt(curl, CURLOPT_READDATA, &source);
        // A part in as few writes (and TLS records) as its size allows.
        curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, 256L * 1024);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    // CURLOPT_UPLOAD makes curl issue a PUT, so a POST has to be named here, and so does DELETE.
    // GET and PUT are already what curl sends.
    if (request.method != "GET" && request.method != "PUT")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());

    curl_slist *headers = nullptr;
    for (const std::string &header : request.headers)
        headers = curl_slist_append(headers, header.c_str());
    // The store signs what is sent: no header of curl's own beside ours.
    headers = curl_slist_append(headers, "Expect:");
    headers = curl_slist_append(headers, "Accept:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response->body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, writeHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response->headers);

    const CURLcode result = curl_easy_perform(curl);
    // Curl keeps just the pointer to the list, so it may be freed only after the transfer.
    curl_slist_free_all(headers);
    if (result != CURLE_OK || source.fileFailed) {
        // Checked first, because curl's own text would merely say that a callback aborted the
        // transfer.
        response->error = source.fileFailed ? std::string("the file ended before its range did")
                                            : std::string(curl_easy_strerror(result)) + (errorText[0] ? ": " : "")
                                                  + errorText;
        return false;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response->status);
    return true;
}

} // namespace osskit
