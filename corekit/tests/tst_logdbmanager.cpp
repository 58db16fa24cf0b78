// The log database on real SQLite files in a temporary folder.
#include <corekit/logdbmanager.h>

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

using testsupport::readRows;

namespace {

class LogDatabase : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString dbPath() const { return m_dir.path() + QStringLiteral("/log.db"); }

    // Runs statements on a connection of the test's own, as another process would.
    void execElsewhere(const QStringList &statements)
    {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbPath());
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            for (const QString &statement : statements)
                ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QStringList contents() const
    {
        QStringList texts;
        for (const testsupport::Row &row : readRows(dbPath()))
            texts.append(row.content);
        return texts;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LogDatabase, FreshFileGetsTheTableAndTheFirstRowIsOne)
{
    logDBManager db(dbPath());
    ASSERT_TRUE(db.createDB());
    EXPECT_TRUE(QFile::exists(dbPath()));

    QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema_probe"));
    probe.setDatabaseName(dbPath());
    ASSERT_TRUE(probe.open());
    {
        QSqlQuery query(probe);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='log_table'")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(),
                  QStringLiteral("CREATE TABLE log_table (id integer PRIMARY KEY AUTOINCREMENT,content varchar(255))"));
    }
    probe.close();
    probe = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("schema_probe"));

    db.receiveLog(QStringLiteral("{\"a\":1}"));
    const QList<testsupport::Row> rows = readRows(dbPath());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).id, 1);
    EXPECT_EQ(rows.at(0).content, QStringLiteral("{\"a\":1}"));
}

TEST_F(LogDatabase, LongRecordsAndBadRowsComeBackAsStored)
{
    logDBManager db(dbPath());
    ASSERT_TRUE(db.createDB());
    const QString longText = QStringLiteral("{\"content\":{\"argv\":\"%1\"}}").arg(QString(5000, QLatin1Char('z')));
    for (const QString &record : {longText, QStringLiteral("not json"), QStringLiteral("[1,2]"), QString(),
                                  QStringLiteral("{\"b\":2}")})
        ASSERT_TRUE(db.insertLog(record));

    // Making the table again leaves the rows alone.
    ASSERT_TRUE(db.createDB());

    QJsonArray out;
    ASSERT_TRUE(db.queryLogData(out));
    ASSERT_EQ(out.size(), 5);
    EXPECT_EQ(out.at(0).toObject().value(QStringLiteral("content")).toObject()
                  .value(QStringLiteral("argv")).toString().size(), 5000);
    EXPECT_EQ(out.at(1).toObject(), QJsonObject());
    EXPECT_EQ(out.at(2).toObject(), QJsonObject());
    EXPECT_EQ(out.at(3).toObject(), QJsonObject());
    EXPECT_EQ(out.at(4).toObject().value(QStringLiteral("b")).toInt(), 2);
}

TEST_F(LogDatabase, ClearingKeepsRowsWrittenAfterTheRead)
{
    logDBManager reader(dbPath());
    ASSERT_TRUE(reader.createDB());
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(reader.insertLog(QStringLiteral("{\"n\":%1}").arg(i)));

    // Nothing read yet: nothing to clear.
    ASSERT_TRUE(reader.clearLogData());
    EXPECT_EQ(contents().size(), 3);

    QJsonArray first;
    ASSERT_TRUE(reader.queryLogData(first));
    ASSERT_EQ(first.size(), 3);

    // Another writer (a thread with its own connection) adds rows between the read and the clear.
    std::unique_ptr<QThread> writer(QThread::create([path = dbPath()] {
        logDBManager other(path);
        other.createDB();
        other.insertLog(QStringLiteral("{\"n\":4}"));
        other.insertLog(QStringLiteral("{\"n\":5}"));
    }));
    writer->start();
    ASSERT_TRUE(writer->wait(10000));

    ASSERT_TRUE(reader.clearLogData());
    EXPECT_EQ(contents(), (QStringList{QStringLiteral("{\"n\":4}"), QStringLiteral("{\"n\":5}")}));

    QJsonArray second;
    ASSERT_TRUE(reader.queryLogData(second));
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second.at(0).toObject().value(QStringLiteral("n")).toInt(), 4);
    ASSERT_TRUE(reader.clearLogData());
    EXPECT_TRUE(contents().isEmpty());

    // Ids are never reused after a clear.
    reader.receiveLog(QStringLiteral("{\"n\":6}"));
    const QList<testsupport::Row> rows = readRows(dbPath());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).id, 6);
}

TEST_F(LogDatabase, CreateIsRetriedWhileTheTableIsMissing)
{
    // An index that holds the name makes the first CREATE fail in a file that opens.
    execElsewhere({QStringLiteral("CREATE TABLE other (x)"), QStringLiteral("CREATE INDEX log_table ON other (x)")});

    logDBManager db(dbPath());
    db.createDBSlot();
    EXPECT_TRUE(db.isOpen());
    db.receiveLog(QStringLiteral("{\"lost\":1}"));
    EXPECT_TRUE(contents().isEmpty());

    execElsewhere({QStringLiteral("DROP INDEX log_table")});
    db.receiveLog(QStringLiteral("{\"kept\":1}"));
    EXPECT_EQ(contents(), QStringList{QStringLiteral("{\"kept\":1}")});

    // A table dropped behind the writer's back is made again, and the record that found it
    // missing is stored all the same.
    execElsewhere({QStringLiteral("DROP TABLE log_table")});
    db.receiveLog(QStringLiteral("{\"retried\":2}"));
    db.receiveLog(QStringLiteral("{\"kept\":2}"));
    EXPECT_EQ(contents(), (QStringList{QStringLiteral("{\"retried\":2}"), QStringLiteral("{\"kept\":2}")}));
}

TEST_F(LogDatabase, AFileThatCannotBeOpenedIsTriedAgainWithTheNextRecord)
{
    const QString folder = m_dir.path() + QStringLiteral("/later");
    logDBManager db(folder + QStringLiteral("/log.db"));
    EXPECT_FALSE(db.createDB());
    db.receiveLog(QStringLiteral("{\"lost\":1}"));

    ASSERT_TRUE(QDir().mkpath(folder));
    db.receiveLog(QStringLiteral("{\"kept\":1}"));
    const QList<testsupport::Row> rows = readRows(folder + QStringLiteral("/log.db"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).content, QStringLiteral("{\"kept\":1}"));
}
