// The class tools against the classroom service, through the interactions' answer handler: count-downs, the
// praise list, lucky draws, questionnaires and question screenshots.
#include "clientfixture.h"
#include "recordfields.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/count_down.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/lotteryres.h>

#include <QSignalSpy>
#include <QSet>

namespace {

// Drives the class tools through the client link against a service whose room can be adjusted
// during a test, for instance to refuse draws. Answers and broadcasts arrive at a registered
// processor and are compared with expected records, and the room state confirms what the service
// stored. The tests depend on the order of their steps, because count-down ids, remaining draws
// and questionnaire counts carry on from one step to the next. A refused draw takes another path:
// it comes out as a signal on the link, with no record for the processor.
void setRoom(ClassroomService &service, const QJsonObject &values)
{
    const QJsonObject set = service.call(QStringLiteral("set_room"), values);
    // A failed ASSERT leaves this helper only, so the calling test continues with its next
    // statement.
    ASSERT_TRUE(set.value(QStringLiteral("ok")).toBool()) << text(set, "error").toStdString();
}

// Keeps order and duplicates, both of which matter for the praise list, where a student praised
// twice is listed twice.
QJsonArray names(std::initializer_list<const char *> list)
{
    QJsonArray out;
    for (const char *name : list)
        out.append(QString::fromUtf8(name));
    return out;
}

} // namespace

using ClientClassTools = ClientTest;

// Two count-downs run one after the other, the first stopped by the teacher and the second left
// running on purpose, since the re-join at the end looks for it.
TEST_F(ClientClassTools, ACountDownRunsByItsTimeIdAndThePraiseListComesInPages)
{
    joinRoom();
    const QVector<kodec::MsgType> types{kodec::COUNT_DOWN_START_RES, kodec::COUNT_DOWN_START_BROADCAST,
                                        kodec::COUNT_DOWN_END_RES, kodec::COUNT_DOWN_END_BROADCAST,
                                        kodec::QUERY_PRAISE_STUDENT_LIST_RES};
    processor(QStringLiteral("P"), types);
    // The first step's lambda holds a reference to this object, so it must outlive runSteps.
    count_down ninety;
    ninety.wait_time = 90;
    // Praises a student directly in the service, because these praises are only the material for
    // the paged list.
    const auto praise = [&](const char *userId) {
        const QJsonObject praised = service.call(QStringLiteral("praise"), {{QStringLiteral("user_id"), QString::fromLatin1(userId)}});
        EXPECT_TRUE(praised.value(QStringLiteral("ok")).toBool()) << text(praised, "error").toStdString();
    };

    // A step with an empty label and nullptr sends nothing and checks a further delivery caused by
    // the step before. The one stop request brings both its own answer and the broadcast that
    // names cd-1.
    runSteps(
        {
            {"the teacher starts a count-down", [&] { link->broadCountDown(&ninety); }, kodec::COUNT_DOWN_START_RES,
             expectedRecord("count_down", jsonFields({{"time_id", QStringLiteral("cd-1")}, {"wait_time", 90}})),
             msgReport("COUNT_DOWN_START_RES", 211)},
            {"and stops it by its time id",
             [&] {
                 // Kept in the room meanwhile, for the answers of those who join.
                 const QJsonObject running = object(roomState(service), "count_down");
                 // Looked at before the stop is sent, as the entry is gone afterwards.
                 EXPECT_EQ(text(running, "time_id"), QStringLiteral("cd-1"));
                 EXPECT_EQ(running.value(QStringLiteral("wait_time")).toInt(), 90);
                 link->boradStopCountDown(QStringLiteral("cd-1"));
             },
             kodec::COUNT_DOWN_END_RES, {}, msgReport("COUNT_DOWN_END_RES", 221)},
            {"", nullptr, kodec::COUNT_DOWN_END_BROADCAST,
             expectedRecord("count_down", jsonFields({{"time_id", QStringLiteral("cd-1")}})), msgReport("COUNT_DOWN_END_BROADCAST", 222)},
            {"the assistant starts the next",
             [&] {
                 // isNull() is true for a JSON null but not for a missing key, so the service must
                 // keep the key and set it to null once the count-down is over.
                 EXPECT_TRUE(roomState(service).value(QStringLiteral("count_down")).isNull()) << "the first one is over";
                 // Sent in the name of another user, so the client under test receives the
                 // broadcast and not the answer that its own start brought in the first step.
                 play(QStringLiteral("1002"), kodec::COUNT_DOWN_START_REQ,
                      {{QStringLiteral("count_down_start"), QJsonObject{{QStringLiteral("wait_time"), 300}}}});
             },
             kodec::COUNT_DOWN_START_BROADCAST,
             expectedRecord("count_down", jsonFields({{"time_id", QStringLiteral("cd-2")}, {"wait_time", 300}})),
             msgReport("COUNT_DOWN_START_BROADCAST", 212)},
            {"five praises, the first page of three",
             [&] {
                 // Five praises in pages of three give two pages, 5 / 3 rounded up. The first page
                 // holds 2001, 2003 and 2001 again, the second 2004 and 2002, so the list has one
                 // entry for each praise and not for each student.
                 for (const char *userId : {"2001", "2003", "2001", "2004", "2002"})
                     praise(userId);
                 // Pages count from 1, and the answer repeats the number as current_page.
                 link->sendPraiselistReq(1, 3);
             },
             kodec::QUERY_PRAISE_STUDENT_LIST_RES,
             expectedRecord("PraiseListInfo", jsonFields({{"user_list", names({"Chen Yu", "Li Hao", "Chen Yu"})},
                                                          {"total_num", 5}, {"total_page", 2}, {"current_page", 1}})),
             msgReport("QUERY_PRAISE_STUDENT_LIST_RES", 1441,
                       jsonFields({{"size", 3}, {"totalnum", 5}, {"totalpage", 2}, {"currentpage", 1}}))},
            {"the second page", [&] { link->sendPraiselistReq(2, 3); }, kodec::QUERY_PRAISE_STUDENT_LIST_RES,
             expectedRecord("PraiseListInfo", jsonFields({{"user_list", names({"Zhou Jie", "Wang Fang"})},
                                                          {"total_num", 5}, {"total_page", 2}, {"current_page", 2}})),
             msgReport("QUERY_PRAISE_STUDENT_LIST_RES", 1441,
                       jsonFields({{"size", 2}, {"totalnum", 5}, {"totalpage", 2}, {"currentpage", 2}}))},
        },
        types, true);

    // The assistant's count-down runs on: a re-join's answer carries it.
    processor(QStringLiteral("R"), {kodec::RE_JOIN_RES});
    // Sent while cd-2 still runs; the second processor is registered for this answer beforehand.
    link->reJoinRoom();
    ASSERT_TRUE(waitForDeliveries(kodec::RE_JOIN_RES));
    const auto *back = deliveriesOf(kodec::RE_JOIN_RES).first().as<JoinRoomInfo>();
    ASSERT_NE(back, nullptr);
    // 300 belongs to the assistant's count-down. A value of 90 would mean the stopped one had been
    // kept.
    EXPECT_EQ(back->count_down_wait_time, 300u);
    // The start time is set by the service, so it is compared with the room state and not with a
    // fixed number.
    EXPECT_EQ(back->count_down_start_time,
              qint64(object(roomState(service), "count_down").value(QStringLiteral("start_time")).toDouble()));
}

// Follows the number of draws left through the whole test: 5 at first, 4 and 3 after two
// successful draws, and still 3 after a refused one.
TEST_F(ClientClassTools, DrawsPickTheRoomsStudentsUntilOneIsRefused)
{
    joinRoom();
    processor(QStringLiteral("P"), {kodec::GET_REMAIN_LOTTERY_COUNT_RES, kodec::LOTTERY_RES});
    // Set up before the first draw, so its count at the end covers the successful draws too and
    // shows that they raised no failure signal.
    QSignalSpy refused(link, &WireLink::onSendLuckyDrawFail);
    // This list and nicknames belong together by position: the index of an id here finds the name
    // there, so both must be changed in step.
    const QStringList students{QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2004")};
    const QStringList nicknames{QStringLiteral("Chen Yu"), QStringLiteral("Wang Fang"), QStringLiteral("Li Hao"), QStringLiteral("Zhou Jie")};

    link->sendGetRemainLotteyCountReq();
    ASSERT_TRUE(waitForDeliveries(kodec::GET_REMAIN_LOTTERY_COUNT_RES));
    EXPECT_EQ(deliveriesOf(kodec::GET_REMAIN_LOTTERY_COUNT_RES).first().fields,
              expectedRecord("GetRemainLotteryCountRes", jsonFields({{"count", 5}})));

    // Two winners, then a count of -1 (every bit set): all four.
    link->sendLotteryReq(2, QStringLiteral("Star prize"), 2, 10);
    link->sendLotteryReq(-1, QStringLiteral("Everyone"), 1, 0);
    ASSERT_TRUE(waitForDeliveries(kodec::LOTTERY_RES, 2));
    // The winners are chosen by the service, so the test takes them from its room state and checks
    // that the client received the same ones in the same order.
    const QJsonArray draws = roomState(service).value(QStringLiteral("draws")).toArray();
    ASSERT_EQ(draws.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto *won = deliveriesOf(kodec::LOTTERY_RES).at(i).as<LotteryRes>();
        ASSERT_NE(won, nullptr);
        // The count starts at 5 and each draw uses one, whatever its number of winners: 4 after
        // the first and 3 after the second.
        EXPECT_EQ(won->remain_count, 4 - i);
        const QJsonArray winners = draws.at(i).toObject().value(QStringLiteral("winners")).toArray();
        ASSERT_EQ(won->lottery_user.size(), i == 0 ? 2 : 4);
        // Both sizes are settled before the loop, which uses one index for the two lists.
        ASSERT_EQ(winners.size(), won->lottery_user.size());
        QSet<QString> seen;
        for (int w = 0; w < winners.size(); ++w) {
            const LotteryUserItem &user = won->lottery_user.at(w);
            EXPECT_EQ(user.user_id, winners.at(w).toString());
            // Has to hold before the next line, where an unknown id would give indexOf -1 and an
            // invalid index.
            ASSERT_TRUE(students.contains(user.user_id)) << user.user_id.toStdString();
            EXPECT_EQ(user.nickname, nicknames.at(students.indexOf(user.user_id)));
            EXPECT_EQ(user.avatar_url, kAvatar.arg(user.user_id));
            seen << user.user_id;
        }
        // A set keeps an id once, so a repeated winner would leave it smaller than the list.
        EXPECT_EQ(seen.size(), winners.size()) << "nobody wins twice in a draw";
    }
    EXPECT_EQ(draws.at(0).toObject().value(QStringLiteral("count")).toInt(), 2);
    // Read as a double because 4294967295 does not fit an int, for which toInt() would return its
    // default of 0.
    EXPECT_EQ(draws.at(1).toObject().value(QStringLiteral("count")).toDouble(), 4294967295.0);

    // The service refuses the next one with the code the test chose: a signal, no record.
    setRoom(service, {{QStringLiteral("lottery_code"), 4100}});
    // The request itself is an ordinary one; only the room's setting makes it fail.
    link->sendLotteryReq(1, QStringLiteral("One more"), 1, 0);
    // Runs the event loop until the signal arrives or ten seconds pass.
    ASSERT_TRUE(refused.wait(10000));
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.first().first().toInt(), 4100);
    // Still the two successful draws: the refusal reached the processor with no third record.
    EXPECT_EQ(deliveriesOf(kodec::LOTTERY_RES).size(), 2);
    const QList<QJsonObject> reported = dispatchReports(kodec::LOTTERY_RES);
    // Protects last() below, which needs at least one report. The last one belongs to the refused
    // draw and carries its error code.
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(content(reported.last()), msgReport("LOTTERY_RES", 981, jsonFields({{"error_code", 4100}})));

    // A refused draw uses none of those left.
    setRoom(service, {{QStringLiteral("lottery_code"), 0}});
    // The refusal is lifted first, then the remaining count is asked for again. It must be 3, that
    // is 5 less the two draws that succeeded.
    link->sendGetRemainLotteyCountReq();
    ASSERT_TRUE(waitForDeliveries(kodec::GET_REMAIN_LOTTERY_COUNT_RES, 2));
    EXPECT_EQ(deliveriesOf(kodec::GET_REMAIN_LOTTERY_COUNT_RES).at(1).fields,
              expectedRecord("GetRemainLotteryCountRes", jsonFields({{"count", 3}})));
    // Neither the refused draw nor the query after it raised a second signal.
    EXPECT_EQ(refused.count(), 1);
}

// The questionnaire count has to grow from 1 to 2 across the steps, with the screenshot's answer
// in between leaving it alone.
TEST_F(ClientClassTools, QuestionnairesAreSentAndCountedAndAScreenshotIsKept)
{
    joinRoom();
    const QVector<kodec::MsgType> types{kodec::QUESTIONNAIRE_RES, kodec::QUESTIONNAIRE_QUERY_RES,
                                        kodec::QUESTION_SCREENSHOT_SAVE_RES};
    processor(QStringLiteral("P"), types);
    // Kept in one variable because the address is sent in a step and compared with the service's
    // copy at the end.
    const QString shot = QStringLiteral("https://upload.classroom.local/shot/q-7.png");

    runSteps(
        {
            {"the questionnaire goes out", [&] { link->startQuestionnaire(); }, kodec::QUESTIONNAIRE_RES,
             expectedRecord("Context", jsonFields({{"msg", QStringLiteral("questionnaire qn-1 sent to 4 students")}})),
             msgReport("QUESTIONNAIRE_RES", 1011)},
            {"and is counted", [&] { link->queryQuestionnaire(); }, kodec::QUESTIONNAIRE_QUERY_RES,
             expectedRecord("QuestionnaireQueryResult", jsonFields({{"questionnaire_num", 1}})),
             msgReport("QUESTIONNAIRE_QUERY_RES", 1001)},
            {"a question's screenshot is saved",
             [&] { link->sendQuestionScreenshotSaveReq(QStringLiteral("q-7"), shot); },
             kodec::QUESTION_SCREENSHOT_SAVE_RES, {}, msgReport("QUESTION_SCREENSHOT_SAVE_RES", 921)},
            {"a second questionnaire",
             [&] {
                 // Two requests leave in one action. This step checks the answer to the first,
                 // qn-2 sent to 4 students, and the step after it, which has no action, checks the
                 // count of 2.
                 link->startQuestionnaire();
                 link->queryQuestionnaire();
             },
             kodec::QUESTIONNAIRE_RES,
             expectedRecord("Context", jsonFields({{"msg", QStringLiteral("questionnaire qn-2 sent to 4 students")}})),
             msgReport("QUESTIONNAIRE_RES", 1011)},
            {"", nullptr, kodec::QUESTIONNAIRE_QUERY_RES,
             expectedRecord("QuestionnaireQueryResult", jsonFields({{"questionnaire_num", 2}})),
             msgReport("QUESTIONNAIRE_QUERY_RES", 1001)},
        },
        types, true);

    const QJsonArray shots = roomState(service).value(QStringLiteral("question_screenshots")).toArray();
    // Exactly one entry, so the save was stored once and the entry can be read with first().
    ASSERT_EQ(shots.size(), 1);
    EXPECT_EQ(text(shots.first().toObject(), "question_id"), QStringLiteral("q-7"));
    EXPECT_EQ(text(shots.first().toObject(), "question_url"), shot);
    // The call passes only the question's id and the address. The service adds the sender itself,
    // here the user who joined the room.
    EXPECT_EQ(text(shots.first().toObject(), "from_user"), QStringLiteral("1001"));
}
