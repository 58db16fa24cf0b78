// WireLink's requests of the class state: the live status, the start count-down and the board's strokes.
#include <wirelink/wirelink.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

// The class state goes out through sendRequest, with a lambda that selects one member of the body
// and fills it from the arguments. The two class requests pass no pairs for the report, and only
// the board request adds its board id there.
void WireLink::changeLiveStatus(int status, int videoSourceType)
{
    sendRequest(kodec::LIVE_STATUS_CHANGE_REQ, [&](kodec::RequestMessage &body) {
        kodec::ChangeLiveStatus *change = body.mutable_live_status_change();
        change->set_status(kodec::LiveStatus(status));
        change->set_video_source_type(kodec::VideoSourceType(videoSourceType));
    });
}

void WireLink::readyToStartClassReq(int preparationTime)
{
    sendRequest(kodec::READY_TO_START_CLASS_REQ, [&](kodec::RequestMessage &body) {
        body.mutable_ready_to_start_class_req()->set_preparation_time(quint32(preparationTime));
    });
}

void WireLink::broadBoardImage(int boardId)
{
    // No start element is set here, unlike refreshWhiteBoardAdd, which sends the same message type
    // with one.
    sendRequest(
        kodec::GET_BOARD_PENCIL_LIST_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_get_board_pencil_list()->set_board_id(quint32(boardId)); },
        {{QStringLiteral("boardID"), boardId}});
}
