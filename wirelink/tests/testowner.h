// A small owner of the socket worker for the tests: its thread, its leaving flag and the join-answer handling.
#pragma once

#include <wirelink/kodectypes.h>

#include "socketworker.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <string>

// Wired as the protocol client wires it: queued signals to the worker, the worker's
// signals back on this (the test's) thread. A join-room answer sets the worker's joined
// flag when its code is 0, starts the ping and clears the leaving flag; a re-join answer
// only sets the joined flag.
class TestOwner : public QObject
{
    Q_OBJECT

public:
    struct Received
    {
        int msgType = 0;
        quint32 code = 0;
        std::string serialized; // the package as parsed, serialized again
        QByteArray frame;       // the bytes of the frame that carried it
    };

    TestOwner();
    ~TestOwner() override;

    SocketWorker *worker() const { return m_pWorker; }
    std::atomic<bool> leaving{true};

    // Requests as the client builds them; the worker owns what it is handed.
    void join(const QString &msgNo, const QString &userId = QStringLiteral("1001"));
    void rejoin(const QString &msgNo);
    void chat(const QString &msgNo, const QString &text = QStringLiteral("hello"));
    void leaveRoom(); // sets the leaving flag, then sends LEAVEROOM
    void laserPen(qint32 x, qint32 y);
    void proxyFrame(const QByteArray &frameWithoutLength);
    // Returns once the worker has handled everything emitted to it before.
    void sync();

    QList<Received> received;
    QList<QByteArray> frees; // the d of every Free received

signals:
    void sendMessage(kodec::RequestPackage *package);
    void sendCmd(kodec::Cmd *cmd);
    void sendLaserPen(kodec::Free *free);
    void sigSocketProxyRequest(QString strBase64);
    void startPing();
    // The groups the pings carry, handed to the worker as the client hands them on a join answer.
    void setPingGroups(const QStringList &groups);

    void packageReceived(int msgType, quint32 code);
    void freeReceived();
    void kickByServer(QString userId, QString reason);
    void pongCmd(uint userSize);
    void connectionLostInRoom();
    void reConnectedSuccess();

private slots:
    void getMessage(kodec::ResponsePackage *package, QByteArray frame);
    void getFree(kodec::Free *free);

private:
    void send(int msgType, const QString &msgNo, const std::string &body);

    QThread m_thread;
    SocketWorker *m_pWorker = nullptr; // lives in m_thread, deleted when it finishes
};

namespace testrequests {
// A request package of the type with the message number and a serialized RequestMessage.
kodec::RequestPackage *package(int msgType, const std::string &msgNo, const std::string &body);
}
