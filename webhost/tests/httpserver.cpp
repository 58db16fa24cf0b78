// Serves one request per connection: reads the request head, answers the routed path or 404, closes.
#include "httpserver.h"

#include <QTcpSocket>
#include <QUrl>

// Answers fixed responses by path over a listening socket on the loopback address. Tests register
// paths with route and take addresses from url, which reads the port the system picked, since the
// constructor listens on port 0. A connection's bytes gather in m_pending until its request head
// is complete; then the hit is counted, the reply is written and the socket is closed, which leads
// to its deletion and drops its buffer entry.
HttpServer::HttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

HttpServer::~HttpServer()
{
    // Open connections go first, while the buffers they report to still exist.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>()) {
        // Deleting the socket emits destroyed; without this disconnect the lambda would reach into
        // m_pending.
        socket->disconnect(this);
        delete socket;
    }
}

QString HttpServer::url(const QString &path, const QString &host) const
{
    return QString("http://%1:%2%3").arg(host).arg(port()).arg(path);
}

void HttpServer::route(const QString &path, const QByteArray &html)
{
    Response r;
    r.body = html;
    route(path, r);
}

void HttpServer::route(const QString &path, const Response &response)
{
    m_routes.insert(path, response);
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray &buffer = m_pending[socket];
            buffer += socket->readAll();
            const int end = buffer.indexOf("\r\n\r\n");
            // The head can arrive in pieces; they stay in m_pending until the blank line is there.
            if (end < 0)
                return;
            const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
            // For GET /probe?x=1 HTTP/1.1 the path is /probe, without the query; a line with no
            // second word gives an empty path.
            const QString path = requestLine.size() > 1 ? QUrl(QString::fromLatin1(requestLine[1])).path() : QString();
            // Counted before the lookup, so a 404 is a hit too.
            m_hits[path] += 1;
            QByteArray head;
            QByteArray body;
            const auto it = m_routes.constFind(path);
            if (it == m_routes.constEnd()) {
                body = "not found";
                head = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n";
            } else {
                body = it->body;
                head = "HTTP/1.1 200 OK\r\nContent-Type: " + it->contentType + "\r\n";
                for (const auto &h : it->headers)
                    head += h.first + ": " + h.second + "\r\n";
            }
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
            socket->write(head + body);
            socket->disconnectFromHost();
        });
    }
}
