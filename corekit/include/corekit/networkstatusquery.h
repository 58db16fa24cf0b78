// Packet loss and delay towards one server, measured by bursts of UDP echo probes on a worker thread.
#pragma once

#include <corekit/corekit_global.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>

class QMutex;
class QThread;
class QTimer;
class UdpRequest;

class COREKIT_EXPORT NetworkStatusQuery : public QObject
{
    Q_OBJECT

public:
    // The host must be an IP address literal. Nothing starts before startQuery.
    NetworkStatusQuery(QString host, int port);
    ~NetworkStatusQuery() override;

    // Starts probing: a burst of packetCount probes every interval ms; restarts a running probe
    // with the new values. Does nothing while the host is empty. Call on the owner's thread.
    void startQuery(int interval, int packetCount);
    // No further burst and no further report until the next startQuery.
    void stopQuery();
    // The next datagrams go to the new server; later rebuilds use it as well.
    void updateServerInfo(QString host, int port);

signals:
    // Both come once per tick that reports, loss first, on the worker thread.
    void reportNetworkLostRate(double rate); // 0..1, share of the last burst without answer
    void reportNetworkDelay(qint64 delay);   // mean ms of the last burst's answers, -1 for none

protected slots:
    void onTimerShot();
    void onReceiveData(QString data);
    void onThreadFinished();

private:
    void sendPackageDatas();
    void newObjsAboutThread();
    // Asks the worker to end; its end rebuilds worker, timer and endpoint.
    void restartWorker();
    void releaseWorkerObjects();

    QMutex *m_mutex = nullptr; // owned; guards everything both threads touch
    int m_interval = 3000;
    QString m_host;
    int m_port = 0;
    QThread *m_thread = nullptr;        // owned
    QTimer *m_timer = nullptr;          // lives in m_thread, released when it ends
    UdpRequest *m_udpRequest = nullptr; // lives in m_thread, released when it ends
    QString m_burstId;
    int m_packetCount = 0;
    QList<qint64> *m_delays = nullptr;  // owned; absent until an answer, again after a restart
    QMap<QString, qint64> m_sendTimes;  // unanswered packets of the current burst
    bool m_running = false;             // cleared by stopQuery
    bool m_destroying = false;

    // Shared by every query of the process; written by ticks only.
    static std::atomic<double> s_lastLossRate;
    static std::atomic<qint64> s_lastRestartMs;
};
