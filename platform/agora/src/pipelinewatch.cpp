// Pipelines watched on the engine's thread.
#include "pipelinewatch.h"

#include "glibsource.h"

namespace rtclayer {

// Owns one GStreamer pipeline and turns its bus messages into calls of two optional handlers.
// adopt() stores the pipeline and attaches a bus watch to the given context, play() starts it, and
// reset() takes it down. Call adopt() before play(), which otherwise returns false.
Pipeline::~Pipeline()
{
    reset();
}

void Pipeline::adopt(GstElement *pipeline, GMainContext *context, Handlers handlers)
{
    reset();
    m_pipeline = pipeline;
    m_handlers = std::move(handlers);
    GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
    m_busSource = gst_bus_create_watch(bus);
    // The bus source calls back with the bus and the message, a signature GSourceFunc lacks, hence
    // the casts.
    g_source_set_callback(m_busSource, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&Pipeline::onBusMessage)),
                          this, nullptr);
    g_source_attach(m_busSource, context);
    gst_object_unref(bus);
}

bool Pipeline::play()
{
    return m_pipeline && gst_element_set_state(m_pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

void Pipeline::reset()
{
    // The watch goes before the state change, so shutdown messages no longer reach the handlers.
    dropSource(m_busSource);
    if (m_pipeline) {
        // GStreamer wants an element in NULL before its last reference goes.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
}

GstElement *Pipeline::byName(const char *name) const
{
    return m_pipeline ? gst_bin_get_by_name(GST_BIN(m_pipeline), name) : nullptr;
}

gboolean Pipeline::onBusMessage(GstBus *, GstMessage *message, gpointer self)
{
    auto *pipeline = static_cast<Pipeline *>(self);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError *error = nullptr;
        gchar *debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        gchar *source = message->src ? gst_object_get_name(message->src) : nullptr;
        // The error is freed after this call, so a handler must copy what it keeps.
        if (pipeline->m_handlers.error)
            pipeline->m_handlers.error(error, source ? source : "");
        g_free(source);
        g_free(debug);
        g_clear_error(&error);
        break;
    }
    case GST_MESSAGE_ELEMENT:
        if (pipeline->m_handlers.element && gst_message_get_structure(message))
            pipeline->m_handlers.element(gst_message_get_structure(message), message->src);
        break;
    default:
        break;
    }
    return G_SOURCE_CONTINUE;
}

GstElement *binFromDescription(const std::string &description)
{
    GError *error = nullptr;
    // TRUE ghosts the unlinked pads, so the bin can be linked like a single element.
    GstElement *bin = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    g_clear_error(&error);
    return bin;
}

} // namespace rtclayer
