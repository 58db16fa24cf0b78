// The mediator of the chat; its interests and views come with the chat panel.
#pragma once

#include <pulsekit/mediator.h>

class ChatMediator : public Mediator
{
public:
    ChatMediator() : Mediator(QStringLiteral("ChatMediator")) {}

    void handleNotification(INotification *) override {}
};
