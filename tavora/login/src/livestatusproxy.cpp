/*
 * Links the live status to WireLink: requests go out through two methods, and the two registered
 * message types come back as notifications. It does not store the status.
 */
#include "livestatusproxy.h"

#include <app/notify.h>
#include <login/loginnotifications.h>

#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <wirelink/wirelink.h>

namespace {

constexpr kodec::MsgType LiveStatusChangeBroadcast = kodec::MsgType(112);
constexpr kodec::MsgType LiveStatusChangeRes = kodec::MsgType(111);

} // namespace

LiveStatusProxy::LiveStatusProxy()
    : Proxy(QStringLiteral("LiveStatusProxy"))
    , m_pWireLink(WireLink::getInstance())
{
    m_pWireLink->registerMsgResponseCall({LiveStatusChangeBroadcast, LiveStatusChangeRes}, this);
}

// Without this, WireLink would keep a pointer to a destroyed receiver.
LiveStatusProxy::~LiveStatusProxy()
{
    m_pWireLink->unregisterMsgResponseCall(this);
}

void LiveStatusProxy::procMessage(kodec::MsgType type, Context *record)
{
    if (type == LiveStatusChangeRes)
        notify::send<notify::LiveStatusChangeRes>(record);
    else if (type == LiveStatusChangeBroadcast)
        notify::send<notify::LiveStatusChangeBroadcast>(record);
}

// Other values return silently; the mediator has already stored and announced them by the time it
// calls this.
void LiveStatusProxy::changeLiveStatus(int status)
{
    if (status != GlobalEnum::LiveBegun && status != GlobalEnum::LiveFinished)
        return;
    m_pWireLink->changeLiveStatus(status, DataSingleton::Instance()->getClassRecordingMode());
}

// Passes the number of seconds on unchanged and does not wait for an answer.
void LiveStatusProxy::readyToStartClassReq(int seconds)
{
    m_pWireLink->readyToStartClassReq(seconds);
}
