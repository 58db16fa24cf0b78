// The report writer: queued values become JSON records, masked and stored in batches by a worker thread.
#include "clogreport.h"

#include <corekit/corekit.h>
#include <corekit/logdbmanager.h>
#include <corekit/reportconstants.h>
#include <corekit/secretredactor.h>
#include <corekit/totalcommon.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMutexLocker>
#include <QSet>
#include <QSettings>

namespace {

// A transaction holds the file's write lock, which other processes wait for: each one
// stores at most this many records, formatted in at most about this time.
constexpr int kRowsPerCommit = 2000;
constexpr int kMsPerCommit = 100;

QString levelText(int level)
{
    switch (level) {
    case 1: return QStringLiteral("error");
    case 2: return QStringLiteral("warn");
    case 3: return QStringLiteral("info");
    case 4: return QStringLiteral("debug");
    default: return QString();
    }
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The keys of the fixed-key entry points, by category, once each.
const QStringList &actionKeys()
{
    static const QStringList keys{ReportKey::Function, ReportKey::ActionName, ReportKey::ActionArgv};
    return keys;
}
const QStringList &msgKeys()
{
    static const QStringList keys{ReportKey::MsgName, ReportKey::MsgType, ReportKey::MsgArgv};
    return keys;
}
const QStringList &noticeKeys()
{
    static const QStringList keys{ReportKey::Function, ReportKey::NoticeName, ReportKey::NoticeArgv};
    return keys;
}
const QStringList &statusKeys()
{
    static const QStringList keys{ReportKey::Function, ReportKey::Status};
    return keys;
}
const QStringList &cmdKeys()
{
    static const QStringList keys{ReportKey::Function, ReportKey::CmdArgv};
    return keys;
}
const QStringList &sdkKeys()
{
    static const QStringList keys{ReportKey::Function, ReportKey::SdkName, ReportKey::SdkArgv};
    return keys;
}
const QStringList &jsCppKeys()
{
    static const QStringList keys{ReportKey::Function, ReportKey::Argv};
    return keys;
}
const QStringList &httpRequestKeys()
{
    static const QStringList keys{ReportKey::Function, ReportKey::ExecutableName, ReportKey::HttpUrl,
                                  ReportKey::HttpType,  ReportKey::HttpSign,       ReportKey::HttpContent};
    return keys;
}
const QStringList &httpReplyKeys()
{
    static const QStringList keys{ReportKey::Function,  ReportKey::ExecutableName, ReportKey::HttpUrl,
                                  ReportKey::HttpType,  ReportKey::HttpSign,       ReportKey::ErrorCode,
                                  ReportKey::StatusCode, ReportKey::Response,      ReportKey::ResDuration};
    return keys;
}

// The fixed keys name what they carry ("httpSign" the signed interface's name, "statusCode"
// the HTTP status): they are the record's form, not secrets, so only their values are masked.
bool isRecordKey(const QString &key)
{
    static const QSet<QString> keys = [] {
        QSet<QString> all;
        for (const QStringList *list : {&actionKeys(), &msgKeys(), &noticeKeys(), &statusKeys(), &cmdKeys(),
                                        &sdkKeys(), &jsCppKeys(), &httpRequestKeys(), &httpReplyKeys()}) {
            for (const QString &key : *list)
                all.insert(key);
        }
        return all;
    }();
    return keys.contains(key);
}

// Every record passes here before it is written anywhere.
void maskSecrets(QJsonObject &content)
{
    for (auto it = content.begin(); it != content.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isBool() || value.isDouble() || value.isNull())
            continue;
        const QJsonValue masked = isRecordKey(it.key()) ? SecretRedactor::redactJson(value)
                                                        : SecretRedactor::redactMember(it.key(), value);
        if (masked != value)
            it.value() = masked;
    }
}

} // namespace

void CLogReport::drainAtExit()
{
    instance()->stopWorker();
}

CLogReport *CLogReport::instance()
{
    static CLogReport *report = new CLogReport;
    return report;
}

CLogReport::CLogReport()
    : m_mutex(new QMutex)
{
    {
        QSettings settings(totalcommon::applicationFolder() + QStringLiteral("/tavora.ini"),
                           QSettings::IniFormat);
        m_localLog = settings.value(QStringLiteral("/logreport/locallog"), false).toBool();
        bool ok = false;
        const int limit = settings.value(QStringLiteral("/logreport/queuelimit")).toInt(&ok);
        m_queueLimit = ok && limit > 0 ? limit : kDefaultQueueLimit;
    }

    m_dbManager = new logDBManager;
    m_dbManager->moveToThread(&m_dbThread);
    connect(&m_dbThread, &QThread::started, m_dbManager, &logDBManager::createDBSlot);
    connect(&m_dbThread, &QThread::finished, m_dbManager, &QObject::deleteLater);
    m_dbThread.start(QThread::InheritPriority);

    // The singleton is never destroyed; without this the records still queued for the
    // worker when the application object goes away would be lost.
    qAddPostRoutine(drainAtExit);
}

CLogReport::~CLogReport()
{
    stopWorker();
    delete m_mutex;
}

// ---------------------------------------------------------------------------------------------
// Callers' side: any thread, no formatting.

CLogReport::Pending CLogReport::record(Pending::Kind kind, const QString &category, int level)
{
    Pending entry;
    entry.kind = kind;
    entry.text = category;
    entry.number = level;
    entry.msecs = QDateTime::currentMSecsSinceEpoch();
    return entry;
}

void CLogReport::enqueue(Pending &&entry)
{
    const bool identifier = entry.kind != Pending::Kind::Fields && entry.kind != Pending::Kind::Samples
                            && entry.kind != Pending::Kind::Content;
    QMutexLocker lock(m_mutex);
    if (m_stopped)
        return;
    // Identifier changes always fit: the records queued after them depend on them.
    if (!identifier && m_queue.size() >= size_t(m_queueLimit)) {
        ++m_dropped;
        return;
    }
    m_queue.push_back(std::move(entry));
    if (m_drainPosted)
        return;
    m_drainPosted = true;
    // Posted under the lock, so that it cannot reach a writer that stopWorker() has ended.
    QMetaObject::invokeMethod(m_dbManager, [this] { drain(); }, Qt::QueuedConnection);
}

void CLogReport::flagMismatch(const char *function, const QString &category, int keyCount, int valueCount,
                              const QString &firstKey)
{
    Pending entry = record(Pending::Kind::Fields, ReportCategory::Flag, 4);
    entry.fields = {{ReportKey::Function, QString::fromLatin1(function)},
                    {QStringLiteral("error"), QStringLiteral("keys and values differ in length")},
                    {QStringLiteral("reportCategory"), category},
                    {QStringLiteral("keyCount"), keyCount},
                    {QStringLiteral("valueCount"), valueCount},
                    {QStringLiteral("firstKey"), firstKey}};
    enqueue(std::move(entry));
}

void CLogReport::reportFixedKeys(const char *function, const QStringList &keys, const QList<QVariant> &values,
                                 const QString &category)
{
    const int n = values.size();
    if (n == 0)
        return;
    if (n > keys.size()) {
        Q_ASSERT_X(false, function, "more values than the category has keys");
        flagMismatch(function, category, keys.size(), n, keys.value(0));
        return;
    }
    Pending entry = record(Pending::Kind::Fields, category, 4);
    entry.fields.reserve(n);
    for (int i = 0; i < n; ++i)
        entry.fields.append({keys.at(i), values.at(i)});
    enqueue(std::move(entry));
}

void CLogReport::logReport(const QStringList &keys, const QList<QVariant> &values, const QString &category)
{
    const int n = qMin(keys.size(), values.size());
    if (keys.size() != values.size()) {
        Q_ASSERT_X(false, "CLogReport::logReport", "keys and values differ in length");
        flagMismatch("CLogReport::logReport", category, keys.size(), values.size(), keys.value(0));
    }
    if (n == 0)
        return;
    Pending entry = record(Pending::Kind::Fields, category, 4);
    entry.fields.reserve(n);
    for (int i = 0; i < n; ++i)
        entry.fields.append({keys.at(i), values.at(i)});
    enqueue(std::move(entry));
}

void CLogReport::report(const QString &category, ReportFields fields)
{
    if (fields.isEmpty())
        return;
    Pending entry = record(Pending::Kind::Fields, category, 4);
    entry.fields = std::move(fields);
    enqueue(std::move(entry));
}

void CLogReport::logReport_ACTION(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_ACTION", actionKeys(), values, ReportCategory::Action);
}

void CLogReport::logReport_MSG(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_MSG", msgKeys(), values, ReportCategory::Msg);
}

void CLogReport::logReport_NOTICE(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_NOTICE", noticeKeys(), values, ReportCategory::Notify);
}

void CLogReport::logReport_STATUS(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_STATUS", statusKeys(), values, ReportCategory::Status);
}

void CLogReport::logReport_CMD(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_CMD", cmdKeys(), values, ReportCategory::Cmd);
}

void CLogReport::logReport_SDK(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_SDK", sdkKeys(), values, ReportCategory::Sdk);
}

void CLogReport::logReport_JSCPP(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_JSCPP", jsCppKeys(), values, ReportCategory::JsCpp);
}

void CLogReport::logReport_HTTP(const QList<QVariant> &values, bool isRequest)
{
    reportFixedKeys("CLogReport::logReport_HTTP", isRequest ? httpRequestKeys() : httpReplyKeys(), values,
                    ReportCategory::Http);
}

void CLogReport::log_Report_CPUMEM(const QList<SysStatus> &samples)
{
    Pending entry = record(Pending::Kind::Samples, ReportCategory::CpuMem, 4);
    entry.samples = samples;
    enqueue(std::move(entry));
}

void CLogReport::setCurrentUserType(int userType)
{
    Pending entry;
    entry.kind = Pending::Kind::UserType;
    entry.number = userType;
    enqueue(std::move(entry));
}

void CLogReport::setCurrentClassType(int classType)
{
    Pending entry;
    entry.kind = Pending::Kind::ClassType;
    entry.number = classType;
    enqueue(std::move(entry));
}

void CLogReport::setCurrentLiveID(const QString &liveId)
{
    Pending entry;
    entry.kind = Pending::Kind::LiveId;
    entry.text = liveId;
    enqueue(std::move(entry));
}

void CLogReport::setCurrentUserID(const QString &userId)
{
    Pending entry;
    entry.kind = Pending::Kind::UserId;
    entry.text = userId;
    enqueue(std::move(entry));
}

void CLogReport::writeRecord(const QString &category, const QJsonObject &content, int level)
{
    Pending entry = record(Pending::Kind::Content, category, level);
    entry.content = content;
    enqueue(std::move(entry));
}

// ---------------------------------------------------------------------------------------------
// Writer thread.

void CLogReport::drain()
{
    for (;;) {
        quint64 dropped = 0;
        {
            QMutexLocker lock(m_mutex);
            if (m_queue.empty() && m_dropped == 0) {
                m_drainPosted = false;
                return;
            }
            m_batch.swap(m_queue);
            dropped = std::exchange(m_dropped, 0);
        }
        store(m_batch, dropped);
        m_batch.clear(); // keeps its capacity for the next swap
    }
}

bool CLogReport::applyIdentifier(const Pending &entry)
{
    switch (entry.kind) {
    case Pending::Kind::UserType: m_userType = entry.number; return true;
    case Pending::Kind::ClassType: m_classType = entry.number; return true;
    case Pending::Kind::LiveId: m_liveId = entry.text; return true;
    case Pending::Kind::UserId: m_userId = entry.text; return true;
    default: return false;
    }
}

bool CLogReport::outOfTime() const
{
    QMutexLocker lock(m_mutex);
    return m_deadline.hasExpired();
}

void CLogReport::store(std::vector<Pending> &batch, quint64 dropped)
{
    QStringList texts;
    texts.reserve(int(qMin<size_t>(batch.size(), kRowsPerCommit)) + 1);
    QElapsedTimer chunk;
    chunk.start();
    bool late = outOfTime();
    for (const Pending &entry : batch) {
        if (applyIdentifier(entry))
            continue;
        if (late) {
            ++dropped; // leaving, and out of time: counted, and the count is stored
            continue;
        }
        texts.append(format(entry));
        if (texts.size() >= kRowsPerCommit || chunk.hasExpired(kMsPerCommit)) {
            insert(texts);
            texts.clear();
            chunk.restart();
            late = outOfTime();
        }
    }
    if (late) {
        QMutexLocker lock(m_mutex);
        for (const Pending &entry : m_queue) {
            if (!applyIdentifier(entry))
                ++dropped;
        }
        m_queue.clear();
        dropped += std::exchange(m_dropped, 0);
    }
    if (dropped > 0 || m_unstored > 0)
        texts.append(flagRecord(dropped, std::exchange(m_unstored, 0)));
    insert(texts);
}

void CLogReport::insert(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    QDeadlineTimer deadline(logDBManager::kRetryMs);
    {
        QMutexLocker lock(m_mutex);
        if (m_deadline.deadline() < deadline.deadline())
            deadline = m_deadline;
    }
    if (!m_dbManager->insertLogs(texts, deadline)) {
        m_unstored += quint64(texts.size());
        qDebug() << "CLogReport: records not stored:" << texts.size();
    }
}

QString CLogReport::format(const Pending &entry)
{
    QJsonObject content;
    switch (entry.kind) {
    case Pending::Kind::Fields:
        // A key that repeats keeps the later value.
        for (const ReportField &field : entry.fields)
            content.insert(field.first, QJsonValue::fromVariant(field.second));
        break;
    case Pending::Kind::Samples:
        for (const SysStatus &sample : entry.samples) {
            content.insert(sample.name + QStringLiteral("_cpu"), sample.cpu);
            content.insert(sample.name + QStringLiteral("_mem"), sample.memory);
        }
        break;
    case Pending::Kind::Content:
        content = entry.content;
        break;
    default:
        break;
    }
    maskSecrets(content);
    const QString &category = entry.text;

    if (m_localLog) {
        const QString line = compact(content) + QStringLiteral("------") + category
                             + QStringLiteral("---liveid:") + m_liveId
                             + QStringLiteral("---classType:") + QString::number(m_classType)
                             + QStringLiteral("---userID:") + m_userId
                             + QStringLiteral("---userType:") + QString::number(m_userType)
                             + QStringLiteral("---version:") + totalcommon::getProductVersion();
        CoreKit::Instance()->logMsg(line, category);
    }

    QJsonObject record;
    record.insert(ReportKey::Content, content);
    record.insert(ReportKey::Category, category);
    record.insert(ReportKey::LogTime, QString::number(entry.msecs));
    if (!m_liveId.isEmpty())
        record.insert(ReportKey::LiveId, m_liveId);
    if (!m_userId.isEmpty())
        record.insert(ReportKey::UserId, m_userId);
    if (m_classType >= 1 && m_classType <= 3)
        record.insert(ReportKey::ClassType, m_classType);
    if (m_userType >= 1 && m_userType <= 4)
        record.insert(ReportKey::UserType, m_userType);
    const QString levelName = levelText(entry.number);
    if (!levelName.isEmpty())
        record.insert(ReportKey::Level, levelName);

    const QString text = compact(record);
    emit sendlog(text);
    return text;
}

QString CLogReport::flagRecord(quint64 dropped, quint64 unstored)
{
    Pending entry = record(Pending::Kind::Fields, ReportCategory::Flag, 4);
    entry.fields = {{ReportKey::Function, QStringLiteral("CLogReport::drain")},
                    {QStringLiteral("dropped"), dropped},
                    {QStringLiteral("unstored"), unstored},
                    {QStringLiteral("queueLimit"), m_queueLimit}};
    return format(entry);
}

void CLogReport::stopWorker()
{
    if (!m_dbThread.isRunning() || QThread::currentThread() == &m_dbThread)
        return;
    {
        QMutexLocker lock(m_mutex);
        m_deadline = QDeadlineTimer(kExitBudgetMs);
    }
    // Queued events run in order: once this call returns, every record queued before it has
    // been stored, or counted when the time ran out.
    QMetaObject::invokeMethod(m_dbManager, [this] { drain(); }, Qt::BlockingQueuedConnection);
    {
        QMutexLocker lock(m_mutex);
        m_stopped = true;
    }
    m_dbThread.quit();
    m_dbThread.wait();
    m_dbManager = nullptr;
}
