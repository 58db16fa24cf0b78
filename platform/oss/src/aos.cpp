// The kit's base: strings, lists, statuses, the process-wide HTTP set-up with the trusted "ca"
// certificates, and the controller whose curl handle (and connection) ends with its pool.
#include <oss/aos.h>

#include "transport.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <apr_strings.h>

#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Filled before the first request and only read afterwards, from any thread.
std::vector<X509 *> g_trusted;

// The DER parser goes first. When it fails it has already consumed bytes, so the file is rewound
// before the PEM reader tries. Of a PEM file with several certificates, the first one is read.
// Null means the file could not be opened or held neither form; otherwise the caller owns the
// certificate.
X509 *readCertificate(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    X509 *certificate = d2i_X509_fp(file, nullptr);
    if (!certificate) {
        std::rewind(file);
        certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    }
    std::fclose(file);
    return certificate;
}

// Has the signature APR wants of a pool cleanup; aos_http_controller_create registers it, so
// clearing or destroying the pool closes the handle.
apr_status_t closeHandle(void *handle)
{
    curl_easy_cleanup(static_cast<CURL *>(handle));
    return APR_SUCCESS;
}

} // namespace

// Borrows text without copying it, so the caller must keep it alive and unchanged as long as str
// is used. Null becomes the empty string with length 0. The const_cast does not make a literal
// writable.
void aos_str_set(aos_string_t *str, const char *text)
{
    str->data = const_cast<char *>(text ? text : "");
    str->len = static_cast<int>(std::strlen(str->data));
}

// Copies len bytes and adds a terminator, so the result is a C string even where the source was
// not terminated.
char *aos_pstrdup(aos_pool_t *pool, const aos_string_t *str)
{
    return apr_pstrmemdup(pool, str->data ? str->data : "", str->data ? static_cast<apr_size_t>(str->len) : 0);
}

bool aos_string_is_empty(const aos_string_t *str)
{
    return !str || !str->data || str->len <= 0;
}

// An empty list is a head that points to itself both ways, which is what aos_list_empty tests and
// aos_list_add_tail relies on.
void aos_list_init(aos_list_t *head)
{
    head->next = head;
    head->prev = head;
}

void aos_list_add_tail(aos_list_t *node, aos_list_t *head)
{
    node->prev = head->prev;
    node->next = head;
    // The old tail is reached through head->prev, so this line must come before head->prev is
    // overwritten.
    head->prev->next = node;
    head->prev = node;
}

bool aos_list_empty(const aos_list_t *head)
{
    return head->next == head;
}

bool aos_status_is_ok(const aos_status_t *status)
{
    return status && status->code > 0 && status->code / 100 == 2;
}

// APR must be up before a pool is created, and curl's global set-up belongs before threads start.
// Both arguments are ignored.
int aos_http_io_initialize(const char *, int)
{
    if (apr_initialize() != APR_SUCCESS)
        return -1;
    return curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK ? 0 : -1;
}

void aos_http_io_deinitialize()
{
    curl_global_cleanup();
    apr_terminate();
}

int aos_http_io_add_ca_folder(const char *folder)
{
    // A null or unreadable folder counts as zero certificates, not as an error.
    DIR *dir = folder ? opendir(folder) : nullptr;
    if (!dir)
        return 0;
    int added = 0;
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (X509 *certificate = readCertificate(std::string(folder) + "/" + entry->d_name)) {
            // The list has no lock, so folders must be added before requests run on other threads.
            g_trusted.push_back(certificate);
            ++added;
        }
    }
    closedir(dir);
    return added;
}

aos_http_controller_t *aos_http_controller_create(aos_pool_t *pool, int)
{
    auto *ctl = static_cast<aos_http_controller_t *>(apr_pcalloc(pool, sizeof(aos_http_controller_t)));
    ctl->connect_timeout_s = 10;
    ctl->low_speed_time_s = 30;
    ctl->pool = pool;
    ctl->handle = curl_easy_init();
    // Ties the handle to the pool, so there is no separate destroy call. The last argument makes
    // the cleanup do nothing in a child process about to exec.
    if (ctl->handle)
        apr_pool_cleanup_register(pool, ctl->handle, closeHandle, apr_pool_cleanup_null);
    return ctl;
}

namespace osskit {

void addTrustedCertificates(void *sslContext)
{
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    for (X509 *certificate : g_trusted)
        X509_STORE_add_cert(store, certificate); // a certificate already there is refused, harmlessly
}

} // namespace osskit
