// WireLink's requests of the shared media player: its status, its window and the queries of both.
#include <wirelink/wirelink.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

// Each request here takes two steps: the report is logged first, then a body from newRequest()
// goes to _sendMessage with the same message type. The two changes fill one member of that body in
// between and report every argument, while the two queries leave the body as newRequest() gives it
// and report the message's name and number only. Because the report comes before the send, it
// shows what was asked, not that it went out.
void WireLink::broadChangeMediaStatus(int toStatus, int type, QString url, long timepoint, QString id,
                                      QString medianame)
{
    // The plain long is widened to qint64 for the report, since QVariant has no constructor of its
    // own for long.
    CoreKit::Instance()->logReport({ReportKey::MsgName, ReportKey::MsgType, QStringLiteral("toStatus"),
                                    QStringLiteral("type"), QStringLiteral("url"), QStringLiteral("timepoint"),
                                    QStringLiteral("id"), QStringLiteral("medianame")},
                                   {QStringLiteral("SET_MEDIA_STATUS_REQ"), int(kodec::SET_MEDIA_STATUS_REQ), toStatus,
                                    type, url, qint64(timepoint), id, medianame},
                                   ReportCategory::Msg);
    kodec::RequestMessage *body = newRequest();
    kodec::MediaStatus *status = body->mutable_set_media_status();
    // The numbers are the schema's open enums: a value they do not name goes out as it is.
    status->set_status(kodec::MediaStatusType(toStatus));
    status->set_type(kodec::MediaType(type));
    status->set_src_url(url.toStdString());
    status->set_play_time(float(timepoint));
    status->set_media_name(medianame.toStdString());
    status->set_media_id(id.toStdString());
    _sendMessage(body, kodec::SET_MEDIA_STATUS_REQ);
}

void WireLink::sendChangeMediaStatus(int changeWinType, int Mediatype, QPoint point, int width, int height, QString id)
{
    // Keys and values are parallel lists matched by position, so a new entry needs its key and its
    // value at the same place in both. The point is folded into one text: (120, 45) is reported as
    // "120,45".
    CoreKit::Instance()->logReport({ReportKey::MsgName, ReportKey::MsgType, QStringLiteral("changeWinType"),
                                    QStringLiteral("Mediatype"), QStringLiteral("point"), QStringLiteral("width"),
                                    QStringLiteral("height"), QStringLiteral("id")},
                                   {QStringLiteral("MEDIA_LOCATION_CHANGE_REQ"), int(kodec::MEDIA_LOCATION_CHANGE_REQ),
                                    changeWinType, Mediatype, QStringLiteral("%1,%2").arg(point.x()).arg(point.y()),
                                    width, height, id},
                                   ReportCategory::Msg);
    kodec::RequestMessage *body = newRequest();
    kodec::MediaLocation *location = body->mutable_media_location_change();
    location->set_location_type(kodec::MediaLocationType(changeWinType));
    // Both calls reach the same nested point: mutable_point() creates it the first time and
    // returns it again after that.
    location->mutable_point()->set_x(point.x());
    location->mutable_point()->set_y(point.y());
    // The cast wraps a negative size instead of stopping it: -1 goes out as 4294967295.
    location->set_width(quint32(width));
    location->set_height(quint32(height));
    location->set_media_type(kodec::MediaType(Mediatype));
    location->set_media_id(id.toStdString());
    _sendMessage(body, kodec::MEDIA_LOCATION_CHANGE_REQ);
}

void WireLink::broadGetMediaStatus()
{
    CoreKit::Instance()->logReport_MSG(
        {QStringLiteral("GET_MEDIA_STATUS_LOCATION_REQ"), int(kodec::GET_MEDIA_STATUS_LOCATION_REQ)});
    // The token alone: the server knows the room by it.
    _sendMessage(newRequest(), kodec::GET_MEDIA_STATUS_LOCATION_REQ);
}

void WireLink::broadGetMediaInfo()
{
    CoreKit::Instance()->logReport_MSG({QStringLiteral("QUERY_MEDIA_INFO_REQ"), int(kodec::QUERY_MEDIA_INFO_REQ)});
    _sendMessage(newRequest(), kodec::QUERY_MEDIA_INFO_REQ);
}
