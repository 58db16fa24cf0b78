// Pictures of the open class's windows for the gallery and docs/: the teacher camera window with
// the camera on (a test camera's picture) and off, the co-streaming student tile hovered, the
// hands-up list with a tip, and the second camera's switch and view.
#include <video/lianmaiviewlist.h>

#include "avideowidget.h"
#include "lianmaiviewitem.h"
#include "openclassvideoview.h"
#include "openclassvideoviewstudent.h"
#include "secondcameraswitcher.h"
#include "secondcameraview.h"

#include "openclasstestsupport.h"
#include "videopictures.h"

#include <video/kxcameraview.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <pusherlink/devicesetting.h>
#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <gtest/gtest.h>

using namespace openclasstest;

namespace {

QPixmap shotOf(QWidget *widget)
{
    return QPixmap::fromImage(widgetprobe::shot(widget));
}

} // namespace

// Each picture is saved under its own name and also added to one captioned sheet, which is saved
// last. A failed ASSERT ends the test at once, so the later pictures and the sheet are then not
// made, while those already saved stay.
TEST(OpenClassPictures, TheWindowsAndTheList)
{
    // Declared first, so it is destroyed last and outlives every window built below.
    gallery::Translation english(QStringLiteral("tavora_en_US"));
    EXPECT_TRUE(english.loaded());
    // The order matters: teacher-cam is index 0 and desk-cam index 1, and groundOf(0) and
    // groundOf(1) below stand for the pictures of these two.
    useCameras({QStringLiteral("teacher-cam"), QStringLiteral("desk-cam")});
    DeviceSetting::instance()->setCameraId(QStringLiteral("teacher-cam"));
    DeviceSetting::instance()->setBrightnessLevel(0.5f);
    gallery::Sheet sheet(QStringLiteral("Open class"), 1120);

    // The teacher window, hovered (the switches show), then with the camera off.
    OpenClassVideoView teacher(QSize(320, 240), QStringLiteral("Liu Fang"));
    teacher.showOnTop();
    teacher.move(0, 0);
    // Waits for the camera's picture to reach the preview; a shot taken right after showing could
    // still be empty.
    ASSERT_TRUE(showsGround(teacher.findChild<KXCameraView *>(), groundOf(0)));
    exposeWithPointer(&teacher);
    widgetprobe::hover(&teacher, QPoint(160, 120));
    // The switches appear some time after the pointer arrives, so the shot has to wait for them.
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.findChild<ClickableLabel *>(QStringLiteral("micButton"))->isVisible(); }, 5000));
    const QPixmap cameraOn = shotOf(&teacher);
    gallery::save(QStringLiteral("open-class-teacher-window"), cameraOn);
    sheet.add(QStringLiteral("Teacher window, hovered"), cameraOn);
    teacher.setTeacherMicMuted(true);
    // The camera-off picture is in place when this call returns, so the next shot needs no wait.
    teacher.setTeacherCameraMuted(true);
    const QPixmap cameraOff = shotOf(&teacher);
    gallery::save(QStringLiteral("open-class-teacher-camera-off"), cameraOff);
    sheet.add(QStringLiteral("Microphone and camera off"), cameraOff);
    // The student tile goes to the same corner; this window is kept on top and would cover it.
    teacher.hide();

    // The student tile with a test picture as its video, hovered, its volume at half.
    OpenClassVideoViewStudent student(QStringLiteral("Chen Yu"), QStringLiteral("2001"), QStringLiteral("stage-1"),
                                      QSize(320, 240));
    student.show();
    student.move(0, 0);
    student.setVideoOn(true);
    // No engine runs here: the frame is put into the tile's video widget by hand, after the video
    // has been switched on.
    student.videoWidget()->deliverFrame(videotest::quadrantFrame(320, 240), 0, false);
    student.setVolume(150, 300);
    exposeWithPointer(&student);
    widgetprobe::hover(&student, QPoint(160, 120));
    ASSERT_TRUE(testsupport::waitUntil([&] { return student.findChild<ClickableLabel *>(QStringLiteral("stopButton"))->isVisible(); }, 5000));
    const QPixmap tile = shotOf(&student);
    gallery::save(QStringLiteral("open-class-student-tile"), tile);
    sheet.add(QStringLiteral("Co-streaming student, hovered"), tile);
    student.hide();

    // The hands-up list: a marked row, one on stage, one greyed, a long name, and the tip.
    widgetprobe::Window window(QSize(390, 660), QColor(Qt::white));
    // A global raw pointer to a local window. It is cleared after the shot, and no ASSERT stands
    // between the two, so it can't be left pointing at a destroyed window.
    DataSingleton::Instance()->m_pTopWidget = &window;
    // Declared after its parent window on purpose: locals are destroyed in reverse order, so the
    // list leaves the parent first. The other way round the parent would delete an object on the
    // stack.
    LianmaiViewList list;
    list.setParent(&window);
    list.move(10, 5);
    list.show();
    // The page needs at least five entries, since entries 0 to 3 are changed below and the tip
    // hangs on rows[4].
    PublicClassQueryHandsUpUserList record = page(1, 6, 26);
    record.user_list[0].nickname = QStringLiteral("Chen Yu");
    record.user_list[0].is_on_stage = true;
    record.user_list[1].nickname = QStringLiteral("Alexandra Konstantinopoulou");
    record.user_list[1].on_stage_times = 12;
    record.user_list[2].is_marked = true;
    record.user_list[3].is_greyed = true;
    list.setUserList(record);
    const QList<LianmaiViewItem *> rows = list.findChildren<LianmaiViewItem *>();
    // The tip's point lies 20 pixels left of the row's right edge and 5 above its top, so (350,
    // -5) for a row 370 wide. It goes through global coordinates because the row sits inside the
    // list, not directly in the window.
    list.showTip(LianmaiViewList::tr("Click too fast, please click 2 seconds later"),
                 window.mapFromGlobal(rows[4]->mapToGlobal(QPoint(rows[4]->width() - 20, -5))));
    const QPixmap handsUp = shotOf(&window);
    gallery::save(QStringLiteral("open-class-hands-up-list"), handsUp);
    sheet.add(QStringLiteral("Hands-up list, a stage-up refused"), handsUp);
    DataSingleton::Instance()->m_pTopWidget = nullptr;

    // The second camera's switch closed, open and greyed; its view.
    widgetprobe::Window strip(QSize(160, 120), QColor(0x30, 0x3a, 0x44));
    SecondCameraSwitcher closed(&strip);
    closed.move(10, 8);
    SecondCameraSwitcher open(&strip);
    open.move(10, 46);
    // The two switches above were built with two cameras present; this one is built with a single
    // camera and comes out greyed. Moving the call up would change the other two.
    useCameras({QStringLiteral("teacher-cam")});
    SecondCameraSwitcher greyed(&strip);
    greyed.move(10, 84);
    closed.show();
    open.show();
    greyed.show();
    widgetprobe::click(&open, QPoint(60, 15));
    // Makes sure the click took effect, or the picture's caption would be wrong.
    ASSERT_TRUE(open.isOpen());
    const QPixmap switches = shotOf(&strip);
    gallery::save(QStringLiteral("open-class-second-camera-switch"), switches);
    sheet.add(QStringLiteral("Second camera: closed, open, one camera only"), switches);

    // Brings desk-cam back before the view is built, since the view is expected to show the camera
    // at index 1.
    useCameras({QStringLiteral("teacher-cam"), QStringLiteral("desk-cam")});
    SecondCameraView second;
    second.setViewGeometry(0, 0, 480, 300);
    second.show();
    second.openCamera(400, 225);
    ASSERT_TRUE(showsGround(second.cameraView(), groundOf(1)));
    const QPixmap view = shotOf(&second);
    gallery::save(QStringLiteral("open-class-second-camera-view"), view);
    sheet.add(QStringLiteral("Second camera view"), view);

    // finish() comes after the last add(). An empty result from save() counts as a failure.
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-open-class"), sheet.finish()).isEmpty());
}
