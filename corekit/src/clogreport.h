// The report writer: callers hand over values; a writer thread builds, masks and stores the records.
#pragma once

#include <corekit/corekit.h>
#include <corekit/sysstatus.h>

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

class logDBManager;
class QTimer;

// Threading: the report entry points and the identifier setters run on any thread and only
// queue what they were given, with the time, under a short lock (no formatting, no I/O).
// Everything else runs on the writer thread m_dbThread: building the JSON record, masking
// its secrets, the local-log line and the inserts, one transaction per batch. The first
// record after a quiet time wakes the writer; while records keep coming it looks again every
// few milliseconds on its own. The queue is bounded: what does not fit is counted, and a
// "FLAG" record tells how many were dropped.
class CLogReport : public QObject
{
    Q_OBJECT

public:
    // Records the queue holds when "/logreport/queuelimit" does not say otherwise.
    static constexpr int kDefaultQueueLimit = 10000;
    // Leaving the program stores what is queued within this time; the rest is counted.
    static constexpr int kExitBudgetMs = 2000;

    static CLogReport *instance();
    ~CLogReport() override;

    void logReport(const QStringList &keys, const QList<QVariant> &values, const QString &category);
    // The record logReport(keys, values, category) writes, from key and value pairs.
    void report(const QString &category, std::initializer_list<ReportField> fields);
    void logReport_ACTION(const QList<QVariant> &values);
    void logReport_MSG(const QList<QVariant> &values);
    void logReport_NOTICE(const QList<QVariant> &values);
    void logReport_STATUS(const QList<QVariant> &values);
    void logReport_CMD(const QList<QVariant> &values);
    void logReport_SDK(const QList<QVariant> &values);
    void logReport_JSCPP(const QList<QVariant> &values);
    void logReport_HTTP(const QList<QVariant> &values, bool isRequest);
    void log_Report_CPUMEM(const QList<SysStatus> &samples);

    // Stamped on the records queued after the call, in the order of the calls.
    void setCurrentUserType(int userType);
    void setCurrentClassType(int classType);
    void setCurrentLiveID(const QString &liveId);
    void setCurrentUserID(const QString &userId);

    void writeRecord(const QString &category, const QJsonObject &content, int level);

    // Stores what is queued, within the exit budget, and ends the writer (CoreKit::storeReportsBeforeExit).
    void storeAndStop() { stopWorker(); }

signals:
    // Every finished record as stored, compact and masked; emitted on the writer thread.
    void sendlog(const QString &record);

private:
    // One queued entry: a record's values, or a change of the identifiers. An entry is one
    // cache line: the caller writes it and the writer thread reads it, so every further line
    // would move between the two threads' caches with every record. The first two pairs with
    // a text value, what most records carry, are kept in the entry itself; other values,
    // further pairs and what rarer records carry live behind `extra`.
    struct alignas(64) Pending
    {
        enum class Kind : quint8 { Fields, Samples, Content, UserType, ClassType, LiveId, UserId };
        static constexpr int kInlineFields = 2;
        struct Extra
        {
            QVector<ReportField> moreFields;
            QList<SysStatus> samples;
            QJsonObject content;
        };

        Pending(Kind kind, const QString &text, int number, qint64 msecs)
            : kind(kind)
            , number(number)
            , msecs(msecs)
            , text(text)
        {
        }

        void addField(const QString &key, const QVariant &value);
        int fieldCount() const { return count; }
        const QString &key(int i) const
        {
            return i < inlineCount ? inlineKeys[i] : extra->moreFields[i - inlineCount].first;
        }
        // The pair's value when it is a text; null otherwise, and value(i) holds it.
        const QString *textValue(int i) const;
        const QVariant &value(int i) const { return extra->moreFields[i - inlineCount].second; }
        Extra &more();

        Kind kind = Kind::Fields;
        quint8 count = 0;       // pairs in all
        quint8 inlineCount = 0; // pairs kept in the entry, the leading ones
        int number = 0;         // a record's level; the new user or class type
        qint64 msecs = 0;       // a record's time
        QString text;           // a record's category; the new live or user id
        QString inlineKeys[kInlineFields];
        QString inlineTexts[kInlineFields];
        std::unique_ptr<Extra> extra;
    };
    static_assert(sizeof(Pending) == 64, "an entry is one cache line");

    CLogReport();
    void reportFixedKeys(const char *function, const QStringList &keys, const QList<QVariant> &values,
                         const QString &category);
    void flagMismatch(const char *function, const QString &category, int keyCount, int valueCount,
                      const QString &firstKey);
    // Queues an entry of the kind with its text and number (a record's category and level, or
    // the identifier's new value; a record is stamped with the time now) and lets fill() add
    // its payload in place.
    template <typename Fill>
    void enqueue(Pending::Kind kind, const QString &text, int number, Fill &&fill);

    // Writer thread.
    void drain();
    void store(std::vector<Pending> &batch, quint64 dropped);
    // Leaving the program, and its time for storing is used up.
    bool outOfTime() const;
    bool applyIdentifier(const Pending &entry);
    QString format(const Pending &record);
    // The record's "content" object as compact JSON, masked.
    static QString contentText(const Pending &record);
    QString flagRecord(quint64 dropped, quint64 unstored);
    void insert(const QStringList &texts);

    // Inserts what is still queued, then ends the worker; runs when the application object goes.
    static void drainAtExit();
    void stopWorker();

    // What every report writes lies on cache lines of its own: the writer thread reads its
    // own members below with every record it formats, and a line shared by both would move
    // between the two threads' caches with every record.
    alignas(64) mutable QMutex m_mutex; // guards the queue and its counters below
    int m_queueLimit = kDefaultQueueLimit;
    std::vector<Pending> m_queue; // guarded by m_mutex
    quint64 m_dropped = 0;        // guarded by m_mutex: records refused since the last drain
    bool m_drainPosted = false;   // guarded by m_mutex: a drain is on its way to the writer, or due
    bool m_stopped = false;       // guarded by m_mutex: the writer is gone, nothing is queued
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever}; // guarded by m_mutex: set when leaving

    // Writer thread only: the identifiers as the queue has set them so far, the batch taken
    // from the queue, and the records that even retried inserts could not store.
    alignas(64) bool m_localLog = false;
    int m_userType = 0;
    int m_classType = 0;
    QString m_liveId;
    QString m_userId;
    std::vector<Pending> m_batch;
    quint64 m_unstored = 0;
    QTimer *m_drainTimer = nullptr; // child of m_dbManager: the next look for records

    logDBManager *m_dbManager = nullptr; // lives in m_dbThread, deleted when it finishes
    QThread m_dbThread;
};
