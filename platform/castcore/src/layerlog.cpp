// The layer's log and the bridge from the codec library's log.
#include "layerlog.h"

#include "ffmpeg.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace castcore {
namespace layerlog {
namespace {

// Guards the sink and the repeat count. A line is delivered under it, so that detach() waits for
// a callback that is running.
std::mutex sinkMutex;
LogSink sink = nullptr;
void *sinkUser = nullptr;
std::string lastLine;
int repeats = 0;

void tellRepeatsLocked()
{
    if (sink && repeats > 0) {
        const std::string summary = "castcore: the line before repeated " + std::to_string(repeats) + " times";
        sink(summary.c_str(), sinkUser);
    }
    repeats = 0;
}

void deliverLocked(const std::string &text)
{
    if (!sink)
        return;
    if (text == lastLine) {
        ++repeats;
        return;
    }
    tellRepeatsLocked();
    lastLine = text;
    sink(text.c_str(), sinkUser);
}

void deliver(const std::string &text)
{
    std::lock_guard<std::mutex> lock(sinkMutex);
    deliverLocked(text);
}

// The codec library writes a line in pieces; each thread gathers its own until the line ends.
void fromCodecLibrary(void *object, int level, const char *format, va_list arguments)
{
    if (level > av_log_get_level())
        return;
    thread_local std::string pending;
    thread_local int printPrefix = 1;
    char chunk[1024];
    av_log_format_line2(object, level, format, arguments, chunk, sizeof chunk, &printPrefix);
    pending += chunk;
    if (pending.empty() || pending.back() != '\n')
        return;
    while (!pending.empty() && (pending.back() == '\n' || pending.back() == '\r'))
        pending.pop_back();
    if (!pending.empty())
        deliver("ffmpeg: " + pending);
    pending.clear();
}

} // namespace

void attach(LogSink newSink, void *user, bool verbose)
{
    {
        std::lock_guard<std::mutex> lock(sinkMutex);
        sink = newSink;
        sinkUser = user;
        lastLine.clear();
        repeats = 0;
    }
    av_log_set_level(verbose ? AV_LOG_INFO : AV_LOG_WARNING);
    av_log_set_callback(fromCodecLibrary);
}

void detach()
{
    av_log_set_callback(av_log_default_callback);
    std::lock_guard<std::mutex> lock(sinkMutex);
    tellRepeatsLocked();
    sink = nullptr;
    sinkUser = nullptr;
    lastLine.clear();
}

void line(const char *format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    deliver(std::string("castcore: ") + text);
}

} // namespace layerlog
} // namespace castcore
