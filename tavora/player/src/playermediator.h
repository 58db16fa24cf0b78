// The mediator of the media players; the players come with the player feature.
#pragma once

#include <pulsekit/mediator.h>

class PlayerMediator : public Mediator
{
public:
    PlayerMediator() : Mediator(QStringLiteral("PlayerMediator")) {}

    void handleNotification(INotification *) override {}
};
