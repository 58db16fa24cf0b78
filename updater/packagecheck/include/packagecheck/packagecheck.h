// The check an update folder passes before any file of the installation is touched: the package's
// manifest, signed with the publisher's Ed25519 key, and the SHA-256 digest of every file it lists.
#pragma once

#include <QString>

namespace packagecheck {

// At the package's root: one line per file, "<sha256 hex>  <relative path>" (UTF-8, '/'
// separators, every file of the package but these two), and the manifest's detached signature,
// the 64 bytes of Ed25519. Neither is ever copied into the installation.
inline const QString ManifestName = QStringLiteral("package.manifest");
inline const QString SignatureName = QStringLiteral("package.manifest.sig");
// The ini key naming the installation's public key file (relative to the programs' folder, or
// absolute), and its default.
inline const QString PublicKeyKey = QStringLiteral("/update/public-key");
inline const QString DefaultPublicKeyName = QStringLiteral("update-key.pem");

enum class Failure {
    None,
    PublicKey,         // the installation's key file is missing or holds no Ed25519 public key
    MissingSignature,  // no signature file, or not one of 64 bytes
    MissingManifest,
    WrongSignature,    // the signature does not verify with the installation's key
    MalformedManifest, // a line that is no digest and clean relative path, or a path twice
    UnlistedFile,      // a file (or link, or special file) the manifest does not list
    MissingFile,       // a listed file is not in the package
    WrongDigest,       // a listed file's content is not the signed one
};

struct Verdict
{
    Failure failure = Failure::None;
    QString file; // the package-relative path the failure concerns, when it concerns one
    bool passed() const { return failure == Failure::None; }
};

// The public key file of the installation whose ini file and programs' folder are given.
QString publicKeyFile(const QString &iniFile, const QString &programsFolder);

// Checks the package in packageFolder against the key. The updater the package lists may be
// missing from it when the one in installFolder has the listed digest: the main program has put
// it in place before it handed over.
Verdict checkPackage(const QString &packageFolder, const QString &publicKeyFile, const QString &installFolder);

// The relative path is the manifest or its signature.
bool isCheckFile(const QString &relativePath);

} // namespace packagecheck
