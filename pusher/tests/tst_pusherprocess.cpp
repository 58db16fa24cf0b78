// The built pusher as the main program starts it: refused arguments end it at once; with the id of
// a running parent it shows its status window at the top right and builds its objects in order;
// once the parent is gone it leaves within a check period, stopping the watchdog and closing the
// streaming library on its way out; where the desktop has a system tray it also docks its icon.
#include "fakesystemtray.h"
#include "pusherfixture.h"

#include <testsupport/inivalue.h>
#include <testsupport/programrun.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace pushertest;

namespace {

// Time a busy machine may add to an end or a start.
constexpr int kSlackMs = 5000;

const QString kStarting = QStringLiteral("main: the pusher is starting!");
const QString kWrongArguments = QStringLiteral("main: the arguments of pusher is wrong!");
const QString kInitSdk = QStringLiteral("pusher::pusher: start init sdk!");

// The status window where the pusher places it: at the right edge of the screen, 90 down.
QRect placeOf(QSize size)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return QRect(QPoint(screen.width() - size.width(), 90), size);
}

bool showsWindow(const PusherProcess &process, const QRect &where)
{
    return programrun::shownWindowsOf(process.pid()).contains(where);
}

} // namespace

TEST(PusherProcess, AnArgumentCountOtherThanOneOrAnIdThatIsNoPositiveNumberEndsItAtOnce)
{
    const QList<QStringList> refused = {
        {},
        {QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("tavora")},
        {QStringLiteral("12ab")},
        {QStringLiteral("0")},
        {QStringLiteral("-42")},
        {QString()},
    };
    for (const QStringList &arguments : refused) {
        SCOPED_TRACE(arguments.join(QLatin1Char(',')).toStdString());
        const qint64 mark = reportlog::mark();
        PusherProcess pusher(arguments);
        ASSERT_TRUE(pusher.started());
        ASSERT_TRUE(pusher.waitForEnd(30000));
        EXPECT_EQ(pusher.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(pusher.exitCode(), 0);
        // Nothing else was made: no streaming library, no window, no main object.
        EXPECT_EQ(pusherSteps(mark), QStringList{kWrongArguments});
    }
}

TEST(PusherProcess, ItBuildsItsObjectsInOrderAndShowsItsStatusWindowAtTheTopRight)
{
    const qint64 mark = reportlog::mark();
    PusherProcess pusher({QString::number(QCoreApplication::applicationPid())});
    ASSERT_TRUE(pusher.started());
    EXPECT_TRUE(testsupport::waitUntil([&] { return showsWindow(pusher, placeOf(QSize(135, 70))); }, 30000))
        << "shown: " << programrun::shownWindowsOf(pusher.pid()).size();
    // Its only shown window: the main object's stays hidden.
    EXPECT_EQ(programrun::shownWindowsOf(pusher.pid()).size(), 1);

    // Its parent runs: it is still there after a few checks.
    testsupport::waitUntil([] { return false; }, 3 * 1300);
    EXPECT_FALSE(pusher.waitForEnd(0)) << pusher.output().toStdString();

    const QStringList steps = pusherSteps(mark);
    ASSERT_GE(steps.size(), 3) << steps.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(steps.at(0), kStarting);
    EXPECT_TRUE(steps.at(1).startsWith(QStringLiteral("pusher::OnStreamLogHandler: castcore: ready (window 0x")))
        << steps.at(1).toStdString();
    EXPECT_EQ(steps.at(2), kInitSdk);
}

TEST(PusherProcess, AParentThatEndsEndsItWithinACheckAndItsEndStopsTheWatchdogAndClosesTheLibrary)
{
    // With a run environment the processes' load is sampled too, and its end releases the sampler.
    testsupport::IniValue environment(QStringLiteral("/appInfo/environment"), QStringLiteral("t"));
    StandInParent parent;
    const qint64 mark = reportlog::mark();
    PusherProcess pusher({QString::number(parent.pid())});
    ASSERT_TRUE(pusher.started());
    // The first sample comes after 3 s: 55 wider and as much further left, a line for each
    // process and two more.
    QRect shown;
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            for (const QRect &window : programrun::shownWindowsOf(pusher.pid())) {
                if (window.width() == 190)
                    shown = window;
            }
            return !shown.isNull();
        },
        30000));
    EXPECT_EQ(shown.topLeft(), placeOf(QSize(135, 70)).topLeft() - QPoint(55, 0));
    EXPECT_EQ((shown.height() - 70) % 21, 0) << shown.height();
    EXPECT_GE(shown.height(), 70 + 4 * 21) << "the pusher, the browser's line and two more";

    QElapsedTimer sinceEnd;
    parent.end();
    sinceEnd.start();
    ASSERT_TRUE(pusher.waitForEnd(1300 + kSlackMs + 10000));
    EXPECT_LE(sinceEnd.elapsed(), 1300 + kSlackMs);
    EXPECT_EQ(pusher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pusher.exitCode(), 0);

    QStringList steps = pusherSteps(mark);
    ASSERT_GE(steps.size(), 3) << steps.join(QLatin1Char('\n')).toStdString();
    steps = steps.mid(steps.indexOf(kInitSdk) + 1);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("pusher::processOneThing: pusher exit!"),
                                  QStringLiteral("PushingDeamonThread::stop: stop monitor pushing thread."),
                                  QStringLiteral("pusher::OnStreamLogHandler: castcore: closed")}));
}

TEST(PusherProcess, WhereTheDesktopHasATrayItDocksItsIconAndLivesAsWithout)
{
    FakeSystemTray tray;
    ASSERT_TRUE(tray.isOwner());
    StandInParent parent;
    const qint64 mark = reportlog::mark();
    PusherProcess pusher({QString::number(parent.pid())});
    ASSERT_TRUE(pusher.started());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !tray.dockRequests().isEmpty(); }, 30000))
        << "no tray icon asked to be docked";
    EXPECT_EQ(tray.dockRequests().size(), 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return showsWindow(pusher, placeOf(QSize(135, 70))); }, 30000));

    parent.end();
    ASSERT_TRUE(pusher.waitForEnd(1300 + kSlackMs + 10000));
    EXPECT_EQ(pusher.exitCode(), 0);
    const QStringList steps = pusherSteps(mark);
    EXPECT_TRUE(steps.contains(kInitSdk));
    EXPECT_TRUE(steps.contains(QStringLiteral("pusher::processOneThing: pusher exit!")));
    EXPECT_EQ(steps.last(), QStringLiteral("pusher::OnStreamLogHandler: castcore: closed"));
}
