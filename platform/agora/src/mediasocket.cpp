// The engine's UDP socket.
#include "mediasocket.h"

#include "glibsource.h"

#include <sys/socket.h>

namespace rtclayer {

// Receives the relay's UDP datagrams on the engine's thread and passes their bytes on. open()
// parses the relay address, binds a non-blocking IPv4 socket and attaches a readable source to the
// given context. When data waits, that source runs onReadable, which filters by sender through
// fromRelay and hands what passes to m_receive. Until setRelayPort gives a port other than 0,
// fromRelay turns everything down. close() undoes open() and also runs on destruction.
MediaSocket::MediaSocket(GMainContext *context, Receive receive)
    : m_context(context)
    , m_receive(std::move(receive))
{
}

MediaSocket::~MediaSocket()
{
    close();
}

bool MediaSocket::open(const std::string &relayHost)
{
    // An open socket is kept as it is, even if relayHost differs; call close() first to change
    // relay.
    if (m_socket)
        return true;
    m_relayAddress = g_inet_address_new_from_string(relayHost.c_str());
    if (!m_relayAddress || g_inet_address_get_family(m_relayAddress) != G_SOCKET_FAMILY_IPV4)
        return false;
    GError *error = nullptr;
    m_socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_DATAGRAM, G_SOCKET_PROTOCOL_UDP, &error);
    if (!m_socket) {
        g_clear_error(&error);
        return false;
    }
    GInetAddress *interface = g_inet_address_get_is_loopback(m_relayAddress) ? g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4)
                                                                          : g_inet_address_new_any(G_SOCKET_FAMILY_IPV4);
    // Port 0 lets the system pick a free port, which is read back into m_port below.
    GSocketAddress *address = g_inet_socket_address_new(interface, 0);
    g_object_unref(interface);
    const gboolean bound = g_socket_bind(m_socket, address, FALSE, &error);
    g_object_unref(address);
    if (!bound) {
        g_clear_error(&error);
        close();
        return false;
    }
    // Six senders' worth of video in flight while the thread is busy: a larger receive buffer.
    g_socket_set_option(m_socket, SOL_SOCKET, SO_RCVBUF, 4 * 1024 * 1024, nullptr);
    // Without this, onReadable's loop would stall the engine's thread once the queue is empty.
    g_socket_set_blocking(m_socket, FALSE);
    GSocketAddress *boundTo = g_socket_get_local_address(m_socket, nullptr);
    m_port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(boundTo));
    g_object_unref(boundTo);
    m_source = g_socket_create_source(m_socket, G_IO_IN, nullptr);
    g_source_set_callback(m_source, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&MediaSocket::onReadable)),
                          this, nullptr);
    g_source_attach(m_source, m_context);
    return true;
}

gboolean MediaSocket::onReadable(GSocket *, GIOCondition, gpointer self)
{
    auto *media = static_cast<MediaSocket *>(self);
    // Larger than any UDP payload, so no datagram is cut short. It is on the stack, so the
    // receiver must copy what it wants to keep.
    uint8_t buffer[65536];
    // A bounded batch per wake-up, so timers and signalling keep their turn.
    for (int i = 0; i < 64; ++i) {
        GError *error = nullptr;
        GSocketAddress *from = nullptr;
        const gssize got = g_socket_receive_from(media->m_socket, &from, reinterpret_cast<gchar *>(buffer),
                                                 sizeof buffer, nullptr, &error);
        // An empty queue also ends up here, as a would-block error, and ends the batch normally.
        if (got < 0) {
            g_clear_error(&error);
            break;
        }
        const bool fromRelay = media->fromRelay(from);
        if (from)
            g_object_unref(from);
        if (!fromRelay)
            continue;
        media->m_receivedBytes += static_cast<uint64_t>(got);
        if (media->m_receive)
            media->m_receive(buffer, static_cast<std::size_t>(got));
    }
    return G_SOURCE_CONTINUE;
}

bool MediaSocket::fromRelay(GSocketAddress *from) const
{
    if (m_relayPort == 0 || !G_IS_INET_SOCKET_ADDRESS(from))
        return false;
    GInetSocketAddress *address = G_INET_SOCKET_ADDRESS(from);
    return g_inet_socket_address_get_port(address) == m_relayPort &&
           g_inet_address_equal(g_inet_socket_address_get_address(address), m_relayAddress);
}

void MediaSocket::close()
{
    // The source goes first, since its callback uses this object and its socket.
    dropSource(m_source);
    if (m_socket) {
        g_socket_close(m_socket, nullptr);
        g_object_unref(m_socket);
        m_socket = nullptr;
    }
    m_port = 0;
    if (m_relayAddress)
        g_object_unref(m_relayAddress);
    m_relayAddress = nullptr;
}

} // namespace rtclayer
