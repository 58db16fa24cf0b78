// The object-storage kit's calls: the configuration of a run and the multipart upload of an
// object (initiate, upload a part from a byte range of a file, list the parts page by page,
// complete, abort), plus a whole object in one request. Every call blocks its thread until the
// store answers, and returns a status in the options' pool.
#pragma once

#include <oss/aos.h>

// The store and the temporary credentials. endpoint is "https://host[:port]" (a bare host means
// https); an IP address or "localhost" is addressed path-style (endpoint/bucket/key), any other
// host name as bucket.host unless is_cname says the endpoint is the bucket's own domain.
struct oss_config_t
{
    aos_string_t endpoint;
    aos_string_t access_key_id;
    aos_string_t access_key_secret;
    aos_string_t sts_token;        // the token of temporary credentials (sent as a header); may be empty
    int is_cname;
};

struct oss_request_options_t
{
    oss_config_t *config;
    aos_http_controller_t *ctl;
    aos_pool_t *pool;
};

// A byte range of a local file: [file_pos, file_last), the file named by its UTF-8 path.
struct oss_upload_file_t
{
    aos_string_t filename;
    int64_t file_pos;
    int64_t file_last;
};

// One part of a listing (texts as the store sent them).
struct oss_list_part_content_t
{
    aos_list_t node;
    aos_string_t part_number;
    aos_string_t size;
    aos_string_t etag;
    aos_string_t last_modified;
};

// A listing request and its reply: ask with part_number_marker (the parts after it; empty for
// the first page) and max_ret ("max-parts"); the reply sets truncated, next_part_number_marker
// and appends the page's parts to part_list.
struct oss_list_upload_part_params_t
{
    aos_string_t part_number_marker;
    int max_ret;
    int truncated;
    aos_string_t next_part_number_marker;
    aos_list_t part_list;
};

// One entry of a completion.
struct oss_complete_part_content_t
{
    aos_list_t node;
    aos_string_t part_number;
    aos_string_t etag;
};

// Records in the pool, empty (a listing asks for 1000 parts).
OSS_EXPORT oss_config_t *oss_config_create(aos_pool_t *pool);
OSS_EXPORT oss_request_options_t *oss_request_options_create(aos_pool_t *pool);
OSS_EXPORT oss_upload_file_t *oss_create_upload_file(aos_pool_t *pool);
OSS_EXPORT oss_list_upload_part_params_t *oss_create_list_upload_part_params(aos_pool_t *pool);
OSS_EXPORT oss_list_part_content_t *oss_create_list_part_content(aos_pool_t *pool);
OSS_EXPORT oss_complete_part_content_t *oss_create_complete_part_content(aos_pool_t *pool);

// Each call: headers are extra request headers (may be null or empty); *resp_headers, when
// resp_headers is not null, gets the answer's headers (lower-case names) in the pool.

// Starts a multipart upload of the object; on success upload_id points at the new id (in the pool).
OSS_EXPORT aos_status_t *oss_init_multipart_upload(const oss_request_options_t *options, const aos_string_t *bucket,
                                                   const aos_string_t *object, aos_string_t *upload_id,
                                                   aos_table_t *headers, aos_table_t **resp_headers);

// Sends the file's byte range as part part_num (1..10000) with its Content-MD5.
OSS_EXPORT aos_status_t *oss_upload_part_from_file(const oss_request_options_t *options, const aos_string_t *bucket,
                                                   const aos_string_t *object, const aos_string_t *upload_id,
                                                   int part_num, const oss_upload_file_t *upload_file,
                                                   aos_table_t **resp_headers);

// One page of the uploaded parts (see oss_list_upload_part_params_t).
OSS_EXPORT aos_status_t *oss_list_upload_part(const oss_request_options_t *options, const aos_string_t *bucket,
                                              const aos_string_t *object, const aos_string_t *upload_id,
                                              oss_list_upload_part_params_t *params, aos_table_t **resp_headers);

// Joins the listed parts (oss_complete_part_content_t nodes, in that order) into the object.
OSS_EXPORT aos_status_t *oss_complete_multipart_upload(const oss_request_options_t *options,
                                                       const aos_string_t *bucket, const aos_string_t *object,
                                                       const aos_string_t *upload_id, aos_list_t *part_list,
                                                       aos_table_t *headers, aos_table_t **resp_headers);

// Ends the upload without an object; the store drops its parts.
OSS_EXPORT aos_status_t *oss_abort_multipart_upload(const oss_request_options_t *options, const aos_string_t *bucket,
                                                    const aos_string_t *object, const aos_string_t *upload_id,
                                                    aos_table_t **resp_headers);

// The whole file (UTF-8 path) as the object, in one request with its Content-MD5.
OSS_EXPORT aos_status_t *oss_put_object_from_file(const oss_request_options_t *options, const aos_string_t *bucket,
                                                  const aos_string_t *object, const aos_string_t *filename,
                                                  aos_table_t *headers, aos_table_t **resp_headers);
