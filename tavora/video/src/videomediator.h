// The video feature's mediator: the video mediator of the class type, the live-status file and the pusher's steps.
#pragma once

#include <corekit/globalenum.h>

#include <pulsekit/mediator.h>

#include <QObject>

// Registered as "VideoMediatorTyped" for the program's life. On "get_class_info" it makes and
// registers the class type's video mediator (six-seat: VideoMediator1V6, open class:
// VideoMediatorOpenClass, else none) and removes and deletes it on "leave_liveroom". On the
// recording client (client type 3) it writes the live-status file that the upload program
// reads and drives the pusher: recording and pushing by "/recoder/use-local-record" and
// "/recoder/enable" (read each time), "QUIT", "RE_PUSH", and the mouse once the push was asked
// for. GUI thread only.
class VideoMediator : public QObject, public Mediator
{
    Q_OBJECT

public:
    VideoMediator();
    ~VideoMediator() override;

    void handleNotification(INotification *notification) override;

    // The class type's mediator of the room entered; null outside one.
    Mediator *videoMediator() const { return m_pVideoMediator; }
    bool isPusherStarted() const { return m_pusherStarted; }

private:
    void onAppStarted();
    void onGetClassInfo();
    void onEnterLiveroom();
    void onLeaveLiveroom();
    void onAppEnded();
    void onReConnectSuccess();
    void onRecordMouse(bool record);
    void onLiveStatusChanged();
    void dropVideoMediator();

    GlobalEnum::Partner m_partner = GlobalEnum::PartnerNone;
    bool m_pusherStarted = false; // never cleared
    Mediator *m_pVideoMediator = nullptr; // owned
};
