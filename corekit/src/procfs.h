// Process and machine counters read the Linux way, from /proc: the sampler's view of the system.
#pragma once

#include <corekit/corekit_global.h>

#include <QByteArray>
#include <QList>
#include <QString>

namespace procfs {

struct ProcessEntry
{
    qint64 pid = 0;
    QString fileName; // the executable's file name
    QString path;     // the executable's full path; empty when the process shows none
};

// The running processes of the calling user, in ascending id order; empty when /proc
// cannot be read.
COREKIT_EXPORT QList<ProcessEntry> sameUserProcesses();

// A process file name matches a watched name ignoring case and a trailing ".exe" on either.
COREKIT_EXPORT bool sameProgramName(const QString &fileName, const QString &watchedName);

// Whether the process exists and has not ended (a zombie has ended, only not yet reaped).
COREKIT_EXPORT bool isAlive(qint64 pid);

// The user and system time of a process in 100-ns units; false when the process is gone
// or has ended (a zombie).
COREKIT_EXPORT bool processCpuTime(qint64 pid, quint64 *time100ns);
// From one /proc/<pid>/stat line: utime + stime in clock ticks and the state letter.
COREKIT_EXPORT bool parseStatLine(const QByteArray &line, quint64 *ticks, char *state);

// A monotonic clock in 100-ns units.
COREKIT_EXPORT quint64 monotonic100ns();

// The machine's processor times (all processors, clock ticks) from /proc/stat.
struct MachineTimes
{
    quint64 idle = 0;  // idle and waiting for I/O
    quint64 total = 0; // every kind of time, idle included
};
COREKIT_EXPORT bool machineTimes(MachineTimes *times);
COREKIT_EXPORT bool parseMachineLine(const QByteArray &line, MachineTimes *times);
// The busy share between two readings in percent; 0 when the times did not advance.
COREKIT_EXPORT double busyPercent(const MachineTimes &first, const MachineTimes &second);

// The resident set (VmRSS) of a process in bytes; false when it cannot be read.
COREKIT_EXPORT bool residentBytes(qint64 pid, quint64 *bytes);

// Online processors, read once per process.
COREKIT_EXPORT int processorCount();

} // namespace procfs
