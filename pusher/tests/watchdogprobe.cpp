// A program of the watchdog's tests: runs the watchdog as the pusher does and lets it end this
// process. Its argument says how:
//   stall             stop (which resets), start, and never a sign of progress
//   fed <ms>          progress every 300 ms for that long, then none
//   restarted <ms>    after that long stop and start again, then no progress
// It prints "start <ms>" when the watchdog starts (again) and "progress <ms>" at each progress,
// milliseconds of the system clock, so that the test can tell how long the watchdog waited.
#include <pusher/pushingdeamonthread.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>

namespace {

void tell(const char *what)
{
    std::printf("%s %lld\n", what, static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    std::fflush(stdout);
}

void restart(PushingDeamonThread &watchdog)
{
    watchdog.stop();
    watchdog.start(QThread::InheritPriority);
    tell("start");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString how = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int ms = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    PushingDeamonThread watchdog;
    restart(watchdog);

    QTimer feeder;
    if (how == QLatin1String("fed")) {
        QObject::connect(&feeder, &QTimer::timeout, [&] {
            watchdog.updateTime();
            tell("progress");
        });
        feeder.start(300);
        QTimer::singleShot(ms, &feeder, &QTimer::stop);
    } else if (how == QLatin1String("restarted")) {
        QTimer::singleShot(ms, [&] { restart(watchdog); });
    } else if (how != QLatin1String("stall")) {
        std::fprintf(stderr, "usage: watchdogprobe stall | fed <ms> | restarted <ms>\n");
        return 2;
    }
    // Only the watchdog ends this.
    return QCoreApplication::exec();
}
