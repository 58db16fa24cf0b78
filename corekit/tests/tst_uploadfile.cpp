// UploadFile against a local HTTP server: the signed form, the file part, tags, and nothing sent
// but a failed completion for what cannot be uploaded.
#include <corekit/computersign.h>
#include <corekit/digests.h>
#include <corekit/totalcommon.h>
#include <corekit/uploadfile.h>
#include <corekit/uploadinstallapp.h>

#include "httptestsupport.h"
#include "testsupport.h"

#include <testsupport/localhttpserver.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs UploadFile against a local HTTP server and takes the posted multipart form apart again to
// check fields, file part and signature. The fixture sets the keys in the environment and a fixed
// computer sign before each test, starts the server with a successful answer on the upload path,
// and undoes the process-wide settings afterwards. A test then writes a file, starts the upload
// and waits for the recResponce signal, which carries the tag, error, status and body. Refused
// uploads report through the same signal, so the number of requests at the server tells the two
// apart.
struct Part
{
    QByteArray fileName; // empty for a plain field
    QByteArray value;
};

// The parts of a multipart/form-data body by name.
QMap<QByteArray, Part> formParts(const LocalHttpServer::Request &request)
{
    // A QMap keeps its keys sorted, so a test can compare the field names with one fixed list
    // whatever order they were sent in.
    QMap<QByteArray, Part> parts;
    const QByteArray type = request.header("Content-Type");
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    // Skips the nine characters of "boundary=" and takes the rest of the header as it stands, so
    // the boundary must come last and without quotes.
    const QByteArray delimiter = "--" + type.mid(at + 9);
    const QByteArray &body = request.body;
    int position = body.indexOf(delimiter);
    while (position >= 0) {
        const int start = position + delimiter.size();
        // Two dashes after the delimiter mark the end of the body.
        if (body.mid(start, 2) == "--")
            break;
        // The line break before a delimiter belongs to the delimiter, so searching for both
        // together keeps it out of the part's value.
        const int next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        // Leaves out the line break after the delimiter: with start 10 and next 50 the chunk is
        // the 38 bytes from 12 to 49.
        const QByteArray chunk = body.mid(start + 2, next - start - 2);
        // The first blank line ends the headers; later ones belong to the value, so binary file
        // content stays whole.
        const int split = chunk.indexOf("\r\n\r\n");
        const QByteArray headers = chunk.left(split);
        Part part;
        part.value = chunk.mid(split + 4);
        // This also matches the end of "filename=", so it relies on the name standing before the
        // file name in the header.
        const int nameAt = headers.indexOf("name=\"");
        const QByteArray name = headers.mid(nameAt + 6, headers.indexOf('"', nameAt + 6) - nameAt - 6);
        const int fileAt = headers.indexOf("filename=\"");
        if (fileAt >= 0)
            part.fileName = headers.mid(fileAt + 10, headers.indexOf('"', fileAt + 10) - fileAt - 10);
        parts.insert(name, part);
        // Steps over the line break to stand on the next delimiter, as at the start of the loop.
        position = next + 2;
    }
    return parts;
}

// Replaces the machine's hardware values by constants, so the expected sign is known: the two
// parts joined give "BFEBFBFF000906EADISK-42".
struct FixedSign : totalcommon::ComputerSignSource
{
    QString processorPart() override { return QStringLiteral("BFEBFBFF000906EA"); }
    QString diskSerial() override { return QStringLiteral("DISK-42"); }
};

class UploadFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the first ASSERT below, because TearDown runs even when SetUp fails and
        // would otherwise restore nothing.
        for (int i = 0; i < 2; ++i)
            m_saved[i] = qgetenv(i == 0 ? "TAVORA_KEY_0" : "TAVORA_KEY_1");
        // The first value is sent as app_id, the second is the text key of the signature.
        qputenv("TAVORA_KEY_0", "upload-app-id");
        qputenv("TAVORA_KEY_1", "upload-sign-key");
        totalcommon::setComputerSignSource(std::make_unique<FixedSign>());
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.start());
        // Tests that need another answer set this same route again.
        server.route(QStringLiteral("/svc/i/device/log/upload"), {200, R"({"code":0})"});
    }
    void TearDown() override
    {
        totalcommon::setComputerSignSource(nullptr);
        for (int i = 0; i < 2; ++i) {
            const char *name = i == 0 ? "TAVORA_KEY_0" : "TAVORA_KEY_1";
            // A null array means the variable did not exist. It is then removed, since writing it
            // back would leave it existing but empty.
            if (m_saved[i].isNull())
                qunsetenv(name);
            else
                qputenv(name, m_saved[i]);
        }
    }

    // The local QFile is closed on return, so the content is complete on disk before an upload
    // opens it.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Only the service's root; the uploader appends "/i/device/log/upload" itself.
    QString base() const { return server.url(QStringLiteral("/svc")); }

    QTemporaryDir dir;
    LocalHttpServer server;

private:
    QByteArray m_saved[2];
};

} // namespace

TEST_F(UploadFileTest, SignedFormWithTheFile)
{
    // The explicit length is needed because the literal holds a zero byte, at which it would
    // otherwise end. Repeated, it makes 2000 bytes that a text conversion on the way would spoil.
    const QByteArray bytes = QByteArray("PK\x03\x04 zipped logs \x00\xff", 20).repeated(100);
    const QString path = file(QStringLiteral("2024-05-01_10-00-00-000_logs.zip"), bytes);
    UploadFile upload(base(), 3, QStringLiteral("42"));
    QSignalSpy spy(&upload, &UploadFile::recResponce);
    // This and the time taken after completion enclose the form's timestamp, which is in
    // milliseconds.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    upload.uploadFile(path, QStringLiteral("upload_log_by_helper"));
    ASSERT_TRUE(httptest::waitCount(spy, 1));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const httptest::Result result = httptest::results(spy).first();
    EXPECT_EQ(result.tag, QStringLiteral("upload_log_by_helper"));
    EXPECT_EQ(spy.first().at(0).userType(), QMetaType::QString);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, QStringLiteral(R"({"code":0})"));

    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request &request = server.requests().first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.target, QByteArray("/svc/i/device/log/upload"));
    const QMap<QByteArray, Part> parts = formParts(request);
    // The whole key list is compared, so an additional field fails the test as much as a missing
    // one.
    EXPECT_EQ(parts.keys(), (QList<QByteArray>{"app_id", "client_type", "computer_unique_sign", "log_file",
                                               "log_file_md5", "sign", "timestamp", "user_id", "version"}));
    EXPECT_EQ(parts.value("app_id").value, QByteArray("upload-app-id"));
    EXPECT_EQ(parts.value("client_type").value, QByteArray("2")); // client type 3 is the service's kind 2
    EXPECT_EQ(parts.value("computer_unique_sign").value, QByteArray("BFEBFBFF000906EADISK-42"));
    EXPECT_EQ(parts.value("log_file_md5").value, QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(parts.value("user_id").value, QByteArray("42"));
    EXPECT_EQ(parts.value("version").value, totalcommon::getProductVersion().toUtf8());
    const qint64 timestamp = parts.value("timestamp").value.toLongLong();
    EXPECT_GE(timestamp, before);
    EXPECT_LE(timestamp, after);
    const Part filePart = parts.value("log_file");
    EXPECT_EQ(filePart.fileName, QByteArray("2024-05-01_10-00-00-000_logs.zip"));
    // Compared as a bool, which keeps the binary content out of a failure message.
    EXPECT_TRUE(filePart.value == bytes);

    // The sign: HMAC-SHA256 with the text key over the seven fields in key order.
    const QByteArray text = "app_id=upload-app-id&client_type=2&computer_unique_sign=BFEBFBFF000906EADISK-42"
                            "&log_file_md5=" + parts.value("log_file_md5").value
                            + "&timestamp=" + parts.value("timestamp").value + "&user_id=42&version="
                            + parts.value("version").value;
    // The timestamp and version are taken from the received form, so the sign is checked against
    // what was really sent. The file part and the sign itself are not among the signed fields.
    EXPECT_EQ(parts.value("sign").value,
              QMessageAuthenticationCode::hash(text, "upload-sign-key", QCryptographicHash::Sha256).toHex());
}

TEST_F(UploadFileTest, ClientTypesAndWindowsFileNames)
{
    // On Linux backslashes are ordinary characters, so this creates one file with that whole name
    // in the temporary folder. The form must still carry only "a_logs.zip".
    const QString path = file(QStringLiteral("D:\\logs\\a_logs.zip"), "x");
    const std::pair<int, QByteArray> cases[] = {{1, "1"}, {2, "2"}, {3, "2"}, {0, "1"}};
    for (const auto &c : cases) {
        UploadFile upload(base(), c.first, QStringLiteral("7"));
        QSignalSpy spy(&upload, &UploadFile::recResponce);
        upload.uploadFile(path, QStringLiteral("t"));
        ASSERT_TRUE(httptest::waitCount(spy, 1));
        const QMap<QByteArray, Part> parts = formParts(server.requests().last());
        EXPECT_EQ(parts.value("client_type").value, c.second) << c.first;
        EXPECT_EQ(parts.value("log_file").fileName, QByteArray("a_logs.zip"));
    }
}

TEST_F(UploadFileTest, TwoUploadsReportWithTheirOwnTags)
{
    UploadFile upload(base(), 1, QStringLiteral("42"));
    QSignalSpy spy(&upload, &UploadFile::recResponce);
    // The second upload starts while the first is still open, so each completion has to carry the
    // tag of its own call.
    upload.uploadFile(file(QStringLiteral("a.dmp"), "dump"), QStringLiteral("upload_dump_by_helper"));
    upload.uploadFile(file(QStringLiteral("b.crash"), "crash"), QStringLiteral("upload_crash_by_helper"));
    ASSERT_TRUE(httptest::waitCount(spy, 2));
    QStringList tags;
    for (const httptest::Result &r : httptest::results(spy))
        tags << r.tag;
    // The two may finish in either order.
    tags.sort();
    EXPECT_EQ(tags, (QStringList{QStringLiteral("upload_crash_by_helper"), QStringLiteral("upload_dump_by_helper")}));
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(UploadFileTest, ServerAndNetworkErrorsArriveUnchanged)
{
    server.route(QStringLiteral("/svc/i/device/log/upload"), {500, "broken"});
    UploadFile upload(base(), 1, QStringLiteral("42"));
    QSignalSpy spy(&upload, &UploadFile::recResponce);
    upload.uploadFile(file(QStringLiteral("a.dmp"), "dump"), QStringLiteral("server"));
    ASSERT_TRUE(httptest::waitCount(spy, 1));
    EXPECT_EQ(httptest::results(spy).first().status, 500);
    EXPECT_EQ(httptest::results(spy).first().body, QStringLiteral("broken"));

    // With the server closed the next connection fails, so there is an error code and no answer.
    // The same object is used again to show that the earlier failure does not hinder it.
    server.close();
    upload.uploadFile(file(QStringLiteral("b.dmp"), "dump"), QStringLiteral("refused"));
    ASSERT_TRUE(httptest::waitCount(spy, 2));
    EXPECT_EQ(httptest::results(spy).last().tag, QStringLiteral("refused"));
    EXPECT_NE(httptest::results(spy).last().error, 0);
}

TEST_F(UploadFileTest, NothingIsSentForWhatCannotBeUploaded)
{
    const QString good = file(QStringLiteral("good.zip"), "content");
    const QString empty = file(QStringLiteral("empty.zip"), QByteArray());
    const QString unreadable = file(QStringLiteral("locked.zip"), "content");
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    // Tried out instead of assumed, because permissions do not stop root; the unreadable case is
    // left out when the file opens anyway.
    const bool canReadLocked = QFile(unreadable).open(QIODevice::ReadOnly); // root reads it anyway
    UploadFile upload(base(), 1, QStringLiteral("42"));
    QSignalSpy spy(&upload, &UploadFile::recResponce);
    upload.uploadFile(QString(), QStringLiteral("empty path"));
    upload.uploadFile(dir.path() + QStringLiteral("/missing.zip"), QStringLiteral("missing"));
    upload.uploadFile(empty, QStringLiteral("empty file"));
    upload.uploadFile(dir.path(), QStringLiteral("a folder"));
    if (!canReadLocked)
        upload.uploadFile(unreadable, QStringLiteral("unreadable"));
    UploadFile noBase(QString(), 1, QStringLiteral("42"));
    QSignalSpy noBaseSpy(&noBase, &UploadFile::recResponce);
    noBase.uploadFile(good, QStringLiteral("no base"));

    // Each refusal ends like a failed upload, with its own tag and nothing at the server; the
    // good upload afterwards is the only one sent.
    upload.uploadFile(good, QStringLiteral("good"));
    const int refusals = canReadLocked ? 4 : 5;
    // All refusals and the one good upload. The loop below takes the first results as the
    // refusals, so they must arrive before the good one.
    ASSERT_TRUE(httptest::waitCount(spy, refusals + 1));
    ASSERT_TRUE(httptest::waitCount(noBaseSpy, 1));
    const QList<httptest::Result> results = httptest::results(spy);
    // Keyed by tag, so the refusals may come in any order among themselves.
    QMap<QString, int> errors;
    for (int i = 0; i < refusals; ++i) {
        EXPECT_EQ(results.at(i).status, 0) << results.at(i).tag.toStdString();
        EXPECT_FALSE(results.at(i).body.isEmpty()) << results.at(i).tag.toStdString();
        errors.insert(results.at(i).tag, results.at(i).error);
    }
    // A missing path, an empty file and a folder share one code; a file that exists but cannot be
    // opened has its own.
    QMap<QString, int> expected{{QStringLiteral("empty path"), 203}, {QStringLiteral("missing"), 203},
                                {QStringLiteral("empty file"), 203}, {QStringLiteral("a folder"), 203}};
    if (!canReadLocked)
        expected.insert(QStringLiteral("unreadable"), 201);
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(results.at(refusals).tag, QStringLiteral("good"));
    EXPECT_EQ(results.at(refusals).error, 0);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(httptest::results(noBaseSpy).first().tag, QStringLiteral("no base"));
    // The file is good here, so this code comes from the missing base address alone.
    EXPECT_EQ(httptest::results(noBaseSpy).first().error, 301);
    EXPECT_EQ(httptest::results(noBaseSpy).first().status, 0);

    // The installation-package upload uploads nothing.
    UploadInstallApp install(base(), 3, QStringLiteral("42"));
    QSignalSpy installSpy(&install, &UploadInstallApp::recResponce);
    install.upload(good);
    // A request from install would have been started earlier, so waiting for this upload gives it
    // time to show up. The server then holds "good" and "settle", two in all.
    upload.uploadFile(good, QStringLiteral("settle"));
    ASSERT_TRUE(httptest::waitCount(spy, refusals + 2));
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(installSpy.count(), 0);
}

// A refusal is never emitted from inside the call, so a caller is not re-entered.
TEST_F(UploadFileTest, ARefusalArrivesFromTheEventLoop)
{
    UploadFile upload(base(), 1, QStringLiteral("42"));
    QSignalSpy spy(&upload, &UploadFile::recResponce);
    upload.uploadFile(QString(), QStringLiteral("empty path"));
    // No event loop has run since the call, so a signal counted here would have been emitted from
    // inside it.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(httptest::waitCount(spy, 1));
    EXPECT_EQ(httptest::results(spy).first().tag, QStringLiteral("empty path"));
}
