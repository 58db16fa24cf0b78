// One run of the updater: it applies the update folder over the installation, completely or not
// at all, and tells every failure in a message box.
#pragma once

#include <packagecheck/updatejournal.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace packagecheck {
struct Verdict;
}

class UpdateRun
{
    Q_DECLARE_TR_FUNCTIONS(UpdateRun)

public:
    // appFolder holds the ini file, the update folder and the journal; installFolder the programs
    // (the same folder in an installation).
    UpdateRun(const QString &appFolder, const QString &installFolder);

    // The run after the programs were ended: arguments after the program name, and the programs
    // that did not end. The exit code: 0 after a complete update, -1 after any failure.
    int exec(const QStringList &arguments, const QStringList &stillRunning);

    // Checks the update folder, copies every file of it beside its target, then puts them in place
    // with backups, and deletes what the description lists; false after a failure, which has
    // been undone and shown.
    bool copyUpdateFiles(const QString &updateFolder, const QString &appFolder);
    // Moves the files the description lists for deletion into the trash folder and removes it.
    bool deleteNotNeededFiles(const QString &updateFolder);
    // After a failure, while the updater's backup is there: "updater.sh" puts it back once this
    // program has ended.
    void startUpdaterBatch();

    // The message of a failed package check.
    static QString checkFailureMessage(const packagecheck::Verdict &verdict);

private:
    struct PlannedFile
    {
        QString name;
        QString source;
        QString target;
    };
    int failRun(const QString &message);
    bool failCopy(const QString &message);
    void removeLeftoverBackups();
    bool stage(const QList<PlannedFile> &files);
    bool putInPlace(const QList<PlannedFile> &files);
    bool createTargetFolder(const QString &folder);

    QString m_appFolder;
    QString m_installFolder;
    packagecheck::UpdateJournal m_journal;
};
