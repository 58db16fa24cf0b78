// CPU and memory sampling of the watched processes and of the machine, from /proc.
#include <corekit/logsystemsrcstatus.h>

#include "procfs.h"

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

#include <QMetaType>
#include <QPair>
#include <QThread>
#include <QTimer>

namespace {

// Samples the CPU and memory use of watched programs on a worker thread and hands out the figures.
// A timer living on that thread drives each round: running processes are matched against the
// watched names, their CPU time is read twice around a pause, the machine's counters are read the
// same way, and memory is read last. The resulting list goes out as a signal and, if asked for, to
// the report. The two pauses follow one another, so a round normally holds the worker for at least
// 500 ms.
constexpr unsigned long kMeasureWindowMs = 250;

// One value per process: its share of the whole machine in percent, -1 when it could not
// be read at either pass.
QList<double> processUseRates(const QList<QPair<QString, qint64>> &processes)
{
    const int processors = procfs::processorCount();
    if (processors < 1)
        return {};

    struct Reading
    {
        qint64 clock = -1;
        qint64 time = -1;
    };
    // The clock is read next to each process's counter, so every process is measured over its own
    // time span, however long the pass takes.
    auto pass = [&] {
        QList<Reading> readings;
        for (const auto &process : processes) {
            Reading reading;
            const quint64 clock = procfs::monotonic100ns();
            quint64 time = 0;
            if (procfs::processCpuTime(process.second, &time)) {
                reading.clock = qint64(clock);
                reading.time = qint64(time / quint64(processors));
            }
            readings.append(reading);
        }
        return readings;
    };

    const QList<Reading> first = pass();
    QThread::msleep(kMeasureWindowMs);
    const QList<Reading> second = pass();

    QList<double> rates;
    for (int i = 0; i < processes.size(); ++i) {
        const Reading &a = first.at(i);
        const Reading &b = second.at(i);
        if (a.time < 0 || b.time < 0) {
            // The placeholder keeps the rates aligned by index with the process list, which
            // onTimerShot relies on.
            rates.append(-1);
            continue;
        }
        const qint64 elapsed = b.clock - a.clock;
        // With 4 processors, a process keeping one core busy for 250 ms gains 2500000 units of 100
        // ns, 625000 after the division in the pass; over 2500000 elapsed that is 25 percent.
        rates.append(elapsed > 0 ? double(b.time - a.time) / double(elapsed) * 100.0 : 0.0);
    }
    return rates;
}

SysStatus makeStatus(const QString &name, double cpu, double memory)
{
    SysStatus status;
    status.name = name;
    status.cpu = cpu;
    status.memory = memory;
    return status;
}

} // namespace

LogSystemSrcStatus::LogSystemSrcStatus(QVector<QString> processNames, int periodMs, bool report)
    : m_thread(new QThread)
    , m_processNames(std::move(processNames))
    , m_report(report)
{
    // Needed for updateStatus to reach receivers on other threads, since queued arguments are
    // copied through their registered type.
    qRegisterMetaType<SysStatus>("SysStatus");
    qRegisterMetaType<QList<SysStatus>>("QList<SysStatus>");

    auto *timer = new QTimer;
    // Direct: the samples run on the timer's thread, the worker, never on the creator's.
    connect(timer, &QTimer::timeout, this, &LogSystemSrcStatus::onTimerShot, Qt::DirectConnection);
    timer->start(periodMs);
    // Moving a running timer restarts it on the new thread, so it fires once the worker's event
    // loop runs.
    timer->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, timer, &QObject::deleteLater);
    m_thread->start(QThread::InheritPriority);
}

LogSystemSrcStatus::~LogSystemSrcStatus()
{
    // A round in progress finishes before the loop can quit, so wait() may block for that long;
    // afterwards no slot still uses this object.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void LogSystemSrcStatus::onTimerShot()
{
    // Which watched processes run: the watched name as given, and the process id.
    QList<QPair<QString, qint64>> found;
    for (const procfs::ProcessEntry &process : procfs::sameUserProcesses()) {
        for (const QString &name : qAsConst(m_processNames)) {
            const bool browser = name == ProgramName::CefClientExe
                                 && procfs::sameProgramName(process.fileName, ProgramName::BrowserSubprocessFile);
            if (browser || procfs::sameProgramName(process.fileName, name)) {
                found.append({name, process.pid});
                // A process is counted once, under the first watched name it matches.
                break;
            }
        }
    }

    const QList<double> rates = processUseRates(found);
    const double machine = getCpuTotalUseRate();

    QList<SysStatus> statuses;
    double browserCpu = 0.0;
    double browserMemory = 0.0;
    for (int i = 0; i < found.size() && i < rates.size(); ++i) {
        const double rate = rates.at(i);
        if (rate == -1)
            continue;
        const QString &name = found.at(i).first;
        const double memory = getProcessMemory(int(found.at(i).second));
        if (name == ProgramName::MainExe) {
            statuses.append(makeStatus(ProgramName::MainExe, rate, memory));
        } else if (name == ProgramName::PusherExe) {
            statuses.append(makeStatus(ProgramName::PusherExe, rate, memory));
        } else if (name == ProgramName::CefClientExe) {
            browserCpu += rate;
            browserMemory += memory;
        }
    }
    // The browser's processes share this one summed entry, which is present with zeros even when
    // none of them runs.
    statuses.append(makeStatus(ProgramName::CefClientExe, browserCpu, browserMemory));

    // Emitted before the total is appended: receivers get the machine's rate as a separate
    // argument, and only the report sees it as an entry.
    emit updateStatus(statuses, machine);

    statuses.append(makeStatus(ReportKey::Total, machine, 0.0));
    if (m_report)
        CoreKit::Instance()->log_Report_CPUMEM(statuses);
}

double LogSystemSrcStatus::getCpuTotalUseRate()
{
    procfs::MachineTimes first;
    procfs::MachineTimes second;
    const bool okFirst = procfs::machineTimes(&first);
    QThread::msleep(kMeasureWindowMs);
    const bool okSecond = procfs::machineTimes(&second);
    if (!okFirst || !okSecond)
        return 0.0;
    return procfs::busyPercent(first, second);
}

double LogSystemSrcStatus::getProcessMemory(int pid)
{
    quint64 bytes = 0;
    if (!procfs::residentBytes(pid, &bytes))
        return 0.0;
    return double(bytes) / 1024.0 / 1024.0;
}
