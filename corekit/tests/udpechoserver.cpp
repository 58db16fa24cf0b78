// The UDP echo server of the probe tests.
#include "udpechoserver.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTimer>

namespace testsupport {

UdpEchoServer::UdpEchoServer()
{
    // Port 0 lets the system pick a free port, so port() is only meaningful after this bind.
    m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpEchoServer::onReadyRead);
}

void UdpEchoServer::send(const QByteArray &data, quint16 toPort)
{
    m_socket.writeDatagram(data, QHostAddress::LocalHost, toPort);
}

UdpEchoServer::Probe UdpEchoServer::parseProbe(const QByteArray &data)
{
    // Both ends are anchored and the index takes no leading zeros: after the braces "0" and "17"
    // match, while "07" leaves the probe invalid with index -1. Being static, the pattern is built
    // once.
    static const QRegularExpression form(
        QStringLiteral("^(\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\})(0|[1-9][0-9]*)$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(data));
    Probe probe;
    if (match.hasMatch()) {
        probe.valid = true;
        probe.burstId = match.captured(1);
        probe.index = match.captured(2).toInt();
    }
    return probe;
}

QStringList UdpEchoServer::burstIds() const
{
    return m_burstIds;
}

// Looking up an unknown id also registers it, so ids arriving as A, B, A yield 0, 1, 0. Data that
// is no probe returns -1 and leaves the list alone.
int UdpEchoServer::burstOrdinal(const QByteArray &data)
{
    const Probe probe = parseProbe(data);
    if (!probe.valid)
        return -1;
    int ordinal = m_burstIds.indexOf(probe.burstId);
    if (ordinal < 0) {
        m_burstIds.append(probe.burstId);
        ordinal = m_burstIds.size() - 1;
    }
    return ordinal;
}

QList<UdpEchoServer::Datagram> UdpEchoServer::burst(int ordinal) const
{
    QList<Datagram> datagrams;
    if (ordinal < 0 || ordinal >= m_burstIds.size())
        return datagrams;
    for (const Datagram &datagram : m_received) {
        // Stored datagrams that are no probes parse to an empty id, which cannot equal a
        // registered one because those carry braces.
        if (parseProbe(datagram.data).burstId == m_burstIds.at(ordinal))
            datagrams.append(datagram);
    }
    return datagrams;
}

void UdpEchoServer::onReadyRead()
{
    while (m_socket.hasPendingDatagrams()) {
        QByteArray data(int(m_socket.pendingDatagramSize()), Qt::Uninitialized);
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 read = m_socket.readDatagram(data.data(), data.size(), &from, &fromPort);
        if (read < 0)
            break;
        data.truncate(int(read));
        burstOrdinal(data); // notes a new burst id before the policy looks at it
        // Recorded before the policy decides, so dropped datagrams show up in received() and
        // burst() as well.
        m_received.append({data, fromPort});
        const Reply answer = m_policy ? m_policy(data) : Reply::Echo;
        if (answer == Reply::Echo)
            reply(data, fromPort, 1);
        else if (answer == Reply::Twice)
            reply(data, fromPort, 2);
    }
}

void UdpEchoServer::reply(const QByteArray &data, quint16 toPort, int times)
{
    // The lambda holds its own copy of the data because a delayed send runs after the caller's
    // buffer is gone.
    auto sendAll = [this, data, toPort, times] {
        for (int i = 0; i < times; ++i)
            send(data, toPort);
    };
    // With this object as the timer's context, a pending echo is cancelled when the server is
    // destroyed.
    if (m_echoDelayMs > 0)
        QTimer::singleShot(m_echoDelayMs, this, sendAll);
    else
        sendAll();
}

} // namespace testsupport
