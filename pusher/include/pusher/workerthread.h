// The QUIC relay's thread: the relay library forwards what is pushed to a local RTMP address over
// QUIC to the streaming server, for as long as its entry runs.
#pragma once

#include <QString>
#include <QThread>

// The library "libQUIC.so" is loaded from the programs' folder by its absolute path (never from
// the search path) when the thread is made, and stays loaded; its entry RunQUICProxy(local,
// localLength, remote, remoteLength), UTF-8 texts "host:port", runs the relay and returns when it
// ends. A library that cannot be loaded shows the modal box "get RunQUICProxy error." first; then,
// as with a library without the entry, the thread does nothing and ends at once. Each thread runs
// once; the addresses are set before it starts.
class WorkerThread : public QThread
{
    Q_OBJECT

public:
    using RelayEntry = void (*)(const char *local, int localLength, const char *remote, int remoteLength);

    // The library beside the programs.
    static QString defaultLibraryPath();

    explicit WorkerThread(QObject *parent, const QString &libraryPath = defaultLibraryPath());
    ~WorkerThread() override;

    void setLocalAddress(const QString &address) { m_localAddress = address; }
    void setRemoteAddress(const QString &address) { m_remoteAddress = address; }
    QString localAddress() const { return m_localAddress; }
    QString remoteAddress() const { return m_remoteAddress; }
    bool hasRelayEntry() const { return m_relayEntry != nullptr; }

protected:
    void run() override;

private:
    QString m_localAddress;
    QString m_remoteAddress;
    RelayEntry m_relayEntry = nullptr;
};
