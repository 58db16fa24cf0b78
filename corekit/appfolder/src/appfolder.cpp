// The rule of the installation's writable folder.
#include <appfolder/appfolder.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace appfolder {

QString resolve()
{
    const QString named = qEnvironmentVariable(kVariable);
    if (!named.isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(named));
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (the main program checks its ini file first): the
    // running file's folder, as the application object would give it.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace appfolder
