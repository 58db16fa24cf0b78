// The notifications that the feature of rewards sends, each with its body type (app/notify.h).
// Bodies belong to the sender for the delivery only: copy what you keep.
#pragma once

#include <wirelink/available_award_list.h>
#include <wirelink/cometoclassreward.h>
#include <wirelink/context.h>
#include <wirelink/reward_everyone_broadcast.h>
#include <wirelink/reward_individual_broadcast.h>
#include <wirelink/reward_individual_p2p.h>
#include <wirelink/reward_num_sur.h>
#include <wirelink/reward_query_res.h>
#include <wirelink/vote_rank_broadcast.h>

namespace notify {

// Sent by the reward proxy: the server's results and broadcasts, the record as the body. A record
// marked "not read" is a plain Context that the controller only takes as a sign.

// A reward to one student: the answer to the own request (not read), the class's announcement,
// and the message to the rewarded student alone.
struct RewardIndividualRes { static constexpr const char *name = "reward_individual_res"; using Body = Context; };
struct RewardIndividualBroadcast { static constexpr const char *name = "reward_individual_broadcast"; using Body = reward_individual_broadcast; };
struct RewardIndividualP2p { static constexpr const char *name = "reward_individual_p2p"; using Body = reward_individual_p2p; };

// A reward for everyone: the answer (not read) and the class's announcement with its bounds.
struct RewardEveryoneRes { static constexpr const char *name = "reward_everyone_res"; using Body = Context; };
struct RewardEveryoneBroadcast { static constexpr const char *name = "reward_everyone_broadcast"; using Body = reward_everyone_broadcast; };

// The answer to a student's report of a reward received (not read).
struct RewardReportRes { static constexpr const char *name = "reward_report_res"; using Body = Context; };

// The rank lists: the own place among the ranked, and the teacher's list of the whole class
// (own place and count -1).
struct RewardQueryRes { static constexpr const char *name = "reward_query_res"; using Body = reward_query_res; };
struct RewardQueryAllRes { static constexpr const char *name = "reward_query_all_res"; using Body = reward_query_res; };

// A vote's end with its ranking (the interaction proxy hears the same broadcast), and the stars an
// own answer card earned (the record's code).
struct VoteStopBroadcast { static constexpr const char *name = "vote_stop_broadcast"; using Body = vote_rank_broadcast; };
struct SubmitVoteRes { static constexpr const char *name = "submit_vote_res"; using Body = Context; };

// The rank list shown to the class, and the class's ranks changed (neither read).
struct RewardRankShowBroadcast { static constexpr const char *name = "reward_rank_show_broadcast"; using Body = Context; };
struct RewardRankRefreshBroadcast { static constexpr const char *name = "reward_rank_refresh_broadcast"; using Body = Context; };

// The arrival reward, spelled as the message type.
struct ComeToClassRewardP2p { static constexpr const char *name = "COME_TO_CLASS_REWARD_P2P"; using Body = comeToClassReward; };

// The rewards for everyone still available in this class.
struct RefreshRewardNumber { static constexpr const char *name = "refreshrewardnumber"; using Body = reward_num_sur; };

// The special awards the teacher may hand out, and the answer to one handed out (not read; its
// code and, when given, the award's id in the message).
struct GetSpecialAwardListRes { static constexpr const char *name = "get_special_award_list_res"; using Body = available_award_list; };
struct SendSpecialAwardRes { static constexpr const char *name = "send_special_award_res"; using Body = Context; };

} // namespace notify
