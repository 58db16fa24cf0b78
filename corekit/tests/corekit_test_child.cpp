// Child process of the corekit tests: writes log lines or report records into TAVORA_APP_DIR.
//   lines <tag> <count> <go-file>   waits for the go-file, then writes <count> lines
//   report <count>                  writes <count> ACTION records and exits normally
//   modules                         one line of the module "file", one of "CLogHelper"
//   lock <lock-file> <trace> <tag> <count> <go-file>
//                                   <count> times: take the writer lock, append "<tag>+" and,
//                                   a moment later, "<tag>-" to the trace in two writes
#include "crossprocesslock.h"

#include <corekit/corekit.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool waitForFile(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (timer.elapsed() > 30000)
            return false;
        QThread::msleep(2);
    }
    return true;
}

void appendLine(int fd, const QByteArray &line)
{
    if (::write(fd, line.constData(), size_t(line.size())) != line.size())
        ::_exit(4);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    CoreKit *kit = CoreKit::Instance();

    if (args.size() == 4 && args.at(0) == QLatin1String("lines")) {
        const QString tag = args.at(1);
        const int count = args.at(2).toInt();
        if (!waitForFile(args.at(3)))
            return 3;
        // Long lines make torn writes likely if the writers were not serialised.
        const QString padding(300, QLatin1Char('x'));
        for (int i = 0; i < count; ++i)
            kit->logMsg(QStringLiteral("%1-%2-%3").arg(tag).arg(i).arg(padding), QStringLiteral("X"));
        return 0;
    }
    if (args.size() == 2 && args.at(0) == QLatin1String("report")) {
        const int count = args.at(1).toInt();
        for (int i = 0; i < count; ++i)
            kit->logReport_ACTION({QStringLiteral("Child::main"), QStringLiteral("click"), i});
        return 0; // the records still queued are stored when the application object goes
    }
    if (args.size() == 1 && args.at(0) == QLatin1String("modules")) {
        kit->logMsg(QStringLiteral("only-in-file"), QStringLiteral("file"));
        kit->logMsg(QStringLiteral("in-file-and-console"), QStringLiteral("CLogHelper"));
        return 0;
    }
    if (args.size() == 6 && args.at(0) == QLatin1String("lock")) {
        CrossProcessLock lock(args.at(1));
        const int fd = ::open(QFile::encodeName(args.at(2)).constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
        const QByteArray tag = args.at(3).toUtf8();
        const int count = args.at(4).toInt();
        if (fd < 0 || !waitForFile(args.at(5)))
            return 3;
        for (int i = 0; i < count; ++i) {
            if (!lock.acquire())
                return 5;
            appendLine(fd, tag + "+\n");
            ::usleep(200);
            appendLine(fd, tag + "-\n");
            lock.release();
        }
        ::close(fd);
        return 0;
    }
    return 2;
}
