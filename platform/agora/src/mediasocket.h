// The engine's UDP socket: the senders' udpsinks send through it (so the relay sees one address
// per member) and the engine's thread reads the relay's packets from it. It is bound to the
// loopback interface for a room on this machine, else to every interface. Datagrams from
// anywhere but the relay (once it is known) are dropped unread.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <string>

namespace rtclayer {

class MediaSocket
{
public:
    using Receive = std::function<void(const uint8_t *data, std::size_t size)>;

    MediaSocket(GMainContext *context, Receive receive);
    ~MediaSocket();
    MediaSocket(const MediaSocket &) = delete;
    MediaSocket &operator=(const MediaSocket &) = delete;

    // Binds a free port and starts reading; the relay is at relayHost (an IPv4 address).
    bool open(const std::string &relayHost);
    void close();
    unsigned short port() const { return m_port; }
    // The relay's port, the one sender taken; 0: none yet, nothing is taken.
    void setRelayPort(unsigned short port) { m_relayPort = port; }
    GSocket *socket() const { return m_socket; }
    uint64_t receivedBytes() const { return m_receivedBytes; }

private:
    static gboolean onReadable(GSocket *, GIOCondition, gpointer self);
    bool fromRelay(GSocketAddress *from) const;

    GMainContext *m_context;
    Receive m_receive;
    GSocket *m_socket = nullptr;
    GSource *m_source = nullptr;
    unsigned short m_port = 0;
    GInetAddress *m_relayAddress = nullptr;
    unsigned short m_relayPort = 0;
    uint64_t m_receivedBytes = 0;
};

} // namespace rtclayer
