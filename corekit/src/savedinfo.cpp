// The saved-info settings file: its place and the saved account passwords in it.
#include <corekit/systemutils.h>

#include <corekit/commonconstants.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace totalcommon {

// Locates the INI file in the user's configuration folder, limits its permissions to the owner,
// and checks or clears the keys of its password group. The functions share the path from
// getSavedInfoFilePath, which also creates the folder.
QString getSavedInfoFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
                           + FileName::SaveInfoBase;
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + FileName::SaveInfoFile;
}

void restrictSavedInfoFile()
{
    QFile file(getSavedInfoFilePath());
    // Permissions need an existing file, so an empty one is created first.
    if (!file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool isExistSavedAccountPwd()
{
    QSettings settings(getSavedInfoFilePath(), QSettings::IniFormat);
    settings.beginGroup(IniKey::AccountPwdGroup);
    return !settings.childKeys().isEmpty();
}

void clearSavedPassward()
{
    QSettings settings(getSavedInfoFilePath(), QSettings::IniFormat);
    settings.beginGroup(IniKey::AccountPwdGroup);
    for (const QString &key : settings.childKeys())
        settings.remove(key);
    settings.endGroup();
    // Writes the removals to disk now, so that the permissions are set on the file after it was
    // saved.
    settings.sync();
    if (QFile::exists(settings.fileName()))
        restrictSavedInfoFile();
}

} // namespace totalcommon
