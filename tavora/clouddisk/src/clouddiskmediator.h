// The mediator of the cloud disk; its view comes with the cloud-disk feature.
#pragma once

#include <pulsekit/mediator.h>

class CloudDiskMediator : public Mediator
{
public:
    CloudDiskMediator() : Mediator(QStringLiteral("CloudDiskMediator")) {}

    void handleNotification(INotification *) override {}
};
