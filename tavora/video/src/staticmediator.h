// The mediator of the class statistics; the statistics reports come with the video feature.
#pragma once

#include <pulsekit/mediator.h>

class StaticMediator : public Mediator
{
public:
    StaticMediator() : Mediator(QStringLiteral("StaticMediator")) {}

    void handleNotification(INotification *) override {}
};
