// The mediator of the login; its dialogs and the class life cycle come with the login feature.
#pragma once

#include <pulsekit/mediator.h>

class LoginMediator : public Mediator
{
public:
    LoginMediator() : Mediator(QStringLiteral("login_media")) {}

    void handleNotification(INotification *) override {}
};
