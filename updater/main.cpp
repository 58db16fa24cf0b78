// The updater: applies the downloaded update folder over the installation and, when asked, starts
// the launcher again.
#include "src/updaterun.h"

#include <corekit/commonconstants.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>
#include <corekit/translators.h>

#include <QApplication>

namespace {
// How long an ended program may take to be gone before the update gives up.
const int EndWaitMs = 5000;
} // namespace

int main(int argc, char **argv)
{
    // The application object comes first here: the process helpers log through corekit, which
    // finds the application folder through it.
    QApplication app(argc, argv);
    // Only this installation's programs: another installation's run on.
    const QString installFolder = QCoreApplication::applicationDirPath();
    QStringList stillRunning;
    for (const QString &program : {ProgramName::MainExe, ProgramName::PusherExe, ProgramName::HelperExe}) {
        if (!totalcommon::killProcessByName(program, installFolder, EndWaitMs))
            stillRunning.append(totalcommon::programFileName(program));
    }
    installTranslators(&app, QStringLiteral("updater"));

    UpdateRun run(totalcommon::applicationFolder(), installFolder);
    return run.exec(QCoreApplication::arguments().mid(1), stillRunning);
}
