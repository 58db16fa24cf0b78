// The teacher's paged user list under Xvfb: the page buttons, joins and leaves with the keep
// rule, the granted slot, rows rebuilt only on a tick while shown, the periodic page request,
// the menu's place and its choices, the grant moved from the menu.
#include "chatrules.h"
#include "userlist.h"
#include "userlistitem.h"
#include "useroperation.h"

#include <corekit/clickablelabel.h>
#include <wirelink/userlist_change.h>

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QScrollArea>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The default user type 1 is one that the list shows; the join tests use 2 and 3 for staff, who
// are left out. The device type matters only for where the menu opens.
room_user user(const QString &id, quint32 userType = 1, quint32 deviceType = 0)
{
    room_user u;
    u.user_id = id;
    u.nickname = QStringLiteral("Student ") + id;
    u.avatar_url = QStringLiteral("file:///nowhere.png");
    u.user_type = userType;
    u.device_type = deviceType;
    return u;
}

// A change as the server would send it: change type 0 is a join, 1 a leave.
userlist_change change(const QString &id, quint32 changeType, quint32 userType = 1)
{
    userlist_change c;
    c.user_id = id;
    c.nickname = QStringLiteral("Student ") + id;
    c.user_type = userType;
    c.change_type = changeType;
    return c;
}

// Keeps the order of the users, so the comparisons check the order of the page as well as who is
// in it.
QStringList ids(const QList<room_user> &users)
{
    QStringList out;
    for (const room_user &u : users)
        out << u.user_id;
    return out;
}

QStringList ids(const QList<UserListItem *> &rows)
{
    QStringList out;
    for (const UserListItem *row : rows)
        out << row->userInfo().user_id;
    return out;
}

// The list in the program's top widget, its real timer stopped so that the test drives the ticks.
struct List
{
    explicit List(int classType = 1, int localUserType = 3)
        : window(QSize(700, 600), QColor(Qt::white))
    {
        // The defaults of the constructor stand for the usual case, class type 1 with the local
        // user of type 3; the tests pass another class type where the rules differ.
        UserListSetup setup;
        setup.classType = classType;
        setup.localUserType = localUserType;
        setup.topWidget = &window;
        list = std::make_unique<UserList>(setup);
        // The list now has a parent and an owning pointer. That works because list is declared
        // after window: it is destroyed first and leaves its parent, so it is not deleted twice.
        list->setParent(&window);
        list->move(400, 100);
        list->setViewGeometry(0, 0, 280, 400);
        list->show();
        // With the real timer running, a slow test would get extra ticks. The count of thirty and
        // the checks that nothing is rebuilt before a tick both need this stop.
        list->refreshTimer()->stop();
        testsupport::waitUntil([] { return false; }, 20);
    }
    // One tick of the refresh timer, then the rows' layout settles as it would before a click.
    void tick()
    {
        // Raises the timer's own signal by name, which works on a stopped timer too.
        // QTimer::timeout is a private signal, so the test cannot emit it directly.
        QMetaObject::invokeMethod(list->refreshTimer(), "timeout");
        testsupport::waitUntil([] { return false; }, 20);
    }
    void shownWith(const QStringList &users)
    {
        // The users are added while the list is inactive, so the tick at the end builds all the
        // rows at once.
        for (const QString &id : users)
            list->addUser(user(id));
        list->setActive(true);
        tick();
    }
    // Looked up afresh on each call and null for an unknown id. A rebuild destroys the rows, so a
    // pointer from here is good only until the next tick that rebuilds.
    UserListItem *row(const QString &id) const { return list->rowsById().value(id, nullptr); }
    void openMenuOf(const QString &id)
    {
        // ASSERT leaves only this helper and not the test that called it, so after a failure here
        // the test's own later checks run and may fail too.
        UserListItem *r = row(id);
        ASSERT_NE(r, nullptr) << id.toStdString();
        ASSERT_NE(r->operationButton(), nullptr);
        widgetprobe::click(r->operationButton(), QPoint(15, 10));
        ASSERT_TRUE(list->operationMenu()->isVisible());
        // The menu is one object shared by the rows, so being visible is not enough: it must also
        // have taken this user's id.
        ASSERT_EQ(list->operationMenu()->userId(), id);
    }
    void press(const char *name)
    {
        auto *button = list->operationMenu()->findChild<ClickableLabel *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        widgetprobe::click(button, QPoint(button->width() / 2, 10));
    }

    widgetprobe::Window window;
    std::unique_ptr<UserList> list;
};

} // namespace

TEST(UserListPages, ButtonsByCurrentPageAndTotal)
{
    const struct
    {
        int page, total;
        bool previous, next;
    } cases[] = {
        {1, 0, false, false},  {1, 19, false, false}, {1, 20, false, true}, {2, 20, true, false},
        {2, 39, true, false},  {2, 40, true, true},   {3, 59, true, false}, {3, 60, true, true},
    };
    List l;
    // One list goes through all the cases, so the buttons must be switched back off as well as on,
    // for instance from {1, 20} to {2, 20}.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " of a total " << c.total);
        l.list->setCurrentPage(c.page);
        l.list->setTotalCount(c.total);
        EXPECT_EQ(l.list->previousPageButton()->isEnabled(), c.previous);
        EXPECT_EQ(l.list->nextPageButton()->isEnabled(), c.next);
        // Whole-number division that rounds up total + 1: 19 gives 39 / 20 = 1 page, 20 gives 40 /
        // 20 = 2. That is why a total of exactly 20 already enables the next button on page 1.
        EXPECT_EQ(chatrules::userListPageCount(c.total), (c.total + 1 + 19) / 20);
    }
}

TEST(UserListPages, TheButtonsAskForTheNeighbourPagesAndSitBelowTheList)
{
    List l;
    // A total of 60 makes 80 / 20 = 4 pages, so page 2 has a neighbour on both sides and both
    // buttons are enabled.
    l.list->setCurrentPage(2);
    l.list->setTotalCount(60);
    QSignalSpy requests(l.list.get(), &UserList::requestUserList);
    widgetprobe::click(l.list->previousPageButton(), QPoint(50, 10));
    widgetprobe::click(l.list->nextPageButton(), QPoint(50, 10));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).at(0).toInt(), 1);
    // 3 and not 2, although page 1 was asked for just before: a click only sends the request, and
    // the current page stays 2 until setCurrentPage changes it.
    EXPECT_EQ(requests.at(1).at(0).toInt(), 3);

    // 280 x 400: the scroll area 268 x 350 at (6, 12); the buttons 13 below it, round the middle.
    EXPECT_EQ(l.list->size(), QSize(280, 400));
    EXPECT_EQ(l.list->scrollArea()->geometry(), QRect(6, 12, 268, 350));
    EXPECT_EQ(l.list->previousPageButton()->pos(), QPoint(35, 375));
    EXPECT_EQ(l.list->nextPageButton()->pos(), QPoint(145, 375));
}

TEST(UserListJoins, StaffNeverListedAndTheOpenClassIgnoresChanges)
{
    List l;
    // Staff come by both ways in, addUser and a change message, because both must leave them out.
    l.list->addUser(user(QStringLiteral("1001"), 3));
    l.list->addUser(user(QStringLiteral("1002"), 2));
    l.list->onUserListChange(change(QStringLiteral("1003"), 0, 3));
    l.list->onUserListChange(change(QStringLiteral("1004"), 0, 2));
    EXPECT_TRUE(l.list->pageUsers().isEmpty());
    // A refused user must not mark the list dirty, or the next tick would rebuild the rows for
    // nothing.
    EXPECT_FALSE(l.list->isDirty());

    l.list->onUserListChange(change(QStringLiteral("2001"), 0));
    EXPECT_EQ(ids(l.list->pageUsers()), QStringList{"2001"});
    l.list->onUserListChange(change(QStringLiteral("2001"), 1));
    EXPECT_TRUE(l.list->pageUsers().isEmpty());

    // In class type 3 addUser still fills the page; only the change messages are ignored, so the
    // user added first stays even after the leave.
    List open(3);
    open.list->addUser(user(QStringLiteral("2001")));
    open.list->onUserListChange(change(QStringLiteral("2002"), 0));
    open.list->onUserListChange(change(QStringLiteral("2001"), 1));
    EXPECT_EQ(ids(open.list->pageUsers()), QStringList{"2001"}) << "neither the join nor the leave";
}

TEST(UserListJoins, DuplicatesAndTheGrantedChangeNothingAndAFullPagePushesTheOldestOut)
{
    List l;
    l.list->addUser(user(QStringLiteral("2001")));
    l.list->setGrantUser(user(QStringLiteral("2002")));
    l.list->setActive(true);
    // Adding a user and setting the granted one mark the list dirty. This tick rebuilds the rows
    // and clears the mark, so that the checks below see only what the repeated joins do.
    l.tick();
    ASSERT_FALSE(l.list->isDirty());

    l.list->onUserListChange(change(QStringLiteral("2001"), 0));
    l.list->onUserListChange(change(QStringLiteral("2002"), 0));
    EXPECT_EQ(ids(l.list->pageUsers()), QStringList{"2001"});
    EXPECT_FALSE(l.list->isDirty()) << "nothing to rebuild";

    // Granted by the server's word before the list heard it: shown through the slot, not the page.
    UserStates states;
    // The states now name 2003 while the slot was filled with 2002. addUser must look at the
    // states as well, or 2003 would get a row in the page.
    states.grantUser = QStringLiteral("2003");
    l.list->setUserStates(states);
    l.list->addUser(user(QStringLiteral("2003")));
    EXPECT_EQ(ids(l.list->pageUsers()), QStringList{"2001"});
    EXPECT_TRUE(l.list->isDirty());

    QStringList expected{"2001"};
    // 2001 and these twenty make 21, which fills the page exactly, so no one has been pushed out
    // when the size is checked.
    for (int i = 0; i < 20; ++i) {
        const QString id = QString::number(3000 + i);
        l.list->addUser(user(id));
        expected << id;
    }
    ASSERT_EQ(l.list->pageUsers().size(), UserList::kMaxPageUsers);
    // The twenty-second user pushes out 2001, the first one added. The page keeps the order of
    // arrival, which is what makes its first entry the oldest.
    l.list->addUser(user(QStringLiteral("4000")));
    expected.removeFirst();
    expected << QStringLiteral("4000");
    EXPECT_EQ(ids(l.list->pageUsers()), expected) << "the oldest goes, 21 stay";
}

TEST(UserListJoins, TheGrantedStudentLeavingGivesTheGrantBackOnce)
{
    List l;
    l.list->addUser(user(QStringLiteral("2001")));
    l.list->addUser(user(QStringLiteral("2002")));
    // 2002 is already in the page, so setting the grant has to take it out there, or the student
    // would have two rows.
    l.list->setGrantUser(user(QStringLiteral("2002")));
    EXPECT_EQ(ids(l.list->pageUsers()), QStringList{"2001"}) << "the granted never stands in the page";
    EXPECT_EQ(l.list->grantUser().user_id, QStringLiteral("2002"));
    l.list->setGrantUser(user(QStringLiteral("2001")));
    EXPECT_EQ(l.list->grantUser().user_id, QStringLiteral("2002")) << "one holder at a time";

    QSignalSpy grants(l.list.get(), &UserList::setStuGrant);
    l.list->onUserListChange(change(QStringLiteral("2002"), 1));
    // The first leave empties the slot and gives the grant back. The second finds 2002 in neither
    // slot nor page and must send nothing.
    l.list->onUserListChange(change(QStringLiteral("2002"), 1));
    ASSERT_EQ(grants.size(), 1);
    EXPECT_EQ(grants.at(0).at(0).toString(), QStringLiteral("2002"));
    EXPECT_FALSE(grants.at(0).at(1).toBool());
    EXPECT_TRUE(l.list->grantUser().user_id.isEmpty());
    EXPECT_TRUE(l.list->isDirty());
}

TEST(UserListRows, RebuiltOnlyWhileShownAndDirtyOncePerTick)
{
    List l;
    l.list->addUser(user(QStringLiteral("2001")));
    l.list->addUser(user(QStringLiteral("2002")));
    l.list->setGrantUser(user(QStringLiteral("2003")));
    // The list is dirty but not active, so this tick builds nothing and has to leave the mark set;
    // the next tick after setActive depends on it.
    l.tick();
    EXPECT_TRUE(l.list->rows().isEmpty()) << "the chat tab shows";

    // The first tick after the list's tab is chosen shows everything, the granted on top.
    l.list->setActive(true);
    l.tick();
    EXPECT_EQ(ids(l.list->rows()), (QStringList{"2003", "2001", "2002"}));
    EXPECT_FALSE(l.list->isDirty());
    const QList<UserListItem *> rows = l.list->rows();
    // The colours alternate by position, with the tint on rows 0 and 2 and white on row 1. The
    // granted row gets its tint for being first, so a new order changes the colours.
    EXPECT_EQ(rows.at(0)->backgroundColor(), QColor(244, 251, 255));
    EXPECT_EQ(rows.at(1)->backgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(rows.at(2)->backgroundColor(), QColor(244, 251, 255));
    // The keys of the map come sorted by id, unlike the rows, where 2003 stands first.
    EXPECT_EQ(l.list->rowsById().keys(), (QList<QString>{"2001", "2002", "2003"}));

    // A burst of changes: nothing until the tick, which rebuilds once; a tick without changes keeps the rows.
    QPointer<UserListItem> kept = l.row(QStringLiteral("2001"));
    l.list->addUser(user(QStringLiteral("2004")));
    l.list->removeUser(QStringLiteral("2002"));
    EXPECT_EQ(ids(l.list->rows()), (QStringList{"2003", "2001", "2002"}));
    l.tick();
    EXPECT_EQ(ids(l.list->rows()), (QStringList{"2003", "2001", "2004"}));
    // 2001 itself did not change, yet its row is a new widget. The QPointer turns null when the
    // old one is destroyed, which must have happened by the end of the tick.
    EXPECT_TRUE(kept.isNull()) << "rebuilt, not edited";
    kept = l.row(QStringLiteral("2001"));
    l.tick();
    EXPECT_FALSE(kept.isNull()) << "nothing dirty, nothing rebuilt";

    // Changes while the chat tab shows appear at the first tick after the list is shown again.
    l.list->setActive(false);
    l.list->addUser(user(QStringLiteral("2005")));
    l.tick();
    // Still the three rows from before: while the list is inactive the tick leaves the old rows
    // standing and does not clear them.
    EXPECT_EQ(l.list->rows().size(), 3);
    l.list->setActive(true);
    l.tick();
    EXPECT_EQ(ids(l.list->rows()), (QStringList{"2003", "2001", "2004", "2005"}));

    l.list->clearUsers();
    l.tick();
    // clearUsers empties the page but not the slot, so the granted student keeps a row.
    EXPECT_EQ(ids(l.list->rows()), QStringList{"2003"});
}

TEST(UserListRows, TheCurrentPageIsAskedForEveryThirtiethTickShownOrNot)
{
    List l;
    UserListSetup setup;
    // A second list, because the one in the helper had its timer stopped. This one shows how the
    // timer starts out: a tick each 1000 ms, so thirty ticks ask for the page about twice a
    // minute.
    UserList running(setup);
    EXPECT_TRUE(running.refreshTimer()->isActive());
    EXPECT_EQ(running.refreshTimer()->interval(), 1000);
    EXPECT_FALSE(running.refreshTimer()->isSingleShot());

    l.list->setCurrentPage(3);
    QSignalSpy requests(l.list.get(), &UserList::requestUserList);
    for (int i = 0; i < 29; ++i)
        l.tick();
    // The request comes on the thirtieth tick, not before. The list is inactive here, so the ticks
    // must count even when they rebuild nothing.
    EXPECT_EQ(requests.size(), 0);
    l.tick();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).at(0).toInt(), 3);
    l.list->setActive(true);
    for (int i = 0; i < 30; ++i)
        l.tick();
    // Thirty more ticks bring exactly one more request, so the count starts again after the first,
    // and being active does not change it.
    EXPECT_EQ(requests.size(), 2);

    // Another class type: no menu, no page buttons, no timer.
    setup.classType = 4;
    UserList none(setup);
    EXPECT_EQ(none.operationMenu(), nullptr);
    EXPECT_EQ(none.previousPageButton(), nullptr);
    EXPECT_FALSE(none.refreshTimer()->isActive());
    // There is no check after this call: it has to lay out a list without page buttons and return,
    // so the layout must allow for the null pointers.
    none.setViewGeometry(0, 0, 280, 400);
}

TEST(UserListMenu, PlacedOverTheRowByClassTypeAndDevice)
{
    const struct
    {
        int classType;
        quint32 device;
        int dy;
    } cases[] = {{1, 0, -64}, {1, 1, -42}, {2, 0, -64}, {2, 2, -42}, {3, 0, -18}, {3, 1, -18}};
    // In class types 1 and 2 device 0 puts the menu 64 above the row's top and the other devices
    // 42; in class type 3 it is 18 whatever the device.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "class type " << c.classType << ", device " << c.device);
        List l(c.classType);
        l.list->addUser(user(QStringLiteral("2001"), 1, c.device));
        l.list->setActive(true);
        l.tick();
        l.openMenuOf(QStringLiteral("2001"));
        UserListItem *row = l.row(QStringLiteral("2001"));
        // The menu's position is in the window's coordinates and the offset in the row's, so the
        // point (230, dy) goes through global coordinates from one to the other.
        EXPECT_EQ(l.list->operationMenu()->pos(), l.window.mapFromGlobal(row->mapToGlobal(QPoint(230, c.dy))));
        l.list->setOperationVisible(false);
        EXPECT_FALSE(l.list->operationMenu()->isVisible());
    }
    // Class type 1 and device 0 would give -64 as in the first case; the false in the middle makes
    // it -18, so it outweighs both.
    EXPECT_EQ(chatrules::userListMenuOffsetY(1, false, 0), -18) << "an assistant's menu";
}

TEST(UserListMenu, ChoicesBecomeTheListsSignalsWithTheDirectionFromTheStates)
{
    List l;
    l.shownWith({QStringLiteral("2001"), QStringLiteral("2002")});
    QSignalSpy forbids(l.list.get(), &UserList::forbidStuChat);
    QSignalSpy rewards(l.list.get(), &UserList::personReward);
    QSignalSpy stages(l.list.get(), &UserList::setStuUpDown);

    l.openMenuOf(QStringLiteral("2002"));
    l.press("m_pForbid");
    UserStates states;
    // From here on the states say that 2002 is forbidden, so the same button has to send the
    // opposite: 1 at the first press, 0 at the second.
    states.forbidden.insert(QStringLiteral("2002"));
    states.classBegun = true;
    l.list->setUserStates(states);
    // Opened again after the states have changed, so the press is made from a menu that was filled
    // with the new states.
    l.openMenuOf(QStringLiteral("2002"));
    l.press("m_pForbid");
    l.openMenuOf(QStringLiteral("2001"));
    l.press("m_pAward");
    l.openMenuOf(QStringLiteral("2001"));
    l.press("m_pGeton");

    ASSERT_EQ(forbids.size(), 2);
    EXPECT_EQ(forbids.at(0), (QList<QVariant>{"2002", "Student 2002", 1, 0})) << "forbid";
    EXPECT_EQ(forbids.at(1), (QList<QVariant>{"2002", "Student 2002", 0, 0})) << "lift";
    ASSERT_EQ(rewards.size(), 1);
    EXPECT_EQ(rewards.at(0), (QList<QVariant>{"2001", "Student 2001"}));
    ASSERT_EQ(stages.size(), 1);
    EXPECT_EQ(stages.at(0).at(0).toString(), QStringLiteral("2001"));
    // The fifth argument is the direction. The states put no one up, so the choice for 2001 must
    // be true.
    EXPECT_TRUE(stages.at(0).at(4).toBool());
}

TEST(UserListMenu, GrantMovesTheMenusRowToTheTopBeforeTheServerAnswers)
{
    const QStringList students{"2001", "2002", "2003"};
    const struct
    {
        const char *what;
        QString holder;
        bool rebuiltInBetween;
    } cases[] = {
        {"nobody holds the grant", QString(), false},
        {"another student holds it", QStringLiteral("2009"), false},
        {"the rows were rebuilt after the menu opened", QStringLiteral("2009"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        List l;
        UserStates states;
        states.classBegun = true;
        states.grantUser = c.holder;
        // The holder has to be known in two places, the states here and the slot below. The states
        // come first, before any row or menu is made.
        l.list->setUserStates(states);
        if (!c.holder.isEmpty())
            l.list->setGrantUser(user(c.holder));
        l.shownWith(students);
        QSignalSpy grants(l.list.get(), &UserList::setStuGrant);
        QSignalSpy moves(l.list.get(), &UserList::setStuGrantDwonAndUp);

        l.openMenuOf(QStringLiteral("2003"));
        if (c.rebuiltInBetween) {
            // A join before the teacher's click: the rows are rebuilt, the new one above 2003.
            l.list->removeUser(QStringLiteral("2001"));
            // Removed and added again, 2001 goes to the end of the page, so 2003 moves from the
            // fourth row to the third while its menu is open. The row that the menu was opened on
            // is destroyed too, so the press must find the row by user id and not by a kept
            // pointer or position.
            l.list->addUser(user(QStringLiteral("2001")));
            l.tick();
            ASSERT_EQ(ids(l.list->rows()), (QStringList{"2009", "2002", "2003", "2001"}));
        }
        l.press("m_pEmpower");

        // No tick since the press: the row moves at once, not with the next rebuild.
        EXPECT_EQ(l.list->rows().first()->userInfo().user_id, QStringLiteral("2003"));
        EXPECT_EQ(l.list->grantUser().user_id, c.holder) << "the holder changes on the server's answer";
        if (c.holder.isEmpty()) {
            ASSERT_EQ(grants.size(), 1);
            // With no holder this is a plain grant: the id and true.
            EXPECT_EQ(grants.at(0), (QList<QVariant>{"2003", true}));
            EXPECT_EQ(moves.size(), 0);
        } else {
            EXPECT_EQ(grants.size(), 0);
            ASSERT_EQ(moves.size(), 1);
            // With a holder a single signal carries both ids, the old holder first, and
            // setStuGrant stays silent. Sending both would ask for the same grant twice.
            EXPECT_EQ(moves.at(0), (QList<QVariant>{c.holder, "2003"}));
        }
    }
}

TEST(UserListMenu, TakingTheGrantBackAsksOnlyForTheHolder)
{
    List l;
    UserStates states;
    states.classBegun = true;
    states.grantUser = QStringLiteral("2001");
    l.list->setUserStates(states);
    l.list->setGrantUser(user(QStringLiteral("2001")));
    l.shownWith({QStringLiteral("2002")});
    QSignalSpy grants(l.list.get(), &UserList::setStuGrant);
    l.openMenuOf(QStringLiteral("2001"));
    // The same button as for granting. Because the states name 2001 as the holder, it now sends
    // false.
    l.press("m_pEmpower");
    ASSERT_EQ(grants.size(), 1);
    EXPECT_EQ(grants.at(0), (QList<QVariant>{"2001", false}));
    // Asking alone changes nothing in the list: 2001 keeps the top row and the slot until
    // clearGrantUser is called below.
    EXPECT_EQ(ids(l.list->rows()), (QStringList{"2001", "2002"}));

    l.list->clearGrantUser(user(QStringLiteral("2001")));
    EXPECT_TRUE(l.list->grantUser().user_id.isEmpty());
}
