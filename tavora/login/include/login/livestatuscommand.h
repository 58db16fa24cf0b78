// The command of the live status: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class LiveStatusCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
