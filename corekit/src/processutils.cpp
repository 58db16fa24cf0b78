// Processes by id and by executable name, read from /proc and ended with signals.
#include <corekit/systemutils.h>

#include <corekit/corekit.h>

#include "procfs.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace totalcommon {

namespace {

const QString kProcessLogModule = QStringLiteral("corekit");

// How deep a folder-bound look-up finds a program: right in the folder (the programs beside one
// another), or anywhere below it too (every program an installation holds).
enum class Depth { InFolder, InOrBelow };

// The folder as /proc shows executables: links resolved (their real paths), with a trailing '/';
// empty when there is no such folder.
QString procFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || canonical.endsWith(QLatin1Char('/')))
        return canonical;
    return canonical + QLatin1Char('/');
}

// Whether the executable's path lies in the folder (one of procFolder) as deep as the depth says.
bool liesIn(const QString &executable, const QString &folder, Depth depth)
{
    if (!executable.startsWith(folder))
        return false;
    return depth == Depth::InOrBelow || executable.indexOf(QLatin1Char('/'), folder.size()) < 0;
}

// The live processes of this user whose executable has the name (and, with a folder of
// procFolder, lies in it as the depth says), in ascending id order. False when /proc cannot be
// read: the calling process itself is always listed otherwise.
bool findProcesses(const QString &exeName, bool stopAtFirst, QVector<pid_t> &found,
                   const QString &folder = QString(), Depth depth = Depth::InFolder)
{
    const QList<procfs::ProcessEntry> processes = procfs::sameUserProcesses();
    if (processes.isEmpty())
        return false;
    for (const procfs::ProcessEntry &process : processes) {
        if (!procfs::sameProgramName(process.fileName, exeName.trimmed()) || !procfs::isAlive(process.pid))
            continue;
        if (!folder.isEmpty() && !liesIn(process.path, folder, depth))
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
    const QString inFolder = procFolder(folder);
    if (inFolder.isEmpty())
        return false;
    QVector<pid_t> found;
    return findProcesses(exeName, true, found, inFolder, Depth::InFolder) && !found.isEmpty();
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

bool killProcessByName(const QString &exeName, const QString &installFolder, int waitMs)
{
    const QString folder = procFolder(installFolder);
    if (folder.isEmpty())
        return true; // no such folder: no program of it can run
    QVector<pid_t> found;
    if (!findProcesses(exeName, false, found, folder, Depth::InOrBelow))
        return false;
    found.removeAll(::getpid());
    for (const pid_t pid : qAsConst(found))
        ::kill(pid, SIGKILL);

    // An ended process is gone at once as a rule; one in uninterruptible sleep (a hung disk,
    // a frozen group) only when the kernel lets it go.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        found.erase(std::remove_if(found.begin(), found.end(), [](pid_t pid) { return !procfs::isAlive(pid); }),
                    found.end());
        if (found.isEmpty())
            return true;
        if (waited.elapsed() >= waitMs) {
            CoreKit::Instance()->logMsg(QStringLiteral("totalcommon::killProcessByName--%1 of %2 still running--%3")
                                            .arg(found.size())
                                            .arg(exeName, folder),
                                        kProcessLogModule);
            return false;
        }
        QThread::msleep(20);
    }
}

} // namespace totalcommon
