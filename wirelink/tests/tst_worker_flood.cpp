// A server that floods the client with pongs while another process holds log.db: the client's
// memory stays bounded, and the reports it could not keep are counted in a "FLAG" record.
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include "workerfixture.h"

#include "kodec.pb.h"

#include <corekit/corekit.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Kilobytes of the process's status line ("VmRSS", "VmHWM").
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Counts in log.db with SQL: the flood's half a million rows are not read into the test.
class LogCounts
{
public:
    LogCounts()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(reportlog::appFolder() + QStringLiteral("/log.db"));
        m_db.open();
    }
    ~LogCounts()
    {
        release();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Takes the file's write lock, as the log daemon does while it clears the table.
    bool hold() { return QSqlQuery(m_db).exec(QStringLiteral("BEGIN IMMEDIATE")); }
    void release() { QSqlQuery(m_db).exec(QStringLiteral("COMMIT")); }

    qint64 count(qint64 afterId, const QString &pattern)
    {
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT count(*) FROM log_table WHERE id > ? AND content LIKE ?"));
        query.addBindValue(afterId);
        query.addBindValue(pattern);
        return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
    }
    QList<QJsonObject> records(qint64 afterId, const QString &pattern)
    {
        QList<QJsonObject> out;
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT content FROM log_table WHERE id > ? AND content LIKE ? ORDER BY id"));
        query.addBindValue(afterId);
        query.addBindValue(pattern);
        if (query.exec()) {
            while (query.next())
                out.append(QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object());
        }
        return out;
    }

private:
    const QString m_name = QUuid::createUuid().toString();
    QSqlDatabase m_db;
};

} // namespace

using WorkerFlood = WorkerTest;

TEST_F(WorkerFlood, HalfAMillionPongsKeepTheClientBoundedAndTheDropsCounted)
{
    constexpr int kPongs = 500000;
    joinRoom();
    quint64 pongs = 0;
    QObject::connect(owner.get(), &TestOwner::pongCmd, owner.get(), [&pongs](uint) { ++pongs; });
    const qint64 mark = reportlog::mark();
    LogCounts counts;
    ASSERT_TRUE(counts.hold());
    const qint64 before = statusKb("VmRSS:");

    kodec::Cmd_Pong pong;
    pong.set_usersize(7);
    const QJsonObject sent = service.call(
        QStringLiteral("flood"),
        {{QStringLiteral("tp"), int(kodec::Cmd_Type_PONG)},
         {QStringLiteral("d"), QString::fromLatin1(QByteArray::fromStdString(pong.SerializeAsString()).toHex())},
         {QStringLiteral("count"), kPongs}});
    ASSERT_TRUE(sent.value(QStringLiteral("ok")).toBool()) << text(sent, "error").toStdString();

    qint64 peak = before;
    const bool all = testsupport::waitUntil(
        [&] {
            peak = qMax(peak, statusKb("VmRSS:"));
            return pongs >= quint64(kPongs);
        },
        60000);
    ASSERT_TRUE(all) << pongs << " pongs of " << kPongs;
    peak = qMax(peak, statusKb("VmRSS:"));
    counts.release();

    // The wire's bytes (8 MB) pass through the socket's buffers; the reports may not pile up
    // behind the blocked writer (unbounded, they took 277 MB).
    EXPECT_LT(peak - before, 64 * 1024) << "grew by " << (peak - before) << " kB";

    // Once the writer has the file again it empties the queue, and says what it dropped.
    const QString flagPattern = QStringLiteral("%\"category\":\"FLAG\"%");
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.count(mark, flagPattern) > 0; }, 30000));
    const QString marker = QUuid::createUuid().toString();
    CoreKit::Instance()->report(QStringLiteral("TEST"), {{QStringLiteral("marker"), marker}});
    const QString markerPattern = QLatin1Char('%') + marker + QLatin1Char('%');
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.count(mark, markerPattern) == 1; }, 30000));

    // Every pong is a stored record or counted as dropped (by the full queue) or unstored (by
    // an insert that waited for the file longer than its retries); nothing else was reported
    // meanwhile but the odd ping.
    const qint64 stored = counts.count(mark, QStringLiteral("%Cmd_Type_PONG%"));
    qint64 dropped = 0;
    const QList<QJsonObject> flags = counts.records(mark, flagPattern);
    for (const QJsonObject &flag : flags) {
        EXPECT_EQ(content(flag).value(QStringLiteral("function")).toString(), QStringLiteral("CLogReport::drain"));
        dropped += qint64(number(content(flag), "dropped")) + qint64(number(content(flag), "unstored"));
    }
    EXPECT_LE(stored, kPongs);
    EXPECT_GE(stored + dropped, kPongs);
    EXPECT_LE(stored + dropped, kPongs + 5);
    RecordProperty("stored", int(stored));
    RecordProperty("dropped", int(dropped));
    RecordProperty("grownKb", int(peak - before));
}
