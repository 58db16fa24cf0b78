// The object-storage kit's base: pool-held strings and lists, call statuses, the process-wide
// HTTP set-up and the HTTP controller of a run. Pools and header tables are APR's own.
#pragma once

#include <oss/oss_global.h>

#include <apr_pools.h>
#include <apr_tables.h>

#include <cstddef>
#include <cstdint>

typedef apr_pool_t aos_pool_t;
typedef apr_table_t aos_table_t;

// A text that points into memory it does not own (a pool's, or a literal); not NUL-terminated
// in general: len counts its bytes.
struct aos_string_t
{
    int len;
    char *data;
};

// Points the string at a NUL-terminated text (not copied); a null text gives the empty string.
OSS_EXPORT void aos_str_set(aos_string_t *str, const char *text);
// A copy of the string as a NUL-terminated text in the pool.
OSS_EXPORT char *aos_pstrdup(aos_pool_t *pool, const aos_string_t *str);
OSS_EXPORT bool aos_string_is_empty(const aos_string_t *str);

// A list head or a node embedded in a record: records are chained through their node member.
struct aos_list_t
{
    aos_list_t *next;
    aos_list_t *prev;
};

OSS_EXPORT void aos_list_init(aos_list_t *head);
OSS_EXPORT void aos_list_add_tail(aos_list_t *node, aos_list_t *head);
OSS_EXPORT bool aos_list_empty(const aos_list_t *head);

// The record whose `member` node is at ptr.
#define aos_list_entry(ptr, type, member) reinterpret_cast<type *>(reinterpret_cast<char *>(ptr) - offsetof(type, member))
// Visits the records of a list in order; `pos` is a pointer to the record type.
#define aos_list_for_each_entry(type, pos, head, member)                                                              \
    for (pos = aos_list_entry((head)->next, type, member); &pos->member != (head);                                   \
         pos = aos_list_entry(pos->member.next, type, member))

// The outcome of one call. code is the HTTP status, or a negative value when no answer came
// (AOS_HTTP_IO_ERROR: connection, TLS or time-out; AOS_FILE_ERROR: the local file; AOS_ARGUMENT_ERROR).
// error_code and error_msg are the store's error code and message (or the kit's); req_id the
// store's request id. The texts live in the pool of the call.
struct aos_status_t
{
    int code;
    char *error_code;
    char *error_msg;
    char *req_id;
};

enum {
    AOS_HTTP_IO_ERROR = -996,
    AOS_FILE_ERROR = -997,
    AOS_ARGUMENT_ERROR = -998,
};

// Success: an HTTP status whose hundreds digit is 2.
OSS_EXPORT bool aos_status_is_ok(const aos_status_t *status);

// Once per process, before any thread makes a call: sets up HTTP and TLS. user_agent may be
// null; flags is reserved (0). 0 on success.
OSS_EXPORT int aos_http_io_initialize(const char *user_agent, int flags);
OSS_EXPORT void aos_http_io_deinitialize();
// Trusts the DER or PEM certificates of a folder (the programs' "ca" folder) beside the
// system's CAs for every later connection; certificates are never left unverified. Call it
// after aos_http_io_initialize and before the first request; a missing folder adds nothing.
// The number of certificates added.
OSS_EXPORT int aos_http_io_add_ca_folder(const char *folder);

// The HTTP side of one run: one connection kept for the calls made with it, on the thread that
// makes them (never two threads at once). It and its connection end with its pool.
struct aos_http_controller_t
{
    int64_t connect_timeout_s;     // 10
    int64_t low_speed_time_s;      // a transfer slower than 1 byte/s for this long fails: 30
    aos_pool_t *pool;
    void *handle;                  // the kit's own
};

// flags is reserved (0).
OSS_EXPORT aos_http_controller_t *aos_http_controller_create(aos_pool_t *pool, int flags);
