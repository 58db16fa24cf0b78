// The question-bank family's answers from bytes: every member of the twelve records, answers without their member, 32-bit edges, the types left alone.
#include "answerbytes.h"
#include "examinationfields.h"

#include <wirelink/examinationbyidres.h>
#include <wirelink/examinationresultlist.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <iterator>
#include <limits>
#include <vector>

using namespace answerbytes;

namespace {

using Body = std::function<void(kodec::ResponseMessage &)>;

// Builds a fresh body for each call, so a case can be packaged several times without one use
// leaving anything behind for the next.
kodec::ResponseMessage made(const Body &fill)
{
    kodec::ResponseMessage body;
    // An empty std::function throws when it is called; the check lets Body() stand for a body with
    // no member set.
    if (fill)
        fill(body);
    return body;
}

// Turns a row's JSON text into the object that examinationFields is compared with. The rows name
// what is special to their record, and the three fields shared by all of them are filled in here.
QJsonObject expected(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    // A non-fatal check, because the fatal ones cannot be used in a function that returns a value.
    // Text that does not parse leaves an empty object, so the comparison in the caller fails as
    // well.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    QJsonObject out = document.object();
    // A row that sets one of these keeps its value: {"record":"Context","msg":"exam-2"} stays as
    // it is and gains code 0 and an empty extra.
    for (const char *key : {"code", "msg", "extra"}) {
        if (!out.contains(QLatin1String(key)))
            out.insert(QLatin1String(key), QLatin1String(key) == QLatin1String("code") ? QJsonValue(0) : QJsonValue(QString()));
    }
    return out;
}

// The examination text as the question-bank page writes it: passed on as it stands.
const char kExamination[] = R"({"title":"Forces and motion, check 1","questions":[{"index":1,"type":1}]})";

// One row is both the input and the expectation for one answer type. The position counts too:
// kDefaults is matched to this table by index, and a later test takes the row at index 1.
struct Case
{
    kodec::MsgType type;
    // Has to equal the type's name in the protocol letter for letter, as it is compared with the
    // first reported value.
    const char *name;
    // A function and not a finished message, so that each use fills a body of its own.
    Body body;
    const char *record; // every member, as examinationFields writes it
};

// A new row needs its counterpart at the same index in kDefaults. Within the rows, neighbouring
// fields mostly get different values, so that a record which mixed them up would not match.
const Case kCases[] = {
    {kodec::GET_EXAMINATION_CONFIG_RES, "GET_EXAMINATION_CONFIG_RES",
     [](kodec::ResponseMessage &m) {
         // The three lists are given one, two and no entries, so a record that put entries into
         // the wrong list would show it by the lengths.
         auto *config = m.mutable_get_examination_config_res();
         auto *before = config->add_examination_before_calss();
         before->set_exercise_id("ex-501");
         // The text is JSON itself, but it travels as a string. That is why the expected record
         // has it with escaped quotes inside a string and not as a nested object.
         before->set_examination(kExamination);
         before->set_exercise_name("Warm-up: what is a force?");
         auto *first = config->add_examination_in_calss();
         // This entry and the next have no examination text; their records must carry an empty
         // string and not the text of the entry before.
         first->set_exercise_id("ex-502");
         first->set_exercise_name("Check 1");
         auto *second = config->add_examination_in_calss();
         second->set_exercise_id("ex-503");
         second->set_exercise_name("Check 2");
     },
     R"({"record":"ExaminationConfigLists",
         "examination_before_calss":[{"exercise_id":"ex-501","examination":"{\"title\":\"Forces and motion, check 1\",\"questions\":[{\"index\":1,\"type\":1}]}","exercise_name":"Warm-up: what is a force?"}],
         "examination_in_calss":[{"exercise_id":"ex-502","examination":"","exercise_name":"Check 1"},
                                 {"exercise_id":"ex-503","examination":"","exercise_name":"Check 2"}],
         "examination_after_calss":[]})"},
    {kodec::START_EXAMINATION_RES, "START_EXAMINATION_RES",
     [](kodec::ResponseMessage &m) { m.mutable_start_examination_res()->set_examination_id("exam-live-20481-1"); },
     R"({"record":"Context","msg":"exam-live-20481-1"})"},
    {kodec::GET_EXAMINATION_RESULT_OVERVIEW_RES, "GET_EXAMINATION_RESULT_OVERVIEW_RES",
     [](kodec::ResponseMessage &m) {
         // Covers a nested list together with numbers that stand beside it in the same record.
         auto *overview = m.mutable_get_examination_result_overview_res();
         overview->set_examination_id("exam-1");
         auto *q1 = overview->add_examination_overview_result();
         q1->set_question_index(1);
         q1->set_question_type(1);
         q1->set_completion_count(3);
         q1->set_correct_count(2);
         auto *q2 = overview->add_examination_overview_result();
         q2->set_question_index(2);
         q2->set_question_type(2);
         // No correct count is set for the second question, so its record must show 0 and not the
         // 2 of the first.
         q2->set_completion_count(3);
         overview->set_completed_count(3);
         // Both times are far beyond 32 bits, so a narrowed copy could not match. The expected
         // record has 64-bit values as decimal strings, while the 32-bit counts are plain JSON
         // numbers.
         overview->set_examination_start_time(1765000000123);
         overview->set_examination_stop_time(1765000600456);
         // One more than the completed count, so that the two cannot be exchanged unnoticed.
         overview->set_online_user_count(4);
     },
     R"({"record":"ExaminationResultList","examination_id":"exam-1",
         "examination_overview_result":[{"question_index":1,"question_type":1,"completion_count":3,"correct_count":2},
                                        {"question_index":2,"question_type":2,"completion_count":3,"correct_count":0}],
         "completed_count":3,"examination_start_time":"1765000000123","examination_stop_time":"1765000600456",
         "online_user_count":4})"},
    {kodec::GET_QUESTION_ANALYSIS_RES, "GET_QUESTION_ANALYSIS_RES",
     [](kodec::ResponseMessage &m) {
         // The question's index and type are both 2 here, so this row does not tell them apart;
         // the options below differ in name and count.
         auto *analysis = m.mutable_get_question_analysis_res();
         analysis->set_examination_id("exam-1");
         analysis->set_question_index(2);
         analysis->set_question_type(2);
         // The server's order, not sorted here.
         auto *c = analysis->add_question_analysis();
         c->set_option_name("C");
         c->set_answer_count(3);
         auto *a = analysis->add_question_analysis();
         a->set_option_name("A");
         a->set_answer_count(2);
     },
     R"({"record":"QuestionAnalysisList","examination_id":"exam-1","question_index":2,"question_type":2,
         "question_analysis":[{"option_name":"C","answer_count":3},{"option_name":"A","answer_count":2}]})"},
    {kodec::GET_EXAMINATION_STUDENT_RANK_RES, "GET_EXAMINATION_STUDENT_RANK_RES",
     [](kodec::ResponseMessage &m) {
         // Two students with nearly all fields set; the second has no remark, which has to come
         // out as an empty string.
         auto *rank = m.mutable_get_examination_student_rank_res();
         rank->set_examination_id("exam-1");
         auto *first = rank->add_examination_student_rank();
         first->set_index(1);
         first->set_nickname("Chen Yu");
         first->set_remark("All right");
         first->set_score(100);
         first->set_user_id("2001");
         // A 64-bit duration, expected as the string "60000", unlike the score beside it, which is
         // a number.
         first->set_examination_duration(60000);
         auto *second = rank->add_examination_student_rank();
         second->set_index(2);
         // A name outside ASCII, so that the conversion of the wire's UTF-8 to a QString is
         // covered too.
         second->set_nickname("李浩");
         second->set_score(85);
         second->set_user_id("2003");
         second->set_examination_duration(80000);
         // The total is passed on as sent: it says 3 although two students are listed, so a record
         // that counted its own entries would fail.
         rank->set_total_num(3);
     },
     R"({"record":"ExaminationStudentRank","examination_id":"exam-1",
         "examination_student_rank":[{"index":1,"nickname":"Chen Yu","remark":"All right","score":100,"user_id":"2001","examination_duration":"60000"},
                                     {"index":2,"nickname":"李浩","remark":"","score":85,"user_id":"2003","examination_duration":"80000"}],
         "total_num":3})"},
    {kodec::GET_STUDENT_EXAMINATION_RESULT_RES, "GET_STUDENT_EXAMINATION_RESULT_RES",
     [](kodec::ResponseMessage &m) {
         // The answer is JSON text that is handed on unparsed, like the examination text in the
         // other rows.
         auto *result = m.mutable_get_student_examination_result_res();
         result->set_examination_id("exam-1");
         result->set_user_id("2002");
         result->set_examination_answer(R"([{"question_index":1,"options":["B"]}])");
     },
     R"({"record":"StudentExaminationResult","examination_id":"exam-1","user_id":"2002",
         "examination_answer":"[{\"question_index\":1,\"options\":[\"B\"]}]"})"},
    {kodec::GET_EXAMINATION_GROUP_RANK_RES, "GET_EXAMINATION_GROUP_RANK_RES",
     [](kodec::ResponseMessage &m) {
         // The average score is a plain number and the average duration a 64-bit string, and again
         // the total of 3 is not the number of entries.
         auto *rank = m.mutable_get_examination_group_rank_res();
         rank->set_examination_id("exam-1");
         auto *group = rank->add_examination_group_rank();
         group->set_index(1);
         group->set_group_id(102);
         group->set_asistant_name("Zhao Min");
         group->set_average_score(85);
         group->set_average_duration(80000);
         rank->set_total_num(3);
     },
     R"({"record":"ExaminationGroupRank","examination_id":"exam-1",
         "examination_group_rank":[{"index":1,"group_id":102,"asistant_name":"Zhao Min","average_score":85,"average_duration":"80000"}],
         "total_num":3})"},
    // The member under this number is the stop broadcast's, and it is not read.
    {kodec::STOP_EXAMINATION_RES, "STOP_EXAMINATION_RES",
     [](kodec::ResponseMessage &m) { m.mutable_stop_examination_broadcast()->set_examination_id("exam-1"); },
     R"({"record":"Context"})"},
    {kodec::GET_COMPLETED_EXAMINATION_LIST_RES, "GET_COMPLETED_EXAMINATION_LIST_RES",
     [](kodec::ResponseMessage &m) {
         // The first entry is full and the second has just its id, which checks that the lists and
         // the text start empty for each entry.
         auto *completed = m.mutable_get_complete_examination_list_res();
         auto *first = completed->add_completed_examination_list();
         first->set_examination_id("exam-1");
         first->set_examination(kExamination);
         // Three indexes against two types: neither list is padded or cut to the length of the
         // other.
         for (const int i : {1, 2, 3})
             first->add_question_index_list(i);
         for (const int t : {1, 2})
             first->add_question_type_list(t);
         auto *second = completed->add_completed_examination_list();
         second->set_examination_id("exam-2");
         // The two ids at the end belong to the whole answer and stand beside the list, not inside
         // an entry.
         completed->set_before_class_examination_id("exam-1");
         completed->set_after_class_examination_id("exam-2");
     },
     R"({"record":"CompletedExaminationList",
         "completed_examination_list":[{"examination_id":"exam-1","examination":"{\"title\":\"Forces and motion, check 1\",\"questions\":[{\"index\":1,\"type\":1}]}",
                                        "question_index_list":[1,2,3],"question_type_list":[1,2]},
                                       {"examination_id":"exam-2","examination":"","question_index_list":[],"question_type_list":[]}],
         "before_class_examination_id":"exam-1","after_class_examination_id":"exam-2"})"},
    {kodec::CHECK_EXAMINATION_STATUS_RES, "CHECK_EXAMINATION_STATUS_RES",
     [](kodec::ResponseMessage &m) { m.mutable_check_examination_status_res()->set_examination_id("exam-2"); },
     R"({"record":"Context","msg":"exam-2"})"},
    // The index and type lists keep their own lengths; the duration is not carried.
    {kodec::GET_EXAMINATION_BY_ID_RES, "GET_EXAMINATION_BY_ID_RES",
     [](kodec::ResponseMessage &m) {
         // The row with the most kinds of member: plain texts, a 64-bit time, an enum, two lists
         // of numbers and a list of nested answers.
         auto *exam = m.mutable_get_examination_by_id_res();
         exam->set_examination_id("exam-1");
         exam->set_examination(kExamination);
         for (const int i : {1, 2, 3})
             exam->add_question_index_list(i);
         exam->set_examination_start_time(1765000000123);
         // The enum reaches the record as its number, which is 3 in the expected text.
         exam->set_examination_type(kodec::AFTER_CLASS);
         exam->add_question_type_list(4);
         // Answers are given for questions 1 and 3 of the three. The record keeps exactly these
         // two, with the index that was sent, and adds nothing for question 2.
         auto *first = exam->add_examination_answers();
         first->set_question_index(1);
         first->add_examination_options("A");
         first->add_examination_options("C");
         first->set_is_right(true);
         first->set_examination_answer("A, C");
         // A free text answer: with no options and no verdict set, the record has an empty list
         // and false, whatever the first answer had.
         auto *second = exam->add_examination_answers();
         second->set_question_index(3);
         second->set_examination_answer("Friction slows it down.");
         exam->set_teacher_id("1001");
         exam->set_examination_duration(600000);
     },
     R"({"record":"ExaminationByIdRes","examination_id":"exam-1",
         "examination":"{\"title\":\"Forces and motion, check 1\",\"questions\":[{\"index\":1,\"type\":1}]}",
         "examination_start_time":"1765000000123","examination_type":3,"teacher_id":"1001",
         "question_index_list":[1,2,3],"question_type_list":[4],
         "examination_answers":[{"question_index":1,"is_right":true,"examination_options":["A","C"],"examination_answer":"A, C"},
                                {"question_index":3,"is_right":false,"examination_options":[],"examination_answer":"Friction slows it down."}]})"},
    // The running time is not carried.
    {kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_RES, "CHECK_NOBOOK_EXPERIMENTATION_STATUS_RES",
     [](kodec::ResponseMessage &m) {
         // A flat record of texts and one 64-bit start time, the latter again expected as a
         // string.
         auto *status = m.mutable_check_nobook_experimentation_status_res();
         status->set_experimentation_id("exp-77");
         status->set_experimentation_name("Inclined plane");
         status->set_experimentation_img("https://lab.classroom.local/exp-77.png");
         status->set_experimentation_addr("https://lab.classroom.local/run/exp-77");
         status->set_start_time(1765000300000);
         status->set_experimentation_time(900);
     },
     R"({"record":"NobookExperimentationStatus","experimentation_id":"exp-77","experimentation_name":"Inclined plane",
         "experimentation_img":"https://lab.classroom.local/exp-77.png","experimentation_addr":"https://lab.classroom.local/run/exp-77",
         "start_time":"1765000300000"})"},
};

// What each record is when its answer carries nothing.
const char *const kDefaults[] = {
    R"({"record":"ExaminationConfigLists","examination_before_calss":[],"examination_in_calss":[],"examination_after_calss":[]})",
    R"({"record":"Context"})",
    R"({"record":"ExaminationResultList","examination_id":"","examination_overview_result":[],"completed_count":0,
        "examination_start_time":"0","examination_stop_time":"0","online_user_count":0})",
    R"({"record":"QuestionAnalysisList","examination_id":"","question_index":0,"question_type":0,"question_analysis":[]})",
    R"({"record":"ExaminationStudentRank","examination_id":"","examination_student_rank":[],"total_num":0})",
    R"({"record":"StudentExaminationResult","examination_id":"","user_id":"","examination_answer":""})",
    R"({"record":"ExaminationGroupRank","examination_id":"","examination_group_rank":[],"total_num":0})",
    R"({"record":"Context"})",
    R"({"record":"CompletedExaminationList","completed_examination_list":[],"before_class_examination_id":"","after_class_examination_id":""})",
    R"({"record":"Context"})",
    R"({"record":"ExaminationByIdRes","examination_id":"","examination":"","examination_start_time":"0","examination_type":0,
        "teacher_id":"","question_index_list":[],"question_type_list":[],"examination_answers":[]})",
    R"({"record":"NobookExperimentationStatus","experimentation_id":"","experimentation_name":"","experimentation_img":"",
        "experimentation_addr":"","start_time":"0"})",
};

} // namespace

// Sends each row twice, once straight to the family and once through the whole chain, and expects
// the same record both times.
TEST(QuestionBankAnswers, EachAnswerBuildsItsRecordMemberByMember)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        // The body is made anew here and again for the chain below, so the two runs share no
        // message.
        const Answer a = answer(answerchain::QuestionBank, package(c.type, made(c.body)));
        EXPECT_TRUE(a.built);
        // The report has the name and the number and nothing more, so these answers log none of
        // their content.
        EXPECT_EQ(a.values, values(QString::fromLatin1(c.name), int(c.type)));
        EXPECT_EQ(a.keys, (QStringList{QStringLiteral("msgname"), QStringLiteral("msgType")})) << "keys are the dispatch's";
        // Whole objects are compared, so a field that is missing, changed or unexpected fails the
        // row.
        EXPECT_EQ(examinationFields(a.record.get()), expected(c.record));
        // The chain asks the family in its place and stops there.
        const Answer walked = chain(package(c.type, made(c.body)));
        EXPECT_EQ(examinationFields(walked.record.get()), expected(c.record));
    }
}

// Each type is tried with no member at all and with a member that belongs to a different answer;
// both must give the same default record.
TEST(QuestionBankAnswers, AnAnswerWithoutItsMemberIsARecordOfDefaults)
{
    // Stops the build when a row is added to one table and not to the other. It compares the
    // lengths alone, so keeping the same order is up to whoever edits them.
    static_assert(std::size(kCases) == std::size(kDefaults), "one default record per answer type");
    // Another member of the oneof reads as none at all.
    const auto foreign = [](kodec::ResponseMessage &m) { m.mutable_chat_res()->set_chat_id(9); };
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].name);
        // Body() is the empty function that made skips, leaving the oneof unset; the second body
        // has the oneof occupied by a chat answer.
        for (const Body &body : {Body(), Body(foreign)}) {
            const Answer a = answer(answerchain::QuestionBank, package(kCases[i].type, made(body)));
            EXPECT_TRUE(a.built) << "a success, with nothing in it";
            EXPECT_EQ(a.values, values(QString::fromLatin1(kCases[i].name), int(kCases[i].type)));
            // The defaults go through the same completion as the full rows, so code 0 and empty
            // msg and extra are checked here too.
            EXPECT_EQ(examinationFields(a.record.get()), expected(kDefaults[i]));
        }
    }
}

// The wire's counts are unsigned and the record's are signed ints, so values from 0x80000000
// upwards come out negative with the same 32 bits.
TEST(QuestionBankAnswers, ThirtyTwoBitNumbersKeepTheirBits)
{
    kodec::ResponseMessage body;
    auto *overview = body.mutable_get_examination_result_overview_res();
    // All bits set becomes -1, 0x80000000 becomes the lowest int, and 0x80000001 the one after it.
    // The three use different values, so each field is known to have been read from its own place.
    overview->set_completed_count(0xFFFFFFFFu);
    overview->set_online_user_count(0x80000000u);
    overview->add_examination_overview_result()->set_correct_count(0x80000001u);
    overview->set_examination_stop_time(0xFFFFFFFFFFFFFFFFull);
    const Answer a = answer(answerchain::QuestionBank, package(kodec::GET_EXAMINATION_RESULT_OVERVIEW_RES, body));
    const auto *result = a.as<ExaminationResultList>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->completed_count, -1);
    EXPECT_EQ(result->online_user_count, std::numeric_limits<int>::min());
    // Fatal, because first() must not be called on an empty list.
    ASSERT_EQ(result->examination_overview_result.size(), 1);
    EXPECT_EQ(result->examination_overview_result.first().correct_count, std::numeric_limits<int>::min() + 1);
    EXPECT_EQ(result->examination_stop_time, 0xFFFFFFFFFFFFFFFFull) << "64 bits stay unsigned";

    kodec::ResponseMessage lists;
    // The elements of a repeated field follow the same rule: 0xFFFFFFFE is 4294967294 unsigned and
    // -2 in the record's list.
    lists.mutable_get_examination_by_id_res()->add_question_index_list(0xFFFFFFFEu);
    const Answer byId = answer(answerchain::QuestionBank, package(kodec::GET_EXAMINATION_BY_ID_RES, lists));
    ASSERT_NE(byId.as<ExaminationByIdRes>(), nullptr);
    EXPECT_EQ(byId.as<ExaminationByIdRes>()->question_index_list, QVector<int>{-2});
}

// Uses the row of the same type at index 1. The code 500 and the text "failed" must leave no
// trace: the expected record still has code 0 and the examination id as its msg.
TEST(QuestionBankAnswers, TheResultFrameIsNeverRead)
{
    // The dispatch drops this family's failures before the handler; given one, it builds as usual.
    const Answer a = answer(answerchain::QuestionBank,
                            package(kodec::START_EXAMINATION_RES, made(kCases[1].body), 500, "failed"));
    EXPECT_TRUE(a.built);
    EXPECT_EQ(examinationFields(a.record.get()), expected(kCases[1].record));
}

// Makes sure that nothing next to the answer types is claimed by accident, as a claimed type would
// end the chain's search at this family.
TEST(QuestionBankAnswers, TheFamilysOtherTypesAreLeftAlone)
{
    // Two broadcasts and two requests are named outright, so they are tried whatever the number
    // ranges below contain.
    std::vector<kodec::MsgType> others{kodec::START_EXAMINATION_BROADCAST, kodec::STOP_EXAMINATION_BROADCAST,
                                       kodec::GET_EXAMINATION_CONFIG_REQ,  kodec::STOP_EXAMINATION_REQ};
    // Both ends are included. The validity check skips numbers that have no enumerator, and a type
    // added to the range later is tested without a change here.
    for (int type = 1420; type <= 1431; ++type) {
        if (kodec::MsgType_IsValid(type))
            others.push_back(kodec::MsgType(type));
    }
    // A second run of numbers, collected in the same way.
    for (int type = 1490; type <= 1541; ++type) {
        if (kodec::MsgType_IsValid(type))
            others.push_back(kodec::MsgType(type));
    }
    // Keeps the test from passing on almost nothing: with four types named above, at least sixteen
    // have to come from the two ranges, which fails if the numbering ever moves away from them.
    ASSERT_GE(others.size(), 20u);
    kodec::ResponseMessage body;
    // The body is not empty, so a type is seen to be left alone although there is something in the
    // message to read.
    body.mutable_start_examination_broadcast()->set_examination_id("exam-1");
    for (const kodec::MsgType type : others) {
        SCOPED_TRACE(kodec::MsgType_Name(type));
        const Answer a = answer(answerchain::QuestionBank, package(type, body));
        EXPECT_FALSE(a.built);
        EXPECT_EQ(a.record, nullptr);
        EXPECT_TRUE(a.values.isEmpty());
        // The two keys are there even for a type nobody handles, while the values stay empty.
        EXPECT_EQ(a.keys, (QStringList{QStringLiteral("msgname"), QStringLiteral("msgType")}));
    }
}
