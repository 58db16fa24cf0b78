/*
 * Makes short-lived certificates and keys for tests by running the openssl program in one folder,
 * and reads them back as Qt objects. The files in that folder are the only link between the steps:
 * makeCa leaves ca.key, ca.pem and ca.der there, and makeServer signs with the first two when byCa
 * is set, so makeCa has to run before it. The name given to makeServer is the one certificate and
 * key look up later.
 */
#include <testsupport/testcertificates.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The key is written without a passphrase, since key() reads it back without giving one.
const QStringList EcKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

// A file that can't be opened gives empty bytes, from which the callers build a null certificate
// or key.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TestCertificates::TestCertificates(const QString &folder)
    : m_folder(folder)
{
}

// File names in args are relative to m_folder, the working directory of the run. A run that fails,
// or takes over 60 s, is also reported as a test failure with openssl's error output, so callers
// need only pass the result on.
bool TestCertificates::openssl(const QStringList &args) const
{
    QProcess process;
    process.setWorkingDirectory(m_folder);
    process.start(QStringLiteral("openssl"), args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << args.join(QLatin1Char(' ')).toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

bool TestCertificates::makeCa()
{
    // The second run turns ca.pem into the DER form that caDerPath() names; it is skipped when the
    // first fails.
    return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + EcKey
                   + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                 QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                 QStringLiteral("-subj"), QStringLiteral("/CN=tavora test CA"),
                                 QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                 QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")})
           && openssl({QStringLiteral("x509"), QStringLiteral("-in"), QStringLiteral("ca.pem"),
                       QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"),
                       QStringLiteral("ca.der")});
}

bool TestCertificates::makeServer(const QString &name, const QString &altName, bool byCa)
{
    const QString keyFile = name + QStringLiteral(".key");
    const QString pemFile = name + QStringLiteral(".pem");
    // This certificate signs itself and has the subject "rogue" whatever the name, but its files
    // still go by name.
    if (!byCa) {
        return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + EcKey
                       + QStringList{QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), pemFile,
                                     QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                     QStringLiteral("/CN=rogue"), QStringLiteral("-addext"),
                                     QStringLiteral("subjectAltName=") + altName});
    }
    // openssl x509 -req doesn't take extensions over from the request by default, so they come
    // from a file of their own. altName is put in as it stands and needs its type prefix, such as
    // DNS:localhost.
    const QString ext = name + QStringLiteral(".ext");
    if (!writeFile(QDir(m_folder).filePath(ext),
                   "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=" + altName.toUtf8() + "\n"))
        return false;
    return openssl(QStringList{QStringLiteral("req")} + EcKey
                   + QStringList{QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"),
                                 name + QStringLiteral(".csr"), QStringLiteral("-subj"), QStringLiteral("/CN=") + name})
           && openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), name + QStringLiteral(".csr"),
                       QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                       QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-extfile"), ext, QStringLiteral("-out"), pemFile});
}

QString TestCertificates::caDerPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("ca.der"));
}

QSslCertificate TestCertificates::certificate(const QString &name) const
{
    return QSslCertificate(readFile(QDir(m_folder).filePath(name + QStringLiteral(".pem"))), QSsl::Pem);
}

QSslKey TestCertificates::key(const QString &name) const
{
    // Read as an EC key, which matches EcKey; a key of another algorithm would come back null.
    return QSslKey(readFile(QDir(m_folder).filePath(name + QStringLiteral(".key"))), QSsl::Ec, QSsl::Pem);
}

} // namespace testsupport
