// One TCP connection carrying lines of text (one JSON object a line), non-blocking, driven by the
// thread-default GLib main context of the engine's thread. Lines longer than 64 KiB close it.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

namespace rtclayer {

class LineConnection
{
public:
    struct Handlers
    {
        std::function<void()> connected;
        std::function<void(const std::string &)> line;
        std::function<void(const std::string &reason)> closed;   // also when connecting failed
    };

    LineConnection(GMainContext *context, Handlers handlers);
    ~LineConnection();
    LineConnection(const LineConnection &) = delete;
    LineConnection &operator=(const LineConnection &) = delete;

    void open(const std::string &host, unsigned short port);
    void send(const std::string &line);   // the line without its end
    // Closes without calling `closed`.
    void close();
    bool isOpen() const { return m_connected; }

private:
    static gboolean onConnectReady(GSocket *, GIOCondition, gpointer self);
    static gboolean onReadable(GSocket *, GIOCondition, gpointer self);
    static gboolean onWritable(GSocket *, GIOCondition, gpointer self);
    void fail(const std::string &reason);
    void flush();
    void watch(GSource **slot, GIOCondition condition, GSocketSourceFunc function);
    void unwatch(GSource **slot);

    GMainContext *m_context;
    Handlers m_handlers;
    GSocket *m_socket = nullptr;
    GSource *m_connectSource = nullptr;
    GSource *m_readSource = nullptr;
    GSource *m_writeSource = nullptr;
    bool m_connected = false;
    std::string m_in;
    std::string m_out;
};

} // namespace rtclayer
