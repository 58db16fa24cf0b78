#include "roadstack.h"

#include <testsupport/waituntil.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <memory>
#include <vector>

#include <ucontext.h>

namespace roadstack {

namespace {

// Deep enough for GoogleTest, Qt's painting and the engine's calls made from a step.
constexpr size_t StackBytes = 16 * 1024 * 1024;
constexpr int TickMs = 5;

struct Road
{
    ucontext_t tavora{};  // where a wait hands control back to: the tick's, on tavora's stack
    ucontext_t road{};
    std::vector<char> stack;
    std::function<void()> body;
    std::function<void()> whenDone;
    QTimer *ticks = nullptr;
    bool running = false; // the road's stack is the current one
    bool done = false;
    bool loopEnded = false;
};

Road *g_road = nullptr;

void runBody()
{
    g_road->body();
    g_road->done = true;
    g_road->running = false;
    // Never returns: the road's context is not resumed again.
    swapcontext(&g_road->road, &g_road->tavora);
}

// One turn of the road, from tavora's stack: until its next wait, or its end.
void resume()
{
    if (!g_road || g_road->done || g_road->running)
        return;
    g_road->running = true;
    swapcontext(&g_road->tavora, &g_road->road);
    if (g_road->done && g_road->whenDone) {
        g_road->ticks->stop();
        auto whenDone = std::move(g_road->whenDone);
        g_road->whenDone = nullptr;
        whenDone();
    }
}

// The waits of the shared test helpers (the service's control calls among them) are the road's.
bool waitOnTheRoad(const std::function<bool()> &condition, int timeoutMs)
{
    if (!onRoad()) {
        // On tavora's stack (the road's end), an event loop of the usual kind.
        testsupport::setWaitStrategy(nullptr);
        const bool met = testsupport::waitUntil(condition, timeoutMs);
        testsupport::setWaitStrategy(&waitOnTheRoad);
        return met;
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        nextTick();
    }
    return true;
}

} // namespace

void start(std::function<void()> road, std::function<void()> whenDone)
{
    g_road = new Road; // lives as long as the program
    g_road->body = std::move(road);
    g_road->whenDone = std::move(whenDone);
    g_road->stack.resize(StackBytes);
    getcontext(&g_road->road);
    g_road->road.uc_stack.ss_sp = g_road->stack.data();
    g_road->road.uc_stack.ss_size = g_road->stack.size();
    g_road->road.uc_link = nullptr;
    makecontext(&g_road->road, runBody, 0);
    testsupport::setWaitStrategy(&waitOnTheRoad);

    g_road->ticks = new QTimer(QCoreApplication::instance());
    QObject::connect(g_road->ticks, &QTimer::timeout, &resume);
    g_road->ticks->start(TickMs);
    // A road that quit tavora still ends, with the application object there.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        g_road->loopEnded = true;
        const QDeadlineTimer deadline(60000);
        while (!g_road->done && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, TickMs);
            resume();
        }
    });
    resume();
}

bool tavoraLoopEnded()
{
    return g_road && g_road->loopEnded;
}

bool onRoad()
{
    return g_road && g_road->running;
}

void nextTick()
{
    if (!onRoad())
        return;
    g_road->running = false;
    swapcontext(&g_road->road, &g_road->tavora);
}

void act(std::function<void()> action)
{
    if (!onRoad()) {
        action();
        return;
    }
    auto begun = std::make_shared<bool>(false);
    QTimer::singleShot(0, QCoreApplication::instance(), [action, begun] {
        *begun = true;
        action();
    });
    while (!*begun)
        nextTick();
}

} // namespace roadstack
