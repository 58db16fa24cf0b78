// The package check: the signed manifest first, then every file of the folder against it.
#include <packagecheck/packagecheck.h>

#include "evpcrypto.h"

#include <corekit/commonconstants.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include <algorithm>

namespace packagecheck {

namespace {

const qint64 MaxKeyBytes = 64 * 1024;
const qint64 MaxManifestBytes = 16 * 1024 * 1024;
const int SignatureBytes = 64;
const int DigestHexLength = 64;

// The updater's own file at the package's root ("updater.exe" is the file "updater").
QString updaterFile()
{
    QString name = ProgramName::UpdaterExe;
    name.chop(4);
    return name;
}

// The whole of a regular file (never a link) of at most maxBytes; false otherwise.
bool readBounded(const QString &path, qint64 maxBytes, QByteArray &content)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > maxBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = file.read(maxBytes + 1);
    return content.size() <= maxBytes;
}

bool isLowerHex(const QByteArray &text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A path the package may hold: relative, clean, never climbing out.
bool isCleanRelative(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral("..")) && !parts.contains(QStringLiteral("."));
}

// The manifest's lines as path -> digest; false at the first line that is not one.
bool parseManifest(const QByteArray &text, QHash<QString, QByteArray> &digests)
{
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.size() <= DigestHexLength + 2 || line.mid(DigestHexLength, 2) != "  ")
            return false;
        const QByteArray digest = line.left(DigestHexLength);
        const QString path = QString::fromUtf8(line.mid(DigestHexLength + 2));
        if (!isLowerHex(digest) || !isCleanRelative(path) || isCheckFile(path) || digests.contains(path))
            return false;
        digests.insert(path, digest);
    }
    return true;
}

// The first entry of the folder that the manifest does not account for: a file it does not
// list, a link or a special file; empty when there is none.
QString firstUnlisted(const QString &packageFolder, const QHash<QString, QByteArray> &digests)
{
    const QDir package(packageFolder);
    QDirIterator it(packageFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = package.relativeFilePath(info.filePath());
        if (info.isDir() && !info.isSymLink())
            continue;
        if (info.isSymLink() || !info.isFile() || (!digests.contains(relative) && !isCheckFile(relative)))
            return relative;
    }
    return QString();
}

} // namespace

QString publicKeyFile(const QString &iniFile, const QString &programsFolder)
{
    const QString named = QSettings(iniFile, QSettings::IniFormat).value(PublicKeyKey).toString();
    return QDir(programsFolder).absoluteFilePath(named.isEmpty() ? DefaultPublicKeyName : named);
}

bool isCheckFile(const QString &relativePath)
{
    return relativePath == ManifestName || relativePath == SignatureName;
}

Verdict checkPackage(const QString &packageFolder, const QString &publicKeyFile, const QString &installFolder)
{
    QByteArray key;
    if (!readBounded(publicKeyFile, MaxKeyBytes, key) || !evp::isEd25519PublicKey(key))
        return {Failure::PublicKey, QString()};
    const QDir package(packageFolder);
    QByteArray signature;
    if (!readBounded(package.filePath(SignatureName), SignatureBytes, signature) || signature.size() != SignatureBytes)
        return {Failure::MissingSignature, SignatureName};
    QByteArray manifest;
    if (!readBounded(package.filePath(ManifestName), MaxManifestBytes, manifest))
        return {Failure::MissingManifest, ManifestName};
    // Nothing of the manifest is believed before its signature is.
    if (!evp::verifyEd25519(key, manifest, signature))
        return {Failure::WrongSignature, ManifestName};
    QHash<QString, QByteArray> digests;
    if (!parseManifest(manifest, digests))
        return {Failure::MalformedManifest, ManifestName};
    const QString unlisted = firstUnlisted(packageFolder, digests);
    if (!unlisted.isEmpty())
        return {Failure::UnlistedFile, unlisted};

    QStringList paths = digests.keys();
    paths.sort();
    for (const QString &path : qAsConst(paths)) {
        const QString file = package.filePath(path);
        const QByteArray &digest = digests.value(path);
        if (!QFileInfo::exists(file)) {
            if (path == updaterFile() && evp::fileSha256Hex(QDir(installFolder).filePath(path)) == digest)
                continue;
            return {Failure::MissingFile, path};
        }
        if (evp::fileSha256Hex(file) != digest)
            return {Failure::WrongDigest, path};
    }
    return {};
}

} // namespace packagecheck
