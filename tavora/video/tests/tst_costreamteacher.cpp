// The open class's own windows against the classroom service: the teacher's camera window,
// microphone bar and second-camera switch, the microphone's state at the service, at the pusher (a
// server "pusher" of the test's own) and in the RTC channel, the second camera, hiding for
// screenshots; a green-screen teacher gets no window, an assistant only the switch.
#include "costreamfixture.h"
#include "openclassvideoview.h"
#include "openclassvideoviewstudent.h"
#include "secondcameraswitcher.h"
#include "secondcameraview.h"
#include "teamicprogress.h"
#include "videofixture.h"
#include "videomediatoropenclass.h"

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <pulsekit/facade.h>
#include <pusherlink/pusherhelper.h>
#include <testsupport/pusherpeer.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <msg_type.pb.h>

#include <QSettings>

#include <memory>

namespace {

// Builds the line that LayerLog::waitFor() looks for, so it has to match the logged text exactly.
// One arg() fills both %1 places: for true the text carries "rtc.audio.mute_me":true and
// "che.audio.mute_me":true.
QString localMuteLine(bool mute)
{
    const char *value = mute ? "true" : "false";
    return QStringLiteral("param setParameters {\"rtc.audio.mute_me\":%1,\"che.audio.mute_me\":%1} = 0").arg(QLatin1String(value));
}

// The payload is the address of this function's own parameter, which is gone once sendBool()
// returns. A receiver therefore has to read the bool during the notification and must not keep the
// pointer.
void sendBool(const char *name, bool value)
{
    Facade::getInstance()->sendNotification(QString::fromLatin1(name), &value);
}

} // namespace

class CoStreamTeacher : public costream::CoStreamTest
{
protected:
    // The pusher link is made once a process, with "/recoder/enable" at 1, before any test.
    static void SetUpTestSuite()
    {
        // The peer comes first and the setting second, since getInstance() makes the link. Waiting
        // for the connection here lets the tests count on commands reaching the peer.
        pusher = std::make_unique<testsupport::PusherPeer>();
        CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/recoder/enable"), 1);
        PusherHelper::getInstance();
        ASSERT_TRUE(testsupport::waitUntil([] { return PusherHelper::getInstance()->isConnected(); }));
    }
    // Destroys the peer when the suite ends; left to the static pointer it would live until the
    // process tears down its statics.
    static void TearDownTestSuite() { pusher.reset(); }

    // The microphone commands at the pusher from index `from` on, once there are `count`.
    static QStringList microphoneCommands(int from, int count)
    {
        // On a timeout the list comes back as it stands, possibly shorter than `count`, and it may
        // also be longer. Callers compare it with an exact list, so a missing command and a
        // surplus one both fail.
        QStringList found;
        testsupport::waitUntil([&] {
            found = pusher->commands().mid(from).filter(QStringLiteral("MUTE_MICROPHON"));
            return found.size() >= count;
        }, 10000);
        return found;
    }

    // Static because the suite's setup and the helper above are static; every test of the suite
    // shares this one peer, and its command list keeps growing from test to test.
    static std::unique_ptr<testsupport::PusherPeer> pusher;
};

std::unique_ptr<testsupport::PusherPeer> CoStreamTeacher::pusher;

TEST_F(CoStreamTeacher, TheTeachersWindowsAndTheMicrophoneEverywhere)
{
    // Set before entering, because the window takes its switches from the answer to the query sent
    // on entry. The microphone starts disabled so that a change is visible at the window and at
    // the pusher.
    control(QStringLiteral("set_room"), {{QStringLiteral("open_media"), QJsonObject{{QStringLiteral("is_mic_disabled"), true},
                                                                                   {QStringLiteral("is_camera_disabled"), false}}}});
    // The three marks are taken before enterRoom(), so that whatever entering causes lies behind
    // them and older traffic does not count.
    const int since = service.nextSeq();
    const int from = notes->seen.size();
    const int commands = pusher->commands().size();
    enterRoom();
    EXPECT_EQ(notes->since(from), (QStringList{"add_moduleview:8", "add_moduleview:38", "add_moduleview:31"}));
    OpenClassVideoView *teacher = mediator->teacherView();
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(teacher->parentWidget(), nullptr);
    EXPECT_TRUE(teacher->isVisible());
    EXPECT_EQ(teacher->pos(), QPoint(0, 0));
    ASSERT_NE(mediator->micProgress(), nullptr);
    ASSERT_NE(mediator->secondCameraSwitcher(), nullptr);
    EXPECT_EQ(mediator->secondCameraSwitcher()->parentWidget(), top.get());

    // The service's switches, asked for on entering, set the window's and with it the pusher's.
    EXPECT_EQ(waitRequests(kodec::QUERY_MEDIA_DEVICE_STATUS_REQ, 1, since).size(), 1);
    // The answer comes back from the service asynchronously, so the muted state is waited for; the
    // pusher's command, with 1 for muted, follows from it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return teacher->isTeacherMicMuted(); }));
    EXPECT_EQ(microphoneCommands(commands, 1), QStringList{"MUTE_MICROPHON<****>1<-->"});

    // Co-streaming begins with the microphone off: muted in the channel once joined.
    const videotest::LayerLog layer;
    // The layer log is already open at this point; opened after the join it could miss the mute
    // line.
    ASSERT_TRUE(beginAndJoin());
    EXPECT_TRUE(layer.waitFor(localMuteLine(true)));

    // The teacher switches the microphone on in the window.
    const int switched = service.nextSeq();
    // A new start index keeps the earlier command with 1 out of the list, so the comparison below
    // sees just the 0 of the switching on.
    const int later = pusher->commands().size();
    // The pointer is put over the window first and the button waited for, as the click needs it
    // visible.
    widgetprobe::hover(teacher, teacher->rect().center());
    auto *micButton = teacher->findChild<QWidget *>(QStringLiteral("micButton"));
    ASSERT_NE(micButton, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return micButton->isVisible(); }, 5000));
    widgetprobe::click(micButton, micButton->rect().center());
    // Checked without waiting: the click has to change the window's own state before it returns.
    // The effects at the pusher, in the channel and at the service are waited for.
    EXPECT_FALSE(teacher->isTeacherMicMuted());
    EXPECT_EQ(microphoneCommands(later, 1), QStringList{"MUTE_MICROPHON<****>0<-->"});
    EXPECT_TRUE(layer.waitFor(localMuteLine(false)));
    EXPECT_EQ(waitRequests(kodec::MEDIA_DEVICE_SET_REQ, 1, switched).size(), 1);
    // Polls the service's own view of the room. Comparing with QJsonValue(false) matters: a
    // missing key gives an undefined value, which toBool() would also turn into false.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const QJsonObject media = control(QStringLiteral("room")).value(QStringLiteral("room")).toObject().value(QStringLiteral("open_media")).toObject();
        return media.value(QStringLiteral("is_mic_disabled")) == QJsonValue(false);
    }));

    // The second camera's window, from the switch.
    const int opened = notes->seen.size();
    // The slot is called directly, and both the window and its removal are checked straight after
    // each call, so neither may be put off to the event loop.
    mediator->on_openSecondCamera(true);
    ASSERT_NE(mediator->secondCameraView(), nullptr);
    EXPECT_EQ(mediator->secondCameraView()->parentWidget(), top.get());
    mediator->on_openSecondCamera(false);
    EXPECT_EQ(mediator->secondCameraView(), nullptr);
    EXPECT_EQ(notes->since(opened), (QStringList{"add_moduleview:32", "remove_moduleview:32"}));
}

TEST_F(CoStreamTeacher, ScreenshotsHideTheFloatingWindowsAndShowThemAgain)
{
    enterRoom();
    ASSERT_TRUE(beginAndJoin());
    raiseHand(QStringLiteral("2001"));
    ASSERT_FALSE(listedAs(QStringLiteral("2001")).isEmpty());
    // The student's window opens during pick(), so the test need not wait for the student to reach
    // the stage.
    pick(QStringLiteral("2001"));
    OpenClassVideoView *teacher = mediator->teacherView();
    OpenClassVideoViewStudent *student = studentView();
    ASSERT_NE(teacher, nullptr);
    ASSERT_NE(student, nullptr);

    // The payload decides: false must leave both windows alone, and true hides them.
    sendBool("do_screenshot", false);
    EXPECT_TRUE(teacher->isVisible());
    EXPECT_TRUE(student->isVisible());
    sendBool("do_screenshot", true);
    EXPECT_FALSE(teacher->isVisible());
    EXPECT_FALSE(student->isVisible());
    Facade::getInstance()->sendNotification(QStringLiteral("end_screenshot"), nullptr);
    EXPECT_TRUE(teacher->isVisible());
    EXPECT_TRUE(student->isVisible());
}

TEST_F(CoStreamTeacher, AGreenScreenTeacherGetsNoWindowAtAll)
{
    // Has to be set before enterRoom(), which is when the windows would be made.
    DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingGreenScreen);
    const int since = service.nextSeq();
    const int from = notes->seen.size();
    enterRoom();
    EXPECT_EQ(notes->since(from), QStringList());
    EXPECT_EQ(mediator->teacherView(), nullptr);
    EXPECT_EQ(mediator->micProgress(), nullptr);
    EXPECT_EQ(mediator->secondCameraSwitcher(), nullptr);
    // That no request was sent can be judged only after drain(); checked straight after entering,
    // a late one would be missed.
    drain();
    EXPECT_TRUE(requests(kodec::QUERY_MEDIA_DEVICE_STATUS_REQ, since).isEmpty());
}

class CoStreamAssistant : public costream::CoStreamTest
{
protected:
    // The user id given to the fixture is what makes this suite the assistant's; the tests
    // themselves enter the room just as the teacher's do.
    CoStreamAssistant()
        : CoStreamTest(QStringLiteral("1002"))
    {
    }
};

TEST_F(CoStreamAssistant, AnAssistantGetsTheSecondCameraSwitchOnly)
{
    const int since = service.nextSeq();
    const int from = notes->seen.size();
    enterRoom();
    // Entry 31 also closes the teacher's list above; here it stands alone, so 8 and 38 belong to
    // what an assistant does not get.
    EXPECT_EQ(notes->since(from), QStringList{"add_moduleview:31"});
    EXPECT_EQ(mediator->teacherView(), nullptr);
    EXPECT_EQ(mediator->micProgress(), nullptr);
    ASSERT_NE(mediator->secondCameraSwitcher(), nullptr);
    drain();
    EXPECT_TRUE(requests(kodec::QUERY_MEDIA_DEVICE_STATUS_REQ, since).isEmpty());
}
