/*
 * Joins an editor, a notice laid over it and a send step into one fixed-size entry. Enter in the
 * editor and a click on the button lead to the same slot, which trims, clears and emits the text.
 * The two forbid flags are kept apart, and each change works out anew which notice, if any,
 * replaces the editor. Pacing a student's sends is left to the editor, which reports an early
 * Enter by its own signal.
 */
#include "messageinput.h"

#include "chatrules.h"
#include "cplaintextedit.h"
#include "ctextwidget.h"
#include "focuswatcher.h"

#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>

#include <QScrollBar>

namespace {

constexpr int kMaxLength = 150;

} // namespace

MessageInput::MessageInput(bool isTeacher, QWidget *parent)
    : QWidget(parent)
    , m_pSendButton(new ClickableLabel(this, false))
    , m_pEdit(new CPlainTextEdit(this))
    , m_pNotice(new CTextWidget(QString(), this)) // after the editor, so above it
    , m_isTeacher(isTeacher)
{
    setFixedSize(280, 60);

    m_pEdit->setGeometry(5, 5, 260, 50);
    m_pEdit->setFrameShape(QFrame::NoFrame);
    m_pEdit->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette palette = m_pEdit->palette();
    palette.setColor(QPalette::Active, QPalette::Text, QColor(37, 71, 92));
    // Set for the inactive group as well, so the text keeps its colour when the window loses
    // activation.
    palette.setColor(QPalette::Inactive, QPalette::Text, QColor(37, 71, 92));
    m_pEdit->setPalette(palette);
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(14);
    m_pEdit->setFont(font);
    m_pEdit->verticalScrollBar()->setStyleSheet(UiStyle::ThinScrollBarStyle);
    m_pEdit->setMaxLength(kMaxLength);

    m_pNotice->setGeometry(0, 0, 260, 50);

    m_pSendButton->setIcons(QStringLiteral(":/res/chat/send_normal.png"), QStringLiteral(":/res/chat/send_hover.png"),
                            QStringLiteral(":/res/chat/send_press.png"), QString(), QString(), QString(), QString());
    m_pSendButton->move(225, 35);
    m_pSendButton->hide();

    connect(m_pEdit, &CPlainTextEdit::sig_enterClicked, this, &MessageInput::slot_sendBtnClickd);
    connect(m_pEdit, &CPlainTextEdit::sig_enterBusy, this, &MessageInput::slot_enterBusy);
    connect(m_pSendButton, &ClickableLabel::click, this, &MessageInput::slot_sendBtnClickd);
    new FocusWatcher(this);
}

void MessageInput::setStudent(bool student)
{
    m_pEdit->setStudent(student);
}

void MessageInput::setChatForbidden(bool forbidden)
{
    m_chatForbidden = forbidden;
    showNotice();
}

void MessageInput::setRoomChatForbidden(bool forbidden)
{
    m_roomForbidden = forbidden;
    // Opening the room shows a personal forbid again.
    showNotice();
}

// Works from both flags rather than from the latest change, so lifting one forbid cannot hide a
// notice that the other still calls for. Has to run after either flag changes.
void MessageInput::showNotice()
{
    const chatrules::EntryNotice notice = chatrules::entryNotice(m_roomForbidden, m_chatForbidden, m_isTeacher);
    if (notice == chatrules::EntryNotice::None) {
        m_pNotice->hide();
        m_pSendButton->setEnabled(true);
        m_pEdit->show();
        return;
    }
    m_pNotice->setText(notice == chatrules::EntryNotice::RoomForbidden ? tr("room chat forbid") : tr("chat forbid"));
    m_pNotice->show();
    m_pSendButton->setEnabled(false);
    // Hidden rather than just covered, so it takes no keys; a half-written message is there again
    // once chatting is allowed.
    m_pEdit->hide(); // its text stays
}

void MessageInput::slot_sendBtnClickd()
{
    // Looks at the personal forbid only. A closed room stops others by hiding their editor, while
    // a teacher, who keeps it, can still send there.
    if (m_chatForbidden || !m_pEdit)
        return;
    const QString text = m_pEdit->toPlainText().trimmed();
    // A blank Enter sends nothing, yet a student's pause follows it all the same, since the editor
    // starts it on the key.
    if (text.isEmpty())
        return;
    // The text is already copied, so the editor is empty by the time receivers of the signal run.
    m_pEdit->clear();
    emit sig_sendMessage(text);
}

void MessageInput::slot_enterBusy()
{
    // The slot leaves the editor alone, so the message typed too early is still there to send
    // after the pause.
    emit sig_sendMessageFast(tr("your send is too fast！please get a rest..."));
}
