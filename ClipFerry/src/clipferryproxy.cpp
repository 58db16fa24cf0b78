// The three signed requests of the upload program and the parsers of the two that carry data.
#include "clipferryproxy.h"

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/digests.h>
#include <corekit/httpsrequest.h>

#include <wirelink/wirelink.h>

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QVariant>

namespace {

// The two tags are the keys under which the constructor registers the parsers. An answer finds its
// parser only if it comes back with exactly the text its request was sent with, so the tags must
// stay distinct.
const QString OssInfoTag = QStringLiteral("sign_GetOssInfo");
const QString LessonInfoTag = QStringLiteral("sign_GetLessonInfo");
const QString OssTokenPath = QStringLiteral("/i/oss-token/get");
const QString LiveInfoPath = QStringLiteral("/proxy/api/i/screen-record/live-info");
const QString UploadNotifyPath = QStringLiteral("/proxy/api/i/screen-record/upload-notify");
const int RequestTimeoutMs = 30000;

// The parameters with the application id and the present time, as the service checks them.
QMap<QString, QString> signedParameters(QMap<QString, QString> params)
{
    // insert() replaces a value already stored under the same key, so a caller cannot override the
    // application id or the time. The map is the function's own copy; the caller's stays as it
    // was.
    params.insert(HttpConst::AppId, totalcommon::getSecretKey(totalcommon::AppId));
    // Taken anew for each request, in milliseconds since the epoch, so a signed query belongs to
    // one sending and is not kept for later ones.
    params.insert(HttpConst::Timestamp, QString::number(QDateTime::currentMSecsSinceEpoch()));
    return params;
}

void logLine(const QString &text)
{
    CoreKit::Instance()->logMsg(text, QStringLiteral("ClipFerry"));
}

// Going through QVariant lets a number stand where text is expected: 12 and "12" both give "12". A
// missing key gives an empty text.
QString textOf(const QJsonObject &object, const QString &key)
{
    return object.value(key).toVariant().toString();
}

// A number given as a number or as its text, 0 when it is neither.
int numberOf(const QJsonObject &object, const QString &key)
{
    // A missing key also gives 0, so the parsers take a reply without "code" as a success.
    return object.value(key).toVariant().toInt();
}

// The reply's object, or false after the parse-error line (and nothing for a document that is no object).
bool replyObject(const QString &reply, const QString &parser, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        // Names the parser but leaves out the reply, which may hold credentials when parseOssInfo
        // is the caller.
        logLine(QStringLiteral("ClipFerryProxy::%1 json parse error").arg(parser));
        return false;
    }
    if (!document.isObject())
        return false;
    *object = document.object();
    return true;
}

} // namespace

ClipFerryProxy::ClipFerryProxy(QObject *parent)
    : QObject(parent)
    , Proxy(QStringLiteral("ClipFerryProxy"))
    , m_pHttpsRequest(new HTTPSRequest)
{
    // Registered both under the short name and under the type's own, so that the signals' records
    // can travel through queued connections, which look a type up at run time.
    qRegisterMetaType<ClipFerry::OssInfo>("OssInfo");
    qRegisterMetaType<ClipFerry::OssInfo>();
    qRegisterMetaType<ClipFerry::LessonInfo>("LessonInfo");
    qRegisterMetaType<ClipFerry::LessonInfo>();
    connect(m_pHttpsRequest, &HTTPSRequest::postRequestFinished, this, &ClipFerryProxy::onRecevieResponce);
    m_handlers.insert(OssInfoTag, &ClipFerryProxy::parseOssInfo);
    m_handlers.insert(LessonInfoTag, &ClipFerryProxy::parseLessonInfo);
}

ClipFerryProxy::~ClipFerryProxy()
{
    // The request object was created without a parent, so nothing else in this class frees it.
    delete m_pHttpsRequest;
}

void ClipFerryProxy::requestOssInfo()
{
    // No parameters of its own: the query is built from the application id and the time alone.
    const QString url = WireLink::client_serverIp + OssTokenPath + QLatin1Char('?')
                        + totalcommon::signedQuery(signedParameters({}));
    // The answer carries the credentials: neither the request nor its answer is logged.
    m_pHttpsRequest->requestUrlByGet1(url, OssInfoTag, RequestTimeoutMs, false);
}

void ClipFerryProxy::requestLessonInfo(QString liveId)
{
    const QString url = WireLink::client_serverIp + LiveInfoPath + QLatin1Char('?')
                        + totalcommon::signedQuery(signedParameters({{QStringLiteral("live_id"), liveId}}));
    m_pHttpsRequest->requestUrlByGet1(url, LessonInfoTag, RequestTimeoutMs, true);
}

void ClipFerryProxy::notifyUpload(QString liveId, QString fileName, int status, QString bucketDomain)
{
    // QMap keeps its keys sorted, so the order written here has no effect on the body. video_url
    // repeats the object key under which OssUploadWorker stores the file: live id "a1" and file
    // "x.mp4" give "a1/x.mp4". Change both together.
    const QString body = totalcommon::signedQuery(signedParameters({{QStringLiteral("bucket_domain"), bucketDomain},
                                                                    {QStringLiteral("file_name"), fileName},
                                                                    {QStringLiteral("live_id"), liveId},
                                                                    {QStringLiteral("status"), QString::number(status)},
                                                                    {QStringLiteral("video_url"),
                                                                     liveId + QLatin1Char('/') + fileName}}));
    m_pHttpsRequest->requestUrlByPost(WireLink::client_serverIp + UploadNotifyPath, body, QString(), RequestTimeoutMs,
                                      true);
}

void ClipFerryProxy::onRecevieResponce(QVariant strRequestSign, QPair<int, int> oNetworkErrorStatusCode,
                                       QString strResponse)
{
    const QString tag = strRequestSign.toString();
    // The credentials' answer is kept out of the debug output; answers with any other tag are
    // printed whole.
    if (tag != OssInfoTag)
        qDebug().noquote() << QStringLiteral("--------") + strResponse;
    // Only the transfer counts; an HTTP error status with a body is parsed like any answer.
    const bool ok = oNetworkErrorStatusCode.first == 0;
    // A tag without a parser is dropped here. constFind() adds no entry for it, as operator[]
    // would with a null handler.
    const auto handler = m_handlers.constFind(tag);
    if (handler != m_handlers.constEnd())
        (this->*handler.value())(ok, strResponse);
}

void ClipFerryProxy::parseOssInfo(bool ok, QString reply)
{
    // Receivers hear of a success only: after a failed transfer, an unreadable reply or a non-zero
    // code sigOssInfo is not emitted.
    QJsonObject object;
    if (!ok || !replyObject(reply, QStringLiteral("parseOssInfo"), &object))
        return;
    if (numberOf(object, QStringLiteral("code")) != 0) {
        logLine(QStringLiteral("ClipFerryProxy::parseOssInfo server msg:%1").arg(textOf(object, QStringLiteral("msg"))));
        return;
    }
    // Without a "data" object this is an empty one, and the fields read from it become empty texts
    // and 0.
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    ClipFerry::OssInfo info;
    info.accessKeyId = textOf(data, QStringLiteral("access_key_id"));
    info.accessKeySecret = textOf(data, QStringLiteral("access_key_secret"));
    info.securityToken = textOf(data, QStringLiteral("security_token"));
    info.bucketName = textOf(data, QStringLiteral("bucket_name"));
    info.endPoint = textOf(data, QStringLiteral("end_point"));
    info.durationSeconds = numberOf(data, QStringLiteral("duration_seconds"));
    info.bucketDomain = textOf(data, QStringLiteral("bucket_domain"));
    emit sigOssInfo(info);
}

void ClipFerryProxy::parseLessonInfo(bool ok, QString reply)
{
    // The record sent with a failure is empty, so its receiver cannot tell from liveId which
    // request failed.
    if (!ok) {
        emit sigLessonInfo(false, ClipFerry::LessonInfo());
        return;
    }
    QJsonObject object;
    if (!replyObject(reply, QStringLiteral("parseLessonInfo"), &object))
        return;
    ClipFerry::LessonInfo info;
    if (numberOf(object, QStringLiteral("code")) != 0) {
        logLine(QStringLiteral("ClipFerryProxy::parseLessonInfo server msg:%1").arg(textOf(object, QStringLiteral("msg"))));
        emit sigLessonInfo(false, info);
        return;
    }
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    info.liveId = textOf(data, QStringLiteral("_id"));
    info.courseName = textOf(data, QStringLiteral("course_name"));
    info.beginTime = textOf(data, QStringLiteral("begin_time"));
    // Accepts true, a non-zero number or a text such as "true"; "false", "0", an empty text and a
    // missing key give false.
    info.permitUpload = data.value(QStringLiteral("permit_upload")).toVariant().toBool();
    const QJsonValue list = data.value(QStringLiteral("list"));
    // A null or missing list leaves fileList empty, and the lesson still counts as read.
    if (list.isArray()) {
        for (const QJsonValue &item : list.toArray()) {
            const QJsonObject file = item.toObject();
            // An entry {"file_name": "a.mp4", "status": "2"} becomes the pair ("a.mp4", 2). One
            // that is no object is still added, with an empty name and status 0.
            info.fileList.append({textOf(file, QStringLiteral("file_name")), numberOf(file, QStringLiteral("status"))});
        }
    }
    // uploadPercent, status and uploaded still have their defaults here, as the reply does not
    // fill them.
    emit sigLessonInfo(true, info);
}
