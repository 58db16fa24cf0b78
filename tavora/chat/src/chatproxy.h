// The chat feature's proxy: where its protocol results enter the program and its requests leave it.
#pragma once

#include <pulsekit/proxy.h>

#include <wirelink/imessageprocesser.h>

#include <QMap>
#include <QObject>
#include <QString>

class WireLink;
struct chatContext;

// Registers its message types with WireLink once, turns each result into its notification
// (completing the answer to an own message from the texts it keeps, taking the forbid answer's
// operation from the forbidden-chat set, writing the forbid list and the privileged user into
// the live-class state) and turns the pong into the online count. GUI thread only.
class ChatProxy : public QObject, public Proxy, public IMessageProcesser
{
    Q_OBJECT

public:
    ChatProxy();
    ~ChatProxy() override;

    void procMessage(kodec::MsgType type, Context *record) override;

    // The request of the local user's role, under the next chat id of the process; the text is
    // kept until the answer brings that id back.
    void sendChatMessage(QString text);
    void getChatRecord(int beginId, int pageSize);
    void setChatControl(bool lock);
    void forbidChat(QString userId, QString nickname, int operation, int timeout);
    void refreshUserList(int pageNum, int pageSize);
    void refreshForbidList();
    void refreshGrantList();
    void publishNotification(QString content, QString link);
    void deleteNotification();
    void requireNotification();
    // operation 0 enables the user's chat, 1 shields it.
    void shieldToSpeak(QString userId, int operation);
    void refreshShieldSpeakList();
    void getStudentForbiddenTime();
    void getGroupCompetitionConfig();

    // Whether the chat panel is shown in the six-seat class; kept for the mediator, never read here.
    bool isChatViewShown() const;
    void setChatViewShown(bool shown);

private:
    void onPong(uint userSize);
    void completeOwnMessage(chatContext *answer);
    void applyPrivilegedUser(Context *record);
    void applyForbidList(Context *record);

    WireLink *m_pWireLink;
    // Texts of own messages sent and not yet answered, by chat id.
    QMap<quint32, QString> m_keptTexts;
    bool m_chatViewShown = false;
    // The chat ids of the whole process: never reset, also not across rooms.
    static quint32 s_nextChatId;
};
