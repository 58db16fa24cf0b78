// Process and machine counters read the Linux way, from /proc: the sampler's view of the system.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace procfs {

struct ProcessEntry
{
    qint64 pid = 0;
    QString fileName; // the executable's file name
};

// The running processes of the calling user, in ascending id order; empty when /proc
// cannot be read.
QList<ProcessEntry> sameUserProcesses();

// A process file name matches a watched name ignoring case and a trailing ".exe" on either.
bool sameProgramName(const QString &fileName, const QString &watchedName);

// Whether the process exists and has not ended (a zombie has ended, only not yet reaped).
bool isAlive(qint64 pid);

// The user and system time of a process in 100-ns units; false when the process is gone
// or has ended (a zombie).
bool processCpuTime(qint64 pid, quint64 *time100ns);
// From one /proc/<pid>/stat line: utime + stime in clock ticks and the state letter.
bool parseStatLine(const QByteArray &line, quint64 *ticks, char *state);

// A monotonic clock in 100-ns units.
quint64 monotonic100ns();

// The machine's processor times (all processors, clock ticks) from /proc/stat.
struct MachineTimes
{
    quint64 idle = 0;  // idle and waiting for I/O
    quint64 total = 0; // every kind of time, idle included
};
bool machineTimes(MachineTimes *times);
bool parseMachineLine(const QByteArray &line, MachineTimes *times);
// The busy share between two readings in percent; 0 when the times did not advance.
double busyPercent(const MachineTimes &first, const MachineTimes &second);

// The resident set (VmRSS) of a process in bytes; false when it cannot be read.
bool residentBytes(qint64 pid, quint64 *bytes);

// Online processors, read once per process.
int processorCount();

} // namespace procfs
