// The chat's mediator in a room: the views made on entering and dropped on leaving, the requests
// of a (re)entered room, a user's leave, and the views' signals.
#include "chatmediator.h"

#include "chatform.h"
#include "chatinterests.h"
#include "chatproxy.h"
#include "chatrules.h"
#include "chatuserlistview.h"
#include "cnotificationpub.h"
#include "userlist.h"

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/datasingleton.h>
#include <video/lianmaiviewlist.h>

#include <mirrow/mirrow.h>

#include <wirelink/joinroominfo.h>

#include <QCoreApplication>

namespace {

const QSize kTabViewSize(280, 345);

const JoinRoomInfo *ownRecord()
{
    const Mirrow *context = Mirrow::getInstance();
    return context ? context->m_pJoinRoomInfo : nullptr;
}

QString ownUserId()
{
    const JoinRoomInfo *own = ownRecord();
    return own ? own->user_id : QString();
}

} // namespace

// Defined here and not in the header, so only this file can use it.
template <class View>
void ChatMediator::dropView(QPointer<View> &view)
{
    // Deletion waits for the event loop, since the call may come from within one of the view's own
    // signals. Until then the view is hidden, and its signals are cut so that they no longer reach
    // the mediator. Clearing the pointer at once makes the other handlers treat the view as gone.
    if (!view)
        return;
    view->hide();
    view->disconnect();
    view->deleteLater();
    view = nullptr;
}

// Builds the views first and asks for the room's lists last, so that the answers find the views
// they fill. The chat form exists in each room; the user list, the hands-up list and the number of
// tabs depend on the role and the class type.
void ChatMediator::onEnterLiveroom(INotification *)
{
    DataSingleton *data = DataSingleton::Instance();
    // Entering again without a leave in between would otherwise leave the previous form alive
    // beside the new one.
    dropView(m_pChatForm);

    ChatFormSetup setup;
    setup.isTeacher = data->isTeacher();
    setup.isAssistant = data->isAssistant();
    setup.classType = data->getClassType();
    setup.roomLocked = data->getForbidRoomChat();
    setup.chatForbidden = data->getForbidChat();
    setup.topWidget = data->m_pTopWidget;
    if (const JoinRoomInfo *own = ownRecord())
        setup.localAvatarUrl = own->avatar_url;
    m_pChatForm = new ChatForm(setup);
    // The form gets the students' states before any message is requested. The second call below is
    // for the lists, which don't exist yet.
    refreshUserStates();

    // Page 1 with 200 messages, requested directly because the form's own request signal isn't
    // connected yet.
    slot_receiveRequireMessage(1, 200);
    if (m_pChatProxy)
        m_pChatProxy->requireNotification();
    connectChatForm();

    const chatrules::ChatViews views = chatrules::chatViewsFor(data->isTeacher(), data->getClassType());
    if (views.userList) {
        UserListSetup listSetup;
        listSetup.classType = data->getClassType();
        listSetup.localUserType = 3;
        listSetup.topWidget = data->m_pTopWidget;
        m_pUserList = new UserList(listSetup);
        connectUserList();
    }
    if (views.handsUpList) {
        m_pLianmaiViewList = new LianmaiViewList;
        connectHandsUpList();
    }
    refreshUserStates();

    m_pChatUserListView = new ChatUserListView(kTabViewSize, 0);
    setTabs(views.tabs);
    if (m_pUserList)
        m_pChatUserListView->setUserListView(m_pUserList);
    m_pChatUserListView->setChatView(m_pChatForm);
    // Connected after the tabs are set up and filled, so nothing the tab view emits meanwhile
    // reaches onTabIndexClicked.
    connect(m_pChatUserListView, &TabControl::tabIndexClicked, this, &ChatMediator::onTabIndexClicked);

    sendModuleView(true);

    if (views.startsHidden) {
        m_pChatUserListView->hide();
        if (m_pChatProxy)
            m_pChatProxy->setChatViewShown(false);
        // Only a student who enters while forbidden needs the end of the own forbid;
        // onMyForbiddedDuration starts the countdown from it.
        if (data->isStudent() && data->getForbidChat() && m_pChatProxy)
            m_pChatProxy->getStudentForbiddenTime();
    }
    if (m_pChatProxy) {
        m_pChatProxy->refreshForbidList();
        m_pChatProxy->refreshUserList(1, 20);
        m_pChatProxy->refreshGrantList();
        m_pChatProxy->refreshShieldSpeakList();
        m_pChatProxy->getGroupCompetitionConfig();
    }
}

// The tab view has to go last, because sendModuleView(false) hands its pointer to the receivers.
// The forbid countdowns aren't touched here: their timers run on and do without the views.
void ChatMediator::onLeaveLiveroom(INotification *)
{
    dropView(m_pChatForm);
    if (m_pUserList) {
        m_pUserList->clearUsers();
        delete m_pUserList.data();
        m_pUserList = nullptr;
    }
    dropView(m_pLianmaiViewList);
    dropView(m_pNotificationPub);
    sendModuleView(false);
    delete m_pChatUserListView.data();
    m_pChatUserListView = nullptr;
}

// The views are kept and only their content is requested again. Messages aren't asked for, so the
// panel keeps those it has.
void ChatMediator::onReenterLiveroom(INotification *)
{
    if (m_pUserList) {
        // Emptied before page 1 is requested, so that users who left in the meantime don't stay as
        // rows. The tab's count shows 0 until it is set again.
        m_pUserList->clearUsers();
        if (m_pChatUserListView)
            m_pChatUserListView->setTabText(QCoreApplication::translate("ChatMediator", "Students(0)"), 1);
        const DataSingleton *data = DataSingleton::Instance();
        if (m_pChatProxy && (data->isTeacher() || data->isAssistant()))
            m_pChatProxy->refreshForbidList();
        if (m_pChatProxy)
            m_pChatProxy->refreshUserList(1, 20);
    }
    if (m_pChatProxy) {
        m_pChatProxy->requireNotification();
        m_pChatProxy->refreshGrantList();
        m_pChatProxy->refreshShieldSpeakList();
    }
}

void ChatMediator::sendModuleView(bool add)
{
    // The info lives only for the length of this call, so a receiver must not keep its address. On
    // removal the view pointer must still be valid, hence the call before the delete in
    // onLeaveLiveroom.
    ModuleViewInfo info(m_pChatUserListView.data(), ModuleId::Chat, true);
    if (add)
        notify::send<notify::AddModuleView>(&info);
    else
        notify::send<notify::RemoveModuleView>(&info);
}

void ChatMediator::onUserlistChange(INotification *n)
{
    const userlist_change *change = notify::bodyOf<notify::UserlistChange>(n);
    if (!change)
        return;
    // Type 1 is a leave. The room is told first and the own list is updated at the end; the other
    // change types go straight to the list.
    if (change->change_type == 1) {
        // A copy, because the body is const and the notification is given a pointer to a string
        // that can be changed.
        QString leaving = change->user_id;
        notify::send<notify::LeaveRoomBroadcast>(&leaving);
        const DataSingleton *data = DataSingleton::Instance();
        // When a user of type 3 leaves, the own user gives back a grant it holds. Without a join
        // record the nickname and the avatar go out empty.
        if (change->user_type == 3 && data->isGrantUser(ownUserId())) {
            const JoinRoomInfo *own = ownRecord();
            sendGrantUpDown(ownUserId(), own ? own->nickname : QString(), own ? own->avatar_url : QString(), false,
                            false);
        }
        // Told only while the live class is on; before or after it such a leave is an ordinary
        // one.
        if (change->user_type == 3 && data->getLiveStatus() == GlobalEnum::LiveBegun)
            notify::send<notify::TeacherTempLeaveRoomBroadcast>();
    }
    if (m_pUserList)
        m_pUserList->onUserListChange(*change);
}

// -- the views' signals -----------------------------------------------------------------------

void ChatMediator::connectChatForm()
{
    ChatForm *form = m_pChatForm;
    connect(form, &ChatForm::sendMessage, this, &ChatMediator::slot_receiveMessage);
    connect(form, &ChatForm::sendRequireMessage, this, &ChatMediator::slot_receiveRequireMessage);
    connect(form, &ChatForm::sendLockRoom, this, &ChatMediator::slot_receiveLockRoom);
    connect(form, &ChatForm::forbidStuChat, this, &ChatMediator::slot_receiveForbidStuChat);
    connect(form, &ChatForm::setShieldToSpeak, this, &ChatMediator::slot_receiveShieldToSpeak);
    connect(form, &ChatForm::personReward, this, &ChatMediator::slot_personReward);
    connect(form, &ChatForm::setStuUpDown, this,
            [this](QString uid, QString, QString, int deviceType, bool up) { sendStageUpDown(uid, deviceType, up); });
    connect(form, &ChatForm::setStuGrant, this, [this](QString uid, QString nickname, QString avatarUrl, bool up) {
        sendGrantUpDown(uid, nickname, avatarUrl, up, false);
    });
    // One grant moves from one user to another: it is taken from the old user before the new one
    // gets it, so two aren't asked for at once. Taking it back needs only the id, so the nickname
    // and the avatar stay empty.
    connect(form, &ChatForm::setStuGrantDwonAndUp, this,
            [this](QString oldUid, QString newUid, QString newNickname, QString newAvatarUrl) {
                sendGrantUpDown(oldUid, QString(), QString(), false, false);
                sendGrantUpDown(newUid, newNickname, newAvatarUrl, true, false);
            });
    connect(form, &ChatForm::sig_deleteNotification, this, [this] {
        if (m_pChatProxy)
            m_pChatProxy->deleteNotification();
    });
    connect(form, &ChatForm::sig_quickSurvey, this, [] { notify::send<notify::QuickSurveyStart>(); });
    connect(form, &ChatForm::sig_showPraiselist, this, [](bool show) {
        if (show)
            notify::send<notify::PraiselistShow>();
        else
            notify::send<notify::PraiselistClose>();
    });
    // Points at the lambda's own parameter, which is valid only while the notification is being
    // sent.
    connect(form, &ChatForm::sig_showGroupPk, this, [](bool show) { notify::send<notify::SetGroupPkVisible>(&show); });
}

void ChatMediator::connectUserList()
{
    UserList *list = m_pUserList;
    connect(list, &UserList::forbidStuChat, this, &ChatMediator::slot_receiveForbidStuChat);
    connect(list, &UserList::personReward, this, &ChatMediator::slot_personReward);
    connect(list, &UserList::setShieldToSpeak, this, &ChatMediator::slot_receiveShieldToSpeak);
    connect(list, &UserList::setStuUpDown, this,
            [this](QString uid, QString, QString, int deviceType, bool up) { sendStageUpDown(uid, deviceType, up); });
    // The list's grant signals carry ids only, so the nickname and the avatar go out empty, and
    // the last argument tells sendGrantUpDown that the list has handled the change, unlike the
    // form's signals.
    connect(list, &UserList::setStuGrant, this,
            [this](QString uid, bool up) { sendGrantUpDown(uid, QString(), QString(), up, true); });
    connect(list, &UserList::setStuGrantDwonAndUp, this, [this](QString oldUid, QString newUid) {
        sendGrantUpDown(oldUid, QString(), QString(), false, true);
        sendGrantUpDown(newUid, QString(), QString(), true, true);
    });
    // The page size must match the 20 used on entering and re-entering: page 2 then means users 21
    // to 40. Another size would repeat or skip users.
    connect(list, &UserList::requestUserList, this, [this](int page) {
        if (m_pChatProxy)
            m_pChatProxy->refreshUserList(page, 20);
    });
}

// The hands-up list's wishes go out as notifications and need nothing from the mediator, which
// serves only as the connections' context: they end with it.
void ChatMediator::connectHandsUpList()
{
    LianmaiViewList *list = m_pLianmaiViewList;
    // Bringing a user up sends that user's info along; stepping down sends no body, so the
    // receiver isn't told who was meant.
    connect(list, &LianmaiViewList::toStageReq, this, [](HandsUpUserInfo info, bool up) {
        if (up)
            notify::send<notify::PublicClassPickHandsUpUserToStage>(&info);
        else
            notify::send<notify::PublicClassLetStudentStageDownBtnClicked>();
    });
    connect(list, &LianmaiViewList::queryPage, this,
            [](int page) { notify::send<notify::LianMaiQueryHandsUpUserListReq>(&page); });
    connect(list, &LianmaiViewList::stopLianmaiTask, this,
            [] { notify::send<notify::PublicClassStopLianmaiTask>(); });
}
