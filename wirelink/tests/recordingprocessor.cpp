// A processor for the client tests: it keeps a copy of every record it is given, in one log shared by several.
#include "recordingprocessor.h"

#include "recordfields.h"

#include <wirelink/available_award_list.h>
#include <wirelink/changeboard.h>
#include <wirelink/changepptpage.h>
#include <wirelink/course_info.h>
#include <wirelink/cometoclassreward.h>
#include <wirelink/coursewareexercise.h>
#include <wirelink/coursewareinfo.h>
#include <wirelink/getmediainfo.h>
#include <wirelink/getpptinfo.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/liveconfiginfo.h>
#include <wirelink/mediastatus.h>
#include <wirelink/penlist.h>
#include <wirelink/publicclassuserstageupinfo.h>
#include <wirelink/reward_everyone_broadcast.h>
#include <wirelink/reward_individual_broadcast.h>
#include <wirelink/reward_individual_p2p.h>
#include <wirelink/reward_num_sur.h>
#include <wirelink/reward_query_res.h>
#include <wirelink/undoredores_struct.h>

#include <wirelink/forbid_mic.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/querymediastatusinfo.h>
#include <wirelink/rtchandsup.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/rtcroomwindowlistchangeinfo.h>
#include <wirelink/rtcvideomute.h>
#include <wirelink/tencentconfig.h>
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

// Succeeds for Record itself and for anything derived from it, because that is how dynamic_cast
// matches. The copy is then made by Record's own copy constructor, so a more derived object would
// lose its extra fields. *out is written only on a match, which lets copyRecord chain calls on one
// pointer and stop at the first true.
template <typename Record>
bool copyAs(const Context *record, std::shared_ptr<Context> *out)
{
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so a failed
    // try costs nothing but the test and the next type can follow.
    if (const auto *typed = dynamic_cast<const Record *>(record)) {
        *out = std::make_shared<Record>(*typed);
        return true;
    }
    return false;
}

} // namespace

// Finds the dynamic type by trying the listed types one after another, since a Context pointer
// alone cannot be copied as what it really is. A null record gives an empty pointer. A record type
// that is to be read back through Delivery::as() has to be listed here.
std::shared_ptr<Context> copyRecord(const Context *record)
{
    std::shared_ptr<Context> out;
    if (!record)
        return out;
    // The || chain stops at the first type that fits, so out holds that copy and later types are
    // not tried. If one listed type derives from another, the derived one has to come first, or
    // the base's test would match and cut the copy down.
    if (copyAs<JoinRoomInfo>(record, &out) || copyAs<LiveConfigInfo>(record, &out)
        || copyAs<course_info>(record, &out) || copyAs<grant_user_info>(record, &out)
        || copyAs<PublicClassUserStageUpInfo>(record, &out))
        return out;
    // The courseware family's; a PenList's copy is deep.
    if (copyAs<PenList>(record, &out) || copyAs<device_struct>(record, &out) || copyAs<text_struct>(record, &out)
        || copyAs<getPptInfo>(record, &out) || copyAs<ppt>(record, &out) || copyAs<changePptPage>(record, &out)
        || copyAs<changeBoard>(record, &out) || copyAs<undoredores_struct>(record, &out)
        || copyAs<getMediaInfo>(record, &out) || copyAs<mediaStatus>(record, &out)
        || copyAs<getCoursewareInfo>(record, &out) || copyAs<coursewareExerciseStartRes>(record, &out)
        || copyAs<CoursewareExerciseAnalysis>(record, &out) || copyAs<CoursewareExerciseStatus>(record, &out))
        return out;
    // The video family's.
    if (copyAs<forbid_mic>(record, &out) || copyAs<RtcVideoMute>(record, &out) || copyAs<RtcHandsUp>(record, &out)
        || copyAs<RtcUserInfo>(record, &out) || copyAs<RtcRoomUserInfos>(record, &out)
        || copyAs<RtcRoomWindowListChangeInfo>(record, &out) || copyAs<RtcRoomWindowInfo>(record, &out)
        || copyAs<RtcRoomStageOutWindowInfo>(record, &out) || copyAs<TencentConfig>(record, &out)
        || copyAs<PublicClassQueryHandsUpUserList>(record, &out) || copyAs<QueryMediaStatusInfo>(record, &out))
        return out;
    // The reward family's.
    if (copyAs<reward_individual_broadcast>(record, &out) || copyAs<reward_individual_p2p>(record, &out)
        || copyAs<reward_everyone_broadcast>(record, &out) || copyAs<reward_query_res>(record, &out)
        || copyAs<comeToClassReward>(record, &out) || copyAs<reward_num_sur>(record, &out)
        || copyAs<available_award_list>(record, &out))
        return out;
    // The interactions'.
    if (copyAs<answer_struct>(record, &out) || copyAs<answer_broad>(record, &out)
        || copyAs<answer_query_struct>(record, &out) || copyAs<count_down>(record, &out)
        || copyAs<vote_struct>(record, &out) || copyAs<vote_query>(record, &out) || copyAs<vote_query_1v6>(record, &out)
        || copyAs<vote_rank_broadcast>(record, &out) || copyAs<groupCompeteInfo>(record, &out)
        || copyAs<phoneticStatics>(record, &out) || copyAs<SubjectivePhoneticRes>(record, &out)
        || copyAs<readingQuestionAnswerInfo>(record, &out) || copyAs<GetRemainLotteryCountRes>(record, &out)
        || copyAs<LotteryRes>(record, &out) || copyAs<PraiseListInfo>(record, &out)
        || copyAs<QuestionnaireQueryResult>(record, &out))
        return out;
    // Reached when no listed type fits. Only the Context part is copied, so as() on the delivery
    // gives null for a derived type, while the base's fields can still be compared.
    return std::make_shared<Context>(*record);
}

// Each call adds one entry to the log, which the processor points to but does not own; the log has
// to outlive it. Processors given the same log write their entries in the order they were called,
// which is how a test can check the order of a dispatch.
void RecordingProcessor::procMessage(kodec::MsgType type, Context *record)
{
    // The braces fill Delivery by position, so this order must follow the order of its members.
    // The address serves as an identity to compare; the copy and the fields are what a test reads
    // afterwards, and later changes to the record do not reach them.
    m_log->append({m_name, int(type), record, copyRecord(record), recordFields(record)});
    // Calling an empty std::function throws, hence the test. The entry is already in the log, so a
    // callback finds its own delivery as the last one and may change the record without altering
    // what was logged.
    if (onCall)
        onCall(type, record);
}
