// The application proxy against the classroom service: a loss shows one reconnecting tip, the
// reconnect takes it away, its "leave room" button leaves for good; a kick ends the program with
// 0 after its notice (in a child process, whose event loop it ends).
#include "applicationproxy.h"
#include "apptestsupport.h"
#include "roomfixture.h"

#include <app/appnotifications.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>

#include <testsupport/notificationrecorder.h>
#include <testsupport/waituntil.h>

#include <wirelink/wirelink.h>

#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// The tests compare recorder.seen with whole lists, so both the presence and the order of these
// four notifications count. Adding a name here changes what the expected lists must hold.
const QStringList ProxyNotifications{QStringLiteral("leave_liveroom"), QStringLiteral("login_out"),
                                     QStringLiteral("lost_connect_in_room"), QStringLiteral("reConnect_success")};

// The tip's label must carry exactly this text, because the list of label texts is searched for a
// whole equal string, not for a part of one.
const QString ReconnectingText = QStringLiteral("The network is unstable, reconnecting...");

// A dialog with a parent is still a top-level widget, so tips parented to the main window are
// found too. Closed dialogs that await deletion are left out; existingDialogs() counts those as
// well.
QList<KXConfirmDialog *> shownDialogs()
{
    QList<KXConfirmDialog *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<KXConfirmDialog *>(widget); dialog && dialog->isVisible())
            shown.append(dialog);
    }
    return shown;
}

// Hidden dialogs count here, so a result of 0 means they are destroyed and not merely closed.
int existingDialogs()
{
    int count = 0;
    for (QWidget *widget : QApplication::allWidgets())
        count += qobject_cast<KXConfirmDialog *>(widget) ? 1 : 0;
    return count;
}

// Runs the action once, from whichever event loop runs, as soon as the condition holds.
void whenTrue(std::function<bool()> condition, std::function<void()> action, int timeoutMs = 20000)
{
    auto *poll = new QTimer;
    // The count lives on the heap because the lambda copies what it captures and cannot change a
    // copied int. The default 20000 ms gives 1000 ticks of 20 ms.
    auto *left = new int(timeoutMs / 20);
    QObject::connect(poll, &QTimer::timeout, [=] {
        // The condition is tested before the count goes down, so one that first holds on the last
        // tick still runs the action.
        const bool met = condition();
        if (!met && --*left > 0)
            return;
        // The timer is stopped and the count freed before the action runs, since the action may
        // enter an event loop of its own and stay there for long. The timer is the sender of the
        // signal being handled, hence deleteLater() and not delete.
        poll->stop();
        poll->deleteLater();
        delete left;
        if (met)
            action();
        else
            ADD_FAILURE() << "the condition never held";
    });
    poll->start(20);
}

// Fixture for the loss tests: a joined teacher, a visible main window and a proxy under test. The
// recorder is a member, so it exists before SetUp() runs and also hears what happens during the
// join.
class AppProxy : public RoomTest
{
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        mainWindow.resize(800, 600);
        mainWindow.show();
        DataSingleton::Instance()->m_pTopWidget = &mainWindow;
        proxy = new ApplicationProxy(&owner);
        // A fatal failure here skips the test body, but TearDown() still runs.
        ASSERT_TRUE(joinAsTeacher());
        // The flag has to start false, or the later check that leaving sets it would prove
        // nothing.
        ASSERT_FALSE(link->isLeaveRoom());
    }
    void TearDown() override
    {
        // The proxy goes before the room it works with. Deleting it also takes it off owner's
        // child list, so owner does not delete it a second time.
        delete proxy;
        // The singleton outlives this fixture and would otherwise keep a pointer to a destroyed
        // window.
        DataSingleton::Instance()->m_pTopWidget = nullptr;
        RoomTest::TearDown();
        // Lets dialogs with a pending deletion go, so that they do not disturb the dialog counts
        // of the next test.
        testsupport::waitUntil([] { return existingDialogs() == 0; }, 2000);
    }

    QObject owner;
    QWidget mainWindow;
    ApplicationProxy *proxy = nullptr;
    testsupport::NotificationRecorder recorder{ProxyNotifications};
};

} // namespace

TEST_F(AppProxy, ALossShowsTheTipUntilTheReconnectTakesItAway)
{
    QList<KXConfirmDialog *> atReconnect;
    QStringList tipTexts;
    // The tip is still open while this notification is delivered and closed soon after, so its
    // state has to be captured inside the callback.
    recorder.whenSeen = [&](const QString &entry) {
        if (entry == QLatin1String("reConnect_success")) {
            atReconnect = shownDialogs();
            if (!atReconnect.isEmpty())
                tipTexts = apptest::labelTexts(atReconnect.first());
        }
    };
    control(QStringLiteral("drop"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("reConnect_success")); }));

    // The notice came first, then the tip closed; the loss reaction ended without leaving.
    EXPECT_EQ(recorder.seen, (QStringList{QStringLiteral("lost_connect_in_room"), QStringLiteral("reConnect_success")}));
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_EQ(atReconnect.size(), 1);
    EXPECT_TRUE(tipTexts.contains(ReconnectingText));
    // This must stay ahead of the wait for existingDialogs() to reach 0, after which the pointer
    // leads nowhere.
    EXPECT_EQ(atReconnect.first()->parentWidget(), &mainWindow);
    EXPECT_TRUE(shownDialogs().isEmpty());
    EXPECT_TRUE(testsupport::waitUntil([] { return existingDialogs() == 0; }, 2000));
    EXPECT_FALSE(link->isLeaveRoom());
}

TEST_F(AppProxy, ASecondLossLeavesOneTip)
{
    // The first loss's reconnect cannot come: the service takes no connection for now.
    control(QStringLiteral("listen"), {{QStringLiteral("on"), false}});
    // Stays -1 if the inner action does not run, which tells that case from a count of 0 tips.
    int shownAfterSecondLoss = -1;
    // Inside the first tip's own loop: a second loss, as the client would report it...
    whenTrue([] { return shownDialogs().size() == 1; }, [&] {
        // ...whose tip, in its own loop, is counted; then the service lets the client back in.
        whenTrue([&] { return recorder.seen.count(QStringLiteral("lost_connect_in_room")) == 2; }, [&] {
            shownAfterSecondLoss = shownDialogs().size();
            // The service accepts connections again only after the count is taken; earlier, a
            // reconnect could close the tip before it was counted.
            control(QStringLiteral("listen"), {{QStringLiteral("on"), true}});
        });
        // The inner poll has to be set up before this signal: the second tip's loop runs inside
        // the emit, so code placed after it would wait until that tip is gone.
        emit link->connectionLostInRoom();
    });
    control(QStringLiteral("drop"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("reConnect_success")); }));

    EXPECT_EQ(shownAfterSecondLoss, 1);
    EXPECT_EQ(recorder.seen, (QStringList{QStringLiteral("lost_connect_in_room"), QStringLiteral("lost_connect_in_room"),
                                          QStringLiteral("reConnect_success")}));
    // Both tips' loops have ended, and both tips are gone.
    EXPECT_TRUE(shownDialogs().isEmpty());
    EXPECT_TRUE(testsupport::waitUntil([] { return existingDialogs() == 0; }, 2000));
}

TEST_F(AppProxy, LossesOneAfterTheOtherShowOneTipEach)
{
    QList<int> shownAtReconnect;
    recorder.whenSeen = [&](const QString &entry) {
        if (entry == QLatin1String("reConnect_success"))
            shownAtReconnect.append(shownDialogs().size());
    };
    for (int i = 1; i <= 2; ++i) {
        control(QStringLiteral("drop"));
        // Waits on the number of reconnects seen, since recorder.seen already contains the name in
        // the second round and a search for it would succeed at once.
        ASSERT_TRUE(testsupport::waitUntil([&] { return shownAtReconnect.size() == i; })) << "loss " << i;
    }
    // A 2 in second place would mean that the first tip was left open, a 0 that no tip was shown.
    EXPECT_EQ(shownAtReconnect, (QList<int>{1, 1}));
    EXPECT_TRUE(shownDialogs().isEmpty());
}

TEST_F(AppProxy, LeaveRoomMarksTheClientLeavingBeforeTheRoomIsLeft)
{
    // With no connection accepted, a reconnect cannot close the tip before its button is clicked.
    control(QStringLiteral("listen"), {{QStringLiteral("on"), false}});
    bool leavingAtLeave = false;
    recorder.whenSeen = [&](const QString &entry) {
        if (entry == QLatin1String("leave_liveroom")) {
            // Read before the tip is closed, so the value shows what the proxy had set by the time
            // it sent the notification.
            leavingAtLeave = link->isLeaveRoom();
            proxy->closeTipAndLeaveRoom(); // what the application mediator does then
        }
    };
    // Arranged before the drop, because the tip holds control in its own loop once it is shown.
    apptest::whenShown("KXConfirmDialog", [](QWidget *tip) {
        ClickableLabel *leave = apptest::button(tip, QStringLiteral("leave room"));
        // A fatal failure inside the lambda leaves the lambda only; the test itself then fails at
        // its wait for leave_liveroom.
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(apptest::button(tip, QStringLiteral("cancel")), nullptr);
        apptest::click(leave);
    });
    control(QStringLiteral("drop"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.seen.contains(QStringLiteral("leave_liveroom")); }));
    EXPECT_EQ(recorder.seen, (QStringList{QStringLiteral("lost_connect_in_room"), QStringLiteral("leave_liveroom")}));
    EXPECT_TRUE(leavingAtLeave);
    EXPECT_TRUE(testsupport::waitUntil([] { return existingDialogs() == 0; }, 2000));
}

// The kick ends the event loop: it runs in a child process, this test program again.
TEST(Kick, LeavesSignsOutShowsTheNoticeAndExitsWithZero)
{
    QProcess child;
    // Starts from the parent's environment, so the child keeps settings such as the display
    // platform.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // KickChildRoom skips itself without this variable, which keeps the kick out of an ordinary
    // run of the program.
    environment.insert(QStringLiteral("TAVORA_KICK_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Standard output stays readable here for the checks below, while the child's errors go
    // straight to this program's error stream.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KickChildRoom.*"), QStringLiteral("--gtest_color=no")});
    ASSERT_TRUE(child.waitForFinished(90000)) << "the child did not end";
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // Whole lines are compared, so the test framework's own output in between does no harm.
    const QStringList lines = output.split(QLatin1Char('\n'));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // A skipped test also exits with 0, so the expected lines below are what proves that the
    // child's body ran.
    EXPECT_EQ(child.exitCode(), 0);
    for (const char *expected : {"before the notice: leave_liveroom,login_out", "leaving at the notice: 1",
                                 "notice without a parent: 1", "notice on top: 1",
                                 "notice says: your account is logged in another location", "the loop ended with: 0",
                                 "after the loop: leave_liveroom,login_out"})
        EXPECT_TRUE(lines.contains(QLatin1String(expected))) << expected << "\nin:\n" << output.toStdString();
}

using KickChildRoom = RoomTest;

TEST_F(KickChildRoom, Run)
{
    if (qEnvironmentVariableIsEmpty("TAVORA_KICK_CHILD"))
        GTEST_SKIP() << "the child of Kick.*";
    QObject owner;
    new ApplicationProxy(&owner);
    testsupport::NotificationRecorder recorder(ProxyNotifications);
    ASSERT_TRUE(joinAsTeacher());

    // Registered before the loop starts. The values are printed, not checked, because the parent
    // process does the comparing.
    apptest::whenShown("KXConfirmDialog", [&](QWidget *notice) {
        std::printf("before the notice: %s\n", qPrintable(recorder.seen.join(QLatin1Char(','))));
        std::printf("leaving at the notice: %d\n", int(link->isLeaveRoom()));
        std::printf("notice without a parent: %d\n", int(notice->parentWidget() == nullptr));
        std::printf("notice on top: %d\n", int(bool(notice->windowFlags() & Qt::WindowStaysOnTopHint)));
        // Keeps the first label's text up to its first comma; value(0) gives an empty string if
        // there is no label.
        std::printf("notice says: %s\n", qPrintable(apptest::labelTexts(notice).value(0).section(QLatin1Char(','), 0, 0)));
        apptest::click(apptest::button(notice, QStringLiteral("confirm")));
    });
    // The kick must come while the program's loop runs.
    QTimer::singleShot(0, [&] {
        // The reason sent differs from the text the parent expects, so the notice is checked for
        // its own wording and not for an echo of the reason.
        control(QStringLiteral("kick"), {{QStringLiteral("user_id"), QStringLiteral("1001")},
                                         {QStringLiteral("reason"), QStringLiteral("signed in elsewhere")}});
    });
    const int code = QApplication::exec();
    std::printf("the loop ended with: %d\n", code);
    // The same two names as before the notice show that confirming it sent neither a second time.
    std::printf("after the loop: %s\n", qPrintable(recorder.seen.join(QLatin1Char(','))));
    // _exit() does not flush stdio, and output to a pipe is buffered, so the printed lines would
    // be lost without this.
    std::fflush(stdout);
    // Nothing may run a loop after the kick's exit: the process ends with the loop's code.
    ::_exit(code);
}
