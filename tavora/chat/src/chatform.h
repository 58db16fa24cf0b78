// The chat panel of the classroom: the message list, the tool bar, the message entry, the notice
// banner, the per-user menu and the too-fast tip.
#pragma once

#include "userstates.h"

#include <corekit/imoduleview.h>
#include <wirelink/room_user.h>

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <deque>

class CBaseUserOperation;
class CChatToolTip;
class CNotificationBoard;
class ChatToolbar;
class MessageInput;
class MessageRender;
class QScrollArea;
class QVBoxLayout;
struct chatRecord;

// What the panel is built for; its owner reads it from the room when it makes the panel.
struct ChatFormSetup
{
    bool isTeacher = false;
    bool isAssistant = false;
    int classType = 1; // which per-user menu: 1 plain, 2 six-seat, 3 open class
    bool roomLocked = false;
    bool chatForbidden = false;
    QWidget *topWidget = nullptr; // parent of the menu; the panel itself when null
    QString localAvatarUrl;       // shown on own messages
};

// The panel talks to no server: it decides which messages show, keeps the history that the
// teacher-only switch replays, recycles its message rows and turns the menu's choices into its
// signals. At most 201 rows show and 201 messages are kept; a message that comes while the list
// is scrolled up adds no row. The owner keeps the students' states current (setUserStates).
class ChatForm : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit ChatForm(const ChatFormSetup &setup, QWidget *parent = nullptr);
    ~ChatForm() override;

    void addMessage(QString userId, QString nickname, QString content, QString avatarUrl, int userType, int deviceType);
    void storeMessage(QString userId, QString nickname, QString content, QString avatarUrl, int userType,
                      int deviceType);
    void addChatRecord(const chatRecord &record);
    void addForbidNotice(bool room, bool forbidden, QString userId, QString nickname);
    void addTip(QString text);
    // The room's chat lock in the locked sense, for the tool bar and the entry alike.
    void setRoomLocked(bool locked);
    void setInputRoomForbidden(bool forbidden);
    void setChatForbidden(bool forbidden);
    void showNotice(QString content, QString link, bool deletable);
    void setNoticeVisible(bool visible);
    void setOperationMenuVisible(bool visible);
    void setGroupPkSelected(bool selected);
    void setGroupPkDisabled(bool disabled);
    void setUserStates(const UserStates &states);

    void setViewGeometry(int x, int y, int width, int height) override;

    // For the owner's placing and for tests.
    ChatToolbar *toolbar() const;
    MessageInput *messageInput() const;
    CNotificationBoard *notificationBoard() const;
    CBaseUserOperation *operationMenu() const;
    QScrollArea *scrollArea() const;
    const QVector<QWidget *> &rows() const;
    int keptMessageCount() const;
    int pooledRowCount() const;

signals:
    void sendMessage(QString);
    // The tool bar asks to lock (true) or open the room's chat.
    void sendLockRoom(bool lock);
    void forbidStuChat(QString uid, QString nickname, int operation, int nTimeOut = 0);
    void personReward(QString uid, QString strName);
    void setStuUpDown(QString uid, QString nickname, QString avatarUrl, int device_type, bool up);
    void setStuGrant(QString uid, QString nickname, QString avatarUrl, bool up);
    void setStuGrantDwonAndUp(QString oldUid, QString newUid, QString newNickname, QString newAvatarUrl);
    void sendRequireMessage(int page_num, int page_size);
    void sendReceiveNewMessage();
    void sig_deleteNotification();
    void setShieldToSpeak(QString user_id, int operation);
    void sig_quickSurvey();
    void sig_showPraiselist(bool bShow);
    void sig_showGroupPk(bool bShow);

public slots:
    void slot_receiveContext(QString context);
    void slot_receiveMessageFast(QString message);
    void slot_clearCliked();
    void slot_lockClicked(bool);
    void slot_onlyTeacherClicked(bool);
    void procUserOpr(room_user info);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct KeptMessage
    {
        QString userId;
        QString nickname;
        QString content;
        QString avatarUrl;
        int userType = 0;
        int deviceType = 0;
    };

    void addRow(QWidget *row);
    void takeOutRow(QWidget *row);
    MessageRender *takePooledRow();
    void followBottom(int min, int max);
    void makeOperationMenu();
    void onMenuForbid(int seconds);
    void onMenuGrant(QString uid, bool up);

    const ChatFormSetup m_setup;
    QScrollArea *m_pScrollArea = nullptr;
    ChatToolbar *m_pToolbar = nullptr;
    CNotificationBoard *m_pNotificationBoard = nullptr;
    MessageInput *m_pMessageInput = nullptr;
    QVBoxLayout *m_pMainLayout = nullptr;
    QVBoxLayout *m_pListLayout = nullptr;
    QVector<QWidget *> m_rows;
    QVector<KeptMessage> m_keptMessages;
    QPointer<CBaseUserOperation> m_pOperationMenu;
    CChatToolTip *m_pTip = nullptr;
    std::deque<MessageRender *> m_rowPool;
    QVector<MessageRender *> m_rowBlock; // owns every message row, pooled or shown
    UserStates m_states;
    bool m_storeHistory = true;
    bool m_teacherOnly = false;
    int m_lastScrollMax = 0;
};
