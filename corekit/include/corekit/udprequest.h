// The datagram endpoint of the network probe: one UDP socket tied to one server, texts in and out.
#pragma once

#include <corekit/corekit_global.h>

#include <QObject>
#include <QString>

class QUdpSocket;

class COREKIT_EXPORT UdpRequest : public QObject
{
    Q_OBJECT

public:
    // The host must be an IP address literal; no name is resolved.
    UdpRequest(QString host, int port);
    ~UdpRequest() override;

    // One datagram holding the text in the local 8-bit encoding, no framing.
    void sendData(QString text);
    // Ties the socket to another server: later datagrams go there and only its answers arrive.
    void updateServerInfo(QString host, int port);

signals:
    // One received datagram, decoded as UTF-8 up to its first zero byte.
    void recevieData(QString data);

private:
    void tieToServer();
    void onReadyRead();

    QUdpSocket *m_socket = nullptr; // child
    QString m_host;
    int m_port = 0;
};
