// The chat panel's pop-ups: the per-user menu and its choices, the notice banner, the too-fast tip.
#include "chatform.h"

#include "chatrules.h"
#include "chattoolbar.h"
#include "cnotificationboard.h"
#include "useroperation.h"
#include "useroperation_open.h"
#include "useroperation_six.h"

#include <common/cchattooltip.h>

// Creates the menu for the class type and connects its choices. The lambdas read the student from
// the menu at the moment of the click, so one set of connections serves whichever student was
// chosen last.
void ChatForm::makeOperationMenu()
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
        // Another class type gets no menu; the pointer stays null, which is why its users test it
        // first.
        return;
    }
    m_pOperationMenu->setLocalTeacher(m_setup.isTeacher);
    m_pOperationMenu->move(50, 50);
    m_pOperationMenu->hide();

    connect(m_pOperationMenu, &CBaseUserOperation::award, this,
            [this] { emit personReward(m_pOperationMenu->userId(), m_pOperationMenu->nickname()); });
    connect(m_pOperationMenu, &CBaseUserOperation::forbid, this, [this] { onMenuForbid(0); });
    connect(m_pOperationMenu, &CBaseUserOperation::forbidTime, this, &ChatForm::onMenuForbid);
    connect(m_pOperationMenu, &CBaseUserOperation::updown, this, &ChatForm::setStuUpDown);
    connect(m_pOperationMenu, &CBaseUserOperation::grant, this, &ChatForm::onMenuGrant);
    connect(m_pOperationMenu, &CBaseUserOperation::shieldSpeak, this, [this] {
        const QString uid = m_pOperationMenu->userId();
        // The choice is a toggle: 0 is sent for a student who is shielded now, 1 for one who is
        // not.
        emit setShieldToSpeak(uid, m_states.isShielded(uid) ? 0 : 1);
    });
}

// Toggles against the latest states. For a student not yet forbidden, 60 seconds sends operation 1
// with 60; for a forbidden one the operation is 0. The plain forbid choice comes in with 0
// seconds.
void ChatForm::onMenuForbid(int seconds)
{
    const QString uid = m_pOperationMenu->userId();
    emit forbidStuChat(uid, m_pOperationMenu->nickname(), m_states.isForbidden(uid) ? 0 : 1, seconds);
}

// One student holds the grant at a time. If A holds it and B is chosen, a single signal carries
// both A and B; a withdrawal, or a grant while nobody holds it, uses the plain signal.
void ChatForm::onMenuGrant(QString uid, bool up)
{
    if (!up || m_states.grantUser.isEmpty()) {
        emit setStuGrant(uid, m_pOperationMenu->nickname(), m_pOperationMenu->avatarUrl(), up);
        return;
    }
    emit setStuGrantDwonAndUp(m_states.grantUser, uid, m_pOperationMenu->nickname(), m_pOperationMenu->avatarUrl());
}

// Opens the menu for teachers and assistants, and on senders who are neither.
void ChatForm::procUserOpr(room_user info)
{
    if (!m_pOperationMenu || !(m_setup.isTeacher || m_setup.isAssistant) || info.user_type == 3 || info.user_type == 2)
        return;
    // The row's point in the coordinates of the menu's parent (the top widget).
    auto *row = qobject_cast<QWidget *>(sender());
    const QPoint at(25, chatrules::userMenuOffsetY(m_setup.classType, m_setup.isTeacher, int(info.device_type)));
    QWidget *reference = m_pOperationMenu->parentWidget();
    m_pOperationMenu->raise();
    // sender() is null when this is called directly and not by a row's signal; the bare offset
    // then serves as the position.
    m_pOperationMenu->move(row ? reference->mapFromGlobal(row->mapToGlobal(at)) : at);
    // The states go in before setUserInfo, which lays the buttons out from them.
    m_pOperationMenu->setUserStates(m_states);
    m_pOperationMenu->setUserInfo(info);
    m_pOperationMenu->show();
}

void ChatForm::setOperationMenuVisible(bool visible)
{
    if (m_pOperationMenu)
        m_pOperationMenu->setVisible(visible);
}

void ChatForm::showNotice(QString content, QString link, bool deletable)
{
    if (!m_pNotificationBoard) {
        m_pNotificationBoard = new CNotificationBoard(content, link, deletable, this);
        m_pNotificationBoard->setDialogParent(m_setup.topWidget);
        connect(m_pNotificationBoard, &CNotificationBoard::sig_deleteNotification, this, &ChatForm::sig_deleteNotification);
    } else {
        m_pNotificationBoard->setNotification(content, link);
    }
    if (m_pToolbar) {
        m_pNotificationBoard->setFixedWidth(width());
        // The banner's lower edge meets the tool bar: with the bar at 400 and a height of 60 it
        // sits at 340. It stays hidden until setNoticeVisible.
        m_pNotificationBoard->move(0, m_pToolbar->geometry().top() - m_pNotificationBoard->height());
        m_pNotificationBoard->hide();
    }
}

void ChatForm::setNoticeVisible(bool visible)
{
    if (!m_pNotificationBoard)
        return;
    m_pNotificationBoard->setVisible(visible);
    if (visible)
        m_pNotificationBoard->raise();
}

void ChatForm::slot_receiveMessageFast(QString message)
{
    // The tip is made on first use, then reused.
    if (!m_pTip)
        m_pTip = new CChatToolTip(this);
    m_pTip->showTip(message, 1);
    m_pTip->show();
    m_pTip->raise();
    m_pTip->move(20, m_pToolbar->geometry().top() - 50);
}
