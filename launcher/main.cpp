// The launcher: starts the main program with its own arguments and those kept in the ini file,
// and ends at once. It links no shared library of ours, so that it can undo an update cut short
// whatever state that left the installation's libraries in.
#include "src/storedarguments.h"

#include <appfolder/appfolder.h>
#include <corekit/commonconstants.h>
#include <packagecheck/updatejournal.h>

#include <QDebug>
#include <QGuiApplication>
#include <QProcess>

int main(int argc, char **argv)
{
    if (argc < 1)
        return -1;
    QGuiApplication app(argc, argv);

    // An update cut short is undone before the main program can meet it half-applied.
    const QString appFolder = appfolder::resolve();
    const packagecheck::Recovery recovery = packagecheck::recoverInterruptedUpdate(appFolder);
    if (recovery == packagecheck::Recovery::RolledBack)
        qDebug() << "launcher: an interrupted update was undone";
    else if (recovery == packagecheck::Recovery::Finished)
        qDebug() << "launcher: an interrupted update was finished";
    else if (recovery == packagecheck::Recovery::Failed)
        qDebug() << "launcher: an interrupted update could not be undone";

    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments += storedArguments(appFolder + QLatin1Char('/') + FileName::Ini);
    // "tavora.exe" is the file "tavora" beside the launcher; whether it starts is not looked at.
    QString program = ProgramName::MainExe;
    program.chop(4);
    QProcess::startDetached(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, arguments);
    return 0;
}
