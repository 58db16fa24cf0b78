// The question-bank family against the classroom service: the requests' bytes and reports, and an examination from its configuration to its results.
#include "clientfixture.h"
#include "examinationfields.h"
#include "fieldbytes.h"
#include <testsupport/reportlog.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <mirrow/mirrow.h>

#include <QHash>
#include <QJsonDocument>

using namespace fieldbytes;

namespace {

// A packed repeated uint32 field.
QByteArray packed(int field, std::initializer_list<quint32> values)
{
    // A packed field is one tag and one length followed by the bare varints. packed(2, {101, 102})
    // is 12 02 65 66 in hex, while 0xFFFFFFFD alone takes five varint bytes, so packed(5, {1, 2,
    // 0xFFFFFFFDu}) has a content of seven. With no values the field would still be written, with
    // length zero, so a case that expects an absent list leaves the call out.
    QByteArray content;
    for (const quint32 value : values)
        content += varint(value);
    return bytesField(field, content);
}

QJsonObject json(const char *text)
{
    // Text that does not parse gives a null document and so an empty object, without an error of
    // its own: a slip in a literal shows only in the check or the service call that uses it.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
QJsonArray array(const char *text)
{
    // An object at the top level, like text that does not parse, ends as an empty array here.
    return QJsonDocument::fromJson(QByteArray(text)).array();
}

// listen() registers its processor for these types, so an answer that a test fetches with record()
// has to be listed here. The requests' test needs none of them, because it looks only at what the
// service received.
const QVector<kodec::MsgType> kAnswers{
    kodec::GET_EXAMINATION_CONFIG_RES,         kodec::START_EXAMINATION_RES,
    kodec::GET_EXAMINATION_RESULT_OVERVIEW_RES, kodec::GET_QUESTION_ANALYSIS_RES,
    kodec::GET_EXAMINATION_STUDENT_RANK_RES,    kodec::GET_STUDENT_EXAMINATION_RESULT_RES,
    kodec::GET_EXAMINATION_GROUP_RANK_RES,      kodec::STOP_EXAMINATION_RES,
    kodec::GET_COMPLETED_EXAMINATION_LIST_RES,  kodec::CHECK_EXAMINATION_STATUS_RES,
    kodec::GET_EXAMINATION_BY_ID_RES,           kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_RES};

} // namespace

// Turns the client's answers into JSON that can be compared whole. listen() fills records as the
// answers arrive, and record() waits for an answer and picks it by type and number. listen() has
// to run before the first request whose answer a test wants to read.
class ClientQuestionBank : public ClientTest
{
protected:
    // Every answer of the family, as its record's members, in the order they came.
    void listen()
    {
        RecordingProcessor *p = processor(QStringLiteral("questionbank"), kAnswers);
        // The fields are copied out during the call, so the test keeps no pointer to the Context
        // beyond it. Appending keeps the order of arrival, which is what gives the n of record()
        // its meaning.
        p->onCall = [this](kodec::MsgType type, Context *record) {
            records[int(type)].append(examinationFields(record));
        };
    }
    // The n-th (from 1) record of the type, once it has come.
    QJsonObject record(kodec::MsgType type, int n = 1)
    {
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns one. The number n counts from the start of the test,
        // not from the last call: a second answer of a type needs n = 2 even after the first was
        // read.
        EXPECT_TRUE(waitForDeliveries(type, n)) << kodec::MsgType_Name(type);
        const QList<QJsonObject> got = records.value(int(type));
        // After a wait that ran out the list is too short; the empty object then lets the caller's
        // checks fail instead of reading past the end.
        return got.size() >= n ? got.at(n - 1) : QJsonObject();
    }
    QHash<int, QList<QJsonObject>> records;
};

// Sends each request of the family once, and the start request twice, then compares what the
// service received and what the client logged with the cases below. The cases stand in the order
// of the calls.
TEST_F(ClientQuestionBank, RequestsCarryTheirMemberAndFieldsAndReportTheirNames)
{
    joinRoom();
    // Both marks are taken after the join, so that the join's own requests and reports stay out of
    // the comparison.
    const int since = service.nextSeq();
    const qint64 mark = reportlog::mark();
    const QString examination = QStringLiteral(R"({"title":"检查","questions":[1,2]})");
    link->getExaminationConfigReq();
    // The arguments do not go out in field order: the list {1, 2, -3}, fourth here, is field 5,
    // and the 2 after it is field 4. The lists differ from one another so that a mix-up would show
    // in the bytes.
    link->startExaminationReq(examination, {101, 102}, {1, 2, 3}, {1, 2, -3}, 2, 4);
    // Null text, empty lists and a zero leave nothing on the wire; only the -1 remains, as
    // 0xFFFFFFFF in field 6.
    link->startExaminationReq(QString(), {}, {}, {}, 0, -1);
    link->getExaminationResultOverviewReq(QStringLiteral("exam-1"), 101);
    link->getQuestionAnalysisReq(QStringLiteral("exam-1"), 2);
    // The 0 would be field 2. As a zero it is not written, and the expected bytes go from field 1
    // straight to field 3.
    link->getExaminationStudentRankReq(QStringLiteral("exam-1"), 0, 2, 2);
    link->getStudentExaminationResultReq(QStringLiteral("exam-1"), QStringLiteral("2002"));
    link->getExaminationGroupRankReq(QStringLiteral("exam-1"), 1, 2);
    link->stopExaminationReq(QStringLiteral("exam-1"));
    // The member this request fills is spelled get_complete_examination_list_req, unlike the
    // COMPLETED of its message type, and the case below depends on that spelling.
    link->getCompletedExaminationListReq();
    link->checkExaminationStatusReq();
    link->getExaminationByIdReq(QStringLiteral("exam-1"));
    // This call has to stay the last one: the wait below takes its arrival as the sign that the
    // earlier requests have arrived too.
    link->checkNobookExperimentationStatusReq();

    const QString exam1 = QStringLiteral("exam-1");
    // Each builder's own record: its name, trailing blanks included, and the number.
    const QList<RequestCase> cases{
        // Without fields, the member is there and empty.
        {kodec::GET_EXAMINATION_CONFIG_REQ, "get_examination_config_req", bytesField(133, {}),
         msgReport("GET_EXAMINATION_CONFIG_REQ ", kodec::GET_EXAMINATION_CONFIG_REQ)},
        // The fields in order, the lists packed; a negative number goes as its 32 bits; the
        // examination type is the caller's.
        {kodec::START_EXAMINATION_REQ, "start_examination_req",
         bytesField(134, textField(1, examination) + packed(2, {101, 102}) + packed(3, {1, 2, 3}) + numberField(4, 2)
                             + packed(5, {1, 2, 0xFFFFFFFDu}) + numberField(6, 4)),
         msgReport("START_EXAMINATION_REQ  ", kodec::START_EXAMINATION_REQ)},
        // Empty lists are absent, and so is everything else but the count.
        {kodec::START_EXAMINATION_REQ, "start_examination_req", bytesField(134, numberField(6, 0xFFFFFFFFu)),
         msgReport("START_EXAMINATION_REQ  ", kodec::START_EXAMINATION_REQ)},
        {kodec::GET_EXAMINATION_RESULT_OVERVIEW_REQ, "get_examination_result_overview_req",
         bytesField(135, textField(1, exam1) + numberField(2, 101)),
         msgReport("GET_EXAMINATION_RESULT_OVERVIEW_REQ", kodec::GET_EXAMINATION_RESULT_OVERVIEW_REQ)},
        {kodec::GET_QUESTION_ANALYSIS_REQ, "get_question_analysis_req",
         bytesField(136, textField(1, exam1) + numberField(2, 2)),
         msgReport("GET_QUESTION_ANALYSIS_REQ", kodec::GET_QUESTION_ANALYSIS_REQ)},
        {kodec::GET_EXAMINATION_STUDENT_RANK_REQ, "get_examination_student_rank_req",
         bytesField(137, textField(1, exam1) + numberField(3, 2) + numberField(4, 2)),
         msgReport("GET_EXAMINATION_STUDENT_RANK_REQ", kodec::GET_EXAMINATION_STUDENT_RANK_REQ)},
        {kodec::GET_STUDENT_EXAMINATION_RESULT_REQ, "get_student_examination_result_req",
         bytesField(138, textField(1, exam1) + textField(2, QStringLiteral("2002"))),
         msgReport("GET_STUDENT_EXAMINATION_RESULT_REQ", kodec::GET_STUDENT_EXAMINATION_RESULT_REQ)},
        {kodec::GET_EXAMINATION_GROUP_RANK_REQ, "get_examination_group_rank_req",
         bytesField(139, textField(1, exam1) + numberField(2, 1) + numberField(3, 2)),
         msgReport("GET_EXAMINATION_GROUP_RANK_REQ", kodec::GET_EXAMINATION_GROUP_RANK_REQ)},
        // No group list.
        {kodec::STOP_EXAMINATION_REQ, "stop_examination_req", bytesField(140, textField(1, exam1)),
         msgReport("STOP_EXAMINATION_REQ", kodec::STOP_EXAMINATION_REQ)},
        {kodec::GET_COMPLETED_EXAMINATION_LIST_REQ, "get_complete_examination_list_req", bytesField(141, {}),
         msgReport("GET_COMPLETED_EXAMINATION_LIST_REQ", kodec::GET_COMPLETED_EXAMINATION_LIST_REQ)},
        {kodec::CHECK_EXAMINATION_STATUS_REQ, "check_examination_status_req", bytesField(147, {}),
         msgReport("CHECK_EXAMINATION_STATUS_REQ", kodec::CHECK_EXAMINATION_STATUS_REQ)},
        {kodec::GET_EXAMINATION_BY_ID_REQ, "get_examination_by_id_req", bytesField(148, textField(1, exam1)),
         msgReport("GET_EXAMINATION_BY_ID_REQ", kodec::GET_EXAMINATION_BY_ID_REQ)},
        {kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_REQ, "check_nobook_experimentation_status_req", bytesField(155, {}),
         msgReport("CHECK_NOBOOK_EXPERIMENTATION_STATUS_REQ ", kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_REQ)},
    };

    // An ASSERT, since without the last request the comparison of the whole list would only add
    // failures that follow from the same cause.
    ASSERT_EQ(waitRequests(kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_REQ, 1, since).size(), 1) << "the last request";
    // The two START_EXAMINATION_REQ cases share a type, so their order has to be that of the two
    // calls: the full one first, then the empty one.
    expectRequests(cases, since, mark);
}

// Follows one examination through its life, each stage using the state the earlier ones left in
// the service. The numbers given to record() count every answer of a type in this test, so a
// request added in the middle shifts the numbers after it.
TEST_F(ClientQuestionBank, AnExaminationFromItsConfigurationToItsResults)
{
    joinRoom();
    listen();

    // The lesson's configuration, as the service holds it.
    link->getExaminationConfigReq();
    // The expected values are read from the service's own state and not written out here, so the
    // test follows whatever configuration the service starts with.
    const QJsonObject config = object(object(service.call(QStringLiteral("room")), "room"), "examination_config");
    const QJsonObject configured = record(kodec::GET_EXAMINATION_CONFIG_RES);
    // Reduces the service's entries to the three members the client's record has. The arrays are
    // compared whole, so one member more on either side would make them differ.
    const auto items = [](const QJsonArray &entries) {
        QJsonArray out;
        for (const QJsonValue &entry : entries) {
            const QJsonObject e = entry.toObject();
            out.append(QJsonObject{{"exercise_id", e.value("exercise_id")}, {"examination", e.value("examination")},
                                   {"exercise_name", e.value("exercise_name")}});
        }
        return out;
    };
    // With an entry known to be there, the comparison of the before-class list cannot succeed on
    // two empty arrays.
    ASSERT_EQ(config.value("before").toArray().size(), 1);
    // The keys are spelled "calss" in what examinationFields() gives; a corrected spelling here
    // would find no value and compare an empty array.
    EXPECT_EQ(configured.value("examination_before_calss").toArray(), items(config.value("before").toArray()));
    EXPECT_EQ(configured.value("examination_in_calss").toArray(), items(config.value("in").toArray()));
    EXPECT_EQ(configured.value("examination_after_calss").toArray(), items(config.value("after").toArray()));

    // The before-class examination starts, for both groups, with three questions.
    const QString text = configured.value("examination_before_calss").toArray().first()["examination"].toString();
    // The 1 after the lists is the examination type. It returns as examination_type in the answer
    // by id, and it is why the stopped examination is listed as the before-class one.
    link->startExaminationReq(text, {101, 102}, {1, 2, 3}, {1, 2, 3}, 1, 4);
    // The start's answer carries the new examination's id in msg, and the requests that follow
    // name the examination by it.
    const QString id = record(kodec::START_EXAMINATION_RES)["msg"].toString();
    // An empty msg is also how the status answer says that nothing runs, so with an empty id the
    // next check would succeed without a running examination.
    ASSERT_FALSE(id.isEmpty());
    link->checkExaminationStatusReq();
    EXPECT_EQ(record(kodec::CHECK_EXAMINATION_STATUS_RES)["msg"].toString(), id) << "it runs";

    // Three students complete it; the fourth does not.
    const auto complete = [&](const char *userId, const char *answers, int score, const char *remark, int duration) {
        // The literal holds only the answers; the other members are added beside them. Score and
        // correctness are stated by the caller, so the figures expected further down can be worked
        // out from the three calls alone.
        QJsonObject args = json(answers);
        args.insert("user_id", QString::fromLatin1(userId));
        args.insert("score", score);
        // The remark is read as UTF-8 because one of them is not ASCII; Latin-1 would turn its
        // three bytes into three characters.
        args.insert("remark", QString::fromUtf8(remark));
        args.insert("duration", duration);
        args.insert("examination_answer", QString::fromLatin1(userId) + QStringLiteral(" answered"));
        const QJsonObject done = service.call(QStringLiteral("examination_complete"), args);
        // A failing ASSERT leaves only this lambda, so the test would go on with a completion
        // missing and the counts below would fail as well.
        ASSERT_TRUE(done.value("ok").toBool()) << done.value("error").toString().toStdString();
    };
    // Right in all three questions, and first in the ranking with 100.
    complete("2001", R"({"answers":[{"question_index":1,"options":["A"],"is_right":true},
                                   {"question_index":2,"options":["A","C"],"is_right":true},
                                   {"question_index":3,"options":["T"],"is_right":true}]})",
             100, "All right", 60000);
    // Right in question 2 only. This student's answer text is the one fetched again later by user
    // id.
    complete("2002", R"({"answers":[{"question_index":1,"options":["B"],"is_right":false},
                                   {"question_index":2,"options":["A","C"],"is_right":true},
                                   {"question_index":3,"options":["F"],"is_right":false}]})",
             40, "Read question 1 again", 90000);
    // The only one of the three in group 102. Question 2 was answered with C alone, and that
    // counts as wrong.
    complete("2003", R"({"answers":[{"question_index":1,"options":["A"],"is_right":true},
                                   {"question_index":2,"options":["C"],"is_right":false},
                                   {"question_index":3,"options":["T"],"is_right":true,"answer":"True"}]})",
             85, "好", 80000);

    // Question by question, for everyone and for one group.
    link->getExaminationResultOverviewReq(id, 0);
    // Both requests go out before either answer is read; the one for everyone is then record 1 and
    // the one for the group record 2.
    link->getExaminationResultOverviewReq(id, 102);
    const QJsonObject all = record(kodec::GET_EXAMINATION_RESULT_OVERVIEW_RES);
    EXPECT_EQ(all["examination_id"].toString(), id);
    // Each question was completed three times and answered rightly twice: questions 1 and 3 by
    // 2001 and 2003, question 2 by 2001 and 2002.
    EXPECT_EQ(all["examination_overview_result"].toArray(),
              array(R"([{"question_index":1,"question_type":1,"completion_count":3,"correct_count":2},
                            {"question_index":2,"question_type":2,"completion_count":3,"correct_count":2},
                            {"question_index":3,"question_type":3,"completion_count":3,"correct_count":2}])"));
    EXPECT_EQ(all["completed_count"].toInt(), 3);
    EXPECT_EQ(all["online_user_count"].toInt(), 4);
    EXPECT_NE(all["examination_start_time"].toString(), QStringLiteral("0"));
    // The times are decimal text in these records, and "0" stands for a stop that has not happened
    // yet.
    EXPECT_EQ(all["examination_stop_time"].toString(), QStringLiteral("0")) << "still running";
    const QJsonObject group = record(kodec::GET_EXAMINATION_RESULT_OVERVIEW_RES, 2);
    EXPECT_EQ(group["completed_count"].toInt(), 1) << "only Li Hao of group 102";
    // Position 1 is question 2, which Li Hao got wrong; in the overview for everyone the same
    // question has two right answers.
    EXPECT_EQ(group["examination_overview_result"].toArray().at(1)["correct_count"].toInt(), 0);

    // The options chosen in question 2.
    link->getQuestionAnalysisReq(id, 2);
    const QJsonObject analysis = record(kodec::GET_QUESTION_ANALYSIS_RES);
    EXPECT_EQ(analysis["question_type"].toInt(), 2);
    // A was chosen by 2001 and 2002, C by all three, so the counts add up to more than the number
    // of students.
    EXPECT_EQ(analysis["question_analysis"].toArray(),
              array(R"([{"option_name":"A","answer_count":2},{"option_name":"C","answer_count":3}])"));

    // The student ranking in two pages of two.
    link->getExaminationStudentRankReq(id, 0, 1, 2);
    // Pages count from 1. The index goes on across pages, so the single entry of page 2 has index
    // 3.
    link->getExaminationStudentRankReq(id, 0, 2, 2);
    const QJsonObject first = record(kodec::GET_EXAMINATION_STUDENT_RANK_RES);
    const QJsonObject second = record(kodec::GET_EXAMINATION_STUDENT_RANK_RES, 2);
    EXPECT_EQ(first["examination_student_rank"].toArray(),
              array(R"([{"index":1,"nickname":"Chen Yu","remark":"All right","score":100,"user_id":"2001","examination_duration":"60000"},
                            {"index":2,"nickname":"Li Hao","remark":"好","score":85,"user_id":"2003","examination_duration":"80000"}])"));
    EXPECT_EQ(second["examination_student_rank"].toArray(),
              array(R"([{"index":3,"nickname":"Wang Fang","remark":"Read question 1 again","score":40,"user_id":"2002","examination_duration":"90000"}])"));
    // The total is that of the whole ranking: it is 3 for the page with two entries and for the
    // page with one.
    EXPECT_EQ(first["total_num"].toInt(), 3);
    EXPECT_EQ(second["total_num"].toInt(), 3);

    // The groups: 102 (Li Hao, 85), the whole class (75), 101 (Chen Yu and Wang Fang, 70).
    link->getExaminationGroupRankReq(id, 1, 2);
    link->getExaminationGroupRankReq(id, 2, 2);
    // The whole class is ranked as a group of its own with id 1. Its score is (100 + 40 + 85) / 3
    // = 75, and its duration 230000 / 3 = 76666, with the fraction cut off.
    EXPECT_EQ(record(kodec::GET_EXAMINATION_GROUP_RANK_RES)["examination_group_rank"].toArray(),
              array(R"([{"index":1,"group_id":102,"asistant_name":"Zhao Min","average_score":85,"average_duration":"80000"},
                            {"index":2,"group_id":1,"asistant_name":"Zhao Min","average_score":75,"average_duration":"76666"}])"));
    const QJsonObject lastGroups = record(kodec::GET_EXAMINATION_GROUP_RANK_RES, 2);
    // Group 101 has (100 + 40) / 2 = 70 points and (60000 + 90000) / 2 = 75000 of duration.
    EXPECT_EQ(lastGroups["examination_group_rank"].toArray(),
              array(R"([{"index":3,"group_id":101,"asistant_name":"Zhao Min","average_score":70,"average_duration":"75000"}])"));
    EXPECT_EQ(lastGroups["total_num"].toInt(), 3);

    // One student's answers, as the student gave them.
    link->getStudentExaminationResultReq(id, QStringLiteral("2002"));
    const QJsonObject result = record(kodec::GET_STUDENT_EXAMINATION_RESULT_RES);
    EXPECT_EQ(result["user_id"].toString(), QStringLiteral("2002"));
    EXPECT_EQ(result["examination_answer"].toString(), QStringLiteral("2002 answered"));

    // Stopped: nothing runs, and it is in the completed list as the before-class one.
    link->stopExaminationReq(id);
    // The answer to a stop adds nothing: its record has the fields of a newly made Context. The
    // temporary Context lives to the end of the full expression, so the pointer taken from it is
    // valid during the call.
    EXPECT_EQ(record(kodec::STOP_EXAMINATION_RES), examinationFields(std::make_unique<Context>().get()));
    link->checkExaminationStatusReq();
    EXPECT_EQ(record(kodec::CHECK_EXAMINATION_STATUS_RES, 2)["msg"].toString(), QString());
    link->getCompletedExaminationListReq();
    const QJsonObject completed = record(kodec::GET_COMPLETED_EXAMINATION_LIST_RES);
    // The text and both lists are expected as they were sent at the start.
    const QJsonObject stopped{{"examination_id", id}, {"examination", text}, {"question_index_list", QJsonArray{1, 2, 3}},
                              {"question_type_list", QJsonArray{1, 2, 3}}};
    EXPECT_EQ(completed["completed_examination_list"].toArray(), QJsonArray{stopped});
    EXPECT_EQ(completed["before_class_examination_id"].toString(), id);
    EXPECT_EQ(completed["after_class_examination_id"].toString(), QString());

    // By its id: the teacher answered nothing, the rest is filled.
    link->getExaminationByIdReq(id);
    const QJsonObject byId = record(kodec::GET_EXAMINATION_BY_ID_RES);
    EXPECT_EQ(byId["examination"].toString(), text) << "the text came back as it went";
    EXPECT_EQ(byId["examination_type"].toInt(), 1);
    EXPECT_EQ(byId["teacher_id"].toString(), QStringLiteral("1001"));
    // Compared with the overview taken while the examination ran: stopping it must not move its
    // start.
    EXPECT_EQ(byId["examination_start_time"], all["examination_start_time"]);
    EXPECT_EQ(byId["question_type_list"].toArray(), (QJsonArray{1, 2, 3}));
    EXPECT_TRUE(byId["examination_answers"].toArray().isEmpty());

    // A request about an examination the service does not know fails, and no record comes.
    link->getExaminationByIdReq(QStringLiteral("exam-unknown"));
    // This second request is the fence for the first. Its answer comes after anything the unknown
    // id could have caused, so the count below is final without a fixed pause.
    link->checkNobookExperimentationStatusReq();
    EXPECT_EQ(record(kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_RES)["experimentation_id"].toString(), QString());
    // The one delivery is the answer to the earlier, valid id.
    EXPECT_EQ(deliveriesOf(kodec::GET_EXAMINATION_BY_ID_RES).size(), 1);

    // The virtual experiment the service has under way.
    ASSERT_TRUE(service
                    .call(QStringLiteral("experiment"),
                          json(R"({"experimentation_id":"exp-77","experimentation_name":"Inclined plane",
                                   "experimentation_img":"https://lab.classroom.local/exp-77.png",
                                   "experimentation_addr":"https://lab.classroom.local/run/exp-77",
                                   "start_time":1765000300000,"experimentation_time":900})"))
                    .value("ok")
                    .toBool());
    link->checkNobookExperimentationStatusReq();
    const QJsonObject experiment = record(kodec::CHECK_NOBOOK_EXPERIMENTATION_STATUS_RES, 2);
    EXPECT_EQ(experiment["experimentation_id"].toString(), QStringLiteral("exp-77"));
    EXPECT_EQ(experiment["experimentation_addr"].toString(), QStringLiteral("https://lab.classroom.local/run/exp-77"));
    // Given to the service as a number and returned as text. The value is far beyond 32 bits, so a
    // narrowing on the way would show.
    EXPECT_EQ(experiment["start_time"].toString(), QStringLiteral("1765000300000"));
}
