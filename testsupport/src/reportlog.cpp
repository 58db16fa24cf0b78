// The report records of a test process: a temporary application folder for the whole program,
// and reads of its "log.db" that wait for the writer thread through a marker record.
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QFile>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace reportlog {

namespace {

class AppFolderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        totalcommon::setApplicationFolder(m_dir->path());
    }
    void TearDown() override { m_dir.reset(); }
    // Empty before the set-up and after the tear-down.
    QString path() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Registered while statics are initialized, so before the tests run. GoogleTest owns the
// environment and deletes it.
AppFolderEnvironment *const g_env =
    static_cast<AppFolderEnvironment *>(::testing::AddGlobalTestEnvironment(new AppFolderEnvironment));

qint64 g_lastMarker = 0; // rows up to here are older than any marker still to come

QString logDb()
{
    return appFolder() + QStringLiteral("/log.db");
}

// Reports a marker and waits until it is stored: everything reported before it is too.
qint64 flush()
{
    const QString marker = QUuid::createUuid().toString();
    CoreKit::Instance()->logReport({QStringLiteral("marker")}, {marker}, QStringLiteral("TEST"));
    qint64 markerId = -1;
    const bool landed = testsupport::waitUntil([&] {
        // Each poll reads only the rows after the last marker instead of the whole table.
        for (const Row &row : readRows(logDb(), g_lastMarker)) {
            if (row.content.contains(marker)) {
                markerId = row.id;
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(landed) << "the marker record never reached log.db";
    // A failed wait leaves markerId at -1, which must not move the last marker back.
    if (markerId > g_lastMarker)
        g_lastMarker = markerId;
    return markerId;
}

} // namespace

QString appFolder()
{
    return g_env->path();
}

// Reads the rows after afterId in the order of their ids. A missing file, a failed open or a
// failed query gives an empty list, so flush can poll before the writer has created the table.
QList<Row> readRows(const QString &dbPath, qint64 afterId)
{
    QList<Row> rows;
    // SQLite would otherwise create an empty database on opening.
    if (!QFile::exists(dbPath))
        return rows;
    // A name of its own keeps this connection apart from all others in the process. The inner
    // block ends the query and the database object before removeDatabase, which needs the
    // connection to be out of use.
    const QString name = QStringLiteral("reportlog_%1").arg(QUuid::createUuid().toString());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT id, content FROM log_table WHERE id > ? ORDER BY id"));
            query.addBindValue(afterId);
            if (query.exec()) {
                while (query.next())
                    rows.append({query.value(0).toLongLong(), query.value(1).toString()});
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Returns the id of a fresh marker, to be handed to since or actionNames later. It is -1, with a
// test failure, when the marker was never stored.
qint64 mark()
{
    return flush();
}

// Returns the records of the category stored between the mark and a new marker. With a mark of 10
// and a new marker at 14, rows 11 to 13 are looked at.
QList<QJsonObject> since(qint64 mark, const QString &category)
{
    const qint64 end = flush();
    QList<QJsonObject> records;
    for (const Row &row : readRows(logDb(), mark)) {
        // Leaves out the new marker itself. If it never landed, end is -1 and the loop stops at
        // the first row, so the result is empty.
        if (row.id >= end)
            break;
        const QJsonObject record = QJsonDocument::fromJson(row.content.toUtf8()).object();
        if (record.value(QStringLiteral("category")).toString() == category)
            records.append(record);
    }
    return records;
}

// The function's name lies in the nested content object; records without one match only an empty
// name.
QList<QJsonObject> withFunction(const QList<QJsonObject> &records, const QString &function)
{
    QList<QJsonObject> out;
    for (const QJsonObject &record : records) {
        if (record.value(QStringLiteral("content")).toObject().value(QStringLiteral("function")).toString() == function)
            out.append(record);
    }
    return out;
}

// Keeps the stored order and repeats. A record without an action name gives an empty string.
QList<QString> actionNames(qint64 mark, const QString &function)
{
    QList<QString> names;
    for (const QJsonObject &record : withFunction(since(mark, QStringLiteral("ACTION")), function))
        names.append(record.value(QStringLiteral("content")).toObject().value(QStringLiteral("actionname")).toString());
    return names;
}

} // namespace reportlog
