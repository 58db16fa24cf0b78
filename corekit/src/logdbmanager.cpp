// The SQLite store of report records.
#include <corekit/logdbmanager.h>

#include <corekit/totalcommon.h>

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {

// Keeps report records as text rows of one SQLite table that several processes can share, and
// returns them in id order. Writes run through writeWithRetry, which makes the table when needed,
// takes the write lock and tries again while another connection is busy. Reads run through
// readNewRows, which remembers the highest id handed out in m_lastReadId. clearLogData deletes up
// to that id, so the order is query, use the rows, then clear.
const char *const kDriver = "QSQLITE";
// AUTOINCREMENT matters: ids are not reused after rows are deleted, so records added after a clear
// still lie above m_lastReadId and are found by the next read.
const char *const kCreate =
    "CREATE TABLE IF NOT EXISTS log_table (id integer PRIMARY KEY AUTOINCREMENT,content varchar(255));";
const char *const kInsert = "INSERT INTO log_table(content) VALUES(?)";
const char *const kQuery = "SELECT id, content FROM log_table WHERE id > ? ORDER BY id";
// Bounded by the highest id read, so that rows inserted after the read are kept.
const char *const kClear = "delete from  log_table where id <= ?";

// How long SQLite itself waits for another process's write lock before an attempt fails.
constexpr int kBusyMs = 500;

// Another connection holds the file: worth waiting for.
bool isBusy(const QSqlError &error)
{
    // 5 and 6 are SQLite's result codes for busy and locked; the text checks catch errors reported
    // under another code.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6")
           || error.text().contains(QLatin1String("locked"), Qt::CaseInsensitive)
           || error.text().contains(QLatin1String("busy"), Qt::CaseInsensitive);
}

bool isMissingTable(const QSqlError &error)
{
    return error.text().contains(QLatin1String("no such table"), Qt::CaseInsensitive);
}

} // namespace

// The object's address makes the connection name unique among live objects, since Qt keeps
// connections in one registry by name.
logDBManager::logDBManager()
    : m_connectionName(QStringLiteral("tavora_logdb_%1").arg(quintptr(this), 0, 16))
{
}

logDBManager::logDBManager(const QString &path)
    : m_connectionName(QStringLiteral("tavora_logdb_%1").arg(quintptr(this), 0, 16))
    , m_path(path)
{
    if (openDB())
        qDebug() << "Database: connection ok\n" << path;
    else
        qDebug() << "Error: connection with database fail";
}

// The caller owns the reader. It opens the file at its first use and does not create the table, so
// a read fails while the table is absent.
logDBManager *logDBManager::createReader(const QString &connectionName)
{
    auto *reader = new logDBManager;
    reader->m_connectionName = connectionName;
    reader->m_makesTable = false;
    return reader;
}

logDBManager::~logDBManager()
{
    m_db.close();
    // The handle must be released before removeDatabase, or Qt warns that the connection is still
    // in use.
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QString logDBManager::databasePath() const
{
    return m_path.isEmpty() ? totalcommon::applicationFolder() + QStringLiteral("/log.db") : m_path;
}

bool logDBManager::openDB()
{
    if (m_db.isOpen())
        return true;
    m_tableReady = false;
    if (!m_makesTable && !QSqlDatabase::isDriverAvailable(QLatin1String(kDriver)))
        return false;
    if (!m_db.isValid()) {
        // A connection already registered under this name is dropped, so two readers alive at once
        // must not share a name.
        if (QSqlDatabase::contains(m_connectionName))
            QSqlDatabase::removeDatabase(m_connectionName);
        m_db = QSqlDatabase::addDatabase(QLatin1String(kDriver), m_connectionName);
    }
    m_db.setDatabaseName(databasePath());
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMs));
    m_busyMs = kBusyMs;
    if (!m_db.open()) {
        qDebug().noquote() << (m_makesTable ? QStringLiteral("tavora_logdb") : m_connectionName)
                                  + QStringLiteral(" open failed:  ")
                           << m_db.lastError();
        return false;
    }
    if (!m_makesTable)
        qDebug().noquote() << m_connectionName + QStringLiteral(" open successed!");
    // Readers then never block the writers of other processes, and a commit costs no sync
    // of its own; the mode stays with the file. While another connection is busy the switch
    // may fail: the file keeps working in its old mode and the next open tries again.
    QSqlQuery pragma(m_db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return true;
}

bool logDBManager::createDB()
{
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver))) {
        qDebug() << "QSqlDatabase::isDriverAvailable --QSQLITE--FAILED";
        return false;
    }
    if (!openDB())
        return false;
    QSqlQuery query(m_db);
    if (!query.exec(QLatin1String(kCreate))) {
        qDebug() << "log_table Table creation failed:  " << query.lastError();
        m_tableReady = false;
        return false;
    }
    qDebug() << "log_table table creation successfull";
    m_tableReady = true;
    return true;
}

// Runs work in a transaction until it commits, a lasting error occurs or the deadline passes. work
// can run several times, each time after a rollback, so it must be repeatable. An open connection
// gets one attempt even if the deadline has already expired.
bool logDBManager::writeWithRetry(const char *failure, QDeadlineTimer deadline,
                                  const std::function<bool(QSqlQuery &)> &work)
{
    int pause = 10;
    bool remadeTable = false;
    for (;;) {
        // Read again in each round, so a giveUpBy call made meanwhile takes effect at the next
        // attempt; it can shorten the deadline but not extend it.
        if (m_giveUpBy.load() < deadline.deadline())
            deadline.setDeadline(m_giveUpBy.load());
        if (!m_tableReady && m_makesTable)
            createDB();
        QSqlError error = m_db.lastError();
        if (m_db.isOpen()) {
            QSqlQuery query(m_db);
            // SQLite's own wait for another process's lock ends with the deadline too.
            const int wait = deadline.isForever() ? kBusyMs : int(qBound<qint64>(0, deadline.remainingTime(), kBusyMs));
            if (wait != m_busyMs && query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(wait)))
                m_busyMs = wait;
            // The write lock is taken here, not at the first write: a transaction that has
            // read first could not take it later while another process writes.
            if (query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                if (work(query) && query.exec(QStringLiteral("COMMIT"))) {
                    m_tableReady = true; // whatever CREATE said, the table is there
                    return true;
                }
                error = query.lastError();
                QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            } else {
                error = query.lastError();
            }
        }
        qDebug() << failure << error;
        if (isMissingTable(error) && m_makesTable) {
            // A table dropped behind this connection's back is made again, once.
            m_tableReady = false;
            if (remadeTable)
                return false;
            remadeTable = true;
            continue;
        }
        if (!isBusy(error) || deadline.hasExpired())
            return false;
        // The calling thread sleeps 10, 40, 160 and then 250 ms between attempts, cut to the time
        // that remains.
        QThread::msleep(ulong(qBound<qint64>(1, pause, deadline.remainingTime())));
        pause = qMin(pause * 4, 250);
    }
}

void logDBManager::giveUpBy(QDeadlineTimer deadline)
{
    m_giveUpBy.store(deadline.deadline());
}

bool logDBManager::insertLog(const QString &record)
{
    return insertLogs(QStringList{record});
}

// The records are stored all together or not at all: one failed insert rolls back those before it.
// An empty list succeeds without opening the file.
bool logDBManager::insertLogs(const QStringList &records, QDeadlineTimer deadline)
{
    if (records.isEmpty())
        return true;
    if (!openDB())
        return false;
    return writeWithRetry("log_table Table insert failed:  ", deadline, [&records](QSqlQuery &query) {
        if (!query.prepare(QLatin1String(kInsert)))
            return false;
        for (const QString &record : records) {
            query.addBindValue(record);
            if (!query.exec())
                return false;
        }
        return true;
    });
}

bool logDBManager::readNewRows(const std::function<void(const QString &content)> &take)
{
    if (!openDB())
        return false;
    m_db.transaction();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Rows returned before and not yet cleared are not returned twice.
    query.prepare(QLatin1String(kQuery));
    query.addBindValue(m_lastReadId);
    bool result = false;
    if (query.exec()) {
        qint64 highestId = m_lastReadId;
        while (query.next()) {
            highestId = qMax(highestId, query.value(0).toLongLong());
            take(query.value(1).toString());
        }
        // Moved only after the loop: from 7, reading rows 8, 9 and 12 sets it to 12, so the next
        // read starts above 12. A failed query leaves it unchanged.
        m_lastReadId = highestId;
        result = true;
    } else {
        qDebug() << "log_table Table queryLogData failed:  " << query.lastError();
    }
    commitDB(query);
    return result;
}

bool logDBManager::queryLogData(QJsonArray &out)
{
    return readNewRows([&out](const QString &text) {
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (doc.isObject()) {
            out.append(doc.object());
        } else {
            qDebug() << "String NULL" << text;
            // A row that is not a JSON object still yields an empty one, so the output gains one
            // entry per row read.
            out.append(QJsonObject());
        }
    });
}

// Parses each row only to check it and passes on the original text, which spares the caller from
// serialising it again.
bool logDBManager::queryLogTexts(QStringList &out)
{
    return readNewRows([&out](const QString &text) {
        if (QJsonDocument::fromJson(text.toUtf8()).isObject()) {
            out.append(text);
        } else {
            qDebug() << "String NULL" << text;
            out.append(QStringLiteral("{}"));
        }
    });
}

bool logDBManager::clearLogData()
{
    if (!openDB())
        return false;
    const qint64 lastRead = m_lastReadId;
    const bool result = writeWithRetry("log_table Table clearLogData failed:  ", QDeadlineTimer(kRetryMs),
                                       [lastRead](QSqlQuery &query) {
                                           query.prepare(QLatin1String(kClear));
                                           query.addBindValue(lastRead);
                                           return query.exec();
                                       });
    if (result)
        qDebug() << "log_table Table clearLogData successed!";
    return result;
}

// Ends the transaction begun in readNewRows: an executed query is active and leads to a commit, a
// failed one to a rollback.
bool logDBManager::commitDB(QSqlQuery &query)
{
    if (query.isActive()) {
        m_db.commit();
        qDebug() << "log_table Table commintDB successed!";
        return true;
    }
    m_db.rollback();
    qDebug() << "log_table Table commintDB failed:  " << query.lastError();
    return false;
}

bool logDBManager::isOpen() const
{
    return m_db.isOpen();
}

// m_lastReadId survives closing, so reading after a reopen continues where it stopped.
void logDBManager::closeDB()
{
    m_db.close();
    m_tableReady = false;
}

// The result of createDB can be ignored here, because insertLog opens the file itself and its
// write loop tries to make the table again.
void logDBManager::receiveLog(const QString &record)
{
    if (!isOpen() || !m_tableReady)
        createDB();
    insertLog(record);
}

void logDBManager::createDBSlot()
{
    createDB();
}
