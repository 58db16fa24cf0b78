/*
 * Keeps one page of students plus a separate granted slot, and rebuilds the row widgets from them
 * on a one-second timer. Joins, leaves and new pages edit m_pageUsers and set m_dirty, and
 * slot_updateUserItem() later turns that into rows, while changed states go straight to the rows
 * that exist. A click in a row reaches doUserOper(), which fills and places one shared menu, and
 * the menu's choices leave as signals for the owner. The page number and the states change only
 * when the owner reports them back through the setters.
 */
#include "userlist.h"

#include "chatrules.h"
#include "userlistitem.h"
#include "useroperation.h"
#include "useroperation_open.h"
#include "useroperation_six.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <wirelink/userlist_change.h>

#include <QLayoutItem>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The icon passed in is replaced, so the result lives in the caller's member. Its 100 by 20 size
// is what setViewGeometry() counts on when it places the two buttons.
void paintPageIcon(ButtonIcon &icon, const QString &text, const QColor &colour)
{
    icon = ButtonIcon(100, 20);
    icon.setText(text, QPoint(0, 0), 9, 100, 20, colour, true, false);
    icon.paint();
}

} // namespace

UserList::UserList(const UserListSetup &setup)
    : m_setup(setup)
{
    resize(268, 280);
    auto *content = new QWidget;
    content->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->verticalScrollBar()->setStyleSheet(chatrules::thinScrollBarStyle());
    m_pScrollArea->setWidget(content);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setGeometry(6, 12, width(), height());
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setBackgroundRole(QPalette::Base);
    m_pRowsLayout = new QVBoxLayout(content);
    m_pRowsLayout->setContentsMargins(0, 0, 0, 0);
    // Holds the content widget at the size its rows ask for, so it grows with each row and the
    // scroll area scrolls instead of squeezing the rows.
    m_pRowsLayout->setSizeConstraint(QLayout::SetFixedSize);

    makeOperationMenu();
    // Without a menu (another class type) the list has no page buttons and no timer either.
    if (!m_pOperationMenu)
        return;

    m_pPrePage = makePageButton("m_pPrePage", tr("pre_page"), m_preNormal, m_preHover);
    connect(m_pPrePage, &ClickableLabel::click, this, [this] {
        CoreKit::Instance()->logReport_ACTION(
            {QStringLiteral("UserList::UserList"), QStringLiteral("UserList::m_pPrePage BtnClicked ")});
        // The click only asks for the page. m_currentPage stays as it is until the owner calls
        // setCurrentPage(), so a request that fails leaves the list on its old page number.
        emit requestUserList(m_currentPage - 1);
    });
    m_pNextPage = makePageButton("m_pNextPage", tr("next_page"), m_nextNormal, m_nextHover);
    connect(m_pNextPage, &ClickableLabel::click, this, [this] {
        CoreKit::Instance()->logReport_ACTION(
            {QStringLiteral("UserList::UserList"), QStringLiteral("UserList::m_pNextPage BtnClicked ")});
        emit requestUserList(m_currentPage + 1);
    });

    // The rebuild first, then the count towards the periodic page request.
    connect(&m_refreshTimer, &QTimer::timeout, this, &UserList::slot_updateUserItem);
    connect(&m_refreshTimer, &QTimer::timeout, this, &UserList::onTick);
    m_refreshTimer.start(kRefreshMs);
}

UserList::~UserList()
{
    // The rows are children of the content widget, which goes with the scroll area; the menu
    // is the top widget's child and goes with the list.
    m_rowsById.clear();
    // The QPointer is null if the top widget went first and took the menu with it; deleting null
    // does nothing.
    delete m_pOperationMenu.data();
}

// Builds the menu for the class type and turns its signals into the list's own. For an unlisted
// type it returns with the pointer null, which is what the constructor, setOperationVisible() and
// doUserOper() test for.
void UserList::makeOperationMenu()
{
    QWidget *parent = m_setup.topWidget ? m_setup.topWidget : this;
    switch (m_setup.classType) {
    case 1:
        m_pOperationMenu = new UserOperation(parent);
        break;
    case 2:
        m_pOperationMenu = new UserOperation_Six(parent);
        break;
    case 3:
        m_pOperationMenu = new UserOperation_Open(parent);
        break;
    default:
        return;
    }
    m_pOperationMenu->setLocalTeacher(m_setup.localUserType == 3);
    m_pOperationMenu->move(50, 50);
    m_pOperationMenu->hide();

    connect(m_pOperationMenu, &CBaseUserOperation::award, this,
            [this] { emit personReward(m_pOperationMenu->userId(), m_pOperationMenu->nickname()); });
    connect(m_pOperationMenu, &CBaseUserOperation::forbid, this, [this] { onMenuForbid(0); });
    connect(m_pOperationMenu, &CBaseUserOperation::forbidTime, this, &UserList::onMenuForbid);
    connect(m_pOperationMenu, &CBaseUserOperation::updown, this, &UserList::setStuUpDown);
    connect(m_pOperationMenu, &CBaseUserOperation::grant, this, &UserList::onMenuGrant);
    connect(m_pOperationMenu, &CBaseUserOperation::shieldSpeak, this, [this] {
        const QString uid = m_pOperationMenu->userId();
        // The direction is the opposite of the current state: 0 lifts the shield of a shielded
        // student, 1 shields another. It rests on m_states, so the owner must have handed in
        // current states.
        emit setShieldToSpeak(uid, m_states.isShielded(uid) ? 0 : 1);
    });
}

ClickableLabel *UserList::makePageButton(const char *name, const QString &text, ButtonIcon &normal, ButtonIcon &hover)
{
    paintPageIcon(normal, text, QColor(0, 205, 240));
    paintPageIcon(hover, text, QColor(102, 102, 102));
    auto *button = new ClickableLabel(this, false);
    button->setObjectName(QString::fromLatin1(name));
    // The button gets its own heap copies; the painted originals stay in the list's members.
    button->setIcons(new ButtonIcon(normal), new ButtonIcon(hover), nullptr, nullptr, nullptr, nullptr, nullptr);
    button->setAccessibleName(text);
    return button;
}

void UserList::setViewGeometry(int x, int y, int width, int height)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    resize(width, height);
    m_pScrollArea->resize(width - 12, height - 50);
    // The two buttons and the gap between them take 100 + 10 + 100 = 210 pixels and are centred as
    // one block. For a 268 by 280 view the area is 256 by 230, c is 29, the buttons start at x 29
    // and 139, and buttonsY is 12 + 230 + 13 = 255.
    const int c = (this->width() - 210) / 2;
    const int buttonsY = m_pScrollArea->y() + m_pScrollArea->height() + 13;
    if (m_pPrePage)
        m_pPrePage->move(c, buttonsY);
    if (m_pNextPage)
        m_pNextPage->move(c + 110, buttonsY);
}

void UserList::setCurrentPage(int page)
{
    m_currentPage = page;
    updatePageButtons();
}

void UserList::setTotalCount(int count)
{
    m_totalCount = count;
    updatePageButtons();
}

void UserList::updatePageButtons()
{
    if (m_pPrePage)
        m_pPrePage->setEnabled(chatrules::userListPreviousEnabled(m_currentPage));
    if (m_pNextPage)
        m_pNextPage->setEnabled(chatrules::userListNextEnabled(m_currentPage, m_totalCount));
}

void UserList::clearUsers()
{
    m_pageUsers.clear();
    m_dirty = true;
}

// Takes students only and keeps ids unique across the page list and the granted slot. addRow() and
// the rebuild depend on that, since rows are keyed by id.
void UserList::addUser(room_user info)
{
    if (info.user_type == 3 || info.user_type == 2)
        return;
    if (!m_grantUser.user_id.isEmpty() && info.user_id == m_grantUser.user_id)
        return;
    for (const room_user &user : qAsConst(m_pageUsers)) {
        if (user.user_id == info.user_id)
            return;
    }
    if (m_states.grantType(info.user_id) == 2) {
        // Shown through the granted slot once the server's grant reaches the list.
        m_dirty = true;
        return;
    }
    // A full list drops its oldest entry: with 21 users held, the next join removes the first and
    // goes to the end, so joins between two page answers cannot grow the list without limit.
    if (m_pageUsers.size() >= kMaxPageUsers)
        m_pageUsers.removeFirst();
    m_pageUsers.append(std::move(info));
    m_dirty = true;
}

void UserList::onUserListChange(const userlist_change &change)
{
    if (m_setup.classType == 3 || change.user_type == 3 || change.user_type == 2)
        return;
    // Zero is a join; any other value takes the user out, by id alone.
    if (change.change_type != 0) {
        removeUser(change.user_id);
        return;
    }
    room_user info;
    info.user_id = change.user_id;
    info.nickname = change.nickname;
    info.avatar_url = change.avatar_url;
    info.user_type = change.user_type;
    info.device_type = change.device_type;
    addUser(std::move(info));
}

// Takes the user out of the page and, if it held the grant, out of the granted slot as well. An id
// found in neither leaves the rows clean, so no rebuild follows.
void UserList::removeUser(QString userId)
{
    const int before = m_pageUsers.size();
    m_pageUsers.erase(std::remove_if(m_pageUsers.begin(), m_pageUsers.end(),
                                     [&](const room_user &user) { return user.user_id == userId; }),
                      m_pageUsers.end());
    if (m_pageUsers.size() != before)
        m_dirty = true;
    if (!userId.isEmpty() && userId == m_grantUser.user_id) {
        // A leaving student's grant is also withdrawn by request. The signal goes out before the
        // slot is emptied, so a directly connected receiver still finds the student in
        // grantUser().
        emit setStuGrant(userId, false);
        m_grantUser = room_user();
        m_dirty = true;
    }
}

void UserList::setGrantUser(room_user info)
{
    // The first granted student keeps the slot until clearGrantUser() or removeUser() empties it,
    // so on a swap the old one has to be cleared before the new one is set.
    if (!m_grantUser.user_id.isEmpty())
        return;
    m_pageUsers.erase(std::remove_if(m_pageUsers.begin(), m_pageUsers.end(),
                                     [&](const room_user &user) { return user.user_id == info.user_id; }),
                      m_pageUsers.end());
    m_grantUser = info;
    repaintRow(info.user_id);
}

void UserList::clearGrantUser(room_user info)
{
    m_grantUser = room_user();
    repaintRow(info.user_id);
}

// Updates the existing row without a rebuild. An id that has no row is ignored.
void UserList::repaintRow(const QString &userId)
{
    if (UserListItem *row = m_rowsById.value(userId, nullptr))
        row->update();
}

QMap<QString, UserListItem *> UserList::rowsById() const
{
    return m_rowsById;
}

// Keeps a copy for the menu and for rows built later, and hands the states to the rows that exist
// now, so marks change without waiting for a rebuild.
void UserList::setUserStates(const UserStates &states)
{
    m_states = states;
    for (UserListItem *row : qAsConst(m_rowsById))
        row->setUserStates(states);
}

// Showing the tab does not rebuild by itself; changes gathered while it was hidden appear at the
// next tick, within about a second.
void UserList::setActive(bool active)
{
    m_active = active;
}

void UserList::setOperationVisible(bool visible)
{
    if (m_pOperationMenu)
        m_pOperationMenu->setVisible(visible);
}

void UserList::slot_updateUserItem()
{
    if (!m_active || !m_dirty)
        return;
    for (UserListItem *row : qAsConst(m_rowsById)) {
        // Each row leaves the layout before it is deleted. Only rows held by the map are deleted
        // here, which is why every row must be registered in it under its own id.
        m_pRowsLayout->removeWidget(row);
        delete row;
    }
    m_rowsById.clear();
    // The granted student is added first and so becomes the top row; the page users follow in
    // their stored order.
    if (!m_grantUser.user_id.isEmpty())
        addRow(m_grantUser);
    for (const room_user &user : qAsConst(m_pageUsers))
        addRow(user);
    // Colours follow the position in the layout, not the user: row 0 is light blue, row 1 white,
    // row 2 light blue again.
    for (int i = 0; i < m_pRowsLayout->count(); ++i) {
        if (auto *row = qobject_cast<UserListItem *>(m_pRowsLayout->itemAt(i)->widget()))
            row->setBackgroundColor(i % 2 ? QColor(255, 255, 255) : QColor(244, 251, 255));
    }
    m_dirty = false;
}

void UserList::addRow(const room_user &info)
{
    auto *row = new UserListItem(m_setup.localUserType);
    connect(row, &UserListItem::userOper, this, &UserList::doUserOper);
    row->setUserStates(m_states);
    row->setUserInfo(info);
    m_rowsById.insert(info.user_id, row);
    m_pRowsLayout->addWidget(row);
}

void UserList::onTick()
{
    // The counter runs whether the tab shows or not: 30 ticks of 1000 ms make one request about
    // every 30 seconds.
    if (++m_ticks < kRequestEveryTicks)
        return;
    m_ticks = 0;
    emit requestUserList(m_currentPage);
}

// Works only as the slot of a row's signal: sender() supplies the row to place the menu beside,
// and a direct call finds none and returns.
void UserList::doUserOper(room_user info)
{
    auto *row = qobject_cast<UserListItem *>(sender());
    if (!row || !m_pOperationMenu)
        return;
    const bool teacher = m_setup.localUserType == 3;
    const QPoint at(230, chatrules::userListMenuOffsetY(m_setup.classType, teacher, int(info.device_type)));
    QWidget *reference = m_pOperationMenu->parentWidget();
    m_pOperationMenu->raise();
    // The point is given in row coordinates but the menu moves in its parent's, so it goes through
    // global coordinates; this holds wherever the list is scrolled.
    m_pOperationMenu->move(reference->mapFromGlobal(row->mapToGlobal(at)));
    m_pOperationMenu->setUserStates(m_states);
    m_pOperationMenu->setUserInfo(info);
    m_pOperationMenu->show();
}

void UserList::onMenuForbid(int seconds)
{
    const QString uid = m_pOperationMenu->userId();
    // A forbidden student gets 0, which lifts the ban, and any other gets 1. The plain menu entry
    // passes 0 seconds, the timed one its own number.
    emit forbidStuChat(uid, m_pOperationMenu->nickname(), m_states.isForbidden(uid) ? 0 : 1, seconds);
}

void UserList::onMenuGrant(QString uid, bool up)
{
    // The menu's row is found by the menu user's id: the rows may have been rebuilt since the
    // menu opened, and a remembered layout index would then name another row or none.
    UserListItem *row = m_rowsById.value(m_pOperationMenu->userId(), nullptr);
    if (up) {
        if (row) {
            m_pRowsLayout->removeWidget(row);
            // Moves the row to the top at once, ahead of the next rebuild.
            m_pRowsLayout->insertWidget(0, row);
        }
        // With nobody granted this is a plain grant. If "a" holds the grant and "b" is chosen, one
        // signal carries both ids, so the owner can take down the one and bring up the other
        // together.
        if (m_grantUser.user_id.isEmpty())
            emit setStuGrant(uid, true);
        else
            emit setStuGrantDwonAndUp(m_grantUser.user_id, uid);
    } else if (!uid.isEmpty() && uid == m_grantUser.user_id) {
        emit setStuGrant(uid, false);
    }
    if (row)
        row->update();
}

QList<room_user> UserList::pageUsers() const
{
    return m_pageUsers;
}

room_user UserList::grantUser() const
{
    return m_grantUser;
}

int UserList::currentPage() const
{
    return m_currentPage;
}

int UserList::totalCount() const
{
    return m_totalCount;
}

bool UserList::isDirty() const
{
    return m_dirty;
}

// Walks the layout rather than m_rowsById, because the map is sorted by user id and not by what is
// on screen.
QList<UserListItem *> UserList::rows() const
{
    QList<UserListItem *> rows;
    for (int i = 0; i < m_pRowsLayout->count(); ++i) {
        if (auto *row = qobject_cast<UserListItem *>(m_pRowsLayout->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

CBaseUserOperation *UserList::operationMenu() const
{
    return m_pOperationMenu;
}

ClickableLabel *UserList::previousPageButton() const
{
    return m_pPrePage;
}

ClickableLabel *UserList::nextPageButton() const
{
    return m_pNextPage;
}

QScrollArea *UserList::scrollArea() const
{
    return m_pScrollArea;
}

QTimer *UserList::refreshTimer()
{
    return &m_refreshTimer;
}
