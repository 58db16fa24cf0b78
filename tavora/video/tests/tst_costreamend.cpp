// How a student leaves the stage and how co-streaming ends, against the classroom service: the
// student window's stop button restarting the end timer, the current student dropping off
// leaving it stopped, the automatic end, ending with a student on the stage, leaving the room
// during co-streaming, and a start answer that comes after the end.
#include "costreamfixture.h"
#include "openclassvideoview.h"
#include "openclassvideoviewstudent.h"
#include "teamicprogress.h"
#include "videofixture.h"
#include "videomediator.h"
#include "videomediatoropenclass.h"
#include "videopartneragora.h"
#include "videoproxy.h"

#include <corekit/datasingleton.h>
#include <corekit/functionmodulestatus.h>
#include <pulsekit/facade.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <msg_type.pb.h>

#include <QJsonArray>
#include <QPointer>

namespace {

// The exact line the engine layer logs when one peer's sound is muted, result included. For 2002
// it ends in "uid":2002,"mute":true} = 0. The tests look for it as a whole list entry, so a
// changed space or key order makes them fail.
QString endMuteLine(uint uid)
{
    return QStringLiteral("param setObject rtc.audio.mute_peer {\"uid\":%1,\"mute\":true} = 0").arg(uid);
}

// When the service got the client's first request of the type from `since` on (its clock, ms).
double requestTime(ClassroomService &service, int msgType, int since)
{
    // The from_user filter keeps only the requests of the client logged in as 1001, the teacher,
    // so that another user's request of the same type cannot supply the time.
    const QJsonArray found = service.events({{QStringLiteral("event"), QStringLiteral("request")},
                                             {QStringLiteral("msg_type"), msgType},
                                             {QStringLiteral("from_user"), QStringLiteral("1001")}},
                                            since);
    // -1 stands for no such request. The callers subtract two of these times, and a -1 can make a
    // difference look right: a missing let-down gives a huge gap, a missing stop a negative one.
    // So they also check that both requests came.
    return found.isEmpty() ? -1 : found.first().toObject().value(QStringLiteral("t")).toDouble();
}

void idleFor(int ms)
{
    // The condition never holds, so the wait runs to its timeout. It serves the checks that
    // something does not happen, so the time has to be longer than the delay or interval that
    // would bring it about.
    testsupport::waitUntil([] { return false; }, ms);
}

// The engine layer's calls of an end of co-streaming: the screen, the computer's sound, the
// channel, then the engine itself.
void expectPartnerEnded(const videotest::LayerLog &layer)
{
    // The release is the last of the four calls, so the list is copied only once it has been
    // logged. A copy taken earlier could lack the later steps.
    EXPECT_TRUE(layer.waitFor(QStringLiteral("api release(sync=true) = 0"), 10000)) << layer.calls().join('\n').toStdString();
    const QStringList calls = layer.calls();
    const int screen = calls.indexOf(QStringLiteral("param setBool che.video.stop_screen_capture true = 0"));
    const int sound = calls.indexOf(QStringLiteral("param setParameters {\"che.audio.loopback.recording\":false} = 0"));
    const int left = calls.indexOf(QStringLiteral("api leaveChannel() = 0"));
    const int released = calls.indexOf(QStringLiteral("api release(sync=true) = 0"));
    // indexOf gives -1 for a line that is missing. With the first index at least 0 and each later
    // one strictly greater, the chain proves that all four calls are there as well as their order.
    EXPECT_GE(screen, 0);
    EXPECT_GT(sound, screen);
    EXPECT_GT(left, sound);
    EXPECT_GT(released, left);
}

} // namespace

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class CoStreamEnd : public costream::CoStreamTest
{
};

// Follows one click from the window to the service: first what changes within the click itself,
// checked without waiting, then the window's deletion, the request and the student's leaving the
// channel, which come later and are waited for.
TEST_F(CoStreamEnd, TheStopButtonLetsTheStudentDownAndRestartsTheEndTimer)
{
    ASSERT_TRUE(beginAndJoin());
    ASSERT_TRUE(pickAndWaitOnStage(QStringLiteral("2002")));
    // The end timer is stopped while a student is on the stage. Without this check the active
    // timer after the click would not show a restart.
    EXPECT_FALSE(mediator->endTimer()->isActive());
    const QString stage = mediator->proxy()->stageId();
    // A guarded pointer, because the window is deleted during the test and its end is seen by the
    // pointer turning null.
    QPointer<OpenClassVideoViewStudent> window = studentView();
    const videotest::LayerLog layer;
    // The marks are taken after the student is on the stage, so the requests and notifications of
    // the setup are not counted as results of the click.
    const int since = service.nextSeq();
    const int from = notes->seen.size();

    // The pointer on the window shows its stop button; a click on it through the window system.
    widgetprobe::hover(window, window->rect().center());
    auto *stop = window->findChild<QWidget *>(QStringLiteral("stopButton"));
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return stop->isVisible(); }, 5000));
    widgetprobe::click(stop, stop->rect().center());

    EXPECT_EQ(notes->since(from), (QStringList{"public_class_let_student_stage_down_btn_clicked", "remove_moduleview:9",
                                               "public_class_lian_mai_success_or_end:2002,false"}));
    // The mediator has already given up the window here, though the object itself may live until
    // control is back in the event loop.
    EXPECT_EQ(studentView(), nullptr);
    EXPECT_TRUE(mediator->endTimer()->isActive());
    EXPECT_EQ(mediator->endTimer()->interval(), 120000);
    EXPECT_TRUE(mediator->checkTimer()->isActive());
    EXPECT_TRUE(mediator->isLianmaiActive());
    // The click returned into a live window, which goes afterwards.
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isNull(); }, 5000));

    const QList<QJsonObject> downs = waitRequests(kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ, 1, since);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs.first(), (QJsonObject{{"stage_id", stage}, {"user_id", "2002"}}));
    EXPECT_TRUE(layer.calls().contains(endMuteLine(2002)));
    // Role 0 means the user is no longer in the channel, 1 a broadcaster in it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(2002) == 0; }, 10000)) << "the student leaves the channel";
    EXPECT_EQ(rtcRole(1001), 1) << "the teacher stays";
}

// Sets two departures against each other: one of a student who is not on the stage, which must
// leave everything alone, and one of the current student, which clears the stage but keeps
// co-streaming running.
TEST_F(CoStreamEnd, TheCurrentStudentDroppingOffLeavesTheEndTimerStopped)
{
    ASSERT_TRUE(beginAndJoin());
    ASSERT_TRUE(pickAndWaitOnStage(QStringLiteral("2002"), QStringLiteral("none"), QStringLiteral("tone")));
    const QString stage = mediator->proxy()->stageId();

    // Someone else's departure changes nothing.
    int since = service.nextSeq();
    roomclient::push(service, kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P,
                     {{QStringLiteral("public_class_stage_user_off_line_p2p"),
                       QJsonObject{{QStringLiteral("stage_id"), stage}, {QStringLiteral("user_id"), QStringLiteral("2003")}}}});
    // The pushed message has to be handled first; otherwise the checks below would pass merely
    // because it had not arrived yet.
    drain();
    EXPECT_EQ(mediator->currentStudentId(), QStringLiteral("2002"));
    EXPECT_TRUE(letDowns(since).isEmpty());

    const videotest::LayerLog layer;
    since = service.nextSeq();
    const int from = notes->seen.size();
    control(QStringLiteral("stage_offline"), {{QStringLiteral("user_id"), QStringLiteral("2002")}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return studentView() == nullptr; }, 10000));
    EXPECT_EQ(notes->since(from), (QStringList{"remove_moduleview:9", "public_class_lian_mai_success_or_end:2002,false"}));
    // The client sends a let-down even though the service itself reported the student offline. It
    // goes out over the network, hence the wait, unlike the notifications above.
    EXPECT_TRUE(testsupport::waitUntil([&] { return letDowns(since) == QStringList{"2002"}; }, 5000));
    EXPECT_TRUE(layer.calls().contains(endMuteLine(2002)));
    // The student may be back: co-streaming goes on without the end timer.
    EXPECT_FALSE(mediator->endTimer()->isActive());
    EXPECT_TRUE(mediator->checkTimer()->isActive());
    EXPECT_TRUE(mediator->listTimer()->isActive());
    EXPECT_TRUE(mediator->isLianmaiActive());
    EXPECT_NE(mediator->partner(), nullptr);
}

TEST_F(CoStreamEnd, TheEndTimerEndsCoStreamingByItself)
{
    ASSERT_TRUE(beginAndJoin());
    const QString stage = mediator->proxy()->stageId();
    EXPECT_TRUE(mediator->endTimer()->isActive());
    EXPECT_EQ(mediator->endTimer()->interval(), 120000);
    // The timer repeats, so it does not stop by itself after firing; the end has to stop it, which
    // is checked below.
    EXPECT_FALSE(mediator->endTimer()->isSingleShot());
    QPointer<VideoPartnerAgora> partner = mediator->partner();
    const videotest::LayerLog layer;
    const int since = service.nextSeq();
    const int from = notes->seen.size();

    // The time is up: the slot its timeout calls.
    ASSERT_TRUE(QMetaObject::invokeMethod(mediator, "onTimerOutEndLianmai"));
    // The slot is invoked directly in the test's own thread, so its notifications are complete
    // when the call returns. This saves waiting out the 120000 ms.
    EXPECT_EQ(notes->since(from), (QStringList{"Lianmai_hide", "beigin_or_end_lianmai_status:false", "hide_or_show_lianmai_tab:0"}));
    EXPECT_FALSE(mediator->isLianmaiActive());
    EXPECT_FALSE(mediator->endTimer()->isActive());
    EXPECT_FALSE(mediator->checkTimer()->isActive());
    EXPECT_FALSE(mediator->listTimer()->isActive());
    // The page goes back to 1, so the next co-streaming does not start on a page turned to in this
    // one.
    EXPECT_EQ(mediator->handsUpPage(), 1);
    EXPECT_EQ(mediator->partner(), nullptr);
    EXPECT_FALSE(DataSingleton::Instance()->getFuncModulesStatus().isSomeModuleInOpring(FunctionModuleStatus::Lianmai));
    expectPartnerEnded(layer);
    EXPECT_TRUE(testsupport::waitUntil([&] { return partner.isNull(); }, 5000)) << "deleted later";

    const QList<QJsonObject> stops = waitRequests(kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, 1, since);
    ASSERT_EQ(stops.size(), 1);
    EXPECT_EQ(stops.first(), (QJsonObject{{"stage_id", stage}}));
    EXPECT_TRUE(letDowns(since).isEmpty()) << "nobody was on the stage";
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(1001) == 0; }, 10000));
    // Nothing is asked any more.
    const int after = service.nextSeq();
    // Longer than the list timer's 2000 ms interval: a timer still running would have asked at
    // least once in this time.
    idleFor(2500);
    EXPECT_TRUE(requests(kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ, after).isEmpty());
}

TEST_F(CoStreamEnd, EndingWithAStudentOnTheStage)
{
    ASSERT_TRUE(beginAndJoin());
    ASSERT_TRUE(pickAndWaitOnStage(QStringLiteral("2002")));
    const QString stage = mediator->proxy()->stageId();
    QPointer<VideoPartnerAgora> partner = mediator->partner();
    QPointer<OpenClassVideoViewStudent> window = studentView();
    const videotest::LayerLog layer;
    const int since = service.nextSeq();
    const int from = notes->seen.size();

    clickCoStreaming(false);
    // The end of co-streaming is announced before the student's window is removed. The list is
    // compared whole, so an extra, missing or swapped entry fails.
    EXPECT_EQ(notes->since(from),
              (QStringList{"Lianmai_hide", "beigin_or_end_lianmai_status:false", "hide_or_show_lianmai_tab:0", "remove_moduleview:9",
                           "public_class_lian_mai_success_or_end:2002,false"}));
    EXPECT_EQ(studentView(), nullptr);
    EXPECT_EQ(mediator->partner(), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isNull() && partner.isNull(); }, 5000));
    expectPartnerEnded(layer);

    // The student let down at once, the stage stopped a second later.
    const QList<QJsonObject> stops = waitRequests(kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, 1, since);
    ASSERT_EQ(stops.size(), 1);
    EXPECT_EQ(stops.first(), (QJsonObject{{"stage_id", stage}}));
    EXPECT_EQ(letDowns(since), QStringList{"2002"});
    // The stop is due 1000 ms after the let-down; 900 leaves room for the two requests' different
    // travel times. Both times are from the service's clock.
    EXPECT_GE(requestTime(service, kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, since)
                  - requestTime(service, kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ, since),
              900);
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(1001) == 0 && rtcRole(2002) == 0; }, 10000));

    // A second end changes nothing.
    const int again = service.nextSeq();
    const int notedAgain = notes->seen.size();
    clickCoStreaming(false);
    // Longer than the one-second delay of the stop, so a second stop set off by this click would
    // have reached the service by then.
    idleFor(1500);
    EXPECT_TRUE(requests(kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, again).isEmpty());
    EXPECT_EQ(notes->since(notedAgain), QStringList());
}

TEST_F(CoStreamEnd, LeavingTheRoomDuringCoStreaming)
{
    enterRoom();
    ASSERT_TRUE(beginAndJoin());
    ASSERT_TRUE(pickAndWaitOnStage(QStringLiteral("2002")));
    const QString stage = mediator->proxy()->stageId();
    // The guarded copy outlives the fixture's plain pointer and shows whether the mediator was
    // really deleted.
    QPointer<QObject> gone = mediator;
    QPointer<VideoPartnerAgora> partner = mediator->partner();
    QPointer<OpenClassVideoViewStudent> window = studentView();
    QPointer<OpenClassVideoView> teacher = mediator->teacherView();
    QPointer<TeaMicProgress> meter = mediator->micProgress();
    ASSERT_FALSE(teacher.isNull());
    const videotest::LayerLog layer;
    const int since = service.nextSeq();
    const int from = notes->seen.size();

    Facade::getInstance()->sendNotification(QStringLiteral("leave_liveroom"), nullptr);
    // The notification has deleted the mediator, so the fixture's pointer is cleared before
    // anything can use it again.
    mediator = nullptr;
    EXPECT_TRUE(gone.isNull()) << "the feature's mediator deletes it";
    EXPECT_EQ(videoMediator->videoMediator(), nullptr);
    // The room's own three module views are removed first; the five entries after them are the
    // same, in the same order, as when the teacher ends co-streaming with a student on the stage.
    EXPECT_EQ(notes->since(from),
              (QStringList{"remove_moduleview:31", "remove_moduleview:8", "remove_moduleview:38", "Lianmai_hide",
                           "beigin_or_end_lianmai_status:false", "hide_or_show_lianmai_tab:0", "remove_moduleview:9",
                           "public_class_lian_mai_success_or_end:2002,false"}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isNull() && teacher.isNull() && meter.isNull() && partner.isNull(); },
                                       5000));
    expectPartnerEnded(layer);

    // The stop goes at once, not a second later: the proxy is gone by then.
    const QList<QJsonObject> stops = waitRequests(kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, 1, since);
    ASSERT_EQ(stops.size(), 1);
    EXPECT_EQ(stops.first(), (QJsonObject{{"stage_id", stage}}));
    EXPECT_EQ(letDowns(since), QStringList{"2002"});
    // Under 500 ms tells the immediate stop from the delayed one, which comes at least 900 ms
    // after the let-down.
    EXPECT_LT(requestTime(service, kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, since)
                  - requestTime(service, kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ, since),
              500);
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(1001) == 0 && rtcRole(2002) == 0; }, 10000));
    // Gives a delayed stop time to show up, so the count below also rules out a second one sent
    // after the immediate one.
    idleFor(1500);
    EXPECT_EQ(requests(kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, since).size(), 1);
}

TEST_F(CoStreamEnd, AStartAnswerAfterTheEndOpensNothing)
{
    const videotest::LayerLog layer;
    const int since = service.nextSeq();
    // The service holds the start request while the teacher begins and ends again.
    control(QStringLiteral("stall"), {{QStringLiteral("on"), true}});
    // Both clicks fall within the stall, so the start's answer can only be sent once co-streaming
    // has already ended.
    clickCoStreaming(true);
    clickCoStreaming(false);
    control(QStringLiteral("stall"), {{QStringLiteral("on"), false}});

    const QJsonArray answers = service.waitEvents({{QStringLiteral("event"), QStringLiteral("sent")},
                                                   {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_START_STAGE_UP_RES)}},
                                                  1, since);
    ASSERT_EQ(answers.size(), 1);
    drain();
    const QString stage = mediator->proxy()->stageId();
    ASSERT_FALSE(stage.isEmpty());
    // That stage is stopped, no partner made and no tab shown.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        // The stage id has to match: a stop request for no stage or for another one would not show
        // that the late answer's stage was closed.
        for (const QJsonObject &body : requests(kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, since)) {
            if (body.value(QStringLiteral("stage_id")).toString() == stage)
                return true;
        }
        return false;
    }, 5000));
    EXPECT_EQ(mediator->partner(), nullptr);
    // Searches everything noted since the fixture began, not only from a mark, as the tab must not
    // have been shown at any moment of this test.
    EXPECT_FALSE(notes->seen.contains(QStringLiteral("hide_or_show_lianmai_tab:1")));
    EXPECT_FALSE(layer.calls().join('\n').contains(QStringLiteral("joinChannel")));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        // Asks the service for its room state anew on each round. isNull is true only for an
        // explicit JSON null; a missing key gives an undefined value and would not pass.
        return control(QStringLiteral("room")).value(QStringLiteral("room")).toObject().value(QStringLiteral("open_stage")).isNull();
    }, 5000));
    // Again longer than the 2000 ms list interval, so a list timer started by the late answer
    // would be noticed.
    idleFor(2500);
    EXPECT_TRUE(requests(kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ, since).isEmpty());
}
