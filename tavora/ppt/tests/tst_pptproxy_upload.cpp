// The screenshot upload against the service's HTTPS side (verified TLS, the room's token): a "code"
// 0 answer leads to the assistant's screenshot notice, a refusal only to its record, a network
// error to nothing; the bytes sent are a PNG.
#include "ppttestsupport.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <wirelink/wirelink.h>

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QPainter>
#include <QPixmap>

namespace {

// Small enough to upload quickly, with a red block on white so that the encoded image is not one
// flat colour.
QPixmap picture()
{
    QPixmap pixmap(64, 48);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.fillRect(8, 8, 24, 16, Qt::red);
    return pixmap;
}

// The refusal test puts this path into the service's forced answer, so that the prepared reply
// meets the upload.
const QString kServiceUploadPath = QStringLiteral("/i/logical/common-file/upload");

} // namespace

class PptProxyUpload : public ppttest::PptRoomTest
{
protected:
    // Waits for an upload event numbered from since on. Take the number before the upload starts:
    // taken later it can miss the event, and one kept from an earlier table row would count that
    // row's upload again.
    QJsonArray uploads(int since)
    {
        return service().waitEvents({{"event", "common_file_upload"}}, 1, since);
    }
    // The client has handled the upload's answer: its end is recorded right before the
    // completion runs.
    bool uploadAnswered(qint64 mark)
    {
        // The mark has to be taken before the upload, because an older postFileFinished entry
        // would end the wait at once. The record is written just before the completion runs, so
        // callers that check for an absence still need a later event to wait on.
        return testsupport::waitUntil([&] {
            return !reportlog::withFunction(reportlog::since(mark, QStringLiteral("HTTP")),
                                            QStringLiteral("HTTPSRequest::postFileFinished"))
                        .isEmpty();
        }, 20000);
    }
};

TEST_F(PptProxyUpload, AnAcceptedUploadIsAnnouncedToTheAssistant)
{
    // The rows vary the id, the page and the automatic flag, down to an empty id with page 0,
    // which is announced like the others.
    const struct
    {
        const char *coursewareId;
        int page;
        bool automatic;
    } rows[] = {{"cw-71-a", 3, true}, {"ppt-501", 1, false}, {"", 0, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.coursewareId);
        // Taken anew in every pass, so that the counts of one below cover this row's upload and
        // announcement and not those of the rows before it.
        const int since = service().nextSeq();
        proxy->uploadShotScreenImage(picture(), QString::fromLatin1(row.coursewareId), row.page, row.automatic);
        const QJsonArray uploaded = uploads(since);
        ASSERT_EQ(uploaded.size(), 1);
        const QJsonObject upload = uploaded.first().toObject();
        EXPECT_TRUE(upload.value("accepted").toBool());
        EXPECT_EQ(upload.value("user_id").toString(), QStringLiteral("1001"));
        // The eight bytes every PNG file starts with, so the check is on the content sent and not
        // just on the file name's ending.
        EXPECT_EQ(upload.value("head_hex").toString(), QStringLiteral("89504e470d0a1a0a"));
        EXPECT_TRUE(upload.value("file_name").toString().endsWith(QStringLiteral(".png")));

        const QJsonArray shots = service().waitEvents({{"event", "screenshot"}}, 1, since);
        ASSERT_EQ(shots.size(), 1);
        const QJsonObject shot = shots.first().toObject();
        // The address is the one the service gave this upload, which ties the announcement to its
        // own answer and not to any other picture's.
        EXPECT_EQ(shot.value("screen_url").toString(), upload.value("uri").toString());
        EXPECT_EQ(shot.value("courseware_id").toString(), QString::fromLatin1(row.coursewareId));
        EXPECT_EQ(shot.value("page").toInt(), row.page);
        EXPECT_EQ(shot.value("is_auto_screen").toBool(), row.automatic);
        EXPECT_EQ(shot.value("description").toString(), QString());
    }
    // The picture's file went once its bytes were read.
    EXPECT_TRUE(QDir(reportlog::appFolder()).entryList({"*.png"}, QDir::Files).isEmpty());
}

TEST_F(PptProxyUpload, ARefusalWritesOnlyItsRecordAndANetworkErrorNothing)
{
    // The second row carries a body that would be a success, code 0 with an address, under HTTP
    // status 500: the status alone must stop the announcement. Of the three rows, just the refusal
    // with a readable code leaves a record.
    const struct
    {
        const char *what;
        QJsonObject forced;
        int errorCode; // the record's, 0: no record
    } rows[] = {
        {"code 1", QJsonObject{{"json", QJsonObject{{"code", 1}, {"msg", "refused"}}}}, 1},
        {"an HTTP error with a good body",
         QJsonObject{{"status", 500}, {"json", QJsonObject{{"code", 0}, {"data", QJsonObject{{"uri", "https://x/1.png"}}}}}},
         0},
        {"not JSON", QJsonObject{{"body", "<html>busy</html>"}}, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The table is const, so the path is added to a copy of the row's answer.
        QJsonObject force = row.forced;
        force.insert("path", kServiceUploadPath);
        // The forced answer has to be in place before the upload starts, or the service would give
        // its normal one.
        control("https_force", force);
        const int since = service().nextSeq();
        const qint64 mark = reportlog::mark();
        proxy->uploadShotScreenImage(picture(), QStringLiteral("ppt-501"), 2, false);
        ASSERT_TRUE(uploadAnswered(mark));
        // A request of the client's after the answer reaches the service after any announcement.
        proxy->broadGetPptInfo();
        // Seeing this request arrive is what gives the empty result below its meaning. Without the
        // wait, an announcement still on its way would go unnoticed.
        ASSERT_EQ(waitRequests(kodec::GET_PPT_INFO_REQ, 1, since).size(), 1);
        EXPECT_TRUE(service().events({{"event", "request"}, {"msg_type", int(kodec::TEACHER_SCREEN_TO_ASSISTANT_REQ)}}, since)
                        .isEmpty());
        const QList<QJsonObject> records = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                                                   QStringLiteral("PPTProxy::onUploadFinished"));
        // The mark was taken in this pass, so a record of the code 1 row cannot show up here in
        // the rows after it.
        if (row.errorCode == 0) {
            EXPECT_TRUE(records.isEmpty());
            continue;
        }
        ASSERT_EQ(records.size(), 1);
        const QJsonObject content = records.first().value("content").toObject();
        // The texts are compared letter by letter, so a change of spelling where the record is
        // written has to be made here too.
        EXPECT_EQ(content.value("signanname").toString(), QStringLiteral("postRequestFinished"));
        EXPECT_EQ(content.value("error").toString(), QStringLiteral("uploading shot screen image to question faild"));
        EXPECT_EQ(content.value("errorcode").toInt(), row.errorCode);
    }
}

TEST_F(PptProxyUpload, AnUnreachableServiceChangesNothing)
{
    // A port nobody listens on: the connection is refused.
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Its number must be read before close(), after which
    // the server no longer reports it.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    // The address is a static shared with the other tests, so it is kept here to be put back.
    const QString base = WireLink::client_serverIp;
    WireLink::client_serverIp = QStringLiteral("https://127.0.0.1:%1").arg(port);
    const int since = service().nextSeq();
    const qint64 mark = reportlog::mark();
    proxy->uploadShotScreenImage(picture(), QStringLiteral("ppt-501"), 2, false);
    const bool answered = uploadAnswered(mark);
    // Put back before the ASSERT: a failing ASSERT leaves the test at once, and the tests after it
    // would inherit the dead port.
    WireLink::client_serverIp = base;
    ASSERT_TRUE(answered);
    proxy->broadGetPptInfo();
    ASSERT_EQ(waitRequests(kodec::GET_PPT_INFO_REQ, 1, since).size(), 1);
    EXPECT_TRUE(service().events({{"event", "request"}, {"msg_type", int(kodec::TEACHER_SCREEN_TO_ASSISTANT_REQ)}}, since)
                    .isEmpty());
    EXPECT_TRUE(reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")), QStringLiteral("PPTProxy::onUploadFinished"))
                    .isEmpty());
}

TEST_F(PptProxyUpload, TheServiceRefusesAStrangersToken)
{
    // The service's side: a token it never gave is refused, and nothing is kept.
    Mirrow *mirrow = Mirrow::getInstance();
    // The join info belongs to a singleton, so the forged token would outlive this test if it were
    // not put back.
    const QString token = mirrow->m_pJoinRoomInfo->token;
    mirrow->m_pJoinRoomInfo->token = QStringLiteral("tok-forged");
    const int since = service().nextSeq();
    const qint64 mark = reportlog::mark();
    proxy->uploadShotScreenImage(picture(), QStringLiteral("ppt-501"), 2, false);
    // Once the service has recorded the upload, the forged token has done its work and can be
    // replaced before the first ASSERT.
    const QJsonArray uploaded = uploads(since);
    mirrow->m_pJoinRoomInfo->token = token;
    ASSERT_EQ(uploaded.size(), 1);
    EXPECT_FALSE(uploaded.first().toObject().value("accepted").toBool());
    ASSERT_TRUE(uploadAnswered(mark));
    const QList<QJsonObject> records = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                                               QStringLiteral("PPTProxy::onUploadFinished"));
    ASSERT_EQ(records.size(), 1);
    // The refusal ends like the code 1 row of the table above: one record, here with 401 as its
    // error code.
    EXPECT_EQ(records.first().value("content").toObject().value("errorcode").toInt(), 401);
}
