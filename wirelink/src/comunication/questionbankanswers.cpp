// The answer handler of the question-bank family: the examinations (their configuration, start and stop, results,
// rankings, completed list, status, one by id) and the status of the virtual experiment.
#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/completedexaminationlist.h>
#include <wirelink/examinationbyidres.h>
#include <wirelink/examinationconfiglists.h>
#include <wirelink/examinationgrouprank.h>
#include <wirelink/examinationresultlist.h>
#include <wirelink/examinationstudentrank.h>
#include <wirelink/nobookexperimentationstatus.h>
#include <wirelink/questionanalysislist.h>
#include <wirelink/studentexaminationresult.h>

#include <google/protobuf/repeated_field.h>

namespace {

using answerchain::bits;
using answerchain::text;

// Keeps order and duplicates, and an empty field gives an empty vector. It converts the index and
// type lists of both the completed list and the single examination; each list is converted alone,
// and their lengths are not compared.
QVector<int> numbers(const google::protobuf::RepeatedField<google::protobuf::uint32> &wire)
{
    QVector<int> out;
    out.reserve(wire.size());
    for (const google::protobuf::uint32 value : wire)
        out.append(bits(value));
    return out;
}

// One converter for the three lists of the configuration, which share the same wire entry type.
// The entries carry no mark of the list they came from; only the field they are stored in tells
// that.
QVector<ExaminationConfigItem>
configured(const google::protobuf::RepeatedPtrField<kodec::ResponseMessage_GetExaminationConfigRes_ExaminationConfig> &wire)
{
    QVector<ExaminationConfigItem> out;
    out.reserve(wire.size());
    for (const auto &entry : wire) {
        ExaminationConfigItem item;
        item.exercise_id = text(entry.exercise_id());
        item.examination = text(entry.examination());
        item.exercise_name = text(entry.exercise_name());
        out.append(item);
    }
    return out;
}

// The lists before, in and after class are filled independently. One without entries becomes an
// empty vector, so a reader need not expect all three to have content.
ExaminationConfigLists *config(const kodec::ResponseMessage_GetExaminationConfigRes &wire)
{
    auto *record = new ExaminationConfigLists;
    record->examination_before_calss = configured(wire.examination_before_calss());
    record->examination_in_calss = configured(wire.examination_in_calss());
    record->examination_after_calss = configured(wire.examination_after_calss());
    return record;
}

// The plain answers whose one value is an examination id, in the base's first text.
Context *examinationId(const std::string &id)
{
    // A plain Context is enough, as no further field is needed. The start answer and the status
    // check both come through here, so their records look alike and only the message type
    // separates them. An unset id gives an empty msg.
    auto *record = new Context;
    record->msg = text(id);
    return record;
}

// One item per question, with the totals for the whole examination beside the list. The counts are
// copied and not checked against each other.
ExaminationResultList *overview(const kodec::ResponseMessage_GetExaminationResultOverviewRes &wire)
{
    auto *record = new ExaminationResultList;
    record->examination_id = text(wire.examination_id());
    record->examination_overview_result.reserve(wire.examination_overview_result_size());
    for (const auto &entry : wire.examination_overview_result()) {
        ExaminationOverviewItem item;
        item.question_index = bits(entry.question_index());
        item.question_type = bits(entry.question_type());
        item.completion_count = bits(entry.completion_count());
        item.correct_count = bits(entry.correct_count());
        record->examination_overview_result.append(item);
    }
    record->completed_count = bits(wire.completed_count());
    // Both times are taken over as sent, without any conversion of unit or zone.
    record->examination_start_time = wire.examination_start_time();
    record->examination_stop_time = wire.examination_stop_time();
    record->online_user_count = bits(wire.online_user_count());
    return record;
}

// Covers a single question: question_index and question_type say which, and the list pairs each
// option's name with the number of answers it got. Options appear in wire order and are not sorted
// by count.
QuestionAnalysisList *analysis(const kodec::ResponseMessage_GetQuestionAnalysisRes &wire)
{
    auto *record = new QuestionAnalysisList;
    record->examination_id = text(wire.examination_id());
    record->question_index = bits(wire.question_index());
    record->question_type = bits(wire.question_type());
    record->question_analysis.reserve(wire.question_analysis_size());
    for (const auto &entry : wire.question_analysis()) {
        QuestionAnalysisItem item;
        item.option_name = text(entry.option_name());
        item.answer_count = bits(entry.answer_count());
        record->question_analysis.append(item);
    }
    return record;
}

// Entries stay in wire order, and each one's place is its own index field, not its position in the
// vector. Whoever sorts or filters the list can still rely on index.
ExaminationStudentRank *studentRank(const kodec::ResponseMessage_GetExaminationStudentRankRes &wire)
{
    auto *record = new ExaminationStudentRank;
    record->examination_id = text(wire.examination_id());
    record->examination_student_rank.reserve(wire.examination_student_rank_size());
    for (const auto &entry : wire.examination_student_rank()) {
        StudentRankItem item;
        item.index = bits(entry.index());
        item.nickname = text(entry.nickname());
        item.remark = text(entry.remark());
        item.score = bits(entry.score());
        item.user_id = text(entry.user_id());
        item.examination_duration = entry.examination_duration();
        record->examination_student_rank.append(item);
    }
    // The answer's own number, not the length of the list. If 20 entries arrive with a total of
    // 45, the record holds 20 items and 45, so never use it as a loop bound.
    record->total_num = bits(wire.total_num());
    return record;
}

// The answer text is handed on whole. Its inner form is not looked at here, so any parsing, and
// any error in it, falls to the reader.
StudentExaminationResult *studentResult(const kodec::ResponseMessage_GetStudentExaminationResultRes &wire)
{
    auto *record = new StudentExaminationResult;
    record->examination_id = text(wire.examination_id());
    record->user_id = text(wire.user_id());
    record->examination_answer = text(wire.examination_answer());
    return record;
}

// Follows the same pattern as studentRank, with groups in place of students. The averages come
// ready from the wire and are not computed from anything in this record.
ExaminationGroupRank *groupRank(const kodec::ResponseMessage_GetExaminationGroupRankRes &wire)
{
    auto *record = new ExaminationGroupRank;
    record->examination_id = text(wire.examination_id());
    record->examination_group_rank.reserve(wire.examination_group_rank_size());
    for (const auto &entry : wire.examination_group_rank()) {
        GroupRankItem item;
        item.index = bits(entry.index());
        item.group_id = bits(entry.group_id());
        item.asistant_name = text(entry.asistant_name());
        item.average_score = bits(entry.average_score());
        item.average_duration = entry.average_duration();
        record->examination_group_rank.append(item);
    }
    // As in studentRank, independent of how many entries came.
    record->total_num = bits(wire.total_num());
    return record;
}

// Each item owns its two number lists, converted anew for every examination. The ids of the
// examinations before and after class stand outside the list and are not looked up in it, so an id
// may be set with no item to match.
CompletedExaminationList *completed(const kodec::ResponseMessage_GetCompletedExaminationListRes &wire)
{
    auto *record = new CompletedExaminationList;
    record->completed_examination_list.reserve(wire.completed_examination_list_size());
    for (const auto &entry : wire.completed_examination_list()) {
        CompletedExaminationItem item;
        item.examination_id = text(entry.examination_id());
        item.examination = text(entry.examination());
        item.question_index_list = numbers(entry.question_index_list());
        item.question_type_list = numbers(entry.question_type_list());
        record->completed_examination_list.append(item);
    }
    record->before_class_examination_id = text(wire.before_class_examination_id());
    record->after_class_examination_id = text(wire.after_class_examination_id());
    return record;
}

// The answer's duration is not carried.
ExaminationByIdRes *byId(const kodec::ResponseMessage_GetExaminationByIdRes &wire)
{
    // Joins the examination itself with the answers given to it. The question lists and the
    // answers are separate vectors; match an answer by its question_index, not by its position.
    auto *record = new ExaminationByIdRes;
    record->examination_id = text(wire.examination_id());
    record->examination = text(wire.examination());
    record->examination_start_time = wire.examination_start_time();
    record->examination_type = int(wire.examination_type());
    record->teacher_id = text(wire.teacher_id());
    record->question_index_list = numbers(wire.question_index_list());
    record->question_type_list = numbers(wire.question_type_list());
    record->examination_answers.reserve(wire.examination_answers_size());
    for (const auto &entry : wire.examination_answers()) {
        ExaminationAnswerItem item;
        item.question_index = bits(entry.question_index());
        // The verdict is the server's. Nothing here compares the options with the given answer, so
        // the two are not guaranteed to agree by this code.
        item.is_right = entry.is_right();
        // The options are gathered in the local item before it is appended, since the vector
        // stores the item as it is at that moment.
        for (const std::string &option : entry.examination_options())
            item.examination_options.append(text(option));
        item.examination_answer = text(entry.examination_answer());
        record->examination_answers.append(item);
    }
    return record;
}

// The experiment's running time is not carried.
NobookExperimentationStatus *experiment(const kodec::ResponseMessage_CheckNobookExperimentationStatusRes &wire)
{
    // A flat copy of the answer. A status without an experiment has empty texts, so test
    // experimentation_id before using the address or the image.
    auto *record = new NobookExperimentationStatus;
    record->experimentation_id = text(wire.experimentation_id());
    record->experimentation_name = text(wire.experimentation_name());
    record->experimentation_img = text(wire.experimentation_img());
    record->experimentation_addr = text(wire.experimentation_addr());
    record->start_time = wire.start_time();
    return record;
}

// Every answer of the family builds its record, also one without its member (a record of
// defaults); the result frame is never read, since the dispatch drops this family's failures.
// The broadcasts of starting and stopping and the students' and experiments' other types
// are not this handler's.
bool processMsgQuestionBank(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                            Context *&record)
{
    // No type of this family names extra values, so keys stays untouched; the report is the type's
    // name and number alone.
    Q_UNUSED(keys)
    record = nullptr;
    const kodec::ResponseMessage &message = package.logical_frame();
    const kodec::MsgType type = package.head_frame().msg_type();

    // Each handled case sets record and breaks to the shared report below the switch. A new case
    // must do the same: returning from inside would skip the report, and leaving record unset
    // would return true with a null pointer.
    switch (type) {
    case kodec::GET_EXAMINATION_CONFIG_RES:
        record = config(message.get_examination_config_res());
        break;
    case kodec::START_EXAMINATION_RES:
        record = examinationId(message.start_examination_res().examination_id());
        break;
    case kodec::GET_EXAMINATION_RESULT_OVERVIEW_RES:
        record = overview(message.get_examination_result_overview_res());
        break;
    case kodec::GET_QUESTION_ANALYSIS_RES:
        record = analysis(message.get_question_analysis_res());
        break;
    case kodec::GET_EXAMINATION_STUDENT_RANK_RES:
        record = studentRank(message.get_examination_student_rank_res());
        break;
    case kodec::GET_STUDENT_EXAMINATION_RESULT_RES:
        record = studentResult(message.get_student_examination_result_res());
        break;
    case kodec::GET_EXAMINATION_GROUP_RANK_RES:
        record = groupRank(message.get_examination_group_rank_res());
        break;
    // Answered with an empty record and true, so the stop still counts as handled. Unlike the
    // start's record, msg is never filled here.
    case kodec::STOP_EXAMINATION_RES:
        // The schema's member under this number is the stop broadcast's: nothing is read.
        record = new Context;
        break;
    case kodec::GET_COMPLETED_EXAMINATION_LIST_RES:
        // The member is spelled "complete" where the type says "completed"; both names are right
        // as they stand.
        record = completed(message.get_complete_examination_list_res());
        break;
    case kodec::CHECK_EXAMINATION_STATUS_RES:
        record = examinationId(message.check_examination_status_res().examination_id());
        break;
    case kodec::GET_EXAMINATION_BY_ID_RES:
        record = byId(message.get_examination_by_id_res());
        break;
    case kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_RES:
        record = experiment(message.check_nobook_experimentation_status_res());
        break;
    // Returns ahead of the report, so a type from elsewhere adds no values and leaves record null.
    default:
        return false;
    }
    // Written once for all the cases, after the record is built. The order, name first and then
    // number, is the same as in the other answer handlers.
    values << QString::fromStdString(kodec::MsgType_Name(type)) << int(type);
    return true;
}

} // namespace

// Has to follow the handler's definition in this same source file, since the unnamed namespace
// hides it from others.
WIRELINK_ANSWER_FAMILY(QuestionBank, processMsgQuestionBank)
