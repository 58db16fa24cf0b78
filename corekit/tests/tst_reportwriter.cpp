// The report writer as programs meet it, in child processes of their own: no secret in the log file
// or in "log.db", a full queue counted, and leaving within its time while another process holds the file.
#include <corekit/logdbmanager.h>

#include "testsupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using testsupport::finish;
using testsupport::logLines;
using testsupport::parseObject;
using testsupport::readRows;
using testsupport::startChild;

namespace {

QJsonObject report(const char *entry, const QJsonArray &values, const QJsonArray &keys = {},
                   const char *category = "")
{
    return {{QStringLiteral("entry"), QLatin1String(entry)},
            {QStringLiteral("values"), values},
            {QStringLiteral("keys"), keys},
            {QStringLiteral("category"), QLatin1String(category)}};
}

QStringList contents(const QString &appFolder)
{
    QStringList texts;
    for (const testsupport::Row &row : readRows(appFolder + QStringLiteral("/log.db")))
        texts << row.content;
    return texts;
}

} // namespace

TEST(ReportWriter, SecretsReachNeitherTheLogFileNorLogDb)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings(dir.filePath(QStringLiteral("tavora.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("/logreport/locallog"), true);

    // Every "S3CRET" text is a secret by its key or by where it stands in a value; every
    // "PLAIN" text must arrive, so that the records are known to be there.
    const QJsonArray reports{
        report("free", {"S3CRET-1", "S3CRET-2", "S3CRET-3", "PLAIN-1"},
               {"access_key_id", "access_key_secret", "security_token", "bucket"}, "OSS"),
        report("free", {"S3CRET-4", "S3CRET-5", "S3CRET-6", "PLAIN-2"}, {"passwd", "pwdkey", "PassWord", "user"},
               "LOGIN"),
        report("free", {"S3CRET-7", "S3CRET-8", "S3CRET-9", "S3CRET-10", "PLAIN-3"},
               {"access_token", "refreshToken", "x-auth-token", "sessionId", "note"}, "AUTH"),
        report("free", {918273645, 0, 7, "PLAIN-14"}, {"pwd", "code", "error_code", "what"}, "NUMBERS"),
        report("ACTION", {"F::f", "submit", R"({"form":"user=PLAIN-4&password=S3CRET-11"})"}),
        report("MSG", {"JOIN", 10, "https://teacher:S3CRET-12@h.example/p?room=PLAIN-5#access_token=S3CRET-13&x=1"}),
        report("NOTICE", {"M::h", "n", "mobile=PLAIN-6&sms_code=S3CRET-14&credential=S3CRET-15"}),
        report("STATUS", {"S::s", "load failed: https://h/f?ticket=S3CRET-16&id=PLAIN-7 (404)"}),
        report("CMD", {"C::c", "?sign=S3CRET-17&page=PLAIN-8"}),
        report("SDK",
               {"agora", "join", R"({"token":"S3CRET-18","channel":"PLAIN-9","nested":{"secret":"S3CRET-19"}})"}),
        report("JSCPP", {"bridge", R"([{"ticket":"S3CRET-20"},"PLAIN-10"])"}),
        report("HTTP-request", {"HTTPSRequest::requestUrlByPost", "tavora", "https://h/api?token=S3CRET-21&n=PLAIN-11",
                                "post", "api_LoginByPwd", "password=S3CRET-22&code=S3CRET-23"}),
        report("HTTP-reply", {"HTTPSRequest::onPostRequestFinished", "tavora", "https://h/api", "response",
                              "api_LoginByPwd", "0", "200",
                              R"({"code":0,"data":{"access_key_secret":"S3CRET-24","name":"PLAIN-12"}})", 35}),
        report("keyed", {"S3CRET-25", "PLAIN-13"}, {"AccessKeySecret", "bucket"}, "OSS"),
    };
    const QByteArray table = QJsonDocument(reports).toJson(QJsonDocument::Compact).toHex();
    auto child = startChild(dir.path(), {QStringLiteral("reports"), QString::fromLatin1(table)});
    finish(*child);

    const QStringList rows = contents(dir.path());
    ASSERT_EQ(rows.size(), reports.size()) << rows.join(QLatin1Char('\n')).toStdString();
    const QString stored = rows.join(QLatin1Char('\n'));
    const QString logged = logLines(dir.path()).join(QLatin1Char('\n'));
    for (const QString &where : {stored, logged}) {
        EXPECT_FALSE(where.contains(QLatin1String("S3CRET"))) << where.toStdString();
        EXPECT_FALSE(where.contains(QLatin1String("918273645"))) << where.toStdString();
        for (int i = 1; i <= 14; ++i)
            EXPECT_TRUE(where.contains(QStringLiteral("PLAIN-%1").arg(i))) << i << where.toStdString();
    }
    // What names the record's own fields, and a result code, stay readable.
    const QJsonObject numbers = parseObject(rows.at(3)).value(QStringLiteral("content")).toObject();
    EXPECT_EQ(numbers.value(QStringLiteral("code")), QJsonValue(0));
    EXPECT_EQ(numbers.value(QStringLiteral("error_code")), QJsonValue(7));
    EXPECT_EQ(numbers.value(QStringLiteral("pwd")).toString(), QStringLiteral("***"));
    const QJsonObject reply = parseObject(rows.at(12)).value(QStringLiteral("content")).toObject();
    EXPECT_EQ(reply.value(QStringLiteral("httpSign")).toString(), QStringLiteral("api_LoginByPwd"));
    EXPECT_EQ(reply.value(QStringLiteral("statusCode")).toString(), QStringLiteral("200"));
}

TEST(ReportWriter, AFullQueueIsCountedInAFlagRecord)
{
    // A program reporting far faster than records can be stored, then leaving at once.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int kReports = 50000;
    auto child = startChild(dir.path(), {QStringLiteral("report"), QString::number(kReports)});
    finish(*child);

    qint64 stored = 0;
    qint64 dropped = 0;
    int flags = 0;
    for (const QString &text : contents(dir.path())) {
        const QJsonObject record = parseObject(text);
        if (record.value(QStringLiteral("category")).toString() == QLatin1String("ACTION")) {
            ++stored;
            continue;
        }
        ASSERT_EQ(record.value(QStringLiteral("category")).toString(), QStringLiteral("FLAG")) << text.toStdString();
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        EXPECT_EQ(content.value(QStringLiteral("queueLimit")).toInt(), 10000);
        dropped += content.value(QStringLiteral("dropped")).toVariant().toLongLong();
        dropped += content.value(QStringLiteral("unstored")).toVariant().toLongLong();
        ++flags;
    }
    EXPECT_GE(flags, 1);
    EXPECT_GE(stored, 10000); // at least a whole queue
    EXPECT_EQ(stored + dropped, kReports);
}

TEST(ReportWriter, LeavingWhileAnotherProcessHoldsTheFileTakesAboutTwoSeconds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("log.db"));
    {
        logDBManager db(path);
        ASSERT_TRUE(db.createDB());
    }
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        holder.setDatabaseName(path);
        ASSERT_TRUE(holder.open());
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")));

        auto child = startChild(dir.path(), {QStringLiteral("report"), QStringLiteral("500")}, true);
        // Timed from the child's word that every record is handed over, so that the start of a
        // process on a busy machine is not counted.
        QElapsedTimer clock;
        while (!clock.isValid()) {
            ASSERT_TRUE(child->canReadLine() || child->waitForReadyRead(60000)) << "the child never got to leaving";
            while (child->canReadLine()) {
                if (child->readLine().trimmed() == "leaving")
                    clock.start();
            }
        }
        finish(*child);
        // The budget is two seconds; the rest is SQLite's last wait and the process's end.
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_GE(clock.elapsed(), 1500) << "the writer gave up before its time";

        QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
        holder.close();
    }
    QSqlDatabase::removeDatabase(name);
}
