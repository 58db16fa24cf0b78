// The mediator of the settings; the settings dialogs come with the settings feature.
#pragma once

#include <pulsekit/mediator.h>

class SettingMediator : public Mediator
{
public:
    SettingMediator() : Mediator(QStringLiteral("SettingMediator")) {}

    void handleNotification(INotification *) override {}
};
