// The SQLite store of report records ("log.db" in the application folder), one record per row.
#pragma once

#include <corekit/corekit_global.h>

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class QJsonArray;
class QSqlQuery;

// Lives in one thread: its connection is created and used there only. Each manager has a
// connection of its own, so a process may hold several (a writer and a reader).
class COREKIT_EXPORT logDBManager : public QObject
{
    Q_OBJECT

public:
    // The database is "log.db" in the application folder, opened by the first createDB().
    logDBManager();
    // Opens the file at the path (the table is made by createDB()).
    explicit logDBManager(const QString &path);
    ~logDBManager() override;

    // Opens the file when it is not open and creates the table when it is missing.
    bool createDB();
    bool insertLog(const QString &record);
    // Appends every row's record, parsed, to out; a row that is no JSON object gives {}.
    // Remembers the highest row id read for clearLogData().
    bool queryLogData(QJsonArray &out);
    // Deletes the rows up to the highest id that queryLogData() has returned, so rows
    // written since then survive; deletes nothing before the first read.
    bool clearLogData();
    bool commitDB(QSqlQuery &query);
    bool isOpen() const;
    void closeDB();

public slots:
    void receiveLog(const QString &record);
    void createDBSlot();

private:
    bool openDB();
    QString databasePath() const;

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_path;               // empty: the application folder's "log.db"
    bool m_tableReady = false;    // the CREATE statement has succeeded on this connection
    qint64 m_lastReadId = -1;     // highest row id returned by queryLogData()
};
