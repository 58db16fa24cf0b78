// Test installations of the maintenance programs.
#include <testsupport/testinstallation.h>

#include <corekit/systemutils.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <csignal>

#include <unistd.h>

namespace testinstallation {

namespace {

// What the programs write as they run: not part of the installation's state.
bool isRuntimeFile(const QString &relative)
{
    // Only the first path part counts for the folders: log/a.txt is left out, logs/a.txt stays in.
    // The prefix log.db also covers files such as log.db-wal.
    const QString top = relative.section(QLatin1Char('/'), 0, 0);
    return top == QLatin1String("log") || top == QLatin1String("crash") || relative.startsWith(QLatin1String("log.db"))
           || relative.endsWith(QLatin1String(".lock"))
           || relative.endsWith(QLatin1String(".args"));
}

bool copyInto(const QString &from, const QString &to)
{
    // QFile::copy doesn't overwrite, so an existing target has to go first; if the copy then
    // fails, the old file is gone as well.
    QFile::remove(to);
    return QFile::copy(from, to);
}

// True only for a normal end with exit code 0 within 120 s. The text of errorString() is appended
// after a good run too, so output is meant for messages rather than for parsing.
bool runQuietly(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
                      && process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()) + process.errorString();
    return done;
}

QString executableOf(const QString &pid)
{
    // For a running program whose file was removed or replaced, the kernel adds " (deleted)" to
    // the link, 10 characters that are cut off so that the path still compares equal. A link that
    // can't be read gives an empty string.
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    return target;
}

// In /proc the folders named by a number are the processes: 1234 is kept, self and sys are not.
QStringList numericEntries(const QString &folder)
{
    QStringList pids;
    for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        name.toLongLong(&number);
        if (number)
            pids.append(name);
    }
    return pids;
}

bool makePackage(const QStringList &arguments, const QString &updateFolder)
{
    // The archive lives in a temporary folder that goes on return, so it has to be unpacked into
    // updateFolder before that.
    QTemporaryDir work;
    const QString zip = work.filePath(QStringLiteral("package.zip"));
    QString output;
    if (!runPackageTool(QStringList(arguments) << QStringLiteral("--out") << zip, &output)) {
        qWarning().noquote() << "update-package failed:" << output;
        return false;
    }
    return totalcommon::doUncompress(zip, updateFolder);
}

} // namespace

// One text to compare two states of a path by: content hash, permissions in hexadecimal and, for a
// link, its target. A folder is just "folder", so its permissions don't count.
QString fileState(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QStringLiteral("folder");
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A link isn't opened, nor would it be right to follow it here: it keeps the hash of no data
    // and differs by its target. A file that can't be read has that same hash.
    if (!info.isSymLink() && file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex()) + QLatin1Char(' ') + QString::number(int(info.permissions()), 16)
           + (info.isSymLink() ? QStringLiteral(" -> ") + info.symLinkTarget() : QString());
}

// Equal maps mean equal trees, apart from the runtime files. Folders have a slash at the end of
// their key, so a file replaced by a folder of the same name shows up as one key gone and another
// added.
QMap<QString, QString> folderState(const QString &folder)
{
    QMap<QString, QString> files;
    const QDir top(folder);
    // Hidden brings in the dot files and System the broken links, which QDir would otherwise pass
    // over. Linked folders are listed but not entered.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = top.relativeFilePath(info.filePath());
        if (isRuntimeFile(relative))
            continue;
        files.insert(info.isDir() && !info.isSymLink() ? relative + QLatin1Char('/') : relative, fileState(info.filePath()));
    }
    return files;
}

QString binFolder()
{
    return qEnvironmentVariable("TAVORA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
}

// The public key is derived from the private one just written, so the order of the two runs
// matters. If either fails, both paths come back empty, which Installation takes as no key.
KeyPair makeKeyPair(const QString &folder, const QString &name)
{
    const KeyPair keys{QDir(folder).filePath(name + QStringLiteral(".pem")),
                       QDir(folder).filePath(name + QStringLiteral(".pub.pem"))};
    const QString openssl = QStringLiteral("openssl");
    if (!runQuietly(openssl, {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                              QStringLiteral("-out"), keys.privateKey}, nullptr)
        || !runQuietly(openssl, {QStringLiteral("pkey"), QStringLiteral("-in"), keys.privateKey,
                                 QStringLiteral("-pubout"), QStringLiteral("-out"), keys.publicKey}, nullptr))
        return KeyPair();
    return keys;
}

bool writeFile(const QString &path, const QByteArray &content, bool executable)
{
    // Removing the old file first gives the path a file of its own: other hard links to it, such
    // as those newerCopy makes, keep their content.
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    // Set outright, so the umask plays no part: 0644, or 0755 for an executable.
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable)
        mode |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return QFile::setPermissions(path, mode);
}

// Copies the programs and writes their tavora.ini. Nothing is thrown: any step that fails leaves
// m_valid false.
Installation::Installation(Contents contents, const KeyPair &keys)
{
    if (!m_dir.isValid())
        return;
    const QDir bin(binFolder());
    QStringList names;
    if (contents == Whole) {
        names = bin.entryList(QDir::Files);
    } else {
        // The smaller set has the libraries, the translations and just the three files named
        // below.
        names = bin.entryList({QStringLiteral("*.so"), QStringLiteral("*.qm")}, QDir::Files);
        names << QStringLiteral("updater") << QStringLiteral("launcher") << QStringLiteral("updater.sh");
    }
    m_valid = !names.isEmpty();
    // The copy stands before the && so that it runs for each name even after one has failed.
    for (const QString &name : qAsConst(names))
        m_valid = copyInto(bin.filePath(name), filePath(name)) && m_valid;
    if (!keys.publicKey.isEmpty())
        m_valid = copyInto(keys.publicKey, filePath(QStringLiteral("update-key.pem"))) && m_valid;

    QSettings ini(filePath(QStringLiteral("tavora.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("http/update-forder"), QStringLiteral("update"));
    // The main program starts with a message server named and its local log; it connects to
    // nothing before a login.
    ini.setValue(QStringLiteral("msn/domain"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("http/domain"), QStringLiteral("https://127.0.0.1:9"));
    ini.setValue(QStringLiteral("appInfo/client-type"), 2);
    ini.setValue(QStringLiteral("logreport/locallog"), 1);
    // Written out now, so that status() also tells of a failed write.
    ini.sync();
    m_valid = m_valid && ini.status() == QSettings::NoError;
}

// Ends what still runs from the folder before m_dir is destroyed, which happens only after this
// body. Programs are found by the path of their executable, so detached ones are caught without
// their pid being known. The slash at the end of the prefix keeps /tmp/ab/x from matching /tmp/a.
Installation::~Installation()
{
    // Programs the tests started, and those started detached by them (the launcher's main program).
    const QString prefix = QFileInfo(folder()).canonicalFilePath() + QLatin1Char('/');
    QList<qint64> started;
    for (const QString &pid : numericEntries(QStringLiteral("/proc"))) {
        // The links in /proc are resolved paths, hence the canonical prefix. The test process
        // itself is spared.
        if (executableOf(pid).startsWith(prefix) && pid.toLongLong() != ::getpid()) {
            ::kill(pid_t(pid.toLongLong()), SIGKILL);
            started.append(pid.toLongLong());
        }
    }
    QElapsedTimer waited;
    waited.start();
    // SIGKILL takes effect a little later, so this waits until the processes are gone, at most 10
    // s for all of them together.
    while (!started.isEmpty() && waited.elapsed() < 10000) {
        started.erase(std::remove_if(started.begin(), started.end(),
                                     [](qint64 pid) { return !totalcommon::isProcessRunning(int(pid)); }),
                      started.end());
        QThread::msleep(20);
    }
}

QString Installation::filePath(const QString &relative) const
{
    return m_dir.filePath(relative);
}

void Installation::setIni(const QString &key, const QString &value) const
{
    // The change is written when ini is destroyed on return, so a program started after the call
    // reads the new value.
    QSettings ini(filePath(QStringLiteral("tavora.ini")), QSettings::IniFormat);
    ini.setValue(key, value);
}

void Installation::removeIni(const QString &key) const
{
    QSettings ini(filePath(QStringLiteral("tavora.ini")), QSettings::IniFormat);
    // QSettings also removes the keys below this one: removing http would take http/domain with
    // it.
    ini.remove(key);
}

// Counts lines, not hits: a line with text in it twice counts once. Without a log folder the
// result is 0.
int Installation::logLines(const QByteArray &text) const
{
    int lines = 0;
    const QDir logs(filePath(QStringLiteral("log")));
    for (const QString &name : logs.entryList({QStringLiteral("tavora-*.log")}, QDir::Files)) {
        QFile log(logs.filePath(name));
        if (!log.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : log.readAll().split('\n'))
            lines += line.contains(text) ? 1 : 0;
    }
    return lines;
}

// Builds a second tree out of hard links, which is quick but shares each file with the
// installation. To change a file in the copy, replace it as writeFile and placeStandIn do; writing
// into it in place would change the installation too. Symbolic links and empty folders aren't
// carried over.
QString Installation::newerCopy(QTemporaryDir &into) const
{
    const QDir top(folder());
    QDirIterator it(folder(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = top.relativeFilePath(from);
        if (isRuntimeFile(relative))
            continue;
        const QString to = into.filePath(relative);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // Fails across file systems and when the target exists, so into has to be on the same one
        // and can take only one copy. The links made before a failure stay there.
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            return QString();
    }
    return into.path();
}

bool runPackageTool(const QStringList &arguments, QString *output)
{
    // The tool's path is compiled in through the macro; python3 has to be on the PATH.
    return runQuietly(QStringLiteral("python3"), QStringList{QStringLiteral(TAVORA_UPDATE_PACKAGE_TOOL)} + arguments,
                      output);
}

bool makeIncrement(const QString &older, const QString &newer, const QString &privateKey, const QString &updateFolder)
{
    return makePackage({QStringLiteral("increment"), QStringLiteral("--old"), older, QStringLiteral("--new"), newer,
                        QStringLiteral("--key"), privateKey},
                       updateFolder);
}

bool makeWhole(const QString &newer, const QString &privateKey, const QString &updateFolder)
{
    return makePackage({QStringLiteral("whole"), QStringLiteral("--new"), newer, QStringLiteral("--key"), privateKey},
                       updateFolder);
}

QString standInProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/maintenance_standin");
}

bool placeStandIn(const QString &path)
{
    // Removed first because QFile::copy doesn't overwrite; this also works while the old program
    // is still running.
    QFile::remove(path);
    return QFile::copy(standInProgram(), path)
           && QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

QStringList standInArguments(const QString &path)
{
    QFile notes(path + QStringLiteral(".args"));
    if (!notes.open(QIODevice::ReadOnly))
        return QStringList();
    // Each argument ends with a line end: "a\nb\n" splits into a, b and an empty piece, which is
    // dropped. An argument with a line end in it comes back as two.
    QStringList lines = QString::fromLocal8Bit(notes.readAll()).split(QLatin1Char('\n'));
    lines.removeLast(); // after the last argument's line end
    return lines;
}

QList<qint64> processesOf(const QString &executable)
{
    const QString real = QFileInfo(executable).canonicalFilePath();
    QList<qint64> found;
    for (const QString &pid : numericEntries(QStringLiteral("/proc"))) {
        // The check for an empty path is needed: a link that can't be read is empty too and would
        // equal the path of a missing executable.
        if (!real.isEmpty() && executableOf(pid) == real && totalcommon::isProcessRunning(pid.toInt()))
            found.append(pid.toLongLong());
    }
    std::sort(found.begin(), found.end());
    return found;
}

QStringList processArguments(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    // Arguments in cmdline each end with a zero byte, and the first is the program's own name, so
    // the loop starts at 1: "prog\0-a\0b\0" gives -a and b.
    QList<QByteArray> parts = file.readAll().split('\0');
    if (!parts.isEmpty())
        parts.removeLast(); // after the last argument's terminator
    QStringList arguments;
    for (int i = 1; i < parts.size(); ++i)
        arguments.append(QString::fromLocal8Bit(parts.at(i)));
    return arguments;
}

} // namespace testinstallation
