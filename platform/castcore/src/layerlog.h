// The layer's log: its own lines and the codec library's warnings and errors, one line at a time,
// to the callback given to init. A line repeated at once is told once, with its count.
#pragma once

namespace castcore {

using LogSink = void (*)(const char *text, void *user);

namespace layerlog {

// Lines go to sink from now on (and the codec library's lines of level warning and above, or
// info and above when verbose).
void attach(LogSink sink, void *user, bool verbose);
// No line goes to the sink once this returns.
void detach();
// One line of the layer's own, printf style.
void line(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace layerlog
} // namespace castcore
