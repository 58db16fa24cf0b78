// Processes by id and by executable name, read from /proc and ended with signals.
#include <corekit/systemutils.h>

#include <corekit/corekit.h>

#include <QByteArray>
#include <QFile>
#include <QVector>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace totalcommon {

namespace {

const QString kModule = QStringLiteral("corekit");

// "pusher.exe" and "PUSHER" name the same program.
QString comparableName(QString name)
{
    name = name.trimmed();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name.toLower();
}

QByteArray procPath(pid_t pid, const char *leaf)
{
    return QByteArray("/proc/") + QByteArray::number(pid) + '/' + leaf;
}

// The state letter of /proc/<pid>/stat ('Z' for a zombie); 0 when the process is gone.
char processState(pid_t pid)
{
    FILE *file = std::fopen(procPath(pid, "stat").constData(), "re");
    if (!file)
        return 0;
    char buffer[512];
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[read] = 0;
    // The command name in parentheses may itself hold ") ", so the state follows the last ')'.
    const char *close = std::strrchr(buffer, ')');
    return (close && close[1] == ' ') ? close[2] : 0;
}

bool hasEnded(pid_t pid)
{
    const char state = processState(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

// The file name of the process's executable. A file replaced since the start (an update) is
// still the same program: the kernel's " (deleted)" mark is dropped.
QString executableFileName(pid_t pid)
{
    char target[4096];
    const ssize_t length = ::readlink(procPath(pid, "exe").constData(), target, sizeof target - 1);
    if (length <= 0)
        return QString();
    QByteArray path(target, int(length));
    static const QByteArray deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
}

// The processes of this user whose executable has the name, in /proc order. False when /proc
// cannot be read.
bool findProcesses(const QString &exeName, bool stopAtFirst, QVector<pid_t> &found)
{
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return false;
    const QString wanted = comparableName(exeName);
    const uid_t user = ::geteuid();
    while (dirent *entry = ::readdir(dir)) {
        char *end = nullptr;
        const long value = std::strtol(entry->d_name, &end, 10);
        if (value <= 0 || *end != 0)
            continue;
        const pid_t pid = pid_t(value);
        struct stat info;
        if (::stat(procPath(pid, "").constData(), &info) != 0 || info.st_uid != user)
            continue;
        const QString name = executableFileName(pid);
        if (name.isEmpty() || comparableName(name) != wanted || hasEnded(pid))
            continue;
        found.append(pid);
        if (stopAtFirst)
            break;
    }
    ::closedir(dir);
    return true;
}

} // namespace

bool isProcessRunning(int processId)
{
    // kill(0, ...) and negative ids address process groups, not a process.
    if (processId <= 0)
        return false;
    return !hasEnded(pid_t(processId));
}

bool isProcessRunning(const QString &exeName, int *count)
{
    QVector<pid_t> found;
    if (!findProcesses(exeName, count == nullptr, found)) {
        CoreKit::Instance()->logMsg(
            QStringLiteral("totalcommon::isProcessRunning--false----opendir(/proc)--%1").arg(errno), kModule);
        return false;
    }
    if (!count)
        return !found.isEmpty();
    *count = found.size();
    CoreKit::Instance()->logMsg(QStringLiteral("totalcommon::isProcessRunning--nRunningCount:%1").arg(*count),
                                kModule);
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

} // namespace totalcommon
