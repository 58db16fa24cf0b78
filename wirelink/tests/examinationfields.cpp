// The question-bank family's records as JSON, every member written out, for comparing with a table's expectation.
#include "examinationfields.h"

#include <wirelink/completedexaminationlist.h>
#include <wirelink/examinationbyidres.h>
#include <wirelink/examinationconfiglists.h>
#include <wirelink/examinationgrouprank.h>
#include <wirelink/examinationresultlist.h>
#include <wirelink/examinationstudentrank.h>
#include <wirelink/nobookexperimentationstatus.h>
#include <wirelink/questionanalysislist.h>
#include <wirelink/studentexaminationresult.h>

#include <QJsonArray>

namespace {

// JSON numbers read as doubles are exact only up to 2^53: 9007199254740993 would become
// 9007199254740992. A table therefore has to expect a text, and "0" for an unset time.
QJsonValue big(quint64 value)
{
    return QString::number(value);
}

// Keeps order and duplicates, so a table's expectation must list the numbers as the record holds
// them. An empty vector gives an empty array, and the key still appears in the record's object.
QJsonArray numbers(const QVector<int> &values)
{
    QJsonArray out;
    for (const int value : values)
        out.append(value);
    return out;
}

// Item is deduced from the vector, so callers pass only the vector and a function that turns one
// item into a JSON value. The result has one entry per item, in the vector's order.
template <typename Item, typename Render>
QJsonArray list(const QVector<Item> &items, Render render)
{
    QJsonArray out;
    for (const Item &item : items)
        out.append(render(item));
    return out;
}

// Shared by the three lists of ExaminationConfigLists, so their items always have the same shape
// and a new item member needs adding only here.
QJsonArray configured(const QVector<ExaminationConfigItem> &items)
{
    return list(items, [](const ExaminationConfigItem &i) {
        return QJsonObject{{"exercise_id", i.exercise_id}, {"examination", i.examination}, {"exercise_name", i.exercise_name}};
    });
}

// Tries the record types one after another and returns at the first cast that succeeds. A type
// derived from another one listed here would have to be tested before its base, or it would come
// out under the base's name. The caller has already dealt with null.
QJsonObject own(const Context *record)
{
    // The keys repeat the members' spelling letter for letter, and the tables must use the same
    // spelling to match.
    if (auto *r = dynamic_cast<const ExaminationConfigLists *>(record))
        return {{"record", "ExaminationConfigLists"},
                {"examination_before_calss", configured(r->examination_before_calss)},
                {"examination_in_calss", configured(r->examination_in_calss)},
                {"examination_after_calss", configured(r->examination_after_calss)}};
    if (auto *r = dynamic_cast<const ExaminationResultList *>(record))
        return {{"record", "ExaminationResultList"},
                {"examination_id", r->examination_id},
                {"examination_overview_result", list(r->examination_overview_result, [](const ExaminationOverviewItem &i) {
                     // The order of the pairs does not matter, because QJsonObject compares by
                     // key; the order of the items in the array does.
                     return QJsonObject{{"question_index", i.question_index}, {"question_type", i.question_type},
                                        {"completion_count", i.completion_count}, {"correct_count", i.correct_count}};
                 })},
                {"completed_count", r->completed_count},
                {"examination_start_time", big(r->examination_start_time)},
                {"examination_stop_time", big(r->examination_stop_time)},
                {"online_user_count", r->online_user_count}};
    // The analysis belongs to one question, so index and type stand once beside the list, while
    // each item carries only an option and its count.
    if (auto *r = dynamic_cast<const QuestionAnalysisList *>(record))
        return {{"record", "QuestionAnalysisList"},
                {"examination_id", r->examination_id},
                {"question_index", r->question_index},
                {"question_type", r->question_type},
                {"question_analysis", list(r->question_analysis, [](const QuestionAnalysisItem &i) {
                     return QJsonObject{{"option_name", i.option_name}, {"answer_count", i.answer_count}};
                 })}};
    if (auto *r = dynamic_cast<const ExaminationStudentRank *>(record))
        return {{"record", "ExaminationStudentRank"},
                {"examination_id", r->examination_id},
                {"examination_student_rank", list(r->examination_student_rank, [](const StudentRankItem &i) {
                     // The duration goes through big() like the other 64-bit values, so it is
                     // expected as a text, while index and score are passed on directly.
                     return QJsonObject{{"index", i.index}, {"nickname", i.nickname}, {"remark", i.remark},
                                        {"score", i.score}, {"user_id", i.user_id},
                                        {"examination_duration", big(i.examination_duration)}};
                 })},
                {"total_num", r->total_num}};
    // No list to render here: examination_answer is put in as the record holds it, without being
    // parsed or split.
    if (auto *r = dynamic_cast<const StudentExaminationResult *>(record))
        return {{"record", "StudentExaminationResult"},
                {"examination_id", r->examination_id},
                {"user_id", r->user_id},
                {"examination_answer", r->examination_answer}};
    if (auto *r = dynamic_cast<const ExaminationGroupRank *>(record))
        return {{"record", "ExaminationGroupRank"},
                {"examination_id", r->examination_id},
                {"examination_group_rank", list(r->examination_group_rank, [](const GroupRankItem &i) {
                     // Here average_duration is the text and average_score is not; a table that
                     // expects a number for the duration does not match.
                     return QJsonObject{{"index", i.index}, {"group_id", i.group_id}, {"asistant_name", i.asistant_name},
                                        {"average_score", i.average_score}, {"average_duration", big(i.average_duration)}};
                 })},
                {"total_num", r->total_num}};
    if (auto *r = dynamic_cast<const CompletedExaminationList *>(record))
        return {{"record", "CompletedExaminationList"},
                {"completed_examination_list", list(r->completed_examination_list, [](const CompletedExaminationItem &i) {
                     // The two number lists are nested arrays inside each item. They are rendered
                     // separately, so lists of different lengths show up as they are instead of
                     // being paired.
                     return QJsonObject{{"examination_id", i.examination_id}, {"examination", i.examination},
                                        {"question_index_list", numbers(i.question_index_list)},
                                        {"question_type_list", numbers(i.question_type_list)}};
                 })},
                {"before_class_examination_id", r->before_class_examination_id},
                {"after_class_examination_id", r->after_class_examination_id}};
    if (auto *r = dynamic_cast<const ExaminationByIdRes *>(record))
        return {{"record", "ExaminationByIdRes"},
                {"examination_id", r->examination_id},
                {"examination", r->examination},
                {"examination_start_time", big(r->examination_start_time)},
                {"examination_type", r->examination_type},
                {"teacher_id", r->teacher_id},
                {"question_index_list", numbers(r->question_index_list)},
                {"question_type_list", numbers(r->question_type_list)},
                {"examination_answers", list(r->examination_answers, [](const ExaminationAnswerItem &i) {
                     // The options keep their order, and an item without options still shows an
                     // empty array.
                     return QJsonObject{{"question_index", i.question_index}, {"is_right", i.is_right},
                                        {"examination_options", QJsonArray::fromStringList(i.examination_options)},
                                        {"examination_answer", i.examination_answer}};
                 })}};
    // The last type tried; a further record type needs its own branch above the fallback, or its
    // members would never be compared.
    if (auto *r = dynamic_cast<const NobookExperimentationStatus *>(record))
        return {{"record", "NobookExperimentationStatus"},
                {"experimentation_id", r->experimentation_id},
                {"experimentation_name", r->experimentation_name},
                {"experimentation_img", r->experimentation_img},
                {"experimentation_addr", r->experimentation_addr},
                {"start_time", big(r->start_time)}};
    // Reached when no cast succeeded. Only the name is given here, and examinationFields adds the
    // base's fields as it does for the others.
    return {{"record", "Context"}};
}

} // namespace

QJsonObject examinationFields(const Context *record)
{
    // No record gives an empty object, which differs from a plain Context: that one has "record",
    // "code", "msg" and "extra".
    if (!record)
        return {};
    QJsonObject out = own(record);
    // The base's fields are added in one place after the type's own. Since insert replaces an
    // existing key, a member rendered by own() under one of these three names would be lost.
    out.insert("code", record->code);
    out.insert("msg", record->msg);
    out.insert("extra", record->extra);
    return out;
}
