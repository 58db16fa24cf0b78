// The command of the cloud disk: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class CloudDiskCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
