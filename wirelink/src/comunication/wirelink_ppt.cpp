// WireLink's requests of courseware pages, the whiteboard and courseware exercises, and the laser pointer.
#include <wirelink/wirelink.h>

#include "pencilcodec.h"

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <mirrow/mirrow.h>

#include <QDate>
#include <QtEndian>

#include <functional>

namespace {

// The body of an element of a courseware page, addressed by the element's page fields.
template <typename Element>
std::function<void(kodec::RequestMessage &)> onPage(const Element &element)
{
    // The closure keeps a reference, not a copy, so the element must outlive the returned
    // function. The broadBoard methods meet this by passing their own by-value parameter, which
    // lives until they return.
    return [&element](kodec::RequestMessage &body) {
        kodec::Pencil *pencil = body.mutable_pencil();
        pencil->set_page_num(quint32(element.page_num));
        pencil->set_ppt_id(element.ppt_id.toStdString());
        pencil->set_inner_index(element.inner_index);
        // Only the address is written here; what the element itself holds is left to
        // pencilcodec::write, which takes strokes and texts alike, and so one template serves
        // both.
        pencilcodec::write(element, pencil);
    };
}

// The body of an element of a board; the element's page fields stay out.
template <typename Element>
std::function<void(kodec::RequestMessage &)> onBoard(int boardId, const Element &element)
{
    // The board id is copied into the closure but the element is only referenced, so the same
    // lifetime rule holds as in onPage.
    return [boardId, &element](kodec::RequestMessage &body) {
        kodec::BoardPencil *pencil = body.mutable_add_board_pencil();
        pencil->set_board_id(quint32(boardId));
        pencilcodec::write(element, pencil);
    };
}

// An undo or redo names one element of a page or of a board; the undo and the redo are messages
// of their own with the same fields.
template <typename PageElement>
void addressPageElement(PageElement *element, const QString &pptId, int pageNum, int pencilId, int innerIndex)
{
    element->set_ppt_id(pptId.toStdString());
    element->set_page_num(quint32(pageNum));
    element->set_pencil_id(quint32(pencilId));
    element->set_inner_index(innerIndex);
}

// Two numbers are enough on a board: it has no courseware id, page or inner index to tell apart.
template <typename BoardElement>
void addressBoardElement(BoardElement *element, int boardId, int pencilId)
{
    element->set_board_id(quint32(boardId));
    element->set_pencil_id(quint32(pencilId));
}

// The inner index is left out of the report, so elements that differ only in it give the same
// three pairs, although their requests differ.
QList<QPair<QString, QVariant>> pageElementReport(const QString &pptId, int pageNum, int pencilId)
{
    return {{QStringLiteral("pptid"), pptId}, {QStringLiteral("pagenum"), pageNum}, {QStringLiteral("pencilid"), pencilId}};
}

QList<QPair<QString, QVariant>> boardElementReport(int boardId, int pencilId)
{
    return {{QStringLiteral("boardid"), boardId}, {QStringLiteral("pencilid"), pencilId}};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Elements

QString WireLink::broadBoard(device_struct element)
{
    // Sends of new elements set onlyWhenConnected; the undos, redos and clears further down use
    // the plain form and keep the default.
    RequestVariant connected;
    connected.onlyWhenConnected = true;
    // The text that sendRequest returns goes straight back to the caller. onPage(element) refers
    // to this method's own copy of the element, which stays alive throughout the call.
    return sendRequest(connected, kodec::PENCIL_REQ, onPage(element),
                       {{QStringLiteral("ppt_nnum"), element.page_num},
                        {QStringLiteral("ppt_ID"), element.ppt_id},
                        {QStringLiteral("width"), element.line_width}});
}

QString WireLink::broadBoard(text_struct element)
{
    RequestVariant connected;
    connected.onlyWhenConnected = true;
    // Texts share the message type PENCIL_REQ with strokes, so the last argument names this call
    // apart from the other overload. The width reported is the text's own width, where the stroke
    // overload reports its line width.
    return sendRequest(connected, kodec::PENCIL_REQ, onPage(element),
                       {{QStringLiteral("ppt_nnum"), element.page_num},
                        {QStringLiteral("ppt_id"), element.ppt_id},
                        {QStringLiteral("width"), element.width}},
                       QStringLiteral("PENCIL_REQ text"));
}

QString WireLink::broadWhiteBoard(int boardId, device_struct element)
{
    RequestVariant connected;
    connected.onlyWhenConnected = true;
    // No pairs are passed, so neither the board id nor the element's fields are handed over for
    // the report, unlike the page overloads.
    return sendRequest(connected, kodec::ADD_BOARD_PENCIL_REQ, onBoard(boardId, element));
}

QString WireLink::broadWhiteBoard(int boardId, text_struct element)
{
    RequestVariant connected;
    connected.onlyWhenConnected = true;
    // The empty braces hold the place of the report pairs so that the name lands in the parameter
    // after them.
    return sendRequest(connected, kodec::ADD_BOARD_PENCIL_REQ, onBoard(boardId, element), {},
                       QStringLiteral("ADD_BOARD_PENCIL_REQ text"));
}

// ---------------------------------------------------------------------------------------------
// Undo, redo and clears

void WireLink::broadPptUndoReq(QString pptId, int pageNum, int pencilId, int innerIndex)
{
    // The undo is a request of its own that points at an element by its ids; nothing is changed
    // locally in this method.
    sendRequest(
        kodec::PPT_PENCIL_UNDO_REQ,
        [&](kodec::RequestMessage &body) {
            addressPageElement(body.mutable_ppt_pencil_undo_req(), pptId, pageNum, pencilId, innerIndex);
        },
        pageElementReport(pptId, pageNum, pencilId));
}

void WireLink::broadPptRedoReq(QString pptId, int pageNum, int pencilId, int innerIndex)
{
    // Apart from the message type and the member it fills, this mirrors broadPptUndoReq. The name
    // passed last ends in a blank that is part of the text, so an exact comparison has to include
    // it.
    sendRequest(
        kodec::PPT_PENCIL_REDO_REQ,
        [&](kodec::RequestMessage &body) {
            addressPageElement(body.mutable_ppt_pencil_redo_req(), pptId, pageNum, pencilId, innerIndex);
        },
        pageElementReport(pptId, pageNum, pencilId), QStringLiteral("PPT_PENCIL_REDO_REQ "));
}

void WireLink::broadWhiteBoardUndoReq(int boardId, int pencilId)
{
    // The name carries two trailing blanks here and three in the redo below, so the texts differ
    // from the plain message names.
    sendRequest(
        kodec::BOARD_PENCIL_UNDO_REQ,
        [&](kodec::RequestMessage &body) { addressBoardElement(body.mutable_board_pencil_undo_req(), boardId, pencilId); },
        boardElementReport(boardId, pencilId), QStringLiteral("BOARD_PENCIL_UNDO_REQ  "));
}

void WireLink::broadWhiteBoardRedoReq(int boardId, int pencilId)
{
    sendRequest(
        kodec::BOARD_PENCIL_REDO_REQ,
        [&](kodec::RequestMessage &body) { addressBoardElement(body.mutable_board_pencil_redo_req(), boardId, pencilId); },
        boardElementReport(boardId, pencilId), QStringLiteral("BOARD_PENCIL_REDO_REQ   "));
}

void WireLink::broadClearPens(QString pptId, int pageNum, int innerIndex)
{
    // A clear travels as one more element: the same message type and member as a stroke, with the
    // type ElementClear and no call to pencilcodec::write. The page address must match the one the
    // strokes were sent with, inner index included, or another page is named.
    sendRequest(
        kodec::PENCIL_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::Pencil *clear = body.mutable_pencil();
            clear->set_ppt_id(pptId.toStdString());
            clear->set_page_num(quint32(pageNum));
            clear->set_inner_index(innerIndex);
            clear->set_type(ElementClear);
        },
        {{QStringLiteral("pptID"), pptId}, {QStringLiteral("page_num"), pageNum}});
}

void WireLink::broadClearWhiteBoardPens(int boardId)
{
    // The board's clear follows the same pattern with the board id as its whole address, since
    // ADD_BOARD_PENCIL_REQ also carries clears.
    sendRequest(
        kodec::ADD_BOARD_PENCIL_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::BoardPencil *clear = body.mutable_add_board_pencil();
            clear->set_board_id(quint32(boardId));
            clear->set_type(ElementClear);
        },
        {{QStringLiteral("ID"), boardId}});
}

// ---------------------------------------------------------------------------------------------
// Boards

void WireLink::refreshWhiteBoardAdd(int boardId, int startPencilId)
{
    // Board id and start element are both plain ints, so swapped arguments still compile and would
    // ask for another board.
    sendRequest(
        kodec::GET_BOARD_PENCIL_LIST_REQ,
        [&](kodec::RequestMessage &body) {
            auto *list = body.mutable_get_board_pencil_list();
            list->set_board_id(quint32(boardId));
            list->set_start_pencil_id(quint32(startPencilId));
        },
        {{QStringLiteral("board_id"), boardId}, {QStringLiteral("pencil_id"), startPencilId}});
}

void WireLink::refreshFirstBoardImage()
{
    // The empty member asks for board 0 from its first element.
    sendRequest(kodec::GET_BOARD_PENCIL_LIST_REQ,
                [](kodec::RequestMessage &body) { body.mutable_get_board_pencil_list(); });
}

// Height comes before width here, while broadPptChange takes width first. All three parameters are
// ints, so the compiler will not notice a wrong order.
void WireLink::broadSwitchWhiteBoard(int boardId, int height, int width)
{
    sendRequest(
        kodec::CHANGE_BOARD_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::ChangeBoard *change = body.mutable_change_board();
            change->set_board_id(quint32(boardId));
            change->set_height(quint32(height));
            change->set_width(quint32(width));
        },
        {{QStringLiteral("board_id"), boardId}, {QStringLiteral("height"), height}, {QStringLiteral("width"), width}});
}

void WireLink::broadLaserPen(QPoint position)
{
    // The pointer position does not pass through sendRequest: it is packed into a Free message on
    // the heap and leaves by a signal, without a report. Nothing here deletes the message, so its
    // release falls to whoever receives the signal.
    auto *free = new kodec::Free;
    free->set_tp(kodec::Free_Type_LASERPEN);
    // A Julian day is a running count of whole days, so the value stays the same all day; 1
    // January 2000 is 2451545.
    free->set_ct(QDate::currentDate().toJulianDay());
    // x, then y, each 32 bits little-endian.
    char d[8];
    // Position (300, 5) becomes the bytes 2C 01 00 00 05 00 00 00. The signed type keeps negative
    // coordinates, -1 being FF FF FF FF, and the fixed byte order makes the result the same on
    // every machine.
    qToLittleEndian<qint32>(position.x(), d);
    qToLittleEndian<qint32>(position.y(), d + 4);
    // The length must be given because the bytes usually contain zeros: read as a C string, the
    // example above would end after 2C 01.
    free->set_d(d, sizeof d);
    emit sendLaserPen(free);
}

// ---------------------------------------------------------------------------------------------
// Courseware pages

void WireLink::broadPptChange(QString pptId, int pageNum, int step, int width, int height, int pageCount,
                              QString pptName, int innerIndex, int pptType, QString msgNo, QString domSelector)
{
    // The caller chooses the message number, so that it can recognise the answer to this very page
    // change.
    RequestVariant numbered;
    numbered.msgNo = msgNo.toStdString();
    sendRequest(
        numbered, kodec::CHANGE_PPT_PAGE_REQ,
        [&](kodec::RequestMessage &body) {
            // The body holds more than the report: inner index and courseware type are set here
            // but have no pair below.
            kodec::ChangePptPage *change = body.mutable_change_ppt_page();
            change->set_ppt_id(pptId.toStdString());
            change->set_page_num(quint32(pageNum));
            change->set_page_step(quint32(step));
            change->set_original_width(quint32(width));
            change->set_original_height(quint32(height));
            change->set_page_count(quint32(pageCount));
            change->set_ppt_name(pptName.toStdString());
            change->set_dom_selector(domSelector.toStdString());
            change->set_inner_index(innerIndex);
            // An open enum: a type it does not name goes out as it is.
            change->set_ppt_type(kodec::PptType(pptType));
        },
        {{QStringLiteral("pptid"), pptId},
         {QStringLiteral("gopptpage"), pageNum},
         {QStringLiteral("gopptstep"), step},
         {QStringLiteral("width"), width},
         {QStringLiteral("height"), height},
         {QStringLiteral("page_count"), pageCount},
         {QStringLiteral("name"), pptName},
         {QStringLiteral("domselector"), domSelector}});
}

void WireLink::broadPptImage(int pageNum, QString pptId, int innerIndex)
{
    // No start element is set, which sets this apart from broadPptImageAdd; both use the same
    // message type and member.
    sendRequest(
        kodec::GET_PENCIL_LIST_REQ,
        [&](kodec::RequestMessage &body) {
            auto *list = body.mutable_get_pencil_list();
            list->set_ppt_id(pptId.toStdString());
            list->set_page_num(quint32(pageNum));
            list->set_inner_index(innerIndex);
        },
        {{QStringLiteral("page_num"), pageNum}, {QStringLiteral("pptID"), pptId}});
}

void WireLink::broadPptImageAdd(QString pptId, int pageNum, int startPencilId, int innerIndex)
{
    // The start element and the inner index are neighbouring ints, so take care with their order
    // at the call. The courseware id is reported as "pageID" here but as "pptID" in broadPptImage,
    // which matters when searching reports for both.
    sendRequest(
        kodec::GET_PENCIL_LIST_REQ,
        [&](kodec::RequestMessage &body) {
            auto *list = body.mutable_get_pencil_list();
            list->set_ppt_id(pptId.toStdString());
            list->set_page_num(quint32(pageNum));
            list->set_start_pencil_id(quint32(startPencilId));
            list->set_inner_index(innerIndex);
        },
        {{QStringLiteral("pageID"), pptId}, {QStringLiteral("page_num"), pageNum},
         {QStringLiteral("pencil_id"), startPencilId}});
}

void WireLink::getPPTPageStep(QString pptId, int pageNum)
{
    // Courseware id and page number go into the body only; no pairs are given for the report.
    sendRequest(kodec::GET_PPT_ANIMATION_CURRENT_STEP_REQ, [&](kodec::RequestMessage &body) {
        auto *step = body.mutable_get_ppt_animation_current_step_req();
        step->set_ppt_id(pptId.toStdString());
        step->set_page_num(quint32(pageNum));
    });
}

void WireLink::broadGetPptInfo()
{
    // The token alone: the server answers by the message type.
    sendRequest(kodec::GET_PPT_INFO_REQ, nullptr);
}

void WireLink::broadGetInteractivePptInfo()
{
    // There is neither a body to fill nor a pair to report; both places are still filled so that
    // the name, with its trailing blank, reaches the last parameter.
    sendRequest(kodec::COURSEWARE_CONFIG_REQ, nullptr, {}, QStringLiteral("COURSEWARE_CONFIG_REQ "));
}

void WireLink::putCoursewareHost(getCoursewareInfo &config)
{
    // Joined as they stand: the host and the base address bring their own slashes.
    const QString host = Mirrow::getInstance()->m_liveConfigInfo.reactive_host;
    // The list is changed in place, so this must run once per config: with host "h/", the base
    // "c/1/" becomes "h/c/1/", and a second call would make it "h/h/c/1/". The host is read at the
    // time of the call, so the live config has to be filled in before.
    for (coursewareInfo &courseware : config.coursewares)
        courseware.base_url.prepend(host);
}

// ---------------------------------------------------------------------------------------------
// Courseware exercises and the screenshot

void WireLink::sendCoursewareExerciseStartReq(QString coursewareId, QString coursewareUrl, int questionCount,
                                              int onlineUserCount, const QVector<coursewareQuestion> &questions,
                                              int pageNum, int countdownSeconds, QString msgNo)
{
    RequestVariant numbered;
    numbered.msgNo = msgNo.toStdString();
    sendRequest(
        numbered, kodec::COURSEWARE_EXERCISE_START_REQ,
        [&](kodec::RequestMessage &body) {
            // All of the exercise goes into this one message, questions included, so the request
            // depends on no earlier one from this method.
            auto *start = body.mutable_courseware_exercise_start_req();
            start->set_courseware_id(coursewareId.toStdString());
            start->set_courseware_url(coursewareUrl.toStdString());
            // The count as the caller gives it, whatever the list's length.
            start->set_questions_count(quint32(questionCount));
            start->set_online_user_count(quint32(onlineUserCount));
            // Questions are appended in list order, and an empty list simply adds none, while the
            // count above still goes out as given.
            for (const coursewareQuestion &question : questions) {
                kodec::CoursewareQuestion *out = start->add_courseware_questions();
                out->set_question_type(question.question_type.toStdString());
                out->set_submit_type(kodec::CoursewareExerciseSubmitType(question.submit_type));
                // Every right answer becomes an entry of its own, so a question may have several,
                // or none at all.
                for (const QString &answer : question.right_answer)
                    out->add_right_answer(answer.toStdString());
            }
            start->set_page_num(quint32(pageNum));
            start->set_countdown_seconds(quint32(countdownSeconds));
        },
        {}, QStringLiteral("COURSEWARE_EXERCISE_START_REQ  "));
}

void WireLink::sendCoursewareExerciseStopReq(QString exerciseId, QString msgNo)
{
    RequestVariant numbered;
    numbered.msgNo = msgNo.toStdString();
    sendRequest(
        numbered, kodec::COURSEWARE_EXERCISE_STOP_REQ,
        [&](kodec::RequestMessage &body) {
            // The exercise is named by its own id, not by the courseware id that the start request
            // sends; the two must not be mixed up.
            body.mutable_courseware_exercise_stop_req()->set_courseware_exercise_id(exerciseId.toStdString());
        },
        {}, QStringLiteral("COURSEWARE_EXERCISE_STOP_REQ  "));
}

void WireLink::getCoursewareExerciseStatusReq(QString msgNo)
{
    // The server answers the status to this member, not to get_courseware_exercise_status_req.
    RequestVariant numbered;
    numbered.msgNo = msgNo.toStdString();
    sendRequest(
        numbered, kodec::GET_COURSEWARE_EXERCISE_STATUS_REQ,
        [](kodec::RequestMessage &body) { body.mutable_check_courseware_exercise_status_req(); });
}

void WireLink::getCoursewareExerciseAnalysisReq(QString exerciseId, int questionIndex)
{
    // This query takes no message number from the caller, unlike the start, stop and status
    // requests; exercise id and question index say what is asked.
    sendRequest(kodec::GET_COURSEWARE_EXERCISE_ANALYSIS_REQ, [&](kodec::RequestMessage &body) {
        auto *analysis = body.mutable_get_courseware_exercise_analysis_req();
        analysis->set_courseware_exercise_id(exerciseId.toStdString());
        analysis->set_question_index(quint32(questionIndex));
    });
}

void WireLink::sendShotScreenInfo(QString screenUrl, QString coursewareId, int page, bool isAutoScreen,
                                  QString description)
{
    // The assistant learns which courseware the page belongs to; an empty text is not sent.
    sendRequest(kodec::TEACHER_SCREEN_TO_ASSISTANT_REQ, [&](kodec::RequestMessage &body) {
        // Address, courseware id and description are all QStrings, so arguments in the wrong order
        // compile without a warning.
        auto *shot = body.mutable_teacher_screen_to_assistant_req();
        shot->set_screen_url(screenUrl.toStdString());
        shot->set_courseware_id(coursewareId.toStdString());
        shot->set_description(description.toStdString());
        shot->set_page(quint32(page));
        shot->set_is_auto_screen(isAutoScreen);
    });
}
