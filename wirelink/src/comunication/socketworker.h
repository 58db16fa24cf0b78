// The socket worker: the client's one TCP connection to the message server, on a thread of its own.
#pragma once

#include <wirelink/kodectypes.h>
#include <wirelink/wirelink_global.h>

#include "framecodec.h"
#include "framereader.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QTcpSocket;
class QTimer;

// Its owner creates it, moves it to a plain QThread and reaches its slots only through
// queued connections; everything it reports goes back by signals. Nothing connects before
// the first join-room or re-join request. The address list, port, index and flags may be
// set from the owner's thread at any time: they are guarded or atomic.
class WIRELINK_EXPORT SocketWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int kConnectWaitMs = 5000;
    static constexpr int kPingIntervalMs = 3000;
    static constexpr int kReconnectIntervalMs = 5000;

    explicit SocketWorker(QObject *parent = nullptr);
    ~SocketWorker() override;

    void setIps(const QStringList &ips);
    QStringList getIps() const;
    void setPort(int port);
    int getPort() const;
    // The address the latest connection attempt used.
    QString getIp() const;
    // The entry of the address list for the next attempt.
    void setCurrentIpIndex(int index);
    int currentIpIndex() const;

    bool isConnected() const;
    void setKicked(bool kicked);
    bool isKicked() const;
    // Set by the owner when a join-room or re-join answer carries result code 0.
    void setJoined(bool joined);
    bool isJoined() const;

    // The owner's flag "the user is leaving the room", read on the worker's thread. While it
    // is set, or before the owner has given one, a lost connection is neither reported nor
    // retried and a new connection is not announced as a reconnection.
    void setLeavingFlag(const std::atomic<bool> *leaving);

    // A copy of the latest whole package frame as received, length field included. The same
    // bytes travel with each getMessage, which is where a reader of one package takes them.
    QByteArray lastFrame() const;

    // Bytes as the socket delivered them: appended to the receive buffer, and every whole
    // frame handled at once (reported, and emitted as getMessage, getFree or a command's
    // signal). Runs on the worker's thread; the socket's readyRead calls it, and the
    // benchmarks feed the receive path with it.
    void receive(const QByteArray &bytes);

public slots:
    // The gate: join-room and re-join requests open the connection; other requests go out
    // only while joined and are deleted otherwise. Every pointer handed in is owned here.
    // The leave command ends the joined state and the connection once it is written.
    void sendMessage(kodec::RequestPackage *package);
    void sendCmd(kodec::Cmd *cmd);
    void sendLaserPen(kodec::Free *free);
    // A frame built by a web page, without its length field, as Base64 text; written as it is,
    // behind its length, only while joined and not kicked. Its content is the owner's to check.
    void onSocketProxyRequest(QString strBase64);
    // (Re)starts the ping every kPingIntervalMs; pings go out only while joined.
    void startPing();
    // The user's groups as the join answer gave them (decimal texts): every later ping carries
    // the second one. Handed over by the owner whenever they change; kept on this thread.
    void setPingGroups(const QStringList &groups);

signals:
    // The receiver owns the package. frame: the bytes of the frame that carried it, length
    // field included, as received (still compressed when it was).
    void getMessage(kodec::ResponsePackage *package, const QByteArray &frame);
    // The receiver owns the Free.
    void getFree(kodec::Free *free);
    void kickByServer(QString userId, QString reason);
    void pongCmd(uint userSize);
    void connectionLostInRoom();
    void reConnectedSuccess();

private slots:
    void on_connected();
    void on_disconnected();
    void on_error(QAbstractSocket::SocketError error);
    void on_stateChanged(QAbstractSocket::SocketState state);
    void on_readyRead();
    void reconnectTick();
    void sendPing();

private:
    void startSocket();
    void _sendMessage(kodec::RequestPackage *package);
    void procData();
    void handleCmd(const kodec::Cmd &cmd);
    void writeFrame(const QByteArray &frame);
    bool isLeaving() const;
    bool isKickedOrLeaving() const;

    std::atomic<bool> m_joined{false};
    mutable QMutex m_addressLock;
    QStringList m_ips;   // guarded by m_addressLock
    QString m_currentIp; // guarded by m_addressLock
    int m_port = 0;      // guarded by m_addressLock
    int m_ipIndex = 0;   // guarded by m_addressLock
    QTcpSocket *m_pSocket = nullptr; // owned; replaced by every attempt
    FrameReader m_reader;            // the receive buffer
    FrameCodec m_codec;
    mutable QMutex m_lastFrameLock;
    QByteArray m_lastFrame; // guarded by m_lastFrameLock
    // A join or re-join waiting for the connection. Only the newest is kept: after a failed
    // first attempt the next join replaces it, so the server never sees two.
    std::unique_ptr<kodec::RequestPackage> m_pendingJoin;
    std::atomic<bool> m_kicked{false};
    std::atomic<bool> m_connected{false};
    std::atomic<const std::atomic<bool> *> m_leaving{nullptr};
    bool m_framingError = false; // the stream broke during the current read
    QStringList m_pingGroups;            // the worker's thread only
    QTimer *m_pPingTimer = nullptr;      // child; made by the first startPing
    QTimer *m_pReconnectTimer = nullptr; // child
};
