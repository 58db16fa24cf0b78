// The log database on real SQLite files in a temporary folder, beside writers in other processes.
#include <corekit/logdbmanager.h>

#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

#include <signal.h>

using testsupport::readRows;

namespace {

// Gives each test its own folder, so no rows, ids or schema carry over from one test to the next.
// The database file does not exist until a test opens a connection to it.
class LogDatabase : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without a folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString dbPath() const { return m_dir.path() + QStringLiteral("/log.db"); }

    // Runs statements on a connection of the test's own, as another process would.
    void execElsewhere(const QStringList &statements)
    {
        // Qt's connection names are shared by the whole process, and adding a name again replaces
        // the earlier connection; a fresh UUID rules that out.
        const QString name = QUuid::createUuid().toString();
        {
            // The inner scope destroys the query and the handle before removeDatabase(), which
            // needs a connection that nobody uses any more.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbPath());
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            for (const QString &statement : statements)
                ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Reads through readRows() and not through the manager under test, so a look at the contents
    // does not change which rows that manager counts as read.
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

    // The schema is read on a separate connection, so it shows what is really in the file. The
    // text is compared exactly because SQLite keeps the column part of a CREATE statement as it
    // was written.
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
    // The member handle would keep the connection in use, so it is emptied before the name is
    // removed; the query has already ended with its scope.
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
    // 5000 characters are far above the declared varchar(255). SQLite does not enforce that
    // length, and the record must come back uncut.
    const QString longText = QStringLiteral("{\"content\":{\"argv\":\"%1\"}}").arg(QString(5000, QLatin1Char('z')));
    for (const QString &record : {longText, QStringLiteral("not json"), QStringLiteral("[1,2]"), QString(),
                                  QStringLiteral("{\"b\":2}")})
        ASSERT_TRUE(db.insertLog(record));

    // Making the table again leaves the rows alone.
    ASSERT_TRUE(db.createDB());

    QJsonArray out;
    // Rows that hold no JSON object keep their place as empty objects, so five rows give five
    // entries and the last record is still at index 4.
    ASSERT_TRUE(db.queryLogData(out));
    ASSERT_EQ(out.size(), 5);
    EXPECT_EQ(out.at(0).toObject().value(QStringLiteral("content")).toObject()
                  .value(QStringLiteral("argv")).toString().size(), 5000);
    EXPECT_EQ(out.at(1).toObject(), QJsonObject());
    EXPECT_EQ(out.at(2).toObject(), QJsonObject());
    EXPECT_EQ(out.at(3).toObject(), QJsonObject());
    EXPECT_EQ(out.at(4).toObject().value(QStringLiteral("b")).toInt(), 2);
}

// A clear may delete only what this manager has itself read. The steps are: insert 1 to 3, read
// them, let another writer add 4 and 5, clear, and find 4 and 5 still there.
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
        // The manager is made inside the thread because a Qt SQL connection may only be used by
        // the thread that created it.
        logDBManager other(path);
        other.createDB();
        other.insertLog(QStringLiteral("{\"n\":4}"));
        other.insertLog(QStringLiteral("{\"n\":5}"));
    }));
    writer->start();
    // Waiting here puts both new rows in the file before the clear, which is the order under test.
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
    // Six rows were inserted in all, three, two and one, so the last has id 6 although the table
    // was empty before it. AUTOINCREMENT does this; a plain integer key would start again at 1.
    EXPECT_EQ(rows.at(0).id, 6);
}

TEST_F(LogDatabase, RecordsAsTextsKeepTheirOwnTextAndBadRowsBecomeEmptyObjects)
{
    logDBManager store(dbPath());
    ASSERT_TRUE(store.createDB());
    // The first and fourth records have an unsorted key order and extra blanks, which parsing and
    // writing them again could change; they must come back character for character.
    const QStringList stored{QStringLiteral("{\"b\":1,\"a\":\"\u00e4 & =\"}"), QStringLiteral("not json"),
                             QStringLiteral("[1,2]"), QStringLiteral("{ \"spaced\" : true }"), QString()};
    for (const QString &record : stored)
        ASSERT_TRUE(store.insertLog(record));
    QStringList texts;
    ASSERT_TRUE(store.queryLogTexts(texts));
    EXPECT_EQ(texts, (QStringList{stored.at(0), QStringLiteral("{}"), QStringLiteral("{}"), stored.at(3), QStringLiteral("{}")}));
    // Read once: the same rows are not returned again, and the clear deletes them.
    store.insertLog(QStringLiteral("{\"n\":6}"));
    QStringList more;
    // No clear came between the two reads, so the first five rows are still in the table and must
    // be passed over. The one clear afterwards covers the rows of both reads.
    ASSERT_TRUE(store.queryLogTexts(more));
    EXPECT_EQ(more, QStringList{QStringLiteral("{\"n\":6}")});
    ASSERT_TRUE(store.clearLogData());
    EXPECT_TRUE(contents().isEmpty());
}

// Tables and indexes share one set of names in SQLite, so the index blocks the table while the
// file itself opens normally. The manager keeps its connection while the schema changes under it.
TEST_F(LogDatabase, CreateIsRetriedWhileTheTableIsMissing)
{
    // An index that holds the name makes the first CREATE fail in a file that opens.
    execElsewhere({QStringLiteral("CREATE TABLE other (x)"), QStringLiteral("CREATE INDEX log_table ON other (x)")});

    logDBManager db(dbPath());
    db.createDBSlot();
    EXPECT_TRUE(db.isOpen());
    // This record is dropped, not kept for later: after the index is gone only the next record is
    // in the table.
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
    // SQLite creates a missing file but not a missing folder, so opening fails until mkpath() has
    // run. After that receiveLog() alone must open the file and make the table, with no further
    // createDB() call.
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

namespace {

// A folder whose report writer queues without limit, so that a steady writer drops nothing.
std::unique_ptr<QTemporaryDir> unboundedFolder()
{
    auto dir = std::make_unique<QTemporaryDir>();
    // The temporary QSettings object writes the file when it is destroyed at the end of this
    // statement, so the limit is on disk before a child process can start.
    QSettings(dir->filePath(QStringLiteral("tavora.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("/logreport/queuelimit"), 10000000);
    return dir;
}

// The numbers of the steady writer's records with the tag, in row order.
QList<qint64> numbersOf(const QJsonArray &records, const QString &tag)
{
    // Expects records shaped like {"content":{"actionname":"w","actionargv":17}}, which gives 17
    // for the tag "w". Records of other tags are skipped, and going through QVariant accepts the
    // number as a JSON number or as text.
    QList<qint64> numbers;
    for (const QJsonValue &value : records) {
        const QJsonObject content = value.toObject().value(QStringLiteral("content")).toObject();
        if (content.value(QStringLiteral("actionname")).toString() == tag)
            numbers << content.value(QStringLiteral("actionargv")).toVariant().toLongLong();
    }
    return numbers;
}

} // namespace

TEST(LogDatabaseProcesses, ReadingAndClearingBesideASteadyWriterLosesAndRepeatsNothing)
{
    constexpr int kRecords = 20000;
    // Declared before the child, so the folder is deleted only after the child object is gone.
    const auto dir = unboundedFolder();
    const QString path = dir->filePath(QStringLiteral("log.db"));
    auto child = testsupport::startChild(dir->path(), {QStringLiteral("steady"), QStringLiteral("w"),
                                                       QString::number(kRecords), QStringLiteral("40")});

    // The log daemon's round, as often as it can: read what is there, then clear it.
    logDBManager reader(path);
    // One counter for each record number: 0 at the end means lost, 2 means returned twice.
    QVector<int> seen(kRecords, 0);
    int failedClears = 0;
    int rounds = 0;
    QElapsedTimer clock;
    clock.start();
    bool childDone = false;
    for (;;) {
        // The child's end is checked before the read. Once it is known to have ended, nothing more
        // can be written, so an empty read after that is really the last; checked after the read,
        // rows written in between could be missed. waitForFinished(0) lets QProcess notice the
        // exit without an event loop.
        childDone = childDone || child->state() == QProcess::NotRunning || child->waitForFinished(0);
        QJsonArray records;
        // Opening would create the file, so the reader waits until the writer has made it.
        if (QFile::exists(path) && reader.createDB() && reader.queryLogData(records)) {
            for (const qint64 n : numbersOf(records, QStringLiteral("w"))) {
                ASSERT_TRUE(n >= 0 && n < kRecords) << n;
                ++seen[int(n)];
            }
            // The writer may add rows between the read and this clear; they must turn up in a
            // later round.
            failedClears += reader.clearLogData() ? 0 : 1;
            ++rounds;
        }
        if (childDone && records.isEmpty())
            break;
        ASSERT_LT(clock.elapsed(), 60000) << "the writer never finished";
    }
    testsupport::finish(*child);

    EXPECT_EQ(failedClears, 0);
    EXPECT_GT(rounds, 3);
    for (int n = 0; n < kRecords; ++n)
        ASSERT_EQ(seen.at(n), 1) << "record " << n;
    EXPECT_TRUE(readRows(path).isEmpty());
}

TEST(LogDatabaseProcesses, WritersKilledAtRandomLoseNoCommittedRow)
{
    const auto dir = unboundedFolder();
    const QString path = dir->filePath(QStringLiteral("log.db"));
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "kill moments from seed " << seed);
    // Only the delays before the kills come from this generator, and the trace prints its seed
    // with a failure.
    QRandomGenerator random(seed);
    QMap<QString, qint64> kept; // tag of each killed writer: how many of its records are stored
    for (int round = 0; round < 5; ++round) {
        const QString tag = QStringLiteral("k%1").arg(round);
        auto child = testsupport::startChild(dir->path(), {QStringLiteral("steady"), tag, QStringLiteral("0"),
                                                           QStringLiteral("20")},
                                             true);
        // The child says after every burst which of its records another connection finds
        // stored: those are committed, and must survive the kill.
        qint64 committed = -1;
        // Output can arrive cut anywhere, so an unfinished line waits here for its rest. Without
        // this, "seen:1" followed by "7" and a newline would be taken as 1 and not 17.
        QByteArray pending;
        const auto readSeen = [&] {
            pending += child->readAllStandardOutput();
            int end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 1);
                if (line.startsWith("seen:"))
                    committed = qMax(committed, line.mid(5).toLongLong());
            }
        };
        // Record numbers start at 0, so -1 means none seen. Killing before the first report would
        // leave nothing to check.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            readSeen();
            return committed >= 0;
        }, 20000)) << "the writer stored nothing";
        // The upper bound is excluded: 5 to 199 ms.
        const int delayMs = random.bounded(5, 200);
        QElapsedTimer since;
        since.start();
        testsupport::waitUntil([&] {
            readSeen();
            return since.elapsed() >= delayMs;
        });
        ::kill(pid_t(child->processId()), SIGKILL);
        // SIGKILL cannot be caught, so the writer gets no chance to finish a transaction or close
        // the file.
        ASSERT_TRUE(child->waitForFinished(10000));
        // Lines the child wrote before it died can still be in the pipe, and they count as
        // committed too.
        readSeen();

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("killed_%1").arg(round));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        {
            QSqlQuery check(db);
            // A sound file gives a single row, "ok"; otherwise the rows describe the damage.
            ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
            EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok")) << "round " << round;
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("killed_%1").arg(round));

        // Each writer's records are whole and in order from its first, up to at least the last
        // one seen committed; those of the writers killed before are all still there.
        QJsonArray records;
        // A new manager each round, which never clears, so its read returns the rows of all
        // writers so far.
        logDBManager reader(path);
        ASSERT_TRUE(reader.queryLogData(records));
        const QList<qint64> numbers = numbersOf(records, tag);
        // Numbers count from 0: if 7 was seen committed, at least the eight records 0 to 7 must be
        // there. More are allowed, since rows can be committed after the last report.
        ASSERT_GT(numbers.size(), committed) << "round " << round << ": committed rows lost";
        for (int i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(numbers.at(i), i) << "round " << round;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            EXPECT_EQ(numbersOf(records, it.key()).size(), it.value()) << it.key().toStdString();
        // Added only after the loop above, so each later round compares against the count found
        // right after that writer's kill.
        kept.insert(tag, numbers.size());
        RecordProperty(QStringLiteral("round%1").arg(round).toStdString(),
                       QStringLiteral("%1 ms, %2 stored, %3 seen").arg(delayMs).arg(numbers.size()).arg(committed + 1)
                           .toStdString());
    }
}
