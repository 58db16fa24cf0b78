// The video mediator of the open class (class type 3): the teacher's windows and co-streaming.
#pragma once

#include <pulsekit/mediator.h>

#include <QObject>

class VideoProxy;

// Registered as "VideoMediatorOpenClass" while an open-class room is entered; owns its proxy.
// So far it reacts to nothing.
class VideoMediatorOpenClass : public QObject, public Mediator
{
    Q_OBJECT

public:
    VideoMediatorOpenClass();
    ~VideoMediatorOpenClass() override;

    void handleNotification(INotification *notification) override;

    VideoProxy *proxy() const { return m_pProxy; }

private:
    VideoProxy *m_pProxy; // owned
};
