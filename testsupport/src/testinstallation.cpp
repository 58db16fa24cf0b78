// A temporary installation of copied programs for process tests.
#include <testsupport/testinstallation.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

TestInstallation::TestInstallation() = default;

QString TestInstallation::binFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("TAVORA_BIN_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(TAVORA_TESTSUPPORT_BIN_DIR) : fromEnvironment;
}

QString TestInstallation::addProgram(const QString &program, const QString &as)
{
    const QString source = QFileInfo(program).isAbsolute() ? program : binFolder() + QLatin1Char('/') + program;
    const QString target = path() + QLatin1Char('/') + (as.isEmpty() ? QFileInfo(source).fileName() : as);
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return QString();
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
    return target;
}

bool TestInstallation::writeFile(const QString &relativePath, const QByteArray &content)
{
    const QString target = path() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QProcessEnvironment TestInstallation::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), binFolder());
    env.insert(QStringLiteral("TAVORA_APP_DIR"), path());
    return env;
}

} // namespace testsupport
