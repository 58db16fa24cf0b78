// Joining a room with the login mediator against the classroom service, through the real main
// window: the refusals of the join answer in their order, the partner rule, the green-screen
// refusal, an accepted open class (the class mode, the record, the shared state, the title, the
// badge), the recording mode per lesson, the countdown restore, two lookups, the re-join and
// leaving back to the landing screen.
#include "classlifefixture.h"

#include "basemainwindow.h"
#include "mainwindowstate.h"

#include "cclassmodeselectdialog.h"
#include "ctempclassroompopup.h"
#include "landingtestsupport.h"
#include "loginmediator.h"
#include "loginservice.h"
#include "schedulewidget.h"
#include "usericon.h"

#include <app/moduleids.h>
#include <login/httpresponseinfo.h>
#include <player/kxwebengineview.h>
#include <pusherlink/pusherhelper.h>

#include <common/classtitle.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <testsupport/waituntil.h>

#include <wirelink/joinroominfo.h>
#include <wirelink/wirelink.h>

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFontMetrics>

#include <corekit/corekit.h>
#include <corekit/totalcommon.h>
#include <wirelink/count_down.h>

using namespace classlife;

namespace {

const QString OpenLesson = QStringLiteral("live-open-1");
const QString SmallLesson = QStringLiteral("live-small-1");

// The class-mode dialog answered: the full-screen picture, then the confirm button.
void chooseFullScreen(QStringList *seen)
{
    // Only arranges the answer, so it has to be called before the join that opens the dialog, and
    // once for each dialog expected. The list is written later through the pointer and must still
    // exist then.
    whenShown("CClassModeSelectDialog", [seen](QWidget *dialog) {
        seen->append(QStringLiteral("class mode"));
        auto *modes = static_cast<CClassModeSelectDialog *>(dialog);
        modes->selectClassMode(GlobalEnum::RecordingFull);
        click(buttonOf(dialog, CClassModeSelectDialog::tr("confirm")));
    });
}

class ClassJoin : public ClassLife
{
protected:
    void SetUp() override
    {
        // The service is shared by the whole process, so the values the tests change are written
        // again before each one: both lessons start with provider 1, video source type 1 and live
        // status 0.
        ClassLife::SetUp();
        setLesson(OpenLesson, {{QStringLiteral("class_type"), 3}, {QStringLiteral("provider"), 1},
                               {QStringLiteral("video_source_type"), 1}, {QStringLiteral("count_down"), QJsonValue()},
                               {QStringLiteral("live_status"), 0}, {QStringLiteral("course_name"), QStringLiteral("Open class: Light and shadow")}});
        setLesson(SmallLesson, {{QStringLiteral("class_type"), 2}, {QStringLiteral("provider"), 1},
                                {QStringLiteral("video_source_type"), 1}, {QStringLiteral("live_status"), 0}});
    }
};

} // namespace

// Runs each refusal as a row of its own. A row sets the client type, the debug keys and the join
// code anew, so that exactly its own reason applies, and then checks the dialog's text, the leave,
// the single join request and that no class information was asked for.
TEST_F(ClassJoin, EveryRefusalInItsOrderEndsInALeaveWithoutClassInfo)
{
    startAndLogIn();
    struct Case
    {
        const char *name;
        QString liveId;
        int userType;
        int clientType;
        int joinCode;
        int debugPartner; // 0: no debug keys
        QString says;
        bool exec; // run with exec: answered by a timer
    };
    // The lesson live-20481 needs no setup here because its class type is 1 on the service; the
    // pop-up test below changes that type and puts it back for this row.
    const QList<Case> cases{
        {"debug partner 2", OpenLesson, 3, 2, 0, 2, LoginMediator::tr("only support agora partner!"), true},
        {"join code", OpenLesson, 3, 2, 17, 0, LoginMediator::tr("join room failed!\ncode:%1\nmessage:%2").arg(17).arg(QStringLiteral("refused")), false},
        {"class type 1", QStringLiteral("live-20481"), 3, 2, 0, 0, LoginMediator::tr("join room failed!\nunknown class type:%1").arg(1), false},
        {"open class, student client", OpenLesson, 3, 1, 0, 0,
         LoginMediator::tr("the current client dose not support open class type, and please open with other client."), false},
        {"open class, assistant", OpenLesson, 2, 2, 0, 0,
         LoginMediator::tr("the current client dose not support open class type, and please open with other client."), false},
        {"small class, assistant", SmallLesson, 2, 2, 0, 0, LoginMediator::tr("the assistant can not join room."), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recorder.seen.clear();
        DataSingleton::Instance()->setClientType(c.clientType);
        // Only a row with a partner switches the debug keys on; the others write 0 over what the
        // row before left.
        setIni(QStringLiteral("debug/enable"), c.debugPartner ? 1 : 0);
        setIni(QStringLiteral("debug/partner"), c.debugPartner);
        loginservice::control(QStringLiteral("set"), {{QStringLiteral("join_code"), c.joinCode}});
        QStringList asked;
        // A dialog run with exec holds up the code that opened it, so its answer has to be
        // arranged before the join. The other dialogs stay open and are read once they are
        // visible.
        if (c.exec)
            whenShown("KXConfirmDialog", [&asked](QWidget *dialog) {
                asked.append(textsOf(dialog).join(QLatin1Char('|')));
                answer(dialog, QStringLiteral("cancel"));
            });
        // Taken before the join, so that the count below covers this row's requests and not those
        // of earlier rows.
        const int mark = loginservice::service().nextSeq();
        mediator->doJoinRoom_Before(joinData(c.liveId, c.userType, c.userType == 3 ? QStringLiteral("1001") : QStringLiteral("1002")));
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return c.exec ? !asked.isEmpty() : !shownDialogs("KXConfirmDialog").isEmpty(); }, 20000));
        if (!c.exec) {
            const QStringList shown = shownDialogs("KXConfirmDialog");
            // Exactly one dialog may be open: a second one would mean that a refusal did not stop
            // the later checks, or that an earlier row's dialog was left over.
            ASSERT_EQ(shown.size(), 1);
            asked = shown;
        }
        EXPECT_TRUE(asked.first().contains(c.says)) << asked.first().toStdString();
        EXPECT_TRUE(testsupport::waitUntil([] { return WireLink::getInstance()->isLeaveRoom(); }, 10000));
        EXPECT_EQ(requestsSince(mark, QStringLiteral("JOIN_ROOM_REQ")).size(), 1);
        EXPECT_FALSE(recorder.seen.contains(QStringLiteral("get_class_info")));
        // Dialogs shown without exec are still open here. Left alone, they would satisfy the next
        // row's wait at once, with the old text.
        closeDialogs();
    }
    loginservice::control(QStringLiteral("set"), {{QStringLiteral("join_code"), 0}});
}

// Accepts a lesson only when the partner that counts is 1. That is the lesson's provider, or the
// debug partner when debug/enable is exactly 1: {2, 1, 1} replaces 2 by 1 and is accepted, {1, 1,
// 2} replaces 1 by 2 and is refused, and {2, 2, 1} keeps the 2 and is refused.
TEST_F(ClassJoin, ThePartnerRuleWithAndWithoutTheDebugKeys)
{
    startAndLogIn();
    struct Case
    {
        int provider;
        int debugEnable;
        int debugPartner;
        bool accepted;
    };
    const QList<Case> cases{
        {0, 0, 0, true},  // 0 is read as 1
        {1, 0, 0, true},
        {2, 0, 0, false},
        {2, 1, 1, true},  // the debug partner decides
        {1, 1, 2, false},
        {2, 2, 1, false}, // only 1 switches the debug partner on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.provider) + " " + std::to_string(c.debugEnable) + " " + std::to_string(c.debugPartner));
        recorder.seen.clear();
        setLesson(SmallLesson, {{QStringLiteral("provider"), c.provider}});
        setIni(QStringLiteral("debug/enable"), c.debugEnable);
        setIni(QStringLiteral("debug/partner"), c.debugPartner);
        bool refused = false;
        if (!c.accepted)
            whenShown("KXConfirmDialog", [&refused](QWidget *dialog) {
                refused = true;
                answer(dialog, QStringLiteral("confirm"));
            });
        mediator->doJoinRoom_Before(joinData(SmallLesson));
        // Either outcome ends the wait. If a row that should be refused enters the room instead,
        // the comparison below reports it without waiting for the timeout.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return recorder.seen.contains(QStringLiteral("enter_liveroom")) || refused; }, 20000));
        if (refused)
            EXPECT_TRUE(testsupport::waitUntil([] { return WireLink::getInstance()->isLeaveRoom(); }, 10000));
        EXPECT_EQ(recorder.seen.contains(QStringLiteral("get_class_info")), c.accepted);
        if (c.accepted) {
            // The same partner is expected for every accepted row, also where the lesson itself
            // says 0 or 2.
            EXPECT_EQ(DataSingleton::Instance()->getPartner(), GlobalEnum::PartnerRtcEngine);
            leave();
            // The landing screen alone does not prove that the connection has ended, and the next
            // row's join should not start over the old one.
            testsupport::waitUntil([] { return !WireLink::getInstance()->isConnectWithLiveServer(); }, 10000);
        }
    }
}

// Gives an otherwise acceptable open class the video source type 3. The refusal has to come before
// the question for the class mode, so no answer to that question is arranged.
TEST_F(ClassJoin, AGreenScreenLessonIsRefusedWithoutTheClassModeDialog)
{
    startAndLogIn();
    setLesson(OpenLesson, {{QStringLiteral("video_source_type"), 3}});
    const int mark = loginservice::service().nextSeq();
    mediator->doJoinRoom_Before(joinData(OpenLesson));
    ASSERT_TRUE(testsupport::waitUntil([] { return !shownDialogs("KXConfirmDialog").isEmpty(); }, 20000));
    EXPECT_TRUE(shownDialogs("KXConfirmDialog").first().contains(LoginMediator::tr("don't support green screen mode")));
    EXPECT_TRUE(shownDialogs("CClassModeSelectDialog").isEmpty());
    EXPECT_TRUE(testsupport::waitUntil([] { return WireLink::getInstance()->isLeaveRoom(); }, 10000));
    EXPECT_FALSE(recorder.seen.contains(QStringLiteral("get_class_info")));
    // An accepted open class sends this request once, as the next test shows; its absence proves
    // that the join stopped before that step.
    EXPECT_TRUE(requestsSince(mark, QStringLiteral("GET_LIVE_CONFIG_REQ")).isEmpty());
}

// Follows one accepted join through everything it fills. The expected values are read back from
// the service where it chooses them itself, such as the third id, the teacher's pass and the
// times, so the test holds no copies of them.
TEST_F(ClassJoin, AnAcceptedOpenClassFillsTheRecordTheStateTheTitleAndTheBadge)
{
    startAndLogIn();
    const QString longName = QStringLiteral("Open class: Light and shadow, reflections and the pinhole camera for grade eight");
    setLesson(OpenLesson, {{QStringLiteral("course_name"), longName}, {QStringLiteral("is_forbidden"), false},
                           {QStringLiteral("chat_disabled"), true}});
    const QJsonObject lesson = loginservice::control(QStringLiteral("room"), {{QStringLiteral("lesson"), OpenLesson}})
                                   .value(QStringLiteral("room")).toObject();
    // Puts the teacher into the forbid set by hand, so that the lesson's is_forbidden false has
    // something to undo. With an empty set the check after the join would pass without proving
    // anything.
    DataSingleton::Instance()->addForbidChatItem(QStringLiteral("1001"));
    QStringList seen;
    // Must come before the join: join waits for enter_liveroom, which an open class without a mode
    // reaches only after the dialog is answered.
    chooseFullScreen(&seen);
    const int mark = loginservice::service().nextSeq();
    ASSERT_TRUE(join(joinData(OpenLesson)));
    EXPECT_EQ(seen, QStringList{QStringLiteral("class mode")});
    EXPECT_EQ(DataSingleton::Instance()->getClassRecordingMode(), GlobalEnum::RecordingFull);

    const JoinRoomInfo *record = Mirrow::getInstance()->m_pJoinRoomInfo;
    EXPECT_EQ(record->live_id, OpenLesson);
    EXPECT_EQ(record->user_id, QStringLiteral("1001"));
    EXPECT_TRUE(record->token.startsWith(QStringLiteral("tok-1001-")));
    EXPECT_EQ(record->third_id, lesson.value(QStringLiteral("third_id")).toString());
    EXPECT_EQ(record->teacher_pass, lesson.value(QStringLiteral("teacher_pass")).toString());
    EXPECT_EQ(record->course_name, longName);
    EXPECT_EQ(record->groups, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    DataSingleton *data = DataSingleton::Instance();
    EXPECT_EQ(data->getClassType(), GlobalEnum::ClassTypeOpen);
    EXPECT_EQ(data->getStartTime(), qint64(lesson.value(QStringLiteral("begin_time")).toDouble()));
    EXPECT_EQ(data->getEndTime(), qint64(lesson.value(QStringLiteral("end_time")).toDouble()));
    EXPECT_FALSE(data->getForbidChatSet().contains(QStringLiteral("1001")));
    EXPECT_TRUE(data->getForbidRoomChat());
    EXPECT_LT(std::abs(data->getDiffTimeWithMSNServer()), 5000) << "the service runs on this clock";
    // The message has to carry the same clock difference as the shared state. The two are compared
    // with each other because the value differs from run to run.
    const QJsonObject pushed = QJsonDocument::fromJson(PusherHelper::getInstance()->lastSetValuesMessage()).object();
    EXPECT_EQ(pushed.value(QStringLiteral("msg_type")).toString(), QStringLiteral("set_values"));
    EXPECT_EQ(qint64(pushed.value(QStringLiteral("data")).toObject().value(QStringLiteral("diff_time_msc")).toDouble()),
              data->getDiffTimeWithMSNServer());

    // The title: the name elided to 200 pixels, its times; the full name as the tool tip.
    ClassTitle *title = mediator->titleBar();
    ASSERT_NE(title, nullptr);
    // Elision depends on the font, so the expected text is measured with the default family at
    // size 12, as the title has to use it. The check that the elided text differs from the name
    // makes sure that the name really is wider than 200 pixels.
    const QFontMetrics metrics(QFont(totalcommon::getDefaultFontFamily(), 12));
    const QString elided = metrics.elidedText(longName, Qt::ElideRight, 200);
    ASSERT_NE(elided, longName);
    const auto hhmm = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("hh:mm")); };
    EXPECT_EQ(title->toolTip(), longName);
    EXPECT_EQ(title->title(), elided + QLatin1Char(' ') + hhmm(data->getStartTime()) + QLatin1Char('-') + hhmm(data->getEndTime()));

    // The requests after the answer, the badge in the window.
    EXPECT_TRUE(loginservice::service().waitEvents({{QStringLiteral("event"), QStringLiteral("request")},
                                                    {QStringLiteral("msg_type_name"), QStringLiteral("GET_LIVE_INFO_REQ")}},
                                                   1, mark).size() == 1);
    EXPECT_EQ(requestsSince(mark, QStringLiteral("GET_LIVE_CONFIG_REQ")).size(), 1);
    ASSERT_NE(mediator->userIcon(), nullptr);
    EXPECT_TRUE(mainwindowstate::moduleViews().values(ModuleId::UserIcon).contains(mediator->userIcon()));
    // The two names must be neighbours in the recorder's list, for example at positions 1 and 2.
    // Notifications the recorder does not listen to may still come between them.
    EXPECT_EQ(recorder.seen.indexOf(QStringLiteral("get_class_info")) + 1, recorder.seen.indexOf(QStringLiteral("enter_liveroom")));
}

// Joins one open class twice and then another. The list collects an entry for each time the dialog
// was answered, so it holds one after the first lesson and two after the other lesson.
TEST_F(ClassJoin, TheRecordingModeIsKeptForTheSameLessonAndResetForAnother)
{
    startAndLogIn();
    QStringList seen;
    chooseFullScreen(&seen);
    ASSERT_TRUE(join(joinData(OpenLesson)));
    ASSERT_EQ(seen.size(), 1);
    leave();
    // The landing screen may show before the connection is down; the next join waits for that, so
    // that it starts from a closed connection.
    ASSERT_TRUE(testsupport::waitUntil([] { return !WireLink::getInstance()->isConnectWithLiveServer(); }, 10000));

    // The same lesson: no question, the mode stays.
    ASSERT_TRUE(join(joinData(OpenLesson)));
    EXPECT_EQ(DataSingleton::Instance()->getClassRecordingMode(), GlobalEnum::RecordingFull);
    EXPECT_TRUE(shownDialogs("CClassModeSelectDialog").isEmpty());
    leave();
    ASSERT_TRUE(testsupport::waitUntil([] { return !WireLink::getInstance()->isConnectWithLiveServer(); }, 10000));

    // Another lesson starts without a mode: the question again.
    const QString other = QStringLiteral("live-open-2");
    // Only the class type is given, since the dialog is asked for open classes; what matters is
    // that the lesson's id is a new one.
    setLesson(other, {{QStringLiteral("class_type"), 3}});
    chooseFullScreen(&seen);
    ASSERT_TRUE(join(joinData(other)));
    EXPECT_EQ(seen.size(), 2);
}

// Both rows use a countdown of 60 seconds. Started 30 seconds ago, it has at most 30 left and is
// restored; started 55 seconds ago, it has at most 5 left and no restore may be sent.
TEST_F(ClassJoin, ARunningCountDownIsRestoredWithTheSecondsItHasLeft)
{
    startAndLogIn();
    struct Case
    {
        qint64 startedAgoMs;
        bool restored;
    };
    for (const Case &c : {Case{30000, true}, Case{55000, false}}) {
        SCOPED_TRACE(c.startedAgoMs);
        recorder.seen.clear();
        // The start time is worked out just before each join, so the time the earlier row took
        // does not make the countdown older.
        setLesson(SmallLesson, {{QStringLiteral("count_down"),
                                 QJsonObject{{QStringLiteral("start_time"), double(QDateTime::currentMSecsSinceEpoch() - c.startedAgoMs)},
                                             {QStringLiteral("wait_time"), 60}}}});
        // Created anew in each row, so it starts empty. The body is turned into text while the
        // notification is being sent, and the entry reads like "count_dwon_restore:29".
        testsupport::NotificationRecorder restores({QStringLiteral("count_dwon_restore")}, [](void *body) {
            return QString::number(static_cast<count_down *>(body)->wait_time);
        });
        ASSERT_TRUE(join(joinData(SmallLesson)));
        if (c.restored) {
            ASSERT_EQ(restores.seen.size(), 1);
            // Takes the number after the colon, 29 in "count_dwon_restore:29". The range from 20
            // to 30 leaves up to ten seconds for the join itself, which the countdown goes on
            // losing.
            const int left = restores.seen.first().section(QLatin1Char(':'), 1).toInt();
            EXPECT_GE(left, 20);
            EXPECT_LE(left, 30);
            EXPECT_LT(recorder.seen.indexOf(QStringLiteral("get_class_info")), recorder.seen.indexOf(QStringLiteral("count_dwon_restore")));
        } else {
            EXPECT_TRUE(restores.seen.isEmpty());
        }
        leave();
        ASSERT_TRUE(testsupport::waitUntil([] { return !WireLink::getInstance()->isConnectWithLiveServer(); }, 10000));
    }
    // The values that SetUp writes for the small lesson do not name the countdown, so it is
    // removed here for the tests that follow.
    setLesson(SmallLesson, {{QStringLiteral("count_down"), QJsonValue()}});
}

// Sends comunication_ok by hand on top of the one join that was started. Each success leads to a
// join request, and the second must repeat the first one's data and not send an empty or changed
// record.
TEST_F(ClassJoin, TwoLookupsGiveTwoJoinsWithTheSameData)
{
    startAndLogIn();
    const int mark = loginservice::service().nextSeq();
    mediator->doJoinRoom_Before(joinData(SmallLesson));
    Facade::getInstance()->sendNotification(QStringLiteral("comunication_ok"), nullptr);
    const QJsonArray joins = loginservice::service().waitEvents(
        {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type_name"), QStringLiteral("JOIN_ROOM_REQ")}}, 2,
        mark, 20000);
    // Has to stop the test when a request is missing: QJsonArray gives an undefined value outside
    // its range, and two undefined bodies would compare as equal.
    ASSERT_EQ(joins.size(), 2);
    EXPECT_EQ(joins.at(0).toObject().value(QStringLiteral("body")), joins.at(1).toObject().value(QStringLiteral("body")));
    EXPECT_EQ(joins.at(0).toObject().value(QStringLiteral("body")).toObject().value(QStringLiteral("join_room")).toObject()
                  .value(QStringLiteral("live_id")).toString(),
              SmallLesson);
}

// Lets the service cut the connection during a lesson and waits for the client to come back by
// itself. The re-join has to keep the token of the first join, take over the lesson's new state
// and send a single request.
TEST_F(ClassJoin, AReJoinAfterADropAndLeavingBackToTheLandingScreen)
{
    startAndLogIn();
    ASSERT_TRUE(join(joinData(SmallLesson)));
    const QString firstToken = Mirrow::getInstance()->m_pJoinRoomInfo->token;
    // Released from the forbid set while away: the re-join's answer says so.
    DataSingleton::Instance()->addForbidChatItem(QStringLiteral("1001"));
    // Changed before the connection is dropped, so the re-join's answer already carries the begun
    // lesson and the lifted ban.
    setLesson(SmallLesson, {{QStringLiteral("live_status"), 1}, {QStringLiteral("is_forbidden"), false}});
    const int mark = loginservice::service().nextSeq();
    loginservice::control(QStringLiteral("drop"));
    // Allows a minute, because the client has to notice the loss, connect again and get its answer
    // first.
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("reenter_liveroom")); }, 60000))
        << recorder.seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(requestsSince(mark, QStringLiteral("RE_JOIN_REQ")).size(), 1);
    EXPECT_EQ(Mirrow::getInstance()->m_pJoinRoomInfo->token, firstToken);
    EXPECT_EQ(DataSingleton::Instance()->getLiveStatus(), GlobalEnum::LiveBegun);
    EXPECT_FALSE(DataSingleton::Instance()->getForbidChatSet().contains(QStringLiteral("1001")));
    EXPECT_EQ(recorder.seen.count(QStringLiteral("get_class_info")), 1) << "a re-join asks for no class information";

    // Leaving: the landing screen again, without the badge, the title empty.
    leave();
    ASSERT_NE(mediator->schedulePage(), nullptr);
    // The table tells which views the window holds, so the landing page must be in it again while
    // the badge, which still exists, must not.
    const ModuleViewTable &views = mainwindowstate::moduleViews();
    EXPECT_TRUE(views.values(ModuleId::SchedulePage).contains(mediator->schedulePage()));
    EXPECT_FALSE(views.values(ModuleId::UserIcon).contains(mediator->userIcon()));
    EXPECT_TRUE(mediator->titleBar()->title().isEmpty());
    setLesson(SmallLesson, {{QStringLiteral("live_status"), 0}});
}

// Covers the way into a temporary classroom in three steps: a failed request that shows an error,
// a refusal by code that opens nothing, and a real session whose page starts the join.
TEST_F(ClassJoin, TheTemporaryClassroomPopUpJoinsWithItsPagesData)
{
    startAndLogIn();
    setIni(QStringLiteral("tempclassroom/domain"), loginservice::httpDomain() + QStringLiteral("/pages/temp-classroom"));

    // A failed request: the error with the network text, answered; a refusal by code: nothing.
    QStringList asked;
    whenShown("KXConfirmDialog", [&asked](QWidget *dialog) {
        asked = textsOf(dialog);
        answer(dialog, QStringLiteral("confirm"));
    });
    HttpResponseInfo failed{99, 0, QString()};
    Facade::getInstance()->sendNotification(QStringLiteral("enterTempClassroom"), &failed);
    // Checked without a wait: the dialog runs and is answered inside sendNotification, which
    // returns only after that.
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.first().startsWith(LoginMediator::tr("join temporary room error:"))) << asked.first().toStdString();
    HttpResponseInfo refused{0, 200, QStringLiteral("{\"code\":5,\"msg\":\"no\"}")};
    Facade::getInstance()->sendNotification(QStringLiteral("enterTempClassroom"), &refused);
    EXPECT_TRUE(shownDialogs("CTempClassRoomPopup").isEmpty());

    // The service's session: the pop-up with its page, whose "enter" joins the room it names.
    loginservice::control(QStringLiteral("set_room"), {{QStringLiteral("class_type"), 2}});
    const int since = loginservice::service().nextSeq();
    mediator->enterMomentRoom();
    CTempClassRoomPopup *popup = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // The cast gives null for every other kind of window, so the loop stops with popup set
        // only when a visible pop-up was found.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && (popup = qobject_cast<CTempClassRoomPopup *>(widget)))
                return true;
        return false;
    }, 20000));
    EXPECT_TRUE(popup->url().contains(QStringLiteral("type=teacher")));
    EXPECT_TRUE(popup->testAttribute(Qt::WA_DeleteOnClose));
    // The script clicks a button of the page, so the page has to be loaded first; the button's
    // orange on the screen shows that it is.
    ASSERT_TRUE(landingtest::waitForColour(popup->webView(), landingtest::EnterOrange)) << "the page did not show";
    popup->webView()->ExecuteJavaScript(QStringLiteral("document.querySelector('button.enter').click();"));
    // The result is kept and asserted only after the class type is back at 1. An assertion here
    // would leave the test early, and the refusal test relies on that type.
    const bool entered = testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("enter_liveroom")); }, 30000);
    loginservice::control(QStringLiteral("set_room"), {{QStringLiteral("class_type"), 1}});
    ASSERT_TRUE(entered);
    const QJsonArray joins = loginservice::service().events(
        {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type_name"), QStringLiteral("JOIN_ROOM_REQ")}}, since);
    // One click must give one join, counted from before the pop-up was requested.
    ASSERT_EQ(joins.size(), 1);
    EXPECT_EQ(Mirrow::getInstance()->m_pJoinRoomInfo->live_id, QStringLiteral("live-20481"));
}
