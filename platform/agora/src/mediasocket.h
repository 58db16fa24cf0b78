// The engine's UDP socket on 127.0.0.1: the senders' udpsinks send through it (so the relay sees
// one address per member) and the engine's thread reads the relay's packets from it.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <functional>

namespace rtclayer {

class MediaSocket
{
public:
    using Receive = std::function<void(const uint8_t *data, std::size_t size)>;

    MediaSocket(GMainContext *context, Receive receive);
    ~MediaSocket();
    MediaSocket(const MediaSocket &) = delete;
    MediaSocket &operator=(const MediaSocket &) = delete;

    bool open();            // binds a free port on 127.0.0.1 and starts reading
    void close();
    unsigned short port() const { return m_port; }
    GSocket *socket() const { return m_socket; }
    uint64_t receivedBytes() const { return m_receivedBytes; }

private:
    static gboolean onReadable(GSocket *, GIOCondition, gpointer self);

    GMainContext *m_context;
    Receive m_receive;
    GSocket *m_socket = nullptr;
    GSource *m_source = nullptr;
    unsigned short m_port = 0;
    uint64_t m_receivedBytes = 0;
};

} // namespace rtclayer
