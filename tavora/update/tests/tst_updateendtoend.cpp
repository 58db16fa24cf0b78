// The update end to end: a copy of the built programs against the classroom service, which offers a
// package once; the real tavora shows the offer, the test answers its forms through the window
// system, tavora downloads, checks and unpacks the package and hands over, the installation's
// updater applies it, the launcher starts tavora again, and its check finds it up to date.
#include "updatetestsupport.h"

#include <corekit/totalcommon.h>

#include <testsupport/classroomservice.h>
#include <testsupport/programrun.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using testinstallation::Installation;
using updatetest::control;
using updatetest::service;

namespace {

// Where the forms put their buttons (in the form's window): the optional offer's update button
// (the left one of the two in the row at (80, 430), 610 x 70) and the finished form's button.
const QPoint OfferUpdateButton(307, 465);
const QPoint FinishedButton(383, 353);

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The installation talks to the test's service: its address, the check's path, the process's keys
// and the service's CA.
bool pointAtService(Installation &installation)
{
    installation.setIni(QStringLiteral("http/domain"), service().httpsUrl());
    installation.setIni(QStringLiteral("http/update-check"), updatetest::checkPath());
    bool copied = QFile::copy(reportlog::appFolder() + QStringLiteral("/keys.ini"), installation.filePath(QStringLiteral("keys.ini")));
    QDir().mkpath(installation.filePath(QStringLiteral("ca")));
    const QDir ca(reportlog::appFolder() + QStringLiteral("/ca"));
    for (const QString &name : ca.entryList(QDir::Files))
        copied = QFile::copy(ca.filePath(name), installation.filePath(QStringLiteral("ca/") + name)) && copied;
    return copied;
}

QJsonArray checks()
{
    return control(QStringLiteral("update_checks")).value(QStringLiteral("checks")).toArray();
}

// A signed report of the download's success came.
bool succeededReported()
{
    for (const QJsonValue &report : updatetest::reports()) {
        if (updatetest::fieldOf(report.toObject(), QStringLiteral("status")) == QLatin1String("1"))
            return report.toObject().value(QStringLiteral("sign_ok")).toBool();
    }
    return false;
}

class UpdateEndToEnd : public updatetest::InstallationTest
{
protected:
    UpdateEndToEnd()
        : InstallationTest(Installation::Whole, pointAtService)
    {
    }
    void SetUp() override
    {
        InstallationTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(installed.changeNewer(QStringLiteral("data/old.txt"), "new data\n"));
        ASSERT_TRUE(installed.changeNewer(QStringLiteral("docs/notes.txt"), "what is new\n"));
    }
    void TearDown() override
    {
        for (qint64 pid : testinstallation::processesOf(installed.installation.filePath(QStringLiteral("tavora"))))
            ::kill(pid_t(pid), SIGTERM);
    }

    // Starts the installation's tavora, accepts the offer and the finished form; true when the
    // program ended for the updater.
    bool updateThroughTheForms(const QString &offerRole)
    {
        QProcess tavora;
        tavora.setProcessEnvironment(programrun::environment());
        tavora.setProcessChannelMode(QProcess::ForwardedChannels);
        tavora.start(installed.installation.filePath(QStringLiteral("tavora")), QStringList());
        if (!tavora.waitForStarted(10000))
            return false;
        first = tavora.processId();
        const bool offered = programrun::clickWindowOf(first, offerRole, OfferUpdateButton, 60000);
        EXPECT_TRUE(offered) << "no offer came";
        const bool finished = offered && programrun::clickWindowOf(first, QStringLiteral("UpdatFinishForm"), FinishedButton, 120000);
        EXPECT_TRUE(finished) << "the download did not finish";
        const bool ended = finished && tavora.waitForFinished(30000);
        EXPECT_TRUE(ended) << "tavora did not end for the updater";
        if (tavora.state() != QProcess::NotRunning) {
            tavora.kill();
            tavora.waitForFinished(5000);
        }
        return ended;
    }
    // The launcher's tavora, once the updater is done; its check reached the service.
    bool startedAgain()
    {
        const QString program = installed.installation.filePath(QStringLiteral("tavora"));
        const bool again = testsupport::waitUntil(
            [&] {
                const QList<qint64> pids = testinstallation::processesOf(program);
                return !pids.isEmpty() && !pids.contains(first) && checks().size() >= 2;
            },
            90000);
        return again;
    }

    qint64 first = 0;
};

} // namespace

TEST_F(UpdateEndToEnd, AnIncrementOfferedOnceIsAppliedAndTheProgramStartsAgain)
{
    // The package also brings a new updater, which tavora puts in place before it hands over.
    QByteArray newUpdater = contentOf(installed.installation.filePath(QStringLiteral("updater")));
    newUpdater.append("\nnewer updater\n");
    ASSERT_TRUE(installed.changeNewer(QStringLiteral("updater"), newUpdater, true));
    const QString package = installed.incrementPackage();
    ASSERT_FALSE(package.isEmpty());
    control(QStringLiteral("update_offer"),
            {{QStringLiteral("increment"), package},
             {QStringLiteral("version_number"), totalcommon::productVersionToInt(totalcommon::getProductVersion()) + 1},
             {QStringLiteral("version_name"), QStringLiteral("9.9.9.9")},
             {QStringLiteral("description"), QStringLiteral("Notes, and better old data")},
             {QStringLiteral("once"), true}});

    ASSERT_TRUE(updateThroughTheForms(QStringLiteral("NeedUpdatForm")));
    ASSERT_TRUE(startedAgain()) << "the launcher's tavora did not check";
    const QJsonArray seen = checks();
    EXPECT_TRUE(seen.at(0).toObject().value(QStringLiteral("offered")).toBool());
    EXPECT_FALSE(seen.at(1).toObject().value(QStringLiteral("offered")).toBool()) << "up to date now";
    EXPECT_TRUE(succeededReported());
    EXPECT_EQ(contentOf(installed.installation.filePath(QStringLiteral("data/old.txt"))), QByteArray("new data\n"));
    EXPECT_EQ(contentOf(installed.installation.filePath(QStringLiteral("docs/notes.txt"))), QByteArray("what is new\n"));
    EXPECT_EQ(contentOf(installed.installation.filePath(QStringLiteral("updater"))), newUpdater);
    EXPECT_FALSE(QFileInfo::exists(installed.installation.filePath(QStringLiteral("updater.BackupSign.backup"))));
    EXPECT_FALSE(QFileInfo::exists(installed.installation.updateFolder()));
}

TEST_F(UpdateEndToEnd, TheWholePackageLeavesTheNewFilesAndTheProgramStartsAgain)
{
    const QString package = installed.wholePackage();
    ASSERT_FALSE(package.isEmpty());
    control(QStringLiteral("update_offer"),
            {{QStringLiteral("whole"), package},
             {QStringLiteral("version_number"), totalcommon::productVersionToInt(totalcommon::getProductVersion()) + 1},
             {QStringLiteral("version_name"), QStringLiteral("10.0.0.0")},
             {QStringLiteral("once"), true}});

    ASSERT_TRUE(updateThroughTheForms(QStringLiteral("NeedUpdatForm")));
    ASSERT_TRUE(startedAgain()) << "the launcher's tavora did not check";
    EXPECT_FALSE(checks().at(1).toObject().value(QStringLiteral("offered")).toBool());
    EXPECT_TRUE(succeededReported());
    EXPECT_EQ(contentOf(installed.installation.filePath(QStringLiteral("data/old.txt"))), QByteArray("new data\n"));
    EXPECT_EQ(contentOf(installed.installation.filePath(QStringLiteral("docs/notes.txt"))), QByteArray("what is new\n"));
    EXPECT_FALSE(QFileInfo::exists(installed.installation.updateFolder()));
}
