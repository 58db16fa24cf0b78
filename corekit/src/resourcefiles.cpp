// Registering the binary resource files beside the programs.
#include <corekit/resourcefiles.h>

#include <QResource>

QStringList ResourceFiles::registerFiles(const QString &folder, const QStringList &names)
{
    QStringList failed;
    for (const QString &name : names) {
        if (!QResource::registerResource(folder + QLatin1Char('/') + name))
            failed.append(name);
    }
    return failed;
}
