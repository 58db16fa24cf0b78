// The answer handler of the join-room and re-join answers, first in the dispatch's chain.
#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/joinroominfo.h>

namespace {

using answerchain::text;

// What the join-room and the re-join answers both carry: the result and the room's state.
template <typename Answer>
JoinRoomInfo *roomState(const kodec::Result &result, const Answer &answer)
{
    auto *info = new JoinRoomInfo;
    info->code = qint32(result.code());
    info->msg = text(result.msg());
    info->token = text(answer.token());
    info->is_forbidden = answer.is_forbidden();
    info->chat_disabled = answer.chat_disabled();
    info->count_down_wait_time = answer.count_down().wait_time();
    info->count_down_start_time = qint64(answer.count_down().start_time());
    info->date = qint64(answer.date());
    info->live_status = answer.live_status();
    info->ppt_board_status = answer.ppt_board_status();
    return info;
}

JoinRoomInfo *joinRoomRecord(const kodec::ResponsePackage &package)
{
    // A sub-message the answer lacks reads as its defaults.
    const kodec::ResponseMessage_JoinRoom &answer = package.logical_frame().join_room();
    const kodec::LiveInfo &live = answer.live_info();

    JoinRoomInfo *info = roomState(package.result_frame(), answer);
    info->begin_time = qint64(live.begin_time());
    info->end_time = qint64(live.end_time());
    info->course_name = text(live.course_name());
    info->live_seq = live.live_seq();
    info->class_type = live.type();
    info->live_page_not_start = text(answer.live_config_urls().live_page_not_start());
    info->live_page_stoped = text(answer.live_config_urls().live_page_stoped());
    info->provider = live.config().provider();
    info->third_id = text(live.config().third_id());
    info->teacher_pass = text(live.config().stream().teacher_pass());
    info->student_pass = text(live.config().stream().student_pass());
    info->video_source_type = answer.video_source_type();
    for (const qint32 group : answer.groups())
        info->groups << QString::number(group);
    info->subject_type = live.subject_type();
    return info;
}

// Only what a re-join answer carries; the rest keeps its start values.
JoinRoomInfo *reJoinRecord(const kodec::ResponsePackage &package)
{
    return roomState(package.result_frame(), package.logical_frame().re_join());
}

// The records carry the result code, refusals included; what the answers do to the connection
// is WireLink::applyRoomAnswer.
bool processMsgJoinRoom(const kodec::ResponsePackage &package, QStringList &, QList<QVariant> &values,
                        Context *&record)
{
    record = nullptr;
    switch (package.head_frame().msg_type()) {
    case kodec::JOIN_ROOM_RES:
        values << QStringLiteral("JOIN_ROOM_RES") << int(kodec::JOIN_ROOM_RES);
        record = joinRoomRecord(package);
        return true;
    case kodec::RE_JOIN_RES:
        values << QStringLiteral("RE_JOIN_RES") << int(kodec::RE_JOIN_RES);
        record = reJoinRecord(package);
        return true;
    default:
        return false;
    }
}

} // namespace

WIRELINK_ANSWER_FAMILY(JoinRoom, processMsgJoinRoom)
