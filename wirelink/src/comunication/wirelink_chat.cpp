// WireLink's requests of the chat, the user list and the moderation of the room's chat.
#include <wirelink/wirelink.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <limits>

namespace {

// The wire holds milliseconds in 32 bits: a longer time-out is sent as the longest one rather
// than wrapped into a short one, a negative one as none.
quint32 timeoutMilliseconds(int seconds)
{
    const qint64 ms = qint64(seconds) * 1000;
    if (ms <= 0)
        return 0;
    return ms > qint64(std::numeric_limits<quint32>::max()) ? std::numeric_limits<quint32>::max() : quint32(ms);
}

} // namespace

QString WireLink::broadMessage(QString content, int chatId, kodec::MsgType type)
{
    // The envelope's record is the only one; the type is the caller's, unchecked.
    RequestVariant variant;
    variant.onlyWhenConnected = true;
    variant.ownReport = false;
    return sendRequest(variant, type, [&](kodec::RequestMessage &body) {
        kodec::Chat *chat = body.mutable_chat();
        chat->set_content(content.toStdString());
        chat->set_chat_id(quint32(chatId));
    });
}

void WireLink::broadGetChatRecord(int beginId, int pageSize)
{
    // begin_id stays 0: every history request asks for the first page.
    sendRequest(
        kodec::GET_CHAT_RECORD_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_get_chat_record()->set_page_size(quint32(pageSize)); },
        {{QStringLiteral("begin_id"), beginId}, {QStringLiteral("page_size"), pageSize}});
}

void WireLink::broadForbidChat(QString userId, QString nickname, int operation, int timeoutSeconds)
{
    sendRequest(
        kodec::FORBID_CHAT_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::ForbidChat *forbid = body.mutable_forbid_chat();
            forbid->set_operation(quint32(operation));
            forbid->set_user_id(userId.toStdString());
            forbid->set_nickname(nickname.toStdString());
            forbid->set_timeout(timeoutMilliseconds(timeoutSeconds));
        },
        {{QStringLiteral("user_id"), userId},
         {QStringLiteral("nickname"), nickname},
         {QStringLiteral("operation"), operation},
         {QStringLiteral("timeout"), timeoutSeconds}});
}

void WireLink::broadChatControl(bool lock)
{
    const int operation = lock ? 1 : 0;
    sendRequest(
        kodec::CHAT_CONTROL_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_chat_control()->set_operation(quint32(operation)); },
        {{QStringLiteral("operation"), operation}});
}

void WireLink::refreshUserList(int page, int pageSize)
{
    sendRequest(
        kodec::GET_USER_LIST_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_GetUserList *list = body.mutable_get_user_list();
            list->set_page_num(quint32(page));
            list->set_page_size(quint32(pageSize));
        },
        {{QStringLiteral("page"), page}, {QStringLiteral("page_size"), pageSize}});
}

void WireLink::refreshForbidList()
{
    sendRequest(kodec::GET_FORBID_LIST_WITH_INFO_REQ,
                [](kodec::RequestMessage &body) { body.mutable_get_forbid_list_with_info(); });
}

void WireLink::refreshGrantList()
{
    // The privileged users of type 1, the only type the program lists.
    sendRequest(kodec::GET_PRIVILEGE_USER_REQ,
                [](kodec::RequestMessage &body) { body.mutable_get_privilege_user()->set_type(1); });
}

void WireLink::shieldToSpeakInChat(QString userId, int operate)
{
    sendRequest(
        kodec::FORBID_CHAT_NO_FEEL_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_ForbidChatNoFeel *shield = body.mutable_forbid_chat_no_feel();
            shield->set_user_id(userId.toStdString());
            // An open enum: a value it does not name goes out as it is.
            shield->set_operate(kodec::RequestMessage_ForbidChatNoFeel_ForbidChatOperation(operate));
        },
        {{QStringLiteral("user_id"), userId}, {QStringLiteral("operation"), operate}});
}

void WireLink::refreshShieldSpeakList()
{
    sendRequest(kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_REQ,
                [](kodec::RequestMessage &body) { body.mutable_get_forbid_chat_no_feel_user_list(); });
}

void WireLink::GetStudentForbidedTime()
{
    sendRequest(kodec::GET_FORBID_CHAT_TIME_REQ,
                [](kodec::RequestMessage &body) { body.mutable_get_forbid_chat_time(); });
}

void WireLink::getGroupCompetitionConfigReq()
{
    sendRequest(kodec::GET_GROUP_COMPETITION_CONFIG_REQ,
                [](kodec::RequestMessage &body) { body.mutable_get_group_competition_config_req(); });
}

void WireLink::publishNotification(QString content, QString link)
{
    sendRequest(kodec::NOTICE_PUBLISH_REQ, [&](kodec::RequestMessage &body) {
        kodec::Notice *notice = body.mutable_notice_publish();
        notice->set_notice_content(content.toStdString());
        notice->set_notice_link(link.toStdString());
    });
}

void WireLink::deleteNotification()
{
    // The schema's empty notice_delete member stays unselected: the server reads the token.
    sendRequest(kodec::NOTICE_DELETE_REQ, nullptr);
}

void WireLink::requireNotification()
{
    sendRequest(kodec::NOTICE_QUERY_REQ, [](kodec::RequestMessage &body) { body.mutable_notice_query(); });
}
