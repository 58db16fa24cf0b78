// The engine's own thread: a GLib main loop on a context of its own, not the caller's. Every API
// call runs there in order (the caller waits for its result), and so do signalling, timers and
// callbacks; a call made on the thread itself runs at once.
#pragma once

#include <glib.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace rtclayer {

class LayerThread
{
public:
    LayerThread();
    ~LayerThread();
    LayerThread(const LayerThread &) = delete;
    LayerThread &operator=(const LayerThread &) = delete;

    void start();
    // Runs what is queued, then ends the loop and joins the thread. Not from the thread itself.
    void stop();

    bool isCurrent() const;
    bool running() const { return m_thread != nullptr; }
    GMainContext *context() const { return m_context; }

    // Runs work on the thread and returns its result.
    int call(const std::function<int()> &work);
    // Queues work on the thread without waiting.
    void post(std::function<void()> work);

    // A timer on the thread's context; returns its source id (remove with cancel).
    guint addTimer(unsigned int intervalMs, std::function<bool()> tick);
    void cancel(guint &sourceId);

private:
    static gpointer threadMain(gpointer self);

    GMainContext *m_context = nullptr;
    GMainLoop *m_loop = nullptr;
    GThread *m_thread = nullptr;
};

} // namespace rtclayer
