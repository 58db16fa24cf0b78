// The courseware mediator's interactive courseware against the classroom service: the configuration
// and the two requests it makes, a question published and finished with its start and stop answers,
// the publishing and report dialogs made once, the module states, the status answers (recording
// mode 3 among them) and the status asked again after a reconnection.
#include "mediatorfixture.h"
#include "pptmediator.h"

#include <ppt/cinterpptpublishingdlg.h>

#include <whiteboard/pptpublishqueswid.h>

#include <app/moduleids.h>
#include <corekit/datasingleton.h>
#include <corekit/functionmodulestatus.h>
#include <corekit/nativeandjsondlg.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The state is read from the process-wide DataSingleton, not from the mediator, so it shows what
// the rest of the client would see of the exercise.
bool moduleBusy(FunctionModuleStatus::FuncModuleName module)
{
    return DataSingleton::Instance()->getFuncModulesStatus().isSomeModuleInOpring(module);
}

// Two marks that are set and cleared separately: Exercise goes with the running exercise,
// ReportShown with the report dialog being visible. Hiding the report clears only the second.
constexpr auto Exercise = FunctionModuleStatus::PushingCoursewareQuestionInNormal;
constexpr auto ReportShown = FunctionModuleStatus::PushingInterPptQuestionStatic;

class MediatorExercise : public mediatortest::MediatorTest
{
protected:
    // The recording mode lives in a singleton that outlasts the fixture. Left at
    // RecordingGreenScreen by the status test, it would make a later test's status answer end its
    // exercise.
    void TearDown() override
    {
        DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
        MediatorTest::TearDown();
    }

    // The teacher shows the service's interactive courseware "cw-71" on the page given (page 2
    // holds its two questions).
    void showQuiz(int page = 2)
    {
        // The courseware list is filled by an answer that comes some time after enter(), so the
        // click has to wait for it. A failed ASSERT leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(testsupport::waitUntil([&] { return PPTMediatorProbe::coursewareIds(mediator).contains("cw-71"); }))
            << "the configuration answer";
        clickLabel(DataSingleton::BoardCourseware, QStringLiteral("cw-71"), page, 0, QStringLiteral("Forces quiz"));
        // The page is set straight into the mediator. It is the page the start request names and
        // the one later listed as published.
        PPTMediatorProbe::setCurrentPage(mediator, page);
    }

    // Looked up afresh at each call. The tests emit the widget's signals themselves, so no
    // countdown has to be picked on screen.
    PPTPublishQuesWid *publishButton() const { return views->widget<PPTPublishQuesWid>(ModuleId::PublishQuestion); }

    // The teacher publishes with that countdown; the start answer has come back.
    QString publish(int seconds)
    {
        // The mark is taken before the signal, so a second publish in the same test counts its own
        // request and not the first one's.
        const int since = service().nextSeq();
        emit publishButton()->sig_publishquestion(seconds);
        const QJsonArray asked = requestEvents(kodec::COURSEWARE_EXERCISE_START_REQ, 1, since);
        // This has to be an EXPECT: gtest's fatal assertions return without a value and do not
        // compile in a function that returns a QString.
        EXPECT_EQ(asked.size(), 1);
        // The exercise id is known only from the start answer. Read before the drain, it would
        // still be the previous one, or empty.
        drain();
        return PPTMediatorProbe::exerciseId(mediator);
    }

    // The body of a status answer. The running id and the list of exercises are independent: an
    // empty id says that nothing runs, whatever the list holds.
    QJsonObject status(const QString &running, const QJsonArray &exercises = {})
    {
        return {{"get_courseware_exercise_status_res",
                 QJsonObject{{"unfinished_courseware_exercise_id", running},
                             {"courseware_exercise_list", exercises}}}};
    }
};

} // namespace

TEST_F(MediatorExercise, TheConfigurationKeepsTheCoursewareAndAsksForTheCatalogueAndTheStatus)
{
    // Taken before enter(), because the configuration request and those that follow it are made as
    // a consequence of entering.
    const int since = service().nextSeq();
    enter(QStringLiteral("1001"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return PPTMediatorProbe::coursewareIds(mediator) == QStringList{"cw-71"}; }));
    EXPECT_TRUE(PPTMediatorProbe::publishedPages(mediator, "cw-71").isEmpty());
    // The configuration's answer asked for the courseware catalogue, then for the exercise status
    // under the mediator's number.
    const QList<int> asked = requestTypes(since);
    const int config = asked.indexOf(kodec::COURSEWARE_CONFIG_REQ);
    // indexOf gives -1 for a missing request, and a search from -1 would start at the last entry.
    // With config at 0 or above, a missing follow-up request (-1) also fails the comparisons
    // below.
    ASSERT_GE(config, 0);
    EXPECT_GT(asked.indexOf(kodec::GET_PPT_INFO_REQ, config), config);
    EXPECT_GT(asked.indexOf(kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ, config), config);
    const QJsonArray statusAsked = requestEvents(kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ, 1, since);
    ASSERT_EQ(statusAsked.size(), 1);
    // The mediator's number goes out with the request, and only an answer bearing the same number
    // is taken, as the tests with stray answers show.
    EXPECT_EQ(statusAsked.at(0).toObject().value("msg_no").toString(), mediator->msgNo());

    // A new configuration replaces the old one whole.
    getCoursewareInfo next;
    coursewareInfo one;
    // One object serves for both entries: the list holds copies, so the new id given below does
    // not touch the first entry.
    one.courseware_id = QStringLiteral("cw-80");
    next.coursewares = {one};
    one.courseware_id = QStringLiteral("cw-81");
    next.coursewares.append(one);
    // The notification carries a plain pointer to a local object. It is handled before send()
    // returns, which is why the next line checks without waiting.
    send("interactiveppt_startLoad", &next);
    EXPECT_EQ(PPTMediatorProbe::coursewareIds(mediator), (QStringList{"cw-80", "cw-81"}));
}

TEST_F(MediatorExercise, AQuestionIsPublishedAndFinishedWithItsDialogsMadeOnce)
{
    enter(QStringLiteral("1001"));
    // Set before publishing, since the start request carries this count as online_user_count.
    DataSingleton::Instance()->setOnLineUserCount(5);
    showQuiz(2);

    // A start answer under another number is not this mediator's.
    pushAnswer(kodec::COURSEWARE_EXERCISE_START_RES,
               {{"courseware_exercise_start_res", QJsonObject{{"courseware_exercise_id", "cwe-stray"}}}},
               QStringLiteral("another-module"));
    EXPECT_FALSE(PPTMediatorProbe::isExercising(mediator));
    EXPECT_EQ(PPTMediatorProbe::reportDialog(mediator), nullptr);

    // publish() checks only that one request was made. This mark lets the test fetch the same
    // request again and read its fields.
    const int since = service().nextSeq();
    const QString first = publish(30);
    const QJsonObject start = requestEvents(kodec::COURSEWARE_EXERCISE_START_REQ, 1, since).at(0).toObject();
    EXPECT_EQ(start.value("msg_no").toString(), mediator->msgNo());
    const QJsonObject body = start.value("body").toObject().value("courseware_exercise_start_req").toObject();
    EXPECT_EQ(body.value("courseware_id").toString(), QStringLiteral("cw-71"));
    EXPECT_EQ(body.value("courseware_url").toString(), QStringLiteral("/reactive/cw-71/quiz-1/index.html"));
    // The count and the array further down must agree: page 2 holds two questions, so both give 2.
    EXPECT_EQ(body.value("questions_count").toInt(), 2);
    EXPECT_EQ(body.value("online_user_count").toInt(), 5);
    EXPECT_EQ(body.value("page_num").toInt(), 2);
    EXPECT_EQ(body.value("countdown_seconds").toInt(), 30);
    EXPECT_EQ(body.value("courseware_questions").toArray().size(), 2);

    ASSERT_TRUE(first.startsWith(QStringLiteral("cwe-"))) << first.toStdString();
    EXPECT_TRUE(PPTMediatorProbe::isExercising(mediator));
    EXPECT_TRUE(moduleBusy(Exercise));
    // QPointer turns null when the dialog is destroyed. The end of the test relies on that; a
    // plain pointer could not tell a deleted dialog from a living one.
    QPointer<CInterPptPublishingDlg> publishing = PPTMediatorProbe::publishingDialog(mediator);
    QPointer<NativeAndJsonDlg> report = PPTMediatorProbe::reportDialog(mediator);
    ASSERT_FALSE(publishing.isNull()) << "a countdown above 0 makes the publishing dialog";
    EXPECT_FALSE(publishing->isVisible()) << "shown only in the open class";
    ASSERT_FALSE(report.isNull());
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->size(), QSize(1200, 700));
    EXPECT_TRUE(moduleBusy(ReportShown)) << "the report is on screen";

    // A second start keeps both dialogs.
    const QString second = publish(20);
    // The second start answer replaces the id. The stop request below must therefore name the
    // second exercise, not the first.
    EXPECT_NE(second, first);
    EXPECT_EQ(PPTMediatorProbe::publishingDialog(mediator), publishing.data());
    EXPECT_EQ(PPTMediatorProbe::reportDialog(mediator), report.data());

    // Finishing stops the running exercise; the stop answer takes the dialogs away.
    const int stopMark = service().nextSeq();
    emit publishButton()->sig_finishquestion();
    const QJsonArray stop = requestEvents(kodec::COURSEWARE_EXERCISE_STOP_REQ, 1, stopMark);
    ASSERT_EQ(stop.size(), 1);
    EXPECT_EQ(stop.at(0).toObject().value("body").toObject().value("courseware_exercise_stop_req").toObject()
                  .value("courseware_exercise_id").toString(),
              second);
    // The exercise ends with the service's stop answer, so the checks below need that answer
    // handled first.
    drain();
    EXPECT_FALSE(PPTMediatorProbe::isExercising(mediator));
    EXPECT_FALSE(moduleBusy(Exercise));
    EXPECT_FALSE(moduleBusy(ReportShown));
    EXPECT_EQ(PPTMediatorProbe::reportDialog(mediator), nullptr);
    EXPECT_EQ(PPTMediatorProbe::publishingDialog(mediator), nullptr);
    // The null results above say only that the mediator has let go of the dialogs. Their
    // destruction may come in a later turn of the event loop, hence the wait of up to 5 seconds.
    EXPECT_TRUE(testsupport::waitUntil([&] { return publishing.isNull() && report.isNull(); }, 5000));
    // Two exercises were published on page 2, yet the page is listed once: {2}, not {2, 2}.
    EXPECT_EQ(PPTMediatorProbe::publishedPages(mediator, "cw-71"), QVector<int>{2});
}

TEST_F(MediatorExercise, WithoutACountdownThereIsNoPublishingDialog)
{
    enter(QStringLiteral("1001"));
    showQuiz(2);
    // A countdown of 0 leaves out the publishing dialog only; the report dialog is made all the
    // same.
    publish(0);
    EXPECT_TRUE(PPTMediatorProbe::isExercising(mediator));
    EXPECT_EQ(PPTMediatorProbe::publishingDialog(mediator), nullptr);
    EXPECT_NE(PPTMediatorProbe::reportDialog(mediator), nullptr);
}

TEST_F(MediatorExercise, TheOpenClassShowsTheCountdownInTheTopWidgetsCorner)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOpen);
    showQuiz(2);
    publish(65);
    CInterPptPublishingDlg *publishing = PPTMediatorProbe::publishingDialog(mediator);
    ASSERT_NE(publishing, nullptr);
    EXPECT_TRUE(publishing->isVisible());
    // QRect::bottomRight() is the last pixel inside the rectangle. For a top widget of 1000 by 600
    // at (0, 0) it is (999, 599), so a dialog of 200 by 100 is expected at (799, 499). Screen
    // coordinates are used because the dialog's own position is compared with them.
    const QPoint corner = QRect(topWidget.mapToGlobal(QPoint(0, 0)), topWidget.size()).bottomRight();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return publishing->pos() == QPoint(corner.x() - publishing->width(), corner.y() - publishing->height());
    }, 3000)) << publishing->pos().x() << "," << publishing->pos().y();
    EXPECT_TRUE(moduleBusy(Exercise));
    gallery::save(QStringLiteral("tavora-publishing-countdown"), publishing->grab());
}

TEST_F(MediatorExercise, StatusAnswersRestoreOrEndTheExercise)
{
    enter(QStringLiteral("1001"));
    showQuiz(2);
    // Traced for cw-71: cwe-70 adds page 2, cwe-71 names page 2 again and adds nothing, cwe-72
    // adds page 3. cwe-73 belongs to courseware the configuration does not have. The result is {2,
    // 3}.
    const QJsonArray exercises{
        QJsonObject{{"courseware_exercise_id", "cwe-70"}, {"courseware_id", "cw-71"}, {"page_num", 2}},
        QJsonObject{{"courseware_exercise_id", "cwe-71"}, {"courseware_id", "cw-71"}, {"page_num", 2}},
        QJsonObject{{"courseware_exercise_id", "cwe-72"}, {"courseware_id", "cw-71"}, {"page_num", 3}},
        QJsonObject{{"courseware_exercise_id", "cwe-73"}, {"courseware_id", "cw-unknown"}, {"page_num", 1}}};

    // Another number: not this mediator's.
    pushAnswer(kodec::GET_COURSEWARE_EXERCISE_STATUS_RES, status("cwe-72", exercises), QStringLiteral("x"));
    EXPECT_FALSE(PPTMediatorProbe::isExercising(mediator));
    EXPECT_TRUE(PPTMediatorProbe::publishedPages(mediator, "cw-71").isEmpty());

    pushAnswer(kodec::GET_COURSEWARE_EXERCISE_STATUS_RES, status("cwe-72", exercises), mediator->msgNo());
    EXPECT_TRUE(PPTMediatorProbe::isExercising(mediator));
    EXPECT_EQ(PPTMediatorProbe::exerciseId(mediator), QStringLiteral("cwe-72"));
    EXPECT_TRUE(moduleBusy(Exercise));
    // Nothing was published in this test: the status answer alone makes the report dialog and
    // shows it.
    ASSERT_NE(PPTMediatorProbe::reportDialog(mediator), nullptr);
    EXPECT_TRUE(PPTMediatorProbe::reportDialog(mediator)->isVisible());
    // Each page once, however many exercises it had; courseware not configured is left out.
    EXPECT_EQ(PPTMediatorProbe::publishedPages(mediator, "cw-71"), (QVector<int>{2, 3}));
    EXPECT_TRUE(PPTMediatorProbe::publishedPages(mediator, "cw-unknown").isEmpty());

    // No running exercise ends it.
    pushAnswer(kodec::GET_COURSEWARE_EXERCISE_STATUS_RES, status(QString()), mediator->msgNo());
    EXPECT_FALSE(PPTMediatorProbe::isExercising(mediator));
    EXPECT_TRUE(PPTMediatorProbe::exerciseId(mediator).isEmpty());
    EXPECT_FALSE(moduleBusy(Exercise));

    // In recording mode 3 a status ends the exercise even with an id.
    pushAnswer(kodec::GET_COURSEWARE_EXERCISE_STATUS_RES, status("cwe-72"), mediator->msgNo());
    // The exercise must be running again before the mode changes, or the check that it ended would
    // pass without anything having ended. The list is empty here, so the running id alone is
    // enough to restore it.
    ASSERT_TRUE(PPTMediatorProbe::isExercising(mediator));
    DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingGreenScreen);
    // The same answer as before; only the recording mode differs, so the mode decides the outcome.
    pushAnswer(kodec::GET_COURSEWARE_EXERCISE_STATUS_RES, status("cwe-72"), mediator->msgNo());
    EXPECT_FALSE(PPTMediatorProbe::isExercising(mediator));
    EXPECT_FALSE(moduleBusy(Exercise));
}

TEST_F(MediatorExercise, AReconnectionAsksTheStatusAgainOnlyWhileAnExerciseRuns)
{
    enter(QStringLiteral("1001"));
    showQuiz(2);
    int since = service().nextSeq();
    send("reConnect_success");
    EXPECT_FALSE(requestTypes(since).contains(kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ));

    publish(30);
    // The mark is renewed so that only requests made from the reconnection on are counted.
    since = service().nextSeq();
    send("reConnect_success");
    const QJsonArray asked = requestEvents(kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ, 1, since);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).toObject().value("msg_no").toString(), mediator->msgNo());
    // The service still runs it: the answer keeps the exercise.
    drain();
    EXPECT_TRUE(PPTMediatorProbe::isExercising(mediator));
}

TEST_F(MediatorExercise, TheReportDialogMarksItsModuleExactlyWhileVisible)
{
    enter(QStringLiteral("1001"));
    showQuiz(2);
    publish(0);
    NativeAndJsonDlg *report = PPTMediatorProbe::reportDialog(mediator);
    ASSERT_NE(report, nullptr);
    // Two rounds, because the mark has to follow each hide and show, not just the first. The
    // exercise itself keeps running meanwhile.
    for (int round = 0; round < 2; ++round) {
        report->hide();
        EXPECT_FALSE(moduleBusy(ReportShown)) << round;
        report->show();
        EXPECT_TRUE(moduleBusy(ReportShown)) << round;
    }
    // Leaving the room makes the mediator give up the report dialog, so the plain pointer above
    // must not be used after this line.
    send("leave_liveroom");
    EXPECT_EQ(PPTMediatorProbe::reportDialog(mediator), nullptr);
}
