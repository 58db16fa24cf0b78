// The updater's small rules: its argument, its own files, and where a delete entry may point.
#pragma once

#include <QString>
#include <QStringList>

namespace updaterrules {

// The updater's own file and its backup ("updater.exe" and "updater.exe.BackupSign.backup" of the
// installation), never copied from the package and spared by the clean-up of leftover backups.
QString updaterFile();
QString updaterBackupFile();
bool isUpdaterFile(const QString &fileName);

// A backup an earlier run left behind: every backup but the updater's.
bool isLeftoverBackup(const QString &fileName);

// The arguments after the program name ask for the launcher at the end: the first one holding
// "StartTavoraExe", split at ':', has exactly two parts and the second is "true".
bool launcherAsked(const QStringList &arguments);

// The file a delete entry names in the installation, or empty when the entry must be refused:
// its cleaned path is absolute or climbs with "..", or its folder lies outside the installation
// (through a link).
QString deletePath(const QString &installFolder, const QString &entry);

} // namespace updaterrules
