// The HTTP(S) client: tagged requests with their own time-outs, multipart uploads and their HTTP records.
#include <corekit/httpsrequest.h>

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>
#include <corekit/totalcommon.h>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <mutex>

// Sends HTTP(S) requests through one QNetworkAccessManager shared by all instances and reports
// results as postRequestFinished with tag, codes and body. Tagged GETs and POSTs sit in m_requests
// with a timer each; uploads sit in m_uploads without one. Whichever comes first, the end, the
// time-out or an abort, removes the entry, and the others then find nothing to do. Results are
// emitted after the removal, so a slot may start or abort requests. requestUrlByGet() and
// requestUrlByHead() stay outside this and hand the bare reply to the caller.
QNetworkAccessManager *HTTPSRequest::m_networkManager = nullptr;

namespace {

const QString kEmptyUrl = QStringLiteral("url is empty!!*************");
const QString kLargeBody = QStringLiteral("large than 1M, don't write to log!");
// Compared with QString::size(), so it counts UTF-16 units and not bytes; a body of exactly this
// size is still logged whole.
constexpr int kLargeBodyChars = 1048576;
// Stands in for both the network error and the HTTP status when a request times out.
constexpr int kTimeoutResult = 90000;
// The header and the body must use the same boundary, or the receiver cannot split the parts. In
// the body each use gets two more dashes in front.
const QByteArray kBoundary = QByteArrayLiteral("------------------ab987f233ef284830597938ea0584b547a9");

void record(const QList<QVariant> &values, bool isRequest)
{
    CoreKit::Instance()->logReport_HTTP(values, isRequest);
}

QString bodyForLog(const QString &body)
{
    return body.size() > kLargeBodyChars ? kLargeBody : body;
}

QString timeoutText(int timeoutMs)
{
    return QStringLiteral("timeout(user defined:%1ms)").arg(timeoutMs);
}

// A quote, CR or LF in a name would end the quoted value or the header line early.
QByteArray quotedName(const QString &name)
{
    // The name a"b becomes "a%22b". A percent sign already in the name is left as it is.
    QByteArray bytes = name.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return '"' + bytes + '"';
}

QByteArray multipartBody(const QMap<QString, QString> &fields, const QString &fileFieldName,
                         const QByteArray &fileBytes, const QString &fileName)
{
    static const QByteArray crlf = QByteArrayLiteral("\r\n");
    static const QByteArray disposition = QByteArrayLiteral("Content-Disposition:form-data;name=");
    QByteArray body;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        // One part per field: boundary line, header line, empty line, value. Without the empty
        // line the value would be read as another header.
        body += "--" + kBoundary + crlf;
        body += disposition + quotedName(it.key()) + crlf;
        body += crlf;
        body += it.value().toUtf8() + crlf;
    }
    body += "--" + kBoundary + crlf;
    body += disposition + quotedName(fileFieldName) + ";filename=" + quotedName(fileName) + crlf;
    body += crlf;
    body += fileBytes + crlf;
    // The two dashes after the boundary mark the end of the whole body.
    body += "--" + kBoundary + "--" + crlf;
    return body;
}

QNetworkRequest requestFor(const QString &url)
{
    return QNetworkRequest(QUrl(url, QUrl::TolerantMode));
}

int httpStatus(const QNetworkReply *reply)
{
    // Without an HTTP response, as after a refused connection, the attribute is missing and the
    // status is 0.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

void HTTPSRequest::loadCaCertificates()
{
    static std::once_flag once;
    // Runs for the first object only; constructors in other threads wait until the list is in
    // place.
    std::call_once(once, [] {
        QList<QSslCertificate> own;
        const QString pattern = totalcommon::applicationFolder() + QStringLiteral("/ca/*");
        for (const QSslCertificate &cert :
             QSslCertificate::fromPath(pattern, QSsl::Der, QSslCertificate::PatternSyntax::Wildcard)) {
            if (!cert.isNull())
                own.append(cert);
        }
        // With no certificates to add, the default configuration stays untouched and Qt goes on
        // loading system roots on demand.
        if (own.isEmpty())
            return;
        // Setting a CA list switches off Qt's on-demand loading of the system roots, so the
        // system list is made explicit first: ours are added to it, never put in its place.
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        QSet<QSslCertificate> seen;
        QList<QSslCertificate> all;
        // The three lists overlap, since the default configuration may already hold system roots;
        // the set lets each certificate in once, in order of first appearance.
        for (const QList<QSslCertificate> &part :
             {config.caCertificates(), QSslConfiguration::systemCaCertificates(), own}) {
            for (const QSslCertificate &cert : part) {
                if (!seen.contains(cert)) {
                    seen.insert(cert);
                    all.append(cert);
                }
            }
        }
        config.setCaCertificates(all);
        // The default applies to the whole process, so connections made outside this class use the
        // extended list too.
        QSslConfiguration::setDefaultConfiguration(config);
        CoreKit::Instance()->logMsg(QStringLiteral("HTTPSRequest: %1 certificate(s) of %2 added to the CA list")
                                        .arg(own.size())
                                        .arg(pattern),
                                    QStringLiteral("HTTPSRequest"));
    });
}

HTTPSRequest::HTTPSRequest(QObject *parent)
    : QObject(parent)
    , m_contentType(QStringLiteral("application/x-www-form-urlencoded"))
{
    qRegisterMetaType<QPair<int, int>>("QPair<int,int>");
    // The manager belongs to the thread that constructs the first HTTPSRequest, and Qt expects it
    // to be used from that thread.
    if (!m_networkManager)
        m_networkManager = new QNetworkAccessManager; // shared by the process, never destroyed
    loadCaCertificates();
}

HTTPSRequest::~HTTPSRequest()
{
    // Nothing more reaches this object; the transfers go on and free their replies when done.
    QList<QNetworkReply *> open = m_requests.keys();
    open += m_uploads.keys();
    for (QNetworkReply *reply : open) {
        disconnect(reply, nullptr, this, nullptr);
        // A finished reply sends no second finished signal, so the connection below would never
        // free it.
        if (reply->isFinished())
            reply->deleteLater();
        else
            connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
}

void HTTPSRequest::rememberStart(const QVariant &tag)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // There is one entry per tag. Two open requests with the same tag share it, so both durations
    // count from the later send.
    for (QPair<QVariant, qint64> &entry : m_startTimes) {
        if (entry.first == tag) {
            entry.second = now;
            return;
        }
    }
    m_startTimes.append(qMakePair(tag, now));
}

qint64 HTTPSRequest::durationSince(const QVariant &tag) const
{
    // A tag without a send time (empty, or a log post) has no measured duration: 0.
    for (const QPair<QVariant, qint64> &entry : m_startTimes) {
        if (entry.first == tag)
            return QDateTime::currentMSecsSinceEpoch() - entry.second;
    }
    return 0;
}

void HTTPSRequest::watchRequest(QNetworkReply *reply, const QVariant &tag, Kind kind, const QString &url,
                                int timeoutMs, bool logEnd)
{
    // As a child of this object the timer goes with it, so it cannot fire after the destructor.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    // Entered before the event loop can deliver finished; a reply without an entry would end
    // without a result.
    m_requests.insert(reply, Open{tag, timer, logEnd});
    connect(timer, &QTimer::timeout, this,
            [this, reply, kind, url, timeoutMs] { onRequestTimedOut(reply, kind, url, timeoutMs); });
    // A negative time-out means no limit: the timer exists but is not started. Zero fires as soon
    // as the event loop runs again.
    if (timeoutMs >= 0)
        timer->start(timeoutMs);
}

void HTTPSRequest::requestUrlByGet1(QString url, QVariant tag, int timeoutMs, bool log)
{
    const QNetworkRequest request = requestFor(url);
    if (log) {
        record({QStringLiteral("HTTPSRequest::requestUrlByGet1"), totalcommon::executableName(), url,
                QStringLiteral("get"), tag.toString()},
               true);
    }
    QNetworkReply *reply = m_networkManager->get(request);
    // A tag that gives no text gets no start time, and its duration is later reported as 0.
    if (!tag.toString().isEmpty())
        rememberStart(tag);
    connect(reply, &QNetworkReply::finished, this, &HTTPSRequest::onGetTempRequestFinished);
    watchRequest(reply, tag, Kind::Get, url, timeoutMs, log);
}

void HTTPSRequest::requestUrlByPost(QString url, const QString &body, QVariant tag, int timeoutMs, bool log)
{
    // An empty URL leaves only this record; no request is sent and no postRequestFinished follows.
    if (url.isEmpty()) {
        record({QStringLiteral("HTTPSRequest::requestUrlByPost"), totalcommon::executableName(), kEmptyUrl,
                QStringLiteral("post"), tag.toString()},
               true);
        return;
    }
    // The body ends at its first NUL character: "a=1", a NUL and "b" sends just "a=1". The record
    // shows the shortened text, the same as what is sent.
    const int nul = body.indexOf(QChar(0));
    const QString sent = nul >= 0 ? body.left(nul) : body;
    if (log) {
        record({QStringLiteral("HTTPSRequest::requestUrlByPost"), totalcommon::executableName(), url,
                QStringLiteral("post"), tag.toString(), sent},
               true);
    }
    sendPost(url, sent.toUtf8(), tag, timeoutMs, Kind::Post);
}

void HTTPSRequest::requestUrlByPost(QString url, const QUrlQuery &query, QVariant tag, int timeoutMs, bool log)
{
    requestUrlByPost(url, query.toString(), tag, timeoutMs, log);
}

void HTTPSRequest::requestLogByPost(QString url, const QString &body, QVariant tag, int timeoutMs)
{
    const int nul = body.indexOf(QChar(0));
    sendPost(url, (nul >= 0 ? body.left(nul) : body).toUtf8(), tag, timeoutMs, Kind::Log);
}

void HTTPSRequest::sendPost(const QString &url, const QByteArray &body, const QVariant &tag, int timeoutMs,
                            Kind kind)
{
    QNetworkRequest request = requestFor(url);
    // The type last given to setHttpContentType() applies to the POSTs sent after it; uploads set
    // their own.
    request.setHeader(QNetworkRequest::ContentTypeHeader, m_contentType);
    // Log posts leave the start times alone, so they cannot reset the clock of another request
    // with the same tag.
    if (kind != Kind::Log && !tag.toString().isEmpty())
        rememberStart(tag);
    QNetworkReply *reply = m_networkManager->post(request, body);
    if (!reply)
        return;
    watchRequest(reply, tag, kind, url, timeoutMs, true);
    connect(reply, &QNetworkReply::finished, this, &HTTPSRequest::onPostTempRequestFinished);
}

// The reply is in neither table: it has no time-out here, abortRequest() cannot find it, and the
// caller has to delete it.
QNetworkReply *HTTPSRequest::requestUrlByGet(QString url, bool /*flag*/)
{
    record({QStringLiteral("HTTPSRequest::requestUrlByGet"), totalcommon::executableName(), url,
            QStringLiteral("get")},
           true);
    return m_networkManager->get(requestFor(url));
}

QNetworkReply *HTTPSRequest::requestUrlByHead(QString url)
{
    record({QStringLiteral("HTTPSRequest::requestUrlByHead"), totalcommon::executableName(), url,
            QStringLiteral("get"), QStringLiteral("head")},
           true);
    return m_networkManager->head(requestFor(url));
}

void HTTPSRequest::postFile(const QString &url, const QMap<QString, QString> &fields,
                            const QString &fileFieldName, const QByteArray &fileBytes, const QString &fileName,
                            QVariant tag, bool /*flag*/, QHash<QString, QString> headers)
{
    const QByteArray body = multipartBody(fields, fileFieldName, fileBytes, fileName);
    QNetworkRequest request = requestFor(url);
    // The boundary stands here without the two leading dashes that multipartBody() adds.
    request.setRawHeader("Content-Type", "multipart/form-data;boundary=" + kBoundary);
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    // Applied last, so a caller's header replaces one set above. A Content-Type passed in would
    // also have to name the boundary used in the body.
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        request.setRawHeader(it.key().toLatin1(), it.value().toLatin1());

    record({QStringLiteral("HTTPSRequest::postFile"), totalcommon::executableName(), url,
            QStringLiteral("post"), tag.toString()},
           true);
    if (!tag.toString().isEmpty())
        rememberStart(tag);

    QNetworkReply *reply = m_networkManager->post(request, body);
    if (!reply)
        return;
    m_uploads.insert(reply, tag);
    connect(reply, &QNetworkReply::finished, this, &HTTPSRequest::postFileFinished);
    // This only writes a record. Qt sends finished after the error, and postFileFinished() then
    // reports the result.
    connect(reply, &QNetworkReply::errorOccurred, this, [url, tag](QNetworkReply::NetworkError code) {
        record({QStringLiteral("QNetworkReply-error"), totalcommon::executableName(), url, QStringLiteral("post"),
                tag.toString(), QString::number(static_cast<int>(code))},
               false);
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this, reply](qint64 sent, qint64 total) {
        // The tag comes from the table, so the entry has to stay until the upload ends.
        emit uploadProgresByPost(sent, total, m_uploads.value(reply).toString());
    });
}

void HTTPSRequest::abortRequest(QVariant tag)
{
    // The loop walks a copy because it removes entries from m_requests on the way. All requests
    // with the tag are ended, not just the first.
    const QHash<QNetworkReply *, Open> open = m_requests;
    for (auto it = open.constBegin(); it != open.constEnd(); ++it) {
        if (!(it.value().tag == tag))
            continue;
        QNetworkReply *reply = it.key();
        m_requests.remove(reply);
        delete it.value().timer;
        // abort() emits finished at once; without the disconnect the aborted request would still
        // reach the slot.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        // Deleted now, not later: a reply aborted before its queued start would otherwise
        // still start its request until the deferred deletion. No reply in the table is
        // inside one of its own signals (a reply leaves the table before its result is emitted).
        delete reply;
    }
}

void HTTPSRequest::cancelPostFile(QVariant tag)
{
    for (auto it = m_uploads.begin(); it != m_uploads.end(); ++it) {
        QNetworkReply *reply = it.key();
        if (!reply || !(it.value() == tag))
            continue;
        // Erasing makes the iterator unusable for the loop, hence the return. Just one upload is
        // cancelled per call, even when several share the tag.
        m_uploads.erase(it);
        // Cut off before abort(), whose error and finished signals would otherwise be recorded and
        // reported as a result.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
        return;
    }
}

void HTTPSRequest::setHttpContentType(QString contentType)
{
    m_contentType = contentType;
}

void HTTPSRequest::onGetTempRequestFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const auto it = m_requests.constFind(reply);
    if (it != m_requests.constEnd())
        it.value().timer->stop();
    onPostRequestFinished(reply);
}

void HTTPSRequest::onPostTempRequestFinished()
{
    // sender() still names the reply there, because the call is made from within the slot that the
    // reply's signal started.
    onGetTempRequestFinished(); // the same handling for every tagged request
}

void HTTPSRequest::onPostRequestFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    const auto it = m_requests.find(reply);
    // A reply without an entry has already been dealt with, so no second result is emitted.
    if (it == m_requests.end())
        return;
    // Copied, because the entry is erased before its tag and log flag are used.
    const Open open = it.value();
    open.timer->stop();

    const QString url = reply->url().toString();
    const int error = static_cast<int>(reply->error());
    const int status = httpStatus(reply);
    const QString body = QString::fromUtf8(reply->readAll());

    delete open.timer;
    m_requests.erase(it);
    reply->deleteLater(); // inside its own finished signal

    // Answers tagged ReportKey::Logs get no response record, so delivering logs does not add one
    // for each delivery.
    if (open.log && open.tag.toString() != ReportKey::Logs) {
        record({QStringLiteral("HTTPSRequest::onPostRequestFinished"), totalcommon::executableName(), url,
                QStringLiteral("response"), open.tag.toString(), QString::number(error), QString::number(status),
                bodyForLog(body), durationSince(open.tag)},
               false);
    }
    // Comes last: entry and timer are gone by now, so a slot can send a new request under the same
    // tag without meeting the old one.
    emitRequestFinished(open.tag, qMakePair(error, status), body);
}

void HTTPSRequest::onRequestTimedOut(QNetworkReply *reply, Kind kind, const QString &url, int timeoutMs)
{
    // The timer dies with its request, so a firing timer always has a live reply.
    const auto it = m_requests.find(reply);
    if (it == m_requests.end() || !reply->isRunning() || !reply->isOpen())
        return; // already finished: its finished signal ends the request
    // abort() emits finished before it returns. Still connected, that would run
    // onPostRequestFinished(), which reports the request itself and erases the entry that the
    // iterator points to.
    disconnect(reply, &QNetworkReply::finished, this, nullptr);
    reply->abort();
    const Open open = it.value();
    m_requests.erase(it);
    open.timer->deleteLater(); // inside its own timeout signal
    delete reply;              // not inside a signal of its own

    // After a limit of 5000 ms the body reads "timeout(user defined:5000ms)", and both codes are
    // 90000.
    const QString text = timeoutText(timeoutMs);
    // A timed-out log post gets no record, but its result is still emitted below.
    if (kind != Kind::Log && open.log) {
        const bool get = kind == Kind::Get;
        record({get ? QStringLiteral("requestUrlByGet1-timeOut") : QStringLiteral("requestUrlByPost-timeOut"),
                totalcommon::executableName(), url, get ? QStringLiteral("get") : QStringLiteral("post"),
                open.tag.toString(), QStringLiteral("4"), QStringLiteral("90000"), text, timeoutMs},
               false);
    }
    emitRequestFinished(open.tag, qMakePair(kTimeoutResult, kTimeoutResult), text);
}

void HTTPSRequest::postFileFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // take() returns the tag and removes the entry in one step, so a later cancelPostFile() with
    // this tag no longer finds the reply.
    const QVariant tag = m_uploads.take(reply);
    const QString url = reply->url().toString();
    const int error = static_cast<int>(reply->error());
    const int status = httpStatus(reply);
    const QString body = QString::fromUtf8(reply->readAll());
    reply->deleteLater();

    record({QStringLiteral("HTTPSRequest::postFileFinished"), totalcommon::executableName(), url,
            QStringLiteral("response"), tag.toString(), QString::number(error), QString::number(status),
            bodyForLog(body), durationSince(tag)},
           false);
    emitRequestFinished(tag, qMakePair(error, status), body);
}

void HTTPSRequest::emitRequestFinished(QVariant tag, QPair<int, int> result, QString body)
{
    emit postRequestFinished(tag, result, body);
}
