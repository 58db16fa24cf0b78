// A pipeline owned by the engine: its bus is read on the engine's thread (errors, element
// messages), and stopping it waits until its streaming threads have left every callback.
#pragma once

#include <gst/gst.h>

#include <functional>
#include <string>

namespace rtclayer {

class Pipeline
{
public:
    struct Handlers
    {
        std::function<void(GError *error, const std::string &element)> error;
        std::function<void(const GstStructure *message, GstObject *source)> element;
    };

    Pipeline() = default;
    ~Pipeline();
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    // Takes the pipeline over and watches its bus on `context`.
    void adopt(GstElement *pipeline, GMainContext *context, Handlers handlers);
    // PLAYING; false when the state change failed at once (the bus tells why).
    bool play();
    // To NULL and freed; no streaming thread runs any more when it returns.
    void reset();

    GstElement *get() const { return m_pipeline; }
    GstElement *byName(const char *name) const;   // a new reference or null
    explicit operator bool() const { return m_pipeline != nullptr; }

private:
    static gboolean onBusMessage(GstBus *, GstMessage *message, gpointer self);

    GstElement *m_pipeline = nullptr;
    GSource *m_busSource = nullptr;
    Handlers m_handlers;
};

// A pipeline's tail from a description, its open ends ghosted (the sink pad of its first element).
GstElement *binFromDescription(const std::string &description);

} // namespace rtclayer
