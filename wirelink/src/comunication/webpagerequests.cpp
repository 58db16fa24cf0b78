// The requests a web page may have the client send on its behalf.
#include "webpagerequests.h"

#include "msg_type.pb.h"

#include <algorithm>
#include <iterator>

namespace webpagerequests {

namespace {

// Sorted for the binary search.
constexpr int kAllowed[] = {
    // group competition page: the vote ranks of groups
    kodec::VOTE_GROUP_COMPETE_QUERY_REQ,
    kodec::VOTE_RANK_GROUP_REQ,
    // question-bank page: examinations
    kodec::GET_EXAMINATION_CONFIG_REQ,
    kodec::START_EXAMINATION_REQ,
    kodec::GET_EXAMINATION_RESULT_OVERVIEW_REQ,
    kodec::GET_QUESTION_ANALYSIS_REQ,
    kodec::GET_EXAMINATION_STUDENT_RANK_REQ,
    kodec::GET_STUDENT_EXAMINATION_RESULT_REQ,
    kodec::GET_EXAMINATION_GROUP_RANK_REQ,
    kodec::STOP_EXAMINATION_REQ,
    kodec::GET_COMPLETED_EXAMINATION_LIST_REQ,
    // praise-list page
    kodec::QUERY_PRAISE_STUDENT_LIST_REQ,
    // question-bank page: examinations and virtual experiments
    kodec::CHECK_EXAMINATION_STATUS_REQ,
    kodec::GET_EXAMINATION_BY_ID_REQ,
    kodec::GET_LIVE_NOBOOK_EXPERIMENTATION_LIST_REQ,
    kodec::PUSH_LIVE_NOBOOK_EXPERIMENTATION_REQ,
    kodec::STOP_LIVE_NOBOOK_EXPERIMENTATION_REQ,
    kodec::QUERY_NOBOOK_EXPERIMENTATION_GROUP_RANK_REQ,
    kodec::QUERY_NOBOOK_EXPERIMENTATION_STUDENT_RANK_REQ,
    kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_REQ,
    // courseware exercise report page
    kodec::COURSEWARE_CONFIG_REQ,
    kodec::COURSEWARE_EXERCISE_START_REQ,
    kodec::COURSEWARE_QUESTION_REPORT_REQ,
    kodec::COURSEWARE_EXERCISE_STOP_REQ,
    kodec::GET_COURSEWARE_EXERCISE_ANALYSIS_REQ,
    kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ,
    kodec::CHECK_COURSEWARE_EXERCISE_STATUS_REQ,
    kodec::GET_COURSEWARE_EXERCISE_STUDENT_RANK_REQ,
    kodec::GET_COURSEWARE_EXERCISE_GROUP_RANK_REQ,
    // group competition page
    kodec::GET_GROUP_COMPETITION_CONFIG_REQ,
    kodec::GROUP_COMPETITION_START_REQ,
    kodec::GET_GROUP_COMPETITION_VICTORY_STATUS_REQ,
    kodec::GET_GROUP_COMPETITION_RIGHT_RATE_RANK_REQ,
    kodec::GROUP_COMPETITION_SHOW_VICTORY_STATUS_REQ,
    kodec::GROUP_COMPETITION_PRAISE_STUDENT_REQ,
    kodec::GROUP_COMPETITION_ENCOURAGE_STUDENT_REQ,
    kodec::GROUP_COMPETITION_REWARD_STUDENT_REQ,
    kodec::GROUP_COMPETITION_STOP_REQ,
    kodec::GROUP_COMPETITION_SHOW_TOTAL_RANK_REQ,
    // praise-list page
    kodec::QUERY_PRAISE_STUDENT_LIST_BY_ASSIST_REQ,
    // group competition page: configuration and group ranks
    kodec::GET_GROUP_COMPETITION_STUDENT_CONFIG_REQ,
    kodec::GET_VOICE_GROUP_RANK_REQ,
    kodec::GET_READ_GROUP_RANK_REQ,
    kodec::GET_ONLINE_GROUP_LIST_REQ,
    kodec::ENCOURAGE_PRAISE_GROUP_REQ,
    kodec::VOTE_GROUP_RANK_QUERY_REQ,
    // praise-list page
    kodec::CLOSE_PRAISE_STUDENT_LIST_REQ,
    kodec::QUERY_PRAISE_STUDENT_LIST_GROUP_BY_GROUP_REQ,
};

constexpr bool isSorted()
{
    for (std::size_t i = 1; i < std::size(kAllowed); ++i) {
        if (kAllowed[i - 1] >= kAllowed[i])
            return false;
    }
    return true;
}
static_assert(isSorted(), "the table must stay sorted");

} // namespace

bool isAllowed(int msgType)
{
    return std::binary_search(std::begin(kAllowed), std::end(kAllowed), msgType);
}

} // namespace webpagerequests
