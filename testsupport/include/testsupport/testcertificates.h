// Certificates for TLS tests, made by the openssl command in a folder the test owns.
#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace testsupport {

// A test CA ("ca.pem", "ca.key", and "ca.der" for an application's "ca" folder) and server
// certificates by name ("<name>.pem", "<name>.key", EC P-256, two days). Each step reports an
// openssl failure as a test failure and returns false.
class TestCertificates
{
public:
    explicit TestCertificates(const QString &folder);

    bool makeCa();
    // For the subject-alternative name ("IP:127.0.0.1", "DNS:..."), signed by the CA or by itself.
    bool makeServer(const QString &name, const QString &altName, bool byCa);

    QString caDerPath() const;
    QSslCertificate certificate(const QString &name) const;
    QSslKey key(const QString &name) const;

private:
    bool openssl(const QStringList &args) const;
    QString m_folder;
};

} // namespace testsupport
