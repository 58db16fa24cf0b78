// The updater's run in its order: undo a cut-short update, check the start, clean up, update, restart.
#include "updaterun.h"

#include "description.h"
#include "folderfiles.h"
#include "tipsmessage.h"
#include "updaterrules.h"

#include <packagecheck/packagecheck.h>

#include <corekit/commonconstants.h>
#include <corekit/systemutils.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace {

// Drives one update from start to exit code. exec() first settles what the journal says about an
// earlier run, then checks its preconditions, clears old backups and hands the package folder
// named in the ini file to copyUpdateFiles(). The ini file and the journal belong to m_appFolder,
// while the files being replaced lie under m_installFolder. Failures return -1 after a message and
// a try at the updater script; success returns 0, with the launcher started if it was asked for.
const QString UpdateFolderKey = QStringLiteral("/http/update-forder");
// "updater.bat" of the installation: a POSIX shell script here.
const QString UpdaterScript = QStringLiteral("updater.sh");

QString absoluteFolder(const QString &folder)
{
    // A relative folder is resolved against the working directory once, here, so that a later
    // change of that directory cannot move the update. Cleaning also drops a trailing slash, as
    // file names are joined on with their own.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

// m_journal is built from m_appFolder, so the class must declare m_appFolder before it: members
// are initialised in declaration order, not in the order written here.
UpdateRun::UpdateRun(const QString &appFolder, const QString &installFolder)
    : m_appFolder(absoluteFolder(appFolder))
    , m_installFolder(absoluteFolder(installFolder))
    , m_journal(m_appFolder)
{
}

int UpdateRun::exec(const QStringList &arguments, const QStringList &stillRunning)
{
    // An update cut short earlier is undone, or finished, before anything else.
    const packagecheck::Recovery recovery = packagecheck::recoverInterruptedUpdate(m_appFolder);
    if (recovery != packagecheck::Recovery::Nothing)
        qDebug().noquote() << "updater: an interrupted update was" << (recovery == packagecheck::Recovery::Failed ? "not undone" : "settled");
    // Going on would put a new update on top of a half-undone one, whose journal still exists and
    // would make begin() refuse.
    if (recovery == packagecheck::Recovery::Failed)
        return failRun(tr("update failed! \n reason: the previous update could not be undone!"));
    // Nothing is touched while a program of the installation still runs.
    if (!stillRunning.isEmpty())
        return failRun(tr("update failed! \n reason: '%1' did not end!").arg(stillRunning.first()));
    if (arguments.isEmpty())
        return failRun(tr("update failed! reason: the arguments of updter.exe is wrong!"));
    const bool startLauncher = updaterrules::launcherAsked(arguments);

    // This must follow the recovery, which may need these backups to restore files. It must also
    // precede the copy, since putInPlace() fails on a target whose backup name is taken.
    removeLeftoverBackups();

    const QString folderName =
        QSettings(m_appFolder + QLatin1Char('/') + FileName::Ini, QSettings::IniFormat).value(UpdateFolderKey).toString();
    if (folderName.isEmpty())
        return failRun(tr("update failed! reason: updater folder is not exist!"));
    // copyUpdateFiles() has already told the user what went wrong, so this branch does the rest of
    // failRun() without a second message.
    if (!copyUpdateFiles(m_appFolder + QLatin1Char('/') + folderName, m_installFolder)) {
        startUpdaterBatch();
        QFile::remove(m_installFolder + QLatin1Char('/') + DescriptionFileName);
        return -1;
    }

    // Removed on success only: after a failure the presence of this backup is what makes
    // startUpdaterBatch() run the script.
    QFile::remove(m_installFolder + QLatin1Char('/') + updaterrules::updaterBackupFile());
    if (startLauncher) {
        const QString launcher = m_installFolder + QLatin1Char('/') + totalcommon::programFileName(ProgramName::LauncherExe);
        qDebug().noquote() << "updater: starting" << launcher;
        // Detached, so that the launcher outlives the updater, which is about to return.
        QProcess::startDetached(launcher, QStringList());
    }
    // The package's description came over with its other files.
    QFile::remove(m_installFolder + QLatin1Char('/') + DescriptionFileName);
    qDebug() << "updater: the update is complete";
    return 0;
}

int UpdateRun::failRun(const QString &message)
{
    // The call blocks until the user closes the box, so the script starts only afterwards.
    showTipsMessage(message);
    startUpdaterBatch();
    QFile::remove(m_installFolder + QLatin1Char('/') + DescriptionFileName);
    return -1;
}

void UpdateRun::removeLeftoverBackups()
{
    // The backups of an update still in its journal belong to it, not to the clean-up.
    QStringList kept;
    packagecheck::UpdateJournal open(m_appFolder);
    if (open.load())
        kept = open.backupFiles();
    for (const FolderFile &file : folderFiles(m_installFolder)) {
        const QString path = m_installFolder + file.relativeFolder + QLatin1Char('/') + file.name;
        // The comparison is on plain strings; it works because the journal's targets are also
        // built from m_installFolder, the relative folder and the name.
        if (!updaterrules::isLeftoverBackup(file.name) || kept.contains(path))
            continue;
        qDebug().noquote() << "updater: removing the leftover backup" << path;
        QFile::remove(path);
    }
}

void UpdateRun::startUpdaterBatch()
{
    // Without a backup of the updater itself there is nothing for the script to act on, and the
    // call does nothing.
    if (!QFileInfo::exists(m_installFolder + QLatin1Char('/') + updaterrules::updaterBackupFile()))
        return;
    qDebug().noquote() << "updater: starting" << UpdaterScript;
    // The script gets the installation folder as its first argument. Passed as a list, paths with
    // spaces need no quoting.
    QProcess::startDetached(QStringLiteral("/bin/sh"),
                            {m_installFolder + QLatin1Char('/') + UpdaterScript, m_installFolder});
}

QString UpdateRun::checkFailureMessage(const packagecheck::Verdict &verdict)
{
    using packagecheck::Failure;
    // Only the failures tied to a single file read verdict.file. A passed verdict falls through to
    // the empty text at the end.
    switch (verdict.failure) {
    case Failure::None:
        break;
    case Failure::PublicKey:
        return tr("update failed! \n reason: the update key of the installation is missing or unusable!");
    case Failure::MissingSignature:
        return tr("update failed! \n reason: the package signature is missing!");
    case Failure::MissingManifest:
        return tr("update failed! \n reason: the package manifest is missing!");
    case Failure::WrongSignature:
        return tr("update failed! \n reason: the package signature is wrong!");
    case Failure::MalformedManifest:
        return tr("update failed! \n reason: the package manifest is malformed!");
    case Failure::UnlistedFile:
        return tr("update failed! \n reason: '%1' is not listed in the package!").arg(verdict.file);
    case Failure::MissingFile:
        return tr("update failed! \n reason: '%1' is missing from the package!").arg(verdict.file);
    case Failure::WrongDigest:
        return tr("update failed! \n reason: the digest of '%1' is wrong!").arg(verdict.file);
    }
    return QString();
}
