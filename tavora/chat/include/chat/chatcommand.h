// The command of the chat: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class ChatCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
