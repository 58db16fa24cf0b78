// The probe's datagram endpoint against a local UDP server: bytes on the wire, received texts, server change.
#include <corekit/udprequest.h>

#include "testsupport.h"
#include "udpechoserver.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using testsupport::UdpEchoServer;
using testsupport::waitUntil;

namespace {

// Drives a UdpRequest endpoint against UdpEchoServer objects on the loopback address and compares
// what crosses the wire in both directions. The servers are told to drop what they receive, so the
// texts the endpoint reports come only from explicit send() calls. Those calls need the endpoint's
// local port, which a test reads from a datagram the endpoint has sent first. Sending and
// receiving finish in the event loop, hence the waitUntil calls before the checks.
const QString kLoopback = QStringLiteral("127.0.0.1");

// The endpoint's local port, learned from one datagram it sends to the server.
quint16 portOf(UdpRequest &endpoint, UdpEchoServer &server)
{
    // Counting from the present size lets this work on a server that has already received
    // something.
    const int before = server.received().size();
    endpoint.sendData(QStringLiteral("hello"));
    // On a timeout the result is 0, which the callers reject with ASSERT_NE.
    if (!waitUntil([&] { return server.received().size() > before; }))
        return 0;
    return server.received().last().fromPort;
}

} // namespace

TEST(UdpRequest, SendsTheTextAsOneUnframedDatagram)
{
    UdpEchoServer server;
    server.setPolicy([](const QByteArray &) { return UdpEchoServer::Reply::Drop; });
    UdpRequest endpoint(kLoopback, server.port());

    endpoint.sendData(QStringLiteral("abc"));
    endpoint.sendData(QStringLiteral("{0f1e2d3c-0000-4000-8000-00000000abcd}12"));
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 2; }));
    // 61 62 63 are the ASCII codes of "abc": no length, header or terminator is added.
    EXPECT_EQ(server.received().at(0).data, QByteArray::fromHex("616263"));
    EXPECT_EQ(server.received().at(1).data, QByteArray("{0f1e2d3c-0000-4000-8000-00000000abcd}12"));
}

TEST(UdpRequest, EveryDatagramBecomesOneTextInArrivalOrder)
{
    UdpEchoServer server;
    server.setPolicy([](const QByteArray &) { return UdpEchoServer::Reply::Drop; });
    UdpRequest endpoint(kLoopback, server.port());
    QSignalSpy texts(&endpoint, &UdpRequest::recevieData);
    const quint16 endpointPort = portOf(endpoint, server);
    ASSERT_NE(endpointPort, 0);

    // Sent back to back, before the endpoint reads: they are pending together.
    server.send(QByteArray("ab\0cd", 5), endpointPort);
    // An empty datagram must still produce a signal, with an empty text, or the count below would
    // stop at 4.
    server.send(QByteArray(), endpointPort);
    server.send(QByteArray("first"), endpointPort);
    server.send(QByteArray("second"), endpointPort);
    server.send(QByteArray("\xe4\xbd\xa0\xe5\xa5\xbd"), endpointPort);
    ASSERT_TRUE(waitUntil([&] { return texts.size() == 5; }));

    // The five bytes "ab\0cd" arrive as "ab" because the text ends at the first zero byte. The
    // last datagram shows that the bytes are decoded as UTF-8: six bytes become two characters.
    const QStringList expected{QStringLiteral("ab"), QString(), QStringLiteral("first"),
                               QStringLiteral("second"), QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(texts.at(i).at(0).toString(), expected.at(i)) << "datagram " << i;
}

TEST(UdpRequest, ServerChangeMovesBothDirections)
{
    UdpEchoServer first;
    UdpEchoServer second;
    for (UdpEchoServer *server : {&first, &second})
        server->setPolicy([](const QByteArray &) { return UdpEchoServer::Reply::Drop; });
    UdpRequest endpoint(kLoopback, first.port());
    QSignalSpy texts(&endpoint, &UdpRequest::recevieData);
    // This sends the "hello" that is the single datagram the first server is expected to hold
    // further down.
    ASSERT_NE(portOf(endpoint, first), 0);

    endpoint.updateServerInfo(kLoopback, second.port());
    endpoint.sendData(QStringLiteral("to-second"));
    ASSERT_TRUE(waitUntil([&] { return !second.received().isEmpty(); }));
    EXPECT_EQ(second.received().last().data, QByteArray("to-second"));
    EXPECT_EQ(first.received().size(), 1) << "a datagram still went to the old server";

    // Only the new server's datagrams come in: the old one's, sent first, must be gone by
    // the time the new one's has arrived.
    const quint16 endpointPort = second.received().last().fromPort;
    // The order matters: were the old server's datagram accepted, it would be the first text and
    // the size check would fail.
    first.send(QByteArray("from-first"), endpointPort);
    second.send(QByteArray("from-second"), endpointPort);
    ASSERT_TRUE(waitUntil([&] { return !texts.isEmpty(); }));
    // ASSERT, because the next line reads element 0 and means something only if there is exactly
    // one text.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("from-second"));
}

TEST(UdpRequest, AHostNameIsNotResolved)
{
    UdpEchoServer server;
    server.setPolicy([](const QByteArray &) { return UdpEchoServer::Reply::Drop; });
    UdpRequest byName(QStringLiteral("localhost"), server.port());
    UdpRequest byAddress(kLoopback, server.port());

    // The datagram by name goes out first, so once the one by address has arrived alone, the other
    // was not merely late.
    byName.sendData(QStringLiteral("by-name"));
    byAddress.sendData(QStringLiteral("by-address"));
    ASSERT_TRUE(waitUntil([&] { return !server.received().isEmpty(); }));
    ASSERT_EQ(server.received().size(), 1);
    EXPECT_EQ(server.received().at(0).data, QByteArray("by-address"));
}
