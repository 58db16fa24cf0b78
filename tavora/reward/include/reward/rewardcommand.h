// The command of the rewards: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class RewardCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
