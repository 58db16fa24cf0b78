// The journal of an update in progress: every change to the installation is noted, and flushed to
// disk, before it is made, so that an update cut short at any point is undone at the next start of
// the updater, the launcher or the main program's update check.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

namespace packagecheck {

// A file of the installation that an update replaces is kept under this name until the update
// is complete or undone; a new file waits under the staged name beside its target.
QString backupName(const QString &file);
QString stagedName(const QString &file);

// The file operations of an update and of its undo: whether anything (a dangling link included)
// has the name, and a rename that takes the name over in one step, whatever has it now.
bool pathPresent(const QString &path);
bool renameOver(const QString &from, const QString &to);

class UpdateJournal
{
public:
    enum class Step {
        CreatedFolder, // path: the topmost folder the update created
        StagedFile,    // path: a new file copied beside its target under the staged name
        ReplacedFile,  // path: a target kept as its backup while the new file takes its name
        AddedFile,     // path: a target that did not exist before
        TrashedFile,   // path: a file moved for deletion; target: where it was moved to
    };

    // "update.journal" in the application folder.
    static QString filePath(const QString &appFolder);

    explicit UpdateJournal(const QString &appFolder);
    ~UpdateJournal();
    UpdateJournal(const UpdateJournal &) = delete;
    UpdateJournal &operator=(const UpdateJournal &) = delete;

    // Reads the journal file left by an earlier run: false when there is none. A last line cut
    // short by the end of that run is left out (its change was never made).
    bool load();
    // Starts the journal of an update of the update folder: false when a journal exists already
    // or cannot be written.
    bool begin(const QString &updateFolder);
    // Notes a change that is about to be made. False when the note did not reach the disk: the
    // change must then not be made.
    bool note(Step step, const QString &path, const QString &target = QString());
    // The update is complete: from here on it is finished, never undone.
    bool commit();

    // Undoes the noted changes, newest first, then removes the update folder and the journal.
    // False when a change could not be undone: the journal stays for the next attempt.
    bool rollBack();
    // Of a committed update: removes the backups of the replaced files, the update folder and the
    // journal.
    bool finish();

    bool committed() const { return m_committed; }
    // The backups the journal names: they belong to the update until it is finished or undone.
    QStringList backupFiles() const;

private:
    struct Entry
    {
        Step step;
        QString path;
        QString target;
    };
    bool append(const QByteArray &line);
    bool close();

    QString m_filePath;
    QString m_updateFolder;
    QList<Entry> m_entries;
    bool m_committed = false;
    std::unique_ptr<QFile> m_file; // open for appending between begin and the end of the update
};

enum class Recovery {
    Nothing,    // no journal: the last update ended normally
    RolledBack, // an update cut short was undone
    Finished,   // an update cut short after it was complete was finished
    Failed,     // the journal stays: something could not be undone or removed
};

// What every program that may meet a half-applied installation does first.
Recovery recoverInterruptedUpdate(const QString &appFolder);

} // namespace packagecheck
