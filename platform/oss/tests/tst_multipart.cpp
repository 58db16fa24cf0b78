// The kit's calls against the classroom service's object store over TLS: a multipart upload from
// byte ranges of a real file, listed over pages and completed into the same bytes; the store's
// refusals as statuses; a dropped connection and the next call on the same controller; abort; a
// whole object; and a server whose certificate no trusted CA signed.
#include <oss/oss_api.h>

#include <apr_strings.h>

#include <testsupport/classroomservice.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/testcertificates.h>
#include <testsupport/waituntil.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the kit end to end against a local store process and checks both the kit's statuses and
// what the store ended up holding. The suite starts one service and loads its CA folder into the
// kit; each test then resets the store, gets fresh credentials and builds its request options from
// a pool of its own. Tests steer the store through control, make files with writeFile, and upload
// with initiate followed by part. The bytes of the last written file stay in m_written, which is
// the reference for the MD5 comparisons.
struct Credentials
{
    std::string endpoint, keyId, secret, token, bucket;
};

class KitTest : public ::testing::Test
{
protected:
    // The order matters: the service is given the "ca" folder when it starts, and the kit reads
    // that folder afterwards. Loading it first would find nothing, as the temporary folder begins
    // empty.
    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir;
        s_service = new ClassroomService;
        QString error;
        ASSERT_TRUE(s_service->start(&error, {QStringLiteral("--ca-dir"), s_folder->path() + QStringLiteral("/ca")}))
            << error.toStdString();
        ASSERT_EQ(aos_http_io_initialize(nullptr, 0), 0);
        ASSERT_EQ(aos_http_io_add_ca_folder((s_folder->path() + QStringLiteral("/ca")).toUtf8().constData()), 1);
    }
    static void TearDownTestSuite()
    {
        // The service goes first, because its CA folder lies inside s_folder and is removed with
        // it.
        delete s_service;
        delete s_folder;
    }

    // The store outlives the single test, so it is reset before credentials are issued; no test
    // may rely on uploads or settings of an earlier one.
    void SetUp() override
    {
        ASSERT_EQ(apr_pool_create_ex(&m_pool, nullptr, nullptr, nullptr), APR_SUCCESS);
        control(QStringLiteral("oss_reset"));
        const QJsonObject issued = control(QStringLiteral("oss_issue")).value(QStringLiteral("credentials")).toObject();
        // The braces fill Credentials by position. All of its fields are strings, so a changed
        // field order would still compile and mix up the values.
        m_credentials = {issued.value(QStringLiteral("end_point")).toString().toStdString(),
                         issued.value(QStringLiteral("access_key_id")).toString().toStdString(),
                         issued.value(QStringLiteral("access_key_secret")).toString().toStdString(),
                         issued.value(QStringLiteral("security_token")).toString().toStdString(),
                         issued.value(QStringLiteral("bucket_name")).toString().toStdString()};
        m_options = options(m_credentials);
        // m_credentials is not changed after this point (tests alter copies of it), so the pointer
        // handed over here stays valid for the whole test.
        aos_str_set(&m_bucket, m_credentials.bucket.c_str());
    }
    // Options, ranges and copied strings of a test come from this pool and end together here; none
    // of them may be kept for another test.
    void TearDown() override { apr_pool_destroy(m_pool); }

    static QJsonObject control(const QString &cmd, const QJsonObject &args = {})
    {
        const QJsonObject answer = s_service->call(cmd, args);
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
        // has a result. A failed command is reported and the test goes on.
        EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << cmd.toStdString();
        return answer;
    }

    // Builds options for any credentials, not just those of the fixture. The strings are copied
    // into the pool, so the Credentials passed in may go away first. Each call also creates a new
    // controller, and so does not share the connection kept by m_options.
    oss_request_options_t *options(const Credentials &credentials)
    {
        oss_request_options_t *options = oss_request_options_create(m_pool);
        options->config = oss_config_create(m_pool);
        aos_str_set(&options->config->endpoint, apr_pstrdup(m_pool, credentials.endpoint.c_str()));
        aos_str_set(&options->config->access_key_id, apr_pstrdup(m_pool, credentials.keyId.c_str()));
        aos_str_set(&options->config->access_key_secret, apr_pstrdup(m_pool, credentials.secret.c_str()));
        aos_str_set(&options->config->sts_token, apr_pstrdup(m_pool, credentials.token.c_str()));
        options->ctl = aos_http_controller_create(m_pool, 0);
        return options;
    }

    // Fills the file with random bytes, so a range read from the wrong offset shows up in the MD5.
    // The local QFile closes on return, which puts the data on disk before the kit opens the path.
    // A second call in the same test replaces m_written.
    QString writeFile(const QString &name, int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &c : bytes)
            c = static_cast<char>(QRandomGenerator::global()->generate());
        QFile file(m_files.path() + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        m_written = bytes;
        return file.fileName();
    }

    std::string initiate(const aos_string_t &key)
    {
        aos_string_t uploadId{};
        aos_status_t *status = oss_init_multipart_upload(m_options, &m_bucket, &key, &uploadId, nullptr, nullptr);
        EXPECT_TRUE(aos_status_is_ok(status)) << status->code << " " << status->error_code;
        // The id is taken by its length, and a null pointer becomes an empty string, so a refused
        // call gives an empty id instead of a crash.
        return std::string(uploadId.data ? uploadId.data : "", static_cast<size_t>(uploadId.len));
    }

    // Uploads the bytes from first up to but not including end: 0 and 1000 cover a whole file of
    // 1000 bytes. A null with means the fixture's own options.
    aos_status_t *part(const aos_string_t &key, const std::string &uploadId, int number, const QString &path,
                       int64_t first, int64_t end, oss_request_options_t *with = nullptr)
    {
        oss_upload_file_t *range = oss_create_upload_file(m_pool);
        aos_str_set(&range->filename, apr_pstrdup(m_pool, path.toUtf8().constData()));
        range->file_pos = first;
        range->file_last = end;
        aos_string_t id;
        aos_str_set(&id, apr_pstrdup(m_pool, uploadId.c_str()));
        return oss_upload_part_from_file(with ? with : m_options, &m_bucket, &key, &id, number, range, nullptr);
    }

    static ClassroomService *s_service;
    static QTemporaryDir *s_folder;
    QTemporaryDir m_files;
    QByteArray m_written;
    aos_pool_t *m_pool = nullptr;
    Credentials m_credentials;
    oss_request_options_t *m_options = nullptr;
    aos_string_t m_bucket{};
};

ClassroomService *KitTest::s_service = nullptr;
QTemporaryDir *KitTest::s_folder = nullptr;

TEST_F(KitTest, PartsFromFileRangesListedOverPagesAndCompleted)
{
    const QString path = writeFile(QStringLiteral("1700000000000.flv"), 250000);
    aos_string_t key;
    // The space cannot stand as it is in a URL, so this key also checks its encoding; the object
    // is later looked up by the plain key.
    aos_str_set(&key, "live 7/1700000000000.flv");
    const std::string uploadId = initiate(key);
    ASSERT_FALSE(uploadId.empty());
    // Each range starts where the one before it ends, giving parts of 102400, 102400 and 45200
    // bytes, together the 250000 of the file.
    const int64_t bounds[][2] = {{0, 102400}, {102400, 204800}, {204800, 250000}};
    for (int i = 0; i < 3; ++i) {
        aos_table_t *headers = nullptr;
        oss_upload_file_t *range = oss_create_upload_file(m_pool);
        aos_str_set(&range->filename, apr_pstrdup(m_pool, path.toUtf8().constData()));
        range->file_pos = bounds[i][0];
        range->file_last = bounds[i][1];
        aos_string_t id;
        aos_str_set(&id, uploadId.c_str());
        aos_status_t *status = oss_upload_part_from_file(m_options, &m_bucket, &key, &id, i + 1, range, &headers);
        ASSERT_TRUE(aos_status_is_ok(status)) << status->error_code << " " << status->error_msg;
        const QByteArray md5 = QCryptographicHash::hash(m_written.mid(int(bounds[i][0]), int(bounds[i][1] - bounds[i][0])),
                                                        QCryptographicHash::Md5).toHex().toUpper();
        // The expected tag is the MD5 of just this range, in upper-case hex and with the quotes as
        // part of the value.
        EXPECT_EQ(std::string(apr_table_get(headers, "etag")), '"' + md5.toStdString() + '"');
    }

    // Two parts a page: the listing goes on from the marker while the reply is truncated.
    control(QStringLiteral("oss_set"), {{QStringLiteral("list_page_cap"), 2}});
    // Gathers the parts of all pages, because the completion needs the full list in one call.
    aos_list_t complete;
    aos_list_init(&complete);
    std::vector<std::string> numbers;
    aos_string_t id;
    aos_str_set(&id, uploadId.c_str());
    oss_list_upload_part_params_t *params = oss_create_list_upload_part_params(m_pool);
    int pages = 0;
    for (bool more = true; more; ++pages) {
        // The page list is emptied before each request, so entries of the previous page are not
        // walked and added a second time.
        aos_list_init(&params->part_list);
        ASSERT_TRUE(aos_status_is_ok(oss_list_upload_part(m_options, &m_bucket, &key, &id, params, nullptr)));
        oss_list_part_content_t *listed = nullptr;
        aos_list_for_each_entry(oss_list_part_content_t, listed, &params->part_list, node)
        {
            oss_complete_part_content_t *entry = oss_create_complete_part_content(m_pool);
            // Number and tag are taken as the listing returned them, so the completion is built
            // from the store's own answer and not from the upload loop.
            entry->part_number = listed->part_number;
            entry->etag = listed->etag;
            aos_list_add_tail(&entry->node, &complete);
            numbers.emplace_back(listed->part_number.data, static_cast<size_t>(listed->part_number.len));
        }
        // With a cap of 2 the first page brings parts 1 and 2 and is truncated; the second starts
        // from the marker, brings part 3 and ends the loop. Hence two pages.
        more = params->truncated;
        params->part_number_marker = params->next_part_number_marker;
    }
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
    aos_status_t *done = oss_complete_multipart_upload(m_options, &m_bucket, &key, &id, &complete, nullptr, nullptr);
    ASSERT_TRUE(aos_status_is_ok(done)) << done->error_code << " " << done->error_msg;

    const QJsonObject object = control(QStringLiteral("oss_object"), {{QStringLiteral("key"), QString::fromUtf8(key.data)}})
                                   .value(QStringLiteral("object")).toObject();
    // Equal MD5s of the whole object and the file show that the parts were joined in the right
    // order with nothing lost or repeated.
    EXPECT_EQ(object.value(QStringLiteral("md5")).toString(),
              QString::fromLatin1(QCryptographicHash::hash(m_written, QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(object.value(QStringLiteral("parts")).toInt(), 3);
}

TEST_F(KitTest, RefusalsAreFailedStatusesWithTheStoresCode)
{
    const QString path = writeFile(QStringLiteral("r.flv"), 1000);
    aos_string_t key;
    aos_str_set(&key, "refusals/r.flv");
    const std::string uploadId = initiate(key);

    struct Case
    {
        const char *name;
        Credentials credentials;
        int code;
        const char *errorCode;
    };
    // Each copy differs from the valid credentials in one field, so the error code that comes back
    // can be tied to that field.
    Credentials wrongSecret = m_credentials, unknown = m_credentials, wrongToken = m_credentials;
    wrongSecret.secret = "not-the-secret";
    unknown.keyId = "STS.never-issued";
    wrongToken.token = "not-the-token";
    const Case cases[] = {{"wrong secret", wrongSecret, 403, "SignatureDoesNotMatch"},
                          {"unknown key id", unknown, 403, "InvalidAccessKeyId"},
                          {"wrong token", wrongToken, 403, "InvalidSecurityToken"}};
    for (const Case &c : cases) {
        aos_status_t *status = part(key, uploadId, 1, path, 0, 1000, options(c.credentials));
        EXPECT_FALSE(aos_status_is_ok(status)) << c.name;
        EXPECT_EQ(status->code, c.code) << c.name;
        EXPECT_STREQ(status->error_code, c.errorCode) << c.name;
        EXPECT_STRNE(status->error_msg, "") << c.name;
    }
    aos_status_t *missing = part(key, uploadId, 1, m_files.path() + QStringLiteral("/gone.flv"), 0, 10);
    EXPECT_EQ(missing->code, AOS_FILE_ERROR);
    // Only 100 of the 1100 bytes asked for exist, from 900 to 1000.
    aos_status_t *beyond = part(key, uploadId, 1, path, 900, 2000);
    EXPECT_EQ(beyond->code, AOS_FILE_ERROR) << "a range past the file's end is never sent short";

    // This comes last because it spoils the key id that m_options signs with; the earlier cases
    // need it valid.
    control(QStringLiteral("oss_expire"), {{QStringLiteral("access_key_id"), QString::fromStdString(m_credentials.keyId)}});
    aos_status_t *expired = part(key, uploadId, 1, path, 0, 1000);
    EXPECT_EQ(expired->code, 403);
    EXPECT_STREQ(expired->error_code, "SecurityTokenExpired");
}

TEST_F(KitTest, DroppedConnectionIsAnIoErrorAndTheNextCallGoesThrough)
{
    const QString path = writeFile(QStringLiteral("d.flv"), 300000);
    aos_string_t key;
    aos_str_set(&key, "drops/d.flv");
    const std::string uploadId = initiate(key);
    // One drop only: the first upload of part 1 uses it up and the second gets through. A silent
    // retry inside the kit would hide the failure expected below.
    control(QStringLiteral("oss_drop_part"), {{QStringLiteral("part"), 1}, {QStringLiteral("times"), 1}});
    aos_status_t *dropped = part(key, uploadId, 1, path, 0, 300000);
    EXPECT_EQ(dropped->code, AOS_HTTP_IO_ERROR);
    EXPECT_STREQ(dropped->error_code, "HttpIoError");
    // Same options and therefore the same controller, which has to recover from its lost
    // connection. The part number is reused as well.
    EXPECT_TRUE(aos_status_is_ok(part(key, uploadId, 1, path, 0, 300000)));
}

TEST_F(KitTest, AbortAndWholeObject)
{
    const QString path = writeFile(QStringLiteral("w.flv"), 5000);
    aos_string_t key;
    aos_str_set(&key, "aborts/w.flv");
    const std::string uploadId = initiate(key);
    // Stores a part first, so that the abort has something to discard.
    ASSERT_TRUE(aos_status_is_ok(part(key, uploadId, 1, path, 0, 5000)));
    aos_string_t id;
    aos_str_set(&id, uploadId.c_str());
    EXPECT_EQ(oss_abort_multipart_upload(m_options, &m_bucket, &key, &id, nullptr)->code, 204);
    // The upload id is gone after the first abort, so repeating it is answered as an unknown
    // upload and not as a second success.
    aos_status_t *again = oss_abort_multipart_upload(m_options, &m_bucket, &key, &id, nullptr);
    EXPECT_EQ(again->code, 404);
    EXPECT_STREQ(again->error_code, "NoSuchUpload");

    aos_string_t file;
    aos_str_set(&file, apr_pstrdup(m_pool, path.toUtf8().constData()));
    // key now names another object; the aborted upload is not involved. The file is still the one
    // in m_written, so its MD5 applies here too.
    aos_str_set(&key, "whole/w.flv");
    ASSERT_TRUE(aos_status_is_ok(oss_put_object_from_file(m_options, &m_bucket, &key, &file, nullptr, nullptr)));
    EXPECT_EQ(control(QStringLiteral("oss_object"), {{QStringLiteral("key"), QStringLiteral("whole/w.flv")}})
                  .value(QStringLiteral("object")).toObject().value(QStringLiteral("md5")).toString(),
              QString::fromLatin1(QCryptographicHash::hash(m_written, QCryptographicHash::Md5).toHex()));
}

// A TLS server whose certificate signs itself: the kit refuses to talk to it.
TEST_F(KitTest, UntrustedCertificateIsRefusedBeforeAnyRequest)
{
    QTemporaryDir folder;
    testsupport::TestCertificates certificates(folder.path());
    // The certificate names the address used by the endpoint below, so a name mismatch cannot be
    // the reason for the refusal; what is left is the missing trust.
    ASSERT_TRUE(certificates.makeServer(QStringLiteral("self"), QStringLiteral("IP:127.0.0.1"), false));
    LocalHttpServer server;
    server.setTls(certificates.certificate(QStringLiteral("self")), certificates.key(QStringLiteral("self")));
    ASSERT_TRUE(server.start());
    Credentials stranger = m_credentials;
    stranger.endpoint = "https://127.0.0.1:" + std::to_string(server.port());
    oss_request_options_t *toStranger = options(stranger);
    aos_string_t key, uploadId{};
    aos_str_set(&key, "tls/t.flv");
    // Zero means that the call has not returned yet; the wait below looks for any other value.
    std::atomic<int> code{0};
    // The kit's call blocks, so it runs on a thread of its own while this one waits. The lambda
    // refers to locals of the test, which must outlive the thread.
    std::thread call([&] {
        code = oss_init_multipart_upload(toStranger, &m_bucket, &key, &uploadId, nullptr, nullptr)->code;
    });
    // EXPECT keeps going after a time-out so that join is still reached; destroying a thread that
    // is still joinable would end the whole program.
    EXPECT_TRUE(testsupport::waitUntil([&] { return code.load() != 0; }, 20000));
    call.join();
    EXPECT_EQ(code.load(), AOS_HTTP_IO_ERROR);
    // The connection has to fail in the TLS handshake: no request, and so no credentials, may have
    // reached the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
