// The engine's log file: every API call and parameter text in the order they ran, with the
// engine's notable events between them. Lines written before "rtc.log_file" names the file are
// kept (the newest 2000) and written first once it is named.
#pragma once

#include <deque>
#include <mutex>
#include <string>

namespace rtclayer {

class ApiLog
{
public:
    ~ApiLog();

    // 0, or -2 when the file cannot be opened (the previous file stays).
    int setFile(const std::string &path);
    std::string file() const;

    void call(const std::string &api, const std::string &arguments, int result);
    void line(const std::string &text);

private:
    void writeLocked(const std::string &text);

    mutable std::mutex m_mutex;   // guards everything below
    std::string m_path;
    FILE *m_file = nullptr;
    std::deque<std::string> m_pending;
};

} // namespace rtclayer
