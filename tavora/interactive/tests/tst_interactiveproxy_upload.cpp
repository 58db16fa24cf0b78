// The question screenshot's upload against the service's HTTPS side (verified TLS, the room's
// token in a header): nothing is sent without content or to an address that is not https; the
// service keeps the file and the save request attaches it to the vote; the answer decides what
// follows, and the token never reaches the log.
#include "interactivetestsupport.h"

#include <corekit/httpsrequest.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <mirrow/mirrow.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QTemporaryDir>

using interactivetest::InteractiveRoomTest;

namespace {

// Used both to force the service's next answer and to build the address expected in the log, so it
// must equal the path the proxy posts to.
const QString kUploadPath = QStringLiteral("/i/logical/common-file/upload");

} // namespace

// Adds a temporary folder for the files to upload and helpers that read two records: the service's
// events, by sequence number, and the application's log, by mark.
class InteractiveProxyUpload : public InteractiveRoomTest
{
protected:
    void SetUp() override
    {
        // The room comes first: the proxy used below is set up by the base fixture.
        InteractiveRoomTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // No vote is started here; the save requests take their question id from this stored
        // value.
        proxy->setVoteId(QStringLiteral("vote-9"));
    }

    // A file of the folder with these bytes; its path.
    QString file(const QString &name, const QByteArray &bytes)
    {
        // An existing file of the same name is overwritten, because WriteOnly truncates it.
        const QString path = folder.filePath(name);
        QFile out(path);
        // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot be used in a
        // function that returns a path.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // A small picture as the screenshot bar writes it.
    QString picture(const QString &name = QStringLiteral("TempPrintQuestionImage.png"))
    {
        // A real PNG, so the upload has content. Calls with the default name write to the same
        // path again.
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // The client has handled the upload's answer: its end is recorded right before the answer is handed on.
    bool uploadAnswered(qint64 mark)
    {
        // The wait ends on a log record, not on the service's event: the service notes an upload
        // before the client has seen the answer, so its event would be too early for checks on
        // what follows.
        return testsupport::waitUntil([&] { return !records(mark, "HTTP", "HTTPSRequest::postFileFinished").isEmpty(); },
                                      20000);
    }

    static QList<QJsonObject> records(qint64 mark, const char *category, const char *function)
    {
        return reportlog::withFunction(reportlog::since(mark, QString::fromLatin1(category)), QString::fromLatin1(function));
    }

    // The save requests that reached the service from `since` on, once a later request of the
    // client's has arrived (the service takes them in order).
    QJsonArray savesSince(int since)
    {
        // The later request serves as a fence. Its number is taken first, then the wait below ends
        // only when it has arrived, and any save sent before it must then be among the events.
        // Call this after the upload's answer has been handled, or the save may not have been sent
        // yet.
        const int later = service().nextSeq();
        proxy->getRemainLotteryCount();
        EXPECT_EQ(waitRequests(kodec::GET_REMAIN_LOTTERY_COUNT_REQ, 1, later).size(), 1);
        QJsonArray saves;
        // Keeps only the save's own member of each request, so callers compare it without the
        // token.
        for (const QJsonValue &event :
             service().events({{"event", "request"}, {"msg_type", int(kodec::QUESTION_SCREENSHOT_SAVE_REQ)}}, since))
            saves.append(event.toObject().value("body").toObject().value("question_screenshot_save"));
        return saves;
    }

    // The service's kept file at its address, over verified TLS.
    static QByteArray fetch(const QString &uri)
    {
        // Local to the call, so the reply is deleted before this client goes out of scope.
        HTTPSRequest client;
        QNetworkReply *reply = client.requestUrlByGet(uri);
        if (!reply)
            return {};
        // The wait's result is not used: after a timeout, the bytes read so far are returned and
        // the caller's comparison fails.
        testsupport::waitUntil([&] { return reply->isFinished(); }, 10000);
        const QByteArray bytes = reply->readAll();
        delete reply;
        return bytes;
    }

    // Removes its files with the fixture, so each test starts with an empty folder.
    QTemporaryDir folder;
};

// Covers four ways to have no bytes: no path, no file, a file of size 0, and a path that exists
// but cannot be read as a file.
TEST_F(InteractiveProxyUpload, NothingIsSentWithoutContent)
{
    QDir(folder.path()).mkdir(QStringLiteral("a-folder"));
    const struct
    {
        const char *what;
        QString path;
    } rows[] = {
        {"an empty path", QString()},
        {"a missing file", folder.filePath(QStringLiteral("gone.png"))},
        {"an empty file", file(QStringLiteral("empty.png"), QByteArray())},
        {"a folder", folder.filePath(QStringLiteral("a-folder"))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const int since = service().nextSeq();
        const qint64 mark = reportlog::mark();
        proxy->uploadQuestionScreenshot(row.path);
        // Checked right after the call, before the fence: no post record means the upload was not
        // even begun.
        EXPECT_TRUE(records(mark, "HTTP", "HTTPSRequest::postFile").isEmpty());
        EXPECT_TRUE(savesSince(since).isEmpty());
        // Comes after savesSince(), whose round trip gives a stray upload time to show.
        EXPECT_TRUE(service().events({{"event", "common_file_upload"}}, since).isEmpty());
    }
}

TEST_F(InteractiveProxyUpload, TheKeptFileIsAttachedToTheVote)
{
    const QString path = picture();
    // The bytes are read independently of the proxy, to be compared with the size the service
    // reports and with the file it hands back.
    QFile read(path);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray bytes = read.readAll();
    const QString token = Mirrow::getInstance()->m_pJoinRoomInfo->token;
    // An empty token would be contained in every log row, and the search at the end would fail for
    // the wrong reason.
    ASSERT_FALSE(token.isEmpty());

    // Two marks for two records: this one for the service's events, the next for the log.
    const int since = service().nextSeq();
    const qint64 mark = reportlog::mark();
    proxy->uploadQuestionScreenshot(path);
    const QJsonArray uploads = service().waitEvents({{"event", "common_file_upload"}}, 1, since);
    ASSERT_EQ(uploads.size(), 1);
    const QJsonObject upload = uploads.first().toObject();
    EXPECT_TRUE(upload.value("accepted").toBool());
    EXPECT_EQ(upload.value("user_id").toString(), QStringLiteral("1001"));
    EXPECT_EQ(upload.value("file_name").toString(), QStringLiteral("TempPrintQuestionImage.png"));
    EXPECT_EQ(upload.value("size").toInt(), bytes.size());
    // The address is the service's choice, so it is read from the event and then expected
    // unchanged in the save request and in the room.
    const QString uri = upload.value("uri").toString();
    EXPECT_EQ(fetch(uri), bytes) << "the file's bytes as they were read";

    const QJsonArray saves = waitRequests(kodec::QUESTION_SCREENSHOT_SAVE_REQ, 1, since);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.first().toObject().value("question_screenshot_save").toObject(),
              (QJsonObject{{"question_id", "vote-9"}, {"question_url", uri}}));
    // The save must have been handled before the room is asked for its screenshots.
    drain();
    const QJsonArray kept = control("room").value("room").toObject().value("question_screenshots").toArray();
    ASSERT_FALSE(kept.isEmpty());
    // The sender is added by the service; the request itself carries only the question's id and
    // the address.
    EXPECT_EQ(kept.last().toObject(), (QJsonObject{{"question_id", "vote-9"}, {"question_url", uri}, {"from_user", "1001"}}));

    // The upload is recorded without its header.
    ASSERT_TRUE(uploadAnswered(mark));
    // Goes through all rows since the mark, not just the upload's category, so the token may not
    // turn up in any other record either.
    for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db"), mark))
        EXPECT_FALSE(row.content.contains(token)) << row.content.toStdString();
}

// A save follows only when the HTTP exchange succeeded and the body is a JSON object with code 0.
// Only a refusal with a code of its own is recorded under FLAG.
TEST_F(InteractiveProxyUpload, TheAnswerDecidesWhatFollows)
{
    const struct
    {
        const char *what;
        // "an HTTP error with a good body" shows that the status counts first: code 0 and an
        // address are there, yet nothing is saved after a 500.
        QJsonObject forced;  // the service's next answer to the upload
        bool saved;          // a save request follows
        bool savedWithUri;   // ... with the kept file's address (else an empty one)
        int errorCode;       // the FLAG record's, 0: none
    } rows[] = {
        {"success without data", {{"no_data", true}}, true, false, 0},
        {"a refusal", {{"code", 5}, {"msg", "busy"}}, false, false, 5},
        {"an HTTP error with a good body",
         {{"status", 500}, {"json", QJsonObject{{"code", 0}, {"data", QJsonObject{{"uri", "https://x/1.png"}}}}}}, false,
         false, 0},
        {"not JSON", {{"body", "<html>busy</html>"}}, false, false, 0},
        {"a JSON array", {{"body", "[0]"}}, false, false, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // A copy, because the table is const and the path has to be added.
        QJsonObject force = row.forced;
        force.insert("path", kUploadPath);
        // Applies to the next upload only, so it is set anew in each row before the call.
        control("https_force", force);
        const int since = service().nextSeq();
        const qint64 mark = reportlog::mark();
        proxy->uploadQuestionScreenshot(picture());
        ASSERT_TRUE(uploadAnswered(mark));
        const QJsonArray saves = savesSince(since);
        // An ASSERT, as the next lines take the first element.
        ASSERT_EQ(saves.size(), row.saved ? 1 : 0);
        if (row.saved) {
            EXPECT_EQ(saves.first().toObject(), (QJsonObject{{"question_id", "vote-9"}}))
                << "an empty address is not shown";
        }
        const QList<QJsonObject> flags = records(mark, "FLAG", "InteractiveProxy::onUploadFinished");
        // These rows end here: an HTTP error or a body that is no JSON object leaves no FLAG
        // record from this function.
        if (!row.errorCode) {
            EXPECT_TRUE(flags.isEmpty());
            continue;
        }
        ASSERT_EQ(flags.size(), 1);
        const QJsonObject content = flags.first().value("content").toObject();
        // The field names and texts are compared letter for letter with the record, so they must
        // be changed here and in the proxy together.
        EXPECT_EQ(content.value("signanname").toString(), QStringLiteral("postRequestFinished"));
        EXPECT_EQ(content.value("error").toString(), QStringLiteral("uploading shot screen image to question faild"));
        EXPECT_EQ(content.value("errorcode").toInt(), row.errorCode);
    }
}

// Calls the slot directly with the same good body in each row, so the tag and the network error
// alone decide whether a save follows.
TEST_F(InteractiveProxyUpload, OnlyItsOwnSuccessfulAnswersCount)
{
    const QString good = QStringLiteral(R"({"code":0,"data":{"uri":"https://files.classroom.local/q.png"}})");
    const struct
    {
        const char *what;
        QVariant tag;
        int networkError;
        bool saved;
    } rows[] = {
        {"another upload's answer", QStringLiteral("sign_post_other_image"), 0, false},
        {"a failed request", QStringLiteral("sign_post_question_image"), 99, false},
        {"its own", QStringLiteral("sign_post_question_image"), 0, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const int since = service().nextSeq();
        // As the upload client hands an answer on.
        const QPair<int, int> status(row.networkError, 200);
        // The pair is passed by hand because the comma in its type would split Q_ARG's arguments.
        // The type name must match the slot's signature, or invokeMethod() returns false. A direct
        // connection runs the slot before the call returns, so no wait is needed before
        // savesSince().
        ASSERT_TRUE(QMetaObject::invokeMethod(proxy.get(), "onUploadFinished", Qt::DirectConnection, Q_ARG(QVariant, row.tag),
                                              QGenericArgument("QPair<int,int>", &status), Q_ARG(QString, good)));
        const QJsonArray saves = savesSince(since);
        ASSERT_EQ(saves.size(), row.saved ? 1 : 0);
        if (row.saved) {
            EXPECT_EQ(saves.first().toObject().value("question_url").toString(),
                      QStringLiteral("https://files.classroom.local/q.png"));
        }
    }
}

TEST_F(InteractiveProxyUpload, TheTokenGoesToAnHttpsAddressOnly)
{
    const QString base = WireLink::client_serverIp;
    // The port is the service's real one, so only the scheme differs and a request sent in spite
    // of it would have somewhere to go.
    WireLink::client_serverIp = QStringLiteral("http://127.0.0.1:%1").arg(service().httpsPort());
    const int since = service().nextSeq();
    const qint64 mark = reportlog::mark();
    proxy->uploadQuestionScreenshot(picture());
    // Put back at once, before any assertion, since this static address is shared with the other
    // tests.
    WireLink::client_serverIp = base;
    EXPECT_TRUE(records(mark, "HTTP", "HTTPSRequest::postFile").isEmpty()) << "nothing is sent";
    EXPECT_TRUE(service().events({{"event", "https_request"}}, since).isEmpty());
    // The refusal leaves one record naming the full address, that is the base and the upload path.
    const QList<QJsonObject> flags = records(mark, "FLAG", "InteractiveProxy::uploadQuestionScreenshot");
    ASSERT_EQ(flags.size(), 1);
    EXPECT_EQ(flags.first().value("content").toObject().value("url").toString(),
              QStringLiteral("http://127.0.0.1:%1%2").arg(service().httpsPort()).arg(kUploadPath));
}

TEST_F(InteractiveProxyUpload, TheServiceRefusesAStrangersToken)
{
    Mirrow *mirrow = Mirrow::getInstance();
    const QString token = mirrow->m_pJoinRoomInfo->token;
    // Only the proxy's copy of the token changes, after the room has been joined, so the upload
    // alone is refused and the save fence still works.
    mirrow->m_pJoinRoomInfo->token = QStringLiteral("tok-forged");
    const int since = service().nextSeq();
    const qint64 mark = reportlog::mark();
    proxy->uploadQuestionScreenshot(picture());
    const QJsonArray uploads = service().waitEvents({{"event", "common_file_upload"}}, 1, since);
    // Restored after the service has received the upload, which had to carry the false token, and
    // before the ASSERT that could end the test.
    mirrow->m_pJoinRoomInfo->token = token;
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_FALSE(uploads.first().toObject().value("accepted").toBool());
    ASSERT_TRUE(uploadAnswered(mark));
    EXPECT_TRUE(savesSince(since).isEmpty());
    const QList<QJsonObject> flags = records(mark, "FLAG", "InteractiveProxy::onUploadFinished");
    ASSERT_EQ(flags.size(), 1);
    // The refusal's code reaches the FLAG record as the service gave it, just as code 5 does in
    // the forced refusal.
    EXPECT_EQ(flags.first().value("content").toObject().value("errorcode").toInt(), 401);
}
