// The rule of the installation's writable folder.
#include <appfolder/appfolder.h>

#include <QCoreApplication>
#include <QDir>

namespace appfolder {

QString resolve()
{
    const QString named = qEnvironmentVariable(kVariable);
    if (!named.isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(named));
    return QCoreApplication::applicationDirPath();
}

} // namespace appfolder
