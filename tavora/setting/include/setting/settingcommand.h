// The command of the settings: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class SettingCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
