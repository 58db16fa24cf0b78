// The kit's calls: each builds the store's REST request (address, sub-resources, signed headers),
// sends it on the controller's connection and turns the answer into a status and results.
#include <oss/oss_api.h>

#include "signature.h"
#include "transport.h"
#include "xmltext.h"

#include <apr_strings.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using osskit::HttpRequest;
using osskit::HttpResponse;

// Bodies up to this size are read into memory; larger ones are streamed from the file.
constexpr int64_t SmallBodyBytes = 1024 * 1024;

// Copies by length, so the source needs no terminator; a null string or null data reads as empty.
std::string text(const aos_string_t *str)
{
    return str && str->data ? std::string(str->data, static_cast<size_t>(str->len)) : std::string();
}

char *pooled(aos_pool_t *pool, const std::string &value)
{
    return apr_pstrmemdup(pool, value.data(), value.size());
}

// The copy lives as long as the pool and is terminated, so callers may also use data as a C
// string.
void setPooled(aos_pool_t *pool, aos_string_t *str, const std::string &value)
{
    str->data = pooled(pool, value);
    str->len = static_cast<int>(value.size());
}

// Every byte but the unreserved ones (and "/" where asked) as %XX.
std::string percentEncoded(const std::string &value, bool keepSlash)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The byte is taken as unsigned so that values above 127 index the hex table correctly: 0xC3
    // gives 12 and 3, written "%C3". A space becomes "%20".
    for (const unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/');
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Tells hosts that cannot take a bucket name in front as a subdomain: localhost, a bracketed IPv6
// address, or digits and dots alone. An empty host also gives true, since no other character is
// found in it.
bool isAddressHost(const std::string &host)
{
    if (host == "localhost" || (!host.empty() && host.front() == '['))
        return true;
    return host.find_first_not_of("0123456789.") == std::string::npos;
}

// One request of a call: what is signed, what is sent.
struct Call
{
    std::string method;
    std::string bucket;
    // Kept raw: requestUrl encodes it for the address, while signedResource signs it unencoded.
    std::string key;
    // (name, raw value) pairs in query order; the sub-resources among them are signed.
    std::vector<std::pair<std::string, std::string>> query;
    // When empty, no Content-Type header is sent, but its line stays in the signed text as an
    // empty one.
    std::string contentType;
    // Must be set before send() is called, because it goes into both the signature and the
    // Content-MD5 header.
    std::string contentMd5;
};

// Builds one of three address forms: a custom domain that already stands for the bucket, the
// bucket as first path segment for address-like hosts, or the bucket as a subdomain. With endpoint
// "localhost:9000", bucket "b" and key "x y", the part after the scheme is
// "localhost:9000/b/x%20y". An endpoint without a scheme gets https.
std::string requestUrl(const oss_config_t *config, const Call &call)
{
    std::string endpoint = text(&config->endpoint);
    std::string scheme = "https";
    const size_t schemeEnd = endpoint.find("://");
    if (schemeEnd != std::string::npos) {
        scheme = endpoint.substr(0, schemeEnd);
        endpoint = endpoint.substr(schemeEnd + 3);
    }
    // Each form below adds its own slash, so trailing ones are dropped to avoid an empty path
    // segment.
    while (!endpoint.empty() && endpoint.back() == '/')
        endpoint.pop_back();
    const size_t colon = endpoint.rfind(':');
    // The port is cut off just for the host test; the address keeps it. A bracketed IPv6 address
    // without a port ends in "]", and its last colon belongs to the address. An empty endpoint has
    // no colon, so back() is not reached on it.
    const std::string host = colon == std::string::npos || endpoint.back() == ']' ? endpoint : endpoint.substr(0, colon);
    std::string url;
    if (config->is_cname)
        url = scheme + "://" + endpoint + '/';
    else if (isAddressHost(host))
        url = scheme + "://" + endpoint + '/' + percentEncoded(call.bucket, false) + '/';
    else
        url = scheme + "://" + call.bucket + '.' + endpoint + '/';
    url += percentEncoded(call.key, true);
    for (size_t i = 0; i < call.query.size(); ++i) {
        url += (i == 0 ? '?' : '&') + call.query[i].first;
        // "uploads" is a bare name without "="; other parameters keep the "=" even when their
        // value is empty.
        if (!call.query[i].second.empty() || call.query[i].first != "uploads")
            url += '=' + percentEncoded(call.query[i].second, false);
    }
    return url;
}

// Picks the sub-resources that belong to the signature and leaves out plain parameters such as
// max-parts. A query of uploadId=X and max-parts=1000 for key "k" in bucket "b" signs
// "/b/k?uploadId=X". Values stay raw here, unlike in requestUrl, and the bucket is present even
// when the address does not show it.
std::string signedResource(const Call &call)
{
    std::vector<std::pair<std::string, std::string>> subs;
    for (const auto &item : call.query) {
        if (item.first == "partNumber" || item.first == "uploadId" || item.first == "uploads")
            subs.push_back(item);
    }
    // The signed order is by name, whatever order the query has in the address.
    std::sort(subs.begin(), subs.end());
    std::string resource = '/' + call.bucket + '/' + call.key;
    for (size_t i = 0; i < subs.size(); ++i)
        resource += (i == 0 ? '?' : '&') + subs[i].first + (subs[i].second.empty() ? "" : '=' + subs[i].second);
    return resource;
}

// Copies the texts into the pool, so the status outlives the strings passed in. The request id
// starts as an empty string rather than null, so it can be printed without a check.
aos_status_t *newStatus(aos_pool_t *pool, int code, const std::string &errorCode, const std::string &message)
{
    auto *status = static_cast<aos_status_t *>(apr_pcalloc(pool, sizeof(aos_status_t)));
    status->code = code;
    status->error_code = pooled(pool, errorCode);
    status->error_msg = pooled(pool, message);
    status->req_id = pooled(pool, "");
    return status;
}

// Sends the call with the request's body (already in `request`) and returns its status;
// response holds the answer.
aos_status_t *send(const oss_request_options_t *options, const Call &call, aos_table_t *extraHeaders,
                   HttpRequest *request, HttpResponse *response, aos_table_t **respHeaders)
{
    aos_pool_t *pool = options->pool;
    const oss_config_t *config = options->config;
    // Checked before anything is signed or sent, so a missing name cannot turn into a request on
    // the bucket or the service itself.
    if (call.bucket.empty() || call.key.empty())
        return newStatus(pool, AOS_ARGUMENT_ERROR, "InvalidArgument", "a bucket and an object key are needed");
    // The date is taken once and kept here, because the Date header below must carry the same text
    // that was signed.
    osskit::SignedParts parts{call.method, call.contentMd5, call.contentType, osskit::httpDate(),
                              text(&config->sts_token), signedResource(call)};
    request->method = call.method;
    request->url = requestUrl(config, call);
    request->headers.push_back("Date: " + parts.date);
    if (!call.contentType.empty())
        request->headers.push_back("Content-Type: " + call.contentType);
    if (!call.contentMd5.empty())
        request->headers.push_back("Content-MD5: " + call.contentMd5);
    // This header pairs with the x-oss-security-token line in stringToSign; both appear under the
    // same condition, and changing one alone would break the signature.
    if (!parts.securityToken.empty())
        request->headers.push_back("x-oss-security-token: " + parts.securityToken);
    request->headers.push_back("Authorization: "
                               + osskit::authorization(text(&config->access_key_id), text(&config->access_key_secret),
                                                       parts));
    if (extraHeaders) {
        // The table is walked as APR's plain entry array, which keeps repeated names as separate
        // headers.
        const apr_array_header_t *entries = apr_table_elts(extraHeaders);
        const auto *items = reinterpret_cast<const apr_table_entry_t *>(entries->elts);
        for (int i = 0; i < entries->nelts; ++i)
            request->headers.push_back(std::string(items[i].key) + ": " + items[i].val);
    }
    // False means that no complete answer came back; an HTTP error status is handled further down.
    // On this path *respHeaders is left untouched.
    if (!osskit::perform(options->ctl, *request, response))
        return newStatus(pool, AOS_HTTP_IO_ERROR, "HttpIoError", response->error);
    if (respHeaders) {
        *respHeaders = apr_table_make(pool, static_cast<int>(response->headers.size()));
        // apr_table_add copies both texts into the pool, so they outlive the response, and it
        // keeps repeated headers where apr_table_set would replace them.
        for (const auto &header : response->headers)
            apr_table_add(*respHeaders, header.first.c_str(), header.second.c_str());
    }
    aos_status_t *status = newStatus(pool, static_cast<int>(response->status), "", "");
    // Error answers carry their details as XML in the body. If no Code element is found, the code
    // becomes "ServerError", and without a Message the whole body serves as the message, as with
    // an HTML page from a proxy.
    if (!aos_status_is_ok(status)) {
        std::string value;
        status->error_code = pooled(pool, osskit::xmlText(response->body, "Code", &value) ? value : "ServerError");
        status->error_msg = pooled(pool, osskit::xmlText(response->body, "Message", &value) ? value : response->body);
        status->req_id = pooled(pool, osskit::xmlText(response->body, "RequestId", &value) ? value : "");
    }
    return status;
}

// The request's memory stays empty, so GET and DELETE go without a body and POST goes with a body
// of length zero.
aos_status_t *sendEmpty(const oss_request_options_t *options, const Call &call, aos_table_t *headers,
                        HttpResponse *response, aos_table_t **respHeaders)
{
    HttpRequest request;
    return send(options, call, headers, &request, response, respHeaders);
}

// Sends length bytes of the file from offset as the call's body, with their Content-MD5.
aos_status_t *sendFileRange(const oss_request_options_t *options, Call call, const std::string &path, int64_t offset,
                            int64_t length, aos_table_t *headers, aos_table_t **respHeaders)
{
    // The handle stays open until send() has returned, because a large body is read from it during
    // the transfer. The call was taken by value, so setting its Content-MD5 below does not touch
    // the caller's copy.
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return newStatus(options->pool, AOS_FILE_ERROR, "OpenFileFail", "the file cannot be opened");
    HttpRequest request;
    aos_status_t *status = nullptr;
    bool readable = true;
    // The digest has to be known before the headers are signed. Up to 1048576 bytes are therefore
    // held in memory and read once; one byte more, and the file is read twice, first for the
    // digest and then for sending.
    if (length <= SmallBodyBytes) {
        // A part is read once, digested and sent from memory.
        request.memory.resize(static_cast<size_t>(length));
        // A file that ends before the range does gives a short count, and no request is sent. A
        // length of zero passes, as zero bytes are wanted and zero are read.
        readable = fseeko(file, offset, SEEK_SET) == 0
                   && std::fread(&request.memory[0], 1, request.memory.size(), file) == request.memory.size();
        call.contentMd5 = osskit::md5Base64(request.memory);
    } else {
        request.file = file;
        request.fileOffset = offset;
        request.fileLength = length;
        // On success this leaves the file positioned at offset again, which is where the transfer
        // starts reading; nothing seeks in between.
        readable = osskit::fileMd5Base64(file, offset, length, &call.contentMd5);
    }
    if (!readable) {
        status = newStatus(options->pool, AOS_FILE_ERROR, "ReadFileFail", "the file's range cannot be read");
    } else {
        HttpResponse response;
        status = send(options, call, headers, &request, &response, respHeaders);
    }
    std::fclose(file);
    return status;
}

// Leaves query, content type and digest empty for the caller to fill in as its request needs.
Call objectCall(const char *method, const aos_string_t *bucket, const aos_string_t *object)
{
    Call call;
    call.method = method;
    call.bucket = text(bucket);
    call.key = text(object);
    return call;
}

} // namespace

// Zeroed memory is a usable start: is_cname is off, and unset strings read as empty through
// text(), so a config without an sts_token sends no token header.
oss_config_t *oss_config_create(aos_pool_t *pool)
{
    return static_cast<oss_config_t *>(apr_pcalloc(pool, sizeof(oss_config_t)));
}

// Only the pool is filled in. The caller must set config and ctl before making a call, since
// send() uses both without a check.
oss_request_options_t *oss_request_options_create(aos_pool_t *pool)
{
    auto *options = static_cast<oss_request_options_t *>(apr_pcalloc(pool, sizeof(oss_request_options_t)));
    options->pool = pool;
    return options;
}

// Starts with no filename and the range 0 to 0, which would describe an empty part.
oss_upload_file_t *oss_create_upload_file(aos_pool_t *pool)
{
    return static_cast<oss_upload_file_t *>(apr_pcalloc(pool, sizeof(oss_upload_file_t)));
}

oss_list_upload_part_params_t *oss_create_list_upload_part_params(aos_pool_t *pool)
{
    auto *params = static_cast<oss_list_upload_part_params_t *>(apr_pcalloc(pool, sizeof(oss_list_upload_part_params_t)));
    // The page size sent as max-parts unless the caller changes it.
    params->max_ret = 1000;
    // Needed despite the zeroed memory: aos_list_add_tail follows head->prev, which would be null
    // here.
    aos_list_init(&params->part_list);
    return params;
}

oss_list_part_content_t *oss_create_list_part_content(aos_pool_t *pool)
{
    auto *part = static_cast<oss_list_part_content_t *>(apr_pcalloc(pool, sizeof(oss_list_part_content_t)));
    aos_list_init(&part->node);
    return part;
}

// The caller fills in part_number and etag and links the node into the list given to
// oss_complete_multipart_upload.
oss_complete_part_content_t *oss_create_complete_part_content(aos_pool_t *pool)
{
    auto *part = static_cast<oss_complete_part_content_t *>(apr_pcalloc(pool, sizeof(oss_complete_part_content_t)));
    aos_list_init(&part->node);
    return part;
}

// Starts an upload and stores its id, copied into the options' pool, in upload_id. The later part,
// list, complete and abort calls have to pass that id for the same bucket and object.
aos_status_t *oss_init_multipart_upload(const oss_request_options_t *options, const aos_string_t *bucket,
                                        const aos_string_t *object, aos_string_t *upload_id, aos_table_t *headers,
                                        aos_table_t **resp_headers)
{
    Call call = objectCall("POST", bucket, object);
    call.query = {{"uploads", ""}};
    HttpResponse response;
    aos_status_t *status = sendEmpty(options, call, headers, &response, resp_headers);
    if (!aos_status_is_ok(status))
        return status;
    std::string id;
    // A 2xx answer without an id is turned into an error, since nothing could be uploaded under
    // it; upload_id is then left unchanged.
    if (!osskit::xmlText(response.body, "UploadId", &id) || id.empty())
        return newStatus(options->pool, AOS_ARGUMENT_ERROR, "InvalidResponse", "the answer holds no upload id");
    setPooled(options->pool, upload_id, id);
    return status;
}

aos_status_t *oss_upload_part_from_file(const oss_request_options_t *options, const aos_string_t *bucket,
                                        const aos_string_t *object, const aos_string_t *upload_id, int part_num,
                                        const oss_upload_file_t *upload_file, aos_table_t **resp_headers)
{
    Call call = objectCall("PUT", bucket, object);
    call.query = {{"partNumber", std::to_string(part_num)}, {"uploadId", text(upload_id)}};
    call.contentType = "application/octet-stream";
    // The range is half-open: file_pos 0 and file_last 5 send bytes 0 to 4, and equal bounds send
    // an empty part. The check also keeps the length from going negative, which sendFileRange
    // would turn into a huge size.
    if (upload_file->file_last < upload_file->file_pos || upload_file->file_pos < 0)
        return newStatus(options->pool, AOS_ARGUMENT_ERROR, "InvalidArgument", "the byte range is reversed");
    return sendFileRange(options, call, text(&upload_file->filename), upload_file->file_pos,
                         upload_file->file_last - upload_file->file_pos, nullptr, resp_headers);
}

// Fetches one page of the uploaded parts and appends it to params->part_list. While truncated is
// set, the caller copies next_part_number_marker to part_number_marker and calls again; with the
// same params, the list then grows page by page. On a failed call params is left as it was.
aos_status_t *oss_list_upload_part(const oss_request_options_t *options, const aos_string_t *bucket,
                                   const aos_string_t *object, const aos_string_t *upload_id,
                                   oss_list_upload_part_params_t *params, aos_table_t **resp_headers)
{
    Call call = objectCall("GET", bucket, object);
    call.query = {{"uploadId", text(upload_id)}, {"max-parts", std::to_string(params->max_ret)}};
    // The first page has no marker, so the parameter is left out instead of being sent empty.
    if (!aos_string_is_empty(&params->part_number_marker))
        call.query.push_back({"part-number-marker", text(&params->part_number_marker)});
    HttpResponse response;
    aos_status_t *status = sendEmpty(options, call, nullptr, &response, resp_headers);
    if (!aos_status_is_ok(status))
        return status;
    aos_pool_t *pool = options->pool;
    std::string value;
    // An answer without IsTruncated counts as the last page, so a paging loop ends.
    params->truncated = osskit::xmlText(response.body, "IsTruncated", &value) && value == "true";
    setPooled(pool, &params->next_part_number_marker,
              osskit::xmlText(response.body, "NextPartNumberMarker", &value) ? value : std::string());
    for (const std::string &element : osskit::xmlElements(response.body, "Part")) {
        // Entries and their texts are allocated in the pool, so they stay valid after the response
        // is gone.
        oss_list_part_content_t *part = oss_create_list_part_content(pool);
        const auto field = [&](const char *tag, aos_string_t *target) {
            std::string fieldText;
            // A missing element gives an empty string, so callers do not meet null data here.
            setPooled(pool, target, osskit::xmlText(element, tag, &fieldText) ? fieldText : std::string());
        };
        field("PartNumber", &part->part_number);
        field("Size", &part->size);
        field("ETag", &part->etag);
        field("LastModified", &part->last_modified);
        aos_list_add_tail(&part->node, &params->part_list);
    }
    return status;
}

aos_status_t *oss_complete_multipart_upload(const oss_request_options_t *options, const aos_string_t *bucket,
                                            const aos_string_t *object, const aos_string_t *upload_id,
                                            aos_list_t *part_list, aos_table_t *headers, aos_table_t **resp_headers)
{
    Call call = objectCall("POST", bucket, object);
    call.query = {{"uploadId", text(upload_id)}};
    call.contentType = "application/xml";
    HttpRequest request;
    // The body is built whole in memory, since its digest must be ready before send() signs the
    // request.
    request.memory = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CompleteMultipartUpload>\n";
    oss_complete_part_content_t *part = nullptr;
    aos_list_for_each_entry(oss_complete_part_content_t, part, part_list, node)
    {
        // Parts are written in the order of the caller's list, with no sorting or check for
        // repeats. The texts are escaped because an ETag can carry its own quotes.
        request.memory += "<Part><PartNumber>" + osskit::xmlEscape(text(&part->part_number)) + "</PartNumber><ETag>"
                          + osskit::xmlEscape(text(&part->etag)) + "</ETag></Part>\n";
    }
    request.memory += "</CompleteMultipartUpload>\n";
    // Has to follow the last change to the body, or the digest would not match what is sent.
    call.contentMd5 = osskit::md5Base64(request.memory);
    HttpResponse response;
    return send(options, call, headers, &request, &response, resp_headers);
}

// Needs just the upload id. A 204 answer without a body counts as success, since 204 / 100 is 2.
aos_status_t *oss_abort_multipart_upload(const oss_request_options_t *options, const aos_string_t *bucket,
                                         const aos_string_t *object, const aos_string_t *upload_id,
                                         aos_table_t **resp_headers)
{
    Call call = objectCall("DELETE", bucket, object);
    call.query = {{"uploadId", text(upload_id)}};
    HttpResponse response;
    return sendEmpty(options, call, nullptr, &response, resp_headers);
}

aos_status_t *oss_put_object_from_file(const oss_request_options_t *options, const aos_string_t *bucket,
                                       const aos_string_t *object, const aos_string_t *filename, aos_table_t *headers,
                                       aos_table_t **resp_headers)
{
    struct stat info{};
    const std::string path = text(filename);
    // A path that cannot be examined is reported as a file error before any request is made.
    if (stat(path.c_str(), &info) != 0)
        return newStatus(options->pool, AOS_FILE_ERROR, "OpenFileFail", "the file cannot be read");
    Call call = objectCall("PUT", bucket, object);
    call.contentType = "application/octet-stream";
    // The size found above is fixed as the length. If the file grows in the meantime, the extra
    // bytes are not sent; if it shrinks, the read comes up short and the call fails.
    return sendFileRange(options, call, path, 0, static_cast<int64_t>(info.st_size), headers, resp_headers);
}
