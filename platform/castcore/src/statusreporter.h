// The status of a running stream, sampled and handed to the caller's callback once a second on a
// thread of its own.
#pragma once

#include <castcore/ndparams.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace castcore {

class StatusReporter
{
public:
    using Sampler = std::function<NDStreamStatus()>;

    ~StatusReporter();

    // Calls callback(sampler()) every second until stop(); a null callback reports nothing.
    void start(NDStatusCallback callback, Sampler sampler);
    // No callback runs once it returns.
    void stop();

private:
    void run(NDStatusCallback callback, Sampler sampler);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false; // guarded by m_mutex
};

} // namespace castcore
