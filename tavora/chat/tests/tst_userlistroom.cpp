// The teacher's user list against the classroom service: the students the service plays join
// and leave, the pongs carry the online count, the page buttons ask the service for its pages.
// The test stands where the chat's mediator will: it feeds the list from the proxy's
// notifications and turns the list's page requests into the proxy's.
#include "chattestsupport.h"
#include "userlist.h"
#include "userlistitem.h"

#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/clickablelabel.h>
#include <pulsekit/facade.h>
#include <pulsekit/mediator.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <msg_type.pb.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ListFeeder : public Mediator
{
public:
    ListFeeder(UserList *list, ChatProxy *proxy)
        : Mediator(QStringLiteral("ListFeeder"))
        , m_pList(list)
    {
        appendNotification(notify::nameOf<notify::GetUserlist>(), 0);
        appendNotification(notify::nameOf<notify::UserlistChange>(), 0);
        appendNotification(notify::nameOf<notify::UserSizeChange>(), 0);
        Facade::getInstance()->registerMediator(this);
        QObject::connect(list, &UserList::requestUserList, list, [proxy](int page) { proxy->refreshUserList(page, 20); });
    }
    ~ListFeeder() override { Facade::getInstance()->removeMediator(getMediatorName()); }

    void handleNotification(INotification *n) override
    {
        if (auto *page = notify::bodyOf<notify::GetUserlist>(n)) {
            m_pList->clearUsers();
            m_pList->setCurrentPage(int(page->current_page));
            for (const room_user &user : page->users)
                m_pList->addUser(user);
        } else if (auto *change = notify::bodyOf<notify::UserlistChange>(n)) {
            m_pList->onUserListChange(*change);
        } else if (auto *size = notify::bodyOf<notify::UserSizeChange>(n)) {
            m_pList->setTotalCount(int(size->count));
        }
    }

private:
    UserList *m_pList;
};

QStringList shownIds(const UserList &list)
{
    QStringList ids;
    for (const UserListItem *row : list.rows())
        ids << row->userInfo().user_id;
    return ids;
}

QStringList range(int first, int last)
{
    QStringList ids;
    for (int id = first; id <= last; ++id)
        ids << QString::number(id);
    return ids;
}

} // namespace

class UserListRoom : public chattest::ChatRoomTest
{
};

TEST_F(UserListRoom, StudentsComeAndGoAndThePageButtonsAskTheService)
{
    // 40 more students: with the teacher, the assistant and four students, 46 in the room.
    const QJsonObject filled = control(QStringLiteral("fill_students"), {{"count", 40}});
    ASSERT_EQ(filled.value("in_room").toInt(), 45) << "the teacher is not in yet";
    joinAs(QStringLiteral("1001"));

    widgetprobe::Window window(QSize(400, 500), QColor(Qt::white));
    UserListSetup setup;
    setup.topWidget = &window;
    UserList list(setup);
    list.setParent(&window);
    list.setViewGeometry(0, 0, 280, 460);
    list.show();
    list.setActive(true);
    ListFeeder feeder(&list, proxy.get());

    const int since = service.nextSeq();
    proxy->refreshUserList(1, 20);
    // Page 1 of the service's order: the teacher and the assistant are never listed.
    const QStringList firstPage = QStringList{"2001", "2002", "2003", "2004"} + range(3001, 3014);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownIds(list) == firstPage; }, 15000)) << shownIds(list).join(' ').toStdString();
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.totalCount() == 46; }, 15000)) << "the pong's count";
    EXPECT_FALSE(list.previousPageButton()->isEnabled());
    EXPECT_TRUE(list.nextPageButton()->isEnabled());

    // A student joins and another leaves: both shown at a tick of the list's own timer.
    control(QStringLiteral("enter"), {{"user_id", "4001"}, {"nickname", "Newcomer"}});
    control(QStringLiteral("leave"), {{"user_id", "2002"}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownIds(list).contains("4001") && !shownIds(list).contains("2002"); }, 15000))
        << shownIds(list).join(' ').toStdString();
    EXPECT_EQ(list.rowsById().value("4001")->userInfo().nickname, QStringLiteral("Newcomer"));
    // Staff coming in never shows.
    control(QStringLiteral("enter"), {{"user_id", "1003"}, {"user_type", 2}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.totalCount() == 47; }, 15000)) << "46 - 1 + 2";
    EXPECT_FALSE(shownIds(list).contains("1003"));

    // The next page as the service gives it; then the last, where the next button rests.
    widgetprobe::click(list.nextPageButton(), QPoint(50, 10));
    const QJsonArray asked = waitRequests(kodec::GET_USER_LIST_REQ, 2, since);
    ASSERT_EQ(asked.size(), 2);
    const QJsonObject ask = asked.at(1).toObject().value("body").toObject().value("get_user_list").toObject();
    EXPECT_EQ(ask.value("page_num").toInt(), 2) << QJsonDocument(ask).toJson().toStdString();
    EXPECT_EQ(ask.value("page_size").toInt(), 20);
    // Without 2002, page 2 of the room's order starts at 3016.
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.currentPage() == 2 && shownIds(list) == range(3016, 3035); }, 15000))
        << shownIds(list).join(' ').toStdString();
    EXPECT_TRUE(list.previousPageButton()->isEnabled());
    widgetprobe::click(list.nextPageButton(), QPoint(50, 10));
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.currentPage() == 3; }, 15000));
    EXPECT_FALSE(list.nextPageButton()->isEnabled()) << "47 online: three pages";
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownIds(list).startsWith("3036"); }, 15000))
        << shownIds(list).join(' ').toStdString();
}
