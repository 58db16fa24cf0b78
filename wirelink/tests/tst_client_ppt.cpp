// The courseware and whiteboard family against the classroom service: requests as the service decoded them,
// the service's answers and broadcasts as records, and what the others of the room get.
#include "clientfixture.h"
#include "testowner.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/changeboard.h>
#include <wirelink/changepptpage.h>
#include <wirelink/coursewareexercise.h>
#include <wirelink/getmediainfo.h>
#include <wirelink/getpptinfo.h>
#include <wirelink/mediastatus.h>
#include <wirelink/penlist.h>
#include <wirelink/undoredores_struct.h>

#include <mirrow/mirrow.h>

#include <QDate>
#include <QtEndian>

#include <functional>

namespace {

// Colours and font texts are protobuf bytes fields, which the JSON form of a message writes as
// base64, so expected values must be encoded before they can be compared. The font text 14, for
// instance, becomes MTQ=. Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
QString b64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Builds a point as the service's JSON shows it, where a coordinate of zero is absent. xy(0, 7)
// gives an object holding y alone. An explicit zero would make the whole-object comparisons fail,
// because QJsonObject treats a missing key and a key of 0 as different.
QJsonObject xy(int x, int y)
{
    QJsonObject p;
    if (x)
        p.insert(QStringLiteral("x"), x);
    if (y)
        p.insert(QStringLiteral("y"), y);
    return p;
}

// A pencil stroke on page 3 of ppt-501 (inner index 2), drawn on 1280 x 720.
device_struct pageStroke()
{
    // Several values here are picked to tell one conversion from another when the stroke goes out.
    // Cases that need the stroke in the same element list as the assistant's drawings set
    // inner_index back to 0 on their copy.
    device_struct stroke;
    stroke.type = ElementPencil;
    stroke.page_num = 3;
    stroke.ppt_id = QStringLiteral("ppt-501");
    stroke.inner_index = 2;
    stroke.width = 1280;
    stroke.height = 720;
    // The alpha of 128 is the fourth byte on the wire, so the expected colour is ff000080. A
    // builder that dropped alpha or put it first would be caught.
    stroke.color = QColor(255, 0, 0, 128);
    // Sent as 2, so the width is cut and not rounded, which would give 3. The builder's own log
    // record still holds the full 2.99.
    stroke.line_width = 2.99;
    stroke.is_use_tablet = true;
    // Coordinates are cut towards zero: 10.9 becomes 10 and -10.9 becomes -10, where rounding down
    // would give -11. In the second point x falls to 0 and disappears from the JSON, as does the
    // zero pressure. Its time is 2 to the power 32, one more than an unsigned 32-bit field can
    // hold, so a narrowed time would show up as 0.
    stroke.points = {{10.9, -10.9, 0.5f, 123}, {0.2, 7.99, 0.0f, 4294967296}};
    // Never sent: the server gives the id, and the rest is the drawer's.
    stroke.pencil_id = 77;
    stroke.is_revoked = true;
    // A leftover number, which must not reach the request. The table test expects the request to
    // carry a fresh number beginning with a brace, and the builder to return that same number.
    stroke.msg_no = QStringLiteral("old");
    return stroke;
}

// Builds the text element used on pages and boards. A positive size gives a font measured in
// points; 0 gives one measured in pixels, for which QFont reports a point size of -1, and that is
// the text the wire then carries. The inner index is not set here, and no text case expects one.
text_struct pageText(double pointSize)
{
    text_struct text;
    text.type = ElementText;
    text.page_num = 3;
    text.ppt_id = QStringLiteral("ppt-501");
    text.width = 1280;
    text.height = 720;
    text.color = QColor(0, 0, 255);
    // The last character lies outside Latin-1, so a conversion that is not UTF-8 on the way out or
    // back would change the content and fail the comparison.
    text.content = QStringLiteral("F = m a, 力");
    if (pointSize > 0)
        text.font.setPointSizeF(pointSize);
    else
        text.font.setPixelSize(20); // a font without a point size
    // QRect counts its right and bottom edges as inside, so the corners sent are (10, 20) and
    // (109, 49): 10 + 100 - 1 and 20 + 30 - 1.
    text.rect = QRect(10, 20, 100, 30);
    return text;
}

// The shape part pageStroke() must turn into, shared by the page and the board cases. The times
// are strings because protobuf's JSON form writes 64-bit integers that way, and the second point
// has neither x nor width because both are zero. The pressure of 0.5 is exact in float and double,
// so it compares equal after the conversion.
const QJsonObject kStrokeShape{
    {QStringLiteral("line_width"), 2},
    {QStringLiteral("points"),
     QJsonArray{QJsonObject{{QStringLiteral("x"), 10}, {QStringLiteral("y"), -10}, {QStringLiteral("width"), 0.5},
                            {QStringLiteral("time"), QStringLiteral("123")}},
                QJsonObject{{QStringLiteral("y"), 7}, {QStringLiteral("time"), QStringLiteral("4294967296")}}}},
    {QStringLiteral("is_use_tablet"), true}};

// Expected text part of pageText(). The font travels as the decimal text of its point size, such
// as 14, 10.5 or -1, held in a bytes field. The rectangle travels as two points, its top left and
// its inclusive bottom right corner.
QJsonObject textPart(const QByteArray &font)
{
    return {{QStringLiteral("font"), b64(font)},
            {QStringLiteral("content"), QStringLiteral("F = m a, 力")},
            {QStringLiteral("points"), QJsonArray{xy(10, 20), xy(109, 49)}}};
}

// Builds the log record a request or a dispatch is expected to leave. Names are compared exactly,
// so the trailing spaces some callers pass are part of the expectation and must not be trimmed. A
// key in extra that repeats msgname or msgType would replace the value set first.
QJsonObject report(const QString &name, int type, const QList<QPair<QString, QJsonValue>> &extra = {})
{
    QJsonObject r{{QStringLiteral("msgname"), name}, {QStringLiteral("msgType"), type}};
    for (const auto &field : extra)
        r.insert(field.first, field.second);
    return r;
}

// Fills one exercise question in a single expression, so that the cases can write questions inside
// an argument list. An empty answer list is allowed and leaves right_answer out of the request.
coursewareQuestion question(const QStringList &answers, const QString &type, int submit)
{
    coursewareQuestion q;
    q.right_answer = answers;
    q.question_type = type;
    q.submit_type = submit;
    return q;
}

} // namespace

// ---------------------------------------------------------------------------------------------

using ClientPPtRequests = ClientTest;

// Calls the four element builders before joining and joins afterwards, so the test also covers
// elements that might have been stored and sent once the connection stands. Both the service's
// requests and the log are then searched for the two element types.
TEST_F(ClientPPtRequests, ElementsAreNeitherSentNorLoggedWhileNotConnected)
{
    // Stops the test at once if the fixture is already connected, since the empty return values
    // below would then prove nothing.
    ASSERT_FALSE(link->isConnectWithLiveServer());
    // An empty number is how a builder tells its caller that nothing was sent. QString compares a
    // null and an empty string as equal, so either passes.
    EXPECT_EQ(link->broadBoard(pageStroke()), QString());
    EXPECT_EQ(link->broadBoard(pageText(14)), QString());
    EXPECT_EQ(link->broadWhiteBoard(4, pageStroke()), QString());
    EXPECT_EQ(link->broadWhiteBoard(4, pageText(14)), QString());
    joinRoom();
    EXPECT_TRUE(requests(kodec::PENCIL_REQ).isEmpty());
    EXPECT_TRUE(requests(kodec::ADD_BOARD_PENCIL_REQ).isEmpty());
    // The log can hold records of the join itself, so the loop rules out the two element types
    // instead of asking for an empty log.
    for (const QJsonObject &r : reports(QStringLiteral("MSG"))) {
        // A record without msgType reads as 0 here and passes the two checks.
        const int type = content(r).value(QStringLiteral("msgType")).toInt();
        EXPECT_NE(type, int(kodec::PENCIL_REQ)) << "no record";
        EXPECT_NE(type, int(kodec::ADD_BOARD_PENCIL_REQ)) << "no record";
    }
}

// Runs a table of builder calls. For each one it compares the request the service decoded, the
// number it went out under and the record the builder logged. Bodies are compared as whole
// objects, so a field too many fails as surely as a missing one.
TEST_F(ClientPPtRequests, EachRequestCarriesItsMemberAndItsReport)
{
    // The join must come first: the builders send nothing without a connection, and the token each
    // body is checked against is read from the join data on the next line.
    joinRoom();
    const QString token = Mirrow::getInstance()->m_pJoinRoomInfo->token;
    // The exercise lambda holds this list by reference, so it must live until the loop has run.
    // The second question has no right answer, which shows that an empty list is left out of the
    // JSON instead of appearing as an empty array.
    const QVector<coursewareQuestion> questions{question({QStringLiteral("B")}, QStringLiteral("single"), 1),
                                                question({}, QStringLiteral("open"), 6)};

    // The rows fill these members by position, so the order here is the order in every row.
    // numbered stands last with a default, which lets the rows of builders without a return value
    // leave it out.
    struct Case
    {
        const char *what;
        std::function<QString()> send; // the number an element builder returns; empty for the others
        kodec::MsgType type;
        const char *member; // empty: the token alone
        QJsonObject fields;
        QJsonObject report; // the builder's own record, before the envelope's
        const char *msgNo;  // the caller's number; null: a new one
        bool numbered = false; // an element builder, which returns the request's number
    };
    // Each row calls one builder and states its result. Fields of zero, false or empty text are
    // absent from the expected body, while the expected log record keeps them when the builder
    // logs them. A row therefore often shows a key in the report that its body lacks.
    const Case cases[] = {
        {"a stroke on a page", [&] { return link->broadBoard(pageStroke()); }, kodec::PENCIL_REQ, "pencil",
         {{QStringLiteral("page_num"), 3}, {QStringLiteral("ppt_id"), QStringLiteral("ppt-501")},
          {QStringLiteral("type"), 3}, {QStringLiteral("color"), b64(QByteArray::fromHex("ff000080"))},
          {QStringLiteral("width"), 1280}, {QStringLiteral("height"), 720}, {QStringLiteral("inner_index"), 2},
          {QStringLiteral("shape_pencil"), kStrokeShape}},
         report(QStringLiteral("PENCIL_REQ"), 150,
                {{QStringLiteral("ppt_nnum"), 3}, {QStringLiteral("ppt_ID"), QStringLiteral("ppt-501")},
                 {QStringLiteral("width"), 2.99}}),
         nullptr, true},
        {"a stroke without points",
         [&] {
             // An element with nothing set but kind, colour and line width. Page, ppt id, size and
             // points drop out of the body, yet the shape part is still present with its
             // line_width of 30. The log record names page 0 and an empty ppt id.
             device_struct eraser;
             eraser.type = ElementEraser;
             // Opaque black is sent as 000000ff. The alpha byte keeps the field from being
             // mistaken for a colour that was not set.
             eraser.color = QColor(0, 0, 0);
             eraser.line_width = 30.0;
             return link->broadBoard(eraser);
         },
         kodec::PENCIL_REQ, "pencil",
         {{QStringLiteral("type"), 2}, {QStringLiteral("color"), b64(QByteArray::fromHex("000000ff"))},
          {QStringLiteral("shape_pencil"), QJsonObject{{QStringLiteral("line_width"), 30}}}},
         report(QStringLiteral("PENCIL_REQ"), 150,
                {{QStringLiteral("ppt_nnum"), 0}, {QStringLiteral("ppt_ID"), QString()}, {QStringLiteral("width"), 30.0}}),
         nullptr, true},
        {"a text of whole points", [&] { return link->broadBoard(pageText(14)); }, kodec::PENCIL_REQ, "pencil",
         {{QStringLiteral("page_num"), 3}, {QStringLiteral("ppt_id"), QStringLiteral("ppt-501")},
          {QStringLiteral("type"), 9}, {QStringLiteral("color"), b64(QByteArray::fromHex("0000ffff"))},
          {QStringLiteral("width"), 1280}, {QStringLiteral("height"), 720},
          {QStringLiteral("text_pencil"), textPart("14")}},
         report(QStringLiteral("PENCIL_REQ text"), 150,
                {{QStringLiteral("ppt_nnum"), 3}, {QStringLiteral("ppt_id"), QStringLiteral("ppt-501")},
                 {QStringLiteral("width"), 1280}}),
         nullptr, true},
        {"a text of fractional points on a board", [&] { return link->broadWhiteBoard(4, pageText(10.5)); },
         kodec::ADD_BOARD_PENCIL_REQ, "add_board_pencil",
         {{QStringLiteral("board_id"), 4}, {QStringLiteral("type"), 9},
          {QStringLiteral("color"), b64(QByteArray::fromHex("0000ffff"))}, {QStringLiteral("width"), 1280},
          {QStringLiteral("height"), 720}, {QStringLiteral("text_pencil"), textPart("10.5")}},
         report(QStringLiteral("ADD_BOARD_PENCIL_REQ text"), 560), nullptr, true},
        {"a text without a point size", [&] { return link->broadWhiteBoard(4, pageText(0)); },
         kodec::ADD_BOARD_PENCIL_REQ, "add_board_pencil",
         {{QStringLiteral("board_id"), 4}, {QStringLiteral("type"), 9},
          {QStringLiteral("color"), b64(QByteArray::fromHex("0000ffff"))}, {QStringLiteral("width"), 1280},
          {QStringLiteral("height"), 720}, {QStringLiteral("text_pencil"), textPart("-1")}},
         report(QStringLiteral("ADD_BOARD_PENCIL_REQ text"), 560), nullptr, true},
        {"a stroke on a board leaves the page out", [&] { return link->broadWhiteBoard(4, pageStroke()); },
         kodec::ADD_BOARD_PENCIL_REQ, "add_board_pencil",
         {{QStringLiteral("board_id"), 4}, {QStringLiteral("type"), 3},
          {QStringLiteral("color"), b64(QByteArray::fromHex("ff000080"))}, {QStringLiteral("width"), 1280},
          {QStringLiteral("height"), 720}, {QStringLiteral("shape_pencil"), kStrokeShape}},
         report(QStringLiteral("ADD_BOARD_PENCIL_REQ"), 560), nullptr, true},
        {"a page undo", [&] { link->broadPptUndoReq(QStringLiteral("ppt-501"), 3, 17, 2); return QString(); },
         kodec::PPT_PENCIL_UNDO_REQ, "ppt_pencil_undo_req",
         {{QStringLiteral("ppt_id"), QStringLiteral("ppt-501")}, {QStringLiteral("page_num"), 3},
          {QStringLiteral("pencil_id"), 17}, {QStringLiteral("inner_index"), 2}},
         report(QStringLiteral("PPT_PENCIL_UNDO_REQ"), 1270,
                {{QStringLiteral("pptid"), QStringLiteral("ppt-501")}, {QStringLiteral("pagenum"), 3},
                 {QStringLiteral("pencilid"), 17}}),
         nullptr},
        {"a page redo", [&] { link->broadPptRedoReq(QStringLiteral("ppt-501"), 3, 17, 2); return QString(); },
         kodec::PPT_PENCIL_REDO_REQ, "ppt_pencil_redo_req",
         {{QStringLiteral("ppt_id"), QStringLiteral("ppt-501")}, {QStringLiteral("page_num"), 3},
          {QStringLiteral("pencil_id"), 17}, {QStringLiteral("inner_index"), 2}},
         report(QStringLiteral("PPT_PENCIL_REDO_REQ "), 1280,
                {{QStringLiteral("pptid"), QStringLiteral("ppt-501")}, {QStringLiteral("pagenum"), 3},
                 {QStringLiteral("pencilid"), 17}}),
         nullptr},
        {"a board undo", [&] { link->broadWhiteBoardUndoReq(4, 5); return QString(); }, kodec::BOARD_PENCIL_UNDO_REQ,
         "board_pencil_undo_req", {{QStringLiteral("board_id"), 4}, {QStringLiteral("pencil_id"), 5}},
         report(QStringLiteral("BOARD_PENCIL_UNDO_REQ  "), 1290,
                {{QStringLiteral("boardid"), 4}, {QStringLiteral("pencilid"), 5}}),
         nullptr},
        {"a board redo", [&] { link->broadWhiteBoardRedoReq(4, 5); return QString(); }, kodec::BOARD_PENCIL_REDO_REQ,
         "board_pencil_redo_req", {{QStringLiteral("board_id"), 4}, {QStringLiteral("pencil_id"), 5}},
         report(QStringLiteral("BOARD_PENCIL_REDO_REQ   "), 1300,
                {{QStringLiteral("boardid"), 4}, {QStringLiteral("pencilid"), 5}}),
         nullptr},
        {"a page clear carries only its fields",
         [&] { link->broadClearPens(QStringLiteral("ppt-501"), 3, 2); return QString(); }, kodec::PENCIL_REQ, "pencil",
         {{QStringLiteral("ppt_id"), QStringLiteral("ppt-501")}, {QStringLiteral("page_num"), 3},
          {QStringLiteral("inner_index"), 2}, {QStringLiteral("type"), 10}},
         report(QStringLiteral("PENCIL_REQ"), 150,
                {{QStringLiteral("pptID"), QStringLiteral("ppt-501")}, {QStringLiteral("page_num"), 3}}),
         nullptr},
        {"a board clear carries only its fields", [&] { link->broadClearWhiteBoardPens(4); return QString(); },
         kodec::ADD_BOARD_PENCIL_REQ, "add_board_pencil", {{QStringLiteral("board_id"), 4}, {QStringLiteral("type"), 10}},
         report(QStringLiteral("ADD_BOARD_PENCIL_REQ"), 560, {{QStringLiteral("ID"), 4}}), nullptr},
        {"a board's elements after a pencil id", [&] { link->refreshWhiteBoardAdd(4, 9); return QString(); },
         kodec::GET_BOARD_PENCIL_LIST_REQ, "get_board_pencil_list",
         {{QStringLiteral("board_id"), 4}, {QStringLiteral("start_pencil_id"), 9}},
         report(QStringLiteral("GET_BOARD_PENCIL_LIST_REQ"), 580,
                {{QStringLiteral("board_id"), 4}, {QStringLiteral("pencil_id"), 9}}),
         nullptr},
        {"the first board's elements: an empty member", [&] { link->refreshFirstBoardImage(); return QString(); },
         kodec::GET_BOARD_PENCIL_LIST_REQ, "get_board_pencil_list", {},
         report(QStringLiteral("GET_BOARD_PENCIL_LIST_REQ"), 580), nullptr},
        {"a board switch has no max_pencil_id", [&] { link->broadSwitchWhiteBoard(4, 720, 1280); return QString(); },
         kodec::CHANGE_BOARD_REQ, "change_board",
         {{QStringLiteral("board_id"), 4}, {QStringLiteral("height"), 720}, {QStringLiteral("width"), 1280}},
         report(QStringLiteral("CHANGE_BOARD_REQ"), 570,
                {{QStringLiteral("board_id"), 4}, {QStringLiteral("height"), 720}, {QStringLiteral("width"), 1280}}),
         nullptr},
        {"a page change under the caller's number",
         [&] {
             // Width comes before height here, 1024 then 768, while broadSwitchWhiteBoard takes
             // the height first. The 2 and 1 after the name are the inner index and the ppt type.
             // They appear in the request but not in the log record.
             link->broadPptChange(QStringLiteral("ppt-502"), 4, 1, 1024, 768, 8, QStringLiteral("Newton's laws"), 2, 1,
                                  QStringLiteral("ppt-change-1"), QStringLiteral("#slide-4"));
             // This builder returns nothing, so the lambda gives an empty string to fit the common
             // signature. The loop compares the return value just for rows marked as numbered;
             // here the request's own msg_no is held against the caller's number.
             return QString();
         },
         kodec::CHANGE_PPT_PAGE_REQ, "change_ppt_page",
         {{QStringLiteral("ppt_id"), QStringLiteral("ppt-502")}, {QStringLiteral("page_num"), 4},
          {QStringLiteral("page_step"), 1}, {QStringLiteral("ppt_name"), QStringLiteral("Newton's laws")},
          {QStringLiteral("original_height"), 768}, {QStringLiteral("original_width"), 1024},
          {QStringLiteral("page_count"), 8}, {QStringLiteral("dom_selector"), QStringLiteral("#slide-4")},
          {QStringLiteral("inner_index"), 2}, {QStringLiteral("ppt_type"), 1}},
         report(QStringLiteral("CHANGE_PPT_PAGE_REQ"), 130,
                {{QStringLiteral("pptid"), QStringLiteral("ppt-502")}, {QStringLiteral("gopptpage"), 4},
                 {QStringLiteral("gopptstep"), 1}, {QStringLiteral("width"), 1024}, {QStringLiteral("height"), 768},
                 {QStringLiteral("page_count"), 8}, {QStringLiteral("name"), QStringLiteral("Newton's laws")},
                 {QStringLiteral("domselector"), QStringLiteral("#slide-4")}}),
         "ppt-change-1"},
        {"a page change without a number gets a new one",
         [&] {
             // The step, inner index, ppt type, name and selector are zero or empty and vanish
             // from the body. The log record still shows the step as 0 and the name and selector
             // as empty strings. The empty number makes the builder create one, which the loop
             // recognises by its opening brace.
             link->broadPptChange(QStringLiteral("ppt-501"), 1, 0, 1280, 720, 15, QString(), 0, 0, QString(), QString());
             return QString();
         },
         kodec::CHANGE_PPT_PAGE_REQ, "change_ppt_page",
         {{QStringLiteral("ppt_id"), QStringLiteral("ppt-501")}, {QStringLiteral("page_num"), 1},
          {QStringLiteral("original_height"), 720}, {QStringLiteral("original_width"), 1280},
          {QStringLiteral("page_count"), 15}},
         report(QStringLiteral("CHANGE_PPT_PAGE_REQ"), 130,
                {{QStringLiteral("pptid"), QStringLiteral("ppt-501")}, {QStringLiteral("gopptpage"), 1},
                 {QStringLiteral("gopptstep"), 0}, {QStringLiteral("width"), 1280}, {QStringLiteral("height"), 720},
                 {QStringLiteral("page_count"), 15}, {QStringLiteral("name"), QString()},
                 {QStringLiteral("domselector"), QString()}}),
         nullptr},
        {"a whole page's elements", [&] { link->broadPptImage(3, QStringLiteral("c1"), 0); return QString(); },
         kodec::GET_PENCIL_LIST_REQ, "get_pencil_list",
         {{QStringLiteral("ppt_id"), QStringLiteral("c1")}, {QStringLiteral("page_num"), 3}},
         report(QStringLiteral("GET_PENCIL_LIST_REQ"), 70,
                {{QStringLiteral("page_num"), 3}, {QStringLiteral("pptID"), QStringLiteral("c1")}}),
         nullptr},
        {"the same from pencil id 0", [&] { link->broadPptImageAdd(QStringLiteral("c1"), 3, 0, 0); return QString(); },
         kodec::GET_PENCIL_LIST_REQ, "get_pencil_list",
         {{QStringLiteral("ppt_id"), QStringLiteral("c1")}, {QStringLiteral("page_num"), 3}},
         report(QStringLiteral("GET_PENCIL_LIST_REQ"), 70,
                {{QStringLiteral("pageID"), QStringLiteral("c1")}, {QStringLiteral("page_num"), 3},
                 {QStringLiteral("pencil_id"), 0}}),
         nullptr},
        {"a page's elements after pencil id 17",
         [&] { link->broadPptImageAdd(QStringLiteral("c1"), 3, 17, 2); return QString(); }, kodec::GET_PENCIL_LIST_REQ,
         "get_pencil_list",
         {{QStringLiteral("ppt_id"), QStringLiteral("c1")}, {QStringLiteral("page_num"), 3},
          {QStringLiteral("start_pencil_id"), 17}, {QStringLiteral("inner_index"), 2}},
         report(QStringLiteral("GET_PENCIL_LIST_REQ"), 70,
                {{QStringLiteral("pageID"), QStringLiteral("c1")}, {QStringLiteral("page_num"), 3},
                 {QStringLiteral("pencil_id"), 17}}),
         nullptr},
        {"a page's animation step", [&] { link->getPPTPageStep(QStringLiteral("ppt-501"), 3); return QString(); },
         kodec::GET_PPT_ANIMATION_CURRENT_STEP_REQ, "get_ppt_animation_current_step_req",
         {{QStringLiteral("ppt_id"), QStringLiteral("ppt-501")}, {QStringLiteral("page_num"), 3}},
         report(QStringLiteral("GET_PPT_ANIMATION_CURRENT_STEP_REQ"), 1320), nullptr},
        {"the room's courseware: the token alone", [&] { link->broadGetPptInfo(); return QString(); },
         kodec::GET_PPT_INFO_REQ, "", {}, report(QStringLiteral("GET_PPT_INFO_REQ"), 60), nullptr},
        {"the interactive courseware: the token alone", [&] { link->broadGetInteractivePptInfo(); return QString(); },
         kodec::COURSEWARE_CONFIG_REQ, "", {}, report(QStringLiteral("COURSEWARE_CONFIG_REQ "), 1630), nullptr},
        {"an exercise start",
         [&] {
             // The question count of 5 is passed on as given and not taken from the list, which
             // holds two entries. The log record has just the name and the type, so neither the
             // address nor the answers are written to it.
             link->sendCoursewareExerciseStartReq(QStringLiteral("cw-71"), QStringLiteral("https://courseware.classroom.local/reactive/cw-71/"),
                                                  5, 30, questions, 2, 60, QStringLiteral("cwe-start-1"));
             return QString();
         },
         kodec::COURSEWARE_EXERCISE_START_REQ, "courseware_exercise_start_req",
         {{QStringLiteral("courseware_id"), QStringLiteral("cw-71")},
          {QStringLiteral("courseware_url"), QStringLiteral("https://courseware.classroom.local/reactive/cw-71/")},
          {QStringLiteral("questions_count"), 5}, {QStringLiteral("online_user_count"), 30},
          {QStringLiteral("courseware_questions"),
           QJsonArray{QJsonObject{{QStringLiteral("right_answer"), QJsonArray{QStringLiteral("B")}},
                                  {QStringLiteral("question_type"), QStringLiteral("single")},
                                  {QStringLiteral("submit_type"), 1}},
                      QJsonObject{{QStringLiteral("question_type"), QStringLiteral("open")},
                                  {QStringLiteral("submit_type"), 6}}}},
          {QStringLiteral("page_num"), 2}, {QStringLiteral("countdown_seconds"), 60}},
         report(QStringLiteral("COURSEWARE_EXERCISE_START_REQ  "), 1640), "cwe-start-1"},
        {"an exercise start without questions",
         [&] {
             // An empty address, no users online, no questions and no countdown all drop out of
             // the body. The count of 3 stays although the list is empty, and the empty number
             // again asks for a new one.
             link->sendCoursewareExerciseStartReq(QStringLiteral("cw-71"), QString(), 3, 0, {}, 1, 0, QString());
             return QString();
         },
         kodec::COURSEWARE_EXERCISE_START_REQ, "courseware_exercise_start_req",
         {{QStringLiteral("courseware_id"), QStringLiteral("cw-71")}, {QStringLiteral("questions_count"), 3},
          {QStringLiteral("page_num"), 1}},
         report(QStringLiteral("COURSEWARE_EXERCISE_START_REQ  "), 1640), nullptr},
        {"an exercise stop",
         [&] { link->sendCoursewareExerciseStopReq(QStringLiteral("cwe-1"), QStringLiteral("cwe-stop-1")); return QString(); },
         kodec::COURSEWARE_EXERCISE_STOP_REQ, "courseware_exercise_stop_req",
         {{QStringLiteral("courseware_exercise_id"), QStringLiteral("cwe-1")}},
         report(QStringLiteral("COURSEWARE_EXERCISE_STOP_REQ  "), 1660), "cwe-stop-1"},
        {"the exercises' status: the check member, empty",
         [&] { link->getCoursewareExerciseStatusReq(QStringLiteral("cwe-status-1")); return QString(); },
         kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ, "check_courseware_exercise_status_req", {},
         report(QStringLiteral("GET_COURSEWARE_EXERCISE_STATUS_REQ"), 1680), "cwe-status-1"},
        {"an exercise's analysis",
         [&] { link->getCoursewareExerciseAnalysisReq(QStringLiteral("cwe-1"), 2); return QString(); },
         kodec::GET_COURSEWARE_EXERCISE_ANALYSIS_REQ, "get_courseware_exercise_analysis_req",
         {{QStringLiteral("courseware_exercise_id"), QStringLiteral("cwe-1")}, {QStringLiteral("question_index"), 2}},
         report(QStringLiteral("GET_COURSEWARE_EXERCISE_ANALYSIS_REQ"), 1670), nullptr},
        {"a screenshot for the assistant",
         [&] {
             // The flag for an automatic screenshot is false, so is_auto_screen must be missing
             // from the body. The next row sends true and expects the field.
             link->sendShotScreenInfo(QStringLiteral("https://upload.classroom.local/shot-3.png"), QStringLiteral("ppt-501"), 3,
                                      false, QStringLiteral("screenshot"));
             return QString();
         },
         kodec::TEACHER_SCREEN_TO_ASSISTANT_REQ, "teacher_screen_to_assistant_req",
         {{QStringLiteral("screen_url"), QStringLiteral("https://upload.classroom.local/shot-3.png")},
          {QStringLiteral("courseware_id"), QStringLiteral("ppt-501")}, {QStringLiteral("page"), 3},
          {QStringLiteral("description"), QStringLiteral("screenshot")}},
         report(QStringLiteral("TEACHER_SCREEN_TO_ASSISTANT_REQ"), 1310), nullptr},
        {"an automatic screenshot",
         [&] {
             // Differs from the row before in address, page and the flag. With true the field is
             // present in the body; the log record is the same for both kinds of screenshot.
             link->sendShotScreenInfo(QStringLiteral("https://upload.classroom.local/shot-4.png"), QStringLiteral("ppt-501"), 4,
                                      true, QStringLiteral("screenshot"));
             return QString();
         },
         kodec::TEACHER_SCREEN_TO_ASSISTANT_REQ, "teacher_screen_to_assistant_req",
         {{QStringLiteral("screen_url"), QStringLiteral("https://upload.classroom.local/shot-4.png")},
          {QStringLiteral("courseware_id"), QStringLiteral("ppt-501")}, {QStringLiteral("page"), 4},
          {QStringLiteral("is_auto_screen"), true}, {QStringLiteral("description"), QStringLiteral("screenshot")}},
         report(QStringLiteral("TEACHER_SCREEN_TO_ASSISTANT_REQ"), 1310), nullptr},
    };

    // All rows share one connection and one service, and several use the same message type. Each
    // pass therefore takes its own starting points in the service's events and in the log before
    // it sends anything.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the builder runs. A later reading could already lie past the request, and
        // the wait below would miss it.
        const int since = service.nextSeq();
        const qint64 mark = reportlog::mark();
        const QString returned = c.send();
        const QJsonArray sent = waitRequests(c.type, 1, since);
        // Must be an ASSERT, because the next line takes the first element, which an empty array
        // does not have. It also catches a builder that sends its request twice.
        ASSERT_EQ(sent.size(), 1);
        const QJsonObject request = sent.first().toObject();
        const QString member = QString::fromLatin1(c.member);
        EXPECT_EQ(text(request, "member"), member);
        QJsonObject body = object(request, "body");
        // take() removes the token as it reads it, so what is left of the body can be compared as
        // a whole without repeating the token in every row.
        EXPECT_EQ(body.take(QStringLiteral("token")).toString(), token);
        // Tells two kinds of empty request apart. A row without a member name expects a body of
        // nothing but the token. A row with a name and no fields, such as the first board's
        // elements, expects that member to be present as an empty object.
        const QJsonObject expected = member.isEmpty() ? QJsonObject() : QJsonObject{{member, c.fields}};
        EXPECT_EQ(body, expected);
        const QString msgNo = text(request, "msg_no");
        // With a caller's number the request must carry exactly that number, which lets the caller
        // match the answer later. Without one the value cannot be predicted, so the check asks
        // just for the opening brace of a generated number.
        if (c.msgNo)
            EXPECT_EQ(msgNo, QString::fromLatin1(c.msgNo));
        else
            EXPECT_TRUE(msgNo.startsWith(QLatin1Char('{'))) << msgNo.toStdString();
        // The element builders return the number they sent under. The answer brings it back as
        // msg_no, so a wrong return value would leave the caller unable to find its stroke.
        if (c.numbered) {
            EXPECT_EQ(returned, msgNo);
        }
        // The builder's record comes before its envelope's, which names no msgname.
        QJsonObject own;
        // Searches the records written since this row began and stops at the first that has both a
        // msgname and this row's type. Comparing the type keeps records of other messages out.
        for (const QJsonObject &r : reportlog::since(mark, QStringLiteral("MSG"))) {
            if (content(r).contains(QStringLiteral("msgname"))
                && content(r).value(QStringLiteral("msgType")).toInt() == int(c.type)) {
                own = content(r);
                break;
            }
        }
        // If no record was found, own is still empty. It then differs from the expected record,
        // which holds msgname and msgType in every row, so a missing log entry fails here as well.
        EXPECT_EQ(own, c.report);
    }
}

// The laser pointer bypasses the request path: it is sent as a small frame of its own. The test
// rebuilds that frame byte by byte and compares it with the raw bytes the service received.
TEST_F(ClientPPtRequests, TheLaserPointerIsAFreeFrame)
{
    joinRoom();
    const int since = service.nextSeq();
    const qint64 mark = reportlog::mark();
    // The negative y shows that coordinates are signed, and that a point outside the drawing area
    // is passed on as it is and not clamped.
    link->broadLaserPen(QPoint(1234, -5));
    const QJsonArray frees = service.waitEvents({{QStringLiteral("event"), QStringLiteral("free")}}, 1, since);
    ASSERT_EQ(frees.size(), 1);
    const QJsonObject free = frees.first().toObject();

    // The payload is two 32-bit integers, x then y, in little-endian order. 1234 is 0x4d2 and
    // gives d2040000; -5 in two's complement gives fbffffff. Both halves are overwritten, so
    // leaving the array uninitialised is fine.
    QByteArray d(8, Qt::Uninitialized);
    qToLittleEndian<qint32>(1234, d.data());
    qToLittleEndian<qint32>(-5, d.data() + 4);
    kodec::Free expected;
    expected.set_tp(kodec::Free_Type_LASERPEN);
    // The frame carries the day as a Julian day number, a plain count of days, and not a time in
    // seconds.
    expected.set_ct(QDate::currentDate().toJulianDay());
    expected.set_d(d.toStdString());
    const QByteArray body = QByteArray::fromStdString(expected.SerializeAsString());
    QByteArray length(4, Qt::Uninitialized);
    // The length is big-endian, unlike the coordinates inside the payload. It counts the two
    // header bytes as well as the body but not its own four bytes, so a body of 17 bytes would
    // give 19.
    qToBigEndian<quint32>(quint32(body.size() + 2), length.data());

    EXPECT_EQ(free.value(QStringLiteral("tp")).toInt(), 1);
    // Going through QVariant reads the 64-bit day whether the JSON holds it as a number or as a
    // string.
    EXPECT_EQ(free.value(QStringLiteral("ct")).toVariant().toLongLong(), QDate::currentDate().toJulianDay());
    EXPECT_EQ(text(free, "d"), QStringLiteral("d2040000fbffffff"));
    EXPECT_FALSE(free.value(QStringLiteral("compressed")).toBool());
    // The length (body and header), the header bytes 0x30 0x00, the body.
    EXPECT_EQ(text(free, "hex"), QString::fromLatin1((length + QByteArray::fromHex("3000") + body).toHex()));
    // Neither a request nor a report.
    EXPECT_TRUE(service.events({{QStringLiteral("event"), QStringLiteral("request")}}, since).isEmpty());
    // A pointer that moves would send many frames, so a log entry for each would swamp the report.
    // The mark was taken before the send, which keeps the join's records out of this check.
    EXPECT_TRUE(reportlog::since(mark, QStringLiteral("MSG")).isEmpty());
}

// ---------------------------------------------------------------------------------------------

using ClientPPtAnswers = ClientTest;

// Plays one long session with the service. Each row triggers an answer or a broadcast, then checks
// the record handed to the processor and the log entry of the dispatch. The rows build on one
// another: ids, page steps, the board's contents and the running exercise come from earlier rows,
// so moving, adding or removing a row changes what later ones expect.
TEST_F(ClientPPtAnswers, TheServicesAnswersAndBroadcastsBecomeTheirRecords)
{
    joinRoom();
    // Registers one processor for every type the table uses. A type missing from this list would
    // give no deliveries, and its row would run into the wait's time limit.
    processor(QStringLiteral("P"),
              {kodec::GET_PPT_INFO_RES, kodec::GET_PENCIL_LIST_RES, kodec::CHANGE_PPT_PAGE_RES,
               kodec::CHANGE_PPT_PAGE_BROADCAST, kodec::PENCIL_RES, kodec::PENCIL_BROADCAST, kodec::ADD_BOARD_PENCIL_RES,
               kodec::ADD_BOARD_PENCIL_BORADCAST, kodec::CHANGE_BOARD_RES, kodec::CHANGE_BOARD_BROADCAST,
               kodec::GET_BOARD_PENCIL_LIST_RES, kodec::QUERY_MEDIA_INFO_RES, kodec::GET_MEDIA_STATUS_LOCATION_RES,
               kodec::PPT_PENCIL_UNDO_RES, kodec::PPT_PENCIL_REDO_RES, kodec::BOARD_PENCIL_UNDO_RES,
               kodec::BOARD_PENCIL_REDO_RES, kodec::GET_PPT_ANIMATION_CURRENT_STEP_RES, kodec::COURSEWARE_CONFIG_RES,
               kodec::COURSEWARE_EXERCISE_START_RES, kodec::COURSEWARE_EXERCISE_STOP_RES,
               kodec::GET_COURSEWARE_EXERCISE_ANALYSIS_RES, kodec::GET_COURSEWARE_EXERCISE_STATUS_RES});
    // A reference into the shared singleton, not a copy: a row further down changes the host
    // through it while the table runs. The last line of the test sets it back to its defaults.
    LiveConfigInfo &config = Mirrow::getInstance()->m_liveConfigInfo;
    // The host that is put in front of each interactive courseware's base address. Neither the
    // service's answer nor the request contains it.
    config.reactive_host = QStringLiteral("https://courseware.classroom.local");
    // Sends a control command to the test service and reports the service's own error text if it
    // refuses. EXPECT lets the row go on, so the mismatch that follows is reported together with
    // its cause.
    const auto call = [&](const char *cmd, const QJsonObject &args) {
        const QJsonObject answer = service.call(QString::fromLatin1(cmd), args);
        EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << text(answer, "error").toStdString();
    };
    // The assistant, whom the service plays, draws on page 3 of ppt-501 or on board 4.
    const QString assistant = QStringLiteral("1002");
    // Takes the element by value because it adds the page to it; the shared arrow and text stay
    // untouched for later rows. No inner index is set, which puts the elements in the same list as
    // this client's strokes with inner index 0.
    const auto drawOnPage = [&](QJsonObject pencil) {
        pencil.insert(QStringLiteral("ppt_id"), QStringLiteral("ppt-501"));
        pencil.insert(QStringLiteral("page_num"), 3);
        play(assistant, kodec::PENCIL_REQ, {{QStringLiteral("pencil"), pencil}});
    };
    // Same as drawOnPage, but the element is addressed by board id alone. That lets the one short
    // text serve both a page row and a board row.
    const auto drawOnBoard = [&](QJsonObject pencil) {
        pencil.insert(QStringLiteral("board_id"), 4);
        play(assistant, kodec::ADD_BOARD_PENCIL_REQ, {{QStringLiteral("add_board_pencil"), pencil}});
    };
    // Gives the first point a pressure and a time and the second neither, so both forms of a point
    // are read. The colour bytes 0a 14 1e ff stand for red 10, green 20, blue 30, fully opaque.
    const QJsonObject arrow{
        {QStringLiteral("type"), 8}, {QStringLiteral("color"), b64(QByteArray::fromHex("0a141eff"))},
        {QStringLiteral("width"), 1280}, {QStringLiteral("height"), 720},
        {QStringLiteral("shape_pencil"),
         QJsonObject{{QStringLiteral("line_width"), 3}, {QStringLiteral("is_use_tablet"), true},
                     {QStringLiteral("points"),
                      QJsonArray{QJsonObject{{QStringLiteral("x"), 5}, {QStringLiteral("y"), 6},
                                             {QStringLiteral("width"), 0.5}, {QStringLiteral("time"), QStringLiteral("77")}},
                                 xy(50, 60)}}}}};
    // A colour of two bytes and a text of one point.
    const QJsonObject shortText{
        {QStringLiteral("type"), 9}, {QStringLiteral("color"), b64(QByteArray::fromHex("ff80"))},
        {QStringLiteral("text_pencil"),
         QJsonObject{{QStringLiteral("font"), b64("12")}, {QStringLiteral("content"), QStringLiteral("a = F / m")},
                     {QStringLiteral("points"), QJsonArray{xy(10, 20)}}}}};
    // Filled by a row's act and read by the check of the same row, both through references. They
    // are declared outside the table because the lambdas outlive the expression that creates them.
    QString ownStroke, ownText, ownBoardStroke;

    struct Case
    {
        const char *what;
        kodec::MsgType type;
        std::function<void()> act;
        // The lambda uses ASSERT, which returns from the lambda and not from the test. After a
        // failed check the loop still compares the row's log entry and goes on to the next row.
        std::function<void(const Delivery &)> check; // null: the type makes no record here
        QJsonObject report;                           // the dispatch's record; empty: none
    };
    const Case cases[] = {
        {"the room's courseware, with the current one's pages from the list", kodec::GET_PPT_INFO_RES,
         [&] {
             // Gives the room a current courseware whose own page count is 12, while the service's
             // list has 15 for the same id. The difference is deliberate: it shows which of the
             // two the record takes.
             call("set_room", {{QStringLiteral("current_ppt"),
                                QJsonObject{{QStringLiteral("current_id"), QStringLiteral("ppt-501")},
                                            {QStringLiteral("current_name"), QStringLiteral("Forces and motion")},
                                            {QStringLiteral("current_page"), 2}, {QStringLiteral("current_step"), 1},
                                            {QStringLiteral("current_width"), 1280}, {QStringLiteral("current_height"), 720},
                                            {QStringLiteral("current_page_count"), 12},
                                            {QStringLiteral("current_inner_index"), 0},
                                            {QStringLiteral("current_ppt_type"), 0}}}});
             link->broadGetPptInfo();
         },
         [](const Delivery &d) {
             const getPptInfo *info = d.as<getPptInfo>();
             // as() must yield the expected record type before any field is read. This check,
             // repeated in each row, keeps a wrong type from becoming a null dereference.
             ASSERT_NE(info, nullptr);
             EXPECT_EQ(info->current_id, QStringLiteral("ppt-501"));
             EXPECT_EQ(info->current_name, QStringLiteral("Forces and motion"));
             EXPECT_EQ(info->current_page, 2);
             EXPECT_EQ(info->current_step, 1);
             EXPECT_EQ(info->width, 1280);
             EXPECT_EQ(info->height, 720);
             EXPECT_EQ(info->page_count, 15) << "the list's count, not current_page_count";
             // Here the base address arrives complete. This differs from the interactive
             // courseware further down, whose address is joined to the configured host.
             EXPECT_EQ(info->base_url, QStringLiteral("https://courseware.classroom.local/ppt/"));
             ASSERT_EQ(info->ppts.size(), 2);
             EXPECT_EQ(info->ppts.at(1).ppt_id, QStringLiteral("ppt-502"));
             EXPECT_EQ(info->ppts.at(1).ppt_name, QStringLiteral("Newton's laws"));
             EXPECT_EQ(info->ppts.at(1).page_count, 8);
             EXPECT_EQ(info->ppts.at(1).height, 768);
             EXPECT_EQ(info->ppts.at(1).width, 1024);
             // Entries of the list carry no current page, so page_num keeps its 0. The current
             // page is found in the record's own current_page.
             EXPECT_EQ(info->ppts.at(1).page_num, 0);
         },
         report(QStringLiteral("GET_PPT_INFO_RES"), 61)},
        {"the answer to a page change carries the caller's number", kodec::CHANGE_PPT_PAGE_RES,
         [&] {
             // Sends a name, a size and a selector with the page change. The check below then
             // shows that the record of the answer takes none of the three.
             link->broadPptChange(QStringLiteral("ppt-502"), 4, 1, 1024, 768, 8, QStringLiteral("Newton's laws"), 0, 0,
                                  QStringLiteral("ppt-change-7"), QStringLiteral("#s4"));
         },
         [](const Delivery &d) {
             const changePptPage *change = d.as<changePptPage>();
             ASSERT_NE(change, nullptr);
             // The caller's number comes back in extra, which is how the caller knows which of its
             // page changes was answered.
             EXPECT_EQ(change->extra, QStringLiteral("ppt-change-7"));
             EXPECT_EQ(change->ppt_id, QStringLiteral("ppt-502"));
             EXPECT_EQ(change->page_num, 4);
             EXPECT_EQ(change->page_step, 1);
             EXPECT_EQ(change->page_count, 8);
             EXPECT_EQ(change->width, 0) << "the answer's size is not read";
             EXPECT_EQ(change->dom_selector, QString());
             EXPECT_EQ(change->ppt_name, QString());
         },
         report(QStringLiteral("CHANGE_PPT_PAGE_RES"), 131)},
        {"the assistant turns the page", kodec::CHANGE_PPT_PAGE_BROADCAST,
         [&] {
             // The step of 2 set here remains the step of page 3. The page's element list, the
             // list after the clear and the animation step query further down each expect it.
             play(assistant, kodec::CHANGE_PPT_PAGE_REQ,
                  {{QStringLiteral("change_ppt_page"),
                                 QJsonObject{{QStringLiteral("ppt_id"), QStringLiteral("ppt-501")}, {QStringLiteral("page_num"), 3},
                                             {QStringLiteral("page_step"), 2}, {QStringLiteral("original_width"), 1280},
                                             {QStringLiteral("original_height"), 720}, {QStringLiteral("page_count"), 15},
                                             {QStringLiteral("dom_selector"), QStringLiteral("#s3")},
                                             {QStringLiteral("ppt_name"), QStringLiteral("Forces and motion")}}}});
         },
         [](const Delivery &d) {
             const changePptPage *change = d.as<changePptPage>();
             ASSERT_NE(change, nullptr);
             EXPECT_EQ(change->ppt_id, QStringLiteral("ppt-501"));
             EXPECT_EQ(change->page_num, 3);
             EXPECT_EQ(change->page_step, 2);
             EXPECT_EQ(change->page_count, 15);
             EXPECT_EQ(change->width, 1280);
             EXPECT_EQ(change->height, 720);
             EXPECT_EQ(change->dom_selector, QStringLiteral("#s3"));
             // The name was sent but is not taken into the record, although the size and the
             // selector are. extra is empty because the change was not this client's request.
             EXPECT_EQ(change->ppt_name, QString());
             EXPECT_EQ(change->extra, QString());
         },
         report(QStringLiteral("CHANGE_PPT_PAGE_BROADCAST"), 132)},
        {"the answer to an own stroke", kodec::PENCIL_RES,
         [&] {
             device_struct stroke = pageStroke();
             // pageStroke() has inner index 2. At 0 the stroke joins the list the assistant draws
             // into, which is what makes the ids and the list contents below come out as expected.
             stroke.inner_index = 0;
             ownStroke = link->broadBoard(stroke);
         },
         [&](const Delivery &d) {
             const device_struct *answer = d.as<device_struct>();
             ASSERT_NE(answer, nullptr);
             EXPECT_FALSE(ownStroke.isEmpty());
             // The number returned by the builder ties the answer to the stroke. Apart from it the
             // record holds the new id and the kind, and the rest stays at defaults, such as an
             // invalid colour and no points. The caller must take those from its own copy.
             EXPECT_EQ(answer->msg_no, ownStroke);
             EXPECT_EQ(answer->pencil_id, 1) << "the service's first on the page";
             EXPECT_EQ(answer->type, 3);
             EXPECT_EQ(answer->ppt_id, QString());
             EXPECT_FALSE(answer->color.isValid());
             EXPECT_TRUE(answer->points.isEmpty());
         },
         report(QStringLiteral("PENCIL_RES"), 151, {{QStringLiteral("type"), 3}})},
        {"the answer to an own text", kodec::PENCIL_RES,
         [&] { ownText = link->broadBoard(pageText(14)); },
         [&](const Delivery &d) {
             // Kind 9 makes a text record where the stroke gave a device_struct, although both
             // answers have the same message type. A processor has to look at the kind before it
             // casts.
             const text_struct *answer = d.as<text_struct>();
             ASSERT_NE(answer, nullptr);
             EXPECT_EQ(answer->msg_no, ownText);
             // Texts and strokes share one numbering on a page, so the text follows the stroke's
             // 1.
             EXPECT_EQ(answer->pencil_id, 2);
             EXPECT_EQ(answer->type, 9);
             EXPECT_EQ(answer->content, QString());
         },
         report(QStringLiteral("PENCIL_RES"), 151, {{QStringLiteral("type"), 9}})},
        {"the assistant's arrow", kodec::PENCIL_BROADCAST, [&] { drawOnPage(arrow); },
         [](const Delivery &d) {
             const device_struct *shape = d.as<device_struct>();
             ASSERT_NE(shape, nullptr);
             EXPECT_EQ(shape->type, 8);
             EXPECT_EQ(shape->pencil_id, 3);
             EXPECT_EQ(shape->ppt_id, QStringLiteral("ppt-501"));
             EXPECT_EQ(shape->page_num, 3);
             EXPECT_EQ(shape->width, 1280);
             EXPECT_EQ(shape->height, 720);
             // The four colour bytes are read as red, green, blue and alpha, the order in which
             // this client sends them.
             EXPECT_EQ(shape->color, QColor(10, 20, 30, 255));
             EXPECT_EQ(shape->line_width, 3.0);
             EXPECT_TRUE(shape->is_use_tablet);
             ASSERT_EQ(shape->points.size(), 2);
             EXPECT_EQ(shape->points.at(0).x, 5.0);
             EXPECT_EQ(shape->points.at(0).y, 6.0);
             EXPECT_EQ(shape->points.at(0).pressure, 0.5f);
             EXPECT_EQ(shape->points.at(0).time, 77);
             EXPECT_EQ(shape->points.at(1).x, 50.0);
             // The element belongs to someone else, so there is no request of this client's to
             // match and the number stays empty.
             EXPECT_EQ(shape->msg_no, QString());
         },
         report(QStringLiteral("PENCIL_BROADCAST"), 152, {{QStringLiteral("pencil_type"), 8}})},
        {"a kind 5 element is a shape", kodec::PENCIL_BROADCAST, [&] { drawOnPage({{QStringLiteral("type"), 5}}); },
         [](const Delivery &d) {
             // The element was sent with a kind and a page but no shape part. It still becomes a
             // device_struct, so a missing shape is not a reason to drop it.
             ASSERT_NE(d.as<device_struct>(), nullptr);
             EXPECT_EQ(d.as<device_struct>()->type, 5);
         },
         report(QStringLiteral("PENCIL_BROADCAST"), 152, {{QStringLiteral("pencil_type"), 5}})},
        {"a short colour and a text of one point", kodec::PENCIL_BROADCAST, [&] { drawOnPage(shortText); },
         [](const Delivery &d) {
             const text_struct *text = d.as<text_struct>();
             ASSERT_NE(text, nullptr);
             // The colour arrived as two bytes, ff 80. They fill red with 255 and green with 128;
             // the missing blue reads as 0 and the missing alpha as 255, so a short colour stays
             // visible.
             EXPECT_EQ(text->color, QColor(255, 128, 0, 255));
             // A rectangle needs both corners. With a single point the record keeps a null one,
             // even though that point was (10, 20).
             EXPECT_TRUE(text->rect.isNull());
             EXPECT_EQ(text->font.pointSizeF(), 12.0);
             EXPECT_EQ(text->content, QStringLiteral("a = F / m"));
             EXPECT_EQ(text->pencil_id, 5);
         },
         report(QStringLiteral("PENCIL_BROADCAST"), 152, {{QStringLiteral("pencil_type"), 9}})},
        {"a kind 12 element makes no record", kodec::PENCIL_BROADCAST, [&] { drawOnPage({{QStringLiteral("type"), 12}}); },
         nullptr, report(QStringLiteral("PENCIL_BROADCAST"), 152, {{QStringLiteral("pencil_type"), 12}})},
        {"a page's list skips the kinds it does not know", kodec::GET_PENCIL_LIST_RES,
         [&] { link->broadPptImage(3, QStringLiteral("ppt-501"), 0); },
         [](const Delivery &d) {
             const PenList *list = d.as<PenList>();
             ASSERT_NE(list, nullptr);
             // The step belongs to the page and was set when the assistant turned to it, not by
             // the elements in the list.
             EXPECT_EQ(list->current_step, 2) << "the page's step";
             QList<int> kinds, ids;
             for (const board_struct *e : list->pens) {
                 kinds << e->type;
                 ids << e->pencil_id;
                 EXPECT_EQ(e->ppt_id, QStringLiteral("ppt-501"));
                 EXPECT_EQ(e->page_num, 3);
             }
             // The order in which the elements were drawn. The kind 12 element is missing between
             // the service and this list, just as it made no record when it was broadcast.
             EXPECT_EQ(kinds, (QList<int>{3, 9, 8, 5, 9}));
             EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5}));
             // The own stroke as it went out: truncated, line width 2.
             const auto *stroke = dynamic_cast<const device_struct *>(list->pens.at(0));
             // The list stores pointers to the common base type, so the cast confirms which
             // concrete record was made for kind 3 before the points are read.
             ASSERT_NE(stroke, nullptr);
             ASSERT_EQ(stroke->points.size(), 2);
             EXPECT_EQ(stroke->points.at(0).x, 10.0);
             EXPECT_EQ(stroke->points.at(0).y, -10.0);
             // The time survived the way out and back with all its bits, which a 32-bit field on
             // either side would have reduced to 0.
             EXPECT_EQ(stroke->points.at(1).time, 4294967296);
             EXPECT_EQ(stroke->line_width, 2.0);
             EXPECT_EQ(stroke->color, QColor(255, 0, 0, 128));
             const auto *text = dynamic_cast<const text_struct *>(list->pens.at(1));
             ASSERT_NE(text, nullptr);
             // The rectangle is rebuilt from the corners (10, 20) and (109, 49). Since both are
             // inside it, the width is 109 - 10 + 1 = 100 and the height 49 - 20 + 1 = 30, the
             // size it had before it was sent.
             EXPECT_EQ(text->rect, QRect(10, 20, 100, 30));
             EXPECT_EQ(text->font.pointSizeF(), 14.0);
             EXPECT_EQ(text->content, QStringLiteral("F = m a, 力"));
         },
         report(QStringLiteral("GET_PENCIL_LIST_RES"), 71)},
        {"a page's list after a pencil id", kodec::GET_PENCIL_LIST_RES,
         [&] { link->broadPptImageAdd(QStringLiteral("ppt-501"), 3, 4, 0); },
         [](const Delivery &d) {
             const PenList *list = d.as<PenList>();
             ASSERT_NE(list, nullptr);
             // The start id is exclusive: asking from 4 gives element 5 but not 4 itself. A caller
             // can therefore pass the highest id it already holds without getting that element
             // twice.
             ASSERT_EQ(list->pens.size(), 1);
             EXPECT_EQ(list->pens.first()->pencil_id, 5);
         },
         report(QStringLiteral("GET_PENCIL_LIST_RES"), 71)},
        {"the answer to a clear is its kind alone", kodec::PENCIL_RES,
         [&] { link->broadClearPens(QStringLiteral("ppt-501"), 3, 0); },
         [](const Delivery &d) {
             const device_struct *clear = d.as<device_struct>();
             ASSERT_NE(clear, nullptr);
             EXPECT_EQ(clear->type, 10);
             // A clear makes no element, so it gets no id, and the record has no number either.
             // The caller cannot match this answer by msg_no and has to go by kind 10.
             EXPECT_EQ(clear->pencil_id, 0);
             EXPECT_EQ(clear->msg_no, QString());
         },
         report(QStringLiteral("PENCIL_RES"), 151, {{QStringLiteral("type"), 10}})},
        {"a cleared page's list is empty", kodec::GET_PENCIL_LIST_RES,
         [&] { link->broadPptImage(3, QStringLiteral("ppt-501"), 0); },
         [](const Delivery &d) {
             ASSERT_NE(d.as<PenList>(), nullptr);
             EXPECT_TRUE(d.as<PenList>()->pens.isEmpty());
             // Clearing removes the elements but leaves the page's animation step as it was.
             EXPECT_EQ(d.as<PenList>()->current_step, 2);
         },
         report(QStringLiteral("GET_PENCIL_LIST_RES"), 71)},
        {"a page's animation step, not reported", kodec::GET_PPT_ANIMATION_CURRENT_STEP_RES,
         [&] { link->getPPTPageStep(QStringLiteral("ppt-501"), 3); },
         [](const Delivery &d) {
             const ppt *step = d.as<ppt>();
             ASSERT_NE(step, nullptr);
             EXPECT_EQ(step->ppt_id, QStringLiteral("ppt-501"));
             EXPECT_EQ(step->page_num, 3);
             // Read through its own request, and it agrees with the step in the element lists. The
             // empty report of this row says that the dispatch logs nothing for this type.
             EXPECT_EQ(step->step, 2);
         },
         {}},
        {"the answer to a board switch", kodec::CHANGE_BOARD_RES, [&] { link->broadSwitchWhiteBoard(4, 720, 1280); },
         [](const Delivery &d) {
             const changeBoard *change = d.as<changeBoard>();
             ASSERT_NE(change, nullptr);
             EXPECT_EQ(change->board_id, 4);
             EXPECT_EQ(change->height, 720);
             EXPECT_EQ(change->width, 1280);
             // Nothing has been drawn on the board yet. When the assistant switches to the same
             // board after four elements, the broadcast says 4.
             EXPECT_EQ(change->max_pencil_id, 0);
         },
         report(QStringLiteral("CHANGE_BOARD_RES"), 571)},
        {"the answer to an own stroke on a board", kodec::ADD_BOARD_PENCIL_RES,
         [&] { ownBoardStroke = link->broadWhiteBoard(4, pageStroke()); },
         [&](const Delivery &d) {
             const device_struct *answer = d.as<device_struct>();
             ASSERT_NE(answer, nullptr);
             EXPECT_EQ(answer->msg_no, ownBoardStroke);
             // Board 4 counts from 1 for itself, although page 3 has already used higher ids. An
             // id is therefore meaningful just together with its page or board.
             EXPECT_EQ(answer->pencil_id, 1);
             EXPECT_EQ(answer->type, 3);
         },
         report(QStringLiteral("ADD_BOARD_PENCIL_RES"), 561)},
        {"the assistant's line on the board", kodec::ADD_BOARD_PENCIL_BORADCAST,
         [&] {
             // The line is sent without colour, line width, pressure or times, so the record must
             // come from the points alone.
             drawOnBoard({{QStringLiteral("type"), 4}, {QStringLiteral("width"), 1280}, {QStringLiteral("height"), 720},
                          {QStringLiteral("shape_pencil"), QJsonObject{{QStringLiteral("points"), QJsonArray{xy(1, 2), xy(3, 4)}}}}});
         },
         [](const Delivery &d) {
             const device_struct *line = d.as<device_struct>();
             ASSERT_NE(line, nullptr);
             EXPECT_EQ(line->type, 4);
             EXPECT_EQ(line->pencil_id, 2);
             EXPECT_EQ(line->page_num, 0) << "a broadcast keeps nothing of its board";
             EXPECT_EQ(line->points.size(), 2);
         },
         report(QStringLiteral("ADD_BOARD_PENCIL_BORADCAST"), 562, {{QStringLiteral("pencil_type"), 4}})},
        {"a kind 12 element on the board makes no record", kodec::ADD_BOARD_PENCIL_BORADCAST,
         [&] { drawOnBoard({{QStringLiteral("type"), 12}}); }, nullptr,
         report(QStringLiteral("ADD_BOARD_PENCIL_BORADCAST"), 562, {{QStringLiteral("pencil_type"), 12}})},
        {"the assistant's text on the board", kodec::ADD_BOARD_PENCIL_BORADCAST,
         [&] { drawOnBoard(shortText); },
         [](const Delivery &d) {
             ASSERT_NE(d.as<text_struct>(), nullptr);
             // The id is 4, not 3: the kind 12 element of the row before made no record here, but
             // the service stored it and gave it an id.
             EXPECT_EQ(d.as<text_struct>()->pencil_id, 4);
         },
         report(QStringLiteral("ADD_BOARD_PENCIL_BORADCAST"), 562, {{QStringLiteral("pencil_type"), 9}})},
        {"the assistant switches to the board", kodec::CHANGE_BOARD_BROADCAST,
         [&] {
             play(assistant, kodec::CHANGE_BOARD_REQ,
                  {{QStringLiteral("change_board"), QJsonObject{{QStringLiteral("board_id"), 4},
                                                                {QStringLiteral("width"), 1280},
                                                                {QStringLiteral("height"), 720}}}});
         },
         [](const Delivery &d) {
             const changeBoard *change = d.as<changeBoard>();
             ASSERT_NE(change, nullptr);
             EXPECT_EQ(change->board_id, 4);
             // The highest id on the board, including that of the kind 12 element, so it can be
             // larger than the number of elements this client knows.
             EXPECT_EQ(change->max_pencil_id, 4);
         },
         report(QStringLiteral("CHANGE_BOARD_BROADCAST"), 572)},
        {"a board's list: the board id as page, every element counted", kodec::GET_BOARD_PENCIL_LIST_RES,
         [&] { link->refreshWhiteBoardAdd(4, 0); },
         [](const Delivery &d) {
             const PenList *list = d.as<PenList>();
             ASSERT_NE(list, nullptr);
             QList<int> kinds;
             for (const board_struct *e : list->pens) {
                 kinds << e->type;
                 // Board elements have no page, so the list puts the board id into page_num. A
                 // single broadcast does not do this, as the row with the assistant's line shows
                 // by its 0.
                 EXPECT_EQ(e->page_num, 4);
             }
             // Three records come out of four stored elements, since kind 12 is skipped. The log
             // entry's pen_size is 4, so it counts what the service sent and not what was turned
             // into records.
             EXPECT_EQ(kinds, (QList<int>{3, 4, 9}));
             EXPECT_EQ(list->current_step, 0);
         },
         report(QStringLiteral("GET_BOARD_PENCIL_LIST_RES"), 581, {{QStringLiteral("pen_size"), 4}})},
        {"the first board's list", kodec::GET_BOARD_PENCIL_LIST_RES, [&] { link->refreshFirstBoardImage(); },
         [](const Delivery &d) {
             ASSERT_NE(d.as<PenList>(), nullptr);
             // The request names no board, and this list is empty although board 4 holds elements.
             // The first board is thus a different one from board 4.
             EXPECT_TRUE(d.as<PenList>()->pens.isEmpty());
         },
         report(QStringLiteral("GET_BOARD_PENCIL_LIST_RES"), 581, {{QStringLiteral("pen_size"), 0}})},
        {"a board undo", kodec::BOARD_PENCIL_UNDO_RES, [&] { link->broadWhiteBoardUndoReq(4, 2); },
         [](const Delivery &d) {
             ASSERT_NE(d.as<undoredores_struct>(), nullptr);
             // The answer brings back the id of the undone element. It is the id the request
             // named, here the assistant's line.
             EXPECT_EQ(d.as<undoredores_struct>()->pencil_id, 2);
         },
         report(QStringLiteral("BOARD_PENCIL_UNDO_RES"), 1291)},
        {"a board redo", kodec::BOARD_PENCIL_REDO_RES, [&] { link->broadWhiteBoardRedoReq(4, 2); },
         [](const Delivery &d) {
             ASSERT_NE(d.as<undoredores_struct>(), nullptr);
             EXPECT_EQ(d.as<undoredores_struct>()->pencil_id, 2);
         },
         report(QStringLiteral("BOARD_PENCIL_REDO_RES"), 1301)},
        {"an own stroke on page 5", kodec::PENCIL_RES,
         [&] {
             device_struct stroke = pageStroke();
             // Page 3 was cleared above, so a fresh page gives the undo and redo rows an element
             // to work on. The inner index of 0 has to agree with the one those two rows pass.
             stroke.page_num = 5;
             stroke.inner_index = 0;
             link->broadBoard(stroke);
         },
         [](const Delivery &d) {
             ASSERT_NE(d.as<device_struct>(), nullptr);
             EXPECT_EQ(d.as<device_struct>()->pencil_id, 1);
         },
         report(QStringLiteral("PENCIL_RES"), 151, {{QStringLiteral("type"), 3}})},
        {"a page undo", kodec::PPT_PENCIL_UNDO_RES, [&] { link->broadPptUndoReq(QStringLiteral("ppt-501"), 5, 1, 0); },
         [](const Delivery &d) {
             ASSERT_NE(d.as<undoredores_struct>(), nullptr);
             EXPECT_EQ(d.as<undoredores_struct>()->pencil_id, 1);
         },
         report(QStringLiteral("PPT_PENCIL_UNDO_RES"), 1271)},
        {"a page redo", kodec::PPT_PENCIL_REDO_RES, [&] { link->broadPptRedoReq(QStringLiteral("ppt-501"), 5, 1, 0); },
         [](const Delivery &d) {
             ASSERT_NE(d.as<undoredores_struct>(), nullptr);
             EXPECT_EQ(d.as<undoredores_struct>()->pencil_id, 1);
         },
         report(QStringLiteral("PPT_PENCIL_REDO_RES"), 1281)},
        {"the courseware's media files", kodec::QUERY_MEDIA_INFO_RES, [&] { link->broadGetMediaInfo(); },
         [](const Delivery &d) {
             const getMediaInfo *media = d.as<getMediaInfo>();
             ASSERT_NE(media, nullptr);
             // The addresses of files and thumbnails arrive once for the whole answer. The entries
             // below hold relative paths, which a player has to append to them.
             EXPECT_EQ(media->play_base_url, QStringLiteral("https://media.classroom.local/"));
             EXPECT_EQ(media->thumbnail_base_url, QStringLiteral("https://media.classroom.local/thumbs/"));
             ASSERT_EQ(media->audios.size(), 1);
             EXPECT_EQ(media->audios.at(0).audio_id, QStringLiteral("a-118"));
             EXPECT_EQ(media->audios.at(0).audio_src, QStringLiteral("a-118.mp3"));
             EXPECT_EQ(media->audios.at(0).audio_name, QStringLiteral("Newton's laws, read aloud"));
             ASSERT_EQ(media->videos.size(), 1);
             const video &v = media->videos.at(0);
             EXPECT_EQ(v.video_id, QStringLiteral("v-301"));
             EXPECT_EQ(v.video_name, QStringLiteral("Falling objects"));
             EXPECT_EQ(v.video_src_high, QStringLiteral("v-301/high.mp4"));
             EXPECT_EQ(v.video_src_low, QStringLiteral("v-301/low.mp4"));
             EXPECT_EQ(v.img_relative_path, QStringLiteral("v-301/thumbs/"));
             EXPECT_EQ(v.thumb_num, 12);
             // The answer's entry sets nothing for this field, so it stays empty.
             EXPECT_EQ(v.video_extra, QString());
         },
         report(QStringLiteral("QUERY_MEDIA_INFO_RES"), 601)},
        {"no media status while nothing plays", kodec::GET_MEDIA_STATUS_LOCATION_RES, [&] { link->broadGetMediaStatus(); },
         nullptr, report(QStringLiteral("GET_MEDIA_STATUS_LOCATION_RES"), 641)},
        {"the media status with the player's rectangle", kodec::GET_MEDIA_STATUS_LOCATION_RES,
         [&] {
             // The first two arguments are the status and the media type, in that order, as the
             // check below reads them back: status 2, type 1. The row before needs a room where
             // nothing plays, so this call must come after it.
             link->broadChangeMediaStatus(2, 1, QStringLiteral("https://media.classroom.local/v-301/high.mp4"), 95,
                                          QStringLiteral("v-301"), QStringLiteral("Falling objects"));
             // The player's rectangle is sent separately from its state. The query afterwards
             // returns both in one record, joined under the same media id.
             link->sendChangeMediaStatus(7, 1, QPoint(10, 20), 300, 200, QStringLiteral("v-301"));
             link->broadGetMediaStatus();
         },
         [](const Delivery &d) {
             const mediaStatus *state = d.as<mediaStatus>();
             ASSERT_NE(state, nullptr);
             EXPECT_EQ(state->media_type, 1);
             EXPECT_EQ(state->status, 2);
             EXPECT_EQ(state->play_time, 95);
             // The value is a time set while the test runs, so the check can ask just that it is
             // present.
             EXPECT_GT(state->created_time, 0u);
             EXPECT_EQ(state->media_id, QStringLiteral("v-301"));
             EXPECT_EQ(state->src_url, QStringLiteral("https://media.classroom.local/v-301/high.mp4"));
             EXPECT_EQ(state->media_name, QStringLiteral("Falling objects"));
             EXPECT_EQ(state->location_type, 7);
             EXPECT_EQ(state->top_left, QPoint(10, 20));
             // This corner is the top left plus the full size, 10 + 300 and 20 + 200. It does not
             // follow QRect, whose inclusive corner would be (309, 219).
             EXPECT_EQ(state->bottom_right, QPoint(310, 220));
             EXPECT_EQ(state->width, 300);
             EXPECT_EQ(state->height, 200);
         },
         report(QStringLiteral("GET_MEDIA_STATUS_LOCATION_RES"), 641)},
        {"the interactive courseware behind the room's host", kodec::COURSEWARE_CONFIG_RES,
         [&] { link->broadGetInteractivePptInfo(); },
         [](const Delivery &d) {
             const getCoursewareInfo *config = d.as<getCoursewareInfo>();
             ASSERT_NE(config, nullptr);
             ASSERT_EQ(config->coursewares.size(), 1);
             const coursewareInfo &cw = config->coursewares.at(0);
             EXPECT_EQ(cw.courseware_id, QStringLiteral("cw-71"));
             // The configured host is put directly in front of the base address the service gave
             // for this courseware.
             EXPECT_EQ(cw.base_url, QStringLiteral("https://courseware.classroom.local/reactive/cw-71/"));
             EXPECT_EQ(cw.page_count, 3);
             // 1.5 can be held exactly in a float, so a plain comparison is enough.
             EXPECT_EQ(cw.aspect_ratio, 1.5f);
             EXPECT_EQ(cw.version_number, 2);
             EXPECT_EQ(cw.pages_with_question, 1);
             EXPECT_EQ(cw.courseware_name, QStringLiteral("Forces quiz"));
             EXPECT_EQ(cw.sequence_number, 1);
             EXPECT_TRUE(cw.is_current_used);
             EXPECT_EQ(cw.extra1, 1);
             ASSERT_EQ(cw.pages.size(), 3);
             EXPECT_EQ(cw.pages.at(0).question_count, 0) << "as the answer gives it";
             const coursewarePageInfo &quiz = cw.pages.at(1);
             EXPECT_EQ(quiz.page_name, QStringLiteral("quiz-1"));
             EXPECT_EQ(quiz.question_count, 2);
             EXPECT_TRUE(quiz.has_question);
             ASSERT_EQ(quiz.questions.size(), 2);
             // Right answers keep their order and a question may have several. The first page
             // above shows a count of 0, so a page without questions is kept in the list as well.
             EXPECT_EQ(quiz.questions.at(1).right_answer, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
             EXPECT_EQ(quiz.questions.at(1).question_type, QStringLiteral("multiple"));
             EXPECT_EQ(quiz.questions.at(1).submit_type, 4);
         },
         report(QStringLiteral("COURSEWARE_CONFIG_RES"), 1631)},
        {"host and base address are joined as they stand", kodec::COURSEWARE_CONFIG_RES,
         [&] {
             // Changes the shared configuration through the reference, and the new host stays in
             // force for the rows that follow. It ends in a slash so that both ways of joining can
             // be seen.
             config.reactive_host = QStringLiteral("https://h.local/");
             // Replaces the room's interactive courseware with two entries that carry an id and an
             // address and nothing else. One address begins with a slash and the other does not.
             call("set_room", {{QStringLiteral("courseware_config"),
                                QJsonArray{QJsonObject{{QStringLiteral("courseware_id"), QStringLiteral("cw-72")},
                                                       {QStringLiteral("base_url"), QStringLiteral("/cw-72")}},
                                           QJsonObject{{QStringLiteral("courseware_id"), QStringLiteral("cw-73")},
                                                       {QStringLiteral("base_url"), QStringLiteral("cw-73/")}}}}});
             link->broadGetInteractivePptInfo();
         },
         [](const Delivery &d) {
             const getCoursewareInfo *config = d.as<getCoursewareInfo>();
             ASSERT_NE(config, nullptr);
             ASSERT_EQ(config->coursewares.size(), 2);
             // Host and address are joined without tidying: one slash from each side makes two.
             // The second entry has no leading slash and comes out with a single one, so the
             // configuration has to supply exactly one.
             EXPECT_EQ(config->coursewares.at(0).base_url, QStringLiteral("https://h.local//cw-72"));
             EXPECT_EQ(config->coursewares.at(1).base_url, QStringLiteral("https://h.local/cw-73/"));
             EXPECT_EQ(config->coursewares.at(1).version_number, 0) << "the answer's, absent";
         },
         report(QStringLiteral("COURSEWARE_CONFIG_RES"), 1631)},
        {"an exercise starts under the caller's number", kodec::COURSEWARE_EXERCISE_START_RES,
         [&] {
             // The values sent here return later: the 30 users in the analysis, page 2 and the 60
             // seconds in the status.
             link->sendCoursewareExerciseStartReq(QStringLiteral("cw-71"), QStringLiteral("https://h.local/cw-71/"), 2, 30,
                                                  {question({QStringLiteral("B")}, QStringLiteral("single"), 1)}, 2, 60,
                                                  QStringLiteral("cwe-start-1"));
         },
         [](const Delivery &d) {
             const coursewareExerciseStartRes *started = d.as<coursewareExerciseStartRes>();
             ASSERT_NE(started, nullptr);
             EXPECT_EQ(started->extra, QStringLiteral("cwe-start-1"));
             // The service chooses the exercise id. The rows for the analysis, the status and the
             // stop name this exercise, so they depend on this row having run.
             EXPECT_EQ(started->courseware_exercise_id, QStringLiteral("cwe-1"));
         },
         report(QStringLiteral("COURSEWARE_EXERCISE_START_RES"), 1641)},
        {"the analysis of a question three students answered", kodec::GET_COURSEWARE_EXERCISE_ANALYSIS_RES,
         [&] {
             // Three students answer question 1, two of them right, and one answers question 0.
             const auto answer = [&](const char *student, int question, int level) {
                 // Sends a report as if it came from the given student. The service tells students
                 // apart by this sender, so each call below uses a different one.
                 play(QString::fromLatin1(student), kodec::COURSEWARE_QUESTION_REPORT_REQ,
                      {{QStringLiteral("courseware_question_report_req"),
                        QJsonObject{{QStringLiteral("courseware_exercise_id"), QStringLiteral("cwe-1")},
                                    {QStringLiteral("question_index"), question},
                                    {QStringLiteral("complete_level"), level}}}});
             };
             // The levels sent for question 1 are 3, 1 and 3, and two answers are expected to
             // count as right. Level 3 therefore counts as correct and level 1 as completed but
             // wrong.
             answer("2001", 1, 3);
             answer("2002", 1, 1);
             answer("2003", 1, 3);
             // An answer to another question of the same exercise. It must not raise the count for
             // question 1, which stays at 3 and not 4.
             answer("2004", 0, 3);
             link->getCoursewareExerciseAnalysisReq(QStringLiteral("cwe-1"), 1);
         },
         [](const Delivery &d) {
             const CoursewareExerciseAnalysis *analysis = d.as<CoursewareExerciseAnalysis>();
             ASSERT_NE(analysis, nullptr);
             EXPECT_EQ(analysis->courseware_exercise_id, QStringLiteral("cwe-1"));
             EXPECT_EQ(analysis->question_index, 1);
             EXPECT_EQ(analysis->completion_count, 3);
             EXPECT_EQ(analysis->correct_count, 2);
             // The number given when the exercise was started, not the number of students who
             // answered.
             EXPECT_EQ(analysis->online_user_count, 30);
             EXPECT_EQ(analysis->extra_count, 0);
             EXPECT_EQ(analysis->extra, QString());
         },
         report(QStringLiteral("GET_COURSEWARE_EXERCISE_ANALYSIS_RES"), 1671)},
        {"the room's exercises with the running one", kodec::GET_COURSEWARE_EXERCISE_STATUS_RES,
         [&] { link->getCoursewareExerciseStatusReq(QStringLiteral("cwe-status-1")); },
         [](const Delivery &d) {
             const CoursewareExerciseStatus *status = d.as<CoursewareExerciseStatus>();
             ASSERT_NE(status, nullptr);
             EXPECT_EQ(status->extra, QStringLiteral("cwe-status-1"));
             // Names the exercise still running. It is empty once the exercise has stopped, as the
             // last row shows, while the list below it keeps the entry.
             EXPECT_EQ(status->unfinished_courseware_exercise_id, QStringLiteral("cwe-1"));
             ASSERT_EQ(status->exercises.size(), 1);
             const coursewareExerciseItem &item = status->exercises.at(0);
             EXPECT_EQ(item.courseware_exercise_id, QStringLiteral("cwe-1"));
             EXPECT_EQ(item.courseware_id, QStringLiteral("cw-71"));
             EXPECT_EQ(item.page_num, 2u);
             EXPECT_EQ(item.countdown_seconds, 60u);
             EXPECT_GT(item.start_time, 0u);
         },
         report(QStringLiteral("GET_COURSEWARE_EXERCISE_STATUS_RES"), 1681)},
        {"the exercise stops under the caller's number", kodec::COURSEWARE_EXERCISE_STOP_RES,
         [&] { link->sendCoursewareExerciseStopReq(QStringLiteral("cwe-1"), QStringLiteral("cwe-stop-1")); },
         [](const Delivery &d) {
             // A stop is answered with the same record type as a start, so the type of the record
             // alone does not tell them apart; the message type does. The exercise id stays empty
             // in this case.
             const coursewareExerciseStartRes *stopped = d.as<coursewareExerciseStartRes>();
             ASSERT_NE(stopped, nullptr);
             EXPECT_EQ(stopped->extra, QStringLiteral("cwe-stop-1"));
             EXPECT_EQ(stopped->courseware_exercise_id, QString());
         },
         report(QStringLiteral("COURSEWARE_EXERCISE_STOP_RES"), 1661)},
        {"no exercise runs any more", kodec::GET_COURSEWARE_EXERCISE_STATUS_RES,
         [&] { link->getCoursewareExerciseStatusReq(QString()); },
         [](const Delivery &d) {
             const CoursewareExerciseStatus *status = d.as<CoursewareExerciseStatus>();
             ASSERT_NE(status, nullptr);
             EXPECT_EQ(status->unfinished_courseware_exercise_id, QString());
             // The stopped exercise is still listed. Whether one is running has to be read from
             // the unfinished id and not from the size of this list.
             EXPECT_EQ(status->exercises.size(), 1);
             EXPECT_TRUE(status->extra.startsWith(QLatin1Char('{'))) << "a new number";
         },
         report(QStringLiteral("GET_COURSEWARE_EXERCISE_STATUS_RES"), 1681)},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rows have already produced deliveries and log entries of the same types.
        // Counting both before the action lets the row recognise what is new.
        const int before = deliveriesOf(c.type).size();
        const int reportsBefore = dispatchReports(c.type).size();
        c.act();
        if (c.check) {
            // Waits for one more delivery than before and stops the test if it does not come,
            // because later rows rely on the state this one should have created.
            ASSERT_TRUE(waitForDeliveries(c.type, before + 1));
            c.check(deliveriesOf(c.type).last());
        } else {
            // With no record to wait for, the log entry is the sign that the message was
            // dispatched. Checking for a delivery earlier would pass simply because nothing had
            // arrived yet. A row without a check therefore needs an expected report, or it would
            // wait the full 10 seconds and fail.
            ASSERT_TRUE(testsupport::waitUntil([&] { return dispatchReports(c.type).size() > reportsBefore; }, 10000));
            EXPECT_EQ(deliveriesOf(c.type).size(), before) << "no record, no processor";
        }
        const QList<QJsonObject> logged = dispatchReports(c.type);
        // An empty expectation means that the count of log entries must not have moved. Otherwise
        // at least one new entry is needed and the latest is compared as a whole.
        if (c.report.isEmpty()) {
            EXPECT_EQ(logged.size(), reportsBefore) << "nothing reported";
        } else {
            ASSERT_GT(logged.size(), reportsBefore);
            EXPECT_EQ(content(logged.last()), c.report);
        }
    }
    // Repeats for the whole session that the animation step answer is not logged, in case an entry
    // was written after its row had finished.
    EXPECT_TRUE(dispatchReports(kodec::GET_PPT_ANIMATION_CURRENT_STEP_RES).isEmpty());
    // The configuration belongs to a singleton that outlives the test, so the host set above would
    // otherwise be carried into whatever runs next in this process.
    config = LiveConfigInfo();
}

// ---------------------------------------------------------------------------------------------

using ClientPPtRoom = ClientTest;

// Connects a second client to the same room and lets this one draw, turn the page, switch the
// board, point and send a screenshot. It then checks both directions: the other client gets the
// broadcasts, and this one gets its answers and no echo of its own actions.
TEST_F(ClientPPtRoom, TheOthersOfTheRoomGetTheElementsPagesBoardsTheLaserPointerAndTheScreenshot)
{
    joinRoom();
    // The assistant's own client, connected beside this one.
    TestOwner peer;
    // The second client is pointed at the test service on this machine, at the same message port,
    // so both end up in one room.
    peer.worker()->setIps({QStringLiteral("127.0.0.1")});
    peer.worker()->setPort(service.messagePort());
    peer.join(QStringLiteral("peer-join"), QStringLiteral("1002"));
    // The peer has to be in the room before anything is sent, since it could otherwise miss the
    // broadcasts the test waits for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return peer.worker()->isJoined(); }));
    // The two broadcast types are registered although none is expected here. Without a processor
    // for them, the checks for their absence at the end would pass for the wrong reason.
    processor(QStringLiteral("P"), {kodec::PENCIL_RES, kodec::PENCIL_BROADCAST, kodec::CHANGE_PPT_PAGE_RES,
                                    kodec::CHANGE_PPT_PAGE_BROADCAST});
    // Waits until the peer holds at least one message of the given type. It searches the whole
    // list each time, so the order of arrival does not matter and the waits below may be written
    // in any order.
    const auto peerGot = [&](int type) {
        return testsupport::waitUntil([&] {
            for (const TestOwner::Received &r : peer.received) {
                if (r.msgType == type)
                    return true;
            }
            return false;
        });
    };

    // Sent with inner index 2, as pageStroke() sets it. The query at the end of the test has to
    // name the same index to find the element.
    const QString number = link->broadBoard(pageStroke());
    link->broadPptChange(QStringLiteral("ppt-501"), 3, 0, 1280, 720, 15, QString(), 0, 0, QStringLiteral("turn-1"), QString());
    link->broadSwitchWhiteBoard(4, 720, 1280);
    link->broadLaserPen(QPoint(640, 360));
    link->sendShotScreenInfo(QStringLiteral("https://upload.classroom.local/shot-3.png"), QStringLiteral("ppt-501"), 3,
                             true, QStringLiteral("screenshot"));
    ASSERT_TRUE(peerGot(kodec::TEACHER_SCREEN_TO_ASSISTANT_RES));
    ASSERT_TRUE(peerGot(kodec::PENCIL_BROADCAST));
    ASSERT_TRUE(peerGot(kodec::CHANGE_PPT_PAGE_BROADCAST));
    ASSERT_TRUE(peerGot(kodec::CHANGE_BOARD_BROADCAST));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !peer.frees.isEmpty(); }));
    QByteArray d(8, Qt::Uninitialized);
    qToLittleEndian<qint32>(640, d.data());
    qToLittleEndian<qint32>(360, d.data() + 4);
    // Compares the whole list, so it asks for exactly one laser frame with x 640 and y 360 and not
    // just for a matching one among several.
    EXPECT_EQ(peer.frees, (QList<QByteArray>{d}));

    // The others got the element with its pencil id, the assistant the screenshot in the
    // teacher's name; this client its answers, not its own broadcasts.
    for (const TestOwner::Received &r : peer.received) {
        if (r.msgType == kodec::TEACHER_SCREEN_TO_ASSISTANT_RES) {
            kodec::ResponsePackage package;
            ASSERT_TRUE(package.ParseFromString(r.serialized));
            // The screenshot's sender is this client's user and its receiver the assistant. It
            // comes to the peer as a response type, though the peer made no request for it.
            EXPECT_EQ(package.head_frame().msg_from_user_id(), "1001");
            EXPECT_EQ(package.head_frame().msg_to_user_id(), "1002");
        }
        if (r.msgType != kodec::PENCIL_BROADCAST)
            continue;
        kodec::ResponsePackage package;
        ASSERT_TRUE(package.ParseFromString(r.serialized));
        // The peer learns the id the service gave the element, the same id the drawer gets in its
        // answer, so both can refer to it in an undo.
        EXPECT_EQ(package.logical_frame().pencil_broadcast().pencil_id(), 1u);
        EXPECT_EQ(package.logical_frame().pencil_broadcast().ppt_id(), "ppt-501");
        EXPECT_EQ(package.head_frame().msg_from_user_id(), "1001");
    }
    // The page change was sent after the stroke, so waiting for its answer leaves time for the
    // stroke's answer, or a stray broadcast of it, to have arrived before the counts below are
    // taken.
    ASSERT_TRUE(waitForDeliveries(kodec::CHANGE_PPT_PAGE_RES));
    EXPECT_EQ(deliveriesOf(kodec::PENCIL_RES).size(), 1);
    // Reads the record through the common base type, which holds the number for strokes and texts
    // alike.
    EXPECT_EQ(deliveriesOf(kodec::PENCIL_RES).first().as<board_struct>()->msg_no, number);
    EXPECT_TRUE(deliveriesOf(kodec::PENCIL_BROADCAST).isEmpty());
    EXPECT_TRUE(deliveriesOf(kodec::CHANGE_PPT_PAGE_BROADCAST).isEmpty());
    // The answer to the page change carries the number passed to broadPptChange, read here from
    // the delivered record's copy.
    EXPECT_EQ(deliveriesOf(kodec::CHANGE_PPT_PAGE_RES).first().copy->extra, QStringLiteral("turn-1"));

    // The service keeps the element for whoever asks later.
    const QJsonObject pens = service.call(QStringLiteral("pens"), {{QStringLiteral("ppt_id"), QStringLiteral("ppt-501")},
                                                                   {QStringLiteral("page_num"), 3},
                                                                   {QStringLiteral("inner_index"), 2}});
    const QJsonArray kept = pens.value(QStringLiteral("pencils")).toArray();
    // One stroke was drawn, and one element is stored under this page and inner index. The page
    // change and the board switch that followed have not removed it.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().toObject().value(QStringLiteral("pencil_id")).toInt(), 1);
    // The board switch is kept as part of the room's state, so someone who asks later learns that
    // board 4 is the current one.
    EXPECT_EQ(pens.value(QStringLiteral("board_id")).toInt(), 4);
}
