// The SQLite store of report records ("log.db" in the application folder), one record per row.
#pragma once

#include <corekit/corekit_global.h>

#include <QDeadlineTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QJsonArray;
class QSqlQuery;

// Lives in one thread: its connection is created and used there only. Each manager has a
// connection of its own, so a process may hold several (a writer and a reader).
//
// Several processes write and read the file at once: it is kept in write-ahead-log mode
// (synchronous=NORMAL: a committed row survives the writer's crash), every write takes the
// file's write lock when its transaction begins, and a write that finds the file busy is
// tried again within a bound instead of being lost.
class COREKIT_EXPORT logDBManager : public QObject
{
    Q_OBJECT

public:
    // How long one write keeps trying while another process holds the file.
    static constexpr int kRetryMs = 3000;

    // The database is "log.db" in the application folder, opened by the first createDB().
    logDBManager();
    // Opens the file at the path (the table is made by createDB()).
    explicit logDBManager(const QString &path);
    ~logDBManager() override;

    // The log daemon's handle on "log.db" of the application folder, opened by the first read:
    // the connection has the given name, neither opening nor clearing ever creates the table
    // (the writers make it), and the debug output says "<name> open successed!" or "<name> open
    // failed:  " with the error (nothing when the SQLite driver is missing).
    static logDBManager *createReader(const QString &connectionName);

    // Opens the file when it is not open and creates the table when it is missing.
    bool createDB();
    bool insertLog(const QString &record);
    // All records in one transaction, in order: all of them are stored or none. Tried again
    // until the deadline while the file is busy or the table missing.
    bool insertLogs(const QStringList &records, QDeadlineTimer deadline = QDeadlineTimer(kRetryMs));
    // Callable from any thread: every write, one under way included, stops trying at the
    // deadline (leaving the program has a time budget).
    void giveUpBy(QDeadlineTimer deadline);
    // Appends the record of every row not returned before, parsed, to out; a row that is no
    // JSON object gives {}. Remembers the highest row id read for clearLogData().
    bool queryLogData(QJsonArray &out);
    // The same rows as queryLogData(), each as its text: the row's own compact text when it is a
    // JSON object, "{}" otherwise. The log daemon posts the texts as they are, which spares it
    // turning megabytes of records into objects and back into text.
    bool queryLogTexts(QStringList &out);
    // Deletes exactly the rows that queryLogData() has returned, so rows written since then
    // survive; deletes nothing before the first read. A clear that fails leaves those rows
    // in the file, but they are not returned again and the next clear deletes them.
    bool clearLogData();
    bool commitDB(QSqlQuery &query);
    bool isOpen() const;
    void closeDB();

public slots:
    void receiveLog(const QString &record);
    void createDBSlot();

private:
    bool openDB();
    // Hands the content of every row above the last id read to `take`, in id order, in one
    // read transaction, and remembers the highest id.
    bool readNewRows(const std::function<void(const QString &content)> &take);
    QString databasePath() const;
    // Runs the work inside a write transaction, again while it fails and the deadline allows.
    bool writeWithRetry(const char *failure, QDeadlineTimer deadline, const std::function<bool(QSqlQuery &)> &work);

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_path;               // empty: the application folder's "log.db"
    bool m_tableReady = false;    // the CREATE statement has succeeded on this connection
    bool m_makesTable = true;     // false for a reader (createReader)
    qint64 m_lastReadId = -1;     // highest row id returned by queryLogData()
    int m_busyMs = 0;             // SQLite's wait for a lock held elsewhere, as last set
    std::atomic<qint64> m_giveUpBy{QDeadlineTimer(QDeadlineTimer::Forever).deadline()};
};
