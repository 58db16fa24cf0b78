// The tests' HTTP server: one request per connection, answered by route and then closed.
#include <testsupport/localhttpserver.h>

#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

namespace {

// Accepts connections, reads one request from each, looks up its path among the routes and sends
// the reply. The state of a connection lives in properties of its socket: \"buffer\" holds a
// partial request, \"pending\" and \"done\" tell where the answer stands. serve() connects the
// signals, onReadyRead() collects and parses, and answer() writes and closes, at once or after the
// reply's delay. Requests, hits, answered and abandoned connections are counted along the way for
// the tests to read.
const char *reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

QByteArray LocalHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    // An absent header and an empty one look the same to the caller; of repeated headers the first
    // counts.
    return QByteArray();
}

LocalHttpServer::LocalHttpServer(QObject *parent)
    : QTcpServer(parent)
{
    m_default.status = 404;
    m_default.body = "no such route";
}

LocalHttpServer::~LocalHttpServer()
{
    // Open connections go first, while the counters their signals report to still exist.
    // Direct children only: a TLS socket owns a plain socket of its own.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly)) {
        socket->disconnect(this);
        delete socket;
    }
}

bool LocalHttpServer::start()
{
    // Port 0 lets the system choose a free port, so url() is of use only after this.
    return listen(QHostAddress::LocalHost, 0);
}

// Read for each new connection and by url(), so it belongs before both.
void LocalHttpServer::setTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_tls = true;
    m_certificate = certificate;
    m_key = key;
}

QString LocalHttpServer::url(const QString &target, const QString &host) const
{
    // The target goes in last, so that an escape in it, such as %2F, is not taken for a
    // placeholder.
    return QStringLiteral("%1://%2:%3%4")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(serverPort())
        .arg(target);
}

void LocalHttpServer::route(const QString &path, const Reply &reply)
{
    m_routes.insert(path, reply);
}

void LocalHttpServer::routePage(const QString &path, const QByteArray &html)
{
    Reply page;
    page.body = html;
    page.contentType = "text/html; charset=utf-8";
    route(path, page);
}

void LocalHttpServer::setDefaultReply(const Reply &reply)
{
    m_default = reply;
}

void LocalHttpServer::incomingConnection(qintptr descriptor)
{
    if (!m_tls) {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        serve(socket);
        return;
    }
    auto *socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    serve(socket);
    // Starts after serve(), so the handlers are in place before anything can arrive.
    socket->startServerEncryption();
}

void LocalHttpServer::serve(QTcpSocket *socket)
{
    // "pending": a request was read and its answer is not out yet.
    socket->setProperty("pending", false);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // The client left before its answer went out. answer() clears \"pending\" before it
        // closes, so answered connections are not counted here.
        if (socket->property("pending").toBool()) {
            socket->setProperty("pending", false);
            ++m_abandoned;
        }
        socket->deleteLater();
    });
}

void LocalHttpServer::onReadyRead(QTcpSocket *socket)
{
    // One request is served per connection; whatever follows it is read and dropped.
    if (socket->property("pending").toBool() || socket->property("done").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    // A request may come in pieces: what has arrived is kept until the blank line is there.
    if (headerEnd < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const int length = request.header("Content-Length").toInt();
    // Waits for the whole body. With the headers ending at 50 and a length of 10, the request is
    // complete at 64 bytes; without Content-Length the body counts as empty.
    if (buffer.size() - headerEnd - 4 < length) {
        socket->setProperty("buffer", buffer);
        return;
    }
    request.body = buffer.mid(headerEnd + 4, length);
    socket->setProperty("buffer", QByteArray());
    socket->setProperty("pending", true);
    socket->setProperty("method", request.method);
    m_requests.append(request);

    const QString path = QString::fromUtf8(request.target.left(request.target.indexOf('?') < 0
                                                                   ? request.target.size()
                                                                   : request.target.indexOf('?')));
    m_hits[path] += 1;
    // A copy, so a delayed answer sends the reply that was set when the request came, even if the
    // route changes meanwhile. The request and the hit are recorded before the signal, so its
    // slots see them.
    const Reply reply = m_routes.value(path, m_default);
    emit requestReceived();
    // The connection stays open and pending; it counts as abandoned once the client gives up.
    if (reply.silent)
        return;
    // The socket is the timer's context, so no answer is attempted on a deleted socket.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, [this, socket, reply] { answer(socket, reply); });
    else
        answer(socket, reply);
}

void LocalHttpServer::answer(QTcpSocket *socket, const Reply &reply)
{
    if (!socket->property("pending").toBool() || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->setProperty("pending", false);
    socket->setProperty("done", true);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    bool located = false;
    for (const auto &h : reply.headers) {
        head += h.first + ": " + h.second + "\r\n";
        located = located || h.first.compare("Location", Qt::CaseInsensitive) == 0;
    }
    // A redirect needs a target, so one is supplied when the reply names none.
    if (reply.status == 302 && !located)
        head += "Location: /elsewhere\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (socket->property("method").toByteArray() != "HEAD")
        socket->write(reply.body);
    ++m_answered;
    // Closes only after the written data has been sent.
    socket->disconnectFromHost();
}
