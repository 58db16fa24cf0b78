// The pusher's entry: one argument, the main program's process id; the main object lives until
// the event loop returns.
#include <pusher/pusher.h>
#include <pusher/pusherrules.h>

#include <corekit/corekit.h>
#include <corekit/dealcrash.h>
#include <corekit/reportconstants.h>
#include <corekit/resourcefiles.h>
#include <corekit/totalcommon.h>
#include <corekit/translators.h>

#include <QApplication>
#include <QIcon>
#include <QSettings>

namespace {

void reportMain(const QString &result)
{
    CoreKit::Instance()->report(ReportCategory::Pusher,
                                {{ReportKey::Function, QStringLiteral("main")}, {QStringLiteral("result"), result}});
}

} // namespace

int main(int argc, char *argv[])
{
    totalcommon::enableSystemGenerateDump(QStringLiteral("pusher.exe"));
    QApplication app(argc, argv);
    // A parent id of 0 or below names no process: such a pusher would never notice its end.
    const int parentPid = argc == 2 ? pusherrules::parentPid(QString::fromLocal8Bit(argv[1])) : 0;
    if (parentPid == 0) {
        reportMain(QStringLiteral("the arguments of pusher is wrong!"));
        return 0;
    }
    reportMain(QStringLiteral("the pusher is starting!"));

    installTranslators(&app, QStringLiteral("pusher"));
    // The images lie beside the programs; a file that fails to register is ignored.
    ResourceFiles::registerFiles(QCoreApplication::applicationDirPath(),
                                 {QStringLiteral("appres.rcc"), QStringLiteral("reward.rcc"), QStringLiteral("pusher.rcc")});
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pusher/start.png")));

    QSettings *ini = CoreKit::Instance()->globalSettings();
    DealCrash::instance()->setUploadArgs(true, ini->value(QStringLiteral("/http/domain")).toString(),
                                         ini->value(QStringLiteral("/appInfo/client-type")).toInt(), QStringLiteral("-1"),
                                         totalcommon::applicationFolder());
    DealCrash::instance()->setMessageBoxTipArg(true, true, QCoreApplication::translate("pusher", "pusher crash!restarting..."),
                                               nullptr);
    installApplicationCrashHandler();

    int exitCode = 0;
    {
        pusher mainObject(parentPid);
        QApplication::setQuitOnLastWindowClosed(false);
        exitCode = QApplication::exec();
    }
    return exitCode;
}
