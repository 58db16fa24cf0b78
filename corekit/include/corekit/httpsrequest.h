// The HTTP(S) client of every program: tagged requests with time-outs, uploads, and an HTTP record of each.
#pragma once

#include <corekit/corekit_global.h>

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QUrlQuery;

// All objects share one access manager and must live on the thread that made the first
// object (the main thread). The result of a tagged request or upload comes as one
// postRequestFinished(tag, (network error, HTTP status), body); (90000, 90000) with the
// body "timeout(user defined:<ms>ms)" means the request's own time-out ended it.
// Requests are sent as given: callers sign them; TLS is verified against the system CAs
// and the DER certificates of the application folder's "ca" folder; redirects are not
// followed.
class COREKIT_EXPORT HTTPSRequest : public QObject
{
    Q_OBJECT

public:
    explicit HTTPSRequest(QObject *parent = nullptr);
    ~HTTPSRequest() override;

    // Tagged GET. A negative time-out never expires. With log false neither the request
    // nor its end is recorded (answers that carry credentials).
    void requestUrlByGet1(QString url, QVariant tag, int timeoutMs, bool log = true);
    // Tagged POST of the body's UTF-8 bytes (up to a NUL character) with the content type
    // of setHttpContentType(). log chooses the request record; the end is always recorded
    // unless the tag is "logs". An empty URL sends nothing and emits nothing.
    void requestUrlByPost(QString url, const QString &body, QVariant tag, int timeoutMs, bool log = true);
    void requestUrlByPost(QString url, const QUrlQuery &query, QVariant tag, int timeoutMs, bool log = true);
    // Tagged POST of collected logs: nothing recorded, so posting logs makes no new records.
    void requestLogByPost(QString url, const QString &body, QVariant tag, int timeoutMs);

    // Untagged GET and HEAD: the reply is the caller's to read and delete; no signal and no
    // record of the end. The flag has no effect.
    QNetworkReply *requestUrlByGet(QString url, bool flag = true);
    QNetworkReply *requestUrlByHead(QString url);

    // multipart/form-data POST of the fields (by name) and one file; no time-out. Names and
    // the file name have '"', CR and LF percent-encoded. The extra headers come last and
    // replace headers of the same name. The flag has no effect: uploads are always recorded
    // (without the file's bytes).
    void postFile(const QString &url, const QMap<QString, QString> &fields, const QString &fileFieldName,
                  const QByteArray &fileBytes, const QString &fileName, QVariant tag, bool flag = true,
                  QHash<QString, QString> headers = QHash<QString, QString>());

    // Ends every open tagged request of this object with the tag; nothing is emitted.
    void abortRequest(QVariant tag);
    // Cancels one open upload with the tag; nothing is emitted.
    void cancelPostFile(QVariant tag);
    void setHttpContentType(QString contentType);

    // Trusts the DER certificates of the application folder's "ca" folder beside the system
    // CAs, for every TLS connection of the process; done once, by the first HTTP(S) client
    // (this class and the program's downloaders).
    static void loadCaCertificates();

signals:
    void postRequestFinished(QVariant tag, QPair<int, int> result, QString body);
    void uploadProgresByPost(qint64 bytesSent, qint64 bytesTotal, QString tag);

private slots:
    void postFileFinished();
    void emitRequestFinished(QVariant tag, QPair<int, int> result, QString body);

private:
    enum class Kind { Get, Post, Log };

    void onGetTempRequestFinished();
    void onPostTempRequestFinished();
    void onPostRequestFinished(QNetworkReply *reply);
    void onRequestTimedOut(QNetworkReply *reply, Kind kind, const QString &url, int timeoutMs);
    void watchRequest(QNetworkReply *reply, const QVariant &tag, Kind kind, const QString &url, int timeoutMs,
                      bool logEnd);
    void sendPost(const QString &url, const QByteArray &body, const QVariant &tag, int timeoutMs, Kind kind);
    void rememberStart(const QVariant &tag);
    qint64 durationSince(const QVariant &tag) const;

    struct Open
    {
        QVariant tag;
        QTimer *timer = nullptr;
        bool log = true; // whether its end is recorded
    };

    QHash<QNetworkReply *, Open> m_requests;
    QString m_contentType;
    QHash<QNetworkReply *, QVariant> m_uploads;
    // Send time of the latest request per tag. Tags are variants compared by ==; the list
    // holds one entry per tag and stays short (tags are request names).
    QList<QPair<QVariant, qint64>> m_startTimes;

    static QNetworkAccessManager *m_networkManager;
};
