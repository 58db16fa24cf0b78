// WireLink's requests of the examinations and the virtual experiments, which the question-bank page asks for.
#include <wirelink/wirelink.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <google/protobuf/repeated_field.h>

namespace {

// Every number goes into its 32-bit field as its bits: a negative one reads as its unsigned value.
void append(google::protobuf::RepeatedField<google::protobuf::uint32> *field, const QVector<int> &values)
{
    // Reserving first lets the loop append without growing the field again. Values keep the
    // caller's order and repeats stay in; an empty vector adds nothing. A value of -1 goes in as
    // 4294967295.
    field->Reserve(values.size());
    for (const int value : values)
        field->Add(quint32(value));
}

} // namespace

// Takes no input, so the filler just touches its member: in protobuf a mutable_ call marks a
// submessage as present even when no field in it is set. Dropping the call would send the type
// without its body.
void WireLink::getExaminationConfigReq()
{
    // The empty third argument holds the place of the request details, so that the text can be
    // passed as the fourth.
    sendRequest(
        kodec::GET_EXAMINATION_CONFIG_REQ,
        [](kodec::RequestMessage &body) { body.mutable_get_examination_config_req(); }, {},
        QStringLiteral("GET_EXAMINATION_CONFIG_REQ "));
}

// The three lists are copied separately and their lengths are never compared, so any pairing
// between them by position is the caller's to keep. The filler captures the parameters by
// reference, which holds only while this method is running: sendRequest has to call it before
// returning, not store it for later.
void WireLink::startExaminationReq(QString examination, QVector<int> groups, QVector<int> questionIndexes,
                                   QVector<int> questionTypes, int examinationType, int onlineUserCount)
{
    sendRequest(
        kodec::START_EXAMINATION_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_StartExaminationReq *start = body.mutable_start_examination_req();
            start->set_examination(examination.toStdString());
            append(start->mutable_group_list(), groups);
            append(start->mutable_question_index_list(), questionIndexes);
            append(start->mutable_question_type_list(), questionTypes);
            // The cast checks no range: a number outside the named values is not caught here, so
            // the caller must pass one that the enum knows.
            start->set_examination_type(kodec::ExaminationType(examinationType));
            start->set_online_user_count(quint32(onlineUserCount));
        },
        {}, QStringLiteral("START_EXAMINATION_REQ  "));
}

// Both values go out as given, with no check for an empty id or a negative group. The text is
// converted to UTF-8, the encoding protobuf expects in its string fields.
void WireLink::getExaminationResultOverviewReq(QString examinationId, int groupId)
{
    sendRequest(kodec::GET_EXAMINATION_RESULT_OVERVIEW_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_GetExaminationResultOverviewReq *overview = body.mutable_get_examination_result_overview_req();
        overview->set_examination_id(examinationId.toStdString());
        overview->set_group_id(quint32(groupId));
    });
}

// The index is passed on without a shift, so the caller has to count questions from the same base
// as the lists given to startExaminationReq.
void WireLink::getQuestionAnalysisReq(QString examinationId, int questionIndex)
{
    sendRequest(kodec::GET_QUESTION_ANALYSIS_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_GetQuestionAnalysisReq *analysis = body.mutable_get_question_analysis_req();
        analysis->set_examination_id(examinationId.toStdString());
        analysis->set_question_index(quint32(questionIndex));
    });
}

// Asks for one page of one group's ranking. Page number and size travel as they are and no offset
// is worked out: page 2 of size 20 goes out as 2 and 20, not as a first row.
void WireLink::getExaminationStudentRankReq(QString examinationId, int groupId, int pageNum, int pageSize)
{
    sendRequest(kodec::GET_EXAMINATION_STUDENT_RANK_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_GetExaminationStudentRankReq *rank = body.mutable_get_examination_student_rank_req();
        rank->set_examination_id(examinationId.toStdString());
        rank->set_group_id(quint32(groupId));
        rank->set_page_num(quint32(pageNum));
        rank->set_page_size(quint32(pageSize));
    });
}

// Here the person is named by a text id, unlike the numeric group of the rank and overview
// requests, so no cast is involved.
void WireLink::getStudentExaminationResultReq(QString examinationId, QString userId)
{
    sendRequest(kodec::GET_STUDENT_EXAMINATION_RESULT_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_GetStudentExaminationResultReq *result = body.mutable_get_student_examination_result_req();
        result->set_examination_id(examinationId.toStdString());
        result->set_user_id(userId.toStdString());
    });
}

// Pages in the same way as the student rank but carries no group id, as no single group is picked
// out.
void WireLink::getExaminationGroupRankReq(QString examinationId, int pageNum, int pageSize)
{
    sendRequest(kodec::GET_EXAMINATION_GROUP_RANK_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_GetExaminationGroupRankReq *rank = body.mutable_get_examination_group_rank_req();
        rank->set_examination_id(examinationId.toStdString());
        rank->set_page_num(quint32(pageNum));
        rank->set_page_size(quint32(pageSize));
    });
}

void WireLink::stopExaminationReq(QString examinationId)
{
    // The group list stays empty: the server stops the examination for the whole class.
    sendRequest(kodec::STOP_EXAMINATION_REQ, [&](kodec::RequestMessage &body) {
        body.mutable_stop_examination_req()->set_examination_id(examinationId.toStdString());
    });
}

// The message type says COMPLETED while the body's member says complete; a search for one spelling
// misses the other.
void WireLink::getCompletedExaminationListReq()
{
    sendRequest(kodec::GET_COMPLETED_EXAMINATION_LIST_REQ,
                [](kodec::RequestMessage &body) { body.mutable_get_complete_examination_list_req(); });
}

// No examination id goes out, so the caller need not know one beforehand; getExaminationByIdReq is
// the counterpart for a known id.
void WireLink::checkExaminationStatusReq()
{
    sendRequest(kodec::CHECK_EXAMINATION_STATUS_REQ,
                [](kodec::RequestMessage &body) { body.mutable_check_examination_status_req(); });
}

void WireLink::getExaminationByIdReq(QString examinationId)
{
    sendRequest(kodec::GET_EXAMINATION_BY_ID_REQ, [&](kodec::RequestMessage &body) {
        body.mutable_get_examination_by_id_req()->set_examination_id(examinationId.toStdString());
    });
}

void WireLink::checkNobookExperimentationStatusReq()
{
    sendRequest(
        kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_REQ,
        [](kodec::RequestMessage &body) { body.mutable_check_nobook_experimentation_status_req(); }, {},
        QStringLiteral("CHECK_NOBOOK_EXPERIMENTATION_STATUS_REQ "));
}
