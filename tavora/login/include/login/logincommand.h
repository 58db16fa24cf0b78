// The command of the login: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class LoginCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
