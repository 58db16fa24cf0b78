// The dump writer: "dumper <process id> <thread id> <crash record address>", started by the crash
// handler of a crashing program; leaves a "*.dmp" in the "crash" folder of the application folder.
#include "dumpwriter.h"

#include <appfolder/appfolder.h>

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    bool pidOk = false;
    bool tidOk = false;
    bool addressOk = false;
    const qint64 processId = args.at(1).toLongLong(&pidOk);
    const qint64 threadId = args.at(2).toLongLong(&tidOk);
    QString address = args.at(3);
    if (address.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        address = address.mid(2);
    const quint64 recordAddress = address.toULongLong(&addressOk, 16);
    if (!pidOk || !tidOk || !addressOk || processId <= 0)
        return 2;

    DumpWriter writer(processId, threadId, recordAddress,
                      appfolder::resolve() + QStringLiteral("/crash"));
    return writer.write().isEmpty() ? 1 : 0;
}
