// The courseware proxy's incoming side against the classroom service: every registered type becomes
// its notification with its record, clears empty the page list, strays change nothing, and the
// web-page reply and the laser point arrive as the mediator reads them.
#include "ppttestsupport.h"

#include <testsupport/waituntil.h>

#include <wirelink/device_struct.h>
#include <wirelink/wirelink.h>

#include <logical.pb.h>
#include <msg_type.pb.h>

#include <QJsonDocument>
#include <QProcess>
#include <QSet>

using ppttest::Seen;

namespace {

// The control client a person types commands into.
const QString kControlClient = QStringLiteral(TAVORA_CLASSROOM_SERVICE).section(QLatin1Char('/'), 0, -2)
                               + QStringLiteral("/classroom-ctl");

// A notification sent without a body. The false flag keeps it distinct from one whose body is
// merely an empty object.
Seen null(const char *name)
{
    return {QString::fromLatin1(name), {}, false};
}

// Names a page with inner index 0. The same object serves as a query for the service's stored
// elements and as the body of a page change request.
QJsonObject page(const char *pptId, int page)
{
    return {{"ppt_id", pptId}, {"page_num", page}, {"inner_index", 0}};
}

} // namespace

class PptProxyIncoming : public ppttest::PptRoomTest
{
};

// The rows run in order against one room and build on each other: the element lists expect the
// single stroke drawn in the row before, redo follows undo, and stopping an exercise uses the id
// that starting it returned. Moving or removing a row can therefore break later ones.
TEST_F(PptProxyIncoming, EveryRegisteredTypeBecomesItsNotification)
{
    // Filled when the row that confirms the stroke runs, and read by the undo and redo rows after
    // it. The lambdas capture it by reference because the whole table is built before the first
    // action runs.
    int ownPencil = 0;
    int ownBoardPencil = 0;
    // Asks the service, not the proxy, for the id of the newest element on a page or board; 0 when
    // there is none.
    const auto lastPencil = [&](const QJsonObject &where) {
        const QJsonArray pens = control("pens", where).value("pencils").toArray();
        return pens.isEmpty() ? 0 : pens.last().toObject().value("pencil_id").toInt();
    };
    QVector<coursewareQuestion> questions(1);
    const struct
    {
        // Counted for the coverage check at the end. It is empty for the two clears, whose answers
        // come as PENCIL_RES and ADD_BOARD_PENCIL_RES, types that other rows already count.
        QVector<kodec::MsgType> types;
        const char *what;
        std::function<void()> act;
        // An empty list is a check too: the action must lead to no notification. Values computed
        // here, such as the number of videos, are fetched from the service while the table is
        // built, before any row acts.
        QList<Seen> expected;
    } rows[] = {
        {{kodec::GET_PPT_INFO_RES}, "the room's courseware", [&] { proxy->broadGetPptInfo(); },
         {{"ppt_startLoad", {{"current_id", "ppt-501"}, {"ppts", 2}}}}},
        {{kodec::PENCIL_BROADCAST}, "a student's stroke on a page",
         [&] { control("draw", {{"user_id", "2001"}, {"ppt_id", "in-501"}, {"page_num", 2}}); },
         {{"PENCIL_BROADCAST", {{"type", 3}, {"pencil_id", 1}, {"ppt_id", "in-501"}, {"page_num", 2}}}}},
        {{kodec::GET_PENCIL_LIST_RES}, "the page's elements", [&] { proxy->broadPptImage(2, QStringLiteral("in-501"), 0); },
         {{"GET_PENCIL_LIST_RES", {{"pens", 1}}}}},
        {{kodec::ADD_BOARD_PENCIL_BORADCAST}, "a student's stroke on a board",
         [&] { control("draw", {{"user_id", "2002"}, {"board_id", 7}}); },
         // The broadcast names no board: the receiver knows which it shows.
         {{"ADD_BOARD_PENCIL_BORADCAST", {{"type", 3}, {"pencil_id", 1}, {"ppt_id", ""}, {"page_num", 0}}}}},
        {{kodec::GET_BOARD_PENCIL_LIST_RES}, "the board's elements", [&] { proxy->broadBoardImage(7); },
         {{"GET_BOARD_PENCIL_LIST_RES", {{"pens", 1}}}}},
        {{kodec::CHANGE_PPT_PAGE_RES}, "the own page change, under its number",
         [&] {
             // The number given here has to return in the notification, which tells the own change
             // from someone else's: the assistant's change in the next row arrives with an empty
             // msg_no.
             PptChangeInfo info;
             info.pptID = QStringLiteral("ppt-501");
             info.goPage = 3;
             info.width = 1280;
             info.height = 720;
             info.pageCount = 15;
             info.msgNo = QStringLiteral("turn-3");
             proxy->pptChange(info);
         },
         {{"CHANGE_PPT_PAGE_RES", {{"ppt_id", "ppt-501"}, {"page_num", 3}, {"msg_no", "turn-3"}}}}},
        {{kodec::CHANGE_PPT_PAGE_BROADCAST}, "the assistant turns the page",
         [&] {
             // The service handles the request as if user 1002 had sent it, so this client
             // receives the broadcast and not an answer.
             control("as_user", {{"user_id", "1002"}, {"msg_type", int(kodec::CHANGE_PPT_PAGE_REQ)},
                                 {"message", QJsonObject{{"change_ppt_page", page("ppt-501", 4)}}}});
         },
         {{"CHANGE_PPT_PAGE_BROADCAST", {{"ppt_id", "ppt-501"}, {"page_num", 4}, {"msg_no", ""}}}}},
        {{kodec::GET_PPT_ANIMATION_CURRENT_STEP_RES}, "a page's step",
         [&] { proxy->getPPTPageStep(QStringLiteral("ppt-501"), 4); },
         {{"get_ppt_page_steps", {{"ppt_id", "ppt-501"}, {"page_num", 4}, {"step", 0}}}}},
        {{kodec::CHANGE_BOARD_RES}, "the own board switch", [&] { proxy->broadSwitchWhiteBoard(3, 720, 1280); },
         {{"change_board", {{"board_id", 3}}}}},
        {{kodec::CHANGE_BOARD_BROADCAST}, "the assistant switches the board",
         [&] {
             // Again sent as the other user. The own switch and the broadcast both become
             // "change_board", so the different board numbers, 3 and 4, tell the two rows apart.
             control("as_user", {{"user_id", "1002"}, {"msg_type", int(kodec::CHANGE_BOARD_REQ)},
                                 {"message", QJsonObject{{"change_board", QJsonObject{{"board_id", 4}}}}}});
         },
         {{"change_board", {{"board_id", 4}}}}},
        {{kodec::GRANT_PRIVILEGE_BROADCAST}, "a student granted",
         [&] { push(kodec::GRANT_PRIVILEGE_BROADCAST, {{"grant_privilege_broadcast", QJsonObject{{"user_id", "2001"}, {"type", 1}}}}); },
         {{"grant_privilege_broadcast", {{"user_id", "2001"}, {"code", 1}}}}},
        {{kodec::REVOKE_PRIVILEGE_BROADCAST}, "a student revoked",
         [&] { push(kodec::REVOKE_PRIVILEGE_BROADCAST, {{"revoke_privilege_broadcast", QJsonObject{{"user_id", "2001"}, {"type", 1}}}}); },
         {{"revoke_grant_privilege_broadcast", {{"user_id", "2001"}, {"code", 1}}}}},
        {{kodec::GRANT_PRIVILEGE_P2P}, "the grant to this user",
         [&] { push(kodec::GRANT_PRIVILEGE_P2P, {{"grant_privilege_p2p", QJsonObject{{"type", 1}}}}); },
         {{"grant_user_id", {{"granted", true}, {"type", 1}}}}},
        {{kodec::REVOKE_PRIVILEGE_P2P}, "its revocation",
         [&] { push(kodec::REVOKE_PRIVILEGE_P2P, {{"revoke_privilege_p2p", QJsonObject{{"type", 1}}}}); },
         {{"grant_user_id", {{"granted", false}, {"type", 1}}}}},
        {{kodec::QUERY_MEDIA_INFO_RES}, "the media list", [&] { proxy->broadGetMediaInfo(); },
         {{"media_startLoad", {{"videos", control("room").value("room").toObject().value("videos").toArray().size()}}}}},
        {{kodec::PENCIL_RES}, "an own stroke confirmed: no notification",
         [&] {
             // The page is used by no earlier row, so the service numbers this stroke 1, the id
             // that the undo and redo rows expect back.
             confirmStroke(QStringLiteral("in-502"), 1);
             ownPencil = lastPencil(page("in-502", 1));
         },
         {}},
        {{kodec::PPT_PENCIL_UNDO_RES}, "its undo", [&] { proxy->broadPptUndoReq(QStringLiteral("in-502"), 1, ownPencil, 0); },
         {{"ppt_pencil_undo_res", {{"pencil_id", 1}}}}},
        {{kodec::PPT_PENCIL_REDO_RES}, "its redo", [&] { proxy->broadPptRedoReq(QStringLiteral("in-502"), 1, ownPencil, 0); },
         {{"ppt_pencil_redo_res", {{"pencil_id", 1}}}}},
        {{kodec::ADD_BOARD_PENCIL_RES}, "an own board stroke confirmed: no notification",
         [&] {
             // Boards number their elements separately: board 9 is new here, so its first stroke
             // is 1 as well.
             confirmBoardStroke(9);
             ownBoardPencil = lastPencil({{"board_id", 9}});
         },
         {}},
        {{kodec::BOARD_PENCIL_UNDO_RES}, "its undo", [&] { proxy->broadWhiteBoardUndoReq(9, ownBoardPencil); },
         {{"board_pencil_undo_res", {{"pencil_id", 1}}}}},
        {{kodec::BOARD_PENCIL_REDO_RES}, "its redo", [&] { proxy->broadWhiteBoardRedoReq(9, ownBoardPencil); },
         {{"board_pencil_redo_res", {{"pencil_id", 1}}}}},
        {{}, "the own clear of a page", [&] { proxy->broadClearPens(QStringLiteral("in-502"), 1, 0); },
         {null("clear_res"), null("restorePptUi")}},
        {{}, "the own clear of a board", [&] { proxy->broadClearWhiteBoardPens(9); },
         {null("whiteBoard_clear"), null("restorePptUi")}},
        {{kodec::COURSEWARE_CONFIG_RES}, "the interactive courseware", [&] { proxy->broadGetInteractivePptInfo(); },
         {{"interactiveppt_startLoad", {{"coursewares", 1}}}}},
        {{kodec::COURSEWARE_EXERCISE_START_RES}, "an exercise started",
         [&] {
             // The service names the exercise "cwe-1". The stop row sends that id, and the status
             // row expects this one exercise to be listed still after it was stopped.
             proxy->sendCoursewareExerciseStartReq(QStringLiteral("cw-71"), QStringLiteral("https://cw.classroom.local/71"), 1,
                                                   5, questions, 2, 60, QStringLiteral("ex-start"));
         },
         {{"interactiveppt_start_exercise", {{"exercise_id", "cwe-1"}, {"msg_no", "ex-start"}}}}},
        {{kodec::COURSEWARE_EXERCISE_STOP_RES}, "and stopped",
         [&] { proxy->sendCoursewareExerciseStopReq(QStringLiteral("cwe-1"), QStringLiteral("ex-stop")); },
         {{"interactiveppt_stop_exercise", {{"exercise_id", ""}, {"msg_no", "ex-stop"}}}}},
        {{kodec::GET_COURSEWARE_EXERCISE_STATUS_RES}, "the exercises' status",
         [&] { proxy->getCoursewareExerciseStatusReq(QStringLiteral("ex-status")); },
         {{"interactiveppt_exercise_status", {{"msg_no", "ex-status"}, {"exercises", 1}}}}},
    };

    QSet<int> covered;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        expectFrom(row.what, row.act, row.expected);
        for (const kodec::MsgType type : row.types)
            covered.insert(type);
    }
    // Catches a row that was dropped or lost its type. The number is kept by hand, so a newly
    // registered type needs both a row and a higher count here.
    EXPECT_EQ(covered.size(), 25);
}

// Clears are pushed from the service while one element waits for its confirmation. The confirmed
// list has to go, but the waiting element must survive, or its late confirmation would find
// nothing to match.
TEST_F(PptProxyIncoming, AClearEmptiesThePageListWhileElementsArePending)
{
    confirmStroke(QStringLiteral("clr-501"), 1);
    confirmStroke(QStringLiteral("clr-501"), 1);
    ASSERT_EQ(proxy->pageListSize(), 2);
    ASSERT_TRUE(proxy->canUndo());

    // One more goes out and stays pending: the service reads nothing meanwhile.
    control("stall", {{"on", true}});
    proxy->broadBoard(ppttest::stroke(QStringLiteral("clr-501"), 1));
    ASSERT_EQ(proxy->pendingCount(), 1);
    // The page clear comes first and empties the two confirmed elements; the board clear then
    // meets a list that is already empty and must leave it so.
    for (const auto &row : {std::make_pair(kodec::PENCIL_RES, "clear_res"), std::make_pair(kodec::ADD_BOARD_PENCIL_RES, "whiteBoard_clear")}) {
        SCOPED_TRACE(row.second);
        // The body's field has to belong to the message type, so it is chosen together with it.
        const char *member = row.first == kodec::PENCIL_RES ? "pencil_res" : "add_board_pencil_res";
        // Type 10 marks the answer as a clear; the confirmations of strokes in these tests carry
        // type 3. The push still arrives during the stall, which only stops the service from
        // reading.
        expectFrom(row.second, [&] { push(row.first, {{member, QJsonObject{{"type", 10}}}}); },
                   {null(row.second), null("restorePptUi")});
        EXPECT_EQ(proxy->pageListSize(), 0);
        // The cursor is the index of the element the next undo concerns, so an empty list has -1
        // and a list of one has 0.
        EXPECT_EQ(proxy->undoCursor(), -1);
        EXPECT_FALSE(proxy->canUndo());
        EXPECT_FALSE(proxy->canRedo());
        EXPECT_EQ(proxy->pendingCount(), 1);
    }
    control("stall", {{"on", false}});
    // The pending one is confirmed later and starts the list again.
    ASSERT_TRUE(testsupport::waitUntil([&] { return proxy->pendingCount() == 0; }, 10000));
    // The two cleared elements do not come back: only the late one is in the list.
    EXPECT_EQ(proxy->pageListSize(), 1);
}

TEST_F(PptProxyIncoming, StraysChangeNothing)
{
    confirmStroke(QStringLiteral("stray-501"), 1);
    // Keeps the next stroke pending, so that a stray confirmation wrongly matched to it would show
    // as a changed pending count.
    control("stall", {{"on", true}});
    proxy->broadBoard(ppttest::stroke(QStringLiteral("stray-501"), 1));
    // A confirmation under a number nobody sent, of either kind.
    expectFrom("a stranger's numbers", [&] {
        // Both carry the type of an ordinary stroke and a plausible id; only the unknown msg_no
        // makes them strays.
        push(kodec::PENCIL_RES, {{"pencil_res", QJsonObject{{"type", 3}, {"pencil_id", 77}}}}, {{"msg_no", "nobody-1"}});
        push(kodec::ADD_BOARD_PENCIL_RES, {{"add_board_pencil_res", QJsonObject{{"type", 3}, {"pencil_id", 78}}}},
             {{"msg_no", "nobody-2"}});
    }, {});
    // One confirmed and one pending element, as before the strays: neither was added to the list
    // nor taken for the pending one.
    EXPECT_EQ(proxy->pageListSize(), 1);
    EXPECT_EQ(proxy->pendingCount(), 1);
    EXPECT_EQ(proxy->undoCursor(), 0);
    control("stall", {{"on", false}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return proxy->pendingCount() == 0; }, 10000));

    // Undo and redo answers without a record: sent with a null body, nothing else changes.
    const int cursor = proxy->undoCursor();
    const bool canUndo = proxy->canUndo();
    const bool canRedo = proxy->canRedo();
    // Read after the pending stroke was confirmed, so only the four direct calls below can add to
    // what is compared.
    const int from = recorder->seen.size();
    for (const kodec::MsgType type : {kodec::PPT_PENCIL_UNDO_RES, kodec::BOARD_PENCIL_UNDO_RES, kodec::PPT_PENCIL_REDO_RES,
                                      kodec::BOARD_PENCIL_REDO_RES})
        proxy->procMessage(type, nullptr);
    // Compared without waiting, since procMessage is called directly and has to notify before it
    // returns. The order is that of the loop.
    EXPECT_EQ(recorder->seen.mid(from), (QList<Seen>{null("ppt_pencil_undo_res"), null("board_pencil_undo_res"),
                                                     null("ppt_pencil_redo_res"), null("board_pencil_redo_res")}));
    // With two confirmed elements the cursor stands at 1, so a step back would show as 0. An undo
    // answer that has a body does step back, even for an unknown id; one without a body must not.
    EXPECT_EQ(proxy->undoCursor(), cursor);
    EXPECT_EQ(proxy->canUndo(), canUndo);
    EXPECT_EQ(proxy->canRedo(), canRedo);
    EXPECT_FALSE(proxy->listKey().isEmpty());
}

// An answer whose extended fields hold a window_id is meant for a web page. It is passed on as
// JSON text with the protobuf message in base64, and the id tells which page it belongs to.
TEST_F(PptProxyIncoming, AWebPagesReplyArrivesInItsEnvelope)
{
    const int from = recorder->seen.size();
    // The push returns the frames it sent as hex, which gives the test the exact bytes to compare
    // with later.
    const QJsonObject pushed = push(kodec::GET_COURSEWARE_EXERCISE_ANALYSIS_RES,
                                    {{"get_courseware_exercise_analysis_res", QJsonObject{{"question_index", 2}}}},
                                    {{"extended_fields", QJsonObject{{"window_id", "report-win-7"}}}});
    ASSERT_TRUE(recorder->waitFor(from + 1));
    ASSERT_EQ(recorder->seen.at(from).name, QStringLiteral("InterPpt_questinStatic"));
    const QJsonObject envelope =
        QJsonDocument::fromJson(recorder->seen.at(from).body.value("text").toString().toUtf8()).object();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and also rules out
    // any additional key.
    EXPECT_EQ(envelope.keys(), (QStringList{"data", "msg_type"}));
    EXPECT_EQ(envelope.value("msg_type").toString(), QStringLiteral("socket_proxy_response"));
    const QJsonObject data = envelope.value("data").toObject();
    EXPECT_EQ(data.keys(), (QStringList{"msg_type", "protobuf", "window_id"}));
    EXPECT_EQ(data.value("window_id").toString(), QStringLiteral("report-win-7"));
    // Checked apart from the value because toInt() gives 0 for a string: the page must receive a
    // number, not digits in quotes.
    EXPECT_TRUE(data.value("msg_type").isDouble());
    EXPECT_EQ(data.value("msg_type").toInt(), int(kodec::GET_COURSEWARE_EXERCISE_ANALYSIS_RES));
    // The frame as it came, without its length field.
    const QByteArray frame = QByteArray::fromHex(pushed.value("frames").toArray().first().toString().toLatin1());
    const QByteArray carried = QByteArray::fromBase64(data.value("protobuf").toString().toLatin1());
    EXPECT_FALSE(carried.isEmpty());
    // The carried bytes have to be a true tail of the frame: the same end, with something missing
    // in front.
    EXPECT_TRUE(frame.endsWith(carried) && frame.size() > carried.size());
}

TEST_F(PptProxyIncoming, AWebPagesRequestGoesOutAndItsAnswerComesBackToThePage)
{
    // The report page's request as the page builds it: the frame without its length field.
    kodec::RequestPackage package;
    // The package owns the head frame; the pointer is only for filling it in.
    kodec::CommunicationFrame *head = package.mutable_head_frame();
    head->set_msg_type(kodec::COURSEWARE_CONFIG_REQ);
    head->set_msg_no("page-config-1");
    head->set_msg_from_user_id("1001");
    (*head->mutable_extended_fields())["window_id"] = "report-win-9";
    // The message goes into the package as serialized bytes. The config request has no field set,
    // and calling its mutable accessor is what makes it present in the body at all.
    kodec::RequestMessage body;
    body.set_token(Mirrow::getInstance()->m_pJoinRoomInfo->token.toStdString());
    body.mutable_courseware_config_req();
    package.set_logical_frame(body.SerializeAsString());
    const std::string serialized = package.SerializeAsString();
    // Two zero bytes stand in front of the serialized package. The size is passed explicitly
    // because protobuf data can contain zero bytes, at which a plain C string would end.
    const QByteArray frame = QByteArray(2, '\0') + QByteArray(serialized.data(), int(serialized.size()));

    const int since = service().nextSeq();
    const int from = recorder->seen.size();
    proxy->sendSocketProxyRequest(QString::fromLatin1(frame.toBase64()));
    // The request must reach the service under the page's own number, so the proxy may not replace
    // it with a new one.
    const QJsonArray sent = waitRequests(kodec::COURSEWARE_CONFIG_REQ, 1, since);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().toObject().value("msg_no").toString(), QStringLiteral("page-config-1"));
    ASSERT_TRUE(recorder->waitFor(from + 1));
    const QJsonObject envelope =
        QJsonDocument::fromJson(recorder->seen.at(from).body.value("text").toString().toUtf8()).object();
    const QJsonObject data = envelope.value("data").toObject();
    // The id set in the request's head returns with the answer, which is how the reply finds its
    // page.
    EXPECT_EQ(data.value("window_id").toString(), QStringLiteral("report-win-9"));
    EXPECT_EQ(data.value("msg_type").toInt(), int(kodec::COURSEWARE_CONFIG_RES));
    // Only the page heard of it.
    drain();
    // Without a window_id the same answer becomes "interactiveppt_startLoad". A count of exactly
    // one more shows that this ordinary notification was not sent as well.
    EXPECT_EQ(recorder->seen.size(), from + 1);
}

// Runs the command line client as a separate process, so its argument parsing is covered together
// with the service and the proxy.
TEST_F(PptProxyIncoming, TheControlClientsStrokeAndLaserReachTheProxy)
{
    const int from = recorder->seen.size();
    const QString port = QString::number(service().controlPort());
    // A laser command without coordinates must arrive as -1, -1, which cannot be confused with the
    // point 0, 0.
    const struct
    {
        QStringList arguments;
        Seen expected;
    } rows[] = {
        {{"draw", "user_id=2003", "ppt_id=ctl-501", "page_num=5", "points=[[10,20],[30,40],[50,60]]"},
         {"PENCIL_BROADCAST", {{"type", 3}, {"pencil_id", 1}, {"ppt_id", "ctl-501"}, {"page_num", 5}}}},
        {{"laser", "x=5000", "y=2500"}, {"procLaserPoint", {{"x", 5000}, {"y", 2500}}}},
        {{"laser"}, {"procLaserPoint", {{"x", -1}, {"y", -1}}}},
    };
    // A running total of notifications. With none seen before, the first row waits for a total of
    // 1 and reads index 0, the second waits for 2 and reads index 1.
    int expected = from;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        QProcess ctl;
        ctl.start(kControlClient, QStringList{"--port", port} + row.arguments);
        ASSERT_TRUE(ctl.waitForFinished(20000));
        // The exit code and the "ok" in the reply are checked separately; on a failure the
        // client's error output goes into the message.
        EXPECT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
        EXPECT_TRUE(QJsonDocument::fromJson(ctl.readAllStandardOutput()).object().value("ok").toBool());
        ASSERT_TRUE(recorder->waitFor(++expected));
        EXPECT_EQ(recorder->seen.at(expected - 1), row.expected);
    }
    // What the service holds for the page, through the same client.
    QProcess ctl;
    ctl.start(kControlClient, {"--port", port, "pens", "ppt_id=ctl-501", "page_num=5"});
    ASSERT_TRUE(ctl.waitForFinished(20000));
    const QJsonArray pens = QJsonDocument::fromJson(ctl.readAllStandardOutput()).object().value("pencils").toArray();
    ASSERT_EQ(pens.size(), 1);
    // The three points typed as text in the draw command were stored as a real array of points.
    EXPECT_EQ(pens.first().toObject().value("shape_pencil").toObject().value("points").toArray().size(), 3);
}

TEST_F(PptProxyIncoming, AnOwnElementIsStoredAndConfirmedWithTheServicesPencilId)
{
    // A student drew first: the teacher's element is the page's second.
    control("draw", {{"user_id", "2004"}, {"ppt_id", "own-501"}, {"page_num", 3}, {"inner_index", 2}});
    // The last argument is the inner index. It has to match the student's stroke, since it is part
    // of what identifies the page here.
    confirmStroke(QStringLiteral("own-501"), 3, 2);
    const QJsonArray pens = control("pens", {{"ppt_id", "own-501"}, {"page_num", 3}, {"inner_index", 2}})
                                .value("pencils").toArray();
    ASSERT_EQ(pens.size(), 2);
    const QJsonObject own = pens.at(1).toObject();
    // The student's stroke took 1, so the service gives the teacher's 2. The proxy cannot know
    // this number before the confirmation arrives.
    EXPECT_EQ(own.value("pencil_id").toInt(), 2);
    EXPECT_EQ(own.value("shape_pencil").toObject().value("points").toArray().size(), 2);
    EXPECT_EQ(own.value("shape_pencil").toObject().value("line_width").toInt(), 4);
    // The key is courseware id, page and inner index joined by dashes.
    EXPECT_EQ(proxy->listKey(), QStringLiteral("own-501-3-2"));
    // The id to undo is the one the service assigned, not a position in the proxy's own list,
    // where counting from one would give 1.
    EXPECT_EQ(proxy->getCurentPencilID(false), 2);
    EXPECT_TRUE(proxy->canUndo());
}
