// The report writer: queued values become JSON records, masked and stored in batches by a worker thread.
#include "clogreport.h"

#include "recordjson.h"

#include <corekit/corekit.h>
#include <corekit/logdbmanager.h>
#include <corekit/reportconstants.h>
#include <corekit/secretredactor.h>
#include <corekit/totalcommon.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QJsonValue>
#include <QMutexLocker>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// A transaction holds the file's write lock, which other processes wait for: each one
// stores at most this many records, formatted in at most about this time.
constexpr int kRowsPerCommit = 2000;
// The time is checked after each formatted record, so a single slow record can carry a batch past
// this mark.
constexpr int kMsPerCommit = 100;
// How long the writer waits, after storing, before it looks for more records.
constexpr int kDrainIntervalMs = 2;

// A level outside 1 to 4 gives an empty text, and format() then leaves the "level" member out.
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

// The keys of the fixed-key entry points, by category, once each.
struct EntryKeys
{
    // The order within each list matters: reportFixedKeys() pairs values with keys by position, so
    // a key inserted in the middle would shift the values of existing calls.
    const QStringList action{ReportKey::Function, ReportKey::ActionName, ReportKey::ActionArgv};
    const QStringList msg{ReportKey::MsgName, ReportKey::MsgType, ReportKey::MsgArgv};
    const QStringList notice{ReportKey::Function, ReportKey::NoticeName, ReportKey::NoticeArgv};
    const QStringList status{ReportKey::Function, ReportKey::Status};
    const QStringList cmd{ReportKey::Function, ReportKey::CmdArgv};
    const QStringList sdk{ReportKey::Function, ReportKey::SdkName, ReportKey::SdkArgv};
    const QStringList jsCpp{ReportKey::Function, ReportKey::Argv};
    const QStringList httpRequest{ReportKey::Function, ReportKey::ExecutableName, ReportKey::HttpUrl,
                                  ReportKey::HttpType, ReportKey::HttpSign,       ReportKey::HttpContent};
    const QStringList httpReply{ReportKey::Function,   ReportKey::ExecutableName, ReportKey::HttpUrl,
                                ReportKey::HttpType,   ReportKey::HttpSign,       ReportKey::ErrorCode,
                                ReportKey::StatusCode, ReportKey::Response,       ReportKey::ResDuration};
};

const EntryKeys &entryKeys()
{
    // C++ initialises a local static once even when several threads arrive together, which the
    // entry points need since they run on any thread.
    static const EntryKeys keys;
    return keys;
}

// The fixed keys name what they carry ("httpSign" the signed interface's name, "statusCode"
// the HTTP status): they are the record's form, not secrets, so only their values are masked.
bool isRecordKey(const QString &key)
{
    // The lists share keys such as ReportKey::Function, which the set merges. A list added to
    // EntryKeys must be added here too, or masked() would treat its keys as ordinary names.
    static const QSet<QString> keys = [] {
        const EntryKeys &entry = entryKeys();
        QSet<QString> all;
        for (const QStringList *list : {&entry.action, &entry.msg, &entry.notice, &entry.status, &entry.cmd,
                                        &entry.sdk, &entry.jsCpp, &entry.httpRequest, &entry.httpReply}) {
            for (const QString &key : *list)
                all.insert(key);
        }
        return all;
    }();
    return keys.contains(key);
}

// Every record passes here before it is written anywhere.
QJsonValue masked(const QString &key, const QJsonValue &value)
{
    return isRecordKey(key) ? SecretRedactor::redactJson(value) : SecretRedactor::redactMember(key, value);
}

void maskSecrets(QJsonObject &content)
{
    // Walks the top-level members only; what is nested inside a value is left to the redactor,
    // which gets the whole value.
    for (auto it = content.begin(); it != content.end(); ++it) {
        const QJsonValue value = it.value();
        const QJsonValue redacted = masked(it.key(), value);
        if (redacted != value)
            it.value() = redacted;
    }
}

// One member of a record's content, masked. The common types are written directly; the
// others take QJsonObject's road (an undefined one leaves the key out, as there).
bool appendMember(QString &out, const QString &key, const QVariant &value)
{
    const int type = value.userType();
    if (type == QMetaType::Bool || type == QMetaType::Int || type == QMetaType::LongLong
        || type == QMetaType::UInt) {
        recordjson::appendString(out, key);
        out += QLatin1Char(':');
        if (type == QMetaType::Bool) {
            out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        } else {
            const qint64 number = value.toLongLong();
            // The redactor may answer a number with a text; the mask is then written in its place.
            // Otherwise the integer itself is written, not its QJsonValue form.
            if (masked(key, QJsonValue(number)).isString())
                recordjson::appendString(out, SecretRedactor::mask());
            else
                recordjson::appendInteger(out, number);
        }
        return true;
    }
    // Types outside the four above come this way, for example the quint64 counts from
    // flagRecord(). On a false return nothing has been appended to out.
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isUndefined())
        return false;
    recordjson::appendString(out, key);
    out += QLatin1Char(':');
    recordjson::appendValue(out, masked(key, json));
    return true;
}

// A text member, masked.
void appendText(QString &out, const QString &key, const QString &value)
{
    recordjson::appendString(out, key);
    out += QLatin1Char(':');
    recordjson::appendString(out, isRecordKey(key) ? SecretRedactor::redact(value)
                                                   : SecretRedactor::redactMember(key, value));
}

} // namespace

void CLogReport::drainAtExit()
{
    // qAddPostRoutine() takes a plain function without arguments, hence this static step to the
    // instance.
    instance()->stopWorker();
}

CLogReport *CLogReport::instance()
{
    static CLogReport *report = new CLogReport;
    return report;
}

CLogReport::CLogReport()
{
    {
        // Both settings are read before the writer thread starts and stay as they are, so the
        // writer reads them later without a lock.
        QSettings settings(totalcommon::applicationFolder() + QStringLiteral("/tavora.ini"),
                           QSettings::IniFormat);
        m_localLog = settings.value(QStringLiteral("/logreport/locallog"), false).toBool();
        bool ok = false;
        // Only a positive number counts: "500" gives 500, while a missing entry, "abc", "0" or
        // "-5" gives the default of 10000.
        const int limit = settings.value(QStringLiteral("/logreport/queuelimit")).toInt(&ok);
        m_queueLimit = ok && limit > 0 ? limit : kDefaultQueueLimit;
    }

    m_dbManager = new logDBManager;
    m_dbManager->moveToThread(&m_dbThread);
    // The signal is emitted in the new thread, where the manager now lives, so the slot runs
    // directly, before the event loop delivers a first drain.
    connect(&m_dbThread, &QThread::started, m_dbManager, &logDBManager::createDBSlot);
    // Deferred deletion is still carried out as the thread finishes, so the manager is destroyed
    // in the thread it lives in.
    connect(&m_dbThread, &QThread::finished, m_dbManager, &QObject::deleteLater);
    m_dbThread.start(QThread::InheritPriority);

    // The singleton is never destroyed; without this the records still queued for the
    // worker when the application object goes away would be lost.
    qAddPostRoutine(drainAtExit);
}

CLogReport::~CLogReport()
{
    // Returns at once when the thread has already been ended by drainAtExit() or storeAndStop().
    stopWorker();
}

// ---------------------------------------------------------------------------------------------
// Callers' side: any thread, no formatting.

void CLogReport::Pending::addField(const QString &key, const QVariant &value)
{
    // Only leading text pairs stay inline, so that the pairs keep their order.
    if (inlineCount == count && count < kInlineFields && value.userType() == QMetaType::QString) {
        // For a text, a number and a text, the first pair stays here and the others go to
        // moreFields: count ends at 3, inlineCount at 1, and key(2) reads moreFields[1].
        inlineKeys[count] = key;
        inlineTexts[count] = *static_cast<const QString *>(value.constData());
        ++inlineCount;
    } else {
        more().moreFields.append({key, value});
    }
    ++count;
}

// The pointer leads into the entry's own storage, so it holds only while the entry exists
// unchanged.
const QString *CLogReport::Pending::textValue(int i) const
{
    if (i < inlineCount)
        return &inlineTexts[i];
    const QVariant &v = value(i);
    return v.userType() == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
}

// Allocates on first need. contentText() follows extra unchecked for Samples and Content entries,
// so whoever queues one must call this in its fill function.
CLogReport::Pending::Extra &CLogReport::Pending::more()
{
    if (!extra)
        extra = std::make_unique<Extra>();
    return *extra;
}

// fill() runs under m_mutex and before this call returns. Its lambdas can therefore capture
// arguments by reference, but must not report anything themselves, because the mutex is not
// recursive. A refused entry is never filled.
template <typename Fill>
void CLogReport::enqueue(Pending::Kind kind, const QString &text, int number, Fill &&fill)
{
    const bool isRecord = kind == Pending::Kind::Fields || kind == Pending::Kind::Samples
                          || kind == Pending::Kind::Content;
    // Read outside the lock, so records of two threads may be queued in another order than their
    // times.
    const qint64 msecs = isRecord ? QDateTime::currentMSecsSinceEpoch() : 0;
    QMutexLocker lock(&m_mutex);
    if (m_stopped)
        return;
    // Identifier changes always fit: the records queued after them depend on them.
    if (isRecord && m_queue.size() >= size_t(m_queueLimit)) {
        // Entries of every kind count towards the limit, but only records are refused. drain()
        // collects this number and store() turns it into a flag record.
        ++m_dropped;
        return;
    }
    // Filled in place: the values are copied once, and an entry of a few pairs allocates nothing.
    Pending &entry = m_queue.emplace_back(kind, text, number, msecs);
    fill(entry);
    // The writer is woken once for all that arrives until it has drained the queue. Posted
    // under the lock, so that it cannot reach a writer that stopWorker() has ended.
    if (m_drainPosted)
        return;
    // Stays true until a drain finds nothing left, also while its timer runs, so callers in
    // between only append.
    m_drainPosted = true;
    QMetaObject::invokeMethod(m_dbManager, [this] { drain(); }, Qt::QueuedConnection);
}

void CLogReport::flagMismatch(const char *function, const QString &category, int keyCount, int valueCount,
                              const QString &firstKey)
{
    // The flag is queued like any other record and can itself be refused when the queue is full.
    enqueue(Pending::Kind::Fields, ReportCategory::Flag, 4, [&](Pending &entry) {
        entry.addField(ReportKey::Function, QString::fromLatin1(function));
        entry.addField(QStringLiteral("error"), QStringLiteral("keys and values differ in length"));
        entry.addField(QStringLiteral("reportCategory"), category);
        entry.addField(QStringLiteral("keyCount"), keyCount);
        entry.addField(QStringLiteral("valueCount"), valueCount);
        entry.addField(QStringLiteral("firstKey"), firstKey);
    });
}

void CLogReport::reportFixedKeys(const char *function, const QStringList &keys, const QList<QVariant> &values,
                                 const QString &category)
{
    // Fewer values than keys are allowed: two values for the three notice keys write the first two
    // pairs and leave the third key out.
    const int n = values.size();
    if (n == 0)
        return;
    if (n > keys.size()) {
        Q_ASSERT_X(false, function, "more values than the category has keys");
        // Where assertions are compiled out, the flag replaces the whole record, since the surplus
        // values have no key.
        flagMismatch(function, category, keys.size(), n, keys.value(0));
        return;
    }
    enqueue(Pending::Kind::Fields, category, 4, [&](Pending &entry) {
        for (int i = 0; i < n; ++i)
            entry.addField(keys.at(i), values.at(i));
    });
}

void CLogReport::logReport(const QStringList &keys, const QList<QVariant> &values, const QString &category)
{
    // With three keys and two values, a flag with keyCount 3 and valueCount 2 is queued first,
    // then a record of the first two pairs. Unlike in reportFixedKeys(), the matching pairs are
    // kept.
    const int n = qMin(keys.size(), values.size());
    if (keys.size() != values.size()) {
        Q_ASSERT_X(false, "CLogReport::logReport", "keys and values differ in length");
        // value(0) gives an empty text when there are no keys, where at(0) would not be allowed.
        flagMismatch("CLogReport::logReport", category, keys.size(), values.size(), keys.value(0));
    }
    if (n == 0)
        return;
    enqueue(Pending::Kind::Fields, category, 4, [&](Pending &entry) {
        for (int i = 0; i < n; ++i)
            entry.addField(keys.at(i), values.at(i));
    });
}

void CLogReport::report(const QString &category, std::initializer_list<ReportField> fields)
{
    if (fields.size() == 0)
        return;
    enqueue(Pending::Kind::Fields, category, 4, [&](Pending &entry) {
        for (const ReportField &field : fields)
            entry.addField(field.first, field.second);
    });
}

void CLogReport::logReport_ACTION(const QList<QVariant> &values)
{
    // The name given here ends up in the flag record when there are too many values. The level is
    // 4 for the fixed-key entry points, so their records are stored as "debug".
    reportFixedKeys("CLogReport::logReport_ACTION", entryKeys().action, values, ReportCategory::Action);
}

void CLogReport::logReport_MSG(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_MSG", entryKeys().msg, values, ReportCategory::Msg);
}

void CLogReport::logReport_NOTICE(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_NOTICE", entryKeys().notice, values, ReportCategory::Notify);
}

void CLogReport::logReport_STATUS(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_STATUS", entryKeys().status, values, ReportCategory::Status);
}

void CLogReport::logReport_CMD(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_CMD", entryKeys().cmd, values, ReportCategory::Cmd);
}

void CLogReport::logReport_SDK(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_SDK", entryKeys().sdk, values, ReportCategory::Sdk);
}

void CLogReport::logReport_JSCPP(const QList<QVariant> &values)
{
    reportFixedKeys("CLogReport::logReport_JSCPP", entryKeys().jsCpp, values, ReportCategory::JsCpp);
}

void CLogReport::logReport_HTTP(const QList<QVariant> &values, bool isRequest)
{
    // Requests take up to six values, replies up to nine. The first five keys agree; the sixth is
    // HttpContent for a request and ErrorCode for a reply, so a wrong isRequest files that value
    // under the wrong name.
    reportFixedKeys("CLogReport::logReport_HTTP", isRequest ? entryKeys().httpRequest : entryKeys().httpReply, values,
                    ReportCategory::Http);
}

void CLogReport::log_Report_CPUMEM(const QList<SysStatus> &samples)
{
    // An empty list is queued too and gives a record without samples; the key and value entry
    // points return early instead.
    enqueue(Pending::Kind::Samples, ReportCategory::CpuMem, 4,
            [&](Pending &entry) { entry.more().samples = samples; });
}

void CLogReport::setCurrentUserType(int userType)
{
    // The change travels through the queue: after type 1, record A, type 2, record B, the writer
    // stamps A with 1 and B with 2, even when it takes all four in one batch.
    enqueue(Pending::Kind::UserType, QString(), userType, [](Pending &) {});
}

void CLogReport::setCurrentClassType(int classType)
{
    // format() writes class types 1 to 3, so a 0 queued here takes "class_type" out of the records
    // that follow.
    enqueue(Pending::Kind::ClassType, QString(), classType, [](Pending &) {});
}

void CLogReport::setCurrentLiveID(const QString &liveId)
{
    // An empty id ends the stamping: "live_id" is left out while m_liveId is empty.
    enqueue(Pending::Kind::LiveId, liveId, 0, [](Pending &) {});
}

void CLogReport::setCurrentUserID(const QString &userId)
{
    enqueue(Pending::Kind::UserId, userId, 0, [](Pending &) {});
}

void CLogReport::writeRecord(const QString &category, const QJsonObject &content, int level)
{
    // QJsonObject is implicitly shared, so queueing copies no members; masking later detaches the
    // writer's own copy and leaves the caller's object as it was.
    enqueue(Pending::Kind::Content, category, level, [&](Pending &entry) { entry.more().content = content; });
}

// ---------------------------------------------------------------------------------------------
// Writer thread.

void CLogReport::drain()
{
    // Tells whether this call has stored a batch. A timer's look that finds nothing leaves it
    // false, and the writer goes back to waiting for a caller to wake it.
    bool stored = false;
    for (;;) {
        quint64 dropped = 0;
        {
            QMutexLocker lock(&m_mutex);
            if (m_queue.empty() && m_dropped == 0) {
                // While records keep coming, the writer looks again after a short while
                // instead of being woken by each caller: callers post nothing, and what
                // arrives in between is stored in one transaction.
                if (stored && m_deadline.isForever()) {
                    // Created on the writer thread, because a timer must live in its parent's
                    // thread and be started from there.
                    if (!m_drainTimer) {
                        m_drainTimer = new QTimer(m_dbManager);
                        m_drainTimer->setSingleShot(true);
                        m_drainTimer->setInterval(kDrainIntervalMs);
                        connect(m_drainTimer, &QTimer::timeout, m_dbManager, [this] { drain(); });
                    }
                    m_drainTimer->start();
                } else {
                    // Cleared under the same lock that saw the queue empty, so a record queued
                    // afterwards posts a new drain instead of being left waiting.
                    m_drainPosted = false;
                }
                return;
            }
            // m_batch is empty here, so the queue gets back an empty vector with room already
            // allocated. The lock covers just the swap, and callers can queue while store() works.
            m_batch.swap(m_queue);
            dropped = std::exchange(m_dropped, 0);
        }
        store(m_batch, dropped);
        m_batch.clear(); // keeps its capacity for the next swap
        stored = true;
    }
}

bool CLogReport::applyIdentifier(const Pending &entry)
{
    // The result tells store() whether the entry is dealt with or is a record still to be
    // formatted or counted.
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
    // Locks m_mutex itself, so it must not be called with it held. The deadline is Forever until
    // stopWorker() sets one, and until then this returns false.
    QMutexLocker lock(&m_mutex);
    return m_deadline.hasExpired();
}

void CLogReport::store(std::vector<Pending> &batch, quint64 dropped)
{
    QStringList texts;
    // The extra place is for the flag record that may join the last chunk.
    texts.reserve(int(qMin<size_t>(batch.size(), kRowsPerCommit)) + 1);
    QElapsedTimer chunk;
    chunk.start();
    // Asked at the start and after each full chunk, not for each record: a chunk begun in time is
    // finished and inserted.
    bool late = outOfTime();
    for (const Pending &entry : batch) {
        // Identifier changes apply even when time is up, so that the flag record at the end
        // carries the latest ones.
        if (applyIdentifier(entry))
            continue;
        if (late) {
            ++dropped; // leaving, and out of time: counted, and the count is stored
            continue;
        }
        texts.append(format(entry));
        // 5000 quickly formatted records are inserted as 2000, 2000 and, by the call at the end,
        // 1000.
        if (texts.size() >= kRowsPerCommit || chunk.hasExpired(kMsPerCommit)) {
            insert(texts);
            texts.clear();
            // Restarted after the insert, so that the time spent storing is not charged to the
            // next chunk's formatting.
            chunk.restart();
            late = outOfTime();
        }
    }
    if (late) {
        // Takes in what was queued meanwhile as well; otherwise drain() would find it and go round
        // again with the time used up.
        QMutexLocker lock(&m_mutex);
        for (const Pending &entry : m_queue) {
            if (!applyIdentifier(entry))
                ++dropped;
        }
        m_queue.clear();
        dropped += std::exchange(m_dropped, 0);
    }
    // m_unstored may stem from an earlier chunk of this batch or from an earlier call. It is reset
    // before the insert below, which can raise it again.
    if (dropped > 0 || m_unstored > 0)
        texts.append(flagRecord(dropped, std::exchange(m_unstored, 0)));
    insert(texts);
}

void CLogReport::insert(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    // After a failure only the number is kept: 300 records add 300 to m_unstored, for the next
    // flag record to report. A flag record that fails is counted the same way.
    if (!m_dbManager->insertLogs(texts)) {
        m_unstored += quint64(texts.size());
        qDebug() << "CLogReport: records not stored:" << texts.size();
    }
}

QString CLogReport::contentText(const Pending &entry)
{
    if (entry.kind == Pending::Kind::Fields) {
        // Keys in ascending order, a key that repeats with its later value: as in a QJsonObject.
        const int n = entry.fieldCount();
        // Up to four pairs are sorted without a heap allocation; indexes are sorted, since the
        // entry itself is const.
        QVarLengthArray<int, Pending::kInlineFields * 2> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        // Pairs b, a, b give the order 1, 0, 2. Stability keeps the two b pairs as queued, so the
        // check below skips pair 0 and writes pair 2.
        std::stable_sort(order.begin(), order.end(),
                         [&entry](int a, int b) { return entry.key(a) < entry.key(b); });
        QString text;
        text.reserve(64 * n);
        text += QLatin1Char('{');
        bool first = true;
        for (int i = 0; i < n; ++i) {
            const int at = order[i];
            const QString &key = entry.key(at);
            if (i + 1 < n && entry.key(order[i + 1]) == key)
                continue;
            // Marks the place before the comma: when appendMember() writes nothing, the comma is
            // taken back, and an omitted first member leaves no comma in front of the next.
            const int mark = text.size();
            if (!first)
                text += QLatin1Char(',');
            if (const QString *value = entry.textValue(at)) {
                appendText(text, key, *value);
                first = false;
            } else if (appendMember(text, key, entry.value(at))) {
                first = false;
            } else {
                text.truncate(mark);
            }
        }
        text += QLatin1Char('}');
        return text;
    }
    QJsonObject content;
    if (entry.kind == Pending::Kind::Samples) {
        // A sample named "app" gives "app_cpu" and "app_mem"; a later sample of the same name
        // replaces both.
        for (const SysStatus &sample : entry.extra->samples) {
            content.insert(sample.name + QStringLiteral("_cpu"), sample.cpu);
            content.insert(sample.name + QStringLiteral("_mem"), sample.memory);
        }
    } else {
        content = entry.extra->content;
    }
    maskSecrets(content);
    return recordjson::objectText(content);
}

QString CLogReport::format(const Pending &entry)
{
    // Built once for both uses, so the local log line shows the same masked content as the stored
    // record.
    const QString content = contentText(entry);
    const QString &category = entry.text;

    if (m_localLog) {
        const QString line = content + QStringLiteral("------") + category + QStringLiteral("---liveid:") + m_liveId
                             + QStringLiteral("---classType:") + QString::number(m_classType)
                             + QStringLiteral("---userID:") + m_userId
                             + QStringLiteral("---userType:") + QString::number(m_userType)
                             + QStringLiteral("---version:") + totalcommon::getProductVersion();
        CoreKit::Instance()->logMsg(line, category);
    }

    // The members in ascending order of their keys, as a QJsonObject writes them.
    QString text;
    text.reserve(content.size() + 160);
    text += QLatin1String("{\"category\":");
    recordjson::appendString(text, category);
    // The initial 0 is left out like other values outside the range. The members are appended by
    // hand, so a new one must go in at its place in key order.
    if (m_classType >= 1 && m_classType <= 3) {
        text += QLatin1String(",\"class_type\":");
        recordjson::appendInteger(text, m_classType);
    }
    text += QLatin1String(",\"content\":");
    // This is JSON text already; appendString() would turn the object into a quoted string.
    text += content;
    const QString levelName = levelText(entry.number);
    if (!levelName.isEmpty()) {
        text += QLatin1String(",\"level\":");
        recordjson::appendString(text, levelName);
    }
    if (!m_liveId.isEmpty()) {
        text += QLatin1String(",\"live_id\":");
        recordjson::appendString(text, m_liveId);
    }
    // The time is that of queueing, not of formatting, written as quoted milliseconds since the
    // epoch.
    text += QLatin1String(",\"log_time\":\"");
    recordjson::appendInteger(text, entry.msecs);
    text += QLatin1Char('"');
    if (!m_userId.isEmpty()) {
        text += QLatin1String(",\"user_id\":");
        recordjson::appendString(text, m_userId);
    }
    if (m_userType >= 1 && m_userType <= 4) {
        text += QLatin1String(",\"user_type\":");
        recordjson::appendInteger(text, m_userType);
    }
    text += QLatin1Char('}');

    // Emitted before store() inserts the text, so a receiver can see a record whose insert then
    // fails.
    emit sendlog(text);
    return text;
}

QString CLogReport::flagRecord(quint64 dropped, quint64 unstored)
{
    // Built directly, not through enqueue(), so that a full queue cannot refuse the record that
    // reports the refusals.
    Pending entry(Pending::Kind::Fields, ReportCategory::Flag, 4, QDateTime::currentMSecsSinceEpoch());
    entry.addField(ReportKey::Function, QStringLiteral("CLogReport::drain"));
    entry.addField(QStringLiteral("dropped"), dropped);
    entry.addField(QStringLiteral("unstored"), unstored);
    entry.addField(QStringLiteral("queueLimit"), m_queueLimit);
    return format(entry);
}

void CLogReport::stopWorker()
{
    // A second call finds the thread ended. A call from the writer itself would wait forever on
    // its own event loop in the blocking call below.
    if (!m_dbThread.isRunning() || QThread::currentThread() == &m_dbThread)
        return;
    {
        // Released before the blocking call, because drain() needs the mutex on the other thread.
        // With a deadline set, drain() no longer starts its timer either.
        QMutexLocker lock(&m_mutex);
        m_deadline = QDeadlineTimer(kExitBudgetMs);
        m_dbManager->giveUpBy(m_deadline); // also an insert that is waiting for the file now
    }
    // Queued events run in order: once this call returns, every record queued before it has
    // been stored, or counted when the time ran out.
    QMetaObject::invokeMethod(m_dbManager, [this] { drain(); }, Qt::BlockingQueuedConnection);
    {
        // From here on enqueue() returns before it touches m_dbManager, so the pointer can be
        // cleared below.
        QMutexLocker lock(&m_mutex);
        m_stopped = true;
    }
    m_dbThread.quit();
    m_dbThread.wait();
    m_dbManager = nullptr;
}
