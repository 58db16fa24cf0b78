// The RTC partner through which a class joins its channel: roles, devices, mutes, screen sharing,
// and every decoded or captured frame handed on as a KXVideoFrame.
#pragma once

#include "kxvideoframe.h"

#include <pusherlink/devicesetting.h>

#include <pulsekit/mediator.h>

#include <QObject>
#include <QString>

// The mediator base serves only to send notifications: a partner declares no interests and is
// never registered with the facade. Created without a Qt parent and owned by the video mediator
// that holds it. Device types: 1 camera, 2 speaker, 3 microphone.
class VideoPartnerBase : public QObject, public Mediator
{
    Q_OBJECT

public:
    explicit VideoPartnerBase(const QString &name);
    ~VideoPartnerBase() override;

    virtual void init() = 0;
    virtual void release() = 0;
    // False when nothing was joined.
    virtual bool join() = 0;
    virtual int leave() = 0;
    virtual int becomeBroadcaster() = 0;
    virtual int becomeAudience() = 0;
    virtual void setDevice(int deviceType, QString deviceGuid) = 0;
    // (guid, name) pairs by device type.
    virtual DeviceSetting::DeviceMap deviceLists() = 0;
    virtual uint uid() = 0;
    virtual void clearVideoView(QString userId, uint channelUid) = 0;
    virtual bool rejoin() = 0;
    // The two mutes take their arguments in different orders, as their callers pass them.
    virtual void muteLocalAudio(bool mute, uint channelUid, QString userId) = 0;
    virtual void muteLocalVideo(QString userId, uint channelUid, bool mute) = 0;
    // Reserved for partners that need a step of their own; nothing calls it.
    virtual void partnerHook() {}
    // Called with true when the class's media open; nothing to do for the partners built so far.
    virtual void openMedia(bool open) { Q_UNUSED(open) }

    bool isInChannel() const { return m_inChannel; }
    // Selects the devices chosen in DeviceSetting among the engine's lists (which DeviceSetting
    // keeps); called once the channel is joined.
    void applyDeviceSettings();
    void applyDevice(int deviceType, const DeviceSetting::DeviceMap &lists);

    void handleNotification(INotification *notification) override { Q_UNUSED(notification) }

signals:
    void roomJoined(int channelUid);
    void roomLeaved();
    // A remote user's frame (uid: the channel uid in decimal) or the local camera's (uid: the
    // local user id), on the engine's video thread: receivers connect directly and copy.
    void videoFrame(KXVideoFrame vf, QString uid);

protected:
    bool m_inChannel = false;
};
