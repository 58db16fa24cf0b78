// The engine's log file.
#include "apilog.h"

#include <glib.h>

#include <cstdio>

namespace rtclayer {

namespace {
// The 2001st waiting line pushes the oldest one out, which bounds the memory used while no file is
// named.
constexpr std::size_t kMaxPending = 2000;

std::string stamp()
{
    GDateTime *now = g_date_time_new_now_local();
    gchar *text = g_date_time_format(now, "%Y-%m-%d %H:%M:%S.%f");
    std::string result(text ? text : "");
    g_free(text);
    g_date_time_unref(now);
    // The text has 26 characters: 19 of date and time, a dot and 6 digits of microseconds. Cutting
    // at 23 keeps 3 of those digits.
    if (result.size() > 23)
        result.resize(23);   // milliseconds are enough
    return result;
}
} // namespace

ApiLog::~ApiLog()
{
    if (m_file)
        std::fclose(m_file);
}

int ApiLog::setFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (path == m_path && m_file)
        return 0;
    // Opening comes before closing, so a failure leaves m_file, m_path and the waiting lines
    // untouched.
    FILE *file = std::fopen(path.c_str(), "a");
    if (!file)
        return -2;
    if (m_file)
        std::fclose(m_file);
    m_file = file;
    m_path = path;
    for (const std::string &text : m_pending)
        std::fputs(text.c_str(), m_file);
    m_pending.clear();
    std::fflush(m_file);
    return 0;
}

std::string ApiLog::file() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

void ApiLog::call(const std::string &api, const std::string &arguments, int result)
{
    line("api " + api + "(" + arguments + ") = " + std::to_string(result));
}

void ApiLog::line(const std::string &text)
{
    // Stamping and writing happen under one lock, so two threads cannot swap their lines in
    // between.
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked("[" + stamp() + "] " + text + "\n");
}

// The caller holds m_mutex, which is not recursive, so line() must not be called from here. The
// flush after each line keeps it from being lost in the stdio buffer if the program dies.
void ApiLog::writeLocked(const std::string &text)
{
    if (m_file) {
        std::fputs(text.c_str(), m_file);
        std::fflush(m_file);
        return;
    }
    m_pending.push_back(text);
    if (m_pending.size() > kMaxPending)
        m_pending.pop_front();
}

} // namespace rtclayer
