// A line connection over a non-blocking GSocket.
#include "lineconnection.h"

#include "glibsource.h"

#include <netinet/in.h>
#include <netinet/tcp.h>

namespace rtclayer {

namespace {
constexpr std::size_t kMaxLine = 64 * 1024;

// Takes ownership of the error: the text is copied before the error is freed. Null is accepted.
std::string messageOf(GError *error)
{
    std::string text = error ? error->message : "unknown error";
    g_clear_error(&error);
    return text;
}
} // namespace

LineConnection::LineConnection(GMainContext *context, Handlers handlers)
    : m_context(context)
    , m_handlers(std::move(handlers))
{
}

LineConnection::~LineConnection()
{
    close();
}

void LineConnection::watch(GSource **slot, GIOCondition condition, GSocketSourceFunc function)
{
    // Each slot holds at most one source, so an earlier one is ended before it is replaced.
    unwatch(slot);
    *slot = g_socket_create_source(m_socket, condition, nullptr);
    // GLib calls a socket source's callback with the socket signature, so the cast only satisfies
    // the setter's type. The source keeps a bare `this`, which is why the destructor has to close.
    g_source_set_callback(*slot, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(function)), this,
                          nullptr);
    g_source_attach(*slot, m_context);
}

void LineConnection::unwatch(GSource **slot)
{
    dropSource(*slot);
}

void LineConnection::open(const std::string &host, unsigned short port)
{
    // Opening again drops any earlier connection and its buffers without calling `closed`.
    close();
    GError *error = nullptr;
    // Yields null for anything but a numeric address, which leads to the lookup.
    GInetAddress *address = g_inet_address_new_from_string(host.c_str());
    if (!address) {
        // Names are resolved once, synchronously: the room is local or on the local network.
        GResolver *resolver = g_resolver_get_default();
        GList *found = g_resolver_lookup_by_name(resolver, host.c_str(), nullptr, &error);
        g_object_unref(resolver);
        if (!found) {
            fail("cannot resolve " + host + ": " + messageOf(error));
            return;
        }
        // Only the first address found is tried. It needs its own reference because freeing the
        // list releases the list's.
        address = G_INET_ADDRESS(g_object_ref(found->data));
        g_resolver_free_addresses(found);
    }
    GSocketAddress *target = g_inet_socket_address_new(address, port);
    m_socket = g_socket_new(g_inet_address_get_family(address), G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &error);
    g_object_unref(address);
    if (!m_socket) {
        g_object_unref(target);
        fail(messageOf(error));
        return;
    }
    g_socket_set_blocking(m_socket, FALSE);
    // Sends short lines at once instead of holding them back to be merged.
    g_socket_set_option(m_socket, IPPROTO_TCP, TCP_NODELAY, 1, nullptr);
    const gboolean done = g_socket_connect(m_socket, target, nullptr, &error);
    g_object_unref(target);
    if (done) {
        m_connected = true;
        watch(&m_readSource, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), &LineConnection::onReadable);
        if (m_handlers.connected)
            m_handlers.connected();
        return;
    }
    // Pending means the connect is still under way; any other error is final. The socket turns
    // writable when the attempt ends, well or badly, and onConnectReady then asks for the result.
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PENDING)) {
        fail(messageOf(error));
        return;
    }
    g_clear_error(&error);
    watch(&m_connectSource, GIOCondition(G_IO_OUT | G_IO_HUP | G_IO_ERR), &LineConnection::onConnectReady);
}

gboolean LineConnection::onConnectReady(GSocket *, GIOCondition, gpointer self)
{
    auto *connection = static_cast<LineConnection *>(self);
    g_source_unref(connection->m_connectSource);   // the source ends by returning REMOVE
    // Cleared before anything can fail, since close would otherwise destroy and release the same
    // source again.
    connection->m_connectSource = nullptr;
    GError *error = nullptr;
    if (!g_socket_check_connect_result(connection->m_socket, &error)) {
        connection->fail(messageOf(error));
        return G_SOURCE_REMOVE;
    }
    connection->m_connected = true;
    connection->watch(&connection->m_readSource, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
                      &LineConnection::onReadable);
    // Sends the lines queued while connecting, ahead of any the connected handler adds.
    connection->flush();
    if (connection->m_handlers.connected)
        connection->m_handlers.connected();
    return G_SOURCE_REMOVE;
}

gboolean LineConnection::onReadable(GSocket *, GIOCondition, gpointer self)
{
    auto *connection = static_cast<LineConnection *>(self);
    char buffer[8192];
    GError *error = nullptr;
    const gssize got = g_socket_receive(connection->m_socket, buffer, sizeof buffer, nullptr, &error);
    if (got < 0 && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) {
        g_clear_error(&error);
        return G_SOURCE_CONTINUE;
    }
    // Zero bytes mean the other side ended the stream.
    if (got <= 0) {
        // The source is destroyed by fail(); this callback's return is not looked at then.
        connection->fail(got == 0 ? std::string("closed by the room") : messageOf(error));
        return G_SOURCE_CONTINUE;
    }
    connection->m_in.append(buffer, static_cast<std::size_t>(got));
    // Marks the beginning of the first line not yet handled. With "a\nb\nc" received, the loop
    // delivers "a" and "b", start ends at 4, and "c" stays for the next read.
    std::size_t start = 0;
    for (std::size_t end; (end = connection->m_in.find('\n', start)) != std::string::npos; start = end + 1) {
        // A copy, because a handler that closes the connection clears m_in.
        std::string line = connection->m_in.substr(start, end - start);
        if (connection->m_handlers.line)
            connection->m_handlers.line(line);
        if (!connection->m_socket)
            return G_SOURCE_CONTINUE;   // a handler closed the connection
    }
    connection->m_in.erase(0, start);
    // Only the unfinished rest is measured, so many short lines arriving together do not add up to
    // the limit.
    if (connection->m_in.size() > kMaxLine)
        connection->fail("line too long");
    return G_SOURCE_CONTINUE;
}

gboolean LineConnection::onWritable(GSocket *, GIOCondition, gpointer self)
{
    static_cast<LineConnection *>(self)->flush();
    // When flush has emptied the buffer or failed, it has already destroyed this source, and the
    // value returned has no effect.
    return G_SOURCE_CONTINUE;
}

void LineConnection::send(const std::string &line)
{
    if (!m_socket)
        return;
    // Lines sent before the connection is up wait here; without a socket they are dropped.
    m_out += line;
    m_out += '\n';
    if (m_connected)
        flush();
}

void LineConnection::flush()
{
    while (!m_out.empty()) {
        GError *error = nullptr;
        const gssize sent = g_socket_send(m_socket, m_out.data(), m_out.size(), nullptr, &error);
        if (sent < 0) {
            if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) {
                g_clear_error(&error);
                // The watch is made once and then kept while output is waiting; onWritable comes
                // back here to continue.
                if (!m_writeSource)
                    watch(&m_writeSource, G_IO_OUT, &LineConnection::onWritable);
                return;
            }
            fail(messageOf(error));
            return;
        }
        // A send may take only part: 10 of 30 bytes leaves 20 for the next round.
        m_out.erase(0, static_cast<std::size_t>(sent));
    }
    // An idle socket is nearly always writable, so keeping this watch with nothing to send would
    // wake the loop without end.
    unwatch(&m_writeSource);
}

void LineConnection::fail(const std::string &reason)
{
    // Closing comes first, so the handler meets a closed connection and may call open again. The
    // order also means nothing of the old state is touched after the handler.
    close();
    if (m_handlers.closed)
        m_handlers.closed(reason);
}

void LineConnection::close()
{
    // The watches end before their socket is closed and released.
    unwatch(&m_connectSource);
    unwatch(&m_readSource);
    unwatch(&m_writeSource);
    if (m_socket) {
        g_socket_close(m_socket, nullptr);
        g_object_unref(m_socket);
        m_socket = nullptr;
    }
    m_connected = false;
    // Emptied so that half a line from one connection cannot run into the next.
    m_in.clear();
    m_out.clear();
}

} // namespace rtclayer
