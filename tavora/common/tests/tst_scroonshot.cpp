// Classroom screen shots: which picture, the clipboard, the notifications, and nothing at all
// without a courseware window.
#include <common/scroonshot.h>

#include "commontestsupport.h"

#include <testsupport/notificationrecorder.h>

#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using corekit::ScroonShot;

namespace {

// The recorder is given both names, and the expected lists give them in the order they arrive. A
// notification with a body shows up as name:text.
const QStringList Names{QStringLiteral("do_screenshot"), QStringLiteral("end_screenshot")};

// Reads the body as a pointer to bool without checking it, so it fits only notifications that
// carry one. A true flag gives the suffix in "do_screenshot:true".
QString flagText(void *body)
{
    return *static_cast<bool *>(body) ? QStringLiteral("true") : QStringLiteral("false");
}

// The tests steer the shot through the DataSingleton, which outlives each of them, so TearDown
// puts back the window pointer, the class type and the recording mode. The recorded rectangle is
// not put back; a test that needs one sets its own.
class Shots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With the fill on, the widget paints its palette colour over its whole area, which gives
        // the picture a colour that can be checked.
        courseware.setAutoFillBackground(true);
        courseware.setPalette(QPalette(QColor(30, 160, 90)));
        courseware.resize(300, 200);
    }
    void TearDown() override
    {
        DataSingleton *data = DataSingleton::Instance();
        // The courseware widget dies with the fixture, so the singleton must not keep pointing at
        // it.
        data->m_pPptWidget = nullptr;
        data->setClassType(GlobalEnum::ClassTypeOVS);
        data->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
    }

    QWidget courseware;
};

} // namespace

TEST_F(Shots, TheCoursewareWindowToTheClipboard)
{
    DataSingleton::Instance()->m_pPptWidget = &courseware;
    testsupport::NotificationRecorder recorder(Names, flagText);
    ScroonShot shot(20, false);
    QSignalSpy printed(&shot, &ScroonShot::signalImagePrinted);
    shot.start(true, true);
    ASSERT_TRUE(printed.wait(5000));

    const QPixmap picture = printed.first().first().value<QPixmap>();
    EXPECT_EQ(picture.size(), QSize(300, 200));
    // The middle of the 300 x 200 window.
    EXPECT_EQ(picture.toImage().pixelColor(150, 100), QColor(30, 160, 90));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(300, 200));
    // Without the open class in full recording, do_screenshot is not sent, only the closing
    // notification.
    EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("end_screenshot")});
}

TEST_F(Shots, TheRecordedRectangleOfTheScreen)
{
    DataSingleton::Instance()->setRectScreenRecording(QRect(10, 20, 120, 60));
    ScroonShot shot(10, true);
    shot.setPlaySound(false);
    QSignalSpy printed(&shot, &ScroonShot::signalImagePrinted);
    // With the second flag false the picture comes from the recorded rectangle, so no courseware
    // window is set here.
    shot.start(false, false);
    ASSERT_TRUE(printed.wait(5000));
    EXPECT_EQ(printed.first().first().value<QPixmap>().size(), QSize(120, 60));
}

TEST_F(Shots, TheOpenClassOnASecondScreenAnnouncesItself)
{
    DataSingleton *data = DataSingleton::Instance();
    data->setClassType(GlobalEnum::ClassTypeOpen);
    data->setClassRecordingMode(GlobalEnum::RecordingFull);
    testsupport::NotificationRecorder recorder(Names, flagText);
    ScroonShot shot(10, false);
    QSignalSpy printed(&shot, &ScroonShot::signalImagePrinted);
    shot.start(false, true);
    // Checked before any event loop runs, so the notification must come from within start()
    // itself.
    EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("do_screenshot:true")}) << "sent before the delay";
    ASSERT_TRUE(printed.wait(5000));
    // No second screen here: the primary screen stands in.
    EXPECT_EQ(printed.first().first().value<QPixmap>().size(),
              QGuiApplication::primaryScreen()->availableGeometry().size());
    EXPECT_EQ(recorder.seen, (QStringList{QStringLiteral("do_screenshot:true"), QStringLiteral("end_screenshot")}));
}

TEST_F(Shots, NoCoursewareWindowNoShot)
{
    testsupport::NotificationRecorder recorder(Names, flagText);
    ScroonShot empty(10, false);
    QSignalSpy emptyPrinted(&empty, &ScroonShot::signalImagePrinted);
    // The second flag asks for the courseware window, and m_pPptWidget is null here.
    empty.start(false, true);
    // A shot started after it with the same delay: once it is done, the first one's time is up.
    ScroonShot later(10, false);
    QSignalSpy laterPrinted(&later, &ScroonShot::signalImagePrinted);
    DataSingleton::Instance()->setRectScreenRecording(QRect(0, 0, 40, 30));
    later.start(false, false);
    ASSERT_TRUE(laterPrinted.wait(5000));
    // Neither a picture nor a notification may come from the first shot; the recorder watched
    // both.
    EXPECT_TRUE(emptyPrinted.isEmpty());
    EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("end_screenshot")}) << "only the later shot's";
}
