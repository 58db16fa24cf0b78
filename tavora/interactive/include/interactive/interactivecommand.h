// The command of the interactions: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class InteractiveCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
