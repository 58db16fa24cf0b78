// The command of the update: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class UpdateCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
