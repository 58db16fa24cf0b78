// WireLink's requests of the shared media player: its status, its window and the queries of both.
#include <wirelink/wirelink.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

// Message type, body and report travel together in a single sendRequest call: a lambda fills the
// body's media member, and a list of key and value pairs describes the arguments. The two queries
// have nothing to fill and pass nullptr in place of the lambda, without pairs.
void WireLink::broadChangeMediaStatus(int toStatus, int type, QString url, long timepoint, QString id,
                                      QString medianame)
{
    // The lambda captures the parameters by reference, so it is valid only while this method runs
    // and must not be kept for later.
    sendRequest(
        kodec::SET_MEDIA_STATUS_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::MediaStatus *status = body.mutable_set_media_status();
            // The numbers are the schema's open enums: a value they do not name goes out as it is.
            status->set_status(kodec::MediaStatusType(toStatus));
            status->set_type(kodec::MediaType(type));
            status->set_src_url(url.toStdString());
            // A float holds whole numbers exactly up to 16777216, and larger ones are rounded to
            // the nearest it can hold; the report below takes the full number as qint64.
            status->set_play_time(float(timepoint));
            status->set_media_name(medianame.toStdString());
            status->set_media_id(id.toStdString());
        },
        {{QStringLiteral("toStatus"), toStatus},
         {QStringLiteral("type"), type},
         {QStringLiteral("url"), url},
         {QStringLiteral("timepoint"), qint64(timepoint)},
         {QStringLiteral("id"), id},
         {QStringLiteral("medianame"), medianame}});
}

void WireLink::sendChangeMediaStatus(int changeWinType, int Mediatype, QPoint point, int width, int height, QString id)
{
    // Each pair keeps its key beside its value, so entries can be added without counting
    // positions. The point becomes one text, (120, 45) giving "120,45", while the body carries x
    // and y apart.
    sendRequest(
        kodec::MEDIA_LOCATION_CHANGE_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::MediaLocation *location = body.mutable_media_location_change();
            location->set_location_type(kodec::MediaLocationType(changeWinType));
            location->mutable_point()->set_x(point.x());
            location->mutable_point()->set_y(point.y());
            location->set_width(quint32(width));
            location->set_height(quint32(height));
            location->set_media_type(kodec::MediaType(Mediatype));
            location->set_media_id(id.toStdString());
        },
        {{QStringLiteral("changeWinType"), changeWinType},
         {QStringLiteral("Mediatype"), Mediatype},
         {QStringLiteral("point"), QStringLiteral("%1,%2").arg(point.x()).arg(point.y())},
         {QStringLiteral("width"), width},
         {QStringLiteral("height"), height},
         {QStringLiteral("id"), id}});
}

void WireLink::broadGetMediaStatus()
{
    // The token alone: the server knows the room by it.
    sendRequest(kodec::GET_MEDIA_STATUS_LOCATION_REQ, nullptr);
}

void WireLink::broadGetMediaInfo()
{
    // As in broadGetMediaStatus, no member of the body is selected; the message type alone tells
    // the two queries apart.
    sendRequest(kodec::QUERY_MEDIA_INFO_REQ, nullptr);
}
