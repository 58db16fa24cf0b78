// The notifications that the feature of real-time video, the video tiles and the class statistics sends, each with its body type (app/notify.h).
#pragma once

#include <video/agoraquality.h>

#include <wirelink/publicclassqueryhandsupuserlist.h>

#include <QPair>
#include <QString>

struct Context;
struct forbid_mic;
struct hands_up_op;
struct PublicClassUserStageUpInfo;
struct QueryMediaStatusInfo;
struct RtcHandsUp;
struct RtcRoomStageOutWindowInfo;
struct RtcRoomUserInfos;
struct RtcRoomWindowInfo;
struct RtcRoomWindowListChangeInfo;
struct RtcUserInfo;
struct RtcVideoMute;
struct TencentConfig;

namespace notify {

// The video proxy's results, sent to the video mediator that made the proxy. The body is
// WireLink's record, alive for the delivery only: copy what you keep. The names are the
// protocol's own, misspellings included.
struct StageUpRes { static constexpr const char *name = "stage_up_res"; using Body = ::Context; };
struct HandsUpRes { static constexpr const char *name = "hands_up_res"; using Body = ::hands_up_op; };
struct HandsUpOp { static constexpr const char *name = "hands_up_op"; using Body = ::hands_up_op; };
struct ForbidMicBroadcast { static constexpr const char *name = "forbid_mic_broadcast"; using Body = ::forbid_mic; };
struct ForbidAllMicBroadcast { static constexpr const char *name = "forbid_all_mic_broadcast"; using Body = ::forbid_mic; };
// The stage id in the record's msg; the proxy keeps it before this is sent (VideoProxy::stageId).
struct PublicClassStartStageUpRes { static constexpr const char *name = "c_public_class_start_stage_up_res"; using Body = ::Context; };
struct LianMaiQueryHandsUpUserListRes { static constexpr const char *name = "lian_mai_query_hands_up_user_list_res"; using Body = ::PublicClassQueryHandsUpUserList; };
struct PublicClassPickHandsUpUserToStageRes { static constexpr const char *name = "public_class_pick_hands_up_user_to_stage_res"; using Body = ::Context; };
struct PublicClassUserStageUpBroadcast { static constexpr const char *name = "c_PublicClassUserStageUpBroadcast"; using Body = ::PublicClassUserStageUpInfo; };
struct StageUserOffLine { static constexpr const char *name = "stage_user_off_line"; using Body = ::PublicClassUserStageUpInfo; };
struct GetMediaDeviceStatus { static constexpr const char *name = "get_media_device_status"; using Body = ::QueryMediaStatusInfo; };
struct ForbidRtcMicBroadcast { static constexpr const char *name = "forbid_rtc_mic_broadcast"; using Body = ::forbid_mic; };
struct RtcHandsUpBroadcast { static constexpr const char *name = "rtc_hands_up_broadcast"; using Body = ::RtcHandsUp; };
struct JoinRtcRoomRes { static constexpr const char *name = "join_rtc_room_res"; using Body = ::RtcRoomUserInfos; };
struct JoinRtcRoomBroadcast { static constexpr const char *name = "join_rtc_room_broadcast"; using Body = ::RtcUserInfo; };
struct ForbidRctVideo { static constexpr const char *name = "forbid_rct_video"; using Body = ::RtcVideoMute; };
struct ChangeRtcRoomWindowListBroadcast { static constexpr const char *name = "change_rtc_room_window_list_broadcast"; using Body = ::RtcRoomWindowListChangeInfo; };
struct RtcRoomWindowStandOutBroadcast { static constexpr const char *name = "rtc_room_window_stand_out_broadcast"; using Body = ::RtcRoomStageOutWindowInfo; };
struct RtcRoomWindowRecover { static constexpr const char *name = "rtc_room_window_recover"; using Body = ::RtcRoomWindowInfo; };
struct StandOutWindowMove { static constexpr const char *name = "stand_out_window_move"; using Body = ::RtcRoomStageOutWindowInfo; };
struct GetTencentConfig { static constexpr const char *name = "get_tencent_config"; using Body = ::TencentConfig; };

// The open class's co-streaming, sent by its video mediator: a page of the hands-up list, marked
// (the current and the staged students); the hands-up tab shown (1, the server confirmed the
// start) or hidden (0, the end); the student's window opened (true) or closed, with the user id;
// co-streaming begun and ended (for the courseware's controls) and its button set back (always
// false: a refused begin, or the end).
struct LianMaiQueryList { static constexpr const char *name = "lian_mai_query_list"; using Body = ::PublicClassQueryHandsUpUserList; };
struct HideOrShowLianmaiTab { static constexpr const char *name = "hide_or_show_lianmai_tab"; using Body = int; };
struct PublicClassLianMaiSuccessOrEnd { static constexpr const char *name = "public_class_lian_mai_success_or_end"; using Body = QPair<QString, bool>; };
struct LianmaiShow { static constexpr const char *name = "Lianmai_show"; using Body = void; };
struct LianmaiHide { static constexpr const char *name = "Lianmai_hide"; using Body = void; };
struct BeiginOrEndLianmaiStatus { static constexpr const char *name = "beigin_or_end_lianmai_status"; using Body = bool; };

// The RTC partner's quality samples, sent on the GUI thread as the engine reports them. Unlike
// other bodies these are heap records handed over: the one observer of each of the first three
// (the class statistics) deletes what it takes. No observer takes the last mile's record: the
// partner deletes it when the delivery returns, so its observers copy what they keep.
struct AgoraNetworkQuality { static constexpr const char *name = "agora_network_quality"; using Body = ::AgoraNetworkQuality; };
struct AgoraAudioQuality { static constexpr const char *name = "agora_audio_quality"; using Body = ::AgoraAudioQuality; };
struct AgoraLocalVideoStats { static constexpr const char *name = "agora_local_video_stats"; using Body = ::AgoraVideoStats; };
struct AgoraLastmileQuality { static constexpr const char *name = "agora_lastmile_quality"; using Body = ::AgoraLastmileQuality; };

// The six-seat class: a tile was made, so the scores it shows are asked for again; the reward
// feature fetches them on "get_students_rank_scores".
struct UpdateVideoScore { static constexpr const char *name = "update_video_score"; using Body = void; };
struct GetStudentsRankScores { static constexpr const char *name = "get_students_rank_scores"; using Body = void; };
// The answer to joining the RTC room arrived.
struct JoinRtcRoomSuccess { static constexpr const char *name = "join_rtc_room_success"; using Body = void; };
// While the student table is hidden: 1 a hand went up, 0 the hand's time ran out.
struct StudentManagementButtonStatusChanged { static constexpr const char *name = "student_management_button_status_changed"; using Body = int; };

} // namespace notify
