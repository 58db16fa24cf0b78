// The log daemon's entry: no arguments, no window; it runs until the main program is gone.
#include <watchkeeper/creportlog.h>

#include <corekit/dealcrash.h>
#include <corekit/resourcefiles.h>

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    totalcommon::enableSystemGenerateDump(QStringLiteral("watchkeeper.exe"));
    QApplication app(argc, argv);
    // The images lie beside the programs, as the main program's do.
    ResourceFiles::registerFiles(QCoreApplication::applicationDirPath(), {QStringLiteral("tavora.rcc")});
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/common/daemon.png")));
    CReportLog::instance();
    return QApplication::exec();
}
