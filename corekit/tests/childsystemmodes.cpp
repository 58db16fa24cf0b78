// Modes of the test child for processes, the computer sign and crash handling.
#include "childsystemmodes.h"

#include <corekit/computersign.h>
#include <corekit/dealcrash.h>
#include <corekit/systemutils.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace childmodes {

namespace {

int printResult(const QJsonObject &result)
{
    std::printf("result:%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return 0;
}

int reap(const QStringList &command)
{
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        return 3;
    QList<QByteArray> bytes;
    for (const QString &arg : command)
        bytes.append(QFile::encodeName(arg));
    QVector<char *> argv;
    for (QByteArray &arg : bytes)
        argv.append(arg.data());
    argv.append(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv.at(0), argv.data());
        ::_exit(127);
    }
    if (pid < 0)
        return 3;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Detached processes it started are orphans now, and ours: wait until every one is done.
    for (;;) {
        const pid_t done = ::waitpid(-1, nullptr, 0);
        if (done < 0 && errno == ECHILD)
            break;
    }
    return printResult({{"signal", WIFSIGNALED(status) ? WTERMSIG(status) : 0},
                        {"exitCode", WIFEXITED(status) ? WEXITSTATUS(status) : -1}});
}

// Calls that the optimiser may not turn into a loop: every frame keeps a buffer alive. The
// limit is never reached; it only tells the compiler that the recursion could end.
volatile int g_recursionLimit = -1;

__attribute__((noinline)) int recurse(int depth)
{
    volatile char buffer[1024];
    buffer[0] = char(depth);
    if (depth == g_recursionLimit)
        return 0;
    return recurse(depth + 1) + buffer[0];
}

[[noreturn]] void crash(const QString &kind)
{
    if (kind == QLatin1String("segv")) {
        *static_cast<volatile int *>(nullptr) = 1;
    } else if (kind == QLatin1String("bus")) {
        // A mapped page past the end of its file.
        char name[] = "/tmp/corekit-bus-XXXXXX";
        const int fd = ::mkstemp(name);
        ::unlink(name);
        auto *page = static_cast<volatile char *>(::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        page[0] = 1;
    } else if (kind == QLatin1String("ill")) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_trap();
#else
        ::raise(SIGILL);
#endif
    } else if (kind == QLatin1String("fpe")) {
#if defined(__x86_64__) || defined(__i386__)
        // Not 1 / zero: the compiler turns that into a comparison without a division.
        volatile int zero = 0;
        volatile int seven = 7;
        volatile int result = seven / zero;
        (void)result;
#else
        ::raise(SIGFPE);
#endif
    } else if (kind == QLatin1String("abort")) {
        std::abort();
    } else if (kind == QLatin1String("overflow")) {
        recurse(0);
    } else if (kind == QLatin1String("thread")) {
        // A worker that did not install the handler and has no alternate stack of its own.
        std::thread([] { *static_cast<volatile int *>(nullptr) = 1; }).join();
    } else if (kind == QLatin1String("trap")) {
#if defined(__x86_64__) || defined(__i386__)
        asm volatile("int3");
#else
        ::raise(SIGTRAP);
#endif
    }
    ::_exit(9); // an unknown kind, or a crash that did not end the process
}

int crashMode(const QStringList &args)
{
    // No kernel core files from the crashes the tests make.
    struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    DealCrash *handler = DealCrash::instance();
    handler->setUploadArgs(args.at(2) == QLatin1String("1"), QStringLiteral("http://127.0.0.1:9/svc"), 1,
                           QStringLiteral("42"), args.at(1));
    if (args.at(3) == QLatin1String("1"))
        handler->setMessageBoxTipArg(true, true, QStringLiteral("crashed, restarting"), nullptr);
    if (!installApplicationCrashHandler())
        return 4;
    crash(args.at(0));
}

int waitKilled()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000)
        QThread::msleep(20);
    return 0;
}

} // namespace

bool runAsHelper(int argc, char **argv)
{
    const char *slash = std::strrchr(argv[0], '/');
    if (std::strcmp(slash ? slash + 1 : argv[0], "helper") != 0)
        return false;
    QJsonArray list;
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    const QByteArray line = QJsonDocument(list).toJson(QJsonDocument::Compact) + '\n';
    const char *record = std::getenv("TAVORA_TEST_HELPER_RECORD");
    const int fd = record ? ::open(record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
    if (fd >= 0) {
        // One write per line: the helpers of one crash run side by side.
        const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
        (void)written;
        ::close(fd);
    }
    return true;
}

int run(const QStringList &args)
{
    const QString mode = args.value(0);
    if (mode == QLatin1String("reap") && args.size() >= 2)
        return reap(args.mid(1));
    if (mode == QLatin1String("crash") && args.size() == 5)
        return crashMode(args.mid(1));
    if (mode == QLatin1String("wait-killed") && args.size() == 1)
        return waitKilled();
    if (mode == QLatin1String("kill-name") && args.size() == 3) {
        totalcommon::killProcessByName(args.at(1), args.at(2) == QLatin1String("1"));
        return printResult({{"survived", true}});
    }
    if (mode == QLatin1String("count") && args.size() == 2) {
        int count = -1;
        const bool running = totalcommon::isProcessRunning(args.at(1), &count);
        return printResult({{"running", running}, {"count", count}});
    }
    if (mode == QLatin1String("sign") && args.size() == 1)
        return printResult({{"sign", totalcommon::getUniqueSignForComputer()}});
    if (mode == QLatin1String("core-dumps") && args.size() == 1) {
        struct rlimit limit;
        ::getrlimit(RLIMIT_CORE, &limit);
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &limit);
        const bool on = totalcommon::enableSystemGenerateDump(QStringLiteral("corekit_test_child.exe"));
        ::getrlimit(RLIMIT_CORE, &limit);
        return printResult({{"on", on},
                            {"raised", limit.rlim_cur == limit.rlim_max},
                            {"hardZero", limit.rlim_max == 0}});
    }
    return -1;
}

} // namespace childmodes
