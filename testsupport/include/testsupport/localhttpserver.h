// A small HTTP/1.1 server on 127.0.0.1 for the tests: replies by path, optional TLS, captured requests.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// One request a connection: the request is read whole (head and a Content-Length body), answered
// by its path and the connection closed. Paths without a route get the default reply (404).
class LocalHttpServer : public QTcpServer
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        int delayMs = 0;     // answer this much later
        bool silent = false; // never answer; the connection stays open
        QByteArray contentType = "text/plain; charset=utf-8";
        QList<QPair<QByteArray, QByteArray>> headers = {}; // a 302 without "Location" goes to /elsewhere
    };

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray &name) const; // first of that name, case ignored
    };

    explicit LocalHttpServer(QObject *parent = nullptr);
    ~LocalHttpServer() override;

    // Listens on 127.0.0.1, port chosen by the system.
    bool start();
    quint16 port() const { return serverPort(); }
    // Every later connection is TLS with this certificate and key.
    void setTls(const QSslCertificate &certificate, const QSslKey &key);

    // The address of a target (path and query); host reaches the same server under another name
    // ("localhost").
    QString url(const QString &target, const QString &host = QStringLiteral("127.0.0.1")) const;
    void route(const QString &path, const Reply &reply); // path without the query
    // An HTML page.
    void routePage(const QString &path, const QByteArray &html);
    void setDefaultReply(const Reply &reply);

    const QList<Request> &requests() const { return m_requests; }
    // Requests of a path, routed or not.
    int hits(const QString &path) const { return m_hits.value(path); }
    int answered() const { return m_answered; }
    // Requests whose client went away before the answer was sent.
    int abandoned() const { return m_abandoned; }

signals:
    void requestReceived();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void serve(QTcpSocket *socket);
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Reply &reply);

    QHash<QString, Reply> m_routes;
    Reply m_default;
    QList<Request> m_requests;
    QHash<QString, int> m_hits;
    int m_answered = 0;
    int m_abandoned = 0;
    bool m_tls = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
};
