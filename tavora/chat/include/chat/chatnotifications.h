// The notifications that the feature of chat and the user list sends, each with its body type (app/notify.h).
// Bodies belong to the sender for the delivery only: copy what you keep.
#pragma once

#include <chat/reward_individual_to_who.h>
#include <chat/stage_oper.h>
#include <chat/user_size.h>

#include <wirelink/chatcontext.h>
#include <wirelink/chatrecord.h>
#include <wirelink/context.h>
#include <wirelink/forbidchat.h>
#include <wirelink/forbidlist.h>
#include <wirelink/getforbiddedtime.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/groupcompetitionconfiginfo.h>
#include <wirelink/handsupuserinfo.h>
#include <wirelink/notification_struct.h>
#include <wirelink/shieldnoticeboardcast.h>
#include <wirelink/shieldspeaklist.h>
#include <wirelink/user_list.h>
#include <wirelink/userlist_change.h>

#include <QString>

namespace notify {

// A chat message to show: somebody's, a shielded user's, or the own one completed from its kept
// text (then with the own user id and role).
struct ChatMessage { static constexpr const char *name = "chat_message"; using Body = chatContext; };
// One page of the chat history.
struct ChatRecord { static constexpr const char *name = "chat_record"; using Body = chatRecord; };
// A user joined or left the room.
struct UserlistChange { static constexpr const char *name = "userlist_change"; using Body = userlist_change; };
// One page of the user list.
struct GetUserlist { static constexpr const char *name = "get_userlist"; using Body = user_list; };
// The room's online user count changed (every pong).
struct UserSizeChange { static constexpr const char *name = "userSize_change"; using Body = user_size; };

// A user's chat forbidden (operation non-zero) or allowed again; the answer to the own request
// carries the operation it had (0: it lifted a forbid).
struct ChatForbid { static constexpr const char *name = "chat_forbid"; using Body = forbidChat; };
// The forbidden-chat list; the live-class state holds it already when this arrives.
struct LoadForbid { static constexpr const char *name = "loadforbid"; using Body = forbidList; };
// The own forbid's end time.
struct MyForbiddedDuration { static constexpr const char *name = "myforbidded_duration"; using Body = getforbiddedtime; };
// Whose chat is shielded (the staff's list), and one user's shield switched.
struct RefreshShieldSpeak { static constexpr const char *name = "refreshshieldspeak"; using Body = shieldspeakList; };
struct UpdateShieldSpeakerStatus { static constexpr const char *name = "updateShieldSpeakerStatus"; using Body = shieldNoticeBoardcast; };

// The privileged user: the local user got the grant, or lost it.
struct GrantPrivilege { static constexpr const char *name = "grant_privilege"; using Body = void; };
struct RevokePrivilege { static constexpr const char *name = "revoke_privilege"; using Body = void; };
// The privileged user the server holds, to list; the live-class state holds it already.
struct AddGrantUserToList { static constexpr const char *name = "addgrantusertolist"; using Body = grant_user_info; };
// Nobody holds the grant any more; the base's first text names who held it (empty: nobody).
struct RevokeGrantPrivilegeBroadcast { static constexpr const char *name = "revoke_grant_privilege_broadcast"; using Body = Context; };
// The drawing tools come back for the privileged local user, or go.
struct ReshowToolbar { static constexpr const char *name = "reshowtoolbar"; using Body = void; };
struct DeleteToolbar { static constexpr const char *name = "deletetoolbar"; using Body = void; };

// The class notice: the answers to the own requests and the room's broadcasts.
struct NoticePublishRes { static constexpr const char *name = "NOTICE_PUBLISH_RES"; using Body = notification_struct; };
struct NoticePublishBroadcast { static constexpr const char *name = "NOTICE_PUBLISH_BROADCAST"; using Body = notification_struct; };
struct NoticeDeleteRes { static constexpr const char *name = "NOTICE_DELETE_RES"; using Body = notification_struct; };
struct NoticeDeleteBroadcast { static constexpr const char *name = "NOTICE_DELETE_BROADCAST"; using Body = notification_struct; };
struct NoticeQueryRes { static constexpr const char *name = "NOTICE_QUERY_RES"; using Body = notification_struct; };

// The room's group-competition couples.
struct GetGroupCompetitionConfigRes { static constexpr const char *name = "GET_GROUP_COMPETITION_CONFIG_RES"; using Body = GroupCompetitionConfigInfo; };

// Sent by the chat's mediator.

// A chat message came while the six-seat class hides the chat.
struct ReceiveNewChat { static constexpr const char *name = "receivenewchat"; using Body = void; };
// A student to put on the stage or to take off it; the video mediators act.
struct StageUpDown { static constexpr const char *name = "stage_up_down"; using Body = stage_oper; };
// A student's grant given (granted) or taken; the chat's mediator observes it too.
struct GrantUpDown { static constexpr const char *name = "grant_up_down"; using Body = grant_user_info; };
// A user left the room: the user id.
struct LeaveRoomBroadcast { static constexpr const char *name = "leave_room_broadcast"; using Body = QString; };
// The teacher left a class that runs.
struct TeacherTempLeaveRoomBroadcast { static constexpr const char *name = "teacher_temp_leave_room_broadcast"; using Body = void; };
// The chat tool bar's buttons for the interactions and the rewards.
struct QuickSurveyStart { static constexpr const char *name = "quickSurvey_start"; using Body = void; };
struct PraiselistShow { static constexpr const char *name = "praiselist_show"; using Body = void; };
struct PraiselistClose { static constexpr const char *name = "praiselist_close"; using Body = void; };
struct SetGroupPkVisible { static constexpr const char *name = "set_group_pk_visible"; using Body = bool; };
struct OpenRewardFormIndividual { static constexpr const char *name = "open_reward_form_individual"; using Body = reward_individual_to_who; };
// The open class's hands-up list: a student picked for the stage, the co-streaming student
// taken off, the co-streaming ended, and a page of the list asked for (the page number).
struct PublicClassPickHandsUpUserToStage { static constexpr const char *name = "public_class_pick_hands_up_user_to_stage"; using Body = HandsUpUserInfo; };
struct PublicClassLetStudentStageDownBtnClicked { static constexpr const char *name = "public_class_let_student_stage_down_btn_clicked"; using Body = void; };
struct PublicClassStopLianmaiTask { static constexpr const char *name = "public_class_stop_lianmai_task"; using Body = void; };
struct LianMaiQueryHandsUpUserListReq { static constexpr const char *name = "lian_mai_query_hands_up_user_list_req"; using Body = int; };

} // namespace notify
