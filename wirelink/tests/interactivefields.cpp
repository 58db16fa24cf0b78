// The interaction records as JSON, for recordFields (recordfields.h).
#include "interactivefields.h"

#include "fieldsjson.h"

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
#include <wirelink/vote_submit.h>

#include <algorithm>

namespace {

using fieldsjson::each;
using fieldsjson::Fields;

// The iteration order of a QSet is unspecified and may differ between runs. Sorting gives equal
// sets equal arrays: a set of 3, 1 and 2 comes out as [1,2,3], and that is how a table has to list
// it.
QJsonArray sortedNumbers(const QSet<int> &set)
{
    QList<int> numbers = set.values();
    std::sort(numbers.begin(), numbers.end());
    QJsonArray out;
    for (const int n : numbers)
        out.append(n);
    return out;
}

// The same for texts, but sorted as strings: "10" comes before "9", and "B" before "a".
// Expectations have to follow that order, not a numeric or alphabetical one.
QJsonArray sortedTexts(const QSet<QString> &set)
{
    QStringList texts = set.values();
    texts.sort();
    return QJsonArray::fromStringList(texts);
}

// For containers whose order is part of what is compared: nothing is sorted here, unlike in the
// two functions above. The item type is fixed to QString, so the container may be any that
// iterates over strings.
template <typename Container>
QJsonArray texts(const Container &items)
{
    return each<QString>(items, [](const QString &t) { return QJsonValue(t); });
}

// A record type and the renderer of its own fields.
template <typename Record, typename Render>
bool as(const Context *r, const char *name, QString *type, QJsonObject *fields, Render render)
{
    // The cast gives null for a record of another type and for a null record alike. In both cases
    // the outputs stay untouched, so the next attempt in the chain starts from the same state.
    const auto *typed = dynamic_cast<const Record *>(r);
    if (!typed)
        return false;
    *type = QString::fromLatin1(name);
    *fields = render(*typed);
    // True means only that the type matched. The fields may still be an empty object, namely when
    // every member holds its initial value.
    return true;
}

} // namespace

// One attempt per record type, joined by ||: the first match writes `type` and `fields` and stops
// the chain, so later renderers do not run. If none matches, the result is false and both outputs
// are as the caller left them. A type derived from another one in the chain would have to stand
// before its base. A new record type needs its header and one more link here.
bool interactiveFields(const Context *r, QString *type, QJsonObject *fields)
{
    return as<answer_struct>(r, "answer_struct", type, fields,
                             [](const answer_struct &c) {
                                 // A wait_time of 0 with the question "q1" gives only
                                 // {"question_id":"q1"}; a table must leave the zero out, not
                                 // write it.
                                 return Fields().number("wait_time", c.wait_time).text("question_id", c.question_id).take();
                             })
           || as<answer_broad>(r, "answer_broad", type, fields,
                               [](const answer_broad &c) {
                                   // A rank or time_used of 0 leaves no key, so an expectation
                                   // cannot tell a zero that was sent from a member that was never
                                   // set.
                                   return Fields()
                                       .text("question_id", c.question_id)
                                       .text("user_id", c.user_id)
                                       .number("time_used", c.time_used)
                                       .number("rank", c.rank)
                                       .text("nickname", c.nickname)
                                       .text("avatar_url", c.avatar_url)
                                       .take();
                               })
           || as<answer_query_struct>(r, "answer_query_struct", type, fields,
                                      [](const answer_query_struct &c) { return Fields().number("count", c.count).take(); })
           || as<count_down>(r, "count_down", type, fields,
                             [](const count_down &c) {
                                 // Both members are left out at their initial values, so an
                                 // untouched count_down renders as an empty object and is
                                 // recognised by its type name alone.
                                 return Fields().text("time_id", c.time_id).number("wait_time", c.wait_time).take();
                             })
           || as<vote_struct>(r, "vote_struct", type, fields,
                              [](const vote_struct &c) {
                                  // right_options is a set and goes through sortedNumbers, so the
                                  // order in which the options were added has no influence on the
                                  // comparison. The cast of timestamp fits the qint64 parameter of
                                  // Fields::number.
                                  return Fields()
                                      .number("option_count", c.option_count)
                                      .number("timestamp", qint64(c.timestamp))
                                      .text("question_id", c.question_id)
                                      .text("teacher_id", c.teacher_id)
                                      .array("right_options", sortedNumbers(c.right_options))
                                      .number("type", c.type)
                                      .text("description", c.description)
                                      .take();
                              })
           || as<vote_submit>(r, "vote_submit", type, fields,
                              [](const vote_submit &c) {
                                  // With no option selected the array is empty and its key is
                                  // dropped, which leaves the question_id alone.
                                  return Fields()
                                      .text("question_id", c.question_id)
                                      .array("selected_options", sortedNumbers(c.selected_options))
                                      .take();
                              })
           || as<vote_query>(r, "vote_query", type, fields,
                             [](const vote_query &c) {
                                 // Filled directly and not through Fields, so an entry with the
                                 // value 0 stays: an option "A" that nobody chose appears as
                                 // "A":0. Only a wholly empty analysis drops the key.
                                 QJsonObject analysis;
                                 for (auto it = c.result_analysis.begin(); it != c.result_analysis.end(); ++it)
                                     analysis.insert(it.key(), it.value());
                                 // right_users keeps the record's order, so a table has to list
                                 // the users in that order. Its length is not checked against
                                 // right_number; both are rendered as they stand.
                                 return Fields()
                                     .text("question_id", c.question_id)
                                     .array("right_users", texts(c.right_users))
                                     .object("result_analysis", analysis)
                                     .number("right_number", c.right_number)
                                     .number("total_number", c.total_number)
                                     .take();
                             })
           || as<vote_query_1v6>(r, "vote_query_1v6", type, fields,
                                 [](const vote_query_1v6 &c) {
                                     // The results stay in the order of the record; only the
                                     // options inside each result are sorted.
                                     return Fields()
                                         .text("question_id", c.question_id)
                                         .array("vote_results", each<vote_query_item>(c.vote_results, [](const vote_query_item &i) {
                                                    // Each result gives one object, even an empty one if
                                                    // all its members are initial, so the array's length
                                                    // still shows how many results there were. A wrong
                                                    // answer has no "is_right" key, because flag()
                                                    // writes only true.
                                                    return Fields()
                                                        .text("user_id", i.user_id)
                                                        .text("nickname", i.nickname)
                                                        .array("option_selected", sortedTexts(i.option_selected))
                                                        .number("time", qint64(i.time))
                                                        .flag("is_right", i.is_right)
                                                        .take();
                                                }))
                                         .take();
                                 })
           || as<vote_rank_broadcast>(r, "vote_rank_broadcast", type, fields,
                                      [](const vote_rank_broadcast &c) {
                                          // The list is not sorted by rank: an expectation checks
                                          // the order of the entries and the rank numbers
                                          // independently of each other.
                                          return Fields()
                                              .text("question_id", c.question_id)
                                              .array("rank_list", each<vote_rank_item>(c.rank_list, [](const vote_rank_item &i) {
                                                         // The members are left out one by one, so two
                                                         // entries of the same list may have different keys,
                                                         // for example when only one of them has an
                                                         // avatar_url.
                                                         return Fields()
                                                             .text("user_id", i.user_id)
                                                             .text("nickname", i.nickname)
                                                             .text("avatar_url", i.avatar_url)
                                                             .number("rank", i.rank)
                                                             .take();
                                                     }))
                                              .number("type", c.type)
                                              .take();
                                      })
           || as<groupCompeteInfo>(r, "groupCompeteInfo", type, fields,
                                   [](const groupCompeteInfo &c) {
                                       // The array is the record's only field here, so a record
                                       // without groups renders as an empty object.
                                       return Fields()
                                           .array("group_accuracy_rank",
                                                  each<groupAccuracyInfo>(c.group_accuracy_rank, [](const groupAccuracyInfo &g) {
                                                      // accuracy needs real(), since number() takes a
                                                      // qint64 and would cut 0.75 down to 0, which is then
                                                      // left out. The two nickname lists keep their order
                                                      // and vanish when empty, so a group in which nobody
                                                      // was wrong has no "wrong_nicknames".
                                                      return Fields()
                                                          .text("group_id", g.group_id)
                                                          .number("rank", g.rank)
                                                          .real("accuracy", g.accuracy)
                                                          .number("right_count", g.right_count)
                                                          .number("wrong_count", g.wrong_count)
                                                          .text("asistant_nickname", g.asistant_nickname)
                                                          .array("right_nicknames", texts(g.right_nicknames))
                                                          .array("wrong_nicknames", texts(g.wrong_nicknames))
                                                          .take();
                                                  }))
                                           .take();
                                   })
           || as<phoneticStatics>(r, "phoneticStatics", type, fields,
                                  [](const phoneticStatics &c) {
                                      // JSON keys are texts, so the numeric key is written in
                                      // decimal: the level 3 with the value 7 becomes "3":7. As in
                                      // vote_query, the direct insert keeps levels whose value is
                                      // 0.
                                      QJsonObject levels;
                                      for (auto it = c.analysis_list.begin(); it != c.analysis_list.end(); ++it)
                                          levels.insert(QString::number(it.key()), it.value());
                                      // The levels object is passed to object(), which drops it
                                      // when the analysis has no entry at all; user_total is left
                                      // out only at 0.
                                      return Fields()
                                          .text("question_id", c.question_id)
                                          .number("user_total", c.user_total)
                                          .object("analysis_list", levels)
                                          .array("good_user_list", each<excellent>(c.good_user_list, [](const excellent &e) {
                                                     // time and voice_duration are whole numbers here and
                                                     // disappear at 0, while the texts disappear when
                                                     // empty; the position in the list is kept in either
                                                     // case.
                                                     return Fields()
                                                         .text("user_id", e.user_id)
                                                         .text("nickname", e.nickname)
                                                         .text("avatar_url", e.avatar_url)
                                                         .text("voice_url", e.voice_url)
                                                         .number("time", e.time)
                                                         .number("voice_duration", e.voice_duration)
                                                         .take();
                                                 }))
                                          .take();
                                  })
           || as<SubjectivePhoneticRes>(r, "SubjectivePhoneticRes", type, fields,
                                        [](const SubjectivePhoneticRes &c) {
                                            // The cast fits start_time to the qint64 that
                                            // Fields::number takes; a start time of 0 leaves only
                                            // the question.
                                            return Fields()
                                                .text("question_id", c.question_id)
                                                .number("start_time", qint64(c.start_time))
                                                .take();
                                        })
           || as<readingQuestionAnswerInfo>(r, "readingQuestionAnswerInfo", type, fields,
                                            [](const readingQuestionAnswerInfo &c) {
                                                // submit_number is rendered from its own member and
                                                // not counted from the list, so a record whose
                                                // number and list differ shows exactly that.
                                                return Fields()
                                                    .number("submit_number", c.submit_number)
                                                    .array("result_analysis",
                                                           each<readingAnswerItem>(c.result_analysis, [](const readingAnswerItem &i) {
                                                               // The answers stay in the order of the record.
                                                               // record_time and used_time are cast for
                                                               // Fields::number, and either is missing from the
                                                               // object when it is 0.
                                                               return Fields()
                                                                   .text("nickname", i.nickname)
                                                                   .number("record_time", qint64(i.record_time))
                                                                   .text("audio_url", i.audio_url)
                                                                   .number("used_time", qint64(i.used_time))
                                                                   .text("user_id", i.user_id)
                                                                   .take();
                                                           }))
                                                    .take();
                                            })
           || as<GetRemainLotteryCountRes>(r, "GetRemainLotteryCountRes", type, fields,
                                           [](const GetRemainLotteryCountRes &c) { return Fields().number("count", c.count).take(); })
           || as<LotteryRes>(r, "LotteryRes", type, fields,
                             [](const LotteryRes &c) {
                                 // After the last draw a remain_count of 0 leaves no key, so the
                                 // expectation for it names only the users.
                                 return Fields()
                                     .array("lottery_user", each<LotteryUserItem>(c.lottery_user, [](const LotteryUserItem &u) {
                                                // Users keep the order of the record and are not
                                                // merged: a user listed twice appears twice in the
                                                // array.
                                                return Fields()
                                                    .text("user_id", u.user_id)
                                                    .text("nickname", u.nickname)
                                                    .text("avatar_url", u.avatar_url)
                                                    .take();
                                            }))
                                     .number("remain_count", c.remain_count)
                                     .take();
                             })
           || as<PraiseListInfo>(r, "PraiseListInfo", type, fields,
                                 [](const PraiseListInfo &c) {
                                     // The page numbers are put as the record holds them. A page 0
                                     // would be left out, whereas page 1 is written, so a table
                                     // for a first page numbered 1 has to name it.
                                     return Fields()
                                         .array("user_list", texts(c.user_list))
                                         .number("total_num", c.total_num)
                                         .number("total_page", c.total_page)
                                         .number("current_page", c.current_page)
                                         .take();
                                 })
           || as<QuestionnaireQueryResult>(r, "QuestionnaireQueryResult", type, fields,
                                           [](const QuestionnaireQueryResult &c) {
                                               // The last link: if this cast fails too, the whole
                                               // expression is false and the caller learns that the
                                               // record belongs to none of these types.
                                               return Fields().number("questionnaire_num", c.questionnaire_num).take();
                                           });
}
