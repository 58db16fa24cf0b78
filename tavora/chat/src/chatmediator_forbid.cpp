// The chat's mediator and the room's forbids and shields: who may not chat and until when (one
// countdown a user, at whose end the forbid is lifted here, and for the own user asked to be lifted
// on the server), and whose chat is shielded.
#include "chatmediator.h"

#include "chatform.h"
#include "chatproxy.h"
#include "chatrules.h"
#include "userlist.h"
#include "userlistitem.h"

#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>

#include <wirelink/joinroominfo.h>

#include <QDateTime>
#include <QTimer>

#include <limits>

namespace {

// Empty while there is no join record. A real user id then never equals it, so the own-user
// branches below are skipped.
QString ownUserId()
{
    const Mirrow *context = Mirrow::getInstance();
    return context && context->m_pJoinRoomInfo ? context->m_pJoinRoomInfo->user_id : QString();
}

bool isPrivileged()
{
    const DataSingleton *data = DataSingleton::Instance();
    return data->isTeacher() || data->isAssistant();
}

} // namespace

// Tells that a timer object is kept, not that it runs: ownForbidEnded stops the own user's timer
// but leaves it in the map, and forbidTimerRemaining then gives -1.
bool ChatMediator::hasForbidTimer(const QString &userId) const
{
    return m_forbidTimers.value(userId) != nullptr;
}

int ChatMediator::forbidTimerRemaining(const QString &userId) const
{
    const QTimer *timer = m_forbidTimers.value(userId);
    return timer && timer->isActive() ? timer->remainingTime() : -1;
}

// Operation 0 lifts the forbid through forbidEnded; any other value forbids. A forbid updates the
// shared set, then the panel, then the countdown, and last the user's row.
void ChatMediator::onChatForbid(INotification *n)
{
    const forbidChat *forbid = notify::bodyOf<notify::ChatForbid>(n);
    if (!forbid)
        return;
    if (forbid->operation == 0) {
        forbidEnded(forbid->user_id, forbid->nickname);
        return;
    }
    // The requester hears of its forbid twice, by the answer and by the room's broadcast: the
    // panel tells it once.
    const bool known = DataSingleton::Instance()->getForbidChatSet().contains(forbid->user_id);
    // The set must be asked before this add; afterwards the user would count as known every time
    // and the panel would never tell of the forbid.
    DataSingleton::Instance()->addForbidChatItem(forbid->user_id);
    if (m_pChatForm) {
        if (forbid->user_id == ownUserId())
            m_pChatForm->setChatForbidden(true);
        if (!known)
            m_pChatForm->addForbidNotice(false, true, forbid->user_id, forbid->nickname);
    }
    // An entry already there stays as it is, so the second notification of the same forbid, or one
    // that slot_receiveForbidStuChat has already entered, doesn't start the time anew.
    if (!m_forbidCountdowns.contains(forbid->user_id)) {
        // Milliseconds cut down to whole seconds: 90500 gives 90, and the timer runs 90000 ms.
        // Anything below 1000 gives 0 and no countdown, so the forbid then lasts until a
        // notification lifts it.
        const int seconds = int(forbid->timeout / 1000);
        if (seconds != 0) {
            m_forbidCountdowns.insert(forbid->user_id, {forbid->nickname, seconds});
            startCountdown(forbid->user_id, qint64(seconds) * 1000, false);
        }
    }
    repaintUserRow(forbid->user_id);
}

// The request goes out and the countdown starts at once, without waiting for the answer. The
// shared set and the panel are left to onChatForbid, which therefore still finds the user unknown
// and tells of the forbid. nTimeOut is in seconds here, whereas the notification's timeout is in
// milliseconds.
void ChatMediator::slot_receiveForbidStuChat(QString user_id, QString nickname, int operation, int nTimeOut)
{
    if (m_pChatProxy)
        m_pChatProxy->forbidChat(user_id, nickname, operation, nTimeOut);
    // A lift changes nothing here; its entry and timer go when a ChatForbid with operation 0
    // reaches forbidEnded. A time of 0 makes an entry without a timer.
    if (!m_forbidCountdowns.contains(user_id) && operation == 1) {
        m_forbidCountdowns.insert(user_id, {nickname, nTimeOut});
        // Widened before multiplying: as an int the product would overflow from 2,147,484 seconds
        // on.
        if (nTimeOut != 0)
            startCountdown(user_id, qint64(nTimeOut) * 1000, false);
    }
    CoreKit::Instance()->logReport(
        {QStringLiteral("function"), QStringLiteral("userid"), QStringLiteral("username"), QStringLiteral("operation"),
         QStringLiteral("nTimeout")},
        {QStringLiteral("ChatMediator::slot_receiveForbidStuChat"), user_id, nickname, operation, nTimeOut},
        QStringLiteral("FLAG"));
}

// Fills in countdowns only; the forbidden set and the panel aren't touched. Users with an entry
// are skipped, so asking for the list again, as re-entering a room does, leaves running countdowns
// alone.
void ChatMediator::onLoadForbid(INotification *n)
{
    const forbidList *list = notify::bodyOf<notify::LoadForbid>(n);
    if (!list)
        return;
    const bool privileged = isPrivileged();
    const qint64 nowSecs = QDateTime::currentSecsSinceEpoch();
    const qint64 offsetMs = DataSingleton::Instance()->getDiffTimeWithMSNServer();
    for (const forbidListItem &item : list->items) {
        if (m_forbidCountdowns.contains(item.user_id))
            continue;
        // An expired entry (or one whose clock says so) has nothing left to count down.
        const qint64 remaining = chatrules::forbidListRemainingSeconds(item.expired, nowSecs, offsetMs);
        if (remaining <= 0)
            continue;
        // The limit is applied in 64 bits, before the cast: 3,000,000,000 seconds become
        // 2,147,483,647 instead of a wrapped, possibly negative number.
        const int seconds = int(qMin<qint64>(remaining, std::numeric_limits<int>::max()));
        m_forbidCountdowns.insert(item.user_id, {item.nickname, seconds});
        // Only a teacher or an assistant gets timers for the listed users. For others the entry
        // just records the nickname and the seconds, and no end is run from it.
        if (privileged)
            startCountdown(item.user_id, qint64(seconds) * 1000, false);
    }
}

// Works in milliseconds, where the list above works in seconds. No entry is made in
// m_forbidCountdowns, and the timer is started with ownEnd so that its end asks the server rather
// than lifting the forbid here.
void ChatMediator::onMyForbiddedDuration(INotification *n)
{
    const getforbiddedtime *end = notify::bodyOf<notify::MyForbiddedDuration>(n);
    if (!end)
        return;
    const qint64 remaining = chatrules::ownForbidRemainingMs(end->duration, QDateTime::currentMSecsSinceEpoch(),
                                                             DataSingleton::Instance()->getDiffTimeWithMSNServer());
    if (chatrules::ownForbidStartsCountdown(remaining))
        startCountdown(ownUserId(), remaining, true);
}

void ChatMediator::startCountdown(const QString &userId, qint64 ms, bool ownEnd)
{
    QTimer *timer = m_forbidTimers.value(userId);
    // The end is connected once, when the timer is made; connecting on each start would run it
    // several times for one timeout. So ownEnd has a say only for a user without a timer. The
    // timer has no parent: the map holds it until forbidEnded takes it out and deletes it.
    if (!timer) {
        timer = new QTimer;
        timer->setSingleShot(true);
        // A forbid's end is shown to the second; a coarse timer may be late by 5 %.
        timer->setTimerType(Qt::PreciseTimer);
        if (ownEnd) {
            connect(timer, &QTimer::timeout, this, &ChatMediator::ownForbidEnded);
        } else {
            // The id is captured by value because the caller's reference is gone by the timeout.
            // The nickname is looked up only then, before forbidEnded removes the entry.
            connect(timer, &QTimer::timeout, this,
                    [this, userId] { forbidEnded(userId, m_forbidCountdowns.value(userId).first); });
        }
        m_forbidTimers.insert(userId, timer);
    }
    timer->stop();
    timer->start(chatrules::timerInterval(ms));
}

// The common end of a lift that was notified and of a countdown that ran out. Either may come
// first, and the other then finds no entry, no timer and an unknown user, which are all allowed.
// The panel may be missing too, since countdowns outlive the room.
void ChatMediator::forbidEnded(const QString &userId, const QString &nickname)
{
    DataSingleton *data = DataSingleton::Instance();
    const bool known = data->getForbidChatSet().contains(userId);
    if (known)
        data->removeForbidChatItem(userId);
    m_forbidCountdowns.remove(userId);
    // Taking the timer out of the map makes the user's next forbid build a new one, with its end
    // connected afresh.
    if (QTimer *timer = m_forbidTimers.take(userId)) {
        timer->stop();
        // Its own timeout may be what runs now.
        timer->deleteLater();
    }
    if (m_pChatForm) {
        if (userId == ownUserId())
            m_pChatForm->setChatForbidden(false);
        if (known) // a lift's answer and broadcast, or a countdown that ran out first: told once
            m_pChatForm->addForbidNotice(false, false, userId, nickname);
    }
    repaintUserRow(userId);
    // This may run from a timer, with no notification after which the views would get the states
    // anew.
    refreshUserStates();
}

// Only asks for the lift (operation 0, time 0). The shared set and the panel's input stay
// forbidden until a ChatForbid with operation 0 runs forbidEnded. The stopped timer stays in the
// map, and a later end of the own forbid starts it again.
void ChatMediator::ownForbidEnded()
{
    const QString own = ownUserId();
    // The nickname must be read before the entry is removed below; without an entry it is empty.
    if (m_pChatProxy)
        m_pChatProxy->forbidChat(own, m_forbidCountdowns.value(own).first, 0, 0);
    m_forbidCountdowns.remove(own);
    if (QTimer *timer = m_forbidTimers.value(own))
        timer->stop();
}

void ChatMediator::repaintUserRow(const QString &userId)
{
    if (!m_pUserList)
        return;
    // A user without a row gives null here and needs no repaint.
    if (UserListItem *row = m_pUserList->rowsById().value(userId))
        row->update();
}

void ChatMediator::onRefreshShieldSpeak(INotification *n)
{
    const shieldspeakList *list = notify::bodyOf<notify::RefreshShieldSpeak>(n);
    if (!list)
        return;
    DataSingleton *data = DataSingleton::Instance();
    if (list->user_list.isEmpty()) {
        data->removeAllShieldSpeakerSet();
        return;
    }
    for (const QString &userId : list->user_list)
        data->addShieldToSpeakItem(userId);
}

// Only a teacher or an assistant follows this broadcast. An operation other than 0 or 1 changes
// nothing.
void ChatMediator::onUpdateShieldSpeakerStatus(INotification *n)
{
    const shieldNoticeBoardcast *shield = notify::bodyOf<notify::UpdateShieldSpeakerStatus>(n);
    if (!shield || !isPrivileged())
        return;
    DataSingleton *data = DataSingleton::Instance();
    if (shield->operate == 0 && data->getShieldToSpeakSet().contains(shield->user_id))
        data->removeShieldToSpeakItem(shield->user_id);
    else if (shield->operate == 1)
        data->addShieldToSpeakItem(shield->user_id);
}

void ChatMediator::slot_receiveShieldToSpeak(QString user_id, int operation)
{
    // The set follows the request at once, without an answer. Without a proxy nothing was asked
    // for, so the set stays as it was.
    if (m_pChatProxy) {
        m_pChatProxy->shieldToSpeak(user_id, operation);
        if (operation != 0)
            DataSingleton::Instance()->addShieldToSpeakItem(user_id);
        else
            DataSingleton::Instance()->removeShieldToSpeakItem(user_id);
    }
    // A view's signal leads here, not a notification, so the views have to be handed the changed
    // set explicitly.
    refreshUserStates();
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("userid"), QStringLiteral("operation")},
                                   {QStringLiteral("ChatMediator::slot_receiveShieldToSpeak"), user_id, operation},
                                   QStringLiteral("FLAG"));
}
