// The report writer: turns reported values into JSON records and hands them to the log database.
#pragma once

#include <corekit/sysstatus.h>

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>

class QMutex;
class logDBManager;

class CLogReport : public QObject
{
    Q_OBJECT

public:
    static CLogReport *instance();
    ~CLogReport() override;

    void logReport(const QStringList &keys, const QList<QVariant> &values, const QString &category);
    void logReport_ACTION(const QList<QVariant> &values);
    void logReport_MSG(const QList<QVariant> &values);
    void logReport_NOTICE(const QList<QVariant> &values);
    void logReport_STATUS(const QList<QVariant> &values);
    void logReport_CMD(const QList<QVariant> &values);
    void logReport_SDK(const QList<QVariant> &values);
    void logReport_JSCPP(const QList<QVariant> &values);
    void logReport_HTTP(const QList<QVariant> &values, bool isRequest);
    void log_Report_CPUMEM(const QList<SysStatus> &samples);

    void setCurrentUserType(int userType);
    void setCurrentClassType(int classType);
    void setCurrentLiveID(const QString &liveId);
    void setCurrentUserID(const QString &userId);

    void writeRecord(const QString &category, const QJsonObject &content, int level);

signals:
    void sendlog(const QString &record);

private:
    CLogReport();
    void reportFixedKeys(const QStringList &keys, const QList<QVariant> &values,
                         const QString &category);
    // Inserts what is still queued, then ends the worker; runs when the application object goes.
    static void drainAtExit();
    void stopWorker();

    bool m_localLog = false;
    QMutex *m_mutex = nullptr; // owned
    int m_userType = 0;
    int m_classType = 0;
    QString m_liveId;
    QString m_userId;
    logDBManager *m_dbManager = nullptr; // lives in m_dbThread, deleted when it finishes
    QThread m_dbThread;
};
