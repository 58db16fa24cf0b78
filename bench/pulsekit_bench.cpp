// Cost of a synchronous delivery and of mediator registration churn.
#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <memory>
#include <vector>

#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>
#include <pulsekit/mediator.h>

namespace {

class CountingMediator : public Mediator
{
public:
    CountingMediator(const QString &name, const QString &notification, int priority)
        : Mediator(name)
    {
        appendNotification(notification, priority);
    }

    void handleNotification(INotification *notification) override
    {
        benchmark::DoNotOptimize(notification->getBody());
        ++calls;
    }

    long calls = 0;
};

// removeMediator writes each list's size to the debug output; thousands of such lines
// would bury the figures, so a benchmark keeps them quiet from set-up to tear-down.
class QuietDebugOutput
{
public:
    QuietDebugOutput()
        : m_previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {}))
    {
    }
    ~QuietDebugOutput() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

void BM_SendNotification(benchmark::State &state)
{
    QuietDebugOutput quiet;
    const int observers = static_cast<int>(state.range(0));
    const QString name = QStringLiteral("bench_send_%1").arg(observers);
    Facade *facade = Facade::getInstance();
    std::vector<std::unique_ptr<CountingMediator>> mediators;
    for (int i = 0; i < observers; ++i) {
        mediators.push_back(std::make_unique<CountingMediator>(
            QStringLiteral("%1_m%2").arg(name).arg(i), name, i % 5));
        facade->registerMediator(mediators.back().get());
    }

    int body = 0;
    for (auto _ : state)
        facade->sendNotification(name, &body);
    state.SetItemsProcessed(state.iterations() * observers);

    for (auto &m : mediators)
        facade->removeMediator(m->getMediatorName());
}
BENCHMARK(BM_SendNotification)->Arg(1)->Arg(10)->Arg(100);

void BM_RegisterRemoveMediator(benchmark::State &state)
{
    QuietDebugOutput quiet;
    Facade *facade = Facade::getInstance();
    const QString name = QStringLiteral("bench_churn");
    // Ten standing observers, so the churned one lands in a real list.
    std::vector<std::unique_ptr<CountingMediator>> standing;
    for (int i = 0; i < 10; ++i) {
        standing.push_back(std::make_unique<CountingMediator>(QStringLiteral("bench_stand_%1").arg(i), name, i));
        facade->registerMediator(standing.back().get());
    }
    CountingMediator churned(QStringLiteral("bench_churned"), name, 5);

    int body = 0;
    for (auto _ : state) {
        facade->registerMediator(&churned);
        facade->removeMediator(churned.getMediatorName());
        facade->sendNotification(name, &body); // the delivery erases the blank entry
    }

    for (auto &m : standing)
        facade->removeMediator(m->getMediatorName());
}
BENCHMARK(BM_RegisterRemoveMediator);

} // namespace
