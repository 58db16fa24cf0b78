// The proxy of the live status: the live-status change and ready-to-start requests, and the
// change's answer and broadcast as notifications.
#pragma once

#include <pulsekit/proxy.h>

#include <wirelink/imessageprocesser.h>

#include <QObject>

class WireLink;

// Registered as "LiveStatusProxy" before its mediator. GUI thread only.
class LiveStatusProxy : public QObject, public Proxy, public IMessageProcesser
{
    Q_OBJECT

public:
    LiveStatusProxy();
    ~LiveStatusProxy() override;

    // 111 becomes "live_status_change_res", 112 "live_status_change_broadcast"; the record stays WireLink's.
    void procMessage(kodec::MsgType type, Context *record) override;
    // Only class begin (1) and class over (4) are asked of the server, with the recording mode
    // as the video source type.
    void changeLiveStatus(int status);
    void readyToStartClassReq(int seconds);

private:
    WireLink *m_pWireLink;
};
