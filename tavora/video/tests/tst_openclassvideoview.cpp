// The open class's teacher camera window and the co-streaming student tile under real pointer
// moves and clicks: the beauty levels reaching the preview's filter, the switches' signals, the
// camera-off picture, what hovering shows, the mirror menu of the open class, the names' widths
// and where a resize may go.
#include "openclassvideoview.h"
#include "openclassvideoviewstudent.h"

#include "openclasstestsupport.h"

#include <video/kxcameraview.h>

#include <common/bglabel.h>
#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <corekit/progressbar.h>
#include <pusherlink/devicesetting.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalSpy>

#include <cmath>

using namespace openclasstest;

namespace {

// Reaches the window's resize check as the resize grip does.
class ProbedTeacherWindow : public OpenClassVideoView
{
public:
    using OpenClassVideoView::OpenClassVideoView;
    using OpenClassVideoView::checkResizeViewValid;
};

// Gives each test a shown teacher window with a running preview of teacher-cam. Device and class
// settings live in singletons, so SetUp sets them anew rather than relying on what an earlier test
// left.
class TeacherWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useCameras({QStringLiteral("teacher-cam"), QStringLiteral("desk-cam")});
        DeviceSetting::instance()->setCameraId(QStringLiteral("teacher-cam"));
        // Off at the start; the beauty test switches it on through the window.
        DeviceSetting::instance()->setBeautyEnabled(false);
        DeviceSetting::instance()->setBrightnessLevel(0.5f); // no brightening or darkening of the picture
        DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOpen);
        view = std::make_unique<ProbedTeacherWindow>(QSize(320, 240), QStringLiteral("Teacher Liu"));
        view->showOnTop();
        view->move(100, 100);
        // Being visible is not enough: the preview's GL program must exist too, and 0 stands for
        // none. The camera is checked for null because findChild may find nothing.
        ASSERT_TRUE(testsupport::waitUntil([&] { return view->isVisible() && camera() && camera()->programId() != 0; }, 20000));
    }
    void TearDown() override { view.reset(); }

    KXCameraView *camera() const { return view->findChild<KXCameraView *>(); }
    // Finds a part by object name and type; a mismatch in either gives null.
    template <typename T>
    T *part(const char *name) const { return view->findChild<T *>(QLatin1String(name)); }

    std::unique_ptr<ProbedTeacherWindow> view;
};

// The expected text, cut with the font the names are drawn in. A name that fits the width comes
// back unchanged.
QString elided(const QString &name, int width)
{
    return QFontMetrics(ButtonIcon::getFont(12, QFont::Normal)).elidedText(name, Qt::ElideRight, width);
}

} // namespace

// Each case is compared with the filter as the previous case left it, so a row checks both the
// value it changes and that the other stays. After the first row the step is 1.0, and the
// remaining rows must keep it; the two unknown types must change nothing.
TEST_F(TeacherWindow, PreviewsTheTeachersCameraWithTheBeautyLevelsCut)
{
    EXPECT_TRUE(showsGround(camera(), groundOf(0))) << "the chosen camera, teacher-cam";
    // The preview leaves a border of 2 pixels on each side: 320 - 4 = 316 and 240 - 4 = 236.
    EXPECT_EQ(camera()->geometry(), QRect(2, 2, 316, 236));

    view->setBeautyEnabled(true);
    // NAN: unchanged by the call.
    struct Case
    {
        int type;
        float value;
        float step, brightness;
    };
    const Case cases[] = {
        {1, 0.555f, 1.0f, NAN},   // level 55, cut (56 would be a step of 1.2)
        {3, 0.52f, NAN, 0.012f},  // ruddy level 52
        {5, 0.9f, NAN, NAN},      // no such type
        {0, 0.1f, NAN, NAN},
    };
    Filter before = filterOf(camera());
    for (const Case &c : cases) {
        view->setBeautyValue(c.type, c.value);
        const Filter after = filterOf(camera());
        // NAN compares unequal even to itself, so isnan is needed to pick the earlier value.
        EXPECT_NEAR(after.step, std::isnan(c.step) ? before.step : c.step, 1e-3) << "type " << c.type;
        // A finer tolerance than for the step, since the brightness expected here is as small as
        // 0.012.
        EXPECT_NEAR(after.brightness, std::isnan(c.brightness) ? before.brightness : c.brightness, 1e-4) << "type " << c.type;
        before = after;
    }
}

TEST_F(TeacherWindow, SwitchesShownWhileHoveredAndTheirSignals)
{
    auto *mic = part<ClickableLabel>("micButton");
    auto *cam = part<ClickableLabel>("cameraButton");
    auto *ground = part<QWidget>("cameraBackground");
    EXPECT_FALSE(mic->isVisible() || cam->isVisible());
    exposeWithPointer(view.get());
    widgetprobe::hover(view.get(), QPoint(160, 120));
    ASSERT_TRUE(testsupport::waitUntil([&] { return mic->isVisible() && cam->isVisible(); }, 5000));
    EXPECT_EQ(mic->pos(), QPoint(260, 10));
    EXPECT_EQ(cam->pos(), QPoint(290, 10));

    // Both signals write into one list, so the comparisons check their order as well as their
    // values. A bool is written as 0 or 1.
    QStringList heard;
    QObject::connect(view.get(), &OpenClassVideoView::sigMuteTeaMic, [&](bool m) { heard << QStringLiteral("mic %1").arg(m); });
    QObject::connect(view.get(), &OpenClassVideoView::sigMuteTeaMicCamera,
                     [&](bool m, bool c) { heard << QStringLiteral("both %1 %2").arg(m).arg(c); });
    widgetprobe::click(mic, QPoint(13, 13));
    // A click on the microphone sends two signals, first its own and then the combined state; the
    // camera's click below sends just the combined one.
    EXPECT_EQ(heard, QStringList({"mic 1", "both 1 0"}));
    EXPECT_TRUE(view->isTeacherMicMuted());
    heard.clear();
    widgetprobe::click(cam, QPoint(13, 13));
    EXPECT_EQ(heard, QStringList({"both 1 1"}));
    EXPECT_TRUE(ground->isVisible());
    heard.clear();
    widgetprobe::click(mic, QPoint(13, 13));
    // The combined signal carries the camera's current state along: it is still off from the click
    // before, hence 0 1.
    EXPECT_EQ(heard, QStringList({"mic 0", "both 0 1"}));

    // The server's states: the microphone's is told on, the camera's is not.
    heard.clear();
    view->setTeacherMicMuted(true);
    view->setTeacherCameraMuted(false);
    // Neither setter sends the combined signal, unlike the clicks, so a state set from outside is
    // not reported back as a user's change.
    EXPECT_EQ(heard, QStringList({"mic 1"}));
    EXPECT_FALSE(ground->isVisible());

    leave(view.get());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !mic->isVisible() && !cam->isVisible(); }, 5000)) << "left";
}

TEST_F(TeacherWindow, CameraOffPictureUnderTheSwitchesAndTheName)
{
    auto *ground = part<QWidget>("cameraBackground");
    QSignalSpy both(view.get(), &OpenClassVideoView::sigMuteTeaMicCamera);
    view->setTeacherCameraMuted(true);
    EXPECT_TRUE(part<ClickableLabel>("cameraButton")->getSelect());
    EXPECT_TRUE(ground->isVisible());
    // The picture covers the whole window, including the 2-pixel border around the preview.
    EXPECT_EQ(ground->geometry(), view->rect());
    // Switching the camera off by the setter must not look like a click.
    EXPECT_EQ(both.size(), 0);
    // Stacked above the picture: the switches and the name.
    const QObjectList stack = view->children();
    // Qt keeps sibling widgets in stacking order, the topmost last, so a higher index means
    // further up. A part that isn't found has index -1 and fails the check.
    for (const char *name : {"micButton", "cameraButton", "nameLabel"})
        EXPECT_GT(stack.indexOf(part<QWidget>(name)), stack.indexOf(ground)) << name;
    const QImage shot = widgetprobe::shot(view.get());
    // The sampled point lies away from the switches at the top right, on the plain ground of the
    // camera-off picture.
    EXPECT_TRUE(widgetprobe::near(shot.pixelColor(40, 150), QColor(QStringLiteral("#E6ECF1"))));
    view->setTeacherCameraMuted(false);
    EXPECT_FALSE(ground->isVisible());
}

TEST_F(TeacherWindow, MirrorMenuOnlyInTheOpenClass)
{
    auto *menu = part<QMenu>("mirrorMenu");
    ASSERT_NE(menu, nullptr);
    auto openMenu = [&] {
        // sendEvent returns after the event is handled, so the refusal can be checked at once. It
        // also means the window must open the menu without blocking: QMenu::exec would not return
        // here until the menu closed.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), view->mapToGlobal(QPoint(50, 50)));
        QApplication::sendEvent(view.get(), &event);
    };
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
    openMenu();
    EXPECT_FALSE(menu->isVisible());
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOpen);
    openMenu();
    ASSERT_TRUE(testsupport::waitUntil([&] { return menu->isVisible(); }, 5000));
    ASSERT_EQ(menu->actions().size(), 2);
    // Each action flips its mirror: a toggle afterwards turns it back off.
    menu->actions().at(1)->trigger(); // "horizontal"
    // The toggle returns the new state, so false means the action had switched the mirror on. The
    // check itself turns it off again.
    EXPECT_FALSE(camera()->toggleMirrorHorizontal());
    // This leaves the vertical mirror on. The action below turns it off, so the next toggle gives
    // true again.
    EXPECT_TRUE(camera()->toggleMirrorVertical()) << "the other one untouched";
    menu->actions().at(0)->trigger(); // "vertical"
    EXPECT_TRUE(camera()->toggleMirrorVertical());
    menu->hide();
}

TEST_F(TeacherWindow, ResizesOnlyInsideTheRecordedArea)
{
    widgetprobe::Window mainWindow(QSize(800, 600));
    DataSingleton::Instance()->m_pTopWidget = &mainWindow;
    // The frame is in global coordinates and includes the title bar and borders, as do the points
    // tested against it.
    const QRect frame = mainWindow.frameGeometry();
    struct Case
    {
        GlobalEnum::ClassRecordingMode mode;
        QPoint point;
        bool valid;
    };
    // In window recording the centre is valid, while a point 20 pixels past the corner, and the
    // top left corner itself, are not. With mode 0 the same outside point is accepted.
    const Case cases[] = {
        {GlobalEnum::RecordingWindow, frame.center(), true},
        {GlobalEnum::RecordingWindow, frame.bottomRight() + QPoint(20, 20), false},
        {GlobalEnum::RecordingWindow, frame.topLeft(), false},
        {GlobalEnum::ClassRecordingMode(0), frame.bottomRight() + QPoint(20, 20), true},
    };
    for (const Case &c : cases) {
        DataSingleton::Instance()->setClassRecordingMode(c.mode);
        EXPECT_EQ(view->checkResizeViewValid(c.point), c.valid) << int(c.mode) << " " << c.point.x();
    }
    // Mode and window pointer are shared with later tests. The loop uses EXPECT, so a failing case
    // still reaches this reset, and the pointer is cleared before mainWindow is destroyed.
    DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::ClassRecordingMode(0));
    DataSingleton::Instance()->m_pTopWidget = nullptr;
}

// The teacher's name gets 90 pixels and the student's 150. The windows are never shown, as the
// text is already cut when they are built.
TEST(OpenClassNames, CutAtTheirWidths)
{
    useCameras({QStringLiteral("teacher-cam")});
    const QString longName = QStringLiteral("Professor Bartholomew Featherstonehaugh the Third");
    for (const QString &name : {QStringLiteral("Liu"), longName}) {
        OpenClassVideoView teacher(QSize(320, 240), name);
        OpenClassVideoViewStudent student(name, QStringLiteral("2001"), QStringLiteral("stage-1"), QSize(320, 240));
        const QString teacherShown = teacher.findChild<BGLabel *>(QStringLiteral("nameLabel"))->text();
        const QString studentShown = student.findChild<BGLabel *>(QStringLiteral("nameLabel"))->text();
        EXPECT_EQ(teacherShown, elided(name, 90));
        EXPECT_EQ(studentShown, elided(name, 150));
        // Guards against both sides being cut alike by mistake: "Liu" must appear whole (true ==
        // true) and the long name must differ from its full text (false == false).
        EXPECT_EQ(teacherShown == name, name != longName);
        EXPECT_EQ(studentShown == name, name != longName);
    }
}

TEST(StudentTile, StopWhileHoveredVolumeAndItsParts)
{
    OpenClassVideoViewStudent tile(QStringLiteral("Chen Yu"), QStringLiteral("2001"), QStringLiteral("stage-1"),
                                   QSize(320, 240));
    tile.show();
    tile.move(100, 100);
    ASSERT_TRUE(testsupport::waitUntil([&] { return tile.isVisible(); }, 5000));
    EXPECT_TRUE(tile.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto *stop = tile.findChild<ClickableLabel *>(QStringLiteral("stopButton"));
    auto *volume = tile.findChild<ProgressBar *>(QStringLiteral("volumeBar"));
    // Centred across and 75 pixels above the bottom edge: (320 - 35) / 2 gives 142 and 240 - 75
    // gives 165.
    EXPECT_EQ(stop->geometry(), QRect(142, 165, 35, 35));
    // The bar follows the name, which starts at 15 and is followed by a gap of 10: a name 45
    // pixels wide puts it at x = 70.
    EXPECT_EQ(QPoint(volume->x(), volume->y()),
              QPoint(15 + QFontMetrics(ButtonIcon::getFont(12, QFont::Normal)).horizontalAdvance(QStringLiteral("Chen Yu")) + 10, 220));
    EXPECT_EQ(std::make_pair(volume->currentProgress(), volume->totalProgress()), std::make_pair(10, 50));

    EXPECT_FALSE(stop->isVisible());
    exposeWithPointer(&tile);
    widgetprobe::hover(&tile, QPoint(60, 60));
    ASSERT_TRUE(testsupport::waitUntil([&] { return stop->isVisible(); }, 5000));
    QSignalSpy stopped(&tile, &OpenClassVideoViewStudent::stopLianmai);
    widgetprobe::click(stop, QPoint(17, 17));
    ASSERT_EQ(stopped.size(), 1);
    // The signal carries the user id, which tells the receiver whose co-streaming is to stop.
    EXPECT_EQ(stopped.at(0).at(0).toString(), QStringLiteral("2001"));
    leave(&tile);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !stop->isVisible(); }, 5000));

    // Hidden first to show that setVolume brings the bar back.
    volume->hide();
    tile.setVolume(120, 300);
    EXPECT_TRUE(volume->isVisible());
    EXPECT_EQ(std::make_pair(volume->currentProgress(), volume->totalProgress()), std::make_pair(120, 300));

    // Resized by its grip: the parts follow.
    tile.setTileSize(QSize(400, 300));
    // The same rule at the new size: (400 - 35) / 2 gives 182 and 300 - 75 gives 225.
    EXPECT_EQ(stop->geometry(), QRect(182, 225, 35, 35));
}
