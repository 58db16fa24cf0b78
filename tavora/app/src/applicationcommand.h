// The application's own command: registers the application mediator, which makes its own proxy.
#pragma once

#include <pulsekit/simplecommand.h>

class ApplicationCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
