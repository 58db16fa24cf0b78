// The SQLite store of report records.
#include <corekit/logdbmanager.h>

#include <corekit/totalcommon.h>

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char *const kDriver = "QSQLITE";
const char *const kCreate =
    "CREATE TABLE IF NOT EXISTS log_table (id integer PRIMARY KEY AUTOINCREMENT,content varchar(255));";
const char *const kInsert = "INSERT INTO log_table(content) VALUES(?)";
const char *const kQuery = "SELECT* FROM log_table";
// Bounded by the highest id read, so that rows inserted after the read are kept.
const char *const kClear = "delete from  log_table where id <= ?";

} // namespace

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

logDBManager::~logDBManager()
{
    m_db.close();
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
    if (!m_db.isValid()) {
        if (QSqlDatabase::contains(m_connectionName))
            QSqlDatabase::removeDatabase(m_connectionName);
        m_db = QSqlDatabase::addDatabase(QLatin1String(kDriver), m_connectionName);
    }
    m_db.setDatabaseName(databasePath());
    if (!m_db.open()) {
        qDebug() << "tavora_logdb open failed:  " << m_db.lastError();
        return false;
    }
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

bool logDBManager::insertLog(const QString &record)
{
    if (!openDB())
        return false;
    m_db.transaction();
    QSqlQuery query(m_db);
    query.prepare(QLatin1String(kInsert));
    query.addBindValue(record);
    if (query.exec() && m_db.commit())
        return true;
    qDebug() << "log_table Table insert failed:  " << query.lastError();
    // A table that vanished or was never made is created again before the next record.
    if (query.lastError().text().contains(QLatin1String("no such table"), Qt::CaseInsensitive))
        m_tableReady = false;
    m_db.rollback();
    return false;
}

bool logDBManager::queryLogData(QJsonArray &out)
{
    if (!openDB())
        return false;
    m_db.transaction();
    QSqlQuery query(m_db);
    query.prepare(QLatin1String(kQuery));
    bool result = false;
    if (query.exec()) {
        qint64 highestId = m_lastReadId;
        while (query.next()) {
            highestId = qMax(highestId, query.value(QStringLiteral("id")).toLongLong());
            const QString text = query.value(QStringLiteral("content")).toString();
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            if (doc.isObject()) {
                out.append(doc.object());
            } else {
                qDebug() << "String NULL" << text;
                out.append(QJsonObject());
            }
        }
        m_lastReadId = highestId;
        result = true;
    } else {
        qDebug() << "log_table Table queryLogData failed:  " << query.lastError();
    }
    commitDB(query);
    return result;
}

bool logDBManager::clearLogData()
{
    if (!openDB())
        return false;
    m_db.transaction();
    QSqlQuery query(m_db);
    query.prepare(QLatin1String(kClear));
    query.addBindValue(m_lastReadId);
    bool result = false;
    if (query.exec()) {
        qDebug() << "log_table Table clearLogData successed!";
        result = true;
    } else {
        qDebug() << "log_table Table clearLogData failed:  " << query.lastError();
    }
    commitDB(query);
    return result;
}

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

void logDBManager::closeDB()
{
    m_db.close();
    m_tableReady = false;
}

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
