// The answer handler of the interactions: answer races, count-downs, votes and answer cards, phonetic and
// reading questions, the group competition, lucky draws, the praise list and questionnaires.
#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/answer_broad.h>
#include <wirelink/answer_query_struct.h>
#include <wirelink/answer_struct.h>
#include <wirelink/count_down.h>
#include <wirelink/getremainlotterycountres.h>
#include <wirelink/groupcompeteinfo.h>
#include <wirelink/lotteryres.h>
#include <wirelink/phoneticstatics.h>
#include <wirelink/praiselistinfo.h>
#include <wirelink/questionnairequeryresult.h>
#include <wirelink/readingquestionanswerinfo.h>
#include <wirelink/subjectivephoneticres.h>
#include <wirelink/vote_query.h>
#include <wirelink/vote_query_1v6.h>
#include <wirelink/vote_rank_broadcast.h>
#include <wirelink/vote_struct.h>

namespace {

using answerchain::bits;
using answerchain::text;

// The pointer is a bare new, as in the other builders here: nothing in this file deletes it, and
// whoever receives the record from processMsgInteractive has to. Both the answer to opening a race
// and its broadcast are built here.
answer_struct *race(const kodec::Contest &wire)
{
    auto *record = new answer_struct;
    record->question_id = text(wire.question_id());
    return record;
}

// One builder serves the start answer, the start broadcast and the end broadcast. The flag exists
// for the end, whose caller passes false.
count_down *countDown(const kodec::CountDown &wire, bool withWaitTime)
{
    auto *record = new count_down;
    record->time_id = text(wire.time_id());
    // Without the flag wait_time keeps whatever a new count_down starts with; nothing from the
    // message reaches it.
    if (withWaitTime)
        record->wait_time = bits(wire.wait_time());
    return record;
}

// The vote start as the room hears of it; the option names, descriptions, the vote's own
// description and the continue-right flag are not read. Message is VoteStartBroadcast (the
// broadcast and the unfinished-vote notice) or VoteStartNewBroadcast.
template <typename Message>
vote_struct *voteStart(const Message &wire)
{
    auto *record = new vote_struct;
    // The count covers right and wrong options alike, so it can exceed the number of entries in
    // right_options.
    record->option_count = wire.options_array_size();
    // What is kept is the option's position in the wire array, counted from 0. Options flagged
    // false, true, true give option_count 3 and right_options 1 and 2. Reordering or skipping
    // options here would change what those numbers refer to.
    for (int i = 0; i < wire.options_array_size(); ++i) {
        if (wire.options_array(i).is_right())
            record->right_options.insert(i);
    }
    // The type is cast to quint32 first, so bits() gets an unsigned argument like the other fields
    // it converts.
    record->type = bits(quint32(wire.type()));
    record->teacher_id = text(wire.teacher_id());
    record->question_id = text(wire.question_id());
    return record;
}

// The ranking is not computed or sorted here: entries are appended in the order the message lists
// them, and each one's rank is the number sent with it. An empty list still gives a record, with
// its question id and type.
vote_rank_broadcast *voteRanking(const kodec::ResponseMessage_VoteStopBroadcast &wire)
{
    auto *record = new vote_rank_broadcast;
    record->question_id = text(wire.question_id());
    record->type = int(wire.type());
    for (const kodec::ResponseMessage_VoteUserRank &ranked : wire.rank_list()) {
        vote_rank_item item;
        item.user_id = text(ranked.user_id());
        item.nickname = text(ranked.nickname());
        item.avatar_url = text(ranked.avatar_url());
        item.rank = bits(ranked.rank());
        record->rank_list.append(item);
    }
    return record;
}

// The statistics and their summary text for the report, whose option part keeps the arrival
// order (a name that comes again appears again; the record keeps its last count).
vote_query *voteStatistics(const kodec::ResponseMessage_VoteQueryRes &wire, QString *summary)
{
    // One pass over the options fills both outputs. For A with 3, B with 5 and A again with 4, the
    // record ends with A at 4 and B at 5, while the option part of the summary reads A-3,B-5,A-4.
    auto *record = new vote_query;
    QStringList options;
    for (const kodec::ResponseMessage_VoteOptionAnalysis &option : wire.result_analysis()) {
        const QString name = text(option.name());
        record->result_analysis.insert(name, bits(option.count()));
        options << QStringLiteral("%1-%2").arg(name).arg(bits(option.count()));
    }
    record->question_id = text(wire.question_id());
    for (const std::string &user : wire.right_users())
        record->right_users << text(user);
    // Both totals come from the message and are not derived from right_users or the option counts,
    // so they need not agree with what those lists add up to.
    record->right_number = bits(wire.right_number());
    record->total_number = bits(wire.total_number());
    *summary = QStringLiteral("question_id{%1}|result_analysis{%2}|right_number{%3}|total_number{%4}")
                   .arg(record->question_id, options.join(QLatin1Char(',')))
                   .arg(record->right_number)
                   .arg(record->total_number);
    return record;
}

// Each vote in the message becomes one item, in wire order, and votes are not merged by user: a
// user id that came twice would give two items.
vote_query_1v6 *seatVotes(const kodec::ResponseMessage_VoteQuery1v6Res &wire)
{
    auto *record = new vote_query_1v6;
    record->question_id = text(wire.question_id());
    for (const kodec::ResponseMessage_VoteMsg &vote : wire.vote_results()) {
        vote_query_item item;
        // The item is declared inside the loop, so the selected options collected for one user
        // cannot carry over into the next user's item.
        item.user_id = text(vote.user_id());
        item.nickname = text(vote.nickname());
        for (const std::string &name : vote.option_selected())
            item.option_selected.insert(text(name));
        item.is_right = vote.is_right();
        item.time = vote.time();
        record->vote_results.append(item);
    }
    return record;
}

// The groups keep the wire's order and the rank sent with each; nothing is sorted by accuracy. The
// two nickname lists are filled independently of right_count and wrong_count, which are copied as
// sent.
groupCompeteInfo *groupRanking(const kodec::ResponseMessage_GroupCompeteQueryRes &wire)
{
    auto *record = new groupCompeteInfo;
    for (const kodec::ResponseMessage_GroupCompeteQueryRes_GroupAccuracyInfo &group : wire.group_accuracy_rank()) {
        groupAccuracyInfo info;
        info.accuracy = double(group.accuracy());
        info.rank = bits(group.rank());
        info.right_count = bits(group.right_count());
        info.wrong_count = bits(group.wrong_count());
        info.asistant_nickname = text(group.asistant_nickname());
        info.group_id = text(group.group_id());
        for (const std::string &name : group.right_nicknames())
            info.right_nicknames.append(text(name));
        for (const std::string &name : group.wrong_nicknames())
            info.wrong_nicknames.append(text(name));
        record->group_accuracy_rank.append(info);
    }
    return record;
}

phoneticStatics *phoneticStart(const kodec::VoiceRead &wire)
{
    auto *record = new phoneticStatics;
    record->question_id = text(wire.question_id());
    return record;
}

// Takes the whole package, unlike the other builders, because the record needs the message number
// from the head frame as well as the statistics from the logical frame.
phoneticStatics *phoneticStatistics(const kodec::ResponsePackage &package)
{
    const kodec::VoiceReadLevelAnalysis &wire = package.logical_frame().voice_read_query_res();
    auto *record = new phoneticStatics;
    // The message number travels in extra, so a receiver can tell which exchange these statistics
    // belong to.
    record->extra = text(package.head_frame().msg_no());
    record->question_id = text(wire.question_id());
    record->user_total = bits(wire.user_total());
    for (const kodec::VoiceReadLevelAnalysisItem &level : wire.analysis_list())
        record->analysis_list.insert(bits(level.level()), bits(level.user_count()));
    // The good readers are a separate list from the level counts above; neither is checked against
    // the other or against user_total.
    for (const kodec::VoiceReadUserResultItem &good : wire.good_user_list()) {
        excellent reading;
        reading.user_id = text(good.user_id());
        reading.nickname = text(good.nickname());
        reading.avatar_url = text(good.avatar_url());
        reading.time = bits(good.time());
        // The duration is narrowed in two steps: the quint32 cast drops everything above 32 bits,
        // then bits() gives the record's type. A duration of 4294967297 would arrive as 1.
        reading.voice_duration = bits(quint32(good.voice_duration())); // the low 32 bits
        reading.voice_url = text(good.voice_url());
        record->good_user_list.append(reading);
    }
    return record;
}

// A template because the start, stop and query answers are different message types that share
// question_id. The start time is a parameter so that a caller can supply a value where it does not
// take one from its message.
template <typename Message>
SubjectivePhoneticRes *subjectivePhonetic(const Message &wire, quint64 startTime)
{
    auto *record = new SubjectivePhoneticRes;
    record->question_id = text(wire.question_id());
    record->start_time = startTime;
    return record;
}

// submit_number is the message's own figure, not the length of result_analysis, so an empty list
// can stand beside a number above zero.
readingQuestionAnswerInfo *readings(const kodec::ResponseMessage_ReadSentenceQueryRes &wire)
{
    auto *record = new readingQuestionAnswerInfo;
    record->submit_number = bits(wire.submit_number());
    for (const kodec::ResponseMessage_ReadSentenceQueryRes_ReadSentenceInfo &entry : wire.result_analysis()) {
        readingAnswerItem item;
        item.nickname = text(entry.nickname());
        item.record_time = entry.record_time();
        item.audio_url = text(entry.audio_url());
        item.used_time = entry.used_time();
        item.user_id = text(entry.user_id());
        record->result_analysis.append(item);
    }
    return record;
}

// Called only once the result code is known to be 0. The remaining count is the one sent with the
// answer; it is not reduced here by the winners listed.
LotteryRes *winners(const kodec::ResponseMessage_LotteryRes &wire)
{
    auto *record = new LotteryRes;
    record->remain_count = bits(wire.remain_count());
    for (const kodec::ResponseMessage_LotteryRes_LotteryUserInfo &user : wire.lottery_user())
        record->lottery_user.append({text(user.user_id()), text(user.nickname()), text(user.avatar_url())});
    return record;
}

// The totals and the current page are copied from the message, while user_list holds only the
// entries this answer carries. The list's size is therefore no substitute for total_num.
PraiseListInfo *praised(const kodec::ResponseMessage_QueryPraiseStudentListRes &wire)
{
    auto *record = new PraiseListInfo;
    for (const std::string &entry : wire.user_list())
        record->user_list.append(text(entry));
    record->total_num = bits(wire.total_num());
    record->total_page = bits(wire.total_page());
    record->current_page = bits(wire.current_page());
    return record;
}

// A bare record whose base carries the answer's one value.
Context *plain(int number, const QString &firstText = QString())
{
    // What code and msg mean depends on the caller: the reward count for a submitted vote, 0 with
    // the question id for a started sentence reading, and the result's code and message for a
    // questionnaire. A code other than 0 is thus not an error in itself.
    auto *record = new Context;
    record->code = number;
    record->msg = firstText;
    return record;
}

// What the answer does beyond its record (the race query after an opened race, the lucky
// draw's failure signal, the family's own report) is WireLink::afterInteractiveAnswer.
bool processMsgInteractive(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                           Context *&record)
{
    // Cleared before anything else, because the return value is read off this pointer: a record
    // left from an earlier call would make an unhandled type look handled.
    record = nullptr;
    const kodec::ResponseMessage &message = package.logical_frame();
    const kodec::MsgType type = package.head_frame().msg_type();
    const kodec::Result result = package.result_frame();
    // The name and number go into values without matching keys. A case that reports therefore
    // leaves values two entries ahead of keys, and must report before it adds its own values. An
    // opened race with question q1 adds one key, question_id, and three values: the name, the
    // number and q1.
    const auto report = [&](const QString &name) { values << name << int(type); };
    // The name is looked up in the schema's enum, so a renamed message type changes the reported
    // text without any edit here.
    const auto reportOwnName = [&] { report(QString::fromStdString(kodec::MsgType_Name(type))); };

    switch (type) {
    case kodec::OPEN_CONTEST_RES:
        // The name says that the race query follows it.
        report(QStringLiteral("OPEN_CONTEST_RES --QUERY_CONTEST_REQ "));
        record = race(message.contest_open_res());
        keys << QStringLiteral("question_id");
        // record is a pointer to the base type, so the cast is needed to reach question_id. It is
        // valid because race() has just created an answer_struct; changing that builder's type
        // means changing this cast too.
        values << static_cast<answer_struct *>(record)->question_id;
        break;
    case kodec::OPEN_CONTEST_BROADCAST:
        reportOwnName();
        // The broadcast is read from contest_open_res, the same field as the answer above, not
        // from a field of its own.
        record = race(message.contest_open_res());
        keys << QStringLiteral("question_id");
        values << static_cast<answer_struct *>(record)->question_id;
        break;
    case kodec::SUBMIT_CONTEST_RES:
    case kodec::COUNT_DOWN_END_RES:
    case kodec::VOTE_STOP_RES:
    case kodec::QUESTION_SCREENSHOT_SAVE_RES:
        // Logged only: the later families are asked too.
        reportOwnName();
        // record is still null here, so the function returns false although the name and number
        // are already in values.
        break;
    // Nothing beyond the name and number is reported for a submitted race answer; its details are
    // in the record alone.
    case kodec::SUBMIT_CONTEST_BROADCAST: {
        reportOwnName();
        const kodec::ResponseMessage_ContestSubmitBroadcast &wire = message.contest_submit_broadcast();
        auto *answer = new answer_broad;
        answer->question_id = text(wire.question_id());
        answer->user_id = text(wire.user_id());
        answer->time_used = bits(wire.time_used());
        answer->rank = bits(wire.rank());
        answer->nickname = text(wire.nickname());
        answer->avatar_url = text(wire.avatar_url());
        record = answer;
        break;
    }
    case kodec::CLOSE_CONTEST_BROADCAST: {
        reportOwnName();
        auto *closed = new answer_struct;
        closed->question_id = text(message.contest_close_broadcast().question_id());
        record = closed;
        break;
    }
    case kodec::QUERY_CONTEST_RES: {
        reportOwnName();
        auto *counted = new answer_query_struct;
        counted->count = bits(message.contest_query_res().count());
        keys << QStringLiteral("count");
        // Read back from the record, so the reported count is the converted one the receiver also
        // sees.
        values << counted->count;
        record = counted;
        break;
    }
    case kodec::COUNT_DOWN_START_RES:
        reportOwnName();
        record = countDown(message.count_down_start_res(), true);
        break;
    case kodec::COUNT_DOWN_START_BROADCAST:
        reportOwnName();
        record = countDown(message.count_down_start_broadcast(), true);
        break;
    case kodec::COUNT_DOWN_END_BROADCAST:
        reportOwnName();
        // false because only the time id is taken from an ending count-down.
        record = countDown(message.count_down_end_broadcast(), false);
        break;
    // The answer to starting a vote fills only the question id and timestamp. The options, type
    // and teacher id stay as a new vote_struct has them, whereas the broadcasts below fill those
    // and leave the timestamp alone.
    case kodec::VOTE_START_RES: {
        reportOwnName();
        auto *started = new vote_struct;
        started->question_id = text(message.vote_start_res().question_id());
        started->timestamp = message.vote_start_res().timestamp();
        record = started;
        break;
    }
    case kodec::VOTE_START_BROADCAST:
        reportOwnName();
        record = voteStart(message.vote_start_broadcast());
        break;
    case kodec::VOTE_START_NEW_BROADCAST:
        reportOwnName();
        record = voteStart(message.vote_start_new_broadcast());
        break;
    // The notice of an unfinished vote gives the same kind of record as a vote's start, so a
    // receiver tells them apart by message type and not by the record.
    case kodec::VOTE_NO_FINISH_P2P:
        reportOwnName();
        record = voteStart(message.vote_no_finish_p2p());
        break;
    case kodec::SUBMIT_VOTE_RES:
        reportOwnName();
        keys << QStringLiteral("result");
        values << QStringLiteral("vote_submit_success");
        // The reward count travels in the base record's code. The reported result is a fixed text
        // and does not include the count.
        record = plain(bits(message.vote_submit_res().reward_count()));
        break;
    case kodec::VOTE_STOP_BROADCAST:
        reportOwnName();
        record = voteRanking(message.vote_stop_broadcast());
        break;
    case kodec::VOTE_QUERY_RES: {
        reportOwnName();
        keys << QStringLiteral("result");
        QString summary;
        // The statistics must be built before the next line, since this call is what fills
        // summary.
        record = voteStatistics(message.vote_query_res(), &summary);
        values << summary;
        break;
    }
    case kodec::VOTE_QUERY_1V6_RES:
        reportOwnName();
        record = seatVotes(message.vote_query_1v6_res());
        break;
    case kodec::VOICE_READ_START_RES:
        reportOwnName();
        record = phoneticStart(message.voice_read_start_res());
        break;
    case kodec::VOICE_READ_QUERY_RES:
        reportOwnName();
        record = phoneticStatistics(package);
        break;
    case kodec::VOTE_GROUP_COMPETE_QUERY_RES:
        reportOwnName();
        record = groupRanking(message.group_compete_query_res());
        break;
    case kodec::READ_SENTENCE_START_RES:
        reportOwnName();
        // The question id goes into msg and code is a plain 0, as there is no dedicated record for
        // this answer.
        record = plain(0, text(message.read_sentence_start_res().question_id()));
        break;
    case kodec::READ_SENTENCE_QUERY_RES:
        reportOwnName();
        record = readings(message.read_sentence_query_res());
        break;
    case kodec::GET_REMAIN_LOTTERY_COUNT_RES: {
        reportOwnName();
        auto *left = new GetRemainLotteryCountRes;
        left->count = bits(message.get_remain_lottery_count_res().count());
        record = left;
        break;
    }
    case kodec::LOTTERY_RES:
        // One of the types whose error answers pass the dispatch's filter.
        reportOwnName();
        // An error leaves record null, so the function returns false with error_code as the only
        // key. The check has to precede winners(), otherwise a failed draw would pass on a record
        // as if it had succeeded.
        if (result.code() != 0) {
            keys << QStringLiteral("error_code");
            values << bits(result.code());
            break;
        }
        record = winners(message.lottery_res());
        keys << QStringLiteral("size");
        values << static_cast<LotteryRes *>(record)->lottery_user.size();
        break;
    case kodec::QUESTIONNAIRE_QUERY_RES: {
        reportOwnName();
        auto *count = new QuestionnaireQueryResult;
        count->questionnaire_num = bits(message.questionnaire_query_res().questionnaire_num());
        record = count;
        break;
    }
    case kodec::QUESTIONNAIRE_RES:
        reportOwnName();
        // The result's code and message are carried whatever the code is, so a nonzero code still
        // yields a record and a return of true.
        record = plain(bits(result.code()), text(result.msg()));
        break;
    case kodec::QUERY_PRAISE_STUDENT_LIST_RES: {
        reportOwnName();
        // Kept under its own type so that the values below can be read without a cast; it is
        // assigned to record only afterwards, and the case must not leave before that.
        PraiseListInfo *page = praised(message.query_praise_student_list_res());
        keys << QStringLiteral("size") << QStringLiteral("totalnum") << QStringLiteral("totalpage")
             << QStringLiteral("currentpage");
        // The order must match the keys above, since nothing but position ties a value to its key:
        // a page of 20 out of 45 on page 1 of 3 adds 20, 45, 3, 1.
        values << page->user_list.size() << page->total_num << page->total_page << page->current_page;
        record = page;
        break;
    }
    case kodec::SUBJECTIVE_PHONETIC_START_RES:
        reportOwnName();
        record = subjectivePhonetic(message.subjective_phonetic_start_res(),
                                    message.subjective_phonetic_start_res().start_time());
        break;
    case kodec::SUBJECTIVE_PHONETIC_STOP_RES:
        reportOwnName();
        // No start time is read from the stop answer; the record gets 0 in its place.
        record = subjectivePhonetic(message.subjective_phonetic_stop_res(), 0);
        break;
    case kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_RES:
        reportOwnName();
        record = subjectivePhonetic(message.teacher_query_subjective_phonetic_res(),
                                    message.teacher_query_subjective_phonetic_res().start_time());
        break;
    // A type not listed leaves keys and values untouched and record null, so nothing is reported
    // for it here.
    default:
        break;
    }
    // True means that record points to a new object the caller now holds. False covers both an
    // unlisted type and the cases that only report.
    return record != nullptr;
}

} // namespace

// The handler has internal linkage, so it is registered in this file, after its definition. A new
// message type needs only a case in the switch above.
WIRELINK_ANSWER_FAMILY(Interactive, processMsgInteractive)
