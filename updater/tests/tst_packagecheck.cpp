// The package check on package folders signed by the package tool (or by hand, for manifests the
// tool would never write): what passes, and each way a folder is refused.
#include "updatertestsupport.h"

#include <packagecheck/packagecheck.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace updatertest;
using packagecheck::Failure;

namespace {

// Public: the cases' tampering lambdas reach it.
class PackageCheck : public ::testing::Test
{
public:
    // Builds the package and the installation it is meant for side by side under the work folder.
    // The case table calls this again at the start of each round, so it has to bring files and
    // signature back to the same state whatever the round before did to them.
    void SetUp() override
    {
        ASSERT_FALSE(keys().privateKey.isEmpty()) << "no openssl command";
        ASSERT_TRUE(work.isValid());
        // The installed updater has the same bytes as the one in the package below.
        // TheUpdaterTheMainProgramPutInPlace depends on this: the installed file can stand for the
        // missing one because its digest is the listed one.
        ASSERT_TRUE(write(QStringLiteral("install/updater"), "the updater\n"));
        ASSERT_TRUE(write(QStringLiteral("package/a.txt"), "a\n"));
        ASSERT_TRUE(write(QStringLiteral("package/sub/b.bin"), "b\n"));
        ASSERT_TRUE(write(QStringLiteral("package/updater"), "the updater\n"));
        // Signing comes last because the manifest holds the digests of the files as they are at
        // that moment; a file written later would be unlisted or have a wrong digest.
        ASSERT_TRUE(sign());
    }

    // The path is relative to the work folder, so its first part, "package/" or "install/",
    // chooses which side is changed.
    bool write(const QString &relative, const QByteArray &content)
    {
        return testinstallation::writeFile(work.filePath(relative), content);
    }
    // Signs the package folder as it stands. A case that passes foreignKeys() gets a package that
    // is consistent in itself, but whose signature does not fit the public key that check() uses
    // by default.
    bool sign(const testinstallation::KeyPair &by = keys())
    {
        return testinstallation::runPackageTool({QStringLiteral("sign"), QStringLiteral("--key"), by.privateKey, package()});
    }
    // A manifest of the test's own text, signed with the openssl command.
    bool signManifest(const QByteArray &manifest)
    {
        // The manifest must be on disk before openssl runs, as the signature is made over the
        // bytes of that file.
        if (!write(QStringLiteral("package/package.manifest"), manifest))
            return false;
        QProcess openssl;
        // An Ed25519 key signs the message itself and not a digest made beforehand, so pkeyutl
        // needs -rawin to take the manifest as raw input.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"), QStringLiteral("-inkey"),
                       keys().privateKey, QStringLiteral("-in"), package() + QStringLiteral("/package.manifest"),
                       QStringLiteral("-out"), package() + QStringLiteral("/package.manifest.sig")});
        // False when openssl cannot be started, takes longer than 20 seconds or ends with an
        // error. The case then stops at its tamper assertion instead of judging a folder that was
        // not prepared.
        return openssl.waitForFinished(20000) && openssl.exitCode() == 0;
    }
    QString package() const { return work.filePath(QStringLiteral("package")); }
    packagecheck::Verdict check(const QString &key = keys().publicKey) const
    {
        return packagecheck::checkPackage(package(), key, work.filePath(QStringLiteral("install")));
    }

    QTemporaryDir work;
};

// The digest the manifest lists for a.txt with the content "a\n" from SetUp; the two must be
// changed together. The hand-written manifests use it so that their digest is right and the path
// or the form of the line is the reason for the refusal.
const QByteArray DigestOfA = "87428fc522803d31065e7bce3cf03fe475096631e5e07bbd7a0fde60c4cf25c7";

} // namespace

TEST_F(PackageCheck, ASignedPackagePasses)
{
    const packagecheck::Verdict verdict = check();
    EXPECT_TRUE(verdict.passed()) << int(verdict.failure) << " " << verdict.file.toStdString();
    QFile manifest(package() + QStringLiteral("/package.manifest"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    // A manifest line is the digest in lower-case hex, two spaces and the path relative to the
    // package. The lines are in path order, and neither the manifest nor its signature is listed.
    EXPECT_EQ(manifest.readAll(), DigestOfA + "  a.txt\n"
                                  "0263829989b6fd954f72baaf2fc64bc2e2f01d692d4de72986ea808f6e99813f  sub/b.bin\n"
                                  "f33c71aafbe3ec5ff977dac824696593dea8950b5f0aaaf82b0f5827914da408  updater\n");
}

TEST_F(PackageCheck, EachWayAFolderIsRefused)
{
    // A case's tamper function returns whether its change worked, so that a failed arrangement is
    // not taken for a result of the check. The file is the path the verdict must name, relative to
    // the package; for a bad manifest or signature it is the name of that file itself.
    const struct
    {
        const char *what;
        std::function<bool(PackageCheck &)> tamper;
        Failure failure;
        QString file;
    } cases[] = {
        {"a file changed after signing", [](PackageCheck &t) { return t.write(QStringLiteral("package/sub/b.bin"), "B\n"); },
         Failure::WrongDigest, QStringLiteral("sub/b.bin")},
        {"a manifest signed with another key", [](PackageCheck &t) { return t.sign(foreignKeys()); }, Failure::WrongSignature,
         QStringLiteral("package.manifest")},
        {"a manifest changed after signing",
         [](PackageCheck &t) { return t.write(QStringLiteral("package/package.manifest"), DigestOfA + "  a.txt\n"); },
         Failure::WrongSignature, QStringLiteral("package.manifest")},
        {"an unlisted extra file", [](PackageCheck &t) { return t.write(QStringLiteral("package/sub/extra"), "x\n"); },
         Failure::UnlistedFile, QStringLiteral("sub/extra")},
        {"an unlisted hidden file", [](PackageCheck &t) { return t.write(QStringLiteral("package/.hidden"), "x\n"); },
         Failure::UnlistedFile, QStringLiteral(".hidden")},
        {"a link", [](PackageCheck &t) { return QFile::link(QStringLiteral("a.txt"), t.package() + QStringLiteral("/link")); },
         Failure::UnlistedFile, QStringLiteral("link")},
        {"a missing signature", [](PackageCheck &t) { return QFile::remove(t.package() + QStringLiteral("/package.manifest.sig")); },
         Failure::MissingSignature, QStringLiteral("package.manifest.sig")},
        {"a cut signature",
         [](PackageCheck &t) { return QFile::resize(t.package() + QStringLiteral("/package.manifest.sig"), 63); },
         Failure::MissingSignature, QStringLiteral("package.manifest.sig")},
        {"a missing manifest", [](PackageCheck &t) { return QFile::remove(t.package() + QStringLiteral("/package.manifest")); },
         Failure::MissingManifest, QStringLiteral("package.manifest")},
        {"a listed file missing", [](PackageCheck &t) { return QFile::remove(t.package() + QStringLiteral("/a.txt")); },
         Failure::MissingFile, QStringLiteral("a.txt")},
        // The main program puts the package's updater in place before it hands over, but this
        // installation's updater is another.
        {"a listed updater missing, another installed",
         [](PackageCheck &t) {
             // Both changes are needed. With the package's updater removed alone, the installed
             // one would still have the listed digest and the package would pass.
             return QFile::remove(t.package() + QStringLiteral("/updater")) && t.write(QStringLiteral("install/updater"), "older\n");
         },
         Failure::MissingFile, QStringLiteral("updater")},
        {"a path that climbs out", [](PackageCheck &t) { return t.signManifest(DigestOfA + "  ../a.txt\n"); },
         Failure::MalformedManifest, QStringLiteral("package.manifest")},
        {"an absolute path", [](PackageCheck &t) { return t.signManifest(DigestOfA + "  /a.txt\n"); },
         Failure::MalformedManifest, QStringLiteral("package.manifest")},
        {"a path twice", [](PackageCheck &t) { return t.signManifest(DigestOfA + "  a.txt\n" + DigestOfA + "  a.txt\n"); },
         Failure::MalformedManifest, QStringLiteral("package.manifest")},
        {"a digest in capitals", [](PackageCheck &t) { return t.signManifest(DigestOfA.toUpper() + "  a.txt\n"); },
         Failure::MalformedManifest, QStringLiteral("package.manifest")},
        {"the manifest listing itself",
         [](PackageCheck &t) { return t.signManifest(DigestOfA + "  package.manifest\n"); }, Failure::MalformedManifest,
         QStringLiteral("package.manifest")},
    };
    // Each round signs a fresh package and removes the folder at its end. Otherwise a file such as
    // "sub/extra" from one case would be listed by the next signing and change what the later
    // cases test.
    for (const auto &c : cases) {
        SetUp();
        ASSERT_TRUE(c.tamper(*this)) << c.what;
        const packagecheck::Verdict verdict = check();
        EXPECT_EQ(verdict.failure, c.failure) << c.what;
        EXPECT_EQ(verdict.file, c.file) << c.what;
        QDir(package()).removeRecursively();
    }
}

TEST_F(PackageCheck, TheUpdaterTheMainProgramPutInPlace)
{
    // The manifest still lists the updater, so its digest has to be found at install/updater
    // instead. The counterpart with an older installed updater is in the table above.
    ASSERT_TRUE(QFile::remove(package() + QStringLiteral("/updater")));
    EXPECT_TRUE(check().passed());
}

TEST_F(PackageCheck, TheInstallationsKey)
{
    EXPECT_EQ(check(work.filePath(QStringLiteral("missing.pem"))).failure, Failure::PublicKey);
    // The private key is no public key; an RSA key is no Ed25519 one.
    EXPECT_EQ(check(keys().privateKey).failure, Failure::PublicKey);
    // The second openssl command writes just the public half, so the file is a public key in PEM
    // form and is refused for its type alone.
    QProcess openssl;
    const QString rsa = work.filePath(QStringLiteral("rsa.pem"));
    openssl.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("openssl genpkey -algorithm rsa -pkeyopt "
                                                                              "rsa_keygen_bits:1024 2>/dev/null | openssl pkey "
                                                                              "-pubout -out '%1'").arg(rsa)});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    EXPECT_EQ(check(rsa).failure, Failure::PublicKey);

    // Named by the ini file, relative to the programs' folder or absolute; by default beside them.
    const QString ini = work.filePath(QStringLiteral("tavora.ini"));
    const QString programs = work.filePath(QStringLiteral("install"));
    EXPECT_EQ(packagecheck::publicKeyFile(ini, programs), programs + QStringLiteral("/update-key.pem"));
    // The QSettings object is a temporary: it is destroyed at the end of the statement and writes
    // the ini file then, so publicKeyFile can read the value on the next line.
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("update/public-key"), QStringLiteral("keys/k.pem"));
    EXPECT_EQ(packagecheck::publicKeyFile(ini, programs), programs + QStringLiteral("/keys/k.pem"));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("update/public-key"), keys().publicKey);
    EXPECT_EQ(packagecheck::publicKeyFile(ini, programs), keys().publicKey);
}
