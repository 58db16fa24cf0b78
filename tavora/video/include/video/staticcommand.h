// The command of the class statistics: registers its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class StaticCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
