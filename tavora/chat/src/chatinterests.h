// Notifications the chat's mediator observes whose senders are features still to come (the
// interactions, the open class's video, the courseware's buttons); each with its body type. A sender
// that comes names them in its own notifications header.
#pragma once

#include <login/loginnotifications.h>
#include <ppt/pptnotifications.h> // "publish_notification", "lian_mai_btn_clicked"

#include <wirelink/notification_struct.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/room_forbid.h>

#include <QPair>
#include <QString>

namespace notify {

// The room's chat lock: the answer to the own request (flag: locked) and the broadcast (flag: open).
struct ForbidRoom { static constexpr const char *name = "forbid_room"; using Body = room_forbid; };
struct ForbidRoomBroacast { static constexpr const char *name = "forbid_room_broacast"; using Body = room_forbid; };
// The courseware's tool bar: show or hide the chat.
struct ChatViewShow { static constexpr const char *name = "chatviewshow"; using Body = void; };
// A tip line for the chat panel, and a notice to show.
struct AddTipsToChatForm { static constexpr const char *name = "add_tips_to_chat_form"; using Body = QString; };
struct ReceiveNotification { static constexpr const char *name = "receive_notification"; using Body = notification_struct; };
// The open class's co-streaming: a page of the hands-up list, the list's tab shown (1) or hidden,
// a student's window opened (true) or closed.
struct LianMaiQueryList { static constexpr const char *name = "lian_mai_query_list"; using Body = PublicClassQueryHandsUpUserList; };
struct HideOrShowLianmaiTab { static constexpr const char *name = "hide_or_show_lianmai_tab"; using Body = int; };
struct PublicClassLianMaiSuccessOrEnd { static constexpr const char *name = "public_class_lian_mai_success_or_end"; using Body = QPair<QString, bool>; };
// The interactions' group competition shown or not.
struct SetGroupPkBtnSelected { static constexpr const char *name = "set_group_pk_btn_selected"; using Body = bool; };

} // namespace notify
