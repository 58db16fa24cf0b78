// The application mediator (spelled so). The main window, the module views, the close flow and
// the application proxy come with the main-window feature.
#pragma once

#include <pulsekit/mediator.h>

class ApplicatinMediator : public Mediator
{
public:
    ApplicatinMediator() : Mediator(QStringLiteral("app_media")) {}

    void handleNotification(INotification *) override {}
};
