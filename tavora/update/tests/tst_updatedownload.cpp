// The downloads against the classroom service with packages the package tool made: the increment
// with and without a new updater, its progress, the MD5 and the addresses refused, a cut
// connection, the unpacking and the package check, the cancel question, the finished and failure
// forms' actions, and the updater backup put back (also after an update cut short).
#include "updatedownload.h"
#include "updatemediator.h"
#include "updatetestsupport.h"

#include <corekit/clickablelabel.h>
#include <corekit/digests.h>
#include <corekit/progressbar.h>
#include <corekit/totalcommon.h>

#include <packagecheck/updatejournal.h>

#include <testsupport/classroomservice.h>
#include <testsupport/programrun.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using testinstallation::fileState;
using updatetest::button;
using updatetest::click;
using updatetest::closeButton;
using updatetest::control;
using updatetest::Feature;
using updatetest::reportedStatuses;
using updatetest::service;
using updatetest::shown;
using updatetest::waitForShown;

namespace {

const QString Updater = QStringLiteral("updater");
// Both names are relative to the installation folder. After a swap the old updater is expected
// under the backup name, and a later check puts it back from there.
const QString UpdaterBackup = QStringLiteral("updater.BackupSign.backup");

// A file that cannot be opened gives an empty array, just as an empty file does. Comparing two
// results therefore does not prove that either file exists.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Random bytes hardly compress, so a package that carries them stays about as large as the file.
// The size is also the seed: the same size gives the same bytes in every run.
QByteArray randomBytes(int size)
{
    // Leaving the array uninitialized is fine because the loop below writes each of its bytes.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

QString md5Of(const QString &path)
{
    return totalcommon::toMD5(fileBytes(path));
}

// The FLAG records since the mark as "function|result".
QStringList flagsSince(qint64 mark)
{
    QStringList flags;
    for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("FLAG"))) {
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        // Records of other functions are dropped, so tests can compare the whole list. An entry
        // reads, for example, "UpdateMediator::onIncrementPackageFinished|wrong".
        if (content.value(QStringLiteral("function")).toString().startsWith(QLatin1String("UpdateMediator::")))
            flags.append(content.value(QStringLiteral("function")).toString() + QLatin1Char('|')
                         + content.value(QStringLiteral("result")).toString());
    }
    return flags;
}

// Gives the download tests one changed file, data/old.txt, so that an increment has something to
// carry even when a test changes nothing else. The three suites below are aliases of this class
// and differ only in the name the tests are grouped under.
class UpdateDownloadBase : public updatetest::InstallationTest
{
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function, so it has to be asked for
        // here before the installation is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(installed.changeNewer(QStringLiteral("data/old.txt"), "new data\n"));
    }

    QString folder(const QString &relative = QString()) const { return installed.installation.filePath(relative); }
    // Without an argument the path has no trailing slash, because tests compare it as a whole, for
    // example with the URL that the finished form opens.
    QString updateFolder(const QString &relative = QString()) const
    {
        return installed.installation.updateFolder() + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }
    // The stand-in as the installed updater, and in the newer copy, so that no package carries it.
    bool standInUpdater()
    {
        // Both sides get the same bytes, so the increment finds no difference in the updater. If
        // placing the first one fails, the newer copy is left alone and the caller's ASSERT_TRUE
        // stops the test.
        return testinstallation::placeStandIn(folder(Updater))
               && installed.changeNewer(Updater, fileBytes(testinstallation::standInProgram()), true);
    }
    // The updater is a process of its own and notes its arguments some time after the program has
    // quit, hence the wait. If nothing is noted within 10 seconds the list is empty and the
    // caller's comparison fails.
    QStringList updaterArguments() const
    {
        testsupport::waitUntil([this] { return !testinstallation::standInArguments(folder(Updater)).isEmpty(); }, 10000);
        return testinstallation::standInArguments(folder(Updater));
    }
    // Offers the increment package (smart) or the whole one, with the further fields.
    static QJsonObject offer(const QString &package, bool smart, QJsonObject more = {})
    {
        // These inserts replace fields of the same name in the caller's object; others, such as
        // "rate" or "smart_update_url", pass through to the service unchanged.
        more.insert(smart ? QStringLiteral("increment") : QStringLiteral("whole"), package);
        more.insert(QStringLiteral("smart"), smart);
        // One above the running program's own number, so the offer counts as newer whatever
        // version the tests are built with.
        more.insert(QStringLiteral("version_number"), totalcommon::productVersionToInt(totalcommon::getProductVersion()) + 1);
        more.insert(QStringLiteral("version_name"), QStringLiteral("9.9.9.9"));
        more.insert(QStringLiteral("strategy_id"), QStringLiteral("strategy-9"));
        return control(QStringLiteral("update_offer"), more).value(QStringLiteral("offer")).toObject();
    }
    // A check of the kind, the offer accepted: the progress form shows.
    void accept(bool manual)
    {
        feature().check(manual);
        QWidget *form = waitForShown("NeedUpdatForm");
        // This ASSERT only leaves accept(), not the test. Callers therefore look for the next form
        // themselves and check what they find.
        ASSERT_NE(form, nullptr);
        ClickableLabel *update = button(form, QStringLiteral("update right now"));
        // The offer form's button has one of two captions, so the second is looked for when the
        // first is not there.
        if (!update)
            update = button(form, QStringLiteral("download right now"));
        click(update);
    }
};

using UpdateDownloads = UpdateDownloadBase;
using UpdateUnpacking = UpdateDownloadBase;
using UpdateFinishAndFailure = UpdateDownloadBase;

} // namespace

TEST_F(UpdateDownloads, AnIncrementWithANewUpdaterIsCheckedUnpackedAndPutInPlace)
{
    // The newer installation's updater is the stand-in: what the hand-over starts notes its arguments.
    const QString oldUpdater = installed.stateOf(Updater);
    ASSERT_TRUE(installed.changeNewer(Updater, fileBytes(testinstallation::standInProgram()), true));
    const QString package = installed.incrementPackage();
    ASSERT_FALSE(package.isEmpty());
    offer(package, true);
    accept(false);
    QWidget *finished = waitForShown("UpdatFinishForm");
    ASSERT_NE(finished, nullptr);
    // The progress form has to be gone by the time the finished form shows.
    EXPECT_EQ(shown("OnUpdatingForm"), nullptr);
    EXPECT_EQ(updatetest::labelTexts(finished), QStringList{QStringLiteral("update finished!")});

    // The package unpacked for the updater, its file gone, its updater in place, the old one kept.
    EXPECT_EQ(fileBytes(updateFolder(QStringLiteral("data/old.txt"))), QByteArray("new data\n"));
    EXPECT_TRUE(QFileInfo::exists(updateFolder(QStringLiteral("package.manifest"))));
    EXPECT_FALSE(QFileInfo::exists(updateFolder(QStringLiteral("tavora-update.zip"))));
    // The new updater is moved out of the update folder. What remains there is for the updater to
    // install, and it would otherwise find a copy of itself among the files.
    EXPECT_FALSE(QFileInfo::exists(updateFolder(Updater)));
    EXPECT_EQ(fileBytes(folder(Updater)), fileBytes(testinstallation::standInProgram()));
    EXPECT_TRUE(QFileInfo(folder(Updater)).isExecutable());
    EXPECT_EQ(installed.stateOf(UpdaterBackup), oldUpdater);
    EXPECT_EQ(installed.read(QStringLiteral("data/old.txt")), QStringLiteral("old data\n")) << "the updater's job";
    EXPECT_TRUE(feature().waitFor(QStringLiteral("notify_download_install_status:1")));
    // The status reaches the service through a request of its own, so it is waited for. The whole
    // list is compared, which also rules out a second report.
    EXPECT_TRUE(testsupport::waitUntil([] { return reportedStatuses() == QStringList{"1"}; }, 15000));

    // "open right now": the program ends and the updater starts it again.
    EXPECT_TRUE(updatetest::runUntilQuit([&] { click(button(finished, QStringLiteral("open right now"))); }));
    EXPECT_EQ(feature().count(QStringLiteral("app_ended")), 1);
    EXPECT_EQ(updaterArguments(), QStringList{QStringLiteral("StartTavoraExe:true")});
}

TEST_F(UpdateDownloads, ThePackagesProgressIsShownAsItArrives)
{
    ASSERT_TRUE(standInUpdater());
    // The large random file keeps the package near 400 KiB. Together with the rate given to the
    // service, it makes the arrival slow enough for several steps to be seen.
    ASSERT_TRUE(installed.changeNewer(QStringLiteral("media/intro.bin"), randomBytes(400 * 1024)));
    const QString package = installed.incrementPackage();
    const qint64 size = QFileInfo(package).size();
    offer(package, true, {{QStringLiteral("rate"), 200 * 1024}});
    accept(false);
    // One reading of the progress form: the bar's value and total and the percent label, taken in
    // the same poll so that they belong together.
    struct Seen
    {
        int value;
        int total;
        QString percent;
    };
    // From the click on: the form shows at once, before anything has arrived.
    QList<Seen> seen;
    // The condition doubles as the sampler. While the progress form shows, it notes a reading and
    // returns false; it ends once that form is gone and a finished or failure form is up. The
    // result is not needed, since the checks below would fail on a timeout or a failure.
    testsupport::waitUntil(
        [&] {
            QWidget *progress = shown("OnUpdatingForm");
            if (!progress)
                return shown("UpdatFinishForm") != nullptr || shown("UpdatFailedForm") != nullptr;
            auto *bar = progress->findChild<ProgressBar *>();
            QString percent;
            for (QLabel *label : progress->findChildren<QLabel *>()) {
                if (label->text().endsWith(QLatin1Char('%')))
                    percent = label->text();
            }
            // Only a changed value is noted, so polls between two steps add nothing. A value that
            // went backwards would be noted too, and the strictly rising check below would catch
            // it.
            if (seen.isEmpty() || seen.last().value != bar->currentProgress())
                seen.append({bar->currentProgress(), bar->totalProgress(), percent});
            return false;
        },
        20000);
    ASSERT_GE(seen.size(), 4) << "too few steps seen";
    EXPECT_EQ(seen.first().percent, QStringLiteral("0%"));
    EXPECT_EQ(seen.first().total, int(size)) << "the answer's size first";
    for (int i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen.at(i).value, seen.at(i - 1).value);
        EXPECT_EQ(seen.at(i).total, int(size)) << "the download's length";
        // The percentage is cut off, not rounded: 150000 of 410000 bytes is 36.58 percent and must
        // read "36%".
        EXPECT_EQ(seen.at(i).percent, QStringLiteral("%1%").arg(qint64(double(seen.at(i).value) / double(size) * 100)));
    }
    // The last reading may lie below the full size, because the form can be replaced between two
    // polls before its final value is seen.
    EXPECT_LE(seen.last().value, int(size));
    EXPECT_NE(waitForShown("UpdatFinishForm"), nullptr);
}

// Each case ends in the failure form with nothing unpacked and the updater unchanged. They differ
// in the flag recorded, in whether status 2 is reported and in whether a package was requested at
// all.
TEST_F(UpdateDownloads, WrongAndMissingDownloadsFail)
{
    ASSERT_TRUE(standInUpdater());
    const QString package = installed.incrementPackage();
    const QString md5 = md5Of(package);
    const QString port = QString::number(service().httpsPort());
    QTemporaryDir empties;
    const QString empty = empties.filePath(QStringLiteral("empty.zip"));
    ASSERT_TRUE(testinstallation::writeFile(empty, QByteArray()));
    struct Case
    {
        const char *name;
        QString package;
        bool smart;
        QJsonObject more;
        QString flag;      // the FLAG record
        bool failedStatus; // status 2 reported
        bool requested;    // the download reached the service
    };
    const QString incrementHandler = QStringLiteral("UpdateMediator::onIncrementPackageFinished|");
    const Case cases[] = {
        {"the MD5 in capitals", package, true, {{"smart_update_md5", md5.toUpper()}}, incrementHandler + "wrong", true, true},
        {"an empty body", empty, true, {}, incrementHandler + "wrong", true, true},
        {"cut off halfway", package, true, {{"drop_after", int(QFileInfo(package).size() / 2)}}, incrementHandler + "failed",
         true, true},
        {"no address", package, true, {{"smart_update_url", ""}},
         "UpdateMediator::downLoadIncrementUpdatePackage|increment update package url is empty", false, false},
        {"no address of the whole package", package, false, {{"url", ""}},
         "UpdateMediator::downLoadInstallExe|installing whole exe download url is empty", false, false},
        {"plain http", package, true, {{"smart_update_url", "http://127.0.0.1:" + port + "/update/packages/1/tavora-update.zip"}},
         "UpdateMediator::downLoadIncrementUpdatePackage|increment update package url is not allowed", false, false},
        {"another host", package, true,
         {{"smart_update_url", "https://localhost:" + port + "/update/packages/1/tavora-update.zip"}},
         "UpdateMediator::downLoadIncrementUpdatePackage|increment update package url is not allowed", false, false},
    };
    const auto window = updatetest::mainWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The status checks below compare the complete list, so reports of the case before must
        // not linger in the service.
        control(QStringLiteral("update_reset"));
        offer(c.package, c.smart, c.more);
        // Both marks are taken after the offer and before the check, so the requests and flags
        // looked at later belong to this case alone.
        const int since = service().nextSeq();
        const qint64 mark = reportlog::mark();
        accept(true);
        QWidget *failed = waitForShown("UpdatFailedForm");
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(shown("OnUpdatingForm"), nullptr);
        EXPECT_FALSE(window->isVisible()) << "hidden for the download";
        EXPECT_TRUE(flagsSince(mark).contains(c.flag)) << flagsSince(mark).join(QLatin1Char(' ')).toStdString();
        if (c.failedStatus) {
            EXPECT_TRUE(testsupport::waitUntil([] { return reportedStatuses() == QStringList{"2"}; }, 15000));
        }
        // A condition that never holds makes this a plain wait of 200 ms. That a report does not
        // come cannot be waited for, so a late one gets this time to show up.
        testsupport::waitUntil([] { return false; }, 200);
        EXPECT_EQ(reportedStatuses().isEmpty(), !c.failedStatus);
        const QJsonArray downloads = service().events({{QStringLiteral("event"), QStringLiteral("https_request")}}, since);
        bool fetched = false;
        for (const QJsonValue &request : downloads)
            fetched = fetched || request.toObject().value(QStringLiteral("path")).toString().startsWith(QLatin1String("/update/packages/"));
        EXPECT_EQ(fetched, c.requested);
        // The manifest comes out of the package, so its absence shows that nothing was unpacked.
        EXPECT_FALSE(QFileInfo::exists(updateFolder(QStringLiteral("package.manifest"))));
        EXPECT_EQ(installed.stateOf(Updater), fileState(testinstallation::standInProgram()));
        // Closed after a manual check, the main window is back.
        click(closeButton(failed));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(feature().count(QStringLiteral("app_ended")), 0);
    }
}

// Calls unCompressPackage() directly on a prepared folder, without a download. It returns true and
// swaps the updater only if the package passes; on a failed check or copy, the old updater stays
// and no backup is left behind.
TEST_F(UpdateUnpacking, TheUpdaterIsSwappedOnlyForAPackageThatPassesItsCheck)
{
    const QString original = installed.stateOf(Updater);
    struct Case
    {
        const char *name;
        std::function<bool(updatetest::Installed &)> prepare; // changes the newer copy
        bool foreignKey;
        bool unpacked;
        QString installedUpdater; // its state afterwards: the original, or the new one's
        QString flag;
    };
    const QString standIn = fileState(testinstallation::standInProgram());
    // In the third case a folder named like the updater takes the program's place in the newer
    // copy, so the package is properly signed but the copying fails. The fourth has the same
    // contents as the second and differs only in the signing key, so the signature alone decides
    // between them.
    const Case cases[] = {
        {"without an updater", [](updatetest::Installed &) { return true; }, false, true, original, QString()},
        {"with a new updater",
         [](updatetest::Installed &i) { return i.changeNewer(Updater, fileBytes(testinstallation::standInProgram()), true); },
         false, true, standIn, QString()},
        {"an updater that cannot be copied (a folder)",
         [](updatetest::Installed &i) {
             return QFile::remove(QDir(i.newer).filePath(Updater))
                    && i.changeNewer(QStringLiteral("updater/readme.txt"), "not a program\n");
         },
         false, false, original, QStringLiteral("copy updater.exe failed")},
        {"a new updater signed by a stranger",
         [](updatetest::Installed &i) { return i.changeNewer(Updater, fileBytes(testinstallation::standInProgram()), true); },
         true, false, original, QStringLiteral("package check failed: wrong signature package.manifest")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh installation for each case: a swapped updater or a backup from one case would
        // spoil the comparison with the original in the next.
        updatetest::Installed each;
        ASSERT_TRUE(each.isValid());
        ASSERT_TRUE(c.prepare(each));
        const QString package = each.incrementPackage(c.foreignKey ? updatetest::foreignKeys() : updatetest::keys());
        ASSERT_FALSE(package.isEmpty());
        Feature feature(each.installation.folder());
        UpdateDownload *download = feature.mediator->download();
        // No download has run here to prepare the update folder, so the test makes it before
        // copying the package in.
        ASSERT_TRUE(QDir().mkpath(download->updateFolder()));
        const QString placed = download->updateFolder() + QStringLiteral("/tavora-update.zip");
        // The copy is what gets unpacked, because the archive is expected to be gone afterwards in
        // every case, the failed ones included.
        ASSERT_TRUE(QFile::copy(package, placed));
        const qint64 mark = reportlog::mark();
        EXPECT_EQ(download->unCompressPackage(placed, download->updateFolder()), c.unpacked);
        EXPECT_FALSE(QFileInfo::exists(placed));
        EXPECT_EQ(each.stateOf(Updater), c.installedUpdater);
        // The backup exists exactly when a swap took place. In the first case the package is
        // unpacked but the updater is still the original, so there must be no backup.
        EXPECT_EQ(QFileInfo::exists(each.installation.filePath(UpdaterBackup)), c.unpacked && c.installedUpdater != original);
        EXPECT_EQ(QFileInfo::exists(download->updateFolder()), c.unpacked);
        if (!c.flag.isEmpty()) {
            EXPECT_EQ(flagsSince(mark), QStringList{QStringLiteral("UpdateMediator::unCompressPackage|") + c.flag});
        }
        // Only the package with the foreign signature notifies status 2 from here. The failed copy
        // shows in the return value and the flag alone.
        EXPECT_EQ(feature.count(QStringLiteral("notify_download_install_status:2")), c.foreignKey ? 1 : 0);
    }
    // What is no archive is not unpacked; the folder stays for the failure form to remove.
    Feature feature(installed.installation.folder());
    UpdateDownload *download = feature.mediator->download();
    // The text starts with the two letters that zip files start with, so the archive has to be
    // refused for more than its first bytes.
    ASSERT_TRUE(testinstallation::writeFile(download->updateFolder() + QStringLiteral("/broken.zip"), "PK but no archive"));
    const qint64 mark = reportlog::mark();
    EXPECT_FALSE(download->unCompressPackage(download->updateFolder() + QStringLiteral("/broken.zip"), download->updateFolder()));
    EXPECT_EQ(flagsSince(mark), QStringList{QStringLiteral("UpdateMediator::unCompressPackage|error")});
    EXPECT_EQ(installed.stateOf(Updater), original);
}

TEST_F(UpdateDownloads, TheCancelQuestionAnsweredEachWay)
{
    ASSERT_TRUE(standInUpdater());
    // The package must still be arriving when the question is answered; the size and the rate
    // below are chosen together for that.
    ASSERT_TRUE(installed.changeNewer(QStringLiteral("media/intro.bin"), randomBytes(300 * 1024)));
    const QString package = installed.incrementPackage();
    struct Case
    {
        const char *name;
        const char *answer; // a button's caption, or null for the title bar's close button
        bool cancels;
    };
    // Confirm comes last because it ends the program. The count of one "app_ended" there also
    // shows that the two cases before did not end it.
    const Case cases[] = {{"cancel", "cancel", false}, {"closed", nullptr, false}, {"confirm", "confirm", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer(package, true, {{QStringLiteral("rate"), 60 * 1024}});
        accept(false);
        // A guarded pointer, since cancelling may delete the form. The check after the cancel
        // accepts either a deleted form or a hidden one.
        QPointer<QWidget> progress = waitForShown("OnUpdatingForm", 5000);
        ASSERT_FALSE(progress.isNull());
        QStringList question;
        // Set up before the close button is clicked, because the question is asked and answered
        // during that click. The text it stores is compared right after the click returns.
        widgetprobe::whenShown("KXConfirmDialog", [&](QWidget *dialog) {
            question = updatetest::labelTexts(dialog);
            click(c.answer ? button(dialog, QString::fromLatin1(c.answer)) : closeButton(dialog));
        });
        if (!c.cancels) {
            click(closeButton(progress));
            EXPECT_EQ(question, QStringList{QStringLiteral("updating now, confirm to cancel?")});
            QWidget *finished = waitForShown("UpdatFinishForm", 20000);
            ASSERT_NE(finished, nullptr) << "the download went on";
            // The widget is closed directly. A click on its close button would start the updater
            // and end the program, which the next round could not use.
            finished->close();
            continue;
        }
        // Taken before the cancel, so the service's event for the end of this download is found
        // even if it comes at once.
        const int since = service().nextSeq();
        EXPECT_TRUE(updatetest::runUntilQuit([&] { click(closeButton(progress)); }));
        EXPECT_EQ(feature().count(QStringLiteral("app_ended")), 1);
        EXPECT_FALSE(QFileInfo::exists(updateFolder()));
        EXPECT_TRUE(progress.isNull() || !progress->isVisible());
        // The download's end changes nothing any more.
        service().waitEvents({{QStringLiteral("event"), QStringLiteral("update_download")}}, 1, since, 20000);
        // The service has finished by now; this gives the program time to react to the end of the
        // download. A late handler would show a form or bring the update folder back, which the
        // checks below would notice.
        testsupport::waitUntil([] { return false; }, 300);
        EXPECT_EQ(shown("UpdatFinishForm"), nullptr);
        EXPECT_EQ(shown("UpdatFailedForm"), nullptr);
        EXPECT_FALSE(QFileInfo::exists(updateFolder()));
    }
}

TEST_F(UpdateFinishAndFailure, TheWholePackagesFinishedForm)
{
    ASSERT_TRUE(standInUpdater());
    const QString package = installed.wholePackage();
    ASSERT_FALSE(package.isEmpty());
    for (bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        offer(package, false);
        const auto window = updatetest::mainWindow();
        // Created anew in each round, so the list compared below holds only what this round
        // opened.
        updatetest::OpenedUrls opened;
        // The counts add up over the rounds, so the automatic round is measured against the number
        // before it.
        const int logins = feature().count(QStringLiteral("do_login"));
        accept(manual);
        QWidget *finished = waitForShown("UpdatFinishForm", 30000);
        ASSERT_NE(finished, nullptr);
        EXPECT_EQ(updatetest::labelTexts(finished), QStringList{QStringLiteral("download finished!")});
        // Checked and unpacked as the increment is: the whole newer installation waits for the updater.
        EXPECT_EQ(fileBytes(updateFolder(QStringLiteral("data/old.txt"))), QByteArray("new data\n"));
        // The launcher is not among the files changed for this test, so finding it shows that the
        // package holds more than the differences.
        EXPECT_TRUE(QFileInfo::exists(updateFolder(QStringLiteral("launcher"))));
        // Its close button opens the update folder; the program goes on.
        click(closeButton(finished));
        EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(updateFolder())});
        // Closing the form leads back to where the check began: a manual check returns to the main
        // window, an automatic one goes on to the login.
        if (manual)
            EXPECT_TRUE(window->isVisible());
        else
            EXPECT_EQ(feature().count(QStringLiteral("do_login")), logins + 1);
        EXPECT_EQ(feature().count(QStringLiteral("app_ended")), 0);
    }
    // "install right now" hands the package to the updater, which starts the program again.
    offer(package, false);
    accept(false);
    QWidget *finished = waitForShown("UpdatFinishForm", 30000);
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(updatetest::runUntilQuit([&] { click(button(finished, QStringLiteral("install right now"))); }));
    EXPECT_EQ(updaterArguments(), QStringList{QStringLiteral("StartTavoraExe:true")});
}

TEST_F(UpdateFinishAndFailure, TheIncrementsFinishedFormClosedStartsTheUpdaterWithoutARestart)
{
    ASSERT_TRUE(standInUpdater());
    offer(installed.incrementPackage(), true);
    accept(false);
    QWidget *finished = waitForShown("UpdatFinishForm");
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(updatetest::runUntilQuit([&] { click(closeButton(finished)); }));
    EXPECT_EQ(feature().count(QStringLiteral("app_ended")), 1);
    // The updater still runs, but "false" tells it not to start the program afterwards; the form's
    // "open right now" button passes "true" instead.
    EXPECT_EQ(updaterArguments(), QStringList{QStringLiteral("StartTavoraExe:false")});
}

TEST_F(UpdateFinishAndFailure, TheFailureFormsActions)
{
    const QString package = installed.incrementPackage();
    const QString port = QString::number(service().httpsPort());
    struct Case
    {
        const char *name;
        QString installerUrl; // the whole package's address the answer names
        bool opened;
    };
    const QString serviceUrl = QStringLiteral("https://127.0.0.1:%1/update/whole.zip").arg(port);
    // The address for the browser follows the same rule as the downloads: https and the service's
    // own host. Only the first case meets both.
    const Case cases[] = {{"the service's address", serviceUrl, true},
                          {"another host's", QStringLiteral("https://downloads.example.org/whole.zip"), false},
                          {"plain http", QStringLiteral("http://127.0.0.1:%1/update/whole.zip").arg(port), false}};
    const auto window = updatetest::mainWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The increment fails (no address); the failure form offers the whole package's.
        offer(package, true, {{QStringLiteral("smart_update_url"), QString()}, {QStringLiteral("url"), c.installerUrl}});
        accept(true);
        QWidget *failed = waitForShown("UpdatFailedForm");
        ASSERT_NE(failed, nullptr);
        // The refused address stops the increment before any download, so the folder is made here.
        // Its absence after the click then shows that "manual update" removes it.
        ASSERT_TRUE(QDir().mkpath(updateFolder()));
        updatetest::OpenedUrls opened;
        const qint64 mark = reportlog::mark();
        click(button(failed, QStringLiteral("manual update")));
        EXPECT_TRUE(failed->isVisible());
        EXPECT_FALSE(QFileInfo::exists(updateFolder()));
        EXPECT_EQ(opened.urls, c.opened ? QList<QUrl>{QUrl(c.installerUrl)} : QList<QUrl>{});
        QStringList actions;
        for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("ACTION"))) {
            const QJsonObject content = record.value(QStringLiteral("content")).toObject();
            if (content.value(QStringLiteral("actionname")).toString() == QLatin1String("manualUpdate"))
                actions.append(content.value(QStringLiteral("function")).toString() + QLatin1Char('|')
                               + content.value(QStringLiteral("url")).toString());
        }
        // The action is recorded with the address in each case, also when the address is refused
        // and nothing is opened.
        EXPECT_EQ(actions, QStringList{QStringLiteral("UpdateMediator::dealUpdateFailed|") + c.installerUrl});
        click(closeButton(failed));
        EXPECT_FALSE(failed->isVisible());
        EXPECT_TRUE(window->isVisible());
    }
    // After an automatic check the failure form's close button ends the program.
    offer(package, true, {{QStringLiteral("smart_update_url"), QString()}});
    accept(false);
    QWidget *failed = waitForShown("UpdatFailedForm");
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(updatetest::runUntilQuit([&] { click(closeButton(failed)); }));
    EXPECT_EQ(feature().count(QStringLiteral("app_ended")), 1);
}

TEST_F(UpdateUnpacking, ACheckPutsTheUpdatersBackupBack)
{
    ASSERT_TRUE(testinstallation::writeFile(folder(UpdaterBackup), fileBytes(folder(Updater)), true));
    // Noted before the check, because the backup is expected to vanish from this name and turn up
    // as the installed updater in the same state.
    const QString previous = installed.stateOf(UpdaterBackup);
    ASSERT_TRUE(testinstallation::writeFile(folder(Updater), "a new updater that failed\n", true));
    ASSERT_TRUE(testinstallation::writeFile(updateFolder(QStringLiteral("left.txt")), "left over\n"));
    // No offer is made in this test, so the automatic check simply runs through to the login,
    // clearing up on the way.
    feature().check(false);
    EXPECT_TRUE(feature().waitFor(QStringLiteral("do_login")));
    EXPECT_EQ(installed.stateOf(Updater), previous);
    EXPECT_FALSE(QFileInfo::exists(folder(UpdaterBackup)));
    EXPECT_FALSE(QFileInfo::exists(updateFolder()));
}

TEST_F(UpdateUnpacking, ACheckSettlesAnUpdateCutShort)
{
    // With data/old.txt this makes two differing files, so an updater stopped after its first
    // rename has work left over.
    ASSERT_TRUE(installed.changeNewer(QStringLiteral("data/more.txt"), "more\n"));
    const QMap<QString, QString> before = installed.installation.state();
    // The signed increment is written straight into the update folder, which puts the installation
    // where a finished download would leave it.
    ASSERT_TRUE(testinstallation::makeIncrement(installed.installation.folder(), installed.newer,
                                                updatetest::keys().privateKey, installed.installation.updateFolder()));
    // The real updater, killed after its first rename, leaves its journal and a half-done update.
    QProcessEnvironment env = programrun::environment();
    env.insert(QStringLiteral("TAVORA_UPDATER_HALT_AT"), QStringLiteral("renamed:1"));
    programrun::run(folder(Updater), {QStringLiteral("StartTavoraExe:false")}, 60000, env);
    // These two asserts make sure there is something to settle. Had the updater run through or
    // done nothing, the comparison at the end would say nothing about recovery.
    ASSERT_TRUE(QFileInfo::exists(packagecheck::UpdateJournal::filePath(installed.installation.folder())));
    ASSERT_NE(installed.installation.state(), before);

    feature().check(false);
    EXPECT_TRUE(feature().waitFor(QStringLiteral("do_login")));
    EXPECT_FALSE(QFileInfo::exists(packagecheck::UpdateJournal::filePath(installed.installation.folder())));
    QMap<QString, QString> after = installed.installation.state();
    // The update is taken back, not completed: the installation must match its state from before
    // the updater ran, file for file.
    EXPECT_EQ(after, before);
}
