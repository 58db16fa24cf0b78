// The mediator of the courseware; the teaching area comes with the courseware feature.
#pragma once

#include <pulsekit/mediator.h>

class PPTMediator : public Mediator
{
public:
    PPTMediator() : Mediator(QStringLiteral("PPTMediator")) {}

    void handleNotification(INotification *) override {}
};
