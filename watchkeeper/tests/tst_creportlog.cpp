// The log daemon's cycles in the test process against the classroom service: what one cycle
// reads, deletes and posts, failed posts, a missing log server, the rows of other processes.
#include "reportlogfixture.h"

#include <watchkeeper/reportform.h>

#include <corekit/computersign.h>
#include <corekit/totalcommon.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/testinstallation.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Drives the daemon's cycle by calling onSendingTimerFunc directly, so each test decides what lies
// in the table when a cycle runs. The usual path is to store rows, run a cycle, then compare the
// rows left in "log.db" with the records the service received. Deleting happens inside the cycle,
// while the post ends later, so the table can be checked at once but posts and debug lines have to
// be waited for.
const QString kReportPath = QStringLiteral("/i/frontend/log/report");
// Must equal the text onSendingRequestResponse writes, since debugShowed looks for the complete
// line.
const QString kPostFailed = QStringLiteral("************CLogReport Error! *************");

QString record(const char *action)
{
    // The action goes into the JSON text unescaped, so it must hold no quotes or backslashes.
    // record("first") gives {"category":"ACTION","content":{"actionname":"first"}}.
    return QStringLiteral("{\"category\":\"ACTION\",\"content\":{\"actionname\":\"%1\"}}").arg(QLatin1String(action));
}

QJsonObject parsed(const QString &text)
{
    // Text that is not a JSON object gives an empty object rather than an error.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

bool tableExists()
{
    const QString name = QStringLiteral("watchkeeper_table_check");
    bool exists = false;
    {
        // The connection and its query live in an inner block because Qt wants no object using a
        // connection to be left when removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(reportlog::appFolder() + QStringLiteral("/log.db"));
        if (db.open()) {
            QSqlQuery query(db);
            // Asks SQLite's own catalogue, so the check neither needs the table nor creates it. A
            // file that cannot be opened counts as having no table.
            exists = query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='log_table'"))
                     && query.next();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return exists;
}

void dropTable()
{
    const QString name = QStringLiteral("watchkeeper_table_drop");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(reportlog::appFolder() + QStringLiteral("/log.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE log_table")));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// Adds nothing to the fixture; it gives the tests their suite name.
class ReportLog : public ReportLogFixture
{
};

TEST_F(ReportLog, OnePostACycleWithTheRowsInTableOrderAndNoneForAnEmptyTable)
{
    const std::unique_ptr<CReportLog> daemon = makeDaemon();
    EXPECT_EQ(daemon->reportUrl(), s_service->httpsUrl(kReportPath));
    daemon->onSendingTimerFunc(); // nothing stored yet

    // The middle row is not JSON on purpose: it is expected to arrive as an empty object in its
    // own place, leaving the first and third records intact and in order.
    store({record("first"), QStringLiteral("not a record"), record("third")});
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    daemon->onSendingTimerFunc();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(rowsLeft().isEmpty());
    daemon->onSendingTimerFunc(); // emptied: again nothing
    // Two posts in flight at once may arrive in either order: the next cycle after this one's.
    ASSERT_EQ(reports(1).size(), 1);
    store({record("fourth")});
    daemon->onSendingTimerFunc();

    // Four cycles have run by now, but the first and the third found no rows and returned before
    // posting, which leaves two posts.
    const QList<QJsonObject> posts = reports(2);
    ASSERT_EQ(posts.size(), 2);
    const QJsonObject &first = posts.at(0);
    EXPECT_EQ(first.value(QStringLiteral("records")).toArray(),
              (QJsonArray{parsed(record("first")), QJsonObject(), parsed(record("third"))}));
    EXPECT_EQ(posts.at(1).value(QStringLiteral("records")).toArray(), QJsonArray{parsed(record("fourth"))});
    EXPECT_EQ(first.value(QStringLiteral("field_names")).toArray(),
              (QJsonArray{QStringLiteral("module"), QStringLiteral("log_content"), QStringLiteral("client_time"),
                          QStringLiteral("client_info"), QStringLiteral("client_ip")}));
    EXPECT_EQ(first.value(QStringLiteral("module")).toString(), QStringLiteral("pcclient"));
    const qint64 clientTime = first.value(QStringLiteral("client_time")).toString().toLongLong();
    // The daemon takes the time inside the cycle, so it lies between the two readings; the bounds
    // are inclusive because all of it may happen within one millisecond.
    EXPECT_GE(clientTime, before);
    EXPECT_LE(clientTime, after);
    EXPECT_EQ(first.value(QStringLiteral("client_ip")).toString(), reportform::localIpv4());
    // The same client information on every post: exactly its two keys, in order.
    const QString info = reportform::clientInfo(totalcommon::getUniqueSignForComputer(), totalcommon::getProductVersion());
    // Compared as text, because comparing parsed objects would not notice a different key order.
    EXPECT_EQ(first.value(QStringLiteral("client_info_text")).toString(), info);
    EXPECT_EQ(posts.at(1).value(QStringLiteral("client_info_text")).toString(), info);
}

TEST_F(ReportLog, RowsStoredBetweenTheReadAndTheDeleteWaitForTheNextCycle)
{
    // The daemon's own handle on the file, as a cycle uses it.
    std::unique_ptr<logDBManager> reader(logDBManager::createReader(QStringLiteral("kxDeamon_logdb")));
    store({record("read")});
    QStringList read;
    ASSERT_TRUE(reader->queryLogTexts(read));
    // Stored after the read and before the delete, the moment at which a delete of the whole table
    // would lose a row that was never posted.
    store({record("stored meanwhile")});
    ASSERT_TRUE(reader->clearLogData());
    EXPECT_EQ(read, QStringList{record("read")});
    EXPECT_EQ(rowsLeft(), QList<QString>{record("stored meanwhile")});
    // Lets go of the connection name before the daemon makes its own reader under the same one.
    reader.reset();

    const std::unique_ptr<CReportLog> daemon = makeDaemon();
    daemon->onSendingTimerFunc();
    const QList<QJsonObject> posts = reports(1);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0).value(QStringLiteral("records")).toArray(), QJsonArray{parsed(record("stored meanwhile"))});
}

TEST_F(ReportLog, AFailedPostIsNotSentAgain)
{
    control(QStringLiteral("https_force"), {{QStringLiteral("path"), kReportPath}, {QStringLiteral("status"), 500},
                                            {QStringLiteral("body"), QStringLiteral("log server down")}});
    const std::unique_ptr<CReportLog> daemon = makeDaemon();
    store({record("lost")});
    daemon->onSendingTimerFunc();
    // Waiting for the error line makes sure the first post has ended before the second starts, so
    // the two cannot overlap.
    ASSERT_TRUE(debugShowed(kPostFailed));
    EXPECT_TRUE(rowsLeft().isEmpty());

    store({record("next")});
    daemon->onSendingTimerFunc();
    const QList<QJsonObject> posts = reports(1);
    ASSERT_EQ(posts.size(), 1);
    // Only "next" arrives: the cycle had already deleted the row of "lost" and emptied m_records
    // after handing over the post, so nothing was left to send again.
    EXPECT_EQ(posts.at(0).value(QStringLiteral("records")).toArray(), QJsonArray{parsed(record("next"))});
}

TEST_F(ReportLog, WithoutALogServerTheBarePathFailsAndTheRowsGoAllTheSame)
{
    // Has to come before makeDaemon, as the address is put together once in the constructor. SetUp
    // writes the key again for the next test.
    setReportDomain(false);
    // Taken before the cycle, so the check at the end looks only at events from this test on.
    const int since = s_service->nextSeq();
    const std::unique_ptr<CReportLog> daemon = makeDaemon();
    // With the key gone nothing precedes the path, so the address has no scheme or host and the
    // post cannot reach a server.
    EXPECT_EQ(daemon->reportUrl(), kReportPath);
    store({record("nowhere"), record("to go")});
    daemon->onSendingTimerFunc();
    EXPECT_TRUE(debugShowed(kPostFailed));
    EXPECT_TRUE(rowsLeft().isEmpty());
    EXPECT_TRUE(s_service->events({{QStringLiteral("event"), QStringLiteral("log_report")}}, since).isEmpty());
}

TEST_F(ReportLog, ATableNoProcessMadeIsNotMadeByTheDaemon)
{
    dropTable();
    {
        // The inner block ends the daemon before the next record is stored, so the table found at
        // the end can only come from the writer.
        const std::unique_ptr<CReportLog> daemon = makeDaemon();
        daemon->onSendingTimerFunc();
        EXPECT_FALSE(tableExists());
    }
    // The writers make it again with their next record.
    store({record("after")});
    EXPECT_TRUE(tableExists());
}

TEST_F(ReportLog, RowsOfTwoOtherProcessesJoinOnePost)
{
    const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/watchkeeper_test_writer");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points both writers at this test's application folder, so that their rows land in the
    // "log.db" the daemon reads.
    env.insert(QStringLiteral("TAVORA_APP_DIR"), reportlog::appFolder());
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), testinstallation::binFolder());
    QProcess one;
    QProcess two;
    for (QProcess *process : {&one, &two}) {
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    // Both are started before either is waited for, so they may write to the file at the same
    // time.
    one.start(writer, {QStringLiteral("one"), QStringLiteral("4")});
    two.start(writer, {QStringLiteral("two"), QStringLiteral("3")});
    for (QProcess *process : {&one, &two}) {
        // The writers store what is still queued as they leave, so the cycle may run only after
        // both have ended.
        ASSERT_TRUE(process->waitForFinished(60000));
        ASSERT_EQ(process->exitCode(), 0);
    }

    const std::unique_ptr<CReportLog> daemon = makeDaemon();
    daemon->onSendingTimerFunc();
    const QList<QJsonObject> posts = reports(1);
    ASSERT_EQ(posts.size(), 1);
    // Grouped by writer because rows of two processes may interleave in any way; only the order
    // within one writer is fixed. A count of 4 gives n from 0 to 3.
    QMap<QString, QList<int>> byWriter;
    for (const QJsonValue &value : posts.at(0).value(QStringLiteral("records")).toArray()) {
        const QJsonObject content = value.toObject().value(QStringLiteral("content")).toObject();
        // Records without a "writer" key are passed over, so other reports in the same post do not
        // disturb the comparison.
        if (content.contains(QStringLiteral("writer")))
            byWriter[content.value(QStringLiteral("writer")).toString()] << content.value(QStringLiteral("n")).toInt();
    }
    EXPECT_EQ(byWriter.value(QStringLiteral("one")), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(byWriter.value(QStringLiteral("two")), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(rowsLeft().isEmpty());
}
