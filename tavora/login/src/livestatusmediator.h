// The mediator of the live status; class begin and over come with the class life cycle.
#pragma once

#include <pulsekit/mediator.h>

class LiveStatusMediator : public Mediator
{
public:
    LiveStatusMediator() : Mediator(QStringLiteral("LiveStatusMediator")) {}

    void handleNotification(INotification *) override {}
};
