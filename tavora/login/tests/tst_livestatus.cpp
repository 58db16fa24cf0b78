// The live status against the classroom service, in rooms the login joins through the real main
// window: the requests for the statuses asked for, the broadcast with and without views, class
// begin within and outside the class time (the countdown and the ready-to-start request), class
// over refused while a module runs and confirmed with either question, "Common_Notify_Json",
// the views of rooms entered with each status and type, and a second room's views.
#include "classlifefixture.h"

#include "basemainwindow.h"
#include "mainwindowstate.h"

#include "cclassbegin.h"
#include "cclassmodeselectdialog.h"
#include "cvideorecording.h"
#include "landingtestsupport.h"
#include "livestatusmediator.h"
#include "loginmediator.h"
#include "loginservice.h"
#include "pushingtipform.h"

#include <app/moduleids.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <wirelink/joinroominfo.h>
#include <wirelink/wirelink.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

using namespace classlife;

namespace {

// SetUp() gives this lesson class type 2 and the next one class type 3. The type decides whether
// the mode dialog comes up on entering, whether the begin view waits for the real-time room, and
// which notifications a class begin sends.
const QString StatusLesson = QStringLiteral("live-status-2");
const QString StatusOpenLesson = QStringLiteral("live-status-3");

// Two records from the base fixture carry the checks. statuses.seen holds the status notification
// with its value, as in "live_status_changed:1", while recorder.seen holds bare notification
// names. Requests are checked on the service's side: a test takes nextSeq() before an action and
// later asks for the events from that number on.
class LiveStatus : public ClassLife
{
protected:
    // The base sets up first, then both lessons are put back to status 0, so a class begun or
    // ended in one test does not carry over. A test that needs other values calls setLesson()
    // again before enter(), naming just the fields it changes.
    void SetUp() override
    {
        ClassLife::SetUp();
        for (const QString &lesson : {StatusLesson, StatusOpenLesson})
            setLesson(lesson, {{QStringLiteral("class_type"), lesson == StatusLesson ? 2 : 3}, {QStringLiteral("live_status"), 0},
                               {QStringLiteral("video_source_type"), 1}, {QStringLiteral("is_assistant_stage_enabled"), false}});
    }
    // Enters the lesson as the teacher (the open class's mode is the courseware screen).
    void enter(const QString &lesson)
    {
        // The mode dialog is expected when no mode is chosen yet or when the room last joined was
        // another lesson. Entering class type 3 after class type 2 therefore prepares an answer,
        // while entering the same lesson again with its mode still chosen prepares none. The
        // answer has to be registered before join(), which brings the dialog up.
        if (lesson == StatusOpenLesson
            && (DataSingleton::Instance()->getClassRecordingMode() == GlobalEnum::RecordingNotChosen
                || Mirrow::getInstance()->m_pJoinRoomInfo->live_id != lesson))
            whenShown("CClassModeSelectDialog",
                      [](QWidget *dialog) { click(buttonOf(dialog, CClassModeSelectDialog::tr("confirm"))); });
        ASSERT_TRUE(join(joinData(lesson)));
        // A successful join is not enough: the status requests and pushes travel over the live
        // server's connection, so the tests start only once it stands.
        ASSERT_TRUE(testsupport::waitUntil([] { return WireLink::getInstance()->isConnectWithLiveServer(); }, 10000));
    }
    // The result of the wait is dropped; a connection that stays up for 10 s shows in the caller's
    // own checks.
    void leaveAndWait()
    {
        leave();
        testsupport::waitUntil([] { return !WireLink::getInstance()->isConnectWithLiveServer(); }, 10000);
    }
    // Waits up to 10 s for count status requests numbered from mark on. The mark must be taken
    // before the action, or a quick request could fall in front of it. Where further requests must
    // be ruled out, the tests count with requestsSince() as well.
    QJsonArray statusRequests(int mark, int count = 1)
    {
        return loginservice::service().waitEvents({{QStringLiteral("event"), QStringLiteral("request")},
                                                   {QStringLiteral("msg_type_name"), QStringLiteral("LIVE_STATUS_CHANGE_REQ")}},
                                                  count, mark, 10000);
    }
    // Unwraps body and live_status_change of a request event. A key that is absent gives an empty
    // object at each step, so a request of another shape reads as status 0 instead of failing
    // here.
    static QJsonObject changeOf(const QJsonValue &request)
    {
        return request.toObject().value(QStringLiteral("body")).toObject().value(QStringLiteral("live_status_change")).toObject();
    }
    // Begins the class with the begin view's button and the question confirmed.
    void clickBegin()
    {
        // The answer is registered before the click, because the click itself brings up the
        // question.
        whenShown("KXConfirmDialog", [](QWidget *dialog) { answer(dialog, QStringLiteral("confirm")); });
        click(liveMediator->classBeginView()->button());
    }
};

} // namespace

TEST_F(LiveStatus, OnlyClassBeginAndOverAreAskedOfTheServer)
{
    startAndLogIn();
    enter(StatusLesson);
    // This number covers the whole loop for the final count, while mark inside the loop isolates a
    // single step.
    const int first = loginservice::service().nextSeq();
    // The silent statuses go first so that the waits for 1 and 4 cover them too. With 3 at the
    // end, a late request for it could arrive after the final count and go unnoticed.
    for (int status : {0, 2, 3, 1, 4}) {
        SCOPED_TRACE(status);
        statuses.seen.clear();
        const int mark = loginservice::service().nextSeq();
        // The body is a pointer to the loop's variable, and the next lines read the result without
        // waiting, so the notification has to be handled in full before sendNotification()
        // returns.
        Facade::getInstance()->sendNotification(QStringLiteral("request_live_status_change"), &status);
        EXPECT_EQ(DataSingleton::Instance()->getLiveStatus(), status);
        // Comparing the whole list shows exactly one notification for each status. That includes
        // the first step, which sets 0 in a room entered with 0: an unchanged value is announced
        // too.
        EXPECT_EQ(statuses.seen, QStringList{QStringLiteral("live_status_changed:%1").arg(status)});
        if (status == 1 || status == 4) {
            const QJsonArray asked = statusRequests(mark);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(changeOf(asked.first()).value(QStringLiteral("status")).toInt(), status);
            // With class type 2 no source is chosen. An absent field also reads as 0, so leaving
            // it out and sending 0 both pass; the class type 3 test expects 1 here.
            EXPECT_EQ(changeOf(asked.first()).value(QStringLiteral("video_source_type")).toInt(0), 0);
        }
    }
    // The client's requests arrive in order: none came for 0, 2 and 3 before those of 1 and 4.
    const QStringList all = requestsSince(first, QStringLiteral("LIVE_STATUS_CHANGE_REQ"));
    ASSERT_EQ(all.size(), 2) << all.join(QLatin1Char(' ')).toStdString();
}

TEST_F(LiveStatus, TheBroadcastMovesTheViewsOfATeacherAndOnlyTheStateOtherwise)
{
    startAndLogIn();
    enter(StatusLesson);
    CVideoRecording *recording = liveMediator->recordingView();
    CClassBegin *begin = liveMediator->classBeginView();
    ASSERT_TRUE(recording && begin);
    // The service sends this push, so it arrives through the connection some time later and each
    // use is followed by a wait. Message type 112 carries the new status inside
    // live_status_change.
    const auto push = [](int status) {
        loginservice::control(QStringLiteral("push"),
                              {{QStringLiteral("msg_type"), 112},
                               {QStringLiteral("message"), QJsonObject{{QStringLiteral("live_status_change"),
                                                                        QJsonObject{{QStringLiteral("status"), status}}}}}});
    };
    push(1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return statuses.seen.contains(QStringLiteral("live_status_changed:1")); }));
    EXPECT_EQ(DataSingleton::Instance()->getLiveStatus(), GlobalEnum::LiveBegun);
    EXPECT_TRUE(recording->isVisible());
    EXPECT_FALSE(begin->isVisible());
    push(4);
    ASSERT_TRUE(testsupport::waitUntil([&] { return statuses.seen.contains(QStringLiteral("live_status_changed:4")); }));
    EXPECT_FALSE(recording->isVisible());
    EXPECT_TRUE(begin->isVisible());

    // A user who is no teacher: the state only.
    Mirrow::getInstance()->m_pJoinRoomInfo->user_type = 2;
    push(1);
    // The list was not cleared and still holds the 1 of the first push. Waiting for contains()
    // would succeed at once, before this push has arrived; the second occurrence is the one that
    // counts.
    ASSERT_TRUE(testsupport::waitUntil([&] { return statuses.seen.count(QStringLiteral("live_status_changed:1")) == 2; }));
    EXPECT_EQ(DataSingleton::Instance()->getLiveStatus(), GlobalEnum::LiveBegun);
    // The views stay as the push of 4 left them, the bar hidden and the begin view shown, although
    // the state now says the class has begun.
    EXPECT_FALSE(recording->isVisible());
    EXPECT_TRUE(begin->isVisible());
    // The join information hangs on a singleton, so the teacher's type is put back before the
    // fixture goes on to leave the room.
    Mirrow::getInstance()->m_pJoinRoomInfo->user_type = 3;
}

TEST_F(LiveStatus, BeginWithinTheClassTimeBeginsAtOnceInItsOrder)
{
    startAndLogIn();
    enter(StatusOpenLesson);
    // 0 is the result within the class time. Before the start it is -1, as the countdown test
    // below expects.
    ASSERT_EQ(liveMediator->checkClassTime(), 0);
    // The bar's first second: the start has passed, it asks to begin.
    testsupport::waitUntil([&] { return liveMediator->classBeginView()->classState() == 1; }, 5000);
    landingtest::saveScreenshot(QStringLiteral("class-open-before"), window());
    // Cleared only after the room has settled, so the order checked below holds nothing from the
    // join.
    recorder.seen.clear();
    const int mark = loginservice::service().nextSeq();
    clickBegin();
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("class_begin")); }));
    const QStringList order{QStringLiteral("live_status_changed"), QStringLiteral("class_frame_remove"), QStringLiteral("class_begin")};
    // The anchored pattern keeps these three names alone, whatever else was sent in between.
    // Equality then checks both their order and that each came once: the state changes first, the
    // frame goes next, and class_begin closes the sequence.
    QStringList seen = recorder.seen.filter(QRegularExpression(QStringLiteral("^(live_status_changed|class_frame_remove|class_begin)$")));
    EXPECT_EQ(seen, order);
    // Lets the bar count to 2 so that the picture shows a running class. The result is not
    // checked, since only the picture depends on it.
    testsupport::waitUntil([&] { return liveMediator->recordingView()->count() >= 2; }, 5000);
    landingtest::saveScreenshot(QStringLiteral("class-open-during"), window());
    const QJsonArray asked = statusRequests(mark);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(changeOf(asked.first()).value(QStringLiteral("status")).toInt(), 1);
    EXPECT_EQ(changeOf(asked.first()).value(QStringLiteral("video_source_type")).toInt(), 1) << "the courseware screen";
    EXPECT_TRUE(requestsSince(mark, QStringLiteral("READY_TO_START_CLASS_REQ")).isEmpty());
    // The countdown form is not even created when the class begins within its time; the test below
    // meets the other path.
    EXPECT_EQ(liveMediator->countdownForm(), nullptr);
    EXPECT_TRUE(liveMediator->recordingView()->isVisible());
    EXPECT_FALSE(liveMediator->classBeginView()->isVisible());
    // The service's room took it: its broadcast comes back.
    EXPECT_TRUE(testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("live_status_change_broadcast")); }));
}

TEST_F(LiveStatus, BeginOutsideTheClassTimeCountsDownWithTheReadyToStartRequest)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The class starts in one hour and ends in two. The times go in as doubles because JSON
    // numbers are doubles; milliseconds since the epoch stay far below 2^53 and remain exact. They
    // must be set before the room is entered.
    setLesson(StatusLesson, {{QStringLiteral("is_assistant_stage_enabled"), true},
                       {QStringLiteral("begin_time"), double(now + 3600000)}, {QStringLiteral("end_time"), double(now + 7200000)}});
    startAndLogIn();
    enter(StatusLesson);
    ASSERT_EQ(liveMediator->checkClassTime(), -1);
    CClassBegin *begin = liveMediator->classBeginView();
    EXPECT_FALSE(begin->isEnabled()) << "class type 2 waits for its real-time room";
    // This notification alone enables the begin view, so it is sent by hand here, without a body.
    // Without it clickBegin() would meet a disabled button.
    Facade::getInstance()->sendNotification(QStringLiteral("join_rtc_room_success"), nullptr);
    EXPECT_TRUE(begin->isEnabled());
    EXPECT_EQ(begin->classState(), 0);
    // The login and the join use up part of the hour measured from now: after 3 s, for instance,
    // 3597 are left. The tolerance accepts 3595 to 3605.
    EXPECT_NEAR(begin->secondsLeft(), 3600, 5);

    const int mark = loginservice::service().nextSeq();
    recorder.seen.clear();
    clickBegin();
    ASSERT_TRUE(testsupport::waitUntil([&] { return liveMediator->countdownForm() && liveMediator->countdownForm()->isVisible(); }));
    PushingTipForm *form = liveMediator->countdownForm();
    const QJsonArray ready = loginservice::service().waitEvents(
        {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type_name"), QStringLiteral("READY_TO_START_CLASS_REQ")}},
        1, mark);
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.first().toObject().value(QStringLiteral("body")).toObject().value(QStringLiteral("ready_to_start_class_req"))
                  .toObject().value(QStringLiteral("preparation_time")).toInt(),
              30);
    EXPECT_FALSE(recorder.seen.contains(QStringLiteral("class_begin")));
    // While the countdown runs, the service knows of the preparation only; the status request
    // follows when the class really begins.
    EXPECT_TRUE(requestsSince(mark, QStringLiteral("LIVE_STATUS_CHANGE_REQ")).isEmpty());
    // The rest of the count, step by step: the class begins when it ends.
    while (form->countdown() > 0)
        form->onTimerOut();
    // Reaching 0 does not begin the class yet; it takes one more tick. The ticks are called
    // directly, so the test need not sit through the 30 s.
    EXPECT_FALSE(recorder.seen.contains(QStringLiteral("class_begin")));
    form->onTimerOut();
    EXPECT_TRUE(recorder.seen.contains(QStringLiteral("class_begin")));
    EXPECT_FALSE(recorder.seen.contains(QStringLiteral("class_frame_remove"))) << "class type 2";
    EXPECT_FALSE(form->isVisible());
    // The same mark as before the click: the one request was sent at the end of the count, not at
    // its start.
    EXPECT_EQ(statusRequests(mark).size(), 1);
}

TEST_F(LiveStatus, ClassOverIsRefusedWhileAModuleRunsAndAsksOneOfTwoQuestions)
{
    startAndLogIn();
    enter(StatusOpenLesson);
    const int beforeBegin = loginservice::service().nextSeq();
    clickBegin();
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("class_begin")); }));
    // Waiting for this request keeps it in front of the mark taken below. Arriving later, it would
    // be counted among the requests of the class over and make two where one is expected.
    ASSERT_EQ(statusRequests(beforeBegin).size(), 1) << "the service has the class begin's request";

    // A module in operation: its name, and nothing changes.
    DataSingleton::Instance()->getFuncModulesStatus().updateStatus(FunctionModuleStatus::RaceAnswer, true);
    const QStringList busy = DataSingleton::Instance()->getFuncModulesStatus().getAllInOperatingModules();
    ASSERT_FALSE(busy.isEmpty());
    QStringList asked;
    whenShown("KXConfirmDialog", [&asked](QWidget *dialog) {
        asked = textsOf(dialog);
        answer(dialog, QStringLiteral("confirm"));
    });
    // This one mark spans three clicks: the refused one, the cancelled one and the confirmed one.
    // Only the last may leave a request behind it.
    int mark = loginservice::service().nextSeq();
    click(liveMediator->recordingView()->button());
    EXPECT_TRUE(asked.contains(LiveStatusMediator::tr("%1 action not finish, please finish it first").arg(busy.first())))
        << asked.join(QLatin1Char('|')).toStdString();
    // The refusal is a notice with nothing to decide, so no cancel is among its texts.
    EXPECT_FALSE(asked.contains(QStringLiteral("cancel")));
    EXPECT_EQ(DataSingleton::Instance()->getLiveStatus(), GlobalEnum::LiveBegun);
    // Without this the two clicks below would be refused as well, and their question would never
    // be asked.
    DataSingleton::Instance()->getFuncModulesStatus().clearAllStatus();

    // Within the class time: "not on time"; cancelled, nothing; confirmed, class over.
    for (const char *button : {"cancel", "confirm"}) {
        // Emptied in each round, so that the text checked below comes from this round's dialog.
        // Cancel has to come first, as after the confirmed round there is no running class left to
        // ask about.
        asked.clear();
        whenShown("KXConfirmDialog", [&asked, button](QWidget *dialog) {
            asked = textsOf(dialog);
            answer(dialog, QLatin1String(button));
        });
        // Cleared each time round, so after the loop it holds the notifications of the confirmed
        // class over alone.
        recorder.seen.clear();
        click(liveMediator->recordingView()->button());
        EXPECT_TRUE(asked.contains(LiveStatusMediator::tr("not on time, are you sure?"))) << asked.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(DataSingleton::Instance()->getLiveStatus(), GlobalEnum::LiveFinished);
    QStringList seen = recorder.seen.filter(QRegularExpression(QStringLiteral("^(live_status_changed|reset_Instrument|class_frame_add)$")));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("live_status_changed"), QStringLiteral("reset_Instrument"), QStringLiteral("class_frame_add")}));
    // The refusal and the cancel asked nothing: their requests would have come first.
    const QJsonArray over = statusRequests(mark);
    ASSERT_EQ(requestsSince(mark, QStringLiteral("LIVE_STATUS_CHANGE_REQ")).size(), 1);
    EXPECT_EQ(changeOf(over.last()).value(QStringLiteral("status")).toInt(), 4);
    CClassBegin *begin = liveMediator->classBeginView();
    EXPECT_TRUE(begin->isVisible());
    // State 2 is the begin view's state once a class has been begun or held; 0 counts down to the
    // start and 1 asks to begin.
    EXPECT_EQ(begin->classState(), 2);
    EXPECT_FALSE(begin->firstText());
    EXPECT_FALSE(liveMediator->recordingView()->isVisible());

    // After the scheduled end: "are you sure?".
    asked.clear();
    whenShown("KXConfirmDialog", [&asked](QWidget *dialog) {
        asked = textsOf(dialog);
        answer(dialog, QString());
    });
    // The argument tells the slot that the scheduled end has passed, which selects the other
    // question without changing the lesson's times or waiting for them.
    liveMediator->slot_sendClassOver(true);
    EXPECT_TRUE(asked.contains(LiveStatusMediator::tr("are you sure?")));
}

TEST_F(LiveStatus, CommonNotifyJsonBeginsAndEndsWithoutQuestions)
{
    startAndLogIn();
    enter(StatusLesson);
    QString other = QStringLiteral("{\"msg_type\":\"GreenScreen::somethingElse\"}");
    Facade::getInstance()->sendNotification(QStringLiteral("Common_Notify_Json"), &other);
    // The list was not cleared after entering, so this also shows that joining a room with status
    // 0 announces no change.
    EXPECT_TRUE(statuses.seen.isEmpty());
    // The msg_type names a class and its slot as text, and the body is a pointer to the whole JSON
    // string. The status is checked right after sending, so this path runs synchronously too.
    QString begin = QStringLiteral("{\"msg_type\":\"LiveStatusMediator::slot_sendClassBegin\",\"data\":{}}");
    Facade::getInstance()->sendNotification(QStringLiteral("Common_Notify_Json"), &begin);
    EXPECT_EQ(statuses.seen, QStringList{QStringLiteral("live_status_changed:1")});
    // The same busy module makes a click on the bar's button be refused in the test above; here
    // the class over has to go through regardless.
    DataSingleton::Instance()->getFuncModulesStatus().updateStatus(FunctionModuleStatus::RaceAnswer, true);
    QString over = QStringLiteral("{\"msg_type\":\"LiveStatusMediator::dealClassOver\",\"data\":{}}");
    Facade::getInstance()->sendNotification(QStringLiteral("Common_Notify_Json"), &over);
    EXPECT_EQ(statuses.seen.last(), QStringLiteral("live_status_changed:4")) << "no busy check, no question";
    EXPECT_TRUE(shownDialogs("KXConfirmDialog").isEmpty());
    // The module states live in a singleton and would otherwise keep the next test's class busy.
    DataSingleton::Instance()->getFuncModulesStatus().clearAllStatus();
}

TEST_F(LiveStatus, TheViewsOfRoomsEnteredWithEachStatusAndType)
{
    startAndLogIn();
    // Taken once, so all cases share one reference. An offset of -60000 is a class begun a minute
    // ago with 59 minutes left; 600000 is one that starts in ten minutes.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case
    {
        QString lesson;
        int status;
        qint64 beginOffsetMs; // from now; the class lasts an hour
        // False means that classBeginView() returns null, not that a view exists and is hidden.
        bool beginView;
        int state;
        bool firstText;
        // Decides the begin view's visibility as well: where one exists, exactly one of the two is
        // shown.
        bool recordingShown;
        // False for class type 2 alone, because no real-time room is reported as joined in this
        // test.
        bool enabled;
    };
    // The begin view starts in state 0 even when the start has passed, since its first second has
    // not ticked yet; the test of a begin within the class time waits for the change to 1. A class
    // that is over is judged by its start: ahead gives 0, passed gives 2.
    const QList<Case> cases{
        {StatusLesson, 0, -60000, true, 0, true, false, false},
        {StatusOpenLesson, 0, -60000, true, 0, true, false, true},
        {StatusOpenLesson, 1, -60000, true, 2, false, true, true},
        {StatusOpenLesson, 4, 600000, true, 0, false, false, true},  // over before the start: counting down again
        {StatusOpenLesson, 4, -60000, true, 2, false, false, true},
        {StatusOpenLesson, 2, -60000, false, 0, false, false, true}, // online: no begin view
    };
    // A QPointer turns null when its object is deleted, so the check in the next round tells a
    // deleted bar from one merely taken out of the window. In the first round it is null anyway.
    QPointer<CVideoRecording> formerRecording;
    for (const Case &c : cases) {
        SCOPED_TRACE((c.lesson + QStringLiteral(" status %1 offset %2").arg(c.status).arg(c.beginOffsetMs)).toStdString());
        setLesson(c.lesson, {{QStringLiteral("live_status"), c.status}, {QStringLiteral("begin_time"), double(now + c.beginOffsetMs)},
                             {QStringLiteral("end_time"), double(now + c.beginOffsetMs + 3600000)}});
        enter(c.lesson);
        const ModuleViewTable &views = mainwindowstate::moduleViews();
        CVideoRecording *recording = liveMediator->recordingView();
        ASSERT_NE(recording, nullptr);
        EXPECT_TRUE(formerRecording.isNull()) << "the former room's bar is gone";
        // The table can hold several views for one module, so the whole list is compared: a view
        // left from the former room would show as a second entry.
        EXPECT_EQ(views.values(ModuleId::RecordingTime), QList<kxmoduleview::IModuleView *>{recording})
            << "the former room's view is out of the window";
        EXPECT_EQ(recording->isVisible(), c.recordingShown);
        CClassBegin *begin = liveMediator->classBeginView();
        ASSERT_EQ(begin != nullptr, c.beginView);
        if (begin) {
            EXPECT_EQ(views.values(ModuleId::ClassBegin), QList<kxmoduleview::IModuleView *>{begin});
            EXPECT_EQ(begin->classState(), c.state);
            EXPECT_EQ(begin->firstText(), c.firstText);
            EXPECT_EQ(begin->isVisible(), !c.recordingShown);
            EXPECT_EQ(begin->isEnabled(), c.enabled);
            EXPECT_EQ(begin->parentWidget(), window());
        } else {
            EXPECT_TRUE(views.values(ModuleId::ClassBegin).isEmpty());
        }
        formerRecording = recording;
        // The second room comes without leaving the first: its views replace the first's.
    }
    // Only this last room is left properly; afterwards neither the mediator nor the window's table
    // may still hold the bar.
    leaveAndWait();
    EXPECT_EQ(liveMediator->recordingView(), nullptr);
    EXPECT_TRUE(mainwindowstate::moduleViews().values(ModuleId::RecordingTime).isEmpty());
}
