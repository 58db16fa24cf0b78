/*
 * Turns protocol results from WireLink into notifications for the video feature, and passes the
 * feature's requests on to WireLink. The constructor registers the message types, and procMessage
 * then receives each result as a type and a Context record. It finds the type in a static route
 * table whose function casts the record to its real class and sends it as the notification's body.
 * Registered types without a route, such as STAGE_DOWN_P2P, end there without a notification. The
 * only thing kept from a result is the stage id; the request methods store nothing.
 */
#include "videoproxy.h"

#include <app/notify.h>
#include <video/videonotifications.h>

#include <wirelink/forbid_mic.h>
#include <wirelink/hands_up_op.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/publicclassuserstageupinfo.h>
#include <wirelink/querymediastatusinfo.h>
#include <wirelink/rtchandsup.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/rtcroomwindowlistchangeinfo.h>
#include <wirelink/rtcuserinfo.h>
#include <wirelink/rtcvideomute.h>
#include <wirelink/tencentconfig.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

namespace {

using Send = void (*)(Notifier *, Context *);

// The record as the body of N. Through the record's real type: several of the family's records
// hold Context as a virtual base, at another address than the record's own.
template <class N>
void passOn(Notifier *proxy, Context *record)
{
    // The cast must be dynamic, since static_cast cannot go down from a virtual base. A record of
    // another class gives null, and the message is dropped without a notification.
    if (auto *body = dynamic_cast<typename N::Body *>(record))
        proxy->sendNotification(notify::nameOf<N>(), body);
}

// One row of the table. The function pointer hides the notification type, so rows for different
// record classes fit into one vector.
struct Route
{
    kodec::MsgType type;
    const char *name; // for the name map; null for the types decided directly
    Send send;
};

// The null name keeps the type out of m_notificationNames, and procMessage then skips the lookup
// for it.
template <class N>
Route direct(kodec::MsgType type)
{
    return {type, nullptr, &passOn<N>};
}

// The name makes the constructor enter the type in m_notificationNames, which procMessage requires
// before it sends.
template <class N>
Route mapped(kodec::MsgType type)
{
    return {type, N::name, &passOn<N>};
}

const QVector<Route> &routes()
{
    using namespace notify;
    // Built on the first call and shared by all proxies. Each type may have one row only, since
    // procMessage stops at the first match. A type added here must also stand in registeredTypes,
    // or WireLink is never asked for it.
    static const QVector<Route> table{
        direct<StageUpRes>(kodec::STAGE_UP_RES),
        direct<HandsUpRes>(kodec::HANDS_UP_RES),
        direct<HandsUpOp>(kodec::HANDS_UP_BROADCAST),
        direct<ForbidMicBroadcast>(kodec::FORBID_MIC_BROADCAST),
        direct<ForbidAllMicBroadcast>(kodec::FORBID_MIC_ALL_BROADCAST),
        direct<PublicClassStartStageUpRes>(kodec::PUBLIC_CLASS_START_STAGE_UP_RES),
        direct<LianMaiQueryHandsUpUserListRes>(kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES),
        direct<PublicClassPickHandsUpUserToStageRes>(kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES),
        direct<PublicClassUserStageUpBroadcast>(kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST),
        direct<StageUserOffLine>(kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P),
        direct<GetMediaDeviceStatus>(kodec::QUERY_MEDIA_DEVICE_STATUS_RES),
        mapped<ForbidRtcMicBroadcast>(kodec::FORBID_RTC_MIC_BROADCAST),
        mapped<RtcHandsUpBroadcast>(kodec::RTC_HANDS_UP_BROADCAST),
        mapped<JoinRtcRoomRes>(kodec::JOIN_RTC_ROOM_RES),
        mapped<JoinRtcRoomBroadcast>(kodec::JOIN_RTC_ROOM_BROADCAST),
        mapped<ForbidRctVideo>(kodec::FORBID_RTC_VIDEO_BROADCAST),
        mapped<ChangeRtcRoomWindowListBroadcast>(kodec::CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST),
        mapped<RtcRoomWindowStandOutBroadcast>(kodec::RTC_ROOM_WINDOW_STAND_OUT_BROADCAST),
        mapped<RtcRoomWindowRecover>(kodec::RTC_ROOM_WINDOW_RECOVER_BROADCASET),
        mapped<StandOutWindowMove>(kodec::STAND_OUT_WINDOW_MOVE_BROADCASET),
        mapped<GetTencentConfig>(kodec::GET_TENCENT_CONFIG_RES),
    };
    return table;
}

} // namespace

const QVector<kodec::MsgType> &VideoProxy::registeredTypes()
{
    // A superset of the routed types: every type in routes() is listed here, but not the other way
    // round.
    static const QVector<kodec::MsgType> types{
        kodec::STAGE_DOWN_P2P,
        kodec::STAGE_UP_P2P,
        kodec::STAGE_NOTIFICATION_BROADCAST,
        kodec::STAGE_UP_RES,
        kodec::STAGE_DOWN_RES,
        kodec::GET_STAGE_USER_LIST_RES,
        kodec::WINDOW_MOVE_BROADCAST,
        kodec::REFUSE_STAGE_UP_P2P,
        kodec::STAGE_UP_BROADCAST,
        kodec::ADD_VIDEO_LIST_RES,
        kodec::ADD_VIDEO_LIST_BROADCAST,
        kodec::STAGE_UP_1V6_BROADCAST,
        kodec::CHANGE_VIDEO_LIST_BROADCAST,
        kodec::GET_STAGE_USER_LIST_1V6_RES,
        kodec::FORBID_MIC_BROADCAST,
        kodec::FORBID_MIC_ALL_BROADCAST,
        kodec::HANDS_UP_BROADCAST,
        kodec::HANDS_UP_RES,
        kodec::JOIN_RTC_ROOM_RES,
        kodec::JOIN_RTC_ROOM_BROADCAST,
        kodec::RTC_HANDS_UP_BROADCAST,
        kodec::FORBID_RTC_MIC_BROADCAST,
        kodec::FORBID_RTC_VIDEO_BROADCAST,
        kodec::CHANGE_RTC_ROOM_WINDOW_LIST_BROADCAST,
        kodec::RTC_ROOM_WINDOW_STAND_OUT_BROADCAST,
        kodec::RTC_ROOM_WINDOW_RECOVER_BROADCASET,
        kodec::STAND_OUT_WINDOW_MOVE_BROADCASET,
        kodec::GET_TENCENT_CONFIG_RES,
        kodec::PUBLIC_CLASS_START_STAGE_UP_RES,
        kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES,
        kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_RES,
        kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST,
        kodec::PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P,
        kodec::QUERY_MEDIA_DEVICE_STATUS_RES,
    };
    return types;
}

VideoProxy::VideoProxy()
    : Proxy(QStringLiteral("VideoProxy"))
    , m_pWireLink(WireLink::getInstance())
{
    m_pWireLink->registerMsgResponseCall(registeredTypes(), this);
    // Only the mapped rows carry a name; the direct ones stay out of the map.
    for (const Route &route : routes()) {
        if (route.name)
            m_notificationNames.insert(route.type, QString::fromLatin1(route.name));
    }
}

VideoProxy::~VideoProxy()
{
    // WireLink was given a bare pointer to this object; left registered, it would call into a
    // deleted proxy.
    m_pWireLink->unregisterMsgResponseCall(this);
}

// Finds the row for the type and lets its function send the record. For JOIN_RTC_ROOM_RES, the map
// holds a name, so passOn<JoinRtcRoomRes> runs and sends the record as that notification's body. A
// null record is dropped before anything reads it, and a type without a row falls out of the loop
// silently.
void VideoProxy::procMessage(kodec::MsgType type, Context *record)
{
    if (!record)
        return;
    // The stage id is in place before anyone hears of the answer.
    if (type == kodec::PUBLIC_CLASS_START_STAGE_UP_RES)
        m_stageId = record->msg;
    for (const Route &route : routes()) {
        if (route.type != type)
            continue;
        // The map only decides whether to send. The name that goes out comes from nameOf in
        // passOn, so changing a map entry's text would not rename the notification.
        if (route.name && m_notificationNames.value(type).isEmpty())
            return;
        route.send(this, record);
        return;
    }
}

// Like the other requests below, this returns nothing and checks nothing: empty ids go on as they
// are, and the caller learns no result here.
void VideoProxy::forbidMic(QString userId, QString userName, uint channelUid, bool forbid)
{
    m_pWireLink->forbidMic(userId, userName, channelUid, forbid);
}

void VideoProxy::forbidAllMic(bool forbid)
{
    m_pWireLink->forbidAllMic(forbid);
}

void VideoProxy::videoMute(QString userId, QString userName, uint channelUid, bool mute)
{
    m_pWireLink->videoMute(userId, userName, channelUid, mute);
}

void VideoProxy::joinRtcRoom(uint channelUid)
{
    m_pWireLink->joinRtcRoom(channelUid);
}

void VideoProxy::changeRtcRoomWindowList(QVector<RtcRoomWindowInfo> windowList,
                                         QVector<RtcRoomStageOutWindowInfo> stageOutWindowList)
{
    m_pWireLink->changeRtcRoomWindowList(windowList, stageOutWindowList);
}

// Position and size are passed on unscaled, in whatever units the caller uses.
void VideoProxy::rtcRoomWindowStandOut(QString userId, QString windowId, QPoint position, int width, int height)
{
    m_pWireLink->rtcRoomWindowStandOut(userId, windowId, position, width, height);
}

void VideoProxy::rtcRoomWindowRecover(QString userId, QString windowId)
{
    m_pWireLink->rtcRoomWindowRecover(userId, windowId);
}

void VideoProxy::rtcRoomWindowMove(QString userId, QString windowId, QPoint position)
{
    m_pWireLink->rtcRoomWindowMove(userId, windowId, position);
}

void VideoProxy::getTencentConfig()
{
    m_pWireLink->getTencentConfig();
}

void VideoProxy::openClassSetMicCameraStatus(bool microphone, bool camera)
{
    m_pWireLink->openClassSetMicCameraStatus(microphone, camera);
}

void VideoProxy::openClassGetMicCameraStatus()
{
    m_pWireLink->openClassGetMicCameraStatus();
}

// Takes no stage id, because the id comes with the answer: procMessage stores it from
// PUBLIC_CLASS_START_STAGE_UP_RES, and callers can then read stageId() for the requests below.
void VideoProxy::publicClassStartStageUpReq()
{
    m_pWireLink->publicClassStartStageUpReq();
}

// The stage id is the caller's argument; m_stageId is not filled in when it is empty.
void VideoProxy::publicClassQueryHandsUpUserList(QString stageId, int page, int pageSize)
{
    m_pWireLink->publicClassQueryHandsUpUserList(stageId, page, pageSize);
}

void VideoProxy::publicClassPickHandsUpUserToStage(QString stageId, QString userId, int channelUid)
{
    m_pWireLink->publicClassPickHandsUpUserToStage(stageId, userId, channelUid);
}

void VideoProxy::publicClassLetUserStageDown(QString stageId, QString userId)
{
    m_pWireLink->publicClassLetUserStageDown(stageId, userId);
}

// m_stageId is not cleared, so stageId() returns the old id until the next answer replaces it.
void VideoProxy::publicClassStopStageUp(QString stageId)
{
    m_pWireLink->publicClassStopStageUp(stageId);
}
