// A small HTTP/1.1 server on 127.0.0.1 for the browser tests: fixed responses by path.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

class HttpServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    HttpServer();
    ~HttpServer() override;
    quint16 port() const { return m_server.serverPort(); }
    // The address of a path; host lets a test reach the same server under another name ("localhost").
    QString url(const QString &path, const QString &host = "127.0.0.1") const;
    void route(const QString &path, const QByteArray &html);
    void route(const QString &path, const Response &response);
    int hits(const QString &path) const { return m_hits.value(path); }

private:
    void onNewConnection();

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    QHash<QString, int> m_hits;
    QHash<QObject *, QByteArray> m_pending;
};
