// The stream pusher's command server as a test plays it: a local server "pusher" in a socket
// folder of the test program's own, noting every command that arrives.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

class QLocalSocket;

namespace testsupport {

// Local socket names resolve in the temporary folder: the peer points TMPDIR at a folder of its
// own before it listens, so programs running side by side never meet each other's "pusher".
// Make it before the code under test first connects; it listens at once unless told not to.
class PusherPeer : public QObject
{
    Q_OBJECT

public:
    explicit PusherPeer(bool listenNow = true);
    ~PusherPeer() override;

    bool listen();
    bool isListening() const { return m_server.isListening(); }
    bool hasClient() const { return m_pClient != nullptr; }
    // Every command received, whole and with its terminator, in order.
    QStringList commands() const { return m_commands; }
    // The commands from index `from` on, once there are at least `count` of them (up to timeoutMs).
    QStringList waitCommands(int from, int count, int timeoutMs = 10000) const;
    // Sends text to the connected client.
    void reply(const QByteArray &text);

private:
    void onNewConnection();
    void onReadyRead();

    QTemporaryDir m_folder;
    QLocalServer m_server;
    QLocalSocket *m_pClient = nullptr; // owned by the server
    QByteArray m_pending;              // a command cut by a read boundary
    QStringList m_commands;
};

} // namespace testsupport
