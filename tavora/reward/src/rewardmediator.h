// The mediator of the rewards; the reward views come with the reward feature.
#pragma once

#include <pulsekit/mediator.h>

class RewardMediator : public Mediator
{
public:
    RewardMediator() : Mediator(QStringLiteral("RewardMedia")) {}

    void handleNotification(INotification *) override {}
};
