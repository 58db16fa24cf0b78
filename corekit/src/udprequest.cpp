// The datagram endpoint of the network probe.
#include <corekit/udprequest.h>

#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>

UdpRequest::UdpRequest(QString host, int port)
    : m_socket(new QUdpSocket(this))
    , m_host(std::move(host))
    , m_port(port)
{
    tieToServer();
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpRequest::onReadyRead);
}

UdpRequest::~UdpRequest()
{
    m_socket->close();
    m_socket->disconnect();
    delete m_socket;
}

void UdpRequest::tieToServer()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    const QHostAddress address(m_host);
    // A name is never resolved: an address that is not a literal leaves the socket untied,
    // so nothing goes out and nothing comes in.
    if (address.isNull())
        return;
    m_socket->connectToHost(address, quint16(m_port), QIODevice::ReadWrite);
}

void UdpRequest::sendData(QString text)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return; // counts as a lost packet to the probe
    m_socket->write(text.toLocal8Bit());
}

void UdpRequest::updateServerInfo(QString host, int port)
{
    m_host = std::move(host);
    m_port = port;
    tieToServer();
}

void UdpRequest::onReadyRead()
{
    while (m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        if (size < 0)
            break;
        QByteArray buffer(int(size), Qt::Uninitialized);
        QHostAddress sender;
        quint16 senderPort = 0;
        const qint64 read = m_socket->readDatagram(buffer.data(), size, &sender, &senderPort);
        if (read < 0)
            break; // unreadable: the next notification goes on with what is left
        buffer.truncate(int(read));
        const int length = int(qstrnlen(buffer.constData(), uint(buffer.size())));
        emit recevieData(QString::fromUtf8(buffer.constData(), length));
    }
}
