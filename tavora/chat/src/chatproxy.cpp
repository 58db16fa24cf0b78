/*
 * Carries chat traffic between WireLink and the rest of the program. Results come in through
 * procMessage, which either passes a record straight to its notification or first completes it or
 * writes it into DataSingleton; requests go out through thin calls on WireLink. The two directions
 * meet in the kept texts: sendChatMessage stores a text under its chat id, and completeOwnMessage
 * takes it out again when the answer names that id. State is written before listeners are told, so
 * that a listener reading DataSingleton finds the new values.
 */
#include "chatproxy.h"

#include "chatrules.h"

#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <chat/user_size.h>

#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>

#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

namespace {

// The types the chat takes from WireLink, in the order it registers them.
const QVector<kodec::MsgType> &chatTypes()
{
    // Built on the first call and shared by later ones. A type added here also needs its case in
    // procMessage, or it falls into the default branch and is dropped there.
    static const QVector<kodec::MsgType> types{
        kodec::CHAT_BROADCAST,
        kodec::STUDENT_CHAT_BROADCAST,
        kodec::CHAT_RES,
        kodec::STUDENT_CHAT_RES,
        kodec::GET_USER_LIST_RES,
        kodec::USER_LIST_CHANGE_BROADCAST,
        kodec::FORBID_CHAT_BROADCAST,
        kodec::FORBID_CHAT_RES,
        kodec::GET_FORBID_LIST_WITH_INFO_RES,
        kodec::GET_PRIVILEGE_USER_RES,
        kodec::GET_CHAT_RECORD_RES,
        kodec::GRANT_PRIVILEGE_BROADCAST,
        kodec::REVOKE_PRIVILEGE_BROADCAST,
        kodec::NOTICE_PUBLISH_RES,
        kodec::NOTICE_PUBLISH_BROADCAST,
        kodec::NOTICE_DELETE_BROADCAST,
        kodec::NOTICE_DELETE_RES,
        kodec::NOTICE_QUERY_RES,
        kodec::FORBID_CHAT_NO_FEEL_RES,
        kodec::FORBID_CHAT_NO_FEEL_P2P,
        kodec::FORBID_CHAT_NO_FEEL_BROADCAST,
        kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_RES,
        kodec::GET_FORBID_CHAT_TIME_RES,
        kodec::FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST,
        kodec::GET_GROUP_COMPETITION_CONFIG_RES,
    };
    return types;
}

// Read afresh at each call instead of being kept, so a changed join is followed. m_pJoinRoomInfo
// is dereferenced directly and must be set before a message that needs the own id is handled.
QString ownUserId()
{
    return Mirrow::getInstance()->m_pJoinRoomInfo->user_id;
}

// The record as the notification's body; a record of another kind than the type promises
// (which the dispatch never builds) is passed on to nobody.
template <class N>
void passOn(Context *record)
{
    // The cast also covers a null record: dynamic_cast of null gives null, and nothing is sent.
    if (auto *body = dynamic_cast<typename N::Body *>(record))
        notify::send<N>(body);
}

} // namespace

// Static, so a second ChatProxy goes on counting where the first stopped and does not reuse its
// ids.
quint32 ChatProxy::s_nextChatId = 0;

ChatProxy::ChatProxy()
    : Proxy(QStringLiteral("ChatProxy"))
    , m_pWireLink(WireLink::getInstance())
{
    m_pWireLink->registerMsgResponseCall(chatTypes(), this);
    // With this object as receiver, Qt drops the connection when the proxy is destroyed; the
    // registration above has no such tie and needs the explicit call in the destructor.
    connect(m_pWireLink, &WireLink::pongCmd, this, &ChatProxy::onPong);
}

ChatProxy::~ChatProxy()
{
    // The program's proxy lives to the end; one that goes earlier must not be called after.
    m_pWireLink->unregisterMsgResponseCall(this);
}

// Called by WireLink with the type and its record. The record is borrowed: nothing here deletes or
// stores it, but the answers to an own message and to a forbid request are changed in place before
// they are passed on.
void ChatProxy::procMessage(kodec::MsgType type, Context *record)
{
    switch (type) {
    case kodec::USER_LIST_CHANGE_BROADCAST:
        passOn<notify::UserlistChange>(record);
        break;
    case kodec::GET_USER_LIST_RES:
        passOn<notify::GetUserlist>(record);
        break;
    case kodec::CHAT_RES:
    case kodec::STUDENT_CHAT_RES:
        if (auto *answer = dynamic_cast<chatContext *>(record))
            completeOwnMessage(answer);
        break;
    // Chat from others and the two no-feel forbid messages share one notification, so its
    // listeners must tell them apart by the record's contents.
    case kodec::CHAT_BROADCAST:
    case kodec::STUDENT_CHAT_BROADCAST:
    case kodec::FORBID_CHAT_NO_FEEL_P2P:
    case kodec::FORBID_CHAT_NO_FEEL_BROADCAST:
        passOn<notify::ChatMessage>(record);
        break;
    case kodec::FORBID_CHAT_RES:
        // The leading :: is needed: inside this class the plain name forbidChat finds the member
        // function, not the record type.
        if (auto *answer = dynamic_cast<::forbidChat *>(record)) {
            // The set still has to show the state before this answer, so it is read ahead of the
            // notification, whose listeners may update it. With "u1" in the set, an answer for
            // "u1" gets 0; one for "u2" gets 1.
            answer->operation =
                chatrules::forbidAnswerOperation(DataSingleton::Instance()->getForbidChatSet(), answer->user_id);
            notify::send<notify::ChatForbid>(answer);
        }
        break;
    // Unlike the answer above, the broadcast keeps the operation it came with.
    case kodec::FORBID_CHAT_BROADCAST:
        passOn<notify::ChatForbid>(record);
        break;
    case kodec::GRANT_PRIVILEGE_BROADCAST:
        // The id of the user concerned travels in msg. The null check stands here because no cast
        // guards the access, as it does in passOn.
        if (record && chatrules::namesOwnUser(record->msg, ownUserId()))
            notify::send<notify::GrantPrivilege>();
        break;
    case kodec::REVOKE_PRIVILEGE_BROADCAST:
        // Only the own revocation: its listeners drop the local user's drawing rights and mark.
        if (record && chatrules::namesOwnUser(record->msg, ownUserId()))
            notify::send<notify::RevokePrivilege>();
        break;
    case kodec::GET_CHAT_RECORD_RES:
        passOn<notify::ChatRecord>(record);
        break;
    case kodec::GET_PRIVILEGE_USER_RES:
        applyPrivilegedUser(record);
        break;
    case kodec::GET_FORBID_LIST_WITH_INFO_RES:
        applyForbidList(record);
        break;
    case kodec::NOTICE_PUBLISH_RES:
        passOn<notify::NoticePublishRes>(record);
        break;
    case kodec::NOTICE_PUBLISH_BROADCAST:
        passOn<notify::NoticePublishBroadcast>(record);
        break;
    case kodec::NOTICE_DELETE_RES:
        passOn<notify::NoticeDeleteRes>(record);
        break;
    case kodec::NOTICE_DELETE_BROADCAST:
        passOn<notify::NoticeDeleteBroadcast>(record);
        break;
    case kodec::NOTICE_QUERY_RES:
        passOn<notify::NoticeQueryRes>(record);
        break;
    case kodec::FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST:
        passOn<notify::UpdateShieldSpeakerStatus>(record);
        break;
    case kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_RES:
        passOn<notify::RefreshShieldSpeak>(record);
        break;
    case kodec::GET_FORBID_CHAT_TIME_RES:
        passOn<notify::MyForbiddedDuration>(record);
        break;
    case kodec::GET_GROUP_COMPETITION_CONFIG_RES:
        passOn<notify::GetGroupCompetitionConfigRes>(record);
        break;
    default: // FORBID_CHAT_NO_FEEL_RES: registered, and nothing to tell
        break;
    }
}

// Fills in the answer to an own message so that it can be shown like a message from anybody else.
// The chat id is the only link to the text; an id without a kept text ends the work without a
// notification.
void ChatProxy::completeOwnMessage(chatContext *answer)
{
    const DataSingleton *data = DataSingleton::Instance();
    answer->user_type = chatrules::ownUserType(data->isAssistant(), data->isTeacher());
    const auto kept = m_keptTexts.find(answer->chat_id);
    if (kept == m_keptTexts.end())
        return; // never sent, or answered already
    answer->content = kept.value();
    answer->user_id = ownUserId();
    // Erased before the notification, so a second answer with the same id finds nothing and the
    // message is not shown twice. The text was copied out above, as the iterator is dead after
    // this line.
    m_keptTexts.erase(kept);
    notify::send<notify::ChatMessage>(answer);
}

// The decision is made in chatrules::privilegedUserSteps and only carried out here, strictly in
// the order given. An empty user id is a valid record and means that nobody holds the grant.
void ChatProxy::applyPrivilegedUser(Context *record)
{
    auto *privileged = dynamic_cast<grant_user_info *>(record);
    if (!privileged)
        return;
    DataSingleton *data = DataSingleton::Instance();
    const QString userId = privileged->user_id;
    for (const chatrules::GrantStep step : chatrules::privilegedUserSteps(userId, ownUserId(), data->isStudent())) {
        switch (step) {
        case chatrules::GrantStep::KeepGrantUser:
            data->setGrantUser(userId);
            break;
        case chatrules::GrantStep::AddGrantUserToList:
            notify::send<notify::AddGrantUserToList>(privileged);
            break;
        case chatrules::GrantStep::ReshowToolbar:
            notify::send<notify::ReshowToolbar>();
            break;
        case chatrules::GrantStep::GrantPrivilege:
            notify::send<notify::GrantPrivilege>();
            break;
        case chatrules::GrantStep::RevokeGrantBroadcast: {
            // Names the former holder, so this step has to run before RemoveGrantUser clears it.
            // The record lives on the stack and is gone after the block; a listener must copy what
            // it wants to keep.
            Context previous;
            previous.msg = data->getGrantUser();
            notify::send<notify::RevokeGrantPrivilegeBroadcast>(&previous);
            break;
        }
        case chatrules::GrantStep::RemoveGrantUser:
            data->removeGrantUser();
            break;
        case chatrules::GrantStep::DeleteToolbar:
            notify::send<notify::DeleteToolbar>();
            break;
        case chatrules::GrantStep::RevokePrivilege:
            notify::send<notify::RevokePrivilege>();
            break;
        }
    }
}

// Brings the server's forbid list into the live-class state. A record of another kind changes
// nothing and tells nobody.
void ChatProxy::applyForbidList(Context *record)
{
    auto *list = dynamic_cast<forbidList *>(record);
    if (!list)
        return;
    DataSingleton *data = DataSingleton::Instance();
    // An empty list means nobody is forbidden. The loop below would then do nothing and leave the
    // old entries standing, hence the explicit clearing.
    if (list->items.isEmpty()) {
        data->removeAllForbidChatSet();
        data->removeAllForbidChatMap();
    }
    // Entries held already stay: the list adds to what is known.
    for (const forbidListItem &item : qAsConst(list->items)) {
        // The set and the map are filled together, as they are cleared together: the set answers
        // whether a user is forbidden, which FORBID_CHAT_RES relies on, and the map holds the
        // details.
        data->addForbidChatItem(item.user_id);
        data->addForbidChatMapItem(item.user_id, item);
    }
    notify::send<notify::LoadForbid>(list);
}

// The pong brings the number of users. The count is stored first, then announced with a record on
// the stack that is valid only during the send.
void ChatProxy::onPong(uint userSize)
{
    DataSingleton::Instance()->setOnLineUserCount(qint64(userSize));
    user_size size;
    size.count = userSize;
    notify::send<notify::UserSizeChange>(&size);
}

void ChatProxy::sendChatMessage(QString text)
{
    // The first message of the process gets id 0, the next 1. The id must be the same in the
    // request and in the map, or the answer cannot find its text.
    const quint32 chatId = s_nextChatId++;
    m_pWireLink->broadMessage(text, int(chatId), chatrules::chatRequestType(DataSingleton::Instance()->isStudent()));
    m_keptTexts.insert(chatId, text);
}

// This and the requests below, down to getGroupCompetitionConfig, hand their arguments on
// unchanged. They return nothing, so a caller does not learn here whether a request succeeded.
void ChatProxy::getChatRecord(int beginId, int pageSize)
{
    m_pWireLink->broadGetChatRecord(beginId, pageSize);
}

void ChatProxy::setChatControl(bool lock)
{
    m_pWireLink->broadChatControl(lock);
}

// Leaves the forbidden-chat set alone on purpose of order: procMessage derives the answer's
// operation from the set as it was before the request took effect.
void ChatProxy::forbidChat(QString userId, QString nickname, int operation, int timeout)
{
    m_pWireLink->broadForbidChat(userId, nickname, operation, timeout);
}

void ChatProxy::refreshUserList(int pageNum, int pageSize)
{
    m_pWireLink->refreshUserList(pageNum, pageSize);
}

void ChatProxy::refreshForbidList()
{
    m_pWireLink->refreshForbidList();
}

void ChatProxy::refreshGrantList()
{
    m_pWireLink->refreshGrantList();
}

void ChatProxy::publishNotification(QString content, QString link)
{
    m_pWireLink->publishNotification(content, link);
}

void ChatProxy::deleteNotification()
{
    m_pWireLink->deleteNotification();
}

void ChatProxy::requireNotification()
{
    m_pWireLink->requireNotification();
}

void ChatProxy::shieldToSpeak(QString userId, int operation)
{
    m_pWireLink->shieldToSpeakInChat(userId, operation);
}

void ChatProxy::refreshShieldSpeakList()
{
    m_pWireLink->refreshShieldSpeakList();
}

void ChatProxy::getStudentForbiddenTime()
{
    m_pWireLink->GetStudentForbidedTime();
}

void ChatProxy::getGroupCompetitionConfig()
{
    m_pWireLink->getGroupCompetitionConfigReq();
}

bool ChatProxy::isChatViewShown() const
{
    return m_chatViewShown;
}

// Stores the flag without a signal; whoever depends on it has to ask isChatViewShown.
void ChatProxy::setChatViewShown(bool shown)
{
    m_chatViewShown = shown;
}
