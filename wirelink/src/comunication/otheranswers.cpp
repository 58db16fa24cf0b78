// The last answer handler of the dispatch's chain: live configuration, course information and class state.
#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/course_info.h>
#include <wirelink/liveconfiginfo.h>

namespace {

using answerchain::text;

// Each handled type returns true from its own case with a newly allocated record, which the caller
// then holds. There is no shared exit, so a new case must set record before it returns.
bool processMsgOther(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                     Context *&record)
{
    record = nullptr;
    const kodec::ResponseMessage &message = package.logical_frame();
    const kodec::MsgType type = package.head_frame().msg_type();
    switch (type) {
    case kodec::GET_LIVE_CONFIG_RES: {
        values << QStringLiteral("GET_LIVE_CONFIG_RES") << int(type);
        const kodec::LiveConfig &config = message.get_live_config_res();
        // The stream items are copied in wire order, each as name, HLS address and RTMP address.
        // That order is positional in the braces, so swapping two of them would still compile.
        auto *info = new LiveConfigInfo;
        for (const kodec::StreamItem &item : config.stream_items())
            info->stream_items.append({text(item.name()), text(item.hls_play_url()), text(item.rtmp_play_url())});
        info->cdn_upload_file_host = text(config.cdn_upload_file_host());
        info->is_assistant_stage_enabled = config.is_assistant_stage_enabled();
        info->reactive_frames_url = text(config.reactive_frames_url());
        info->reactive_host = text(config.reactive_host());
        record = info;
        return true;
    }
    case kodec::GET_LIVE_INFO_RES: {
        const kodec::ResponseMessage_GetLiveInfo &live = message.get_live_info();
        auto *info = new course_info;
        info->name = text(live.course_name());
        info->begin_time = text(live.begin_time());
        info->end_time = text(live.end_time());
        info->status = live.status();
        // The four keys belong to the last four of the six values; the name and number in front
        // have none. Keep both lists in the same order.
        keys << QStringLiteral("name") << QStringLiteral("begin_time") << QStringLiteral("end_time")
             << QStringLiteral("status");
        values << QStringLiteral("GET_LIVE_INFO_RES") << int(type) << info->name << info->begin_time
               << info->end_time << info->status;
        record = info;
        return true;
    }
    case kodec::LIVE_STATUS_CHANGE_RES:
        values << QStringLiteral("LIVE_STATUS_CHANGE_RES") << int(type);
        // Nothing is read from the answer's body: the empty record only tells that it arrived.
        record = new Context;
        return true;
    case kodec::LIVE_STATUS_CHANGE_BROADCAST: {
        values << QStringLiteral("LIVE_STATUS_CHANGE_BROADCAST") << int(type);
        auto *status = new Context;
        status->code = message.live_status_change().status(); // the new live status
        record = status;
        return true;
    }
    // Unlike the other cases, this one adds nothing to values; the operation is found only in the
    // record's code.
    case kodec::RTMP_PUSHER_OPERATION_BROADCAST: {
        auto *operation = new Context;
        // 0 none, 1 remote push, 2 local recording, 3 both
        operation->code = message.rtmp_pusher_operation_broadcast().pusher_operate();
        record = operation;
        return true;
    }
    case kodec::READY_TO_START_CLASS_RES:
        values << QStringLiteral("READY_TO_START_CLASS_RES") << int(type);
        record = new Context;
        return true;
    default:
        // Reached with record null and both lists as they were passed in.
        return false;
    }
}

} // namespace

WIRELINK_ANSWER_FAMILY(Other, processMsgOther)
