// The answer handler of the chat family: chat and its history, the user list, forbidding, locking and
// shielding chat, privileged users, hands up, the media player's broadcasts, notices, group competition.
#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/change_media_location.h>
#include <wirelink/change_media_status.h>
#include <wirelink/chatcontext.h>
#include <wirelink/chatrecord.h>
#include <wirelink/forbidchat.h>
#include <wirelink/forbidlist.h>
#include <wirelink/getforbiddedtime.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/groupcompetitionconfiginfo.h>
#include <wirelink/hands_up_op.h>
#include <wirelink/notification_struct.h>
#include <wirelink/room_forbid.h>
#include <wirelink/shieldnoticeboardcast.h>
#include <wirelink/shieldspeaklist.h>
#include <wirelink/user_list.h>
#include <wirelink/userlist_change.h>

#include <QDebug>

namespace {

using answerchain::text;

// A chat broadcast, or a shielded user's message: who said what.
chatContext *spoken(const kodec::Chat &chat)
{
    auto *said = new chatContext;
    said->content = text(chat.content());
    said->nickname = text(chat.nickname());
    said->avatar_url = text(chat.avatar_url());
    said->user_id = text(chat.user_id());
    said->user_type = chat.user_type();
    said->device_type = chat.device_type();
    return said;
}

// Builds a heap record of the change, as the other builders here do. processMsgChat hands it out
// through its record parameter, and the dispatch deletes it after the last processor, so nothing
// in this file frees it.
userlist_change *userListChange(const kodec::ResponseMessage_UserListChangeBroadcast &change)
{
    auto *record = new userlist_change;
    record->user_id = text(change.user_id());
    record->nickname = text(change.nickname());
    record->avatar_url = text(change.avatar_url());
    record->user_type = change.user_type();
    record->device_type = change.device_type();
    // The kind of change is passed on as its bare number; no value is checked or mapped here, so
    // one unknown to this client reaches the processors as it came.
    record->change_type = quint32(change.change_type());
    return record;
}

// One page of the user list. The three paging numbers are the server's own and are not checked
// against the users that follow: with total_num 45 and 20 users on the page, total_num stays 45
// and users.size() is 20.
user_list *userList(const kodec::ResponseMessage_GetUserList &page)
{
    auto *record = new user_list;
    record->current_page = page.current_page();
    record->total_num = page.total_num();
    record->total_page = page.total_page();
    for (const kodec::User &wire : page.users()) {
        // Made anew for each wire entry, so that groups starts empty; one reused across the loop
        // would carry the groups of earlier users into later ones.
        room_user user;
        user.user_id = text(wire.user_id());
        user.nickname = text(wire.nickname());
        user.avatar_url = text(wire.avatar_url());
        user.live_id = text(wire.live_id());
        user.app_id = text(wire.app_id());
        user.user_type = wire.user_type();
        user.device_type = wire.device_type();
        for (const quint32 group : wire.groups())
            user.groups.append(group);
        // Appending keeps the order of the wire. A page without users still gives a record, with
        // an empty list.
        record->users.append(user);
    }
    return record;
}

// One page of past messages, in wire order. An entry fills only time, content and the speaker's
// id, name and avatar; unlike spoken(), it leaves user_type and device_type as chatContext makes
// them, so they say nothing about a past speaker.
chatRecord *history(const kodec::ResponseMessage_ChatRecord &page)
{
    auto *record = new chatRecord;
    record->total_num = page.total_num();
    for (const kodec::ResponseMessage_ChatRecord_Record &entry : page.records()) {
        chatContext said;
        // Unsigned narrowing wraps rather than saturates: 2^32 + 5 would be kept as 5.
        said.time = quint32(entry.time()); // the low 32 bits
        said.content = text(entry.content());
        said.nickname = text(entry.nickname());
        said.avatar_url = text(entry.avatar_url());
        said.user_id = text(entry.user_id());
        record->records.append(said);
    }
    return record;
}

// Copies the list entry by entry without filtering. Entries the server marks as expired stay in
// it, so whoever reads the record has to look at expired before taking a user as still forbidden.
forbidList *forbidden(const kodec::ResponseMessage_GetForbidListWithInfoRes &list)
{
    auto *record = new forbidList;
    for (const kodec::ForbidChat &wire : list.forbid_list()) {
        forbidListItem item;
        item.user_id = text(wire.user_id());
        item.nickname = text(wire.nickname());
        item.avatar_url = text(wire.avatar_url());
        item.operation = wire.operation();
        item.timeout = wire.timeout();
        item.expired = wire.expired();
        record->items.append(item);
    }
    return record;
}

change_media_location *mediaLocation(const kodec::MediaLocation &location)
{
    auto *record = new change_media_location;
    record->location_type = quint32(location.location_type());
    record->media_type = quint32(location.media_type());
    // An absent point reads as protobuf's default message, so x() and y() can be called without a
    // presence check.
    record->point = QPoint(location.point().x(), location.point().y());
    record->width = location.width();
    record->height = location.height();
    record->media_id = text(location.media_id());
    return record;
}

// Carries the player's state as plain numbers and text. Only the broadcast comes through here; the
// requester's own SET_MEDIA_STATUS_RES gives no record at all.
change_media_status *mediaStatus(const kodec::MediaStatus &status)
{
    auto *record = new change_media_status;
    record->status = quint32(status.status());
    record->type = quint32(status.type());
    record->src_url = text(status.src_url());
    record->media_name = text(status.media_name());
    record->media_id = text(status.media_id());
    record->play_time = answerchain::truncated(status.play_time());
    return record;
}

// Shared by the publish broadcast and the query answer, which carry the same Notice message. The
// record's code is not set here; only noticeAnswer() does that.
notification_struct *notice(const kodec::Notice &wire)
{
    auto *record = new notification_struct;
    record->notice_content = text(wire.notice_content());
    record->notice_link = text(wire.notice_link());
    return record;
}

// The answers to publishing and deleting: an empty notice with the base's number set.
notification_struct *noticeAnswer()
{
    auto *record = new notification_struct;
    // processMsgChat comes here only after a result code of 0, so this repeats the success and
    // never hides an error.
    record->code = 0;
    return record;
}

// Serves both the answer and the broadcast. The answer passes an empty window id, the broadcast
// the one from the wire, so a processor must not expect window_id to be filled in both cases.
hands_up_op *hand(const QString &windowId, kodec::HandsUpOperationType operation)
{
    auto *record = new hands_up_op;
    record->window_id = windowId;
    record->operation = quint32(operation);
    return record;
}

// Turns one package into a record and report entries, by message type. True always comes with a
// record that now belongs to the caller; false always comes with a null one. The lists are only
// appended to, and a false return may still have added to them. A new case has to keep this
// pairing, and must give each extra key exactly one value in the same order, since the two lists
// are matched only by position.
bool processMsgChat(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                    Context *&record)
{
    // Cleared first, so that every path returning false leaves null whatever the caller passed in.
    record = nullptr;
    const kodec::ResponseMessage &message = package.logical_frame();
    const kodec::MsgType type = package.head_frame().msg_type();
    // Only the types whose error answers pass the dispatch's filter can fail this.
    const bool succeeded = package.result_frame().code() == 0;
    // Adds two values and no keys, because keys already starts with what the dispatch was given.
    // These two must therefore come before any value a case adds with a key of its own.
    const auto report = [&](const QString &name) { values << name << int(type); };
    // MsgType_Name gives the enumerator's name as the proto file spells it. It is called only
    // inside named cases, so the name is never the empty one of an unknown number.
    const auto reportOwnName = [&] { report(QString::fromStdString(kodec::MsgType_Name(type))); };

    switch (type) {
    case kodec::USER_LIST_CHANGE_BROADCAST:
        reportOwnName();
        record = userListChange(message.user_list_change());
        return true;
    case kodec::GET_USER_LIST_RES: {
        reportOwnName();
        // Kept under its own type until the count has been read, since record is only a Context
        // pointer and does not show users.
        user_list *page = userList(message.get_user_list());
        keys << QStringLiteral("list_size");
        values << page->users.size();
        record = page;
        return true;
    }
    // Both types are read from chat_res and share one report name; the type number reported behind
    // it still tells them apart.
    case kodec::CHAT_RES:
    case kodec::STUDENT_CHAT_RES: {
        report(QStringLiteral("STUDENT_CHAT_RES or CHAT_RES"));
        // Only chat_id is filled. Content and speaker stay as chatContext makes them, so this
        // record must not be shown as a message.
        auto *answer = new chatContext;
        answer->chat_id = message.chat_res().chat_id();
        record = answer;
        return true;
    }
    // As with the answers, the two broadcasts share one message field and one name, and differ in
    // the report only by number.
    case kodec::CHAT_BROADCAST:
    case kodec::STUDENT_CHAT_BROADCAST:
        report(QStringLiteral("STUDENT_CHAT_BROADCAST or CHAT_BROADCAST"));
        record = spoken(message.chat_broadcast());
        return true;
    case kodec::FORBID_CHAT_RES: {
        reportOwnName();
        // Tested after the report and before the allocation: a refused request still appears in
        // the report, reaches no processor as a record, and leaks nothing.
        if (!succeeded)
            return false;
        const kodec::ForbidChat &forbid = message.forbid_chat();
        // The answer takes over only whom it concerns. Operation and timeout are filled by the
        // broadcast below, though both read the same forbid_chat field.
        auto *answer = new forbidChat;
        answer->user_id = text(forbid.user_id());
        answer->nickname = text(forbid.nickname());
        qDebug() << "forbid chat answered for" << answer->user_id;
        keys << QStringLiteral("id") << QStringLiteral("name");
        values << answer->user_id << answer->nickname;
        record = answer;
        return true;
    }
    case kodec::FORBID_CHAT_BROADCAST: {
        reportOwnName();
        const kodec::ForbidChat &forbid = message.forbid_chat();
        auto *broadcast = new forbidChat;
        broadcast->operation = forbid.operation();
        broadcast->user_id = text(forbid.user_id());
        broadcast->nickname = text(forbid.nickname());
        broadcast->timeout = forbid.timeout();
        qDebug() << "forbid chat broadcast for" << broadcast->user_id;
        // Four keys for the four values below, in the same order; "time" stands for the timeout.
        // Reordering one line without the other would mislabel the report.
        keys << QStringLiteral("operation") << QStringLiteral("id") << QStringLiteral("name") << QStringLiteral("time");
        values << broadcast->operation << broadcast->user_id << broadcast->nickname << broadcast->timeout;
        record = broadcast;
        return true;
    }
    case kodec::CHAT_CONTROL_RES:
        reportOwnName();
        if (!succeeded)
            return false;
        // The record only says that the request succeeded. Its flag is left as room_forbid makes
        // it and does not tell whether the chat is open; the broadcast below does.
        record = new room_forbid;
        return true;
    case kodec::CHAT_CONTROL_BROADCAST: {
        reportOwnName();
        auto *lock = new room_forbid;
        // Only operation 0 gives true; 1, 2 or any other number gives false.
        lock->flag = message.chat_control_broadcast().operation() == 0; // true: the chat is open
        record = lock;
        return true;
    }
    case kodec::GET_CHAT_RECORD_RES:
        reportOwnName();
        record = history(message.get_chat_record_res());
        return true;
    case kodec::GET_PRIVILEGE_USER_RES: {
        reportOwnName();
        const kodec::ResponseMessage_GetPrivilegeUserRes &user = message.get_privilege_user_res();
        auto *privileged = new grant_user_info;
        privileged->type = user.type();
        privileged->user_id = text(user.user_id());
        privileged->nickname = text(user.nickname());
        privileged->avatar_url = text(user.avatar_url());
        // Not read from the wire: any answer of this type marks its user as granted.
        privileged->granted = true;
        record = privileged;
        return true;
    }
    case kodec::GET_FORBID_LIST_WITH_INFO_RES:
        reportOwnName();
        record = forbidden(message.get_forbid_list_with_info_res());
        return true;
    case kodec::HANDS_UP_RES: {
        reportOwnName();
        // Held as hands_up_op so that the report shows the number stored in the record rather than
        // a second reading of the wire.
        hands_up_op *answer = hand(QString(), message.hands_up_res().operation());
        keys << QStringLiteral("operation");
        values << answer->operation;
        record = answer;
        return true;
    }
    case kodec::HANDS_UP_BROADCAST: {
        reportOwnName();
        const kodec::ResponseMessage_HandsUpBroadcast &wire = message.hands_up_broadcast();
        hands_up_op *broadcast = hand(text(wire.window_id()), wire.operation());
        keys << QStringLiteral("windowID") << QStringLiteral("operation");
        values << broadcast->window_id << broadcast->operation;
        record = broadcast;
        return true;
    }
    case kodec::MEDIA_LOCATION_CHANGE_BROADCAST:
        reportOwnName();
        record = mediaLocation(message.media_location_change_broadcast());
        return true;
    case kodec::SET_MEDIA_STATUS_RES:
        // Known and left alone: the requester needs no record of its own status.
        return false;
    case kodec::SET_MEDIA_STATUS_BROADCAST:
        reportOwnName();
        record = mediaStatus(message.set_media_status_broadcast());
        return true;
    case kodec::NOTICE_PUBLISH_RES:
    case kodec::NOTICE_DELETE_RES:
        reportOwnName();
        // Publishing and deleting share this path and yield identical records; a failed one ends
        // here, reported but without a record.
        if (!succeeded)
            return false;
        record = noticeAnswer();
        return true;
    case kodec::NOTICE_PUBLISH_BROADCAST:
        reportOwnName();
        record = notice(message.notice_publish_broadcast());
        return true;
    case kodec::NOTICE_DELETE_BROADCAST:
        reportOwnName();
        // The message body is not read: a deleted notice is announced by a record whose text and
        // link were never filled.
        record = new notification_struct;
        return true;
    case kodec::NOTICE_QUERY_RES:
        reportOwnName();
        record = notice(message.notice_query_res());
        return true;
    case kodec::FORBID_CHAT_NO_FEEL_RES:
        // Logged only: the shielding shows in the notice that follows.
        reportOwnName();
        return false;
    // The message to a single receiver and the broadcast below are both built by spoken(), so
    // their records look like ordinary chat; only the message type tells them apart.
    case kodec::FORBID_CHAT_NO_FEEL_P2P:
        reportOwnName();
        record = spoken(message.forbid_chat_no_feel_p2p());
        return true;
    case kodec::FORBID_CHAT_NO_FEEL_BROADCAST:
        reportOwnName();
        record = spoken(message.forbid_chat_no_feel_broadcast());
        return true;
    case kodec::FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST: {
        reportOwnName();
        const kodec::ResponseMessage_ForbidChatNoFeelNotice &wire = message.forbid_chat_no_feel_notice_broadcast();
        auto *shield = new shieldNoticeBoardcast;
        shield->user_id = text(wire.user_id());
        shield->operate = quint32(wire.operate());
        shield->room_index = wire.room_index();
        keys << QStringLiteral("userID") << QStringLiteral("operation") << QStringLiteral("roomindex");
        values << shield->user_id << shield->operate << shield->room_index;
        record = shield;
        return true;
    }
    case kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_RES: {
        reportOwnName();
        // An empty list is an answer too: it gives a record with no ids, a reported size of 0 and
        // true.
        auto *shielded = new shieldspeakList;
        for (const std::string &userId : message.get_forbid_chat_no_feel_user_list_res().user_list())
            shielded->user_list.append(text(userId));
        keys << QStringLiteral("size");
        values << shielded->user_list.size();
        record = shielded;
        return true;
    }
    case kodec::GET_FORBID_CHAT_TIME_RES: {
        reportOwnName();
        auto *time = new getforbiddedtime;
        // The end time is stored as the server sent it; nothing is subtracted from it here, so a
        // reader must not assume a remaining time was worked out.
        time->duration = message.get_forbid_chat_time_res().forbid_chat_end_time();
        keys << QStringLiteral("duration");
        values << time->duration;
        record = time;
        return true;
    }
    case kodec::GET_GROUP_COMPETITION_CONFIG_RES: {
        // An error answer passes the dispatch's filter and reads as a configuration like any.
        reportOwnName();
        auto *config = new GroupCompetitionConfigInfo;
        // Only the number of entries is taken over: three on the wire give three default-made
        // elements.
        config->config.resize(message.get_group_competition_config_res().group_competition_config_size());
        record = config;
        return true;
    }
    // Types of other families end here with both lists untouched and record null, so asking this
    // handler about them has no effect.
    default:
        return false;
    }
}

} // namespace

// processMsgChat has internal linkage, so this line is its only link to the rest of the program;
// without it the cases above would never be reached.
WIRELINK_ANSWER_FAMILY(Chat, processMsgChat)
