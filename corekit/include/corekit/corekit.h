// The common library's entry points: the ini accessor, the run environment, report records and log lines.
#pragma once

#include <corekit/corekit_global.h>
#include <corekit/sysstatus.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

class QSettings;

// One key of a report record's content with its value.
using ReportField = QPair<QString, QVariant>;

class COREKIT_EXPORT CoreKit
{
public:
    enum RunEnvironment {
        RunEnvD = 0,
        RunEnvT = 1,
        RunEnvS = 2,
        RunEnvNone = 3,
    };

    // Created on the first call; the first call of a program is made on its main thread.
    static CoreKit *Instance();

    // The one settings object of "tavora.ini" in the application folder; created once.
    QSettings *globalSettings();
    // Names the application folder (totalcommon::setApplicationFolder), in which globalSettings()
    // looks for the ini file; no effect once the settings object exists.
    void setAppPath(QString folder);
    // "/appInfo/environment": "d", "t", "s" (exact), anything else RunEnvNone.
    RunEnvironment getRunEnvironment();

    // Report records; callable from any thread. A caller only hands its values over: the
    // record is built, masked of secrets and stored by the report writer's thread, so a
    // report costs its caller about a microsecond. Keys and values of different lengths are
    // a caller's fault: an assertion in debug builds, and a "FLAG" record that says so.
    void logReport(QStringList keys, QList<QVariant> values, QString category);
    // The same record from key and value pairs, which cannot differ in length:
    //     CoreKit::Instance()->report(QStringLiteral("SOCKET"),
    //                                 {{QStringLiteral("function"), QStringLiteral("A::b")}, {QStringLiteral("n"), 3}});
    void report(const QString &category, std::initializer_list<ReportField> fields);
    void logReport_ACTION(QList<QVariant> values);
    void logReport_MSG(QList<QVariant> values);
    void logReport_NOTICE(QList<QVariant> values);
    void logReport_STATUS(QList<QVariant> values);
    void logReport_CMD(QList<QVariant> values);
    void logReport_SDK(QList<QVariant> values);
    void logReport_JSCPP(QList<QVariant> values);
    void logReport_HTTP(QList<QVariant> values, bool isRequest);
    void log_Report_CPUMEM(QList<SysStatus> samples);

    // Stores every record reported so far (within the time leaving the program has for it) and
    // ends the report writer, so that later records are dropped: for a process that ends at
    // once, from any thread but the writer's, without leaving its event loop.
    void storeReportsBeforeExit();

    // Identifiers stamped on later records.
    void setCurrentUserType(int userType);
    void setCurrentClassType(int classType);
    void setCurrentLiveID(QString liveId);
    void setCurrentUserID(QString userId);

    // One plain line in the daily log file and on the console; the module picks the logger.
    void logMsg(QString text, QString module);

private:
    CoreKit() = default;
    CoreKit(const CoreKit &) = delete;
    CoreKit &operator=(const CoreKit &) = delete;

    QSettings *m_settings = nullptr; // owned, never freed

    static CoreKit *m_pInstance;
};
