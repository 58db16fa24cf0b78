// The status thread.
#include "statusreporter.h"

namespace castcore {

// Runs a thread that samples the status and hands it to the callback once a second, until stop()
// sets the flag, wakes the thread and joins it.
StatusReporter::~StatusReporter()
{
    stop();
}

void StatusReporter::start(NDStatusCallback callback, Sampler sampler)
{
    stop();
    if (!callback)
        return;
    m_stop = false;
    m_thread = std::thread(&StatusReporter::run, this, callback, std::move(sampler));
}

void StatusReporter::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void StatusReporter::run(NDStatusCallback callback, Sampler sampler)
{
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        next += std::chrono::seconds(1);
        if (m_wake.wait_until(lock, next, [this] { return m_stop; }))
            return;
        // Released for the callback so that stop() can set its flag meanwhile; its join then waits
        // for the callback to return.
        lock.unlock();
        callback(sampler());
        lock.lock();
    }
}

} // namespace castcore
