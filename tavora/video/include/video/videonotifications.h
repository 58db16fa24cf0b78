// The notifications that the feature of real-time video, the video tiles and the class statistics sends, each with its body type (app/notify.h).
#pragma once

#include <video/agoraquality.h>

struct grant_user_info;
struct reward_individual_to_who;

namespace notify {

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
// A grant given or withdrawn from a tile or the student table (type 1, the flag in granted).
struct GrantUpDown { static constexpr const char *name = "grant_up_down"; using Body = ::grant_user_info; };
// A tile's or the student table's reward button: the reward form for that user.
struct OpenRewardFormIndividual { static constexpr const char *name = "open_reward_form_individual"; using Body = ::reward_individual_to_who; };
// While the student table is hidden: 1 a hand went up, 0 the hand's time ran out.
struct StudentManagementButtonStatusChanged { static constexpr const char *name = "student_management_button_status_changed"; using Body = int; };

} // namespace notify
