// A UDP echo server on 127.0.0.1 for the probe tests: echoes, drops, doubles or holds back chosen datagrams.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUdpSocket>

#include <functional>

namespace testsupport {

class UdpEchoServer : public QObject
{
public:
    enum class Reply { Echo, Drop, Twice };

    struct Datagram
    {
        QByteArray data;
        quint16 fromPort = 0;
    };

    // One probe packet: "{" burst id "}" index.
    struct Probe
    {
        bool valid = false;
        QString burstId; // with braces
        int index = -1;
    };

    UdpEchoServer();

    quint16 port() const { return m_socket.localPort(); }
    void setPolicy(std::function<Reply(const QByteArray &)> policy) { m_policy = std::move(policy); }
    // Echoes go out this many ms after arrival (0: at once).
    void setEchoDelayMs(int ms) { m_echoDelayMs = ms; }

    const QList<Datagram> &received() const { return m_received; }
    void send(const QByteArray &data, quint16 toPort);

    static Probe parseProbe(const QByteArray &data);
    // Burst ids in order of first arrival.
    QStringList burstIds() const;
    // Index of the burst a datagram belongs to in burstIds(), -1 for no probe.
    int burstOrdinal(const QByteArray &data);
    // The datagrams of one burst, in arrival order.
    QList<Datagram> burst(int ordinal) const;

private:
    void onReadyRead();
    void reply(const QByteArray &data, quint16 toPort, int times);

    QUdpSocket m_socket;
    std::function<Reply(const QByteArray &)> m_policy;
    int m_echoDelayMs = 0;
    QList<Datagram> m_received;
    QStringList m_burstIds;
};

} // namespace testsupport
