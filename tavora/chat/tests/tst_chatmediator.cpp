// The chat's mediator in a room of the classroom service: the views by role and class type, the
// requests of an entered and a re-entered room as the service sees them, the send throttle, a
// teacher's leave, the tab texts, the views' signals and the class notice.
#include "chatform.h"
#include "chatinterests.h"
#include "chatmediator.h"
#include "chatmediatorfixture.h"
#include "chatproxy.h"
#include "chatuserlistview.h"
#include "cnotificationboard.h"
#include "cnotificationpub.h"
#include "cplaintextedit.h"
#include "messageinput.h"
#include "userlist.h"

#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/datasingleton.h>
#include <video/lianmaiviewlist.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <QJsonDocument>

#include <gtest/gtest.h>

using chattest::ChatMediatorTest;

namespace {

// One row of the table at the end of the suite: the first two fields say who enters which class,
// the rest what must be found afterwards. No field names the role; it comes with the user id, as
// 1001 and 1002 expect different views in the same class type.
struct ViewsCase
{
    const char *userId;
    GlobalEnum::ClassType type;
    // Tabs right after entering. The hands-up tab is not counted, so the open class has 2 here
    // although a third can be shown later.
    int tabs;
    bool userList;
    // Whether the list object exists, not whether its tab is shown: in the open class it is there
    // from the start, without a tab.
    bool handsUpList;
    // Steers two expectations: the tab view's visibility after entering, and whether a chat
    // message makes the mediator send "receivenewchat".
    bool startsHidden;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output, so it has to stay in the namespace of ViewsCase.
void PrintTo(const ViewsCase &c, std::ostream *os)
{
    *os << c.userId << " in class type " << int(c.type);
}

// WithParamInterface adds the parameter to a fixture that is already a test; TestWithParam would
// bring in a second ::testing::Test base.
class ChatMediatorViews : public ChatMediatorTest, public ::testing::WithParamInterface<ViewsCase>
{
};

} // namespace

// Walks through one room from entry to leave. The steps build on each other: the message counts
// run from the entry on, and the toggles expect the state the step before left.
TEST_P(ChatMediatorViews, ByRoleAndClassType)
{
    const ViewsCase c = GetParam();
    enter(QString::fromLatin1(c.userId), c.type);
    // Asserted, not just expected, because the lines below use both pointers.
    ASSERT_NE(mediator->chatForm(), nullptr);
    ASSERT_NE(mediator->tabView(), nullptr);
    EXPECT_EQ(mediator->tabView()->count(), c.tabs);
    EXPECT_EQ(mediator->userList() != nullptr, c.userList);
    EXPECT_EQ(mediator->handsUpList() != nullptr, c.handsUpList);
    // Comparing the whole filtered list with one entry also proves that the view was announced
    // once, not twice.
    EXPECT_EQ(sent->from(0, {"add_moduleview"}), QStringList{"add_moduleview:11"});
    EXPECT_EQ(mediator->tabView()->isVisible(), !c.startsHidden);
    EXPECT_EQ(tabText(0), QStringLiteral("Chat"));
    // The count in the title is 0 because no "userSize_change" has been sent yet.
    if (c.tabs == 2) {
        EXPECT_EQ(tabText(1), QStringLiteral("Students(0)"));
    }

    // A user-list page reaches only a list that exists; an assistant's changes nothing.
    user_list page;
    page.current_page = 1;
    room_user student;
    student.user_id = QStringLiteral("2003");
    student.user_type = 1;
    page.users << student;
    // The page is a local object passed by address, and its effect is read on the next line
    // without a wait, so the notification must be handled before send returns.
    send("get_userlist", &page);
    // Holds for the rows of user 1001. For the others the step shows that the page can arrive
    // while there is no list.
    if (UserList *list = mediator->userList()) {
        EXPECT_EQ(list->pageUsers().size(), 1);
    }

    // A chat message: the six-seat class's hidden panel tells of it; "chatviewshow" toggles it.
    chatContext message;
    message.user_id = QStringLiteral("2002");
    message.nickname = QStringLiteral("Li Na");
    message.content = QStringLiteral("hello");
    message.user_type = 1;
    send("chat_message", &message);
    // The filter starts at 0, so this counts every such notification since the room was entered:
    // one for the hidden panel, none where the panel is visible.
    EXPECT_EQ(sent->from(0, {"receivenewchat"}).size(), c.startsHidden ? 1 : 0);
    // The form keeps the message even while its panel is hidden.
    EXPECT_EQ(mediator->chatForm()->keptMessageCount(), 1);
    if (c.startsHidden) {
        send("chatviewshow");
        EXPECT_TRUE(mediator->tabView()->isVisible());
        // The proxy's flag has to change together with the widget's visibility.
        EXPECT_TRUE(chatProxy->isChatViewShown());
        send("chat_message", &message);
        EXPECT_EQ(sent->from(0, {"receivenewchat"}).size(), 1) << "shown: no more";
        // The second toggle hides the panel again, which proves that the notification switches the
        // state and does not merely show the view.
        send("chatviewshow");
        EXPECT_FALSE(mediator->tabView()->isVisible());
    }

    // The open class's third tab comes and goes.
    if (c.handsUpList) {
        // The notification carries the address of an int: 1 adds the tab, 0 takes it away. Adding
        // it also selects it, hence index 2 of three tabs.
        int show = 1;
        send("hide_or_show_lianmai_tab", &show);
        EXPECT_EQ(mediator->tabView()->count(), 3);
        EXPECT_EQ(mediator->tabView()->currentIndex(), 2);
        EXPECT_EQ(tabText(2), QStringLiteral("raise hand"));

        // The list's page, its co-streaming student, and its signals as notifications.
        LianmaiViewList *list = mediator->handsUpList();
        PublicClassQueryHandsUpUserList page;
        HandsUpUserInfo raised;
        raised.user_id = QStringLiteral("2003");
        raised.nickname = QStringLiteral("Wang Lei");
        page.user_list << raised;
        page.total_num = 1;
        send("lian_mai_query_list", &page);
        // Asserted because the selection checks below need this student in the list.
        ASSERT_EQ(list->shownUsers().size(), 1);
        // The pair holds the user id and whether co-streaming has opened. The list's selection is
        // its inverse: true clears it, false sets it.
        QPair<QString, bool> opened{QStringLiteral("2003"), true};
        send("public_class_lian_mai_success_or_end", &opened);
        EXPECT_FALSE(list->isUserSelected("2003")) << "selected = not opened";
        QPair<QString, bool> closed{QStringLiteral("2003"), false};
        send("public_class_lian_mai_success_or_end", &closed);
        EXPECT_TRUE(list->isUserSelected("2003"));
        // Remembers how many notifications were recorded so far, so that the comparison below sees
        // just those the four signals cause.
        const int from = sent->seen.size();
        // The bool picks between two notifications: true sends the pick with the student's id,
        // false the step down, which carries no id.
        emit list->toStageReq(raised, true);
        emit list->toStageReq(raised, false);
        emit list->queryPage(2);
        emit list->stopLianmaiTask();
        // Equality of string lists covers order as well as content, so the notifications must come
        // in the order of the signals.
        EXPECT_EQ(sent->from(from), (QStringList{"public_class_pick_hands_up_user_to_stage:2003",
                                                 "public_class_let_student_stage_down_btn_clicked",
                                                 "lian_mai_query_hands_up_user_list_req:2",
                                                 "public_class_stop_lianmai_task"}));
        int ended = 0;
        // With 0 the mediator goes back from the hands-up tab to the chat tab, while the tab
        // itself stays.
        send("lian_mai_btn_clicked", &ended);
        EXPECT_EQ(mediator->tabView()->currentIndex(), 0);
        // Selects the third tab again, so that the removal below takes away the current tab and
        // the return to index 0 is really tested.
        mediator->tabView()->setCurrentIndex(2);

        int hide = 0;
        send("hide_or_show_lianmai_tab", &hide);
        EXPECT_EQ(mediator->tabView()->count(), 2);
        EXPECT_EQ(mediator->tabView()->currentIndex(), 0);
    } else {
        // Without a hands-up list the same request must leave the count as it was: 1 stays 1 and 2
        // stays 2.
        int show = 1;
        send("hide_or_show_lianmai_tab", &show);
        EXPECT_EQ(mediator->tabView()->count(), c.tabs) << "no list, no tab of it";
    }

    // Leaving drops the four views, so a pointer to the form, the tab view or a list taken earlier
    // must not be used after this line.
    send("leave_liveroom");
    EXPECT_EQ(mediator->chatForm(), nullptr);
    EXPECT_EQ(mediator->tabView(), nullptr);
    EXPECT_EQ(mediator->userList(), nullptr);
    EXPECT_EQ(mediator->handsUpList(), nullptr);
    EXPECT_EQ(sent->from(0, {"remove_moduleview"}), QStringList{"remove_moduleview:11"});
    // Leaving again: no tab view, and the main window gets a null view it ignores.
    send("leave_liveroom");
    // The filter again starts at 0, so index 1 is the second leave. value() yields an empty string
    // if there is no such entry, which fails the comparison instead of reading past the end.
    EXPECT_EQ(sent->from(0, {"remove_moduleview"}).value(1), QStringLiteral("remove_moduleview:11,null"));
}

// In these rows the user list depends on the user and the hidden start on the class type: the
// three rows of 1001 have a list, and both OVS rows start hidden. The one open-class row is what
// runs the hands-up branch. The tests are numbered 0 to 5 in this order, so a row put in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Rooms, ChatMediatorViews,
    ::testing::Values(ViewsCase{"1002", GlobalEnum::ClassTypeOVN, 1, false, false, false},
                      ViewsCase{"2001", GlobalEnum::ClassTypeOVN, 1, false, false, false},
                      ViewsCase{"1001", GlobalEnum::ClassTypeOVN, 2, true, false, false},
                      ViewsCase{"1001", GlobalEnum::ClassTypeOpen, 2, true, true, false},
                      ViewsCase{"1001", GlobalEnum::ClassTypeOVS, 2, true, false, true},
                      ViewsCase{"2001", GlobalEnum::ClassTypeOVS, 1, false, false, true}));

// Adds nothing to the fixture but a suite name of its own: GoogleTest demands one fixture class
// for the tests of a suite, so these cannot join ChatMediatorViews.
class ChatMediatorRoom : public ChatMediatorTest
{
};

// Takes the service's next sequence number before a step and reads the request types from there
// on, so each comparison covers one step. Lists are compared in order, so requests sent in another
// order fail too.
TEST_F(ChatMediatorRoom, TheFirstAndTheReenterRequestsByRole)
{
    using namespace kodec;
    struct Case
    {
        const char *userId;
        GlobalEnum::ClassType type;
        // Whether the own user is forbidden to chat before the room is entered.
        bool forbidden;
        QList<int> first;
        QList<int> reenter;
    };
    // Shared by users 1001 and 1002. The forbidden student's list has the same seven requests in
    // the same order, with GET_FORBID_CHAT_TIME_REQ added in third place.
    const QList<int> staffFirst{GET_CHAT_RECORD_REQ,      NOTICE_QUERY_REQ,       GET_FORBID_LIST_WITH_INFO_REQ,
                                GET_USER_LIST_REQ,        GET_PRIVILEGE_USER_REQ, GET_FORBID_CHAT_NO_FEEL_USER_LIST_REQ,
                                GET_GROUP_COMPETITION_CONFIG_REQ};
    // After a re-entry 1001 asks for five things and the other two for three: they leave out the
    // forbid list and the user list. The chat record and the group competition settings are not
    // asked for again in any of the cases.
    const QList<Case> cases{
        {"1001", GlobalEnum::ClassTypeOVN, false, staffFirst,
         {GET_FORBID_LIST_WITH_INFO_REQ, GET_USER_LIST_REQ, NOTICE_QUERY_REQ, GET_PRIVILEGE_USER_REQ,
          GET_FORBID_CHAT_NO_FEEL_USER_LIST_REQ}},
        {"1002", GlobalEnum::ClassTypeOVN, false, staffFirst,
         {NOTICE_QUERY_REQ, GET_PRIVILEGE_USER_REQ, GET_FORBID_CHAT_NO_FEEL_USER_LIST_REQ}},
        // A forbidden student of the six-seat class also asks when the own forbid ends.
        {"2001", GlobalEnum::ClassTypeOVS, true,
         {GET_CHAT_RECORD_REQ, NOTICE_QUERY_REQ, GET_FORBID_CHAT_TIME_REQ, GET_FORBID_LIST_WITH_INFO_REQ,
          GET_USER_LIST_REQ, GET_PRIVILEGE_USER_REQ, GET_FORBID_CHAT_NO_FEEL_USER_LIST_REQ,
          GET_GROUP_COMPETITION_CONFIG_REQ},
         {NOTICE_QUERY_REQ, GET_PRIVILEGE_USER_REQ, GET_FORBID_CHAT_NO_FEEL_USER_LIST_REQ}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.userId);
        // GoogleTest runs SetUp and TearDown once for a whole TEST_F, so the loop renews the
        // fixture itself. Otherwise a case would start in the room of the one before.
        if (mediator) {
            TearDown();
            SetUp();
        }
        // Set after the fixture is renewed and before the entry, because the entry's requests
        // depend on it.
        DataSingleton::Instance()->setForbidChat(c.forbidden);
        const int since = service.nextSeq();
        enter(QString::fromLatin1(c.userId), c.type);
        QList<int> first = requestTypes(since);
        // The join belongs to entering the room itself and is not in the expected lists.
        first.removeAll(JOIN_ROOM_REQ);
        EXPECT_EQ(first, c.first);
        // A new mark, so that the requests of the first entry do not count towards the re-entry.
        const int again = service.nextSeq();
        send("reenter_liveroom");
        EXPECT_EQ(requestTypes(again), c.reenter);
    }
}

TEST_F(ChatMediatorRoom, SendingIsThrottledAndRefusedToTheForbidden)
{
    enter(QStringLiteral("1001"));
    ChatForm *form = mediator->chatForm();
    const int since = service.nextSeq();
    // The two signals follow each other directly, so the second falls into the pause that the
    // first one starts.
    emit form->sendMessage(QStringLiteral("first"));
    emit form->sendMessage(QStringLiteral("too soon"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->canSend(); }, 10000)) << "the pause ends";
    emit form->sendMessage(QStringLiteral("later"));
    // Two requests from three signals. That the second one is "later" shows that the message sent
    // too soon was dropped, not kept back and sent after the pause.
    const QJsonArray chats = waitRequests(kodec::CHAT_REQ, 2, since);
    ASSERT_EQ(chats.size(), 2);
    EXPECT_EQ(chats.at(0).toObject().value("body").toObject().value("chat").toObject().value("content").toString(),
              QStringLiteral("first"));
    EXPECT_EQ(chats.at(1).toObject().value("body").toObject().value("chat").toObject().value("content").toString(),
              QStringLiteral("later"));

    // The own id in the forbidden set: nothing leaves, whatever the throttle says.
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->canSend(); }, 10000));
    DataSingleton::Instance()->addForbidChatItem(QStringLiteral("1001"));
    const int after = service.nextSeq();
    emit form->sendMessage(QStringLiteral("forbidden"));
    EXPECT_FALSE(requestTypes(after).contains(kodec::CHAT_REQ));
    // A refused message must not start the pause, so sending is still possible right after it.
    EXPECT_TRUE(mediator->canSend());
}

TEST_F(ChatMediatorRoom, ATeachersLeaveWhileTheOwnUserIsGranted)
{
    struct Case
    {
        GlobalEnum::LiveStatus status;
        // What is sent after the teacher's leave, in order. Both cases take the grant back; the
        // temporary leave is told only once the class has begun.
        QStringList expected;
    };
    const QList<Case> cases{
        {GlobalEnum::LiveBegun,
         {"leave_room_broadcast:1001", "grant_up_down:2001,down,panel,Chen Yu", "teacher_temp_leave_room_broadcast"}},
        {GlobalEnum::LiveNotBegun, {"leave_room_broadcast:1001", "grant_up_down:2001,down,panel,Chen Yu"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.status));
        if (mediator) {
            TearDown();
            SetUp();
        }
        enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVN, c.status);
        // Makes the own user the granted one, without which there would be no grant to take back
        // when the teacher goes.
        DataSingleton::Instance()->setGrantUser(QStringLiteral("2001"));
        // The teacher has to be in the room before leaving it. The mark is taken after this, so
        // the entry's own notifications are not compared.
        control(QStringLiteral("enter"), {{"user_id", "1001"}, {"user_type", 3}});
        const int from = sent->seen.size();
        control(QStringLiteral("leave"), {{"user_id", "1001"}});
        // The leave travels through the service, so its notifications come later. Waiting for "at
        // least" the expected number lets the test go on when there are more, and the full
        // comparison then reports them.
        ASSERT_TRUE(testsupport::waitUntil([&] { return sent->from(from).size() >= c.expected.size(); }, 15000))
            << sent->seen.join(' ').toStdString();
        // Handles what is still under way, so that a surplus notification shows up. This matters
        // most for the class not begun, where a third one would be wrong.
        drain();
        EXPECT_EQ(sent->from(from), c.expected);
    }
}

TEST_F(ChatMediatorRoom, TheStudentsTabFollowsTheCountAndTheReenter)
{
    enter(QStringLiteral("1001"));
    user_size size;
    size.count = 7;
    send("userSize_change", &size);
    EXPECT_EQ(tabText(1), QStringLiteral("Students(7)"));
    EXPECT_EQ(mediator->userList()->totalCount(), 7);
    // A re-entry sets the title back to 0 at once; the 7 from before does not stay until a new
    // count arrives.
    send("reenter_liveroom");
    EXPECT_EQ(tabText(1), QStringLiteral("Students(0)"));
}

TEST_F(ChatMediatorRoom, TheViewsSignalsBecomeNotificationsAndRequests)
{
    enter(QStringLiteral("1001"));
    ChatForm *form = mediator->chatForm();
    UserList *list = mediator->userList();
    // Two marks taken together: one for the recorded notifications, one for the report log, which
    // is read for the reward further down.
    const int from = sent->seen.size();
    const qint64 mark = reportlog::mark();
    emit form->setStuUpDown(QStringLiteral("2001"), QStringLiteral("Chen Yu"), QString(), 1, true);
    emit form->setStuGrant(QStringLiteral("2002"), QStringLiteral("Li Na"), QString(), true);
    // One signal, two notifications: the grant goes down for the first id, without a name, and
    // then up for the second with its nickname. The list's variant does the same, but says "list"
    // and has no nickname.
    emit form->setStuGrantDwonAndUp(QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("Wang Lei"), QString());
    emit list->setStuGrant(QStringLiteral("2004"), true);
    emit list->setStuGrantDwonAndUp(QStringLiteral("2004"), QStringLiteral("2001"));
    emit form->personReward(QStringLiteral("2002"), QStringLiteral("Li Na"));
    emit form->sig_quickSurvey();
    emit form->sig_showPraiselist(true);
    emit form->sig_showPraiselist(false);
    emit form->sig_showGroupPk(true);
    // Ten signals give twelve notifications, as both signals that move a grant give two. The order
    // is compared as well.
    EXPECT_EQ(sent->from(from), (QStringList{
                                    "stage_up_down:2001,1,up",
                                    "grant_up_down:2002,up,panel,Li Na",
                                    "grant_up_down:2002,down,panel",
                                    "grant_up_down:2003,up,panel,Wang Lei",
                                    "grant_up_down:2004,up,list",
                                    "grant_up_down:2004,down,list",
                                    "grant_up_down:2001,up,list",
                                    "open_reward_form_individual:2002,Li Na,2002,0",
                                    "quickSurvey_start",
                                    "praiselist_show",
                                    "praiselist_close",
                                    "set_group_pk_visible:true",
                                }));
    // The panel's grant made the list's granted user; the list's own changed nothing more.
    EXPECT_EQ(list->grantUser().user_id, QStringLiteral("2003"));
    // Narrowed to the reward's own function, since other records with the same flag may lie in the
    // log after the mark.
    const QList<QJsonObject> rewards =
        reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")), QStringLiteral("ChatMediator::slot_personReward"));
    ASSERT_EQ(rewards.size(), 1);
    EXPECT_EQ(rewards.at(0).value("content").toObject().value("userid").toString(), QStringLiteral("2002"));
    EXPECT_EQ(rewards.at(0).value("content").toObject().value("username").toString(), QStringLiteral("Li Na"));

    // The list's page request and the lock reach the service.
    const int since = service.nextSeq();
    emit list->requestUserList(2);
    emit form->sendLockRoom(true);
    const QJsonArray pages = waitRequests(kodec::GET_USER_LIST_REQ, 1, since);
    ASSERT_EQ(pages.size(), 1);
    // The page number from the signal must reach the request unchanged.
    EXPECT_EQ(pages.at(0).toObject().value("body").toObject().value("get_user_list").toObject().value("page_num").toInt(), 2);
    const QJsonArray locks = waitRequests(kodec::CHAT_CONTROL_REQ, 1, since);
    ASSERT_EQ(locks.size(), 1);
    // Checks just that the operation is set to something other than 0, not which value it has.
    EXPECT_NE(locks.at(0).toObject().value("body").toObject().value("chat_control").toObject().value("operation").toInt(), 0);
    EXPECT_TRUE(DataSingleton::Instance()->getForbidRoomChat());
}

TEST_F(ChatMediatorRoom, TheRoomLockShowsTheRoomsStateAfterTheAnswerAndTheBroadcast)
{
    enter(QStringLiteral("2001"));
    MessageInput *input = mediator->chatForm()->messageInput();
    // The editor's visibility inside the entry tells whether the user can write. isVisibleTo asks
    // relative to the entry, so it does not depend on the windows around it.
    const CPlainTextEdit *editor = input->findChild<CPlainTextEdit *>();
    ASSERT_NE(editor, nullptr);
    mediator->tabView()->show();
    // The start has to be an open entry, or the first case would prove nothing.
    ASSERT_TRUE(editor->isVisibleTo(input));
    // The answer's flag is the locked state, the broadcast's the open one.
    struct Case
    {
        const char *name;
        bool flag;
        bool editorShown;
    };
    // The rows alternate between closed and open, starting from an open entry, so every row must
    // change what the one before left. A notification that is ignored therefore fails.
    for (const Case &c : {Case{"forbid_room", true, false}, Case{"forbid_room", false, true},
                          Case{"forbid_room_broacast", false, false}, Case{"forbid_room_broacast", true, true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.flag ? " true" : " false"));
        room_forbid lock;
        lock.flag = c.flag;
        send(c.name, &lock);
        EXPECT_EQ(editor->isVisibleTo(input), c.editorShown);
    }
    // The own user here is a student: the entry followed the last broadcast, while the stored room
    // state stays unlocked.
    EXPECT_FALSE(DataSingleton::Instance()->getForbidRoomChat()) << "only a teacher's state follows the broadcast";
}

TEST_F(ChatMediatorRoom, NoticesThroughTheDialogAndTheirAnswers)
{
    struct Placement
    {
        GlobalEnum::ClassType type;
        bool bottomRight;
    };
    // The open class comes last on purpose to be kept in mind when adding rows: the room and
    // dialog of the last pass are the ones used by the publishing steps after the loop.
    for (const Placement &p : {Placement{GlobalEnum::ClassTypeOVN, false}, Placement{GlobalEnum::ClassTypeOpen, true}}) {
        SCOPED_TRACE(int(p.type));
        if (mediator) {
            TearDown();
            SetUp();
        }
        enter(QStringLiteral("1001"), p.type);
        send("publish_notification");
        // The dialog is there once "publish_notification" has been sent, so it is fetched after
        // that and not after the entry.
        CNotificationPub *dialog = mediator->noticeDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        const QRect top = topWidget.rect();
        const QRect placed = dialog->geometry();
        if (p.bottomRight) {
            // QRect::right() is x + width - 1. In a parent 800 wide it is 799; a dialog 300 wide
            // is put at 799 - 300 = 499 and its own right() is 798, hence the + 1. The bottom
            // works the same way.
            EXPECT_EQ(placed.right() + 1, top.right()) << "x = corner - width";
            EXPECT_EQ(placed.bottom() + 1, top.bottom());
        } else {
            // Centres are whole pixels, so halving odd sizes can shift them a little; 2 pixels are
            // allowed for that.
            EXPECT_NEAR(dialog->mapTo(&topWidget, dialog->rect().center()).x(), top.center().x(), 2);
        }
        send("publish_notification");
        EXPECT_EQ(mediator->noticeDialog(), dialog) << "made once a room";
    }

    // Publishing: the record, the request, the banner, the dialog hidden; the broadcast shows it.
    const int since = service.nextSeq();
    const qint64 mark = reportlog::mark();
    emit mediator->noticeDialog()->sig_publishNotification(QStringLiteral("Homework: page 12"),
                                                           QStringLiteral("https://example.org/hw"));
    // Checked without a wait: the dialog goes away on the signal itself and does not stay for the
    // service's answer.
    EXPECT_FALSE(mediator->noticeDialog()->isVisible());
    const QJsonArray published = waitRequests(kodec::NOTICE_PUBLISH_REQ, 1, since);
    ASSERT_EQ(published.size(), 1);
    const QJsonObject ask = published.at(0).toObject().value("body").toObject().value("notice_publish").toObject();
    EXPECT_EQ(ask.value("notice_content").toString(), QStringLiteral("Homework: page 12"));
    EXPECT_EQ(ask.value("notice_link").toString(), QStringLiteral("https://example.org/hw"));
    const QList<QJsonObject> reported =
        reportlog::withFunction(reportlog::since(mark, QStringLiteral("NOTIFY")), QStringLiteral("ChatMediator::publishNotice"));
    ASSERT_EQ(reported.size(), 1);
    const QJsonObject notice = reported.at(0).value("content").toObject();
    EXPECT_EQ(notice.value("noticename").toString(), QStringLiteral("publish_notification"));
    // Compares just the end of the record, where text and link are joined by "/url:"; what stands
    // before them is left open.
    EXPECT_TRUE(notice.value("noticeargv").toString().endsWith("Homework: page 12/url:https://example.org/hw"))
        << QJsonDocument(notice).toJson().toStdString();
    CNotificationBoard *board = mediator->chatForm()->notificationBoard();
    ASSERT_NE(board, nullptr);
    // The banner depends on the service's reply, so this has to wait, unlike the dialog's hiding
    // above.
    ASSERT_TRUE(testsupport::waitUntil([&] { return board->isVisibleTo(mediator->chatForm()); }, 10000));

    // Each notice notification with result code 0 and otherwise.
    struct NoticeCase
    {
        const char *name;
        int code;
        const char *content;
        // Visibility set before the notification and expected after it. Setting it for each row
        // keeps the rows independent of their order.
        bool before;
        bool after;
    };
    // A code other than 0 leaves the banner as it was, so those rows have equal values. With code
    // 0 a delete hides it and a publish shows it, while the answer to a query goes by the content:
    // empty hides, "Again" shows.
    const QList<NoticeCase> cases{
        {"NOTICE_DELETE_RES", 1, "", true, true},        {"NOTICE_DELETE_RES", 0, "", true, false},
        {"NOTICE_PUBLISH_RES", 1, "", false, false},     {"NOTICE_PUBLISH_RES", 0, "", false, true},
        {"NOTICE_DELETE_BROADCAST", 0, "", true, false}, {"NOTICE_PUBLISH_BROADCAST", 0, "Quiz", false, true},
        {"NOTICE_QUERY_RES", 0, "", true, false},        {"NOTICE_QUERY_RES", 0, "Again", false, true},
    };
    for (const NoticeCase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.code));
        mediator->chatForm()->setNoticeVisible(c.before);
        notification_struct notice;
        notice.code = c.code;
        notice.notice_content = QString::fromLatin1(c.content);
        send(c.name, &notice);
        EXPECT_EQ(board->isVisibleTo(mediator->chatForm()), c.after);
    }
}
