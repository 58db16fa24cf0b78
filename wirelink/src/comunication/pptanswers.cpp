// The courseware and whiteboard family's answer handler: pages, elements, boards, media and exercises.
#include "answerchain.h"
#include "pencilcodec.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/changeboard.h>
#include <wirelink/changepptpage.h>
#include <wirelink/coursewareexercise.h>
#include <wirelink/coursewareinfo.h>
#include <wirelink/getmediainfo.h>
#include <wirelink/getpptinfo.h>
#include <wirelink/mediastatus.h>
#include <wirelink/penlist.h>
#include <wirelink/undoredores_struct.h>

#include <QDebug>

namespace {

using answerchain::text;

// The type's name and number, the first two report values of every type but the animation step.
void logType(QList<QVariant> &values, kodec::MsgType type)
{
    // Keys never gets a name for these two values. For a pencil answer the report is name, number,
    // kind, while keys holds just "type", so a reader must pair the keys with the values from the
    // third one on.
    values << QString::fromStdString(kodec::MsgType_Name(type)) << int(type);
}

// Flattens the answer into one heap record, which processMsgPPt hands out through its record
// pointer. The current fields are copied before the list is walked, because the walk may replace
// one of them.
getPptInfo *pptInfo(const kodec::ResponseMessage_GetPptInfo &in)
{
    auto *info = new getPptInfo;
    info->base_url = text(in.base_url());
    info->current_id = text(in.current_id());
    info->current_page = int(in.current_page());
    info->current_step = int(in.current_step());
    info->height = int(in.current_height());
    info->width = int(in.current_width());
    // Stands only when no list entry carries the current id. With a current page count of 10 and a
    // matching entry of 12 pages, the record ends with 12.
    info->page_count = int(in.current_page_count());
    info->inner_index = in.current_inner_index();
    info->ppt_type = int(in.current_ppt_type());
    info->current_name = text(in.current_name());
    info->ppts.reserve(in.ppts_size());
    // The loop does not stop at the match, since all the entries have to reach ppts. Should two
    // entries share the current id, the later one therefore decides page_count.
    for (const kodec::Ppt &entry : in.ppts()) {
        ppt item;
        item.ppt_id = text(entry.ppt_id());
        item.ppt_name = text(entry.ppt_name());
        item.page_count = int(entry.page_num());
        item.height = int(entry.original_height());
        item.width = int(entry.original_width());
        info->ppts.append(item);
        // The list knows the current courseware's pages better than the current fields.
        if (entry.ppt_id() == in.current_id())
            info->page_count = int(entry.page_num());
    }
    return info;
}

// The answer to an own element: its kind, the pencil id the server gave it and the number the
// element was sent under, by which the drawer finds it. A clear's answer is its kind alone.
board_struct *ownElement(quint32 kind, quint32 pencilId, const std::string &msgNo)
{
    // On this path pencilId and msgNo are dropped, so msg_no and pencil_id keep whatever the
    // constructor gave them. Read neither from a clear's record.
    if (kind == quint32(ElementClear)) {
        auto *clear = new device_struct;
        clear->type = ElementClear;
        return clear;
    }
    // A text gets its own struct; every other kind, even a number unknown here, becomes a
    // device_struct. The cast gives both arms of the conditional the common type board_struct,
    // through which the three shared fields are then set.
    board_struct *element = kind == quint32(ElementText) ? static_cast<board_struct *>(new text_struct)
                                                         : new device_struct;
    element->msg_no = text(msgNo);
    element->pencil_id = qint32(pencilId);
    // Since device_struct serves many kinds, the wire's kind is written into the element; the
    // struct alone would not tell them apart.
    element->type = qint32(kind);
    return element;
}

// Elements of other kinds are left out.
template <typename Pencils, typename Read>
PenList *penList(const Pencils &pencils, Read read)
{
    // Serves both the courseware's and the board's elements: the caller supplies the reader for
    // its own pencil type. That reader returns an element, or null for one to be skipped.
    auto *list = new PenList;
    // Room for the largest possible result. Of 5 pencils with 2 unreadable ones, 3 pointers are
    // stored, still in wire order.
    list->pens.reserve(pencils.size());
    for (const auto &pencil : pencils) {
        // The null test keeps empty pointers out of pens, so whoever walks the list gets real
        // elements only.
        if (board_struct *element = read(pencil))
            list->pens.append(element);
    }
    return list;
}

// Copies the four fields that the answer to the own change and the broadcast both use. What just
// one of them needs is added by its case in processMsgPPt after this returns.
changePptPage *pageChange(const kodec::ChangePptPage &in)
{
    auto *change = new changePptPage;
    change->ppt_id = text(in.ppt_id());
    change->page_num = int(in.page_num());
    change->page_step = int(in.page_step());
    change->page_count = int(in.page_count());
    return change;
}

// The answer and the broadcast give identical records here. Unlike a page change, the answer to a
// board change does not carry the number it was sent under.
changeBoard *boardChange(const kodec::ChangeBoard &in)
{
    auto *change = new changeBoard;
    change->board_id = int(in.board_id());
    change->height = int(in.height());
    change->width = int(in.width());
    change->max_pencil_id = int(in.max_pencil_id());
    return change;
}

// Takes the bare id so that undo and redo, on courseware and board alike, can share it. Nothing
// set in the record tells the four apart; the message type does.
undoredores_struct *undoRedo(quint32 pencilId)
{
    auto *answer = new undoredores_struct;
    answer->pencil_id = int(pencilId);
    return answer;
}

// The two base addresses are stored beside the items and not joined to them, so the sources and
// image paths stay as the server sent them. An answer without audios or videos leaves the list in
// question empty.
getMediaInfo *mediaInfo(const kodec::ResponseMessage_QueryMediaInfoRes &in)
{
    auto *info = new getMediaInfo;
    info->play_base_url = text(in.play_base_url());
    info->thumbnail_base_url = text(in.thumbnail_base_url());
    for (const kodec::AudioInfo &a : in.audios()) {
        audio item;
        item.audio_src = text(a.audio_src());
        item.audio_name = text(a.audio_name());
        item.audio_id = text(a.audio_id());
        info->audios.append(item);
    }
    for (const kodec::VideoInfo &v : in.videos()) {
        video item;
        item.video_name = text(v.video_name());
        item.video_src_high = text(v.video_src_high());
        item.video_src_low = text(v.video_src_low());
        item.img_relative_path = text(v.img_relative_path());
        item.thumb_num = int(v.thumb_num());
        item.video_id = text(v.video_id());
        info->videos.append(item);
    }
    return info;
}

// Merges two nested messages, the playing state and the place on the page, into one flat record.
// If either is unset, protobuf hands out its default instance, and the fields taken from it become
// zero or empty.
mediaStatus *mediaState(const kodec::MediaStatusAndLocation &in)
{
    auto *state = new mediaStatus;
    const kodec::MediaStatus &status = in.media_status();
    state->media_type = int(status.type());
    state->status = int(status.status());
    state->play_time = answerchain::truncated(status.play_time());
    state->created_time = status.created_time();
    state->media_id = text(status.media_id());
    state->src_url = text(status.src_url());
    state->media_name = text(status.media_name());
    state->date = in.date();
    const kodec::MediaLocation &location = in.media_location();
    state->location_type = int(location.location_type());
    state->top_left = QPoint(location.point().x(), location.point().y());
    state->width = int(location.width());
    state->height = int(location.height());
    // The corner is the point plus the size: point (100, 50) with size 640 by 360 gives (740,
    // 410). That is one beyond what QRect::bottomRight would return, (739, 409). x and y are
    // widened before the addition, so the sum is not formed in 32 bits; only the result is
    // narrowed.
    state->bottom_right = QPoint(int(qint64(location.point().x()) + location.width()),
                                 int(qint64(location.point().y()) + location.height()));
    return state;
}

// The base address is the answer's; the room's courseware host goes before it in WireLink,
// which holds the user context.
getCoursewareInfo *coursewareConfig(const kodec::ResponseMessage_CoursewareConfigRes &in)
{
    // Builds three levels: coursewares, their pages, the pages' questions. At each level a local
    // item is filled completely, inner list included, and only then appended; appending it earlier
    // would store it without its children.
    auto *config = new getCoursewareInfo;
    config->coursewares.reserve(in.courseware_config_size());
    for (const auto &entry : in.courseware_config()) {
        coursewareInfo info;
        info.courseware_id = text(entry.courseware_id());
        info.base_url = text(entry.base_url());
        info.page_count = int(entry.page_count());
        info.aspect_ratio = entry.aspect_ratio();
        info.version_number = int(entry.version_number());
        info.pages_with_question = int(entry.pages_with_question());
        info.courseware_name = text(entry.courseware_name());
        info.sequence_number = int(entry.sequence_number());
        info.is_current_used = entry.is_current_used();
        for (const auto &page : entry.page_list()) {
            coursewarePageInfo pageInfo;
            pageInfo.page_name = text(page.page_name());
            pageInfo.question_count = int(page.question_count());
            pageInfo.has_question = page.has_question();
            for (const kodec::CoursewareQuestion &question : page.courseware_questions()) {
                coursewareQuestion q;
                // A question may have several right answers, and all are kept in wire order. None
                // at all gives an empty list.
                for (const std::string &answer : question.right_answer())
                    q.right_answer << text(answer);
                q.question_type = text(question.question_type());
                q.submit_type = int(question.submit_type());
                pageInfo.questions.append(q);
            }
            info.pages.append(pageInfo);
        }
        config->coursewares.append(info);
    }
    return config;
}

// The counts are passed on as sent. No rate is worked out here, so a reader who divides by
// completion_count or online_user_count has to allow for zero.
CoursewareExerciseAnalysis *exerciseAnalysis(const kodec::ResponseMessage_GetCoursewareExerciseAnalysisRes &in)
{
    auto *analysis = new CoursewareExerciseAnalysis;
    analysis->courseware_exercise_id = text(in.courseware_exercise_id());
    analysis->question_index = int(in.question_index());
    analysis->completion_count = int(in.completion_count());
    analysis->correct_count = int(in.correct_count());
    analysis->online_user_count = int(in.online_user_count());
    return analysis;
}

// The message number comes in as a separate argument because it belongs to the frame's head, not
// to the answer. It goes into extra, as it does for the page change and for the start and stop of
// an exercise.
CoursewareExerciseStatus *exerciseStatus(const kodec::ResponseMessage_GetCoursewareExerciseStatusRes &in,
                                         const std::string &msgNo)
{
    auto *status = new CoursewareExerciseStatus;
    status->extra = text(msgNo);
    // Empty when the answer leaves it unset. It is not compared with the ids in the list below.
    status->unfinished_courseware_exercise_id = text(in.unfinished_courseware_exercise_id());
    for (const auto &entry : in.courseware_exercise_list()) {
        coursewareExerciseItem item;
        item.courseware_exercise_id = text(entry.courseware_exercise_id());
        item.courseware_id = text(entry.courseware_id());
        item.page_num = entry.page_num();
        item.countdown_seconds = entry.countdown_seconds();
        item.start_time = entry.courseware_exercise_start_time();
        status->exercises.append(item);
    }
    return status;
}

// Picks the message member by the head's type and builds the matching record with new; the caller
// receives the pointer through record. True means a record was made. False means there is none,
// yet the report may already hold values, as for media that does not exist or a broadcast element
// that could not be read.
bool processMsgPPt(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                   Context *&record)
{
    // Cleared before anything else, so that every path returning false leaves null here and not a
    // pointer from an earlier call.
    record = nullptr;
    const kodec::ResponseMessage &message = package.logical_frame();
    const kodec::MsgType type = package.head_frame().msg_type();
    const std::string &msgNo = package.head_frame().msg_no();
    // No case checks that its member is really present. Protobuf getters return defaults for an
    // unset member, so such an answer mostly gives a record of zeros and empty texts.
    switch (type) {
    case kodec::GET_PPT_INFO_RES:
        logType(values, type);
        record = pptInfo(message.get_ppt_info());
        return true;
    case kodec::GET_PENCIL_LIST_RES: {
        logType(values, type);
        const kodec::ResponseMessage_GetPencilList &in = message.get_pencil_list();
        qDebug() << "*************" << in.current_step();
        // The lambda settles which read is meant. It is called in this file with different pencil
        // types and arguments, so its bare name could not be passed as the template's Read.
        PenList *list = penList(in.pencils(), [](const kodec::Pencil &p) { return pencilcodec::read(p); });
        // Held as PenList until the step is set, because record is only a pointer to the base and
        // does not reach current_step.
        list->current_step = qint32(in.current_step());
        record = list;
        return true;
    }
    case kodec::CHANGE_PPT_PAGE_RES: {
        logType(values, type);
        changePptPage *change = pageChange(message.change_ppt_page_res());
        change->extra = text(msgNo); // the number the caller changed the page under
        record = change;
        return true;
    }
    case kodec::CHANGE_PPT_PAGE_BROADCAST: {
        logType(values, type);
        const kodec::ChangePptPage &in = message.change_ppt_page_broadcast();
        changePptPage *change = pageChange(in);
        // The page's original size becomes the record's width and height. Only the broadcast fills
        // these and dom_selector; it leaves extra alone, which only the answer to the caller's own
        // change sets.
        change->width = int(in.original_width());
        change->height = int(in.original_height());
        change->dom_selector = text(in.dom_selector());
        record = change;
        return true;
    }
    case kodec::PENCIL_RES: {
        const kodec::ResponseMessage_PencilRes &in = message.pencil_res();
        record = ownElement(in.type(), in.pencil_id(), msgNo);
        logType(values, type);
        keys << QStringLiteral("type");
        // A qint64 holds any unsigned 32-bit kind, so a large number is not logged as a negative
        // one.
        values << qint64(in.type());
        return true;
    }
    case kodec::PENCIL_BROADCAST: {
        const kodec::Pencil &in = message.pencil_broadcast();
        // May be null for a kind the codec does not read. The report is filled all the same, so
        // the log still shows which kind arrived.
        record = pencilcodec::read(in);
        logType(values, type);
        keys << QStringLiteral("pencil_type");
        values << qint64(in.type());
        return record != nullptr;
    }
    case kodec::ADD_BOARD_PENCIL_RES: {
        const kodec::ResponseMessage_AddBoardPencilRes &in = message.add_board_pencil_res();
        // Built like the answer for a courseware element, but here the kind is not added to the
        // report.
        record = ownElement(in.type(), in.pencil_id(), msgNo);
        logType(values, type);
        return true;
    }
    case kodec::ADD_BOARD_PENCIL_BORADCAST: {
        const kodec::BoardPencil &in = message.add_board_pencil_broadcast();
        record = pencilcodec::read(in);
        logType(values, type);
        keys << QStringLiteral("pencil_type");
        values << qint64(in.type());
        return record != nullptr;
    }
    case kodec::CHANGE_BOARD_RES:
        logType(values, type);
        record = boardChange(message.change_board_res());
        return true;
    case kodec::CHANGE_BOARD_BROADCAST:
        logType(values, type);
        record = boardChange(message.change_board_broadcast());
        return true;
    case kodec::GET_BOARD_PENCIL_LIST_RES: {
        const kodec::ResponseMessage_GetBoardPencilRes &in = message.get_board_pencil_list_res();
        // Taken once from the answer and captured by value, so each element of the list is read
        // with the same board number. The single board broadcast above calls read without one.
        const int boardId = int(in.board_id());
        record = penList(in.pencils(), [boardId](const kodec::BoardPencil &p) { return pencilcodec::read(p, boardId); });
        logType(values, type);
        // Every element received, the skipped ones too.
        keys << QStringLiteral("pen_size");
        // With 12 elements received and 2 skipped, this reports 12 while the record's list holds
        // 10; the difference shows how many were left out.
        values << in.pencils_size();
        return true;
    }
    case kodec::QUERY_MEDIA_INFO_RES:
        logType(values, type);
        record = mediaInfo(message.query_media_info_res());
        return true;
    case kodec::GET_MEDIA_STATUS_LOCATION_RES:
        logType(values, type);
        // Tested before mediaState allocates anything. When there is no media, the caller gets
        // false and a null record instead of a state full of zeros.
        if (message.get_media_status_location_res().isnonemediaexists())
            return false;
        record = mediaState(message.get_media_status_location_res());
        return true;
    case kodec::PPT_PENCIL_UNDO_RES:
        logType(values, type);
        record = undoRedo(message.ppt_pencil_undo_res().pencil_id());
        return true;
    case kodec::PPT_PENCIL_REDO_RES:
        logType(values, type);
        record = undoRedo(message.ppt_pencil_redo_res().pencil_id());
        return true;
    case kodec::BOARD_PENCIL_UNDO_RES:
        logType(values, type);
        record = undoRedo(message.board_pencil_undo_res().pencil_id());
        return true;
    case kodec::BOARD_PENCIL_REDO_RES:
        logType(values, type);
        record = undoRedo(message.board_pencil_redo_res().pencil_id());
        return true;
    case kodec::GET_PPT_ANIMATION_CURRENT_STEP_RES: {
        // The one type of the family that adds nothing to the report.
        const kodec::ResponseMessage_GetPptAnimationCurrentStepRes &in = message.get_ppt_animation_current_step_res();
        // The struct that pptInfo uses for list entries serves here as a record of its own. Only
        // the id, the page and the step are filled; the name, the page count and the sizes are
        // not.
        auto *step = new ppt;
        step->ppt_id = text(in.ppt_id());
        step->page_num = int(in.page_num());
        step->step = int(in.current_step());
        record = step;
        return true;
    }
    case kodec::COURSEWARE_CONFIG_RES:
        logType(values, type);
        record = coursewareConfig(message.courseware_config_res());
        return true;
    case kodec::COURSEWARE_EXERCISE_START_RES: {
        logType(values, type);
        auto *started = new coursewareExerciseStartRes;
        started->extra = text(msgNo);
        started->courseware_exercise_id = text(message.courseware_exercise_start_res().courseware_exercise_id());
        record = started;
        return true;
    }
    case kodec::COURSEWARE_EXERCISE_STOP_RES: {
        logType(values, type);
        // The start's struct is reused for the stop. Only extra is set, so the stopped exercise
        // has to be found by the message number; courseware_exercise_id stays as constructed.
        auto *stopped = new coursewareExerciseStartRes;
        stopped->extra = text(msgNo);
        record = stopped;
        return true;
    }
    case kodec::GET_COURSEWARE_EXERCISE_ANALYSIS_RES:
        logType(values, type);
        record = exerciseAnalysis(message.get_courseware_exercise_analysis_res());
        return true;
    case kodec::GET_COURSEWARE_EXERCISE_STATUS_RES:
        logType(values, type);
        record = exerciseStatus(message.get_courseware_exercise_status_res(), msgNo);
        return true;
    default:
        // Reached before logType, so a type that is not handled here leaves keys and values
        // exactly as they came in.
        return false;
    }
}

} // namespace

// The handler lives in the unnamed namespace and cannot be named from another source file, so this
// line has to stay here, below its definition.
WIRELINK_ANSWER_FAMILY(PPt, processMsgPPt)
