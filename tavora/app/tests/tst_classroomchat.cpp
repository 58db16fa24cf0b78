// The classroom with its chat: the main window, the chat's command on the facade and the teacher
// joined to the classroom service, whose students chat; the teacher forbids one for a short time
// and publishes a notice. Pictures of the chat tab and the students tab (build/tests/gallery).
#include "apptestsupport.h"
#include "basemainwindow.h"
#include "mediatorfixture.h"
#include "roomfixture.h"

#include "chatform.h"
#include "chatmediator.h"
#include "chatproxy.h"
#include "chatuserlistview.h"
#include "cnotificationboard.h"
#include "cnotificationpub.h"
#include "userlist.h"

#include <chat/chatcommand.h>
#include <corekit/datasingleton.h>

#include <pulsekit/facade.h>

#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <gtest/gtest.h>

namespace {

class ClassroomChat : public RoomTest
{
protected:
    void TearDown() override
    {
        if (mediator) {
            MediatorFixture::send("leave_liveroom");
            auto *proxy = dynamic_cast<ChatProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("ChatProxy")));
            Facade::getInstance()->removeMediator(QStringLiteral("ChatMediator"));
            Facade::getInstance()->removeProxy(QStringLiteral("ChatProxy"));
            delete mediator;
            delete proxy;
        }
        RoomTest::TearDown();
    }

    ChatMediator *mediator = nullptr;
};

} // namespace

TEST_F(ClassroomChat, TheTeacherChatsForbidsAndPublishesANotice)
{
    control(QStringLiteral("fill_students"), {{"count", 12}});
    ASSERT_TRUE(joinAsTeacher());
    MediatorFixture fixture;
    auto *chatProxy = [] {
        ChatCommand().excute(nullptr);
        return Facade::getInstance()->retrieveProxy(QStringLiteral("ChatProxy"));
    }();
    mediator = dynamic_cast<ChatMediator *>(Facade::getInstance()->retrieveMediator(QStringLiteral("ChatMediator")));
    ASSERT_NE(mediator, nullptr);
    ASSERT_NE(chatProxy, nullptr);
    BaseMainWindow *window = fixture.logIn();
    ASSERT_NE(window, nullptr);
    const int since = service.nextSeq();
    fixture.enterRoom(GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun);
    ChatUserListView *tabs = mediator->tabView();
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return tabs->isVisible() && tabs->parentWidget() == window; }, 5000))
        << "the main window places the chat";
    ASSERT_EQ(service.waitEvents({{"event", "request"}, {"msg_type", int(kodec::GET_GROUP_COMPETITION_CONFIG_REQ)}}, 1, since)
                  .size(),
              1);

    // Students the service plays chat; the teacher answers.
    control(QStringLiteral("chat"), {{"user_id", "2001"}, {"content", "Good morning, teacher!"}});
    control(QStringLiteral("chat"), {{"user_id", "2002"}, {"content", "Is the homework on page 12?"}});
    ChatForm *form = mediator->chatForm();
    ASSERT_TRUE(testsupport::waitUntil([&] { return form->keptMessageCount() >= 2; }, 10000));
    emit form->sendMessage(QStringLiteral("Yes, page 12, exercises 1 to 4."));
    ASSERT_TRUE(testsupport::waitUntil([&] { return form->keptMessageCount() >= 3; }, 10000)) << "the own message back";
    control(QStringLiteral("chat"), {{"user_id", "2003"}, {"content", "[3]"}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return form->keptMessageCount() >= 4; }, 10000));

    // A forbid for a short time: the panel tells it, the countdown runs, then it is lifted.
    emit form->forbidStuChat(QStringLiteral("2004"), QStringLiteral("Zhou Jie"), 1, 3);
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return DataSingleton::Instance()->getForbidChatSet().contains(QStringLiteral("2004")); }, 10000));

    // A notice published through the dialog.
    MediatorFixture::send("publish_notification");
    ASSERT_NE(mediator->noticeDialog(), nullptr);
    emit mediator->noticeDialog()->sig_publishNotification(QStringLiteral("Quiz on fractions at 10:30"),
                                                           QStringLiteral("https://example.org/quiz"));
    CNotificationBoard *board = form->notificationBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return board->isVisible(); }, 10000));
    testsupport::waitUntil([] { return false; }, 400);
    EXPECT_TRUE(apptest::saveScreenToGallery(QStringLiteral("tavora-classroom-chat")));

    // The students tab, the forbidden student marked, until the forbid runs out.
    tabs->setCurrentIndex(1);
    emit tabs->tabIndexClicked(1);
    UserList *list = mediator->userList();
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->rows().size() >= 10; }, 10000));
    testsupport::waitUntil([] { return false; }, 1200); // the list's tick shows the rows
    EXPECT_TRUE(apptest::saveScreenToGallery(QStringLiteral("tavora-classroom-students")));
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return !DataSingleton::Instance()->getForbidChatSet().contains(QStringLiteral("2004")); }, 15000));

    // The notice deleted from its banner.
    const int deleting = service.nextSeq();
    emit form->sig_deleteNotification();
    ASSERT_EQ(service.waitEvents({{"event", "request"}, {"msg_type", int(kodec::NOTICE_DELETE_REQ)}}, 1, deleting).size(), 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !board->isVisible(); }, 10000));
    EXPECT_TRUE(service.call(QStringLiteral("room")).value("room").toObject().value("class_notice").isNull());
}
