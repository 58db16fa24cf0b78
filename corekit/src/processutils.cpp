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

// The live processes of this user whose executable has the name (and, with a folder, lies in
// it or below it), in ascending id order. False when /proc cannot be read: the calling process
// itself is always listed otherwise.
bool findProcesses(const QString &exeName, bool stopAtFirst, QVector<pid_t> &found,
                   const QString &canonicalFolder = QString())
{
    const QList<procfs::ProcessEntry> processes = procfs::sameUserProcesses();
    if (processes.isEmpty())
        return false;
    const QString folderPrefix = canonicalFolder.endsWith(QLatin1Char('/')) ? canonicalFolder
                                                                              : canonicalFolder + QLatin1Char('/');
    for (const procfs::ProcessEntry &process : processes) {
        if (!procfs::sameProgramName(process.fileName, exeName.trimmed()) || !procfs::isAlive(process.pid))
            continue;
        if (!canonicalFolder.isEmpty() && !process.path.startsWith(folderPrefix))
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
    // /proc shows the executable's real path: the folder is compared the same way.
    const QString folder = QFileInfo(installFolder).canonicalFilePath();
    if (folder.isEmpty())
        return true; // no such folder: no program of it can run
    QVector<pid_t> found;
    if (!findProcesses(exeName, false, found, folder))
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
