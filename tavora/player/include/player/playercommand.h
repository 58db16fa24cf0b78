// The command of the media players: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class PlayerCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
