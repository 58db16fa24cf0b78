// Periodic CPU and memory samples of the system's own processes and of the machine, on a worker thread.
#pragma once

#include <corekit/corekit_global.h>
#include <corekit/sysstatus.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

class QThread;

class COREKIT_EXPORT LogSystemSrcStatus : public QObject
{
    Q_OBJECT

public:
    // Watches the processes of these file names ("tavora.exe" finds the program "tavora";
    // "cefclient.exe" finds the browser engine's sub-processes, QtWebEngineProcess here);
    // the first sample comes one period after construction. With report set, every sample
    // is also written as a "CPUMEM" record.
    LogSystemSrcStatus(QVector<QString> processNames, int periodMs, bool report);
    // Waits for a sample in progress.
    ~LogSystemSrcStatus() override;

signals:
    // On the worker thread, once per sample: the process entries and the machine's use in percent.
    void updateStatus(QList<SysStatus> statuses, double totalCpu);

private slots:
    void onTimerShot();

private:
    double getCpuTotalUseRate();
    double getProcessMemory(int pid);

    QThread *m_thread = nullptr; // owned
    QVector<QString> m_processNames;
    bool m_report = false;
};
