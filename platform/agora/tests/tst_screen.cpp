// Screen capture of a rectangle: a widget of a known colour arrives at the rectangle's size.
#include "enginefixture.h"

#include <testsupport/waituntil.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

using namespace rtctest;
using agora::rtc::CLIENT_ROLE_AUDIENCE;

// Puts a plain green widget on the screen, has one engine share a rectangle inside it, and checks
// size and colour of the picture that reaches the other engine. The camera is switched off
// beforehand, so the frames that arrive can come only from the screen. Sharing is started and
// stopped through the parameter interface, with the rectangle passed as JSON text.
class Screen : public RoomTest
{
};

TEST_F(Screen, ARectangleOfAWidget)
{
    QWidget green;
    // Without a frame the widget's geometry is exactly its green area, and staying on top keeps
    // other windows from covering it.
    green.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    green.setAutoFillBackground(true);
    QPalette palette = green.palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 0));
    green.setPalette(palette);
    green.setGeometry(200, 150, 320, 240);
    green.show();
    // Being visible is not enough: only an exposed window is really on the screen, where a capture
    // can find it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return green.isVisible() && green.windowHandle() && green.windowHandle()->isExposed(); }, 5000));

    const std::string channel = channelName();
    TestEngine teacher;
    TestEngine student;
    // The camera is disabled: the screen is shared all the same.
    ASSERT_EQ(teacher.params("{\"rtc.video.capture\":false,\"che.video.local.capture\":false,"
                             "\"che.video.local.render\":false,\"che.video.local.send\":false}"), 0);
    // Turns only the sending back on; capture from the camera stays off.
    ASSERT_EQ(teacher.params("{\"che.video.local.send\":true}"), 0);
    ASSERT_NE(teacher.join(channel, 5001), 0u);
    ASSERT_NE(student.join(channel, 5002, CLIENT_ROLE_AUDIENCE), 0u);

    const QRect area = green.geometry().adjusted(20, 20, -20, -20);   // 280 x 200 inside the widget
    // QRect's bottom and right are the last pixels inside: top 170 and height 200 give bottom 369,
    // left 220 and width 280 give right 499. The receiver must still get the full 280 x 200, so
    // these edges count as part of the rectangle.
    const std::string capture = "{\"id\":0,\"captureFreq\":15,\"top\":" + std::to_string(area.top()) +
                                ",\"left\":" + std::to_string(area.left()) + ",\"bottom\":" +
                                std::to_string(area.bottom()) + ",\"right\":" + std::to_string(area.right()) + "}";
    agora::rtc::IRtcEngineParameter *parameters = nullptr;
    ASSERT_EQ(teacher.engine().queryInterface(agora::rtc::IID_RTC_ENGINE_PARAMETER, reinterpret_cast<void **>(&parameters)), 0);
    EXPECT_EQ(parameters->setObject("che.video.start_screen_capture", capture.c_str()), 0);

    Recorder &watcher = student.recorder();
    int width = 0, height = 0;
    // Waits for the width as well as for five frames, so that the checks below see a picture of
    // the wanted size.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        watcher.lastRenderedCentre(5001, &width, &height);
        return watcher.renderedFrames(5001) >= 5 && width == area.width();
    }, 10000)) << "frames " << watcher.renderedFrames(5001) << " of " << width << "x" << height;
    EXPECT_EQ(height, area.height());
    // Full green as Y, U and V.
    EXPECT_TRUE(near(watcher.lastRenderedCentre(5001), {145, 54, 34})) << "green";

    // Stopped, nothing more is sent (the camera stays disabled).
    EXPECT_EQ(parameters->setBool("che.video.stop_screen_capture", true), 0);
    // The interface is given back before the engine it came from goes out of scope.
    parameters->release();
    EXPECT_TRUE(teacher.recorder().waitFor("videoStopped", 5000));
}
