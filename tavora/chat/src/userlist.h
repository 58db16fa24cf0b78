// The teacher's paged list of the room's students, the second tab of the chat's tab view.
#pragma once

#include "userstates.h"

#include <corekit/buttonicon.h>
#include <corekit/imoduleview.h>
#include <wirelink/room_user.h>

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class CBaseUserOperation;
class ClickableLabel;
class QScrollArea;
class QVBoxLayout;
class UserListItem;
struct userlist_change;

// What the list is built for; its owner reads it from the room when it makes the list.
struct UserListSetup
{
    int classType = 1;     // which per-user menu: 1 plain, 2 six-seat, 3 open class; others none
    int localUserType = 3; // 1 student, 2 assistant, 3 teacher
    QWidget *topWidget = nullptr; // parent of the menu; the list itself when null
};

// One page of students at a time, the granted student on top. It talks to no server: every
// action is a signal its owner turns into a request. Changes only edit the page users and mark
// the rows dirty; the rows are rebuilt on the refresh timer's tick (every second), and only
// while the list's tab shows, so a burst of joins costs one rebuild. Every 30th tick asks for
// the current page again, shown or not. The owner keeps the students' states current
// (setUserStates), which the marks, the menu and the forbid and shield directions read.
class UserList : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    static constexpr int kRefreshMs = 1000;
    static constexpr int kRequestEveryTicks = 30;
    static constexpr int kMaxPageUsers = 21; // the page answer's 20 and one join

    explicit UserList(const UserListSetup &setup);
    ~UserList() override;

    void setViewGeometry(int x, int y, int width, int height) override;

    void setCurrentPage(int page);
    void setTotalCount(int count);
    void clearUsers();
    void addUser(room_user info);
    void onUserListChange(const userlist_change &change);
    void removeUser(QString userId);
    void setGrantUser(room_user info);
    void clearGrantUser(room_user info);
    QMap<QString, UserListItem *> rowsById() const;
    void setUserStates(const UserStates &states);

    // Set while the list's tab shows (rows are rebuilt only then); the menu hides with the tab.
    void setActive(bool active);
    void setOperationVisible(bool visible);

    // For the owner's placing and for tests.
    QList<room_user> pageUsers() const;
    room_user grantUser() const;
    int currentPage() const;
    int totalCount() const;
    bool isDirty() const;
    QList<UserListItem *> rows() const; // in the layout's order
    CBaseUserOperation *operationMenu() const;
    ClickableLabel *previousPageButton() const;
    ClickableLabel *nextPageButton() const;
    QScrollArea *scrollArea() const;
    QTimer *refreshTimer();

signals:
    void forbidStuChat(QString user_id, QString nickname, int operation, int nTimeOut = 0);
    void personReward(QString user_id, QString strName);
    void setStuUpDown(QString uid, QString nickname, QString avatarUrl, int device_type, bool up);
    void setStuGrant(QString uid, bool up);
    void setStuGrantDwonAndUp(QString oldUid, QString newUid);
    void requestUserList(int pageNum);
    void setShieldToSpeak(QString user_id, int operation);

public slots:
    void doUserOper(room_user info);

private slots:
    void slot_updateUserItem();

private:
    void makeOperationMenu();
    ClickableLabel *makePageButton(const char *name, const QString &text, ButtonIcon &normal, ButtonIcon &hover);
    void updatePageButtons();
    void addRow(const room_user &info);
    void repaintRow(const QString &userId);
    void onTick();
    void onMenuGrant(QString uid, bool up);
    void onMenuForbid(int seconds);

    UserListSetup m_setup;
    QVBoxLayout *m_pRowsLayout = nullptr;
    QPointer<CBaseUserOperation> m_pOperationMenu; // the top widget's child: it may go first
    ButtonIcon m_nextNormal;
    ButtonIcon m_nextHover;
    ButtonIcon m_preNormal;
    ButtonIcon m_preHover;
    ClickableLabel *m_pNextPage = nullptr;
    ClickableLabel *m_pPrePage = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    QList<room_user> m_pageUsers;
    room_user m_grantUser; // an empty id: nobody
    int m_currentPage = 0;
    int m_totalCount = 0;
    QTimer m_refreshTimer;
    int m_ticks = 0;
    QMap<QString, UserListItem *> m_rowsById;
    bool m_dirty = false;
    bool m_active = false;
    UserStates m_states;
};
