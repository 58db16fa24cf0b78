// What the benchmarks that report share: a temporary application folder and the records in its "log.db".
#include "benchsupport.h"

#include <corekit/corekit.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

namespace benchsupport {

namespace {

QString g_folder;
const QString kReader = QStringLiteral("bench_reader");

} // namespace

int run(int argc, char **argv, const std::function<void(const QString &folder)> &prepare)
{
    QCoreApplication app(argc, argv);
    const QString base = qEnvironmentVariable("BENCH_APP_DIR");
    // The six X's are replaced by a unique suffix. The folder is removed when dir leaves scope, so
    // everything using it has to happen inside run().
    QTemporaryDir dir((base.isEmpty() ? QDir::tempPath() : base) + QLatin1Char('/')
                      + QCoreApplication::applicationName() + QStringLiteral("-XXXXXX"));
    if (!dir.isValid())
        return 1;
    g_folder = dir.path();
    qputenv("TAVORA_APP_DIR", dir.path().toUtf8());
    if (prepare)
        prepare(dir.path());

    // The first report starts the writer thread, which creates the file and its table.
    CoreKit::Instance()->report(QStringLiteral("BENCH"), {{QStringLiteral("function"), QStringLiteral("main")}});
    {
        // The connection stays registered under its name after this block, and storedRecords()
        // finds it by that name. Qt ties it to this thread, so the counting must happen here too.
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kReader);
        reader.setDatabaseName(dir.filePath(QStringLiteral("log.db")));
        reader.open();
    }
    waitForRecords(1);

    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

QString appFolder()
{
    return g_folder;
}

// An empty table gives NULL and a missing one a failed query. Both yield 0, so polling may begin
// before the writer has created the table.
qint64 storedRecords()
{
    QSqlQuery query(QSqlDatabase::database(kReader));
    return query.exec(QStringLiteral("SELECT max(id) FROM log_table")) && query.next() ? query.value(0).toLongLong()
                                                                                      : 0;
}

// There is no timeout: count must be a number the stored records will really reach, or the loop
// does not end.
void waitForRecords(qint64 count)
{
    while (storedRecords() < count)
        QThread::usleep(200);
}

} // namespace benchsupport
