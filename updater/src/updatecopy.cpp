// The update itself: the package check, the copies beside their targets, the renames into place
// with backups, the deletions; every change noted in the journal before it is made.
#include "updaterun.h"

#include "description.h"
#include "folderfiles.h"
#include "tipsmessage.h"
#include "updaterrules.h"

#include <packagecheck/packagecheck.h>

#include <corekit/commonconstants.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace {

using packagecheck::UpdateJournal;

const QString TrashFolderName = QStringLiteral("DeleteBackupFolder");

// Tests cut a run short at a named point ("staged", "renamed:<n>") as a crash or a power cut would.
void haltIfAsked(const QString &point)
{
    if (qEnvironmentVariable("TAVORA_UPDATER_HALT_AT") != point)
        return;
    qDebug().noquote() << "updater: halted at" << point;
    ::raise(SIGKILL);
}

// A copy that is on the disk, with the source's permissions, before anything is renamed to it.
bool copySynced(const QString &source, const QString &target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(chunk.data(), chunk.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (out.write(chunk.constData(), read) != read)
            return false;
    }
    return out.flush() && ::fsync(out.handle()) == 0 && out.setPermissions(in.permissions());
}

// The target keeps its content under the backup name; the new file then takes the target's name
// in one rename, so that the name is never missing. Without hard links the target is renamed.
bool keepBackup(const QString &target)
{
    const QString backup = packagecheck::backupName(target);
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    return errno != EEXIST && !packagecheck::pathPresent(backup) && packagecheck::renameOver(target, backup);
}

} // namespace

bool UpdateRun::copyUpdateFiles(const QString &updateFolder, const QString &appFolder)
{
    const QVector<FolderFile> files = folderFiles(updateFolder);
    if (files.isEmpty()) {
        QDir(updateFolder).removeRecursively();
        showTipsMessage(tr("update failed! reason: updater package is empty!"));
        return false;
    }
    // Before any file of the installation is touched, the package proves where it comes from.
    const packagecheck::Verdict verdict = packagecheck::checkPackage(
        updateFolder, packagecheck::publicKeyFile(m_appFolder + QLatin1Char('/') + FileName::Ini, m_installFolder),
        appFolder);
    if (!verdict.passed()) {
        QDir(updateFolder).removeRecursively();
        showTipsMessage(checkFailureMessage(verdict));
        return false;
    }

    QList<PlannedFile> planned;
    for (const FolderFile &file : files) {
        if (updaterrules::isUpdaterFile(file.name) || (file.relativeFolder.isEmpty() && packagecheck::isCheckFile(file.name)))
            continue;
        const QString relative = file.relativeFolder + QLatin1Char('/') + file.name;
        planned.append({file.name, updateFolder + relative, appFolder + relative});
    }
    if (!m_journal.begin(updateFolder)) {
        QDir(updateFolder).removeRecursively();
        showTipsMessage(tr("update failed! \n reason: the update journal cannot be written!"));
        return false;
    }
    if (!stage(planned) || !putInPlace(planned) || !deleteNotNeededFiles(updateFolder))
        return false;
    if (!m_journal.commit())
        return failCopy(tr("update failed! \n reason: the update journal cannot be written!"));
    // Complete: the backups and the update folder go; a removal that fails now is finished by
    // the next start.
    if (!m_journal.finish())
        qDebug() << "updater: the update is complete, its clean-up is left to the next start";
    return true;
}

bool UpdateRun::stage(const QList<PlannedFile> &files)
{
    for (const PlannedFile &file : files) {
        const QString staged = packagecheck::stagedName(file.target);
        // Only what this run makes is noted: the undo removes it again.
        if (!createTargetFolder(QFileInfo(file.target).absolutePath()) || packagecheck::pathPresent(staged)
            || !m_journal.note(UpdateJournal::Step::StagedFile, staged) || !copySynced(file.source, staged))
            return failCopy(tr("update failed! \n reason: copy '%1' failed!").arg(file.name));
    }
    qDebug() << "updater: every file is staged beside its target";
    haltIfAsked(QStringLiteral("staged"));
    return true;
}

bool UpdateRun::createTargetFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink())
        return false; // a file has the name
    // The topmost missing folder is noted, so that the undo removes every folder this run made.
    QString top = folder;
    for (QString parent = QFileInfo(top).absolutePath(); !packagecheck::pathPresent(parent);
         parent = QFileInfo(parent).absolutePath())
        top = parent;
    return m_journal.note(UpdateJournal::Step::CreatedFolder, top) && QDir().mkpath(folder);
}

bool UpdateRun::putInPlace(const QList<PlannedFile> &files)
{
    int renamed = 0;
    for (const PlannedFile &file : files) {
        if (packagecheck::pathPresent(file.target)) {
            const QFileInfo target(file.target);
            if ((target.isDir() && !target.isSymLink()) || packagecheck::pathPresent(packagecheck::backupName(file.target))
                || !m_journal.note(UpdateJournal::Step::ReplacedFile, file.target) || !keepBackup(file.target))
                return failCopy(tr("update failed! \n reason: rename '%1' failed!").arg(file.name));
        } else if (!m_journal.note(UpdateJournal::Step::AddedFile, file.target)) {
            return failCopy(tr("update failed! \n reason: copy '%1' failed!").arg(file.name));
        }
        if (!packagecheck::renameOver(packagecheck::stagedName(file.target), file.target))
            return failCopy(tr("update failed! \n reason: copy '%1' failed!").arg(file.name));
        haltIfAsked(QStringLiteral("renamed:%1").arg(++renamed));
    }
    return true;
}

bool UpdateRun::deleteNotNeededFiles(const QString &updateFolder)
{
    QStringList deleteList;
    QStringList modifyList;
    QStringList addList;
    if (!readDescriptionFile(updateFolder, deleteList, modifyList, addList))
        return failCopy(tr("deleteNotNeededFiles failed! \n reason: description file not exist or open failed!"));
    if (deleteList.isEmpty())
        return true;
    const QString trash = updateFolder + QLatin1Char('/') + TrashFolderName;
    QDir().mkpath(trash);
    for (const QString &entry : qAsConst(deleteList)) {
        const QString failed = tr("deleteNotNeededFiles failed! \n reason: delete file %1 failed!")
                                   .arg(QFileInfo(QDir::cleanPath(entry)).fileName());
        // Deletions stay inside the installation.
        const QString path = updaterrules::deletePath(m_installFolder, entry);
        if (path.isEmpty())
            return failCopy(failed);
        if (!QFileInfo(path).isFile())
            continue;
        const QString moved = trash + QLatin1Char('/') + QFileInfo(path).fileName();
        if (packagecheck::pathPresent(moved) || !m_journal.note(UpdateJournal::Step::TrashedFile, path, moved)
            || !packagecheck::renameOver(path, moved))
            return failCopy(failed);
    }
    QDir(trash).removeRecursively();
    return true;
}

bool UpdateRun::failCopy(const QString &message)
{
    // Undone before the message waits for the user: the installation is whole again meanwhile.
    if (!m_journal.rollBack())
        qDebug() << "updater: the undo is unfinished; the next start takes it up";
    showTipsMessage(message);
    return false;
}
