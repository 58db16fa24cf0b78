// The engine's thread and its main context.
#include "layerthread.h"

#include <memory>

namespace rtclayer {

namespace {

struct Posted
{
    std::function<void()> work;
};

gboolean runPosted(gpointer data)
{
    static_cast<Posted *>(data)->work();
    return G_SOURCE_REMOVE;
}

// Given to GLib as the destroy notify, so the work is freed whether it ran or its source was
// dropped unrun.
void freePosted(gpointer data)
{
    delete static_cast<Posted *>(data);
}

struct Timer
{
    std::function<bool()> tick;
};

gboolean runTimer(gpointer data)
{
    return static_cast<Timer *>(data)->tick() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void freeTimer(gpointer data)
{
    delete static_cast<Timer *>(data);
}

} // namespace

LayerThread::LayerThread()
    : m_context(g_main_context_new())
    , m_loop(g_main_loop_new(m_context, FALSE))
{
}

LayerThread::~LayerThread()
{
    // The thread uses both the loop and the context, so it must be joined before they are
    // released.
    stop();
    g_main_loop_unref(m_loop);
    g_main_context_unref(m_context);
}

void LayerThread::start()
{
    if (!m_thread)
        m_thread = g_thread_new("rtc-engine", &LayerThread::threadMain, this);
}

gpointer LayerThread::threadMain(gpointer self)
{
    auto *thread = static_cast<LayerThread *>(self);
    // Makes this context the default for GLib code running on this thread.
    g_main_context_push_thread_default(thread->m_context);
    g_main_loop_run(thread->m_loop);
    // Whatever was queued before the quit still runs, so no caller waits for ever.
    while (g_main_context_iteration(thread->m_context, FALSE)) {
    }
    g_main_context_pop_thread_default(thread->m_context);
    return nullptr;
}

void LayerThread::stop()
{
    if (!m_thread)
        return;
    // Quitting is posted rather than called, so work queued earlier runs first.
    post([this] { g_main_loop_quit(m_loop); });
    g_thread_join(m_thread);
    m_thread = nullptr;
}

bool LayerThread::isCurrent() const
{
    return m_thread != nullptr && g_thread_self() == m_thread;
}

int LayerThread::call(const std::function<int()> &work)
{
    // Waiting on the thread itself would deadlock, and without a thread nothing would run the
    // queue, so the work runs directly.
    if (!m_thread || isCurrent())
        return work();
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = 0;
    post([&] {
        result = work();
        // Notifying under the lock keeps the waiter from returning and destroying the mutex and
        // condition, which live on its stack, while they are still in use.
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        done.notify_one();
    });
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return finished; });
    return result;
}

void LayerThread::post(std::function<void()> work)
{
    GSource *source = g_idle_source_new();
    // Raises the source from idle priority to that of timers and sockets, so busy sources do not
    // hold posted work back.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, runPosted, new Posted{std::move(work)}, freePosted);
    g_source_attach(source, m_context);
    // The context keeps its own reference after attaching.
    g_source_unref(source);
}

guint LayerThread::addTimer(unsigned int intervalMs, std::function<bool()> tick)
{
    GSource *source = g_timeout_source_new(intervalMs);
    g_source_set_callback(source, runTimer, new Timer{std::move(tick)}, freeTimer);
    const guint id = g_source_attach(source, m_context);
    g_source_unref(source);
    return id;
}

void LayerThread::cancel(guint &sourceId)
{
    if (sourceId == 0)
        return;
    // A timer that ended by returning false is no longer found; the id is zeroed either way.
    if (GSource *source = g_main_context_find_source_by_id(m_context, sourceId))
        g_source_destroy(source);
    sourceId = 0;
}

} // namespace rtclayer
