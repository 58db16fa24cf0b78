// The mediator of the update. Until the update check exists it answers "app_init" as a check
// that finds no update does: with "do_login", from the event loop.
#pragma once

#include <pulsekit/mediator.h>

class UpdateMediator : public Mediator
{
public:
    UpdateMediator();

    void handleNotification(INotification *notification) override;
};
