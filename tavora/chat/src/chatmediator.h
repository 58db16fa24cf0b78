// The mediator of the chat; the chat views come with the chat feature.
#pragma once

#include <pulsekit/mediator.h>

class ChatMediator : public Mediator
{
public:
    ChatMediator() : Mediator(QStringLiteral("ChatMediator")) {}

    void handleNotification(INotification *) override {}
};
