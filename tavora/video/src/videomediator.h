// The mediator of the video; the class type's video mediator and the pusher steps come with the video feature.
#pragma once

#include <pulsekit/mediator.h>

class VideoMediator : public Mediator
{
public:
    VideoMediator() : Mediator(QStringLiteral("VideoMediatorTyped")) {}

    void handleNotification(INotification *) override {}
};
