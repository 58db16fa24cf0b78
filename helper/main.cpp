// The helper's entry: one argument naming one task, exit code 0 on every path.
#include <helper/helperrun.h>

#include <corekit/dealcrash.h>
#include <corekit/resourcefiles.h>
#include <corekit/translators.h>

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    totalcommon::enableSystemGenerateDump(QStringLiteral("helper.exe"));
    QApplication app(argc, argv);
    installTranslators(&app, QStringLiteral("helper"));
    // The images lie beside the programs, as the main program's do; a missing file is ignored.
    ResourceFiles::registerFiles(QCoreApplication::applicationDirPath(),
                                 {QStringLiteral("appres.rcc"), QStringLiteral("reward.rcc"), QStringLiteral("tavora.rcc")});
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/common/helper.png")));

    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    HelperRun run(argument);
    QObject::connect(&run, &HelperRun::ended, &app, [] { QCoreApplication::exit(0); });
    if (run.start())
        QApplication::exec();
    return 0;
}
