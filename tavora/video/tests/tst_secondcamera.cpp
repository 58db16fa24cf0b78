// The second camera: the switch greyed with one usable camera, its presses, and the view taking
// the camera not chosen for the teacher window, swapping after the teacher switches, centred at
// its capture size.
#include "openclassvideoview.h"
#include "secondcameraswitcher.h"
#include "secondcameraview.h"

#include "openclasstestsupport.h"

#include <video/kxcameraview.h>

#include <pusherlink/devicesetting.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace openclasstest;

// Drives the second-camera switch and view over camera lists set with useCameras, checking
// signals, geometry and the picture shown. The chosen camera id lives in the DeviceSetting
// singleton, and the second view takes the listed camera that this id does not name. The tests
// share that singleton, so the swap test sets the id itself and puts it back at the end. A swap
// runs in a fixed order: close the second view, switch the teacher, create the second view again.
TEST(SecondCameraSwitch, GreyedWithOneUsableCamera)
{
    struct Case
    {
        QStringList cameras;
        bool disabled;
    };
    // A second entry alone does not enable the switch: the lower-case "6vodiz" camera is filtered
    // out, which leaves one usable camera of two.
    const Case cases[] = {
        {{QStringLiteral("cam-a")}, true},
        {{QStringLiteral("cam-a"), QStringLiteral("cam-b=Desk 6vodiz capture")}, true},
        {{QStringLiteral("cam-a"), QStringLiteral("cam-b=Desk 6VODIZ capture")}, false}, // the filter is case-sensitive
        {{QStringLiteral("cam-a"), QStringLiteral("cam-b")}, false},
    };
    widgetprobe::Window window(QSize(300, 100));
    for (const Case &c : cases) {
        useCameras(c.cameras);
        SCOPED_TRACE(c.cameras.join('|').toStdString());
        SecondCameraSwitcher switcher(&window);
        switcher.move(10, 10);
        switcher.show();
        EXPECT_EQ(switcher.size(), QSize(138, 30));
        EXPECT_EQ(switcher.isDisabled(), c.disabled);
        QSignalSpy opened(&switcher, &SecondCameraSwitcher::openSecondCamera);
        // Two clicks on the same spot toggle the switch, so an enabled one emits true and then
        // false, while a disabled one emits nothing.
        widgetprobe::click(&switcher, QPoint(60, 15));
        widgetprobe::click(&switcher, QPoint(60, 15));
        if (c.disabled) {
            EXPECT_EQ(opened.size(), 0);
            EXPECT_FALSE(switcher.isOpen());
        } else {
            ASSERT_EQ(opened.size(), 2);
            EXPECT_TRUE(opened.at(0).at(0).toBool());
            EXPECT_FALSE(opened.at(1).at(0).toBool());
        }
    }
}

TEST(SecondCameraView, TakesTheOtherCameraAndSwapsAfterTheTeacher)
{
    useCameras({QStringLiteral("teacher-cam"), QStringLiteral("desk-cam")});
    DeviceSetting::instance()->setCameraId(QStringLiteral("teacher-cam"));
    DeviceSetting::instance()->setBrightnessLevel(0.5f);
    OpenClassVideoView teacher(QSize(320, 240), QStringLiteral("Teacher Liu"));
    teacher.showOnTop();
    SecondCameraView second;
    second.setViewGeometry(400, 0, 480, 270);
    second.show();
    second.openCamera(480, 270);
    ASSERT_NE(second.cameraView(), nullptr);
    // Fetched once and used again after the switch, so the teacher window has to keep the same
    // KXCameraView when its device changes.
    auto *teacherCamera = teacher.findChild<KXCameraView *>();
    EXPECT_TRUE(showsGround(teacherCamera, groundOf(0))) << "teacher-cam";
    EXPECT_TRUE(showsGround(second.cameraView(), groundOf(1))) << "desk-cam";

    // The teacher picks the desk camera: the second view closes first and takes the other one after.
    DeviceSetting::instance()->setCameraId(QStringLiteral("desk-cam"));
    // Until this call the second view still shows desk-cam, the camera the teacher is about to
    // take.
    second.closeCameraView();
    teacher.setCameraDevice(QStringLiteral("desk-cam"));
    second.createCameraView();
    EXPECT_TRUE(showsGround(teacherCamera, groundOf(1))) << "desk-cam";
    EXPECT_TRUE(showsGround(second.cameraView(), groundOf(0))) << "teacher-cam";
    EXPECT_EQ(second.findChildren<KXCameraView *>().size(), 1);
    DeviceSetting::instance()->setCameraId(QStringLiteral("teacher-cam"));
}

TEST(SecondCameraView, CentredAtItsCaptureSize)
{
    useCameras({QStringLiteral("teacher-cam"), QStringLiteral("desk-cam")});
    SecondCameraView second;
    second.setViewGeometry(0, 0, 960, 540);
    EXPECT_EQ(second.geometry(), QRect(0, 0, 960, 540));
    EXPECT_TRUE(second.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(second.palette().color(QPalette::Window), QColor(Qt::black));
    second.openCamera(1280, 720);
    ASSERT_NE(second.cameraView(), nullptr);
    // Centring gives (960 - 1280) / 2 = -160 and (540 - 720) / 2 = -90, so a capture larger than
    // the view overhangs it equally on opposite sides.
    EXPECT_EQ(second.cameraView()->geometry(), QRect(-160, -90, 1280, 720));
    // Opening again without closing must replace the first preview.
    second.openCamera(960, 540);
    EXPECT_EQ(second.cameraView()->geometry(), QRect(0, 0, 960, 540));
    EXPECT_EQ(second.findChildren<KXCameraView *>().size(), 1) << "one preview at a time";
    second.closeCameraView();
    EXPECT_EQ(second.cameraView(), nullptr);
    second.closeCameraView(); // nothing to close
    // No event loop runs after the close, so the preview has to leave the children before
    // closeCameraView returns.
    EXPECT_TRUE(second.findChildren<KXCameraView *>().isEmpty());
}
