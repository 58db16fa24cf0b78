/*
 * Builds the chat panel, filters incoming messages and moves message rows between the visible list
 * and a reuse pool. A message that passes addMessage's checks takes a row from takePooledRow, is
 * filled, and goes through addRow, which evicts the oldest row at the limit. takeOutRow is the way
 * back: it empties a message row into the pool and deletes a notice row. The shown rows and the
 * kept messages are separate stores, so clearing the view leaves the history that
 * slot_onlyTeacherClicked replays. Scrolling is corrected later, in followBottom, once the layout
 * has changed the scroll range.
 */
#include "chatform.h"

#include "cbaseuseroperation.h"
#include "chatrules.h"
#include "chattoolbar.h"
#include "messageinput.h"
#include "messagerender.h"
#include "promptgrantrender.h"
#include "promptmessagerender.h"

#include <wirelink/chatrecord.h>

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Enough for every row the list can show, so that the pool never runs dry.
constexpr int kRowBlock = 205;
// A row or a kept message more than this makes the oldest go first.
constexpr int kKeepBeforeAdding = chatrules::MaxChatRows - 1;

} // namespace

ChatForm::ChatForm(const ChatFormSetup &setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(setup)
{
    auto *listWidget = new QWidget;
    listWidget->setContentsMargins(0, 0, 0, 0);

    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->setSizeConstraint(QLayout::SetNoConstraint);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->resize(268, 240);
    m_pScrollArea->setFixedWidth(268);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setFrameStyle(0);
    m_pScrollArea->setBackgroundRole(QPalette::Base);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setWidget(listWidget);
    m_pScrollArea->verticalScrollBar()->setStyleSheet(chatrules::thinScrollBarStyle());
    m_pMainLayout->addWidget(m_pScrollArea);

    m_pToolbar = new ChatToolbar(m_teacherOnly, setup.roomLocked, setup.isTeacher, this);
    connect(m_pToolbar, &ChatToolbar::sig_clearAll, this, &ChatForm::slot_clearCliked);
    connect(m_pToolbar, &ChatToolbar::sig_onlyTeacherClicked, this, &ChatForm::slot_onlyTeacherClicked);
    connect(m_pToolbar, &ChatToolbar::sig_lockClicked, this, &ChatForm::slot_lockClicked);
    connect(m_pToolbar, &ChatToolbar::sig_quickSurvey, this, &ChatForm::sig_quickSurvey);
    connect(m_pToolbar, &ChatToolbar::sig_showPraiseList, this, &ChatForm::sig_showPraiselist);
    connect(m_pToolbar, &ChatToolbar::sig_showGroupPk, this, &ChatForm::sig_showGroupPk);
    m_pMainLayout->addWidget(m_pToolbar);

    m_pMessageInput = new MessageInput(setup.isTeacher, this);
    m_pMessageInput->setStudent(!setup.isTeacher && !setup.isAssistant);
    connect(m_pMessageInput, &MessageInput::sig_sendMessage, this, &ChatForm::slot_receiveContext);
    connect(m_pMessageInput, &MessageInput::sig_sendMessageFast, this, &ChatForm::slot_receiveMessageFast);
    m_pMainLayout->addWidget(m_pMessageInput);

    m_pListLayout = new QVBoxLayout;
    m_pListLayout->setContentsMargins(0, 0, 0, 0);
    m_pListLayout->setSpacing(0);
    // The fixed-size constraint makes the list widget follow its layout's size hint, so adding or
    // removing a row changes the scroll range.
    m_pListLayout->setSizeConstraint(QLayout::SetFixedSize);
    listWidget->setLayout(m_pListLayout);

    // The range changes when the layout is recalculated, not when a row is added, so scrolling to
    // the newest row has to wait for this signal.
    connect(m_pScrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ChatForm::followBottom);

    makeOperationMenu();

    // The tool bar received the lock state in its constructor; the entry still needs it here.
    setInputRoomForbidden(setup.roomLocked);
    setChatForbidden(setup.chatForbidden);
}

ChatForm::~ChatForm()
{
    // Shown rows are children of the list: deleting them takes them out of it first.
    qDeleteAll(m_rowBlock);
    // The menu may be a child of the top widget, which can outlive the panel. If that parent has
    // already deleted it, the QPointer is null and the delete does nothing.
    delete m_pOperationMenu.data();
}

// The old maximum decides whether the reader was at the bottom, since the bar already has the new
// range. With a last maximum of 300, a value of 290 is above 280 and jumps to the new end, while
// 270 stays where it is.
void ChatForm::followBottom(int min, int max)
{
    Q_UNUSED(min)
    QScrollBar *bar = m_pScrollArea->verticalScrollBar();
    if (bar->value() > m_lastScrollMax - 20)
        bar->setValue(max);
    m_lastScrollMax = max;
}

void ChatForm::addMessage(QString userId, QString nickname, QString content, QString avatarUrl, int userType,
                          int deviceType)
{
    // An empty nickname is the own message, which always passes the filter.
    if (m_teacherOnly && userType != 3 && userType != 2 && !nickname.isEmpty())
        return;
    // Someone reading further up is not disturbed: the row is skipped. The caller stores the
    // message separately, so a later replay can still show it.
    QScrollBar *bar = m_pScrollArea->verticalScrollBar();
    if (bar->value() != bar->maximum())
        return;
    if (content.isEmpty())
        return;

    MessageRender *row = takePooledRow();
    // The pooled row may have served another message, so the local user, the shielded students and
    // the content are all set again before it is shown.
    row->setLocalUser(m_setup.localAvatarUrl, m_setup.isTeacher ? 3 : (m_setup.isAssistant ? 2 : 1));
    row->setShieldedUsers(m_states.shielded);
    row->updateInformation(userId, nickname, content, avatarUrl, userType, deviceType);
    // takeOutRow drops this connection when the row leaves the list; otherwise a reused row would
    // call procUserOpr once for each earlier use.
    connect(row, &MessageRender::sig_userOper, this, &ChatForm::procUserOpr);
    addRow(row);
    row->show();

    // The signal is for class type 2 and other people's messages; the empty nickname excludes the
    // own ones, and with them a teacher's history.
    if (m_setup.classType == 2 && !nickname.isEmpty())
        emit sendReceiveNewMessage();
}

// Stores without regard to the filter or the scroll position. At the limit the oldest message is
// removed before the new one is appended, so the size stays constant from then on.
void ChatForm::storeMessage(QString userId, QString nickname, QString content, QString avatarUrl, int userType,
                            int deviceType)
{
    if (m_keptMessages.size() > kKeepBeforeAdding)
        m_keptMessages.removeFirst();
    m_keptMessages.append({userId, nickname, content, avatarUrl, userType, deviceType});
}

void ChatForm::addChatRecord(const chatRecord &record)
{
    // A teacher reads the history as the own messages; only the first page of the panel is kept.
    for (const chatContext &message : record.records) {
        const QString nickname = m_setup.isTeacher ? QString() : message.nickname;
        // Type 3 lets a history message through the teacher-only filter, so the answer to
        // slot_onlyTeacherClicked's request is shown while the filter is on.
        addMessage(message.user_id, nickname, message.content, message.avatar_url, 3, int(message.device_type));
        if (m_storeHistory)
            storeMessage(message.user_id, nickname, message.content, message.avatar_url, 3, int(message.device_type));
    }
    m_storeHistory = false;
}

// Adds a notice for any change, but a ban on one student also removes that student's messages,
// both kept and shown. A room lock or a lifted ban stops after the notice.
void ChatForm::addForbidNotice(bool room, bool forbidden, QString userId, QString nickname)
{
    addRow(new PromptMessageRender(room, forbidden, nickname, nullptr));
    m_rows.last()->show();
    if (room || !forbidden)
        return;
    m_keptMessages.erase(std::remove_if(m_keptMessages.begin(), m_keptMessages.end(),
                                        [&](const KeptMessage &kept) { return kept.userId == userId; }),
                         m_keptMessages.end());
    // takeOutRow changes m_rows, so the loop walks a copy. Notice rows fail the cast and stay in
    // the list.
    const QVector<QWidget *> shown = m_rows;
    for (QWidget *row : shown) {
        auto *message = qobject_cast<MessageRender *>(row);
        if (message && message->userId() == userId)
            takeOutRow(row);
    }
}

void ChatForm::addTip(QString text)
{
    addRow(new PromptGrantRender(text, nullptr));
    m_rows.last()->show();
}

void ChatForm::addRow(QWidget *row)
{
    // The new row has already left the pool when the oldest returns to it, so one row more than
    // the display limit can be out at once; kRowBlock leaves room for that.
    if (m_rows.size() > kKeepBeforeAdding)
        takeOutRow(m_rows.first());
    m_rows.append(row);
    m_pListLayout->addWidget(row, 0, Qt::Alignment());
}

// Order matters for message rows: they are disconnected, hidden and unparented before they enter
// the pool, so a pooled row is neither clickable nor owned by the list widget.
void ChatForm::takeOutRow(QWidget *row)
{
    m_rows.removeOne(row);
    disconnect(row, nullptr, this, nullptr);
    row->hide();
    m_pListLayout->removeWidget(row);
    row->setParent(nullptr);
    if (auto *message = qobject_cast<MessageRender *>(row)) {
        message->clear();
        // Returned rows go to the back and takePooledRow takes from the front, so the row that has
        // rested longest is used first.
        m_rowPool.push_back(message);
    } else {
        delete row;
    }
}

// The first message pays for the whole block; later calls reuse it. m_rowBlock records each new
// row as well, because the destructor deletes through it and not through the pool.
MessageRender *ChatForm::takePooledRow()
{
    if (m_rowPool.empty()) {
        for (int i = 0; i < kRowBlock; ++i) {
            auto *row = new MessageRender;
            m_rowBlock.append(row);
            m_rowPool.push_back(row);
        }
    }
    MessageRender *row = m_rowPool.front();
    m_rowPool.pop_front();
    return row;
}

void ChatForm::slot_onlyTeacherClicked(bool on)
{
    m_teacherOnly = on;
    // Both directions start from an empty list, so neither the requested history nor the replay is
    // appended to rows already shown.
    slot_clearCliked();
    if (on) {
        emit sendRequireMessage(1, 200);
        return;
    }
    // The replay passes the filter and the scroll position again; a copy, as adding may not change it.
    const QVector<KeptMessage> kept = m_keptMessages;
    for (const KeptMessage &message : kept)
        addMessage(message.userId, message.nickname, message.content, message.avatarUrl, message.userType,
                   message.deviceType);
}

// Clears the display but not m_keptMessages, so switching the teacher-only filter off afterwards
// brings the kept messages back.
void ChatForm::slot_clearCliked()
{
    while (!m_rows.isEmpty())
        takeOutRow(m_rows.last());
    update();
}

void ChatForm::slot_lockClicked(bool on)
{
    emit sendLockRoom(on);
}

void ChatForm::slot_receiveContext(QString context)
{
    emit sendMessage(context);
}

void ChatForm::setRoomLocked(bool locked)
{
    if (m_pToolbar)
        m_pToolbar->setLockState(locked);
    if (m_pMessageInput)
        m_pMessageInput->setRoomChatForbidden(locked);
}

void ChatForm::setInputRoomForbidden(bool forbidden)
{
    if (m_pMessageInput)
        m_pMessageInput->setRoomChatForbidden(forbidden);
}

void ChatForm::setChatForbidden(bool forbidden)
{
    if (m_pMessageInput)
        m_pMessageInput->setChatForbidden(forbidden);
}

void ChatForm::setGroupPkSelected(bool selected)
{
    if (m_pToolbar)
        m_pToolbar->setGroupPkSelected(selected);
}

void ChatForm::setGroupPkDisabled(bool disabled)
{
    if (m_pToolbar)
        m_pToolbar->setGroupPkDisabled(disabled);
}

// The copy serves the next rows and the menu's choices; the menu gets its own. Rows already shown
// keep the shielded set they were given.
void ChatForm::setUserStates(const UserStates &states)
{
    m_states = states;
    if (m_pOperationMenu)
        m_pOperationMenu->setUserStates(states);
}

void ChatForm::setViewGeometry(int x, int y, int width, int height)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    m_pScrollArea->resize(width, height - 100);
}

ChatToolbar *ChatForm::toolbar() const
{
    return m_pToolbar;
}

MessageInput *ChatForm::messageInput() const
{
    return m_pMessageInput;
}

CNotificationBoard *ChatForm::notificationBoard() const
{
    return m_pNotificationBoard;
}

CBaseUserOperation *ChatForm::operationMenu() const
{
    return m_pOperationMenu;
}

QScrollArea *ChatForm::scrollArea() const
{
    return m_pScrollArea;
}

const QVector<QWidget *> &ChatForm::rows() const
{
    return m_rows;
}

int ChatForm::keptMessageCount() const
{
    return m_keptMessages.size();
}

int ChatForm::pooledRowCount() const
{
    return int(m_rowPool.size());
}

void ChatForm::paintEvent(QPaintEvent *)
{
    if (!m_pToolbar)
        return;
    QPainter painter(this);
    painter.setPen(QColor(249, 249, 249));
    // The position is read on each paint because the layout moves the tool bar when the panel
    // changes height.
    const int y = m_pToolbar->geometry().top();
    painter.drawLine(0, y, m_pToolbar->width(), y);
}
