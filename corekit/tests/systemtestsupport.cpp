// Helpers of the process and crash tests: copies of the test child under names of their own.
#include "systemtestsupport.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace systemtest {

QString binFolder()
{
    // The environment variable wins; otherwise the folder is derived from the running test
    // program, as the bin folder next to its own.
    const QString fromTest = qEnvironmentVariable("TAVORA_BIN_DIR");
    if (!fromTest.isEmpty())
        return fromTest;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
}

QString copyChild(const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    // QFile::copy never overwrites, so a copy left under this name must go first.
    QFile::remove(path);
    if (!QFile::copy(testsupport::childProgram(), path))
        return QString();
    // Adds the owner's execute bit and keeps the permissions the copy already has.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

QMap<QString, QString> copyEnvironment()
{
    return {{QStringLiteral("LD_LIBRARY_PATH"), binFolder()}};
}

QString uniqueName(const QString &prefix)
{
    // The number lies between 0 and 99999999 and is not padded, so the suffix has one to eight
    // digits.
    return prefix + QString::number(QRandomGenerator::global()->bounded(100000000u));
}

} // namespace systemtest
