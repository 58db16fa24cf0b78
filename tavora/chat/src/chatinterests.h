// Notifications the chat's mediator observes whose senders are features still to come (the
// interactions, the courseware's buttons); each with its body type. A sender that comes names them in its
// own notifications header (the open class's co-streaming: video/videonotifications.h, the
// interaction menu's co-streaming item: ppt/pptnotifications.h, the room's chat lock:
// interactive/interactivenotifications.h).
#pragma once

#include <interactive/interactivenotifications.h> // "forbid_room", "forbid_room_broacast"
#include <login/loginnotifications.h>
#include <ppt/pptnotifications.h> // "publish_notification", "chatviewshow", "lian_mai_btn_clicked"
#include <video/videonotifications.h>

#include <wirelink/notification_struct.h>

#include <QString>

namespace notify {

// A tip line for the chat panel, and a notice to show.
struct AddTipsToChatForm { static constexpr const char *name = "add_tips_to_chat_form"; using Body = QString; };
struct ReceiveNotification { static constexpr const char *name = "receive_notification"; using Body = notification_struct; };
// The interactions' group competition shown or not.
struct SetGroupPkBtnSelected { static constexpr const char *name = "set_group_pk_btn_selected"; using Body = bool; };

} // namespace notify
