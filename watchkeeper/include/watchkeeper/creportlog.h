// The log daemon: empties "log.db" on a timer, posts what it read to the log server, and ends
// once the main program of its installation is gone.
#pragma once

#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class HTTPSRequest;
class QMutex;
class QTimer;
class logDBManager;

// Everything runs on the thread that made the object (the daemon's main thread). The mutex only
// keeps a sending cycle and a reply apart. Records reach the daemon only through "log.db":
// it accepts no connections.
class CReportLog : public QObject
{
    Q_OBJECT

public:
    // The timers' periods, in milliseconds; tests shorten them.
    struct Periods
    {
        int sendingMs = 3000;
        int quitMs = 7000;
        int watchMs = 3000;
    };

    // The one daemon of the process, made by the first call (under a lock, checked twice).
    static CReportLog *instance();

    // Reads "/logreport/domain" of the application folder's "tavora.ini" and starts the sending
    // and the watch timers; nothing is read, sent or watched before their first period.
    CReportLog();
    explicit CReportLog(const Periods &periods);
    ~CReportLog() override;

    // "/logreport/domain" followed by "/i/frontend/log/report".
    QString reportUrl() const { return m_reportUrl; }

public slots:
    // One cycle: read every row of "log.db", delete the rows read, post them in one form.
    void onSendingTimerFunc();
    // The post's end; status is the network error, then the HTTP status. Records of a failed
    // post are not kept.
    void onSendingRequestResponse(QVariant tag, QPair<int, int> status, QString reply);
    // Writes the leaving line to the log file and ends the event loop with 0.
    void onQuitApp();

private:
    // No main program of this installation runs: the daemon leaves after the quit period.
    void onWatchTimerFunc();

    QMutex *m_pMutex;                // guards m_records
    QTimer *m_pSendingTimer;
    HTTPSRequest *m_pRequest;
    QString m_reportUrl;
    QStringList m_records;           // guarded by m_pMutex: the compact JSON texts of the records
    QTimer *m_pQuitTimer;
    QTimer *m_pWatchTimer;
    logDBManager *m_pLogDb;          // "kxDeamon_logdb", opened by the first cycle
    QString m_programsFolder;        // where the watched main program must lie
};
