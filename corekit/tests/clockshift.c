/* Preloaded into a child process of the tests: moves its wall clock so that it starts at the
 * moment named by TAVORA_TEST_CLOCK_START_MS (milliseconds since 1970) and runs on from there.
 * Lets a test cross midnight without waiting for one. Monotonic clocks are left alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

static int (*g_realClockGettime)(clockid_t, struct timespec *);
static long long g_offsetUs;
static pthread_once_t g_once = PTHREAD_ONCE_INIT;

static void initialise(void)
{
    g_realClockGettime = (int (*)(clockid_t, struct timespec *))dlsym(RTLD_NEXT, "clock_gettime");
    const char *start = getenv("TAVORA_TEST_CLOCK_START_MS");
    if (!start || !g_realClockGettime)
        return;
    struct timespec now;
    g_realClockGettime(CLOCK_REALTIME, &now);
    g_offsetUs = atoll(start) * 1000LL - ((long long)now.tv_sec * 1000000LL + now.tv_nsec / 1000);
}

int clock_gettime(clockid_t clock, struct timespec *ts)
{
    pthread_once(&g_once, initialise);
    const int rc = g_realClockGettime(clock, ts);
    if (rc == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE)) {
        const long long us = (long long)ts->tv_sec * 1000000LL + ts->tv_nsec / 1000 + g_offsetUs;
        ts->tv_sec = (time_t)(us / 1000000LL);
        ts->tv_nsec = (long)(us % 1000000LL) * 1000L;
    }
    return rc;
}

int gettimeofday(struct timeval *tv, void *tz)
{
    (void)tz;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = ts.tv_nsec / 1000;
    return 0;
}

time_t time(time_t *out)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    if (out)
        *out = ts.tv_sec;
    return ts.tv_sec;
}
