// The updater's small rules.
#include "updaterrules.h"

#include <corekit/commonconstants.h>
#include <corekit/systemutils.h>

#include <QDir>
#include <QFileInfo>

namespace updaterrules {

// Decides by file name, argument or path what the updater may copy, clean up, start or delete. The
// name checks build on updaterFile(), while deletePath() also consults the disk to resolve links.
QString updaterFile()
{
    return totalcommon::programFileName(ProgramName::UpdaterExe);
}

QString updaterBackupFile()
{
    return updaterFile() + FileName::BackupSign;
}

bool isUpdaterFile(const QString &fileName)
{
    return fileName == updaterFile() || fileName == updaterBackupFile();
}

bool isLeftoverBackup(const QString &fileName)
{
    return fileName.contains(FileName::BackupSign) && fileName != updaterBackupFile();
}

bool launcherAsked(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (!argument.contains(QLatin1String("StartTavoraExe")))
            continue;
        const QStringList parts = argument.split(QLatin1Char(':'));
        // The first match decides: "StartTavoraExe:true" is accepted, "StartTavoraExe:true:1" has
        // three parts and is not.
        return parts.size() == 2 && parts.at(1) == QLatin1String("true");
    }
    return false;
}

QString deletePath(const QString &installFolder, const QString &entry)
{
    const QString cleaned = QDir::cleanPath(entry);
    // Cleaning comes first, so "a/../b" passes as "b" while "../b" keeps its ".." and is refused.
    if (cleaned.isEmpty() || QDir::isAbsolutePath(cleaned) || cleaned.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    const QString path = installFolder + QLatin1Char('/') + cleaned;
    // A folder of the installation may be a link to somewhere else.
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString installation = QFileInfo(installFolder).canonicalFilePath();
    // The added slash keeps "/opt/app2" from passing as part of "/opt/app". An empty folder means
    // that it does not exist.
    if (!folder.isEmpty() && folder != installation && !folder.startsWith(installation + QLatin1Char('/')))
        return QString();
    return path;
}

} // namespace updaterrules
