// Process starts from a crash signal handler: _Fork, execve and waitpid, nothing that locks.
#include "crashspawn.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace crashspawn {

namespace {

// fork() runs the at-fork handlers, which take locks (malloc's among them) that the crashed
// code may hold; _Fork() does not.
pid_t rawFork()
{
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    return ::_Fork();
#else
    return ::fork();
#endif
}

void closeDescriptorsFrom(int first)
{
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, unsigned(first), ~0u, 0u) == 0)
        return;
#endif
    for (int fd = first; fd < 4096; ++fd)
        ::close(fd);
}

// In the new process: a clean signal mask (the handler's blocks the crash signals), then the
// program; a failed exec reports its error on the descriptor.
[[noreturn]] void execute(const char *path, char *const argv[], int reportFd)
{
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(path, argv, environ);
    const int error = errno;
    const ssize_t ignored = ::write(reportFd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

long elapsedMs(const timespec &start)
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
}

pid_t waitRetrying(pid_t pid, int *status, int options)
{
    pid_t result;
    do {
        result = ::waitpid(pid, status, options);
    } while (result < 0 && errno == EINTR);
    return result;
}

// Forks a process that runs the program with no descriptors of the crashed process but the
// standard ones. Returns its pid, or -1 when the program could not be run. With mayTrace, the
// program (and what it starts) may read the caller's memory also where the kernel lets only
// ancestors trace a process (Yama): it is named as the caller's tracer before it runs.
pid_t startReported(const char *path, char *const argv[], bool ownGroup, bool mayTrace)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    int allowed[2] = {-1, -1};
    if (mayTrace && ::pipe2(allowed, O_CLOEXEC) != 0) {
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    const pid_t pid = rawFork();
    if (pid == 0) {
        ::close(report[0]);
        if (ownGroup)
            ::setpgid(0, 0);
        if (mayTrace) {
            // Waits until the caller has named this process (the pipe's end closed).
            ::close(allowed[1]);
            char ignored;
            while (::read(allowed[0], &ignored, 1) < 0 && errno == EINTR) {
            }
            ::close(allowed[0]);
        }
        // The report pipe moves to 3, which the sweep keeps; exec closes it.
        if (report[1] != 3)
            ::dup3(report[1], 3, O_CLOEXEC);
        closeDescriptorsFrom(4);
        execute(path, argv, 3);
    }
    ::close(report[1]);
    if (mayTrace) {
        ::close(allowed[0]);
        // Fails harmlessly (EINVAL) on kernels without Yama, where tracing is allowed anyway.
        if (pid > 0)
            ::prctl(PR_SET_PTRACER, static_cast<unsigned long>(pid), 0UL, 0UL, 0UL);
        ::close(allowed[1]);
    }
    if (pid < 0) {
        ::close(report[0]);
        return -1;
    }
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        waitRetrying(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

} // namespace

char *decimal(std::int64_t value, char *buffer, std::size_t size)
{
    char digits[24];
    std::size_t count = 0;
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < sizeof digits);
    std::size_t at = 0;
    if (negative && at + 1 < size)
        buffer[at++] = '-';
    while (count > 0 && at + 1 < size)
        buffer[at++] = digits[--count];
    buffer[at] = 0;
    return buffer;
}

char *hexAddress(std::uint64_t value, char *buffer, std::size_t size)
{
    static const char hex[] = "0123456789abcdef";
    char digits[16];
    std::size_t count = 0;
    do {
        digits[count++] = hex[value & 0xF];
        value >>= 4;
    } while (value != 0 && count < sizeof digits);
    std::size_t at = 0;
    if (size > 2) {
        buffer[at++] = '0';
        buffer[at++] = 'x';
    }
    while (count > 0 && at + 1 < size)
        buffer[at++] = digits[--count];
    buffer[at] = 0;
    return buffer;
}

pid_t threadId()
{
    return pid_t(::syscall(SYS_gettid));
}

WaitResult runAndWait(const char *path, char *const argv[], int limitSeconds)
{
    WaitResult result;
    const pid_t pid = startReported(path, argv, true, true);
    if (pid < 0)
        return result;
    result.started = true;
    timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD)) {
            // ECHILD: children are reaped by the system (SIGCHLD ignored), so it has ended.
            result.ended = true;
            return result;
        }
        if (elapsedMs(start) >= long(limitSeconds) * 1000L) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            waitRetrying(pid, nullptr, 0);
            return result;
        }
        const timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

void startDetached(const char *path, char *const argv[])
{
    const pid_t middle = rawFork();
    if (middle == 0) {
        ::setsid();
        // The middle process ends as soon as the program runs, so the program is nobody's child.
        ::_exit(startReported(path, argv, false, false) < 0 ? 1 : 0);
    }
    if (middle > 0)
        waitRetrying(middle, nullptr, 0);
}

} // namespace crashspawn
