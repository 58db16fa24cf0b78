// The open class's co-streaming in the program's main window: the chat and the video features'
// commands on the facade, the teacher joined to the classroom service with its RTC room; the
// teacher begins co-streaming, a student the service plays raises a hand, the teacher picks it
// in the chat's hands-up list and sees it in the student window. A picture of the window with
// the co-streaming student (build/tests/gallery). The video feature's mediator is named
// "VideoMediatorTyped".
#include "apptestsupport.h"
#include "basemainwindow.h"
#include "mediatorfixture.h"

#include "chatmediator.h"
#include "chatproxy.h"
#include "chatuserlistview.h"
#include "lianmaiviewitem.h"
#include "openclassvideoview.h"
#include "openclassvideoviewstudent.h"
#include "videomediator.h"
#include "videomediatoropenclass.h"
#include "videopartneragora.h"

#include <chat/chatcommand.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <video/lianmaiviewlist.h>
#include <video/videocommand.h>

#include <pulsekit/facade.h>

#include <testsupport/classroomservice.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLabel>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char *const kCoStreamRoomAppId = "9d4b2f6a8c0e1b3d5f7a9c1e3b5d7f9a";

class ClassroomCoStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(service.start(&error, {QStringLiteral("--rtc-app-id"), QString::fromLatin1(kCoStreamRoomAppId)}))
            << error.toStdString();
        qputenv("TAVORA_RTC_ROOM", "127.0.0.1:" + QByteArray::number(service.rtcPort()));
        CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/agora/appid"), QString::fromLatin1(kCoStreamRoomAppId));
        control(QStringLiteral("set_room"), {{"class_type", 3}});
        link = roomclient::pointAt(service);
        ASSERT_TRUE(roomclient::joinAs(link, QStringLiteral("1001")));
    }

    void TearDown() override
    {
        // The features leave and go before the main window does.
        MediatorFixture::send("leave_liveroom");
        auto *proxy = dynamic_cast<ChatProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("ChatProxy")));
        for (const char *name : {"ChatMediator", "VideoMediatorTyped"}) {
            IMediator *mediator = Facade::getInstance()->retrieveMediator(QString::fromLatin1(name));
            Facade::getInstance()->removeMediator(QString::fromLatin1(name));
            delete mediator;
        }
        Facade::getInstance()->removeProxy(QStringLiteral("ChatProxy"));
        delete proxy;
        testsupport::waitUntil([] { return false; }, 50); // deferred deletions
        fixture.reset();
        roomclient::takeOff(link, service);
    }

    QJsonObject control(const QString &cmd, const QJsonObject &args = {})
    {
        const QJsonObject answer = service.call(cmd, args);
        EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
            << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
        return answer;
    }

    // The visible row of the hands-up list for the student, if any.
    static LianmaiViewItem *rowOf(LianmaiViewList *list, const QString &userId)
    {
        for (LianmaiViewItem *row : list->findChildren<LianmaiViewItem *>()) {
            if (row->isVisible() && row->userId() == userId)
                return row;
        }
        return nullptr;
    }

    ClassroomService service;
    WireLink *link = nullptr;
    std::unique_ptr<MediatorFixture> fixture;
};

} // namespace

TEST_F(ClassroomCoStream, TheTeacherPicksAStudentAndSeesIt)
{
    fixture = std::make_unique<MediatorFixture>();
    ChatCommand().excute(nullptr);
    VideoCommand().excute(nullptr);
    auto *chat = dynamic_cast<ChatMediator *>(Facade::getInstance()->retrieveMediator(QStringLiteral("ChatMediator")));
    auto *video = dynamic_cast<VideoMediator *>(Facade::getInstance()->retrieveMediator(QStringLiteral("VideoMediatorTyped")));
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(video, nullptr);
    BaseMainWindow *window = fixture->logIn();
    ASSERT_NE(window, nullptr);
    DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingWindow);
    DataSingleton::Instance()->setRectScreenRecording(QRect(0, 0, 1280, 720));
    // "get_class_info", after which the application mediator sends "enter_liveroom".
    fixture->enterRoom(GlobalEnum::ClassTypeOpen, GlobalEnum::LiveBegun);
    auto *open = dynamic_cast<VideoMediatorOpenClass *>(video->videoMediator());
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open->teacherView(), nullptr);

    // The co-streaming button (the interactions menu's) begins: the hands-up tab shows.
    int begin = 1;
    MediatorFixture::send("lian_mai_btn_clicked", &begin);
    ChatUserListView *tabs = chat->tabView();
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return open->partner() && tabs->count() == 3 && tabs->currentIndex() == 2; }, 15000));
    LianmaiViewList *hands = chat->handsUpList();
    ASSERT_NE(hands, nullptr);

    // Three students raise a hand; the one with a camera is picked in the list.
    control(QStringLiteral("stage_hand"), {{"user_id", "2001"}});
    control(QStringLiteral("stage_hand"), {{"user_id", "2002"}, {"video", "ball"}, {"audio", "tone"}});
    control(QStringLiteral("stage_hand"), {{"user_id", "2003"}});
    LianmaiViewItem *row = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        row = rowOf(hands, QStringLiteral("2002"));
        return row && rowOf(hands, QStringLiteral("2003"));
    }, 15000));
    auto *stage = row->findChild<QWidget *>(QStringLiteral("stageButton"));
    ASSERT_NE(stage, nullptr);
    widgetprobe::click(stage, stage->rect().center());
    ASSERT_TRUE(testsupport::waitUntil([&] { return open->studentView() != nullptr; }, 5000));
    OpenClassVideoViewStudent *student = open->studentView();
    EXPECT_EQ(student->userId(), QStringLiteral("2002"));

    // The student's picture in its window, floating over the main window.
    auto *noVideo = student->findChild<QLabel *>(QStringLiteral("noVideoLabel"));
    ASSERT_NE(noVideo, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !noVideo->isVisible() && open->stagedUsers().contains(QStringLiteral("2002")); },
                                       20000));
    testsupport::waitUntil([] { return false; }, 1500); // the list's next page and a few frames
    EXPECT_TRUE(apptest::saveScreenToGallery(QStringLiteral("tavora-open-class-costreaming")));

    // The end: the tab goes, and with it the student window.
    int end = 0;
    MediatorFixture::send("lian_mai_btn_clicked", &end);
    EXPECT_EQ(open->studentView(), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return tabs->count() == 2; }, 5000));
}
