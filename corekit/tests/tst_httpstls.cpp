// TLS of HTTPSRequest: the "ca" folder's DER certificates are trusted, wrong certificates fail.
// The CA is added once per process at the first construction, so the check runs in a fresh
// process of this program (the parent test makes the certificates with the openssl command).
#include <corekit/httpsrequest.h>
#include <corekit/totalcommon.h>

#include "httptestsupport.h"
#include "testsupport.h"

#include <testsupport/localhttpserver.h>
#include <testsupport/testcertificates.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char kFixtureVariable[] = "TAVORA_TLS_FIXTURE";

bool writeFixtureFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFixtureFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(HttpsTls, CaFolderIsTrustedAndWrongCertificatesFail)
{
    QTemporaryDir fixture;
    ASSERT_TRUE(fixture.isValid());
    const QString dir = fixture.path();
    testsupport::TestCertificates certificates(dir);
    ASSERT_TRUE(certificates.makeCa());
    ASSERT_TRUE(certificates.makeServer(QStringLiteral("good"), QStringLiteral("IP:127.0.0.1"), true));
    ASSERT_TRUE(certificates.makeServer(QStringLiteral("otherhost"), QStringLiteral("DNS:elsewhere.invalid"), true));
    ASSERT_TRUE(certificates.makeServer(QStringLiteral("rogue"), QStringLiteral("IP:127.0.0.1"), false));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFixtureVariable), dir);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=HttpsTlsChild.DISABLED_*")});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the TLS child did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Runs only as the child of the test above, in a process where no HTTPSRequest exists yet.
TEST(HttpsTlsChild, DISABLED_Run)
{
    const QString fixture = qEnvironmentVariable(kFixtureVariable);
    ASSERT_FALSE(fixture.isEmpty()) << "started without " << kFixtureVariable;
    ASSERT_TRUE(QSslSocket::supportsSsl());

    // The program's "ca" folder: the test CA and a file that is no certificate.
    const QString caFolder = totalcommon::applicationFolder() + QStringLiteral("/ca");
    ASSERT_TRUE(QDir().mkpath(caFolder));
    ASSERT_TRUE(QFile::copy(fixture + QStringLiteral("/ca.der"), caFolder + QStringLiteral("/test-ca.der")));
    ASSERT_TRUE(writeFixtureFile(caFolder + QStringLiteral("/README"), "not a certificate"));
    const QSslCertificate testCa(readFixtureFile(fixture + QStringLiteral("/ca.der")), QSsl::Der);
    ASSERT_FALSE(testCa.isNull());

    HTTPSRequest request;
    HTTPSRequest second; // constructions after the first add nothing
    const QList<QSslCertificate> cas = QSslConfiguration::defaultConfiguration().caCertificates();
    EXPECT_EQ(cas.count(testCa), 1);
    // The system roots stay trusted beside ours.
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    if (!system.isEmpty()) {
        EXPECT_TRUE(cas.contains(system.first()));
        EXPECT_TRUE(cas.contains(system.last()));
    }

    struct Case
    {
        const char *certificate;
        int error;
        int status;
    };
    const Case cases[] = {
        {"good", QNetworkReply::NoError, 200},
        {"otherhost", QNetworkReply::SslHandshakeFailedError, 0}, // signed by the CA, for another name
        {"rogue", QNetworkReply::SslHandshakeFailedError, 0},     // right name, unknown issuer
    };
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.certificate);
        const QString base = fixture + QLatin1Char('/') + QString::fromLatin1(c.certificate);
        const QSslCertificate certificate(readFixtureFile(base + QStringLiteral(".pem")), QSsl::Pem);
        const QSslKey key(readFixtureFile(base + QStringLiteral(".key")), QSsl::Ec, QSsl::Pem);
        ASSERT_FALSE(certificate.isNull());
        ASSERT_FALSE(key.isNull());
        LocalHttpServer server;
        server.setTls(certificate, key);
        ASSERT_TRUE(server.start());
        server.route(QStringLiteral("/secure"), {200, "secure"});

        const int before = spy.count();
        request.requestUrlByGet1(server.url(QStringLiteral("/secure")), QString::fromLatin1(c.certificate), 10000);
        ASSERT_TRUE(httptest::waitCount(spy, before + 1));
        const httptest::Result result = httptest::results(spy).last();
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.error == 0 ? QStringLiteral("secure") : QString());
        EXPECT_EQ(server.answered(), c.error == 0 ? 1 : 0);
    }
}
