// The built helper in a test installation: nothing to do ends it at once with 0, and a program
// that crashes with uploads on brings its dump and its logs to the service through it.
#include "helperfixture.h"

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/testinstallation.h>
#include <testsupport/waituntil.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

// Runs the real helper as a separate process inside a temporary installation, so arguments,
// environment and certificates have to reach it as they would in use.
class HelperProcess : public HelperFixture
{
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can rely on the helper
    // being in place.
    void SetUp() override
    {
        HelperFixture::SetUp();
        ASSERT_TRUE(m_installation.isValid());
        m_helper = m_installation.addProgram(QStringLiteral("helper"));
        ASSERT_FALSE(m_helper.isEmpty());
        // The service's CA, which the installation's programs trust.
        const QDir ca(reportlog::appFolder() + QStringLiteral("/ca"));
        // The helper does not share this process's trust settings, so the certificates have to lie
        // in the installation's ca folder before it connects to the service over HTTPS.
        for (const QString &name : ca.entryList(QDir::Files)) {
            QFile certificate(ca.filePath(name));
            ASSERT_TRUE(certificate.open(QIODevice::ReadOnly));
            ASSERT_TRUE(testinstallation::writeFile(m_installation.filePath(QStringLiteral("ca/") + name), certificate.readAll()));
        }
    }

    // Returns the exit code and stores the running time in elapsed, which must not be null. Error
    // output is passed through to the test's own, while standard output is dropped.
    int runHelper(const QStringList &arguments, qint64 *elapsed)
    {
        QProcess helper;
        helper.setProcessEnvironment(m_installation.environment());
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        helper.start(m_helper, arguments);
        EXPECT_TRUE(helper.waitForFinished(30000));
        *elapsed = clock.elapsed();
        // The exit code has a meaning only after a normal exit, so a crash must not pass for a
        // zero.
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        return helper.exitCode();
    }

    testinstallation::Installation m_installation;
    QString m_helper;
};

TEST_F(HelperProcess, NothingToDoEndsAtOnceWithZero)
{
    // In order: no argument, an unknown word, a download with two fields instead of three, a dump
    // upload with four instead of five, and a complete dump upload for an installation that has no
    // dump yet. The last one passes parsing and stops when uploadDump finds no file.
    const QList<QStringList> arguments{{},
                                       {QStringLiteral("hello")},
                                       {QStringLiteral("downloadCloudDiskFile<****>https://h/f.ppt")},
                                       {QStringLiteral("uploadDump<****>a<****>b<****>c")},
                                       {QStringLiteral("uploadDump<****>%1<****>2<****>1001<****>%2")
                                            .arg(server(), m_installation.folder())}};
    for (const QStringList &argument : arguments) {
        qint64 elapsed = 0;
        EXPECT_EQ(runHelper(argument, &elapsed), 0) << argument.join(QLatin1Char(' ')).toStdString();
        EXPECT_LT(elapsed, 20000);
    }
}

// Follows the whole chain: the crasher writes a log line and raises the signal, its handler leaves
// a dump, and the helper sends dump and logs. The folder check at the end has to wait, because the
// service may list an upload before the helper has handled the reply that triggers the removal.
TEST_F(HelperProcess, ACrashingProgramBringsItsDumpAndLogsToTheService)
{
    ASSERT_FALSE(m_installation.addProgram(QStringLiteral("dumper")).isEmpty());
    const QString crasher = m_installation.addProgram(
        QCoreApplication::applicationDirPath() + QStringLiteral("/helper_test_crasher"), QStringLiteral("crasher"));
    ASSERT_FALSE(crasher.isEmpty());
    QProcessEnvironment env = m_installation.environment();
    env.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent")); // no debugger: the text dump
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(crasher, {server()});
    ASSERT_TRUE(program.waitForFinished(90000));
    // The handler must still let the process die of the signal. The crasher's own return codes,
    // for a missing address, a handler that was not installed or a signal that did not end it, are
    // normal exits and fail here.
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);

    const QList<QJsonObject> kept = uploads(2, 60000);
    ASSERT_EQ(kept.size(), 2);
    QJsonObject dump;
    QJsonObject logs;
    // The two uploads may arrive in either order, so the suffix tells them apart. Two of the same
    // kind would leave the other object empty and fail the checks below.
    for (const QJsonObject &upload : kept)
        (upload.value(QStringLiteral("file_name")).toString().endsWith(QStringLiteral(".dmp")) ? dump : logs) = upload;
    ASSERT_FALSE(dump.isEmpty());
    ASSERT_FALSE(logs.isEmpty());
    // The dump stays in the crash folder after its upload, so the name on disk can be compared
    // with the one the service received.
    const QStringList dumps = QDir(m_installation.folder() + QStringLiteral("/crash")).entryList({QStringLiteral("*.dmp")});
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_EQ(dump.value(QStringLiteral("file_name")).toString(), dumps.first());
    EXPECT_TRUE(dump.value(QStringLiteral("md5_ok")).toBool());
    EXPECT_TRUE(dump.value(QStringLiteral("sign_ok")).toBool()) << dump.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_TRUE(logs.value(QStringLiteral("file_name")).toString().endsWith(QStringLiteral("_logs.zip")));
    EXPECT_TRUE(logs.value(QStringLiteral("sign_ok")).toBool());
    const QString todaysLog = QStringLiteral("tavora-%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(entries(logs).contains(todaysLog)) << entries(logs).join(QLatin1Char(' ')).toStdString();
    // The position in the list is the index by which the service hands out an upload's content.
    const int logsIndex = kept.indexOf(logs);
    EXPECT_TRUE(uploadedBytes(logsIndex, todaysLog).contains("crasher: about to crash"));
    // The log folder's copy went once its upload succeeded.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return QDir(m_installation.folder()).entryList({QStringLiteral("log-{*}")}, QDir::Dirs).isEmpty(); }, 10000));
}
