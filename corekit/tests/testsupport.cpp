// The temporary application folder of the test process and the helpers around it.
#include "testsupport.h"

#include <corekit/corekit.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

namespace {

class AppFolderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        qputenv("TAVORA_APP_DIR", m_dir->path().toUtf8());
    }
    void TearDown() override { m_dir.reset(); }

    QString path() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

AppFolderEnvironment *const g_env = static_cast<AppFolderEnvironment *>(
    ::testing::AddGlobalTestEnvironment(new AppFolderEnvironment));

} // namespace

QString appFolder()
{
    return g_env->path();
}

QList<Row> readRows(const QString &dbPath)
{
    QList<Row> rows;
    const QString name = QStringLiteral("test_reader_%1").arg(QUuid::createUuid().toString());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT id, content FROM log_table ORDER BY id"))) {
                while (query.next())
                    rows.append({query.value(0).toLongLong(), query.value(1).toString()});
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

qint64 highestId(const QString &dbPath)
{
    const QList<Row> rows = readRows(dbPath);
    return rows.isEmpty() ? 0 : rows.last().id;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

QStringList recordsWrittenBy(const std::function<void()> &reports)
{
    const QString dbPath = appFolder() + QStringLiteral("/log.db");
    // The first report starts the writer, which creates the file.
    const qint64 before = QFile::exists(dbPath) ? highestId(dbPath) : 0;
    reports();
    const QString marker = QUuid::createUuid().toString();
    CoreKit::Instance()->logReport({QStringLiteral("marker")}, {marker}, QStringLiteral("TEST"));

    QStringList texts;
    const bool landed = waitFor([&] {
        texts.clear();
        for (const Row &row : readRows(dbPath)) {
            if (row.id <= before)
                continue;
            if (row.content.contains(marker))
                return true;
            texts.append(row.content);
        }
        return false;
    });
    EXPECT_TRUE(landed) << "the marker record never reached log.db";
    return texts;
}

QJsonObject parseObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString childProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/corekit_test_child");
}

QJsonObject childResult(const QString &appFolder, const QStringList &args, const QMap<QString, QString> &environment)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVORA_APP_DIR"), appFolder);
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    child.setProcessEnvironment(env);
    child.start(childProgram(), args);
    const bool finished = child.waitForFinished(60000);
    EXPECT_TRUE(finished) << "child did not end: " << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("result:"))
            return QJsonDocument::fromJson(line.mid(7)).object();
    }
    ADD_FAILURE() << "child printed no result: " << args.join(QLatin1Char(' ')).toStdString();
    return QJsonObject();
}

} // namespace testsupport
