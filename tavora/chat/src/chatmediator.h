// The chat's mediator: the chat's views for as long as a room is entered, the room's chat
// notifications turned into view updates, and the views' wishes into requests and notifications.
#pragma once

#include <pulsekit/mediator.h>

#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class CNotificationPub;
class ChatForm;
class ChatProxy;
class ChatUserListView;
class LianmaiViewList;
class QTimer;
class QWidget;
class UserList;

// GUI thread only. The views exist from "enter_liveroom" to "leave_liveroom" and belong to the
// mediator; the forbid countdowns are the process's and outlive the room. Split by concern:
// chatmediator.cpp (interests, dispatch, sending, tabs), chatmediator_room.cpp (entering,
// leaving, the views' signals), chatmediator_notices.cpp (the class notice) and
// chatmediator_forbid.cpp (forbids, countdowns, shielded speakers).
class ChatMediator : public QObject, public Mediator
{
    Q_OBJECT

public:
    // A forbid countdown's user: the nickname and the seconds it began with.
    using Countdown = QPair<QString, int>;

    ChatMediator();
    ~ChatMediator() override;

    void handleNotification(INotification *notification) override;

    // For the feature's tests.
    ChatForm *chatForm() const;
    ChatUserListView *tabView() const;
    UserList *userList() const;
    LianmaiViewList *handsUpList() const;
    CNotificationPub *noticeDialog() const;
    QMap<QString, Countdown> forbidCountdowns() const;
    // The remaining time of the user's countdown timer in ms; -1 without a running one.
    int forbidTimerRemaining(const QString &userId) const;
    bool hasForbidTimer(const QString &userId) const;
    bool canSend() const;

public slots:
    void slot_receiveMessage(QString text);
    void slot_receiveRequireMessage(int page, int pageSize);
    void slot_changeTimeOut();
    // The panel's tool bar asks to lock (true) or open the room's chat.
    void slot_receiveLockRoom(bool lock);
    void slot_receiveForbidStuChat(QString user_id, QString nickname, int operation, int nTimeOut);
    void slot_personReward(QString user_id, QString strUserName);
    void slot_receiveShieldToSpeak(QString user_id, int operation);

private:
    using Handler = void (ChatMediator::*)(INotification *);
    struct Interest
    {
        const char *name;
        Handler handler;
    };
    // The interests in the order they are declared, each with its handler.
    static const QVector<Interest> &interests();

    // Room (chatmediator_room.cpp).
    void onEnterLiveroom(INotification *);
    void onLeaveLiveroom(INotification *);
    void onReenterLiveroom(INotification *);
    void onUserlistChange(INotification *);
    void connectChatForm();
    void connectUserList();
    void connectHandsUpList();
    void sendModuleView(bool add);
    template <class View>
    static void dropView(QPointer<View> &view);

    // Messages, lists, lock, grant, tabs (chatmediator.cpp).
    void onChatMessage(INotification *);
    void onChatRecord(INotification *);
    void onGetUserlist(INotification *);
    void onUserSizeChange(INotification *);
    void onForbidRoom(INotification *);
    void onForbidRoomBroacast(INotification *);
    void onAddGrantUserToList(INotification *);
    void onGrantUpDown(INotification *);
    void onNothing(INotification *);
    void onAddTips(INotification *);
    void onChatViewShow(INotification *);
    void onLianMaiBtnClicked(INotification *);
    void onLianMaiQueryList(INotification *);
    void onHideOrShowLianmaiTab(INotification *);
    void onLianMaiSuccessOrEnd(INotification *);
    void onGroupCompetitionConfig(INotification *);
    void onGroupPkBtnSelected(INotification *);
    void setTabs(int count);
    void onTabIndexClicked(int index);
    void sendGrantUpDown(const QString &userId, const QString &nickname, const QString &avatarUrl, bool up,
                         bool handledByList);
    void sendStageUpDown(const QString &userId, int deviceType, bool up);
    // The views read the students' states from what they are handed; the live-class state changes
    // with nearly every notification, so they get it anew after each.
    void refreshUserStates();

    // Notices (chatmediator_notices.cpp).
    void onPublishNotification(INotification *);
    void onReceiveNotification(INotification *);
    void onNoticePublishBroadcast(INotification *);
    void onNoticePublishRes(INotification *);
    void onNoticeDeleteBroadcast(INotification *);
    void onNoticeDeleteRes(INotification *);
    void onNoticeQueryRes(INotification *);
    void publishNotice(QString strContext, QString strUrl);
    void hideNoticeDialog();

    // Forbids and shields (chatmediator_forbid.cpp).
    void onChatForbid(INotification *);
    void onLoadForbid(INotification *);
    void onMyForbiddedDuration(INotification *);
    void onRefreshShieldSpeak(INotification *);
    void onUpdateShieldSpeakerStatus(INotification *);
    // Starts the user's countdown, or starts the running one anew with the time (its end stays).
    void startCountdown(const QString &userId, qint64 ms, bool ownEnd);
    void forbidEnded(const QString &userId, const QString &nickname);
    void ownForbidEnded();
    void repaintUserRow(const QString &userId);

    ChatProxy *m_pChatProxy = nullptr;
    QPointer<ChatUserListView> m_pChatUserListView;
    QPointer<ChatForm> m_pChatForm;
    QPointer<UserList> m_pUserList;
    QPointer<LianmaiViewList> m_pLianmaiViewList;
    QPointer<CNotificationPub> m_pNotificationPub;
    QTimer *m_pSendTimer = nullptr;
    bool m_bCanSend = true;
    QMap<QString, Countdown> m_forbidCountdowns;
    QMap<QString, QTimer *> m_forbidTimers;
};
