// The six-seat tile: its parts, each button's signal, arguments and "ACTION" record, the tooltips
// by state, the camera click gate shared by all tiles, the hands-up mark and its timer, the tool
// bar on hover (a teacher's client only), the buttons' rules by live status and device type,
// setUserState and the score badge.
#include "ovsixvideoview.h"

#include "bottombar.h"
#include "tiletestsupport.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>

#include <testsupport/gallery.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using tiletest::part;

namespace {

// The expected geometry below follows from this size: the bottom bar sits at 135 - 20 - 2 = 113,
// the tool bar starts at 136, just under the tile, and a tile grown for its tool bar is 135 + 45 =
// 180 high.
const QSize Small(240, 135);
const QString StudentId = QStringLiteral("2001");
const QString StudentName = QStringLiteral("Lin");
// The same number as the id, but a separate value: some signals carry both, so a forbid of this
// student reads "forbid(2001,Lin,2001,true)".
const uint StudentUid = 2001;
const QString TeacherId = QStringLiteral("1001");
const QString TeacherName = QStringLiteral("Ms Wang");
const uint TeacherUid = 1001;

// Builds tiles inside one shown window and writes down what they emit, so that a test can compare
// a whole sequence of signals as a list of strings. Each test gets a new window and an empty list.
class SixSeatTile : public ::testing::Test
{
protected:
    // A student's tile has user type 1, the teacher's 3. The default local user type 3 stands for
    // a teacher's client, the one where hovering brings up the tool bar that clickButton waits
    // for. The tile is a child of the window, so a test deletes it only when another must take its
    // place.
    OVSixVideoView *makeTile(bool student, int localUserType = 3, QPoint at = QPoint(40, 40))
    {
        auto *tile = student ? new OVSixVideoView(Small, 1, StudentName, StudentId, QStringLiteral("1"), 0, &window, StudentUid)
                             : new OVSixVideoView(Small, 3, TeacherName, TeacherId, QStringLiteral("0"), 0, &window, TeacherUid);
        tile->setLocalUserType(localUserType);
        tile->setLiveStatus(1);
        tile->move(at);
        tile->show();
        // Connected last, so nothing emitted by the set-up above gets into the list.
        record(tile);
        return tile;
    }

    // Every signal of the tile as text, in the order emitted.
    void record(OVSixVideoView *tile)
    {
        const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
        // The tile is also the context object, so the connection ends with it. Note the order:
        // award gives the name before the id, while the signals below give the id first.
        QObject::connect(tile, &OVSixVideoView::award, tile, [this](QString name, QString id) {
            emitted << QStringLiteral("award(%1,%2)").arg(name, id);
        });
        QObject::connect(tile, &OVSixVideoView::empower, tile, [this, b](QString id, QString name, QString avatar, bool up) {
            emitted << QStringLiteral("empower(%1,%2,%3,%4)").arg(id, name, avatar, b(up));
        });
        QObject::connect(tile, &OVSixVideoView::forbid, tile, [this, b](QString id, QString name, uint uid, bool forbid) {
            // The two strings fill %1 and %2 together; each later arg takes the lowest number
            // left, so uid lands in %3 and the flag in %4.
            emitted << QStringLiteral("forbid(%1,%2,%3,%4)").arg(id, name).arg(uid).arg(b(forbid));
        });
        QObject::connect(tile, &OVSixVideoView::forbidAll, tile, [this, b](bool forbid) {
            emitted << QStringLiteral("forbidAll(%1)").arg(b(forbid));
        });
        QObject::connect(tile, &OVSixVideoView::videoMute, tile, [this, b](QString id, QString name, uint uid, bool mute) {
            emitted << QStringLiteral("videoMute(%1,%2,%3,%4)").arg(id, name).arg(uid).arg(b(mute));
        });
        QObject::connect(tile, &OVSixVideoView::autoHandsDown, tile, [this](QString id) {
            emitted << QStringLiteral("autoHandsDown(%1)").arg(id);
        });
    }

    // Hovers the tile so that a teacher's client shows the tool bar, and clicks the button.
    void clickButton(OVSixVideoView *tile, const char *name)
    {
        // The point lies inside the tile at its plain height of 135 as well as when grown.
        widgetprobe::hover(tile, QPoint(120, 60));
        ClickableLabel *button = part<ClickableLabel>(tile, name);
        // A failed ASSERT leaves only this helper, not the test that called it; the caller then
        // fails on the signal it misses.
        ASSERT_NE(button, nullptr) << name;
        // The tool bar lies below the plain tile, from 136 to 176, so its buttons can be reached
        // only after the tile has grown to 180.
        ASSERT_TRUE(testsupport::waitUntil([&] { return tile->height() == Small.height() + 45; }, 5000));
        widgetprobe::click(button, QPoint(button->width() / 2, button->height() / 2));
    }

    // Near the far corner of the 900 by 600 window, clear of the tiles at (40, 40) and (400, 40).
    void leave() { widgetprobe::hover(&window, QPoint(890, 590)); }

    widgetprobe::Window window{QSize(900, 600)};
    // Shared by all tiles of a test, so the order between two tiles' signals is kept too.
    QStringList emitted;
};

} // namespace

// Checks a tile straight from its constructor, without makeTile: no live status, no local user
// type and no show, so these are the starting values.
TEST_F(SixSeatTile, PartsOfAStudentsTileAndTheTeachersOwn)
{
    // As the six-seat mediator makes them: no parent.
    OVSixVideoView student(Small, 1, StudentName, StudentId, QStringLiteral("1"), 0, nullptr, StudentUid);
    OVSixVideoView teacher(Small, 3, TeacherName, TeacherId, QStringLiteral("0"), 0, nullptr, TeacherUid);
    for (OVSixVideoView *tile : {&student, &teacher}) {
        EXPECT_EQ(tile->size(), Small);
        // The two sizes agree only while the tile isn't grown: hovering changes size(), and
        // tileSize() stays as it was.
        EXPECT_EQ(tile->tileSize(), Small);
        // Starts below the tile's 135 pixels, so the tile's own edge hides it until the tile
        // grows.
        EXPECT_EQ(part<QWidget>(tile, "toolBar")->geometry(), QRect(0, 136, 240, 40));
        EXPECT_EQ(part<QWidget>(tile, "marksBar")->geometry(), QRect(0, 0, 240, 55));
        // These tiles are never shown, so isVisible() would be false whatever the mark's state.
        // isVisibleTo asks whether it would show if the tile did.
        EXPECT_FALSE(part<QLabel>(tile, "empowerMark")->isVisibleTo(tile));
        EXPECT_FALSE(part<QLabel>(tile, "handsUpMark")->isVisibleTo(tile));
        EXPECT_FALSE(part<QLabel>(tile, "videoOffOverlay")->isVisibleTo(tile));
        EXPECT_NE(part<ClickableLabel>(tile, "videoButton"), nullptr);
        EXPECT_NE(part<ClickableLabel>(tile, "microphoneButton"), nullptr);
        const auto bars = tile->findChildren<BottomBar *>();
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars.first()->geometry(), QRect(0, 135 - 20 - 2, 240, 20));
        EXPECT_EQ(tile->uid(), tile == &student ? StudentUid : TeacherUid);
    }
    EXPECT_FALSE(student.isTeacherTile());
    EXPECT_TRUE(teacher.isTeacherTile());
    // Reward, authorise and score make sense for a student alone, so on the teacher's tile they
    // aren't merely hidden but not made. Callers have to expect null there.
    for (const char *name : {"scoreBadge", "giftButton", "empowerButton"}) {
        EXPECT_NE(part<ClickableLabel>(&student, name), nullptr) << name;
        EXPECT_EQ(part<ClickableLabel>(&teacher, name), nullptr) << name;
    }
    EXPECT_EQ(part<ClickableLabel>(&student, "forbidAllButton"), nullptr);
    EXPECT_NE(part<ClickableLabel>(&teacher, "forbidAllButton"), nullptr);
    EXPECT_EQ(part<ClickableLabel>(&student, "scoreBadge")->pos(), QPoint(10, 10));
    // Nothing has set a live status yet; the button is enabled only by a later resize or hover, as
    // the test by live status and device type shows.
    EXPECT_FALSE(part<ClickableLabel>(&student, "empowerButton")->isEnabled());

    // The accessors the mediator calls.
    student.setUid(3003);
    student.setWindowId(QStringLiteral("4"));
    // The uid can change while the user id stays: after setUid(3003) the id is still 2001.
    EXPECT_EQ(student.uid(), 3003u);
    EXPECT_EQ(student.windowId(), QStringLiteral("4"));
    EXPECT_EQ(student.userId(), StudentId);
}

// Clicks each button on a new tile and compares two traces: the signals with their arguments, and
// the records in the log. A button clicked twice must switch its state back, so its second signal
// carries false.
TEST_F(SixSeatTile, EachButtonsSignalAndRecord)
{
    struct Row
    {
        bool student;
        // Brings the tile into the state the click starts from. With the grant already held by
        // this student, for example, the same button withdraws it and emits false instead of true.
        std::function<void(OVSixVideoView *)> prepare;
        const char *button;
        int clicks;
        QStringList signalsEmitted;
        const char *function;
        // Two buttons log the same action name, the microphone's and the mute-all one, so the
        // records are told apart by function.
        const char *action;
    };
    // Id and name together make the start of most expected texts: "empower(%1,,true)" becomes
    // "empower(2001,Lin,,true)", with the avatar empty between the commas.
    const QString s = StudentId + QStringLiteral(",") + StudentName;
    const QString t = TeacherId + QStringLiteral(",") + TeacherName;
    const auto nothing = [](OVSixVideoView *) {};
    const Row rows[] = {
        {true, nothing, "giftButton", 1, {QStringLiteral("award(%1,%2)").arg(StudentName, StudentId)},
         "OVSixVideoView::slot_giftClicked", "OVSixVideoView::m_pGift BtnClicked "},
        {true, nothing, "empowerButton", 1, {QStringLiteral("empower(%1,,true)").arg(s)},
         "OVSixVideoView::slot_empowerClicked", "OVSixVideoView::m_pEmpower BtnClicked "},
        {true, [](OVSixVideoView *tile) { tile->setGrantUser(StudentId); tile->updateEmpowerState(); },
         "empowerButton", 1, {QStringLiteral("empower(%1,,false)").arg(s)},
         "OVSixVideoView::slot_empowerClicked", "OVSixVideoView::m_pEmpower BtnClicked "},
        {true, nothing, "microphoneButton", 2,
         {QStringLiteral("forbid(%1,2001,true)").arg(s), QStringLiteral("forbid(%1,2001,false)").arg(s)},
         "OVSixVideoView::slot_microphoneClicked", "OVSixVideoView::m_pForbidAllMicroPhone BtnClicked "},
        {false, nothing, "microphoneButton", 1, {QStringLiteral("forbid(%1,1001,true)").arg(t)},
         "OVSixVideoView::slot_microphoneClicked", "OVSixVideoView::m_pForbidAllMicroPhone BtnClicked "},
        {false, nothing, "forbidAllButton", 2, {QStringLiteral("forbidAll(true)"), QStringLiteral("forbidAll(false)")},
         "OVSixVideoView::slot_forbidAllClicked", "OVSixVideoView::m_pForbidAllMicroPhone BtnClicked "},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.button);
        OVSixVideoView *tile = makeTile(row.student);
        row.prepare(tile);
        // Drops what the previous row's clicks and this row's preparation left, so the list holds
        // the clicks alone.
        emitted.clear();
        // Only records written after this point count, which keeps the earlier rows' clicks on the
        // same slot out of the comparison.
        const qint64 mark = reportlog::mark();
        for (int i = 0; i < row.clicks; ++i)
            clickButton(tile, row.button);
        EXPECT_EQ(emitted, row.signalsEmitted);
        QList<QString> logged;
        for (int i = 0; i < row.clicks; ++i)
            logged.append(QString::fromLatin1(row.action));
        // One record for each click, so two clicks on the microphone must give the same action
        // name twice.
        EXPECT_EQ(reportlog::actionNames(mark, QString::fromLatin1(row.function)), logged);
        // The next row's tile appears at the same place, so the pointer goes away first and that
        // tile gets a fresh hover.
        leave();
        delete tile;
    }
}

// The gate belongs to all tiles together: a click on the student's camera button also holds back
// one on the teacher's, though neither tile knows the other. The second click has to arrive before
// the gate opens again.
TEST_F(SixSeatTile, TwoCameraClicksWithinTheGateMakeOneRequest)
{
    OVSixVideoView *student = makeTile(true);
    // The first tile ends at 40 + 240 = 280, so the two don't overlap and each gets its own hover.
    OVSixVideoView *teacher = makeTile(false, 3, QPoint(400, 40));
    const qint64 mark = reportlog::mark();
    clickButton(student, "videoButton");
    clickButton(teacher, "videoButton");
    EXPECT_EQ(emitted, QStringList{QStringLiteral("videoMute(%1,%2,2001,true)").arg(StudentId, StudentName)});
    // The accepted click shows on the tile at once, as a selected button and the overlay, without
    // anyone answering the signal.
    EXPECT_TRUE(part<ClickableLabel>(student, "videoButton")->getSelect());
    EXPECT_TRUE(part<QLabel>(student, "videoOffOverlay")->isVisible());
    // The refused click changes nothing on its tile.
    EXPECT_FALSE(part<ClickableLabel>(teacher, "videoButton")->getSelect());
    EXPECT_FALSE(part<QLabel>(teacher, "videoOffOverlay")->isVisible());
    // Both clicks are logged.
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("OVSixVideoView::slot_videoClicked")).size(), 2);

    // The gate opens again a second after the clicks.
    ClickableLabel *button = part<ClickableLabel>(teacher, "videoButton");
    // Clicks again at each poll until one gets through, rather than sleeping for a fixed time. The
    // check before the click stops the clicking once the second signal is there.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        if (emitted.size() < 2)
            widgetprobe::click(button, QPoint(button->width() / 2, button->height() / 2));
        return emitted.size() == 2;
    }, 10000));
    // Ends the test here if the signal is missing, as at(1) below needs a second entry.
    ASSERT_EQ(emitted.size(), 2);
    EXPECT_EQ(emitted.at(1), QStringLiteral("videoMute(%1,%2,1001,true)").arg(TeacherId, TeacherName));
    EXPECT_TRUE(button->getSelect());
}

// Each tip names what a click would do now, not the present state: a muted microphone offers to
// unmute. The wording also depends on whose tile it is, "this student" against "myself".
TEST_F(SixSeatTile, TooltipsByState)
{
    struct Row
    {
        bool student;
        const char *button;
        std::function<void(OVSixVideoView *)> prepare;
        const char *tip;
    };
    const auto nothing = [](OVSixVideoView *) {};
    // No translation is loaded yet, so the tips are the source texts. The grant row calls
    // setGrantUser without updateEmpowerState, so the tip has to follow the grant holder by
    // itself.
    const Row rows[] = {
        {true, "giftButton", nothing, "Reward student"},
        {true, "empowerButton", nothing, "Authorization this student"},
        {true, "empowerButton", [](OVSixVideoView *tile) { tile->setGrantUser(StudentId); }, "Deauthorization"},
        {false, "forbidAllButton", nothing, "Mute all students"},
        {false, "forbidAllButton", [](OVSixVideoView *tile) { tile->setForbidAllSelected(true); }, "Unmute all students"},
        {true, "microphoneButton", nothing, "Mute this student"},
        {true, "microphoneButton", [](OVSixVideoView *tile) { tile->setMicMuted(true); }, "Unmute this student"},
        {false, "microphoneButton", nothing, "Mute myself"},
        {false, "microphoneButton", [](OVSixVideoView *tile) { tile->setMicMuted(true); }, "Unmute myself"},
        {true, "videoButton", nothing, "Disable student's camera"},
        {true, "videoButton", [](OVSixVideoView *tile) { tile->setVideoMuted(true); }, "Enable student's camera"},
        {false, "videoButton", nothing, "Disable my camera"},
        {false, "videoButton", [](OVSixVideoView *tile) { tile->setVideoMuted(true); }, "Enable my camera"},
    };
    for (const Row &row : rows) {
        OVSixVideoView *tile = makeTile(row.student);
        row.prepare(tile);
        EXPECT_EQ(tiletest::tooltipOf(part<ClickableLabel>(tile, row.button)), QString::fromLatin1(row.tip)) << row.button;
        delete tile;
    }

    // The tips are the program's translated texts.
    gallery::Translation chinese(QStringLiteral("tavora_zh_CN"));
    // Without the translation the tips would stay English and the comparisons below would fail for
    // the wrong reason.
    ASSERT_TRUE(chinese.loaded());
    OVSixVideoView *tile = makeTile(true);
    EXPECT_EQ(tiletest::tooltipOf(part<ClickableLabel>(tile, "giftButton")), QString::fromUtf8("奖励学生"));
    // The same tile changes state under the translation, so the second tip has to be translated as
    // well, not only the first.
    tile->setVideoMuted(true);
    EXPECT_EQ(tiletest::tooltipOf(part<ClickableLabel>(tile, "videoButton")), QString::fromUtf8("打开学生摄像头"));
}

TEST_F(SixSeatTile, TheHandsUpMark)
{
    OVSixVideoView *tile = makeTile(true);
    auto *mark = part<QLabel>(tile, "handsUpMark");
    // Looked up by type alone, without a name: a further timer among the tile's children could be
    // the one found here.
    auto *timer = tile->findChild<QTimer *>();
    ASSERT_TRUE(mark && timer);

    // Not automatic: the mark stays up, no timer runs.
    tile->showHandsUp(false);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_FALSE(timer->isActive());

    // The mark is already up from the call before; asking again with true must still start the
    // timer.
    tile->showHandsUp(true);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
    // Can be made after the timer has started, since the timer fires only once an event loop runs,
    // and that happens in wait().
    QSignalSpy down(tile, &OVSixVideoView::autoHandsDown);
    ASSERT_TRUE(down.wait(10000));
    EXPECT_EQ(emitted, QStringList{QStringLiteral("autoHandsDown(%1)").arg(StudentId)});
    // wait() returns after the timer's handler has ended, so it makes no difference whether the
    // tile hides the mark before or after it emits.
    EXPECT_FALSE(mark->isVisible());
    EXPECT_FALSE(timer->isActive());
}

// Only local user type 3 makes a tile grow under the pointer; for 1 and 2 the same hover leaves
// size and background alone.
TEST_F(SixSeatTile, HoveringShowsTheToolBarOnATeachersClientOnly)
{
    for (int localUserType : {1, 2, 3}) {
        SCOPED_TRACE(localUserType);
        OVSixVideoView *tile = makeTile(true, localUserType);
        auto *background = part<QLabel>(tile, "toolBarBackground");
        widgetprobe::hover(tile, QPoint(120, 60));
        if (localUserType == 3) {
            EXPECT_TRUE(testsupport::waitUntil([&] { return tile->height() == 135 + 45; }, 5000));
            EXPECT_EQ(tile->width(), 240);
            EXPECT_TRUE(background->isVisible());
            // The background reaches down to 135 + 50 = 185, five pixels more than the grown tile,
            // whose edge cuts it off at 180.
            EXPECT_EQ(background->geometry(), QRect(0, 135, 240, 50));
        } else {
            // A second move at another point gives the tile one more occasion to grow before its
            // size is checked.
            widgetprobe::hover(tile, QPoint(130, 70));
            EXPECT_EQ(tile->size(), Small);
            EXPECT_FALSE(background->isVisible());
        }
        leave();
        // For types 1 and 2 this holds at once, as their tile never grew.
        EXPECT_TRUE(testsupport::waitUntil([&] { return tile->size() == Small; }, 5000));
        EXPECT_FALSE(background->isVisible());
        EXPECT_EQ(tile->tileSize(), Small);
        delete tile;
    }
}

TEST_F(SixSeatTile, TheHoverLockAndTheRegrowAfterARelease)
{
    OVSixVideoView *tile = makeTile(false);
    // The lock itself grows the tile, with no pointer over it, and the height is right as soon as
    // the call returns.
    tile->setHoverLocked(true);
    EXPECT_EQ(tile->height(), 135 + 45);
    widgetprobe::hover(tile, QPoint(120, 60));
    leave();
    // Locked, the tile keeps its grown height although the pointer has left.
    EXPECT_EQ(tile->height(), 135 + 45);
    tile->setHoverLocked(false);
    // After unlocking, the pointer comes and goes once more, so the tile sees a leave that the
    // lock no longer holds back.
    widgetprobe::hover(tile, QPoint(120, 60));
    leave();
    EXPECT_TRUE(testsupport::waitUntil([&] { return tile->size() == Small; }, 5000));

    // The strip gives a hovered tile its size again at a release; the release grows it back.
    widgetprobe::hover(tile, QPoint(120, 60));
    ASSERT_TRUE(testsupport::waitUntil([&] { return tile->height() == 135 + 45; }, 5000));
    // Gives back the plain size even though the pointer is still over the tile.
    tile->setTileSize(Small);
    EXPECT_EQ(tile->size(), Small);
    const QPoint at(120, 60);
    // Only the release is sent, without a press before it. The left button is the cause, and no
    // button is held any longer, hence NoButton for the buttons still down.
    QMouseEvent release(QEvent::MouseButtonRelease, at, tile->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &release);
    // sendEvent runs the handler before it returns, so there is nothing to wait for.
    EXPECT_EQ(tile->size(), QSize(240, 135 + 45));
    EXPECT_TRUE(part<QLabel>(tile, "toolBarBackground")->isVisible());
}

// In these rows the reward button depends on live status alone and is enabled only at 1.
// Authorising also needs a device type of 0, 1 or 2: types 3 and 5 keep it disabled throughout.
TEST_F(SixSeatTile, AuthoriseAndRewardByLiveStatusAndDeviceType)
{
    struct Row
    {
        int liveStatus;
        int deviceType;
        // After a resize the authorise button needs live status 1 too, while a hover looks at the
        // device type only. So {0, 0} is disabled, becomes enabled under the pointer and is
        // disabled again once it leaves.
        bool empowerAfterResize;
        bool empowerOnHover;
        bool gift;
    };
    const Row rows[] = {
        {0, 0, false, true, false}, {0, 2, false, true, false}, {0, 3, false, false, false},
        {1, 0, true, true, true},   {1, 1, true, true, true},   {1, 5, false, false, true},
        {4, 1, false, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.liveStatus << "/" << row.deviceType);
        OVSixVideoView *tile = makeTile(true);
        // Replaces the live status 1 that makeTile has set. Both values must be in place before
        // the resize below, which is where the buttons are checked first.
        tile->setLiveStatus(row.liveStatus);
        tile->setDeviceType(row.deviceType);
        ClickableLabel *empower = part<ClickableLabel>(tile, "empowerButton");
        ClickableLabel *gift = part<ClickableLabel>(tile, "giftButton");
        // A size other than the one the tile was made with, so the grown height is now 144 + 45 =
        // 189.
        tile->setTileSize(QSize(256, 144));
        EXPECT_EQ(empower->isEnabled(), row.empowerAfterResize);
        EXPECT_EQ(gift->isEnabled(), row.gift);
        widgetprobe::hover(tile, QPoint(120, 60));
        ASSERT_TRUE(testsupport::waitUntil([&] { return tile->height() == 144 + 45; }, 5000));
        EXPECT_EQ(empower->isEnabled(), row.empowerOnHover);
        EXPECT_EQ(gift->isEnabled(), row.gift);
        leave();
        ASSERT_TRUE(testsupport::waitUntil([&] { return tile->height() == 144; }, 5000));
        // The hover's answer doesn't last: back at its plain size, the button has its state from
        // after the resize.
        EXPECT_EQ(empower->isEnabled(), row.empowerAfterResize);
        delete tile;
    }
}

// On a student's client the tile neither moves nor emits mouseEvent, so its owner hears nothing of
// the drag. On a teacher's client it follows the pointer.
TEST_F(SixSeatTile, NoDraggingOnAStudentsClient)
{
    for (int localUserType : {1, 3}) {
        OVSixVideoView *tile = makeTile(true, localUserType);
        QList<int> kinds;
        QObject::connect(tile, &BaseVideoView::mouseEvent, tile,
                         [&](MouseEventType type, QMouseEvent *, QWidget *) { kinds.append(type); });
        tiletest::drag(tile, QPoint(120, 60), QPoint(60, 30));
        if (localUserType == 1) {
            EXPECT_EQ(tile->pos(), QPoint(40, 40));
            EXPECT_TRUE(kinds.isEmpty());
        } else {
            // The drag goes 60 to the right and 30 down, from (40, 40) to (100, 70).
            EXPECT_EQ(tile->pos(), QPoint(100, 70));
            ASSERT_FALSE(kinds.isEmpty());
            // An owner can count on a press first and a release last; how many moves come between
            // is left open.
            EXPECT_EQ(kinds.first(), int(MousePress));
            EXPECT_EQ(kinds.last(), int(MouseRelease));
        }
        delete tile;
    }
}

TEST_F(SixSeatTile, SetUserStateInItsOrder)
{
    struct Row
    {
        bool micEnabled;
        bool mic, video, authorised;
        // True only if mic and micEnabled both are.
        bool micSelected;
    };
    const Row rows[] = {
        {true, true, false, false, true},
        {true, false, true, true, false},
        // The microphone button shows muted only while it can be clicked; the hint shows anyway.
        {false, true, true, true, false},
    };
    for (const Row &row : rows) {
        OVSixVideoView *tile = makeTile(true);
        // Has to come before setUserState, which decides with it whether the microphone button may
        // show as muted.
        tile->setMicButtonEnabled(row.micEnabled);
        tile->setUserState(row.mic, row.video, row.authorised);
        auto *hint = tile->findChild<QLabel *>(QStringLiteral("hintIcon"));
        EXPECT_EQ(hint->isVisible(), row.mic);
        EXPECT_EQ(part<ClickableLabel>(tile, "microphoneButton")->getSelect(), row.micSelected);
        EXPECT_EQ(part<ClickableLabel>(tile, "videoButton")->getSelect(), row.video);
        EXPECT_EQ(part<QLabel>(tile, "videoOffOverlay")->isVisible(), row.video);
        EXPECT_EQ(part<QLabel>(tile, "empowerMark")->isVisible(), row.authorised);
        // The authorise button's pictures follow the value given, whoever holds the grant.
        const QImage normal = part<ClickableLabel>(tile, "empowerButton")->getIcon(ClickableLabel::NormalIcon)->toImage();
        // An authorised student gets the forbidempower6_ pictures, as the next click would
        // withdraw the right.
        const QString stem = row.authorised ? QStringLiteral(":/res/video/forbidempower6_") : QStringLiteral(":/res/video/empower6_");
        // Images of different formats never compare equal, so the file's picture is first
        // converted to the format of the one on the button.
        EXPECT_EQ(normal, QImage(stem + QStringLiteral("normal.png")).convertToFormat(normal.format()));
        delete tile;
    }

    // updateEmpowerState reads the grant holder the owner handed in.
    OVSixVideoView *tile = makeTile(true);
    tile->setGrantUser(StudentId);
    tile->updateEmpowerState();
    EXPECT_TRUE(part<QLabel>(tile, "empowerMark")->isVisible());
    // The grant goes to another student. This tile, whose user is 2001, must drop its mark at the
    // next updateEmpowerState.
    tile->setGrantUser(QStringLiteral("2002"));
    tile->updateEmpowerState();
    EXPECT_FALSE(part<QLabel>(tile, "empowerMark")->isVisible());
}

TEST_F(SixSeatTile, TheScoreBadge)
{
    OVSixVideoView *tile = makeTile(true);
    auto *badge = part<ClickableLabel>(tile, "scoreBadge");
    // The score is text drawn by the icon, not by the label, so the test needs the ButtonIcon
    // itself; another kind of icon gives null here.
    auto *icon = dynamic_cast<ButtonIcon *>(badge->getIcon(ClickableLabel::NormalIcon));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getText(), QStringLiteral("0"));
    EXPECT_EQ(badge->size(), QSize(52, 20));
    tile->setScore(128);
    // Read through the pointer fetched before setScore, so the badge must change the icon it has
    // instead of getting a new one.
    EXPECT_EQ(icon->getText(), QStringLiteral("128"));
    // Looks at the painted picture as well as the stored text: more than three pixels in this area
    // must come near the given colour.
    EXPECT_GT(widgetprobe::countNear(icon->toImage(), QRect(22, 3, 20, 12), QColor(0x7F, 0x6A, 0x32), 40), 3);

    // The teacher's tile has no badge to set.
    OVSixVideoView *teacher = makeTile(false, 3, QPoint(400, 40));
    // The call has to do nothing on a tile without a badge, so an owner needn't ask first whose
    // tile it is.
    teacher->setScore(5);
    EXPECT_EQ(part<ClickableLabel>(teacher, "scoreBadge"), nullptr);
}
