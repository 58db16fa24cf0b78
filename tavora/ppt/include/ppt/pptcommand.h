// The command of the courseware: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class PPTCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
