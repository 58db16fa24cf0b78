// Ends a GLib source the engine attached and drops its reference; the pointer becomes null.
#pragma once

#include <glib.h>

namespace rtclayer {

inline void dropSource(GSource *&source)
{
    if (!source)
        return;
    g_source_destroy(source);
    g_source_unref(source);
    source = nullptr;
}

} // namespace rtclayer
