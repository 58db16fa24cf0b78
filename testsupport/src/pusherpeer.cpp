/*
 * Plays the server's end of the local socket "pusher" for a test. Received bytes gather in one
 * buffer, from which whole commands are cut into the list that waitCommands watches. Replies go to
 * the newest client and are dropped when there is none.
 */
#include <testsupport/pusherpeer.h>

#include <testsupport/waituntil.h>

#include <QLocalSocket>

namespace testsupport {

PusherPeer::PusherPeer(bool listenNow)
{
    // Qt puts the socket in the folder TMPDIR names, so this must be set before listening.
    qputenv("TMPDIR", m_folder.path().toLocal8Bit());
    connect(&m_server, &QLocalServer::newConnection, this, &PusherPeer::onNewConnection);
    if (listenNow)
        listen();
}

bool PusherPeer::listen()
{
    // A socket file left behind would make listen fail.
    QLocalServer::removeServer(QStringLiteral("pusher"));
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(QStringLiteral("pusher"));
}

PusherPeer::~PusherPeer()
{
    m_server.close();
}

QStringList PusherPeer::waitCommands(int from, int count, int timeoutMs) const
{
    // After the timeout the caller gets what has arrived, perhaps fewer than count.
    waitUntil([&] { return m_commands.size() - from >= count; }, timeoutMs);
    return m_commands.mid(from);
}

void PusherPeer::reply(const QByteArray &text)
{
    if (m_pClient) {
        m_pClient->write(text);
        m_pClient->flush();
    }
}

void PusherPeer::onNewConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        // The pusher serves one client: the newest.
        m_pClient = socket;
        // Half a command from the former client must not run into the new one's first.
        m_pending.clear();
        connect(socket, &QLocalSocket::readyRead, this, &PusherPeer::onReadyRead);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // An older client's late disconnect must not drop the newer one.
            if (m_pClient == socket)
                m_pClient = nullptr;
            socket->deleteLater();
        });
    }
}

void PusherPeer::onReadyRead()
{
    auto *socket = qobject_cast<QLocalSocket *>(sender());
    m_pending += socket->readAll();
    const QByteArray terminator("<-->");
    int end;
    // From "a<-->b" the command "a<-->" is taken, 1 + 4 bytes, and "b" waits for its end.
    while ((end = m_pending.indexOf(terminator)) >= 0) {
        m_commands << QString::fromLocal8Bit(m_pending.left(end + terminator.size()));
        m_pending.remove(0, end + terminator.size());
    }
}

} // namespace testsupport
