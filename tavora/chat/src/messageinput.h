// The message entry at the foot of the chat panel: the editor, the forbid notice over it and the send step.
#pragma once

#include <QString>
#include <QWidget>

class CPlainTextEdit;
class CTextWidget;
class ClickableLabel;

// 280 x 60. Emits the trimmed text to send; blank text stays in the editor. While the room's chat
// is closed or the local user is forbidden, a notice takes the editor's place (the room's state
// first); a teacher always keeps the editor, and a forbidden teacher's sends go nowhere. The
// owner hands in the role and both forbid states.
class MessageInput : public QWidget
{
    Q_OBJECT

public:
    MessageInput(bool isTeacher, QWidget *parent);

    // A student waits 3000 ms between two sends.
    void setStudent(bool student);
    void setChatForbidden(bool forbidden);
    void setRoomChatForbidden(bool forbidden);

signals:
    void sig_sendMessage(QString text);
    // The "too fast" text, for the panel to show.
    void sig_sendMessageFast(QString notice);

public slots:
    void slot_sendBtnClickd();
    void slot_enterBusy();

private:
    void showNotice();

    ClickableLabel *m_pSendButton;
    CPlainTextEdit *m_pEdit;
    CTextWidget *m_pNotice;
    bool m_roomForbidden = false;
    bool m_chatForbidden = false;
    const bool m_isTeacher;
};
