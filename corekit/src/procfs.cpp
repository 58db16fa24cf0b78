// Process and machine counters from /proc.
#include "procfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

namespace procfs {

namespace {

QByteArray readProcFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString withoutExe(const QString &name)
{
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

// The executable's full path, and its file name (the short command name when there is no
// executable to show: a kernel thread, an ended process).
void readExecutable(qint64 pid, ProcessEntry &entry)
{
    const QString base = QStringLiteral("/proc/%1/").arg(pid);
    QString target = QFile::symLinkTarget(base + QStringLiteral("exe"));
    if (!target.isEmpty()) {
        // A program whose file was replaced or removed while it runs.
        const QString deleted = QStringLiteral(" (deleted)");
        if (target.endsWith(deleted))
            target.chop(deleted.size());
        entry.path = target;
        entry.fileName = QFileInfo(target).fileName();
        return;
    }
    entry.fileName = QString::fromLocal8Bit(readProcFile(base + QStringLiteral("comm"))).trimmed();
}

quint64 ticksTo100ns(quint64 ticks)
{
    static const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (perSecond <= 0)
        return 0;
    return ticks * 10000000ULL / quint64(perSecond);
}

} // namespace

QList<ProcessEntry> sameUserProcesses()
{
    QList<qint64> pids;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok && pid > 0)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());

    const uid_t me = ::geteuid();
    QList<ProcessEntry> processes;
    for (const qint64 pid : qAsConst(pids)) {
        struct stat info;
        const QByteArray dir = QByteArrayLiteral("/proc/") + QByteArray::number(pid);
        if (::stat(dir.constData(), &info) != 0 || info.st_uid != me)
            continue;
        ProcessEntry entry;
        entry.pid = pid;
        readExecutable(pid, entry);
        if (!entry.fileName.isEmpty())
            processes.append(entry);
    }
    return processes;
}

bool sameProgramName(const QString &fileName, const QString &watchedName)
{
    return withoutExe(fileName).compare(withoutExe(watchedName), Qt::CaseInsensitive) == 0;
}

bool parseStatLine(const QByteArray &line, quint64 *ticks, char *state)
{
    // "pid (comm) state ppid ...": the command may itself hold spaces and ')'.
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    // fields[0] is the state (field 3); utime and stime are fields 14 and 15.
    if (fields.size() < 13 || fields.at(0).isEmpty())
        return false;
    bool okUser = false;
    bool okSystem = false;
    const quint64 user = fields.at(11).toULongLong(&okUser);
    const quint64 system = fields.at(12).toULongLong(&okSystem);
    if (!okUser || !okSystem)
        return false;
    *ticks = user + system;
    *state = fields.at(0).at(0);
    return true;
}

bool isAlive(qint64 pid)
{
    quint64 time = 0;
    return processCpuTime(pid, &time);
}

bool processCpuTime(qint64 pid, quint64 *time100ns)
{
    quint64 ticks = 0;
    char state = 0;
    if (!parseStatLine(readProcFile(QStringLiteral("/proc/%1/stat").arg(pid)), &ticks, &state))
        return false;
    if (state == 'Z' || state == 'X')
        return false; // ended, only not yet reaped
    *time100ns = ticksTo100ns(ticks);
    return true;
}

quint64 monotonic100ns()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 10000000ULL + quint64(now.tv_nsec) / 100ULL;
}

bool parseMachineLine(const QByteArray &line, MachineTimes *times)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    // "cpu user nice system idle iowait irq softirq steal guest guest_nice"; the guest
    // times are already part of user and nice.
    if (fields.size() < 5 || fields.at(0) != "cpu")
        return false;
    quint64 values[8] = {};
    for (int i = 0; i < 8 && i + 1 < fields.size(); ++i) {
        bool ok = false;
        values[i] = fields.at(i + 1).toULongLong(&ok);
        if (!ok)
            return false;
    }
    times->idle = values[3] + values[4];
    times->total = 0;
    for (const quint64 v : values)
        times->total += v;
    return true;
}

bool machineTimes(MachineTimes *times)
{
    const QByteArray text = readProcFile(QStringLiteral("/proc/stat"));
    const int end = text.indexOf('\n');
    return parseMachineLine(end < 0 ? text : text.left(end), times);
}

double busyPercent(const MachineTimes &first, const MachineTimes &second)
{
    if (second.total <= first.total)
        return 0.0; // no time passed on the counters: nothing to divide by
    const double total = double(second.total - first.total);
    const double idle = second.idle >= first.idle ? double(second.idle - first.idle) : 0.0;
    return qBound(0.0, (total - idle) * 100.0 / total, 100.0);
}

bool residentBytes(qint64 pid, quint64 *bytes)
{
    const QByteArray text = readProcFile(QStringLiteral("/proc/%1/status").arg(pid));
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        const QList<QByteArray> fields = line.mid(6).simplified().split(' ');
        bool ok = false;
        const quint64 kib = fields.value(0).toULongLong(&ok);
        if (!ok)
            return false;
        *bytes = kib * 1024ULL;
        return true;
    }
    return false; // gone, or a kernel thread without a memory map
}

int processorCount()
{
    static const int count = int(::sysconf(_SC_NPROCESSORS_ONLN));
    return count;
}

} // namespace procfs
