// The mediator of the green screen; its windows come with the green-screen feature.
#pragma once

#include <pulsekit/mediator.h>

class GreenScreenMediator : public Mediator
{
public:
    GreenScreenMediator() : Mediator(QStringLiteral("GreenScreenMediator")) {}

    void handleNotification(INotification *) override {}
};
