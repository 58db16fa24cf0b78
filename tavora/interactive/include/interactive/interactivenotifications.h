// The notifications that the feature of answer cards, votes, answer races, the further interactions and the examination bridge sends, each with its body type (app/notify.h).
// Bodies belong to the sender for the delivery only: copy what you keep.
#pragma once

#include <wirelink/answer_broad.h>
#include <wirelink/answer_query_struct.h>
#include <wirelink/answer_struct.h>
#include <wirelink/count_down.h>
#include <wirelink/getremainlotterycountres.h>
#include <wirelink/groupcompeteinfo.h>
#include <wirelink/lotteryres.h>
#include <wirelink/phoneticstatics.h>
#include <wirelink/praiselistinfo.h>
#include <wirelink/readingquestionanswerinfo.h>
#include <wirelink/room_forbid.h>
#include <wirelink/subjectivephoneticres.h>
#include <wirelink/vote_query.h>
#include <wirelink/vote_query_1v6.h>
#include <wirelink/vote_struct.h>

namespace notify {

// Sent by the interaction proxy: the server's results and broadcasts, the record as the body.
// The names keep the protocol side's spellings.

// The room's chat lock, for the chat: the answer to the own lock request (flag: the locked state
// asked for, read from the live-class state) and the broadcast (flag: the chat is open).
struct ForbidRoom { static constexpr const char *name = "forbid_room"; using Body = room_forbid; };
struct ForbidRoomBroacast { static constexpr const char *name = "forbid_room_broacast"; using Body = room_forbid; };

// Answer races: a race opened by somebody else (its id is stored), a student's answer, its close,
// and the count of answers. An answer of any race is passed on: the receiver compares its id with
// the stored one.
struct OpenContestBroadcast { static constexpr const char *name = "open_contest_broadcast"; using Body = answer_struct; };
struct SubmitContestBroadcast { static constexpr const char *name = "submitcontestbroadcast"; using Body = answer_broad; };
struct CloseContestBraodcast { static constexpr const char *name = "close_contest_braodcast"; using Body = void; };
struct QueryContestRes { static constexpr const char *name = "querycontestres"; using Body = answer_query_struct; };

// Countdowns announced to the room: started (with its time id and wait time) and ended.
struct CountDownStart { static constexpr const char *name = "count_down_start"; using Body = count_down; };
struct CountDownEnd { static constexpr const char *name = "count_down_end"; using Body = void; };

// Votes: one started (also one still running when this client joins), the newer start broadcast,
// all answer cards to close, and the statistics of the stored vote only (plain, six-seat, groups).
struct VoteStartBraodcast { static constexpr const char *name = "vote_start_braodcast"; using Body = vote_struct; };
struct VoteStartNewBraodcast { static constexpr const char *name = "vote_start_new_braodcast"; using Body = vote_struct; };
struct VoteClearVoteDlg { static constexpr const char *name = "vote_clearvotedlg"; using Body = void; };
struct VoteQueryRes { static constexpr const char *name = "votequeryres"; using Body = vote_query; };
struct VoteQueryResOvs { static constexpr const char *name = "votequeryresovs"; using Body = vote_query_1v6; };
struct VoteGroupCompeteQueryRes { static constexpr const char *name = "vote_group_compete_query_res"; using Body = groupCompeteInfo; };

// Phonetic questions: the statistics of the stored question only; the open (subjective) question
// started, stopped, and the one still open that the teacher asked for.
struct VoiceReadQueryRes { static constexpr const char *name = "voice_read_query_res"; using Body = phoneticStatics; };
struct SubjectivePhoneticStart { static constexpr const char *name = "subjective_phonetic_start"; using Body = SubjectivePhoneticRes; };
struct SubjectivePhoneticStop { static constexpr const char *name = "subjective_phonetic_stop"; using Body = SubjectivePhoneticRes; };
struct SubjectivePhoneticQuery { static constexpr const char *name = "subjective_phonetic_query"; using Body = SubjectivePhoneticRes; };

// The answers to a reading question.
struct VoteReadSentenceQueryRes { static constexpr const char *name = "vote_read_sentence_query_res"; using Body = readingQuestionAnswerInfo; };

// The lucky draw: the draws left, and a draw's winners.
struct GetRemainLotteryCount { static constexpr const char *name = "get_remain_lottery_count"; using Body = GetRemainLotteryCountRes; };
struct LotteryResult { static constexpr const char *name = "lottery_result"; using Body = LotteryRes; };

// A page of the praised students; no mediator of the program listens.
struct PraiselistResult { static constexpr const char *name = "praiselist_result"; using Body = PraiseListInfo; };

// Sent by the interaction controller: each family adds the notifications its rows send here.

} // namespace notify
