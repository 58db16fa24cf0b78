// The update check through the real facade against the classroom service: the signed check as the
// service receives it, up-to-date answers, optional and forced offers in automatic and manual
// checks, the time-out and a late answer, network errors, the server's error with its warning, the
// first-start report and the status report's body and time-out.
#include "updatemediator.h"
#include "updateproxy.h"
#include "updatetestsupport.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/digests.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>

#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>

#include <gtest/gtest.h>

using testsupport::fieldsOf;
using testsupport::keysOf;
using updatetest::button;
using updatetest::click;
using updatetest::control;
using updatetest::fieldOf;
using updatetest::Feature;
using updatetest::reportedStatuses;
using updatetest::reports;
using updatetest::service;
using updatetest::shown;
using updatetest::waitForShown;

namespace {

// The tests count this notification to see whether the start-up went on to the login.
const QString DoLogin = QStringLiteral("do_login");
const QString AppEnded = QStringLiteral("app_ended");
const QString StatusPath = QStringLiteral("/i/version/download-install-status");

// The number the check sends as current_version; offers are built around it, so the tests hold for
// whatever version the program has.
qint64 currentNumber()
{
    return totalcommon::productVersionToInt(totalcommon::getProductVersion());
}

// Starts each case without a user id. The aliases below give the fixture three suite names, so the
// cases that wait out a real time-out can be filtered apart from the quick ones.
class UpdateCheckBase : public updatetest::InstallationTest
{
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        Mirrow::getInstance()->m_pJoinRoomInfo->user_id.clear();
    }
    // The flag lives in a singleton and would otherwise carry over from the first-start test into
    // the next one.
    void TearDown() override { DataSingleton::Instance()->setFirstTimeOpenApp(false); }

    static QJsonArray checks() { return control(QStringLiteral("update_checks")).value(QStringLiteral("checks")).toArray(); }
    // Sets what the service will offer. The fixed keys are inserted last and so replace the same
    // keys in more; other keys, such as "smart", pass through.
    static void offer(qint64 versionNumber, qint64 force, QJsonObject more = {})
    {
        more.insert(QStringLiteral("version_number"), versionNumber);
        more.insert(QStringLiteral("force_update_version"), force);
        more.insert(QStringLiteral("version_name"), QStringLiteral("9.9.9.9"));
        more.insert(QStringLiteral("description"), QStringLiteral("What the update brings"));
        more.insert(QStringLiteral("strategy_id"), QStringLiteral("strategy-7"));
        control(QStringLiteral("update_offer"), more);
    }
    // The count is the total the service has recorded, not the number of new checks, so callers
    // must add up the earlier ones.
    bool waitForChecks(int count) const
    {
        return testsupport::waitUntil([count] { return checks().size() >= count; }, 15000);
    }
};

using UpdateCheck = UpdateCheckBase;
using UpdateCheckTimeout = UpdateCheckBase;
using UpdateReportTimeout = UpdateCheckBase;

} // namespace

TEST_F(UpdateCheck, ItsNameInterestsAndProxy)
{
    UpdateMediator *mediator = feature().mediator;
    EXPECT_EQ(mediator->getMediatorName(), QStringLiteral("UpdateMedia"));
    // Sorted, so that the comparison does not depend on the order in which the interests are
    // listed.
    QStringList interests = mediator->getListNotificationInterests().values(0);
    std::sort(interests.begin(), interests.end());
    EXPECT_EQ(interests, (QStringList{QStringLiteral("app_init"), QStringLiteral("do_update_manual"),
                                      QStringLiteral("notify_download_install_status")}));
    EXPECT_EQ(feature().proxy->getProxyName(), QStringLiteral("UpdateProxy"));
}

TEST_F(UpdateCheck, TheSignedCheckAsTheServiceGetsIt)
{
    struct Case
    {
        int clientType;
        const char *userId;
        const char *serverType;
    };
    // Client types 2 and 3 both reach the service as 2, and 1 stays 1. The last user id has a
    // space and an ampersand, which would break the query if they were not encoded.
    const Case cases[] = {{2, "", "2"}, {3, "1001", "2"}, {1, "a b&c", "1"}};
    int expectedChecks = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clientType);
        DataSingleton::Instance()->setClientType(c.clientType);
        Mirrow::getInstance()->m_pJoinRoomInfo->user_id = QString::fromUtf8(c.userId);
        const int logins = feature().count(DoLogin);
        // The first pass gives check() neither value, so the mediator has to find the client type
        // and the user id itself; the later passes hand both over directly.
        if (expectedChecks == 0)
            feature().check(false);
        else
            feature().mediator->requestVersionCheck(totalcommon::clientTypeToClientServerType(c.clientType),
                                                    QString::fromUtf8(c.userId));
        ASSERT_TRUE(waitForChecks(++expectedChecks));
        const QJsonObject check = checks().last().toObject();
        const auto fields = fieldsOf(check);
        // The parameters come in the sorted order of their map, with the sign after them.
        EXPECT_EQ(keysOf(fields), (QStringList{"app_id", "client_type", "current_version", "os_type", "timestamp", "user_id",
                                               "sign"}));
        EXPECT_EQ(fieldOf(check, QStringLiteral("app_id")), updatetest::appId());
        EXPECT_EQ(fieldOf(check, QStringLiteral("client_type")), QString::fromLatin1(c.serverType));
        EXPECT_EQ(fieldOf(check, QStringLiteral("current_version")), QString::number(currentNumber()));
        EXPECT_EQ(fieldOf(check, QStringLiteral("os_type")), QStringLiteral("1"));
        EXPECT_EQ(fieldOf(check, QStringLiteral("user_id")), QString::fromUtf8(c.userId));
        EXPECT_TRUE(check.value(QStringLiteral("sign_ok")).toBool()) << check.value(QStringLiteral("error")).toString().toStdString();
        // The query is the signed text, the values percent-encoded.
        QMap<QString, QString> params;
        for (const auto &pair : fields)
            params.insert(pair.first, pair.second);
        // Signing the decoded fields again must reproduce the query character for character, so a
        // difference in order or encoding shows up too.
        EXPECT_EQ(check.value(QStringLiteral("query")).toString(), totalcommon::signedQuery(params));
        // Up to date: the automatic check goes on to the login.
        EXPECT_TRUE(feature().waitFor(DoLogin, logins + 1));
    }
    EXPECT_EQ(shown("UpdateBaseForm"), nullptr);
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(UpdateCheck, UpToDateAutomaticGoesOnAndManualShowsTheForm)
{
    // With 100 as the current number the passes stand for 0, 100 and 99. For 0 no offer is set at
    // all; the other two carry the forced versions 105 and 104, both above the current one, and
    // must still count as up to date.
    for (qint64 offered : {qint64(0), currentNumber(), currentNumber() - 1}) {
        SCOPED_TRACE(offered);
        if (offered)
            offer(offered, offered + 5); // equal or older: no force makes it an update
        const int logins = feature().count(DoLogin);
        feature().check(false);
        EXPECT_TRUE(feature().waitFor(DoLogin, logins + 1));

        const auto window = updatetest::mainWindow();
        feature().check(true);
        QWidget *latest = waitForShown("DontNeedUpdatForm");
        ASSERT_NE(latest, nullptr);
        EXPECT_EQ(latest->parentWidget(), window.get());
        EXPECT_EQ(updatetest::labelTexts(latest),
                  QStringList{QStringLiteral("The current version is %1, is the latest,and there is no need for downloading.")
                                  .arg(totalcommon::getProductVersion())});
        click(button(latest, QStringLiteral("close")));
        EXPECT_TRUE(testsupport::waitUntil([] { return !shown("DontNeedUpdatForm"); }, 5000));
        // Still one login, the automatic check's: closing the form of a manual check must not
        // start another.
        EXPECT_EQ(feature().count(DoLogin), logins + 1);
        // Cleared so that the next pass's automatic check does not begin with this pass's window
        // as the top widget.
        DataSingleton::Instance()->m_pTopWidget = nullptr;
    }
}

TEST_F(UpdateCheck, NewerVersionsAreOfferedOptionalOrForced)
{
    struct Case
    {
        const char *name;
        qint64 force;
        bool forced;
    };
    const qint64 now = currentNumber();
    // With 100 as the current number 101 is offered each time, and the forced versions 0, 100 and
    // 101 test the boundary: only the last is above the current number and forces the update.
    const Case cases[] = {{"no force", 0, false}, {"the force version is the current one", now, false},
                          {"one above the current one", now + 1, true}};
    for (const Case &c : cases) {
        for (bool manual : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (manual ? ", manual" : ", automatic"));
            offer(now + 1, c.force, {{QStringLiteral("smart"), true}});
            const int logins = feature().count(DoLogin);
            feature().check(manual);
            QWidget *form = waitForShown("NeedUpdatForm");
            ASSERT_NE(form, nullptr);
            const QStringList texts = updatetest::labelTexts(form);
            EXPECT_TRUE(texts.contains(QStringLiteral("9.9.9.9"))) << texts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("current version:%1").arg(totalcommon::getProductVersion())));
            EXPECT_TRUE(texts.contains(QStringLiteral("For a better class experience, please update!")));
            // The two ways out exclude each other: a forced offer has the close button and no
            // cancel, an optional one has cancel and no close button.
            EXPECT_EQ(updatetest::closeButton(form) != nullptr, c.forced);
            ClickableLabel *cancel = button(form, QStringLiteral("cancel"));
            EXPECT_EQ(cancel != nullptr, !c.forced);
            // The form may delete itself when it is closed; the QPointer then turns null, where a
            // plain pointer would dangle in the checks below.
            QPointer<QWidget> watched = form;
            if (!c.forced) {
                click(cancel);
                EXPECT_TRUE(testsupport::waitUntil([&] { return watched.isNull() || !watched->isVisible(); }, 5000));
                // Declining lets an automatic check go on to the login, while after a manual one
                // the program simply stays as it was.
                EXPECT_EQ(feature().count(DoLogin), manual ? logins : logins + 1);
                continue;
            }
            // The forced offer's close button ends the program.
            EXPECT_TRUE(updatetest::runUntilQuit([&] { click(updatetest::closeButton(watched)); }));
            // The count runs over the whole test: 1 after the automatic pass, 2 after the manual
            // one. This holds because the table has a single forced case; another one would need a
            // different sum.
            EXPECT_EQ(feature().count(AppEnded), 1 + (manual ? 1 : 0));
            EXPECT_EQ(feature().count(DoLogin), logins);
            // Removes the form if it still exists, so that the next pass cannot find it in place
            // of its own; deleting a null pointer does nothing.
            delete watched;
        }
    }
}

TEST_F(UpdateCheck, NetworkErrorsGoOnOrShowTheFailure)
{
    // Listening for a moment yields a port that was free, and closing it again leaves an address
    // where nobody answers, so the connection is refused at once instead of timing out.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("https://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    {
        // A refused connection.
        Feature unreachable(installed.installation.folder(), refused);
        unreachable.check(false);
        EXPECT_TRUE(unreachable.waitFor(DoLogin));
        unreachable.check(true);
        QWidget *failed = waitForShown("UpdatFailedForm");
        ASSERT_NE(failed, nullptr);
        // The one login is from the automatic check; the failed manual check adds none.
        EXPECT_EQ(unreachable.count(DoLogin), 1);
    }
    EXPECT_EQ(shown("UpdatFailedForm"), nullptr) << "the mediator's own";
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        // An HTTP error of the service.
        updatetest::force(updatetest::checkPath(), {{QStringLiteral("status"), 500}, {QStringLiteral("code"), 0}});
        const int logins = feature().count(DoLogin);
        feature().check(manual);
        if (manual) {
            QWidget *failed = waitForShown("UpdatFailedForm");
            ASSERT_NE(failed, nullptr);
            click(updatetest::closeButton(failed));
            // Closing only hides this form, which the mediator keeps for reuse, so the pointer may
            // still be read here.
            EXPECT_FALSE(failed->isVisible());
        } else {
            EXPECT_TRUE(feature().waitFor(DoLogin, logins + 1));
        }
        // Measured after the failure form was closed as well, so closing it after a manual check
        // must not lead to the login either.
        EXPECT_EQ(feature().count(DoLogin), logins + (manual ? 0 : 1));
    }
}

TEST_F(UpdateCheck, AServerErrorIsWarnedOfAndTheStartUpGoesOnAfterIt)
{
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        // The "%2" in the message catches texts filled in by chained arg() calls: the code would
        // then replace it too and give "closed for maintenance 5, code:5".
        updatetest::force(updatetest::checkPath(), {{QStringLiteral("code"), 5}, {QStringLiteral("msg"), QStringLiteral("closed for maintenance %2")}});
        const int logins = feature().count(DoLogin);
        QStringList texts;
        // -1 means that no dialog has come yet, since 0 is a possible count of logins; the wait
        // below ends when it changes.
        int loginsWhileShown = -1;
        // Set up before the check so that the dialog is met as soon as it shows. The logins are
        // counted before the click, which proves that none was sent while the warning was open.
        widgetprobe::whenShown("KXConfirmDialog", [&](QWidget *dialog) {
            texts = updatetest::labelTexts(dialog);
            loginsWhileShown = feature().count(DoLogin);
            if (!manual)
                click(button(dialog, QStringLiteral("confirm")));
        });
        feature().check(manual);
        ASSERT_TRUE(testsupport::waitUntil([&] { return loginsWhileShown >= 0; }, 15000));
        EXPECT_EQ(texts, QStringList{QStringLiteral("check update version error:\nclosed for maintenance %2, code:5")});
        EXPECT_EQ(loginsWhileShown, logins);
        if (manual) {
            QWidget *dialog = shown("KXConfirmDialog");
            ASSERT_NE(dialog, nullptr) << "a manual check's warning stays until it is closed";
            // The condition is never met, so this is a plain wait of 200 ms in which a wrongly
            // sent login would have time to arrive.
            testsupport::waitUntil([] { return false; }, 200);
            EXPECT_EQ(feature().count(DoLogin), logins);
            click(button(dialog, QStringLiteral("confirm")));
        } else {
            EXPECT_TRUE(feature().waitFor(DoLogin, logins + 1)) << "the login follows the warning";
        }
        EXPECT_TRUE(testsupport::waitUntil([] { return !shown("KXConfirmDialog"); }, 5000));
    }
}

TEST_F(UpdateCheck, TheFirstStartIsReportedAfterEveryAnsweredAutomaticCheck)
{
    feature(); // it starts on a later start
    DataSingleton::Instance()->setFirstTimeOpenApp(true);
    ASSERT_TRUE(DataSingleton::Instance()->isFirstTimeOpenApp());
    // Up to date.
    feature().check(false);
    // The 3 is UpdateProxy::FirstStart. The notification is checked first, then the report that
    // the service received for it.
    EXPECT_TRUE(feature().waitFor(QStringLiteral("notify_download_install_status:3")));
    EXPECT_TRUE(testsupport::waitUntil([&] { return reportedStatuses() == QStringList{"3"}; }, 15000));
    // An error code, once its warning is closed.
    updatetest::force(updatetest::checkPath(), {{QStringLiteral("code"), 7}, {QStringLiteral("msg"), QStringLiteral("no")}});
    widgetprobe::whenShown("KXConfirmDialog", [](QWidget *dialog) { click(button(dialog, QStringLiteral("confirm"))); });
    feature().check(false);
    EXPECT_TRUE(testsupport::waitUntil([&] { return reportedStatuses().size() == 2; }, 15000));
    // An offer, declined.
    offer(currentNumber() + 1, 0);
    feature().check(false);
    QWidget *offerForm = waitForShown("NeedUpdatForm");
    ASSERT_NE(offerForm, nullptr);
    // The third report arrives while the offer is still open, so it depends on the answer to the
    // check and not on what the user chooses.
    EXPECT_TRUE(testsupport::waitUntil([&] { return reportedStatuses().size() == 3; }, 15000));
    click(button(offerForm, QStringLiteral("cancel")));
    EXPECT_EQ(reportedStatuses(), (QStringList{"3", "3", "3"}));
    // Manual checks and unanswered ones are not reported.
    control(QStringLiteral("update_clear"));
    const auto window = updatetest::mainWindow();
    feature().check(true);
    QWidget *latest = waitForShown("DontNeedUpdatForm");
    ASSERT_NE(latest, nullptr);
    click(button(latest, QStringLiteral("close")));
    updatetest::force(updatetest::checkPath(), {{QStringLiteral("status"), 503}, {QStringLiteral("code"), 0}});
    const int logins = feature().count(DoLogin);
    feature().check(false);
    EXPECT_TRUE(feature().waitFor(DoLogin, logins + 1));
    // Leaves 300 ms for a report that should not come; without the wait the count below could pass
    // too early.
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(reportedStatuses().size(), 3);

    // The report as the service got it: the dotted version and the strategy of the last answer.
    const QJsonObject last = reports().at(2).toObject();
    EXPECT_EQ(keysOf(fieldsOf(last)),
              (QStringList{"app_id", "current_version", "status", "strategy_id", "timestamp", "user_id", "sign"}));
    EXPECT_EQ(fieldOf(last, QStringLiteral("current_version")), totalcommon::getProductVersion());
    EXPECT_EQ(fieldOf(last, QStringLiteral("strategy_id")), QStringLiteral("strategy-7"));
    EXPECT_EQ(fieldOf(last, QStringLiteral("app_id")), updatetest::appId());
    EXPECT_TRUE(last.value(QStringLiteral("sign_ok")).toBool());
}

// The answer is held back for 9500 ms, 1500 ms beyond the mediator's limit, so giving up and the
// late arrival are two separate events that can be checked one after the other.
TEST_F(UpdateCheckTimeout, AnAnswerLaterThanEightSecondsIsGivenUpAndIgnored)
{
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        // Taken before the check, so that the wait for the late reply does not count one from an
        // earlier pass.
        const int since = service().nextSeq();
        updatetest::force(updatetest::checkPath(), {{QStringLiteral("delay_ms"), 9500}});
        offer(currentNumber() + 1, 0); // what the late answer would offer
        const int logins = feature().count(DoLogin);
        QElapsedTimer clock;
        clock.start();
        feature().check(manual);
        if (manual) {
            EXPECT_NE(waitForShown("UpdatFailedForm", 15000), nullptr);
        } else {
            EXPECT_TRUE(feature().waitFor(DoLogin, logins + 1, 15000));
        }
        // 100 ms below the limit of 8000, to allow for the inaccuracy of timers.
        EXPECT_GE(clock.elapsed(), 7900);
        // The service answers late; nothing follows from it.
        EXPECT_EQ(service().waitEvents({{QStringLiteral("event"), QStringLiteral("https_reply")},
                                        {QStringLiteral("path"), updatetest::checkPath()}},
                                       1, since, 15000)
                      .size(),
                  1);
        // Gives the program another 500 ms to act wrongly on the late answer.
        testsupport::waitUntil([] { return false; }, 500);
        EXPECT_EQ(shown("NeedUpdatForm"), nullptr);
        EXPECT_EQ(feature().count(DoLogin), manual ? logins : logins + 1);
        control(QStringLiteral("update_clear"));
    }
}

TEST_F(UpdateReportTimeout, TheReportIsGivenUpAfterThirtySeconds)
{
    // 32000 ms is beyond the report's limit of 30000, so the time-out must come first; the 45000
    // ms of the wait below leave room for it.
    updatetest::force(StatusPath, {{QStringLiteral("delay_ms"), 32000}});
    // Taken before posting, so that only log records of this report are searched.
    const qint64 mark = reportlog::mark();
    feature().proxy->postDownloadInstallStatus(UpdateProxy::DownloadFailed);
    QJsonObject timedOut;
    // The result of the wait needs no check of its own: if no record comes, timedOut stays empty
    // and both expectations below fail.
    testsupport::waitUntil(
        [&] {
            for (const QJsonObject &record : reportlog::withFunction(reportlog::since(mark, QStringLiteral("HTTP")),
                                                                    QStringLiteral("requestUrlByPost-timeOut"))) {
                timedOut = record.value(QStringLiteral("content")).toObject();
                return true;
            }
            return false;
        },
        45000);
    EXPECT_TRUE(timedOut.value(QStringLiteral("httpurl")).toString().endsWith(StatusPath))
        << QJsonDocument(timedOut).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(timedOut.value(QStringLiteral("response")).toString(), QStringLiteral("timeout(user defined:30000ms)"));
}
