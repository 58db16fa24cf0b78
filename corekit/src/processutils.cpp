// Processes by id and by executable name, read from /proc and ended with signals.
#include <corekit/systemutils.h>

#include <corekit/corekit.h>

#include "procfs.h"

#include <QFileInfo>
#include <QVector>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace totalcommon {

namespace {

const QString kProcessLogModule = QStringLiteral("corekit");

// The live processes of this user whose executable has the name (and, when a folder is given,
// lies in that folder), in ascending id order. False when /proc cannot be read: the calling
// process itself is always listed otherwise.
bool findProcesses(const QString &exeName, bool stopAtFirst, QVector<pid_t> &found, const QString &folder = QString())
{
    const QList<procfs::ProcessEntry> processes = procfs::sameUserProcesses();
    if (processes.isEmpty())
        return false;
    for (const procfs::ProcessEntry &process : processes) {
        if (!procfs::sameProgramName(process.fileName, exeName.trimmed()) || !procfs::isAlive(process.pid))
            continue;
        if (!folder.isEmpty() && QFileInfo(process.folder).canonicalFilePath() != folder)
            continue;
        found.append(pid_t(process.pid));
        if (stopAtFirst)
            break;
    }
    return true;
}

} // namespace

QString programFileName(const QString &exeName)
{
    return exeName.endsWith(QLatin1String(".exe")) ? exeName.left(exeName.size() - 4) : exeName;
}

QString installedProgramPath(const QString &exeName, const QString &applicationFolder, const QString &programsFolder)
{
    const QString file = programFileName(exeName);
    const QString inApplication = applicationFolder + QLatin1Char('/') + file;
    if (!applicationFolder.isEmpty() && QFileInfo(inApplication).isFile())
        return inApplication;
    return programsFolder + QLatin1Char('/') + file;
}

bool isProcessRunning(int processId)
{
    // kill(0, ...) and negative ids address process groups, not a process.
    if (processId <= 0)
        return false;
    return procfs::isAlive(processId);
}

bool isProcessRunning(const QString &exeName, int *count)
{
    QVector<pid_t> found;
    if (!findProcesses(exeName, count == nullptr, found)) {
        CoreKit::Instance()->logMsg(
            QStringLiteral("totalcommon::isProcessRunning--false----/proc unreadable--%1").arg(errno), kProcessLogModule);
        return false;
    }
    if (!count)
        return !found.isEmpty();
    *count = found.size();
    CoreKit::Instance()->logMsg(QStringLiteral("totalcommon::isProcessRunning--nRunningCount:%1").arg(*count),
                                kProcessLogModule);
    return *count > 0;
}

bool isProcessRunningIn(const QString &exeName, const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    QVector<pid_t> found;
    return findProcesses(exeName, true, found, canonical) && !found.isEmpty();
}

void killProcessByName(const QString &exeName, bool spareSelf)
{
    QVector<pid_t> found;
    if (!findProcesses(exeName, false, found))
        return;
    const pid_t self = ::getpid();
    bool killSelf = false;
    for (const pid_t pid : qAsConst(found)) {
        if (pid == self)
            killSelf = !spareSelf;
        else
            ::kill(pid, SIGKILL);
    }
    if (killSelf)
        ::kill(self, SIGKILL);
}

} // namespace totalcommon
