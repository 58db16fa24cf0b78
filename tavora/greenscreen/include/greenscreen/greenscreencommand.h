// The command of the green screen: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class GreenScreenCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
