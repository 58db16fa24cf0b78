// The update journal: JSON lines appended and synced before each change, replayed backwards to undo.
#include <packagecheck/updatejournal.h>

#include <corekit/commonconstants.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace packagecheck {

namespace {

// Keeps a crash-safe record of an update, so that a run cut short can be undone or completed.
// begin() creates the file with the update folder in it, note() adds a line ahead of a change, and
// commit() marks the point after which the new files are kept. m_entries mirrors the step lines,
// whether note() wrote them or load() read them back. rollBack() and finish() work from that list
// and delete the file once their steps succeeded; recoverInterruptedUpdate() picks between them by
// the commit line.
const QString JournalName = QStringLiteral("update.journal");
const QString StagedSuffix = QStringLiteral(".UpdateSign.staged");
const QString StepKey = QStringLiteral("step");
const QString PathKey = QStringLiteral("path");
const QString TargetKey = QStringLiteral("target");
const QString UpdateFolderKey = QStringLiteral("update_folder");
const QString CommitStep = QStringLiteral("commit");

struct StepName
{
    UpdateJournal::Step step;
    const char *name;
};
const StepName StepNames[] = {
    {UpdateJournal::Step::CreatedFolder, "created_folder"}, {UpdateJournal::Step::StagedFile, "staged"},
    {UpdateJournal::Step::ReplacedFile, "replaced"},        {UpdateJournal::Step::AddedFile, "added"},
    {UpdateJournal::Step::TrashedFile, "trashed"},
};

QString nameOf(UpdateJournal::Step step)
{
    for (const StepName &entry : StepNames) {
        if (entry.step == step)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

bool stepNamed(const QString &name, UpdateJournal::Step &step)
{
    for (const StepName &entry : StepNames) {
        if (name == QLatin1String(entry.name)) {
            step = entry.step;
            return true;
        }
    }
    return false;
}

bool removePath(const QString &path)
{
    const QFileInfo info(path);
    // A link to a folder goes on to unlink() below, which removes the link and leaves the folder
    // it points to alone.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    // A path that is already gone counts as removed.
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// A new or removed name in the folder survives a power cut only once the folder is synced.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool pathPresent(const QString &path)
{
    struct stat info;
    // lstat() does not follow links, so a dangling link still counts as present and its name as
    // taken.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool renameOver(const QString &from, const QString &to)
{
    // An existing target is replaced in one step, which QFile::rename() would refuse to do.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString backupName(const QString &file)
{
    return file + FileName::BackupSign;
}

QString stagedName(const QString &file)
{
    // The copy lies in the target's own folder, so that the later rename stays there: "/app/a.so"
    // is staged as "/app/a.so.UpdateSign.staged".
    return file + StagedSuffix;
}

QString UpdateJournal::filePath(const QString &appFolder)
{
    return QDir(appFolder).filePath(JournalName);
}

UpdateJournal::UpdateJournal(const QString &appFolder)
    : m_filePath(filePath(appFolder))
{
}

UpdateJournal::~UpdateJournal() = default;

// Opens the file for reading only and does not set m_file: a freshly loaded journal can be rolled
// back or finished, but note() and commit() fail on it.
bool UpdateJournal::load()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_entries.clear();
    m_committed = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.contains(UpdateFolderKey)) {
            m_updateFolder = object.value(UpdateFolderKey).toString();
            continue;
        }
        const QString name = object.value(StepKey).toString();
        Step step;
        if (name == CommitStep)
            m_committed = true;
        else if (stepNamed(name, step))
            m_entries.append({step, object.value(PathKey).toString(), object.value(TargetKey).toString()});
        // Anything else is the line a killed run did not finish: its change was never made.
    }
    return true;
}

bool UpdateJournal::begin(const QString &updateFolder)
{
    // An existing journal is never overwritten, as it may be the only record of changes still to
    // be undone.
    if (pathPresent(m_filePath))
        return false;
    auto file = std::make_unique<QFile>(m_filePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    m_file = std::move(file);
    m_updateFolder = updateFolder;
    m_entries.clear();
    m_committed = false;
    const bool written = append(QJsonDocument(QJsonObject{{UpdateFolderKey, updateFolder}}).toJson(QJsonDocument::Compact));
    syncFolder(QFileInfo(m_filePath).absolutePath());
    return written;
}

bool UpdateJournal::note(Step step, const QString &path, const QString &target)
{
    QJsonObject object{{StepKey, nameOf(step)}, {PathKey, path}};
    if (!target.isEmpty())
        object.insert(TargetKey, target);
    if (!append(QJsonDocument(object).toJson(QJsonDocument::Compact)))
        return false;
    // Added only after the append succeeded, so that the list holds no step that is missing from
    // the disk.
    m_entries.append({step, path, target});
    return true;
}

bool UpdateJournal::commit()
{
    if (!append(QJsonDocument(QJsonObject{{StepKey, CommitStep}}).toJson(QJsonDocument::Compact)))
        return false;
    m_committed = true;
    return true;
}

bool UpdateJournal::append(const QByteArray &line)
{
    if (!m_file)
        return false;
    const QByteArray record = line + '\n';
    // flush() hands Qt's buffer to the system, then fdatasync() forces it to the disk; in the
    // other order the buffered bytes would be missed.
    return m_file->write(record) == record.size() && m_file->flush() && ::fdatasync(m_file->handle()) == 0;
}

bool UpdateJournal::rollBack()
{
    m_file.reset();
    bool undone = true;
    // Newest first, since later steps build on earlier ones: after created folder, staged, added,
    // the added file goes first and the folder last.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        bool ok = true;
        switch (it->step) {
        case Step::TrashedFile:
            // The line is written before the change, so the change may never have happened. A
            // missing target means there is nothing to move back.
            ok = !pathPresent(it->target) || renameOver(it->target, it->path);
            break;
        case Step::ReplacedFile:
            ok = !pathPresent(backupName(it->path)) || renameOver(backupName(it->path), it->path);
            break;
        case Step::AddedFile:
        case Step::StagedFile:
        case Step::CreatedFolder:
            // A staged copy that was already renamed into place is absent under its staged name,
            // which counts as undone.
            ok = !pathPresent(it->path) || removePath(it->path);
            break;
        }
        if (!ok)
            qWarning().noquote() << "update journal: could not undo" << nameOf(it->step) << it->path;
        undone = undone && ok;
    }
    // This comes after the loop because trashed files are moved back out of this folder.
    if (!m_updateFolder.isEmpty())
        removePath(m_updateFolder);
    // After a failed step the journal stays, so that the next run can try again.
    return undone && close();
}

bool UpdateJournal::finish()
{
    m_file.reset();
    bool removed = true;
    // Past the commit nothing is restored, so the old contents can go. A backup that cannot be
    // removed keeps the journal for another try.
    for (const QString &backup : backupFiles()) {
        if (pathPresent(backup) && !removePath(backup)) {
            qWarning().noquote() << "update journal: could not remove" << backup;
            removed = false;
        }
    }
    if (!m_updateFolder.isEmpty())
        removePath(m_updateFolder);
    return removed && close();
}

QStringList UpdateJournal::backupFiles() const
{
    QStringList backups;
    for (const Entry &entry : m_entries) {
        if (entry.step == Step::ReplacedFile)
            backups.append(backupName(entry.path));
    }
    return backups;
}

bool UpdateJournal::close()
{
    m_file.reset();
    if (!QFile::remove(m_filePath) && pathPresent(m_filePath))
        return false;
    syncFolder(QFileInfo(m_filePath).absolutePath());
    return true;
}

Recovery recoverInterruptedUpdate(const QString &appFolder)
{
    UpdateJournal journal(appFolder);
    if (!journal.load())
        return Recovery::Nothing;
    // Staged and replaced lines without a commit line are undone; with it the new files stay and
    // only the clean-up is repeated.
    if (journal.committed())
        return journal.finish() ? Recovery::Finished : Recovery::Failed;
    return journal.rollBack() ? Recovery::RolledBack : Recovery::Failed;
}

} // namespace packagecheck
