/*
 * Connects the chat's views to the application's notifications and to the chat proxy. A
 * notification arrives in handleNotification, is matched by name in the interests table, and its
 * handler updates whichever views exist; afterwards the student states are read again and handed
 * to the views. In the other direction the slots turn the views' signals into proxy requests or
 * new notifications. The views may be absent, so handlers test their pointers before use.
 * DataSingleton holds the shared class state, and the proxy remembers whether the chat view is
 * shown.
 */
#include "chatmediator.h"

#include "chatform.h"
#include "chatinterests.h"
#include "chatproxy.h"
#include "chatrules.h"
#include "chatuserlistview.h"
#include "cnotificationpub.h"
#include "userlist.h"
#include "userstates.h"

#include <app/appnotifications.h>
#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <video/lianmaiviewlist.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kSendPauseMs = 1000;

// Gives an empty string while there is no context or no join information, so callers need no null
// check.
QString ownUserId()
{
    const Mirrow *context = Mirrow::getInstance();
    return context && context->m_pJoinRoomInfo ? context->m_pJoinRoomInfo->user_id : QString();
}

// The list takes room_user records, so the grant's identity fields are copied over and the device
// type is set to 0.
room_user userOf(const grant_user_info &grant)
{
    room_user user;
    user.user_id = grant.user_id;
    user.nickname = grant.nickname;
    user.avatar_url = grant.avatar_url;
    user.device_type = 0;
    return user;
}

// The count fills the placeholder after translation: 12 gives Students(12) in the untranslated
// text.
QString studentsTabText(qint64 count)
{
    return QCoreApplication::translate("ChatMediator", "Students(%1)").arg(count);
}

} // namespace

// The constructor subscribes from this table and handleNotification dispatches from it, so one new
// line is enough for both. The table is built on the first call and shared from then on.
const QVector<ChatMediator::Interest> &ChatMediator::interests()
{
    using namespace notify;
    static const QVector<Interest> table{
        {EnterLiveroom::name, &ChatMediator::onEnterLiveroom},
        {LeaveLiveroom::name, &ChatMediator::onLeaveLiveroom},
        {ChatMessage::name, &ChatMediator::onChatMessage},
        {ChatRecord::name, &ChatMediator::onChatRecord},
        {ChatForbid::name, &ChatMediator::onChatForbid},
        {GetUserlist::name, &ChatMediator::onGetUserlist},
        {UserlistChange::name, &ChatMediator::onUserlistChange},
        {UserSizeChange::name, &ChatMediator::onUserSizeChange},
        {ForbidRoom::name, &ChatMediator::onForbidRoom},
        {ForbidRoomBroacast::name, &ChatMediator::onForbidRoomBroacast},
        {AddGrantUserToList::name, &ChatMediator::onAddGrantUserToList},
        {ChatViewShow::name, &ChatMediator::onChatViewShow},
        {ReenterLiveroom::name, &ChatMediator::onReenterLiveroom},
        {GrantUpDown::name, &ChatMediator::onGrantUpDown},
        {AddTipsToChatForm::name, &ChatMediator::onAddTips},
        {LoadForbid::name, &ChatMediator::onLoadForbid},
        {GrantPrivilege::name, &ChatMediator::onNothing},
        {RevokePrivilege::name, &ChatMediator::onNothing},
        {PublishNotification::name, &ChatMediator::onPublishNotification},
        {ReceiveNotification::name, &ChatMediator::onReceiveNotification},
        {NoticePublishBroadcast::name, &ChatMediator::onNoticePublishBroadcast},
        {NoticePublishRes::name, &ChatMediator::onNoticePublishRes},
        {NoticeDeleteBroadcast::name, &ChatMediator::onNoticeDeleteBroadcast},
        {NoticeDeleteRes::name, &ChatMediator::onNoticeDeleteRes},
        {NoticeQueryRes::name, &ChatMediator::onNoticeQueryRes},
        {RefreshShieldSpeak::name, &ChatMediator::onRefreshShieldSpeak},
        {MyForbiddedDuration::name, &ChatMediator::onMyForbiddedDuration},
        {UpdateShieldSpeakerStatus::name, &ChatMediator::onUpdateShieldSpeakerStatus},
        {LianMaiBtnClicked::name, &ChatMediator::onLianMaiBtnClicked},
        {LianMaiQueryList::name, &ChatMediator::onLianMaiQueryList},
        {HideOrShowLianmaiTab::name, &ChatMediator::onHideOrShowLianmaiTab},
        {PublicClassLianMaiSuccessOrEnd::name, &ChatMediator::onLianMaiSuccessOrEnd},
        {GetGroupCompetitionConfigRes::name, &ChatMediator::onGroupCompetitionConfig},
        {SetGroupPkBtnSelected::name, &ChatMediator::onGroupPkBtnSelected},
    };
    return table;
}

ChatMediator::ChatMediator()
    : QObject(nullptr)
    , Mediator(QStringLiteral("ChatMediator"))
{
    for (const Interest &interest : interests())
        appendNotification(QString::fromLatin1(interest.name), 0);
    m_pSendTimer = new QTimer(this);
    connect(m_pSendTimer, &QTimer::timeout, this, &ChatMediator::slot_changeTimeOut);
    // The proxy must be registered by now, since it is looked up just this once. If it is not
    // found the pointer stays null, and the methods that use it check for that.
    m_pChatProxy = dynamic_cast<ChatProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("ChatProxy")));
}

ChatMediator::~ChatMediator()
{
    // The views are the main window's to remove; only the countdowns are ours.
    qDeleteAll(m_forbidTimers);
}

void ChatMediator::handleNotification(INotification *notification)
{
    if (!notification)
        return;
    // The name is taken once and compared with the table in order; the first match ends the
    // search.
    const QString name = notification->getName();
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("ChatMediator::handleNotification"), name});
    for (const Interest &interest : interests()) {
        if (name == QLatin1String(interest.name)) {
            (this->*interest.handler)(notification);
            break;
        }
    }
    // Runs after the handler so that changes it made to the shared state reach the views in the
    // same pass. It also runs for notifications whose handler does nothing.
    refreshUserStates();
}

ChatForm *ChatMediator::chatForm() const { return m_pChatForm; }
ChatUserListView *ChatMediator::tabView() const { return m_pChatUserListView; }
UserList *ChatMediator::userList() const { return m_pUserList; }
LianmaiViewList *ChatMediator::handsUpList() const { return m_pLianmaiViewList; }
CNotificationPub *ChatMediator::noticeDialog() const { return m_pNotificationPub; }
QMap<QString, ChatMediator::Countdown> ChatMediator::forbidCountdowns() const { return m_forbidCountdowns; }
bool ChatMediator::canSend() const { return m_bCanSend; }

// Both views get the same snapshot, so the chat's menu and the student list agree on who is
// forbidden, shielded or granted. With neither view there is nothing to update and no snapshot is
// taken.
void ChatMediator::refreshUserStates()
{
    if (!m_pChatForm && !m_pUserList)
        return;
    const UserStates states = UserStates::of(*DataSingleton::Instance());
    if (m_pChatForm)
        m_pChatForm->setUserStates(states);
    if (m_pUserList)
        m_pUserList->setUserStates(states);
}

// -- messages -------------------------------------------------------------------------------

void ChatMediator::onChatMessage(INotification *n)
{
    const chatContext *message = notify::bodyOf<notify::ChatMessage>(n);
    if (!message)
        return;
    // In this class type a message that arrives while the chat view is hidden is also announced,
    // going by the proxy's flag and not by the widget's visibility.
    if (DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOVS && m_pChatProxy
        && !m_pChatProxy->isChatViewShown())
        notify::send<notify::ReceiveNewChat>();
    if (m_pChatForm) {
        // Showing and storing are separate calls because addMessage may skip the row, for the
        // teacher-only filter or a list scrolled up; the stored copy is there for the replay.
        m_pChatForm->addMessage(message->user_id, message->nickname, message->content, message->avatar_url,
                                int(message->user_type), int(message->device_type));
        m_pChatForm->storeMessage(message->user_id, message->nickname, message->content, message->avatar_url,
                                  int(message->user_type), int(message->device_type));
    }
}

void ChatMediator::onChatRecord(INotification *n)
{
    if (const chatRecord *record = notify::bodyOf<notify::ChatRecord>(n); record && m_pChatForm)
        m_pChatForm->addChatRecord(*record);
}

// Text is dropped without a message to the user when the local user is forbidden, when the pause
// is still running or when there is no proxy. After a send at 0 ms, one at 400 ms is dropped and
// one at 1100 ms goes out, as the timer opens sending again after 1000 ms.
void ChatMediator::slot_receiveMessage(QString text)
{
    if (DataSingleton::Instance()->getForbidChatSet().contains(ownUserId()))
        return;
    if (!m_bCanSend || !m_pChatProxy)
        return;
    m_pChatProxy->sendChatMessage(text);
    m_bCanSend = false;
    m_pSendTimer->start(kSendPauseMs);
}

// Serves the panel's request for history, such as page 1 of 200 when the teacher-only filter goes
// on; the records come back through onChatRecord.
void ChatMediator::slot_receiveRequireMessage(int page, int pageSize)
{
    if (m_pChatProxy)
        m_pChatProxy->getChatRecord(page, pageSize);
}

void ChatMediator::slot_changeTimeOut()
{
    m_bCanSend = true;
    // The timer repeats by default, so it is stopped here to make each send start one full pause.
    m_pSendTimer->stop();
}

void ChatMediator::onAddTips(INotification *n)
{
    if (const QString *text = notify::bodyOf<notify::AddTipsToChatForm>(n); text && m_pChatForm)
        m_pChatForm->addTip(*text);
}

// GrantPrivilege and RevokePrivilege are observed for the refresh that follows each handler; they
// need no work of their own.
void ChatMediator::onNothing(INotification *) {}

// -- the user list ----------------------------------------------------------------------------

void ChatMediator::onGetUserlist(INotification *n)
{
    const user_list *page = notify::bodyOf<notify::GetUserlist>(n);
    // A missing body leaves the list as it is, whereas a page without users empties it.
    if (!page || !m_pUserList)
        return;
    m_pUserList->setCurrentPage(int(page->current_page));
    // Each page replaces the one before it, so the old users go before the new ones are added.
    m_pUserList->clearUsers();
    for (const room_user &user : page->users)
        m_pUserList->addUser(user);
}

// The total goes to two places: the student list, and the title of tab 1, where setTabs puts that
// list.
void ChatMediator::onUserSizeChange(INotification *n)
{
    const user_size *size = notify::bodyOf<notify::UserSizeChange>(n);
    if (!size)
        return;
    if (m_pUserList)
        m_pUserList->setTotalCount(int(size->count));
    if (m_pChatUserListView)
        m_pChatUserListView->setTabText(studentsTabText(size->count), 1);
}

// -- the room's lock --------------------------------------------------------------------------

// The answer's flag is the locked state, the broadcast's the open one: both show the state the
// room is in, on the tool bar and on the entry alike.
void ChatMediator::onForbidRoom(INotification *n)
{
    const room_forbid *lock = notify::bodyOf<notify::ForbidRoom>(n);
    if (!lock || !m_pChatForm)
        return;
    // The flag is used as it comes: true locks the tool bar and the entry and adds the locked
    // notice. The empty names are fine because a room notice concerns no single student.
    m_pChatForm->setRoomLocked(lock->flag);
    m_pChatForm->addForbidNotice(true, lock->flag, QString(), QString());
}

void ChatMediator::onForbidRoomBroacast(INotification *n)
{
    const room_forbid *open = notify::bodyOf<notify::ForbidRoomBroacast>(n);
    if (!open)
        return;
    // A teacher's client also records the lock in the shared state, negated because the broadcast
    // says open: a flag of false is stored as forbidden.
    if (DataSingleton::Instance()->isTeacher())
        DataSingleton::Instance()->setForbidRoomChat(!open->flag);
    if (m_pChatForm) {
        // The same negation as above: a flag of false shows the room as locked.
        m_pChatForm->setRoomLocked(!open->flag);
        m_pChatForm->addForbidNotice(true, !open->flag, QString(), QString());
    }
}

// Records the wish and sends the request; the panel's lock display and the notice follow when
// onForbidRoom gets the answer. The state has to be stored before the request, which reads it
// back.
void ChatMediator::slot_receiveLockRoom(bool lock)
{
    // The answer's "forbid_room" reads the state asked for from the live-class state.
    DataSingleton::Instance()->setForbidRoomChat(lock);
    if (m_pChatProxy)
        m_pChatProxy->setChatControl(DataSingleton::Instance()->getForbidRoomChat());
}

// -- grant, stage, reward ---------------------------------------------------------------------

void ChatMediator::onAddGrantUserToList(INotification *n)
{
    if (const grant_user_info *grant = notify::bodyOf<notify::AddGrantUserToList>(n); grant && m_pUserList)
        m_pUserList->addUser(userOf(*grant));
}

void ChatMediator::onGrantUpDown(INotification *n)
{
    const grant_user_info *grant = notify::bodyOf<notify::GrantUpDown>(n);
    // A change marked handled_by_list is not applied to the student list here, which keeps the
    // list from being changed twice.
    if (!grant || grant->handled_by_list || !m_pUserList)
        return;
    if (grant->granted)
        m_pUserList->setGrantUser(userOf(*grant));
    else
        m_pUserList->clearGrantUser(userOf(*grant));
}

// This mediator observes GrantUpDown too, so the notification also comes back to onGrantUpDown;
// handledByList decides whether the student list is updated there.
void ChatMediator::sendGrantUpDown(const QString &userId, const QString &nickname, const QString &avatarUrl, bool up,
                                   bool handledByList)
{
    grant_user_info grant;
    grant.user_id = userId;
    grant.nickname = nickname;
    grant.avatar_url = avatarUrl;
    grant.type = 1;
    grant.granted = up;
    grant.handled_by_list = handledByList;
    // The body is a local variable and its address is sent, so a receiver that needs the data
    // after this method returns must copy it.
    notify::send<notify::GrantUpDown>(&grant);
}

void ChatMediator::sendStageUpDown(const QString &userId, int deviceType, bool up)
{
    stage_oper stage;
    stage.user_id = userId;
    stage.device_type = deviceType;
    stage.up = up;
    // As with the grant, the body lives only until this method returns.
    notify::send<notify::StageUpDown>(&stage);
}

// Choosing the award gives nothing yet: it opens the individual reward form for the student. The
// id is sent in msg as well as in user_id.
void ChatMediator::slot_personReward(QString user_id, QString strUserName)
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("userid"), QStringLiteral("username")},
                                   {QStringLiteral("ChatMediator::slot_personReward"), user_id, strUserName},
                                   QStringLiteral("FLAG"));
    reward_individual_to_who who;
    who.code = 0;
    who.msg = user_id;
    who.nickname = strUserName;
    who.user_id = user_id;
    notify::send<notify::OpenRewardFormIndividual>(&who);
}

// -- the tab view -----------------------------------------------------------------------------

void ChatMediator::onChatViewShow(INotification *)
{
    if (!m_pChatProxy)
        return;
    // The notification is a toggle and its body is not read. The proxy's flag decides the
    // direction and flips even when there is no tab view, so it stays in step with the requests.
    if (m_pChatProxy->isChatViewShown()) {
        if (m_pChatUserListView)
            m_pChatUserListView->hide();
        m_pChatProxy->setChatViewShown(false);
    } else {
        if (m_pChatUserListView) {
            m_pChatUserListView->raise();
            m_pChatUserListView->show();
        }
        m_pChatProxy->setChatViewShown(true);
    }
}

// Rebuilds the tabs for at most the requested number of pages, in the fixed order chat, students,
// hands-up list.
void ChatMediator::setTabs(int count)
{
    if (!m_pChatUserListView || !m_pChatForm)
        return;
    // A tab goes only over a page that exists: no list, no tab of it.
    const QList<QWidget *> views{m_pChatForm.data(), m_pUserList.data(), m_pLianmaiViewList.data()};
    int available = 0;
    // Counting stops at the first missing page, because tabs and pages are matched by position.
    // With a chat form and a hands-up list but no student list, one page counts as available.
    while (available < views.size() && views[available])
        ++available;
    // A request for 3 with 2 pages available gives the two-tab set; the lower bound of 1 is met
    // because the chat form was checked above.
    const chatrules::TabSet set = chatrules::tabSet(qBound(1, qMin(count, available), 3));
    const QList<QWidget *> pages = views.mid(0, set.titles.size());
    QStringList titles;
    // The tab set's titles are source texts, so they are translated here, in this class's context.
    for (const QString &title : set.titles)
        titles << QCoreApplication::translate("ChatMediator", title.toUtf8().constData());
    m_pChatUserListView->setTabs(titles, set.widths, pages, 10);
}

// Leaving a tab hides its per-user menu, which would otherwise stay open over the next page: the
// chat's menu may hang on the top widget and not on the page. The student list is also told
// whether it is the active page. Index 2 changes nothing here.
void ChatMediator::onTabIndexClicked(int index)
{
    if (index == 0 && m_pUserList) {
        m_pUserList->setOperationVisible(false);
        m_pUserList->setActive(false);
    } else if (index == 1 && m_pChatForm) {
        m_pChatForm->setOperationMenuVisible(false);
        if (m_pUserList)
            m_pUserList->setActive(true);
    }
}

// -- the open class's hands-up list -----------------------------------------------------------

void ChatMediator::onLianMaiBtnClicked(INotification *n)
{
    // A value of 0 brings the chat tab forward; other values are ignored.
    if (const int *value = notify::bodyOf<notify::LianMaiBtnClicked>(n); value && *value == 0 && m_pChatUserListView)
        m_pChatUserListView->setCurrentIndex(0);
}

void ChatMediator::onLianMaiQueryList(INotification *n)
{
    if (const auto *page = notify::bodyOf<notify::LianMaiQueryList>(n); page && m_pLianmaiViewList)
        m_pLianmaiViewList->setUserList(*page);
}

void ChatMediator::onHideOrShowLianmaiTab(INotification *n)
{
    const int *value = notify::bodyOf<notify::HideOrShowLianmaiTab>(n);
    if (!value)
        return;
    if (*value == 1) {
        // The third tab is requested before index 2 is selected, since the selection refers to the
        // tabs just set.
        setTabs(3);
        if (m_pChatUserListView)
            m_pChatUserListView->setCurrentIndex(2);
        if (m_pLianmaiViewList)
            m_pLianmaiViewList->resetPage();
    } else {
        // Any value other than 1 returns to two tabs and selects the chat.
        setTabs(2);
        if (m_pChatUserListView)
            m_pChatUserListView->setCurrentIndex(0);
    }
}

void ChatMediator::onLianMaiSuccessOrEnd(INotification *n)
{
    if (const auto *change = notify::bodyOf<notify::PublicClassLianMaiSuccessOrEnd>(n); change && m_pLianmaiViewList)
        m_pLianmaiViewList->setUserSelected(!change->second, change->first);
}

// -- the group competition --------------------------------------------------------------------

void ChatMediator::onGroupCompetitionConfig(INotification *n)
{
    if (const auto *config = notify::bodyOf<notify::GetGroupCompetitionConfigRes>(n); config && m_pChatForm)
        m_pChatForm->setGroupPkDisabled(config->config.isEmpty());
}

void ChatMediator::onGroupPkBtnSelected(INotification *n)
{
    // The condition tests the pointer and not the value, so a body of false still reaches the
    // panel and clears the selection.
    if (const bool *selected = notify::bodyOf<notify::SetGroupPkBtnSelected>(n); selected && m_pChatForm)
        m_pChatForm->setGroupPkSelected(*selected);
}
