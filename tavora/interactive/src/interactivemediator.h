// The mediator of the interactions; the interaction dialogs come with their feature.
#pragma once

#include <pulsekit/mediator.h>

class InteractiveMediator : public Mediator
{
public:
    InteractiveMediator() : Mediator(QStringLiteral("InteractiveMediator")) {}

    void handleNotification(INotification *) override {}
};
